// How the form loader builds a control of one kind from its object in the form text: the
// object's properties, read so that one nothing knows is an error, and what every control takes
// from them. The loader knows the kinds of this layer; the dock above adds its own to a table of
// its own, so nothing here includes it.
#pragma once

#include "control.h"
#include "exceptions.h"
#include "form.h"
#include "form_handlers.h"
#include "form_scaling.h"
#include "form_text.h"

#include <windows.h>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace ocutwin {

// The keyboard-order id the loader gives a control: 100 and up in the order of the text.
constexpr int kFirstControlId = 100;

// Reads an object's properties and remembers which were read, so that a property nothing
// knows (a typo) is an error rather than silently ignored.
class FormProps {
  public:
    explicit FormProps(const FormObject& object) : object_(object) {}
    const FormObject& object() const { return object_; }

    bool has(std::string_view name) const { return object_.find(name) != nullptr; }
    std::int32_t integer(std::string_view name, std::int32_t fallback) {
        used_.insert(std::string(name));
        return object_.integer(name, fallback);
    }
    std::string string(std::string_view name, const std::string& fallback = {}) {
        used_.insert(std::string(name));
        return object_.string(name, fallback);
    }
    bool boolean(std::string_view name, bool fallback) {
        used_.insert(std::string(name));
        return object_.boolean(name, fallback);
    }
    std::string identifier(std::string_view name, const std::string& fallback = {}) {
        used_.insert(std::string(name));
        return object_.identifier(name, fallback);
    }
    int line(std::string_view name) const {
        const FormProperty* p = object_.find(name);
        return p ? p->line : object_.line;
    }

    // Wires an event property of the form or one of its parts to the handler it names.
    template <typename Signature>
    void event(std::string_view name, TForm& form, const FormHandlers& handlers,
               std::function<Signature>& target) {
        const std::string handler = identifier(name);
        if (handler.empty()) return;
        const std::function<Signature>* found = nullptr;
        try {
            found = handlers.find<Signature>(handler);
        } catch (const std::bad_any_cast&) {
            throw EFormTextError(line(name), "handler " + handler + " does not fit " +
                                                 std::string(name) + " of " + object_.name);
        }
        if (!found) throw EFormTextError(line(name), "no handler named " + handler);
        form.bindEvent(target, *found);
    }

    void finish() const {
        for (const FormProperty& p : object_.properties)
            if (!used_.count(p.name))
                throw EFormTextError(p.line, "unknown property " + p.name + " of " + object_.kind);
    }

  private:
    const FormObject& object_;
    std::set<std::string> used_;
};

struct FormLoadContext;
// Builds the control of one object; parentControl is null for the form's own children.
using ControlLoader = TControl& (*)(FormProps&, TControl* parentControl, HWND parent,
                                    FormLoadContext&);
using FormKinds = std::map<std::string, ControlLoader>;

struct FormLoadContext {
    TForm& form;
    const FormHandlers& handlers;
    const FormKinds& kinds;
    FormScale scale;
    int nextId = kFirstControlId;
};

// What a control of the object is made with: its name, the parent and its bounds (scaled).
CreateArgs createArgs(FormProps& p, HWND parent, const FormLoadContext& context);
// What every control takes once made: alignment, keyboard order and an id.
void applyCommon(TControl& control, FormProps& p, FormLoadContext& context,
                 Align defaultAlign = Align::None);

// The buttons, the edit box, the scroll box and the image.
const FormKinds& standardFormKinds();

}  // namespace ocutwin
