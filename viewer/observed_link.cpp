#include "observed_link.h"

#include <utility>

namespace ocutwin {

template <typename Call>
auto ObservedLink::observed(Call&& call) {
    struct Out {
        ObservedLink& self;
        explicit Out(ObservedLink& link) : self(link) {
            if (self.depth_++ == 0) self.observer_.callBegins();
        }
        ~Out() {
            if (--self.depth_ == 0) self.observer_.callEnds();
        }
        Out(const Out&) = delete;
        Out& operator=(const Out&) = delete;
    } out(*this);
    return std::forward<Call>(call)();
}

AutomationRef ObservedLink::attach(const std::string& className) {
    return observed([&] { return link_.attach(className); });
}

AutomationRef ObservedLink::get(const AutomationValue* object, const std::string& name) {
    return observed([&] { return link_.get(object, name); });
}

AutomationRef ObservedLink::get(const AutomationValue* object, const std::string& name,
                                std::int32_t index) {
    return observed([&] { return link_.get(object, name, index); });
}

void ObservedLink::put(const AutomationValue* object, const std::string& name, std::int32_t value) {
    observed([&] { link_.put(object, name, value); });
}

}  // namespace ocutwin
