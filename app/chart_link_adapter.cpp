#include "chart_link_adapter.h"

#include <memory>

#include "dispatch_of.h"
#include "exceptions.h"

namespace ocutwin {
namespace {

// A missing value is an empty reference: the link refuses it without calling anything.
const OleVariant& variantOf(const AutomationValue* value) {
    static const OleVariant emptyReference;
    if (!value) return emptyReference;
    const auto* ole = dynamic_cast<const OleAutomationValue*>(value);
    if (!ole) throw Exception("The automation reference does not come from the chart link");
    return ole->variant();
}

AutomationRef hold(OleVariant value) {
    return std::make_unique<OleAutomationValue>(std::move(value));
}

}  // namespace

AutomationRef ChartLinkAdapter::attach(const std::string& className) {
    const CloseGestureWatch::Scope watched(watch_);
    return hold(ChartLink::attach(className));
}

AutomationRef ChartLinkAdapter::get(const AutomationValue* object, const std::string& name) {
    const CloseGestureWatch::Scope watched(watch_);
    return hold(ChartLink::get(variantOf(object), name));
}

AutomationRef ChartLinkAdapter::get(const AutomationValue* object, const std::string& name,
                                    std::int32_t index) {
    const CloseGestureWatch::Scope watched(watch_);
    return hold(ChartLink::get(variantOf(object), name, index));
}

void ChartLinkAdapter::put(const AutomationValue* object, const std::string& name,
                           std::int32_t value) {
    const CloseGestureWatch::Scope watched(watch_);
    ChartLink::put(variantOf(object), name, value);
}

std::int32_t ChartLinkAdapter::toInt32(const AutomationValue* value) {
    return ChartLink::toInt32(variantOf(value));
}

bool ChartLinkAdapter::isEmpty(const AutomationValue* reference) {
    return reference == nullptr || isEmptyReference(variantOf(reference).get());
}

}  // namespace ocutwin
