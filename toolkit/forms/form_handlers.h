// The handlers a form offers to its resource, by name: the resource names each event's handler
// and the loader wires it. Each handler is a std::function of its event's own type.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

namespace ocutwin {

class FormHandlers {
  public:
    template <typename Signature>
    void add(const std::string& name, std::function<Signature> handler) {
        handlers_[name] = std::move(handler);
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
