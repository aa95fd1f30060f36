// The viewer's chart link port on top of the COM automation link.
#pragma once

#include "chart_link.h"
#include "close_gesture_watch.h"
#include "ole_variant.h"
#include "ports.h"

namespace ocutwin {

// A value the link handed out: a VARIANT, held (and its reference counted) while this lives.
class OleAutomationValue : public AutomationValue {
  public:
    explicit OleAutomationValue(OleVariant value) noexcept : value_(std::move(value)) {}
    const OleVariant& variant() const noexcept { return value_; }

  private:
    OleVariant value_;
};

class ChartLinkAdapter : public ChartLinkPort {
  public:
    // Every call from now on is watched for a close asked for meanwhile (null: none).
    void watchCallsWith(CloseGestureWatch* watch) noexcept { watch_ = watch; }

    AutomationRef attach(const std::string& className) override;
    AutomationRef get(const AutomationValue* object, const std::string& name) override;
    AutomationRef get(const AutomationValue* object, const std::string& name,
                      std::int32_t index) override;
    void put(const AutomationValue* object, const std::string& name, std::int32_t value) override;
    std::int32_t toInt32(const AutomationValue* value) override;
    bool isEmpty(const AutomationValue* reference) override;

  private:
    CloseGestureWatch* watch_ = nullptr;
};

}  // namespace ocutwin
