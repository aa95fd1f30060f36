#include "chart_link_adapter.h"

#include <memory>
#include <utility>

#include "dispatch_of.h"
#include "exceptions.h"

namespace ocutwin {

AutomationRef ChartLinkAdapter::hold(OleVariant value) {
    // Keys start at 1 and are not reused, so a key whose entry is gone cannot find a later value.
    const std::uint64_t key = ++lastKey_;
    auto ref = std::make_unique<AutomationValue>(*this, key);
    held_.emplace(key, std::move(value));
    return ref;
}

// A missing value is an empty reference: the link refuses it without calling anything.
const OleVariant& ChartLinkAdapter::variantOf(const AutomationValue* value) const {
    static const OleVariant emptyReference;
    if (!value) return emptyReference;
    // The maker is checked before the key: another adapter numbers its values from 1 too, so its
    // key could match an unrelated entry here.
    const auto found = value->madeBy(*this) ? held_.find(value->key()) : held_.end();
    if (found == held_.end()) {
        throw Exception("The automation reference does not come from the chart link");
    }
    return found->second;
}

void ChartLinkAdapter::release(std::uint64_t key) noexcept {
    const auto found = held_.find(key);
    if (found == held_.end()) return;
    // Out of the table before it is released: the release may call out of the process, and
    // whatever runs meanwhile finds the table whole.
    const OleVariant value = std::move(found->second);
    held_.erase(found);
}

AutomationRef ChartLinkAdapter::attach(const std::string& className) {
    return hold(ChartLink::attach(className));
}

AutomationRef ChartLinkAdapter::get(const AutomationValue* object, const std::string& name) {
    return hold(ChartLink::get(variantOf(object), name));
}

AutomationRef ChartLinkAdapter::get(const AutomationValue* object, const std::string& name,
                                    std::int32_t index) {
    return hold(ChartLink::get(variantOf(object), name, index));
}

void ChartLinkAdapter::put(const AutomationValue* object, const std::string& name,
                           std::int32_t value) {
    ChartLink::put(variantOf(object), name, value);
}

std::int32_t ChartLinkAdapter::toInt32(const AutomationValue* value) {
    return ChartLink::toInt32(variantOf(value));
}

bool ChartLinkAdapter::isEmpty(const AutomationValue* reference) {
    // Null is settled without a lookup; a value of another link still throws in variantOf.
    return reference == nullptr || isEmptyReference(variantOf(reference).get());
}

}  // namespace ocutwin
