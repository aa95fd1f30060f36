// The handlers a form offers to its resource, by name: the resource names each event's handler
// and the loader wires it. Each handler is a std::function of its event's own type, or a member
// function of the object that handles it, which takes the event's last arguments.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace ocutwin {

namespace form_handlers_detail {

template <std::size_t Skip, typename Class, typename Member, typename Tuple, std::size_t... I>
void callWithTail(Class& object, Member member, const Tuple& args, std::index_sequence<I...>) {
    (object.*member)(std::get<Skip + I>(args)...);
}

template <typename Signature>
struct MemberHandler;

template <typename... Event>
struct MemberHandler<void(Event...)> {
    template <typename Class, typename... Taken>
    static std::function<void(Event...)> bind(Class& object, void (Class::*member)(Taken...)) {
        static_assert(sizeof...(Taken) <= sizeof...(Event),
                      "the handler takes more than the event gives");
        constexpr std::size_t skip = sizeof...(Event) - sizeof...(Taken);
        return [&object, member](Event... args) {
            callWithTail<skip>(object, member, std::forward_as_tuple(args...),
                               std::index_sequence_for<Taken...>{});
        };
    }
};

}  // namespace form_handlers_detail

class FormHandlers {
  public:
    template <typename Signature>
    void add(const std::string& name, std::function<Signature> handler) {
        handlers_[name] = std::move(handler);
    }
    // object.*member, given as many of the event's arguments as it takes, from the end: a mouse
    // handler that wants only the position skips the button and the keys. The object must
    // outlive the controls the handler is wired to.
    template <typename Signature, typename Object, typename Class, typename... Taken>
    void add(const std::string& name, Object& object, void (Class::*member)(Taken...)) {
        Class& target = object;
        add<Signature>(name, form_handlers_detail::MemberHandler<Signature>::bind(target, member));
    }

    // Null when no handler of that name exists; throws std::bad_any_cast when it has another
    // type (the loader turns both into errors at the resource's line).
    template <typename Signature>
    const std::function<Signature>* find(const std::string& name) const {
        const auto it = handlers_.find(name);
        if (it == handlers_.end()) return nullptr;
        return &std::any_cast<const std::function<Signature>&>(it->second);
    }

  private:
    std::map<std::string, std::any> handlers_;
};

}  // namespace ocutwin
