// The viewer's chart link port on top of the COM automation link.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "chart_link.h"
#include "ole_variant.h"
#include "ports.h"

namespace ocutwin {

// Keeps the VARIANT of every value it handed out (and so its reference counted) until the
// value goes.
class ChartLinkAdapter : public ChartLinkPort {
  public:
    AutomationRef attach(const std::string& className) override;
    AutomationRef get(const AutomationValue* object, const std::string& name) override;
    AutomationRef get(const AutomationValue* object, const std::string& name,
                      std::int32_t index) override;
    void put(const AutomationValue* object, const std::string& name, std::int32_t value) override;
    std::int32_t toInt32(const AutomationValue* value) override;
    bool isEmpty(const AutomationValue* reference) override;

    // Hands out a value got some other way, as if a call had returned it.
    AutomationRef hold(OleVariant value);
    // The VARIANT of a value this link handed out; an empty one for null. Throws Exception for
    // a value of another link.
    const OleVariant& variantOf(const AutomationValue* value) const;

  protected:
    void release(std::uint64_t key) noexcept override;

  private:
    std::uint64_t lastKey_ = 0;
    // Node-based: a VARIANT stays where it is while others come and go during a call on it.
    std::unordered_map<std::uint64_t, OleVariant> held_;
};

}  // namespace ocutwin
