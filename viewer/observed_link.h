// The chart link as the controller calls it: every call goes on to the link unchanged, and the
// observer hears first that a call goes out. A call into the spreadsheet waits in a modal loop
// that may dispatch window messages; this is how the controller knows that one is out.
#pragma once

#include <string>

#include "ports.h"

namespace ocutwin {

class ObservedLink final : public ChartLinkPort {
  public:
    class Observer {
      public:
        virtual void callGoesOut() noexcept = 0;

      protected:
        ~Observer() = default;
    };

    // Both must outlive this.
    ObservedLink(ChartLinkPort& link, Observer& observer) noexcept
        : link_(link), observer_(observer) {}

    AutomationRef attach(const std::string& className) override;
    AutomationRef get(const AutomationValue* object, const std::string& name) override;
    AutomationRef get(const AutomationValue* object, const std::string& name,
                      std::int32_t index) override;
    void put(const AutomationValue* object, const std::string& name, std::int32_t value) override;
    // These two never leave the process.
    std::int32_t toInt32(const AutomationValue* value) override { return link_.toInt32(value); }
    bool isEmpty(const AutomationValue* reference) override { return link_.isEmpty(reference); }

  protected:
    // The values are the link's own, and it releases them itself.
    void release(std::uint64_t) noexcept override {}

  private:
    ChartLinkPort& link_;
    Observer& observer_;
};

}  // namespace ocutwin
