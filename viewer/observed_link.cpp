/*
 * Announces each outgoing call before forwarding it; no return or failure is reported here, so the
 * observer must decide when the calls are over.
 */
#include "observed_link.h"

namespace ocutwin {

AutomationRef ObservedLink::attach(const std::string& className) {
    observer_.callGoesOut();
    return link_.attach(className);
}

AutomationRef ObservedLink::get(const AutomationValue* object, const std::string& name) {
    observer_.callGoesOut();
    return link_.get(object, name);
}

AutomationRef ObservedLink::get(const AutomationValue* object, const std::string& name,
                                std::int32_t index) {
    observer_.callGoesOut();
    return link_.get(object, name, index);
}

void ObservedLink::put(const AutomationValue* object, const std::string& name, std::int32_t value) {
    // Must precede the put: the controller's time span has to be open already when messages arrive
    // during the wait.
    observer_.callGoesOut();
    link_.put(object, name, value);
}

}  // namespace ocutwin
