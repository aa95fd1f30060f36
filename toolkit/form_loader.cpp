/*
 * Builds a form and its controls from a form's text. The text is parsed into a tree of objects,
 * and each object is read through a Props, which rejects whatever no loader asked for.
 * loadFormText() sets up the window and its font first, because the scale for the children comes
 * from that font. loadChildren() then walks the tree, picks a loader by kind and hands on a
 * Context with the form, the handlers, the scale and the next control id. Errors in the text are
 * thrown as EFormTextError with a line number.
 */
#include "form_loader.h"

#include "button.h"
#include "dock97.h"
#include "edit.h"
#include "form_resource.h"
#include "form_scaling.h"
#include "gdi_handles.h"
#include "image.h"
#include "scroll_box.h"
#include "tool_window97.h"
#include "utf16.h"

#include <algorithm>
#include <any>
#include <map>
#include <set>

namespace ocutwin {

namespace {

// Reads an object's properties and remembers which were read, so that a property nothing
// knows (a typo) is an error rather than silently ignored.
class Props {
  public:
    explicit Props(const FormObject& object) : object_(object) {}
    const FormObject& object() const { return object_; }

    // Does not count as reading: a property that is only tested here still fails in finish().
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
        // Falls back to the object's own line when the property is absent.
        return p ? p->line : object_.line;
    }

    // Wires an event property to the handler it names.
    template <typename Signature>
    void event(std::string_view name, const FormHandlers& handlers,
               std::function<Signature>& target) {
        const std::string handler = identifier(name);
        // An absent event property leaves the target as it was.
        if (handler.empty()) return;
        const std::function<Signature>* found = nullptr;
        try {
            // Two failures are told apart: a null result means no handler has this name, while
            // bad_any_cast means one exists with another signature.
            found = handlers.find<Signature>(handler);
        } catch (const std::bad_any_cast&) {
            throw EFormTextError(line(name), "handler " + handler + " does not fit " +
                                                 std::string(name) + " of " + object_.name);
        }
        if (!found) throw EFormTextError(line(name), "no handler named " + handler);
        target = *found;
    }

    // Must run after the loader has asked for everything it knows, as any name not yet asked for
    // counts as unknown.
    void finish() const {
        for (const FormProperty& p : object_.properties)
            if (!used_.count(p.name))
                throw EFormTextError(p.line, "unknown property " + p.name + " of " + object_.kind);
    }

  private:
    // Held by reference, so the parsed tree must outlive this reader.
    const FormObject& object_;
    std::set<std::string> used_;
};

struct Context {
    TForm& form;
    const FormHandlers& handlers;
    FormScale scale;
    int nextId = kFirstControlId;
};

int systemColor(Props& p, std::string_view name, int fallback) {
    static const std::map<std::string, int> colors{{"clBtnFace", COLOR_BTNFACE},
                                                   {"clWindow", COLOR_WINDOW},
                                                   {"clWindowText", COLOR_WINDOWTEXT},
                                                   {"clAppWorkSpace", COLOR_APPWORKSPACE}};
    if (!p.has(name)) return fallback;
    const std::string value = p.identifier(name);
    const auto it = colors.find(value);
    if (it == colors.end()) throw EFormTextError(p.line(name), "unknown colour " + value);
    return it->second;
}

int charset(Props& p, std::string_view name) {
    static const std::map<std::string, int> charsets{{"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                                     {"ANSI_CHARSET", ANSI_CHARSET},
                                                     {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
                                                     {"SYMBOL_CHARSET", SYMBOL_CHARSET}};
    const FormProperty* prop = p.object().find(name);
    if (!prop) return DEFAULT_CHARSET;
    // The charset may be written as a number or as one of the names above. A number is passed on
    // unchecked against the table.
    if (prop->value.kind == FormValue::Kind::Integer) return p.integer(name, DEFAULT_CHARSET);
    const std::string value = p.identifier(name);
    const auto it = charsets.find(value);
    if (it == charsets.end()) throw EFormTextError(p.line(name), "unknown charset " + value);
    return it->second;
}

Align alignOf(Props& p, Align fallback) {
    if (!p.has("Align")) return fallback;
    const std::string value = p.identifier("Align");
    if (value == "alNone") return Align::None;
    if (value == "alTop") return Align::Top;
    if (value == "alClient") return Align::Client;
    throw EFormTextError(p.line("Align"), "unknown alignment " + value);
}

// What every control takes: bounds (scaled), alignment, keyboard order and an id.
void applyCommon(TControl& control, Props& p, Context& context, Align defaultAlign = Align::None) {
    const FormScale& s = context.scale;
    const int left = s(p.integer("Left", 0));
    const int top = s(p.integer("Top", 0));
    // Without a Width or Height the control's current size is taken, and it goes through the scale
    // like a written one.
    const int width = s(p.integer("Width", control.width()));
    const int height = s(p.integer("Height", control.height()));
    control.setBounds(left, top, width, height);
    control.setAlign(alignOf(p, defaultAlign));
    control.setTabOrder(p.integer("TabOrder", 0));
    // Ids are handed out in loading order, counting up from kFirstControlId, so they change when
    // controls are added or moved in the text.
    SetWindowLongPtrW(control.handle(), GWLP_ID, context.nextId++);
}

// parentControl is null for the form's own children.
using Loader = TControl& (*)(Props&, TControl* parentControl, HWND parent, Context&);

// Shared by both button kinds. Without a Caption the button shows its name, as an edit does
// without a Text.
TControl& loadButtonLike(TButton& button, Props& p, Context& c) {
    applyCommon(button, p, c);
    button.setCaption(p.string("Caption", button.name()));
    p.event("OnClick", c.handlers, button.onClick);
    return button;
}

TControl& loadButton(Props& p, TControl*, HWND parent, Context& c) {
    return loadButtonLike(c.form.addControl<TButton>(p.object().name, parent), p, c);
}

TControl& loadBitBtn(Props& p, TControl*, HWND parent, Context& c) {
    return loadButtonLike(c.form.addControl<TBitBtn>(p.object().name, parent), p, c);
}

TControl& loadEdit(Props& p, TControl*, HWND parent, Context& c) {
    auto& edit = c.form.addControl<TEdit>(p.object().name, parent);
    applyCommon(edit, p, c);
    edit.setText(p.string("Text", edit.name()));
    return edit;
}

TControl& loadScrollBox(Props& p, TControl*, HWND parent, Context& c) {
    auto& box = c.form.addControl<TScrollBox>(p.object().name, parent);
    applyCommon(box, p, c);
    return box;
}

TControl& loadImage(Props& p, TControl*, HWND parent, Context& c) {
    auto& image = c.form.addControl<TImage>(p.object().name, parent);
    applyCommon(image, p, c);
    p.event("OnMouseDown", c.handlers, image.onMouseDown);
    p.event("OnMouseMove", c.handlers, image.onMouseMove);
    p.event("OnMouseUp", c.handlers, image.onMouseUp);
    return image;
}

TControl& loadDock(Props& p, TControl*, HWND parent, Context& c) {
    auto& dock = c.form.addControl<TDock97>(p.object().name, parent);
    const std::string position = p.identifier("Position", "dpTop");
    // Any other side is an error, so a form is not silently laid out differently from its text.
    if (position != "dpTop")
        throw EFormTextError(p.line("Position"), "unsupported dock position " + position);
    // A dock without an Align goes to the top, while other controls default to no alignment.
    applyCommon(dock, p, c, Align::Top);
    dock.setAllowDrag(p.boolean("AllowDrag", true));
    return dock;
}

TControl& loadToolWindow(Props& p, TControl* parentControl, HWND, Context& c) {
    // A tool window placed directly on the form has a null parent control, which the cast turns
    // into null, so it is refused as well.
    auto* dock = dynamic_cast<TDock97*>(parentControl);
    if (!dock) throw EFormTextError(p.object().line, p.object().name + " needs a TDock97 parent");
    const FormScale& s = c.scale;
    // Its place is the dock's business: Left and Top only say where it was designed.
    p.integer("Left", 0);
    // The values are dropped; reading them marks them as used, or finish() would report them as
    // unknown.
    p.integer("Top", 0);
    // applyCommon() is not used here, because the size comes from ClientWidth and ClientHeight. A
    // Width, Height or Align in the text is therefore an unknown property.
    auto& tool = c.form.addControl<TToolWindow97>(
        *dock, p.object().name, utf8ToWide(p.string("Caption", p.object().name)),
        s(p.integer("ClientWidth", 100)), s(p.integer("ClientHeight", 24)));
    tool.setDockPos(s(p.integer("DockPos", 0)));
    tool.setTabOrder(p.integer("TabOrder", 0));
    SetWindowLongPtrW(tool.handle(), GWLP_ID, c.nextId++);
    return tool;
}

// Kinds that create a window. TTimer is missing because loadChildren() handles it before looking
// here.
const std::map<std::string, Loader>& loaders() {
    static const std::map<std::string, Loader> table{
        {"TButton", &loadButton},           {"TBitBtn", &loadBitBtn}, {"TEdit", &loadEdit},
        {"TScrollBox", &loadScrollBox},     {"TImage", &loadImage},   {"TDock97", &loadDock},
        {"TToolWindow97", &loadToolWindow},
    };
    return table;
}

void loadTimer(const FormObject& object, Context& c) {
    Props p(object);
    TTimer& timer = c.form.addTimer(object.name);
    const int interval = p.integer("Interval", 1000);
    // Checked before the cast, which would turn -1 into 4294967295.
    if (interval < 0) throw EFormTextError(p.line("Interval"), "negative Interval");
    timer.setInterval(static_cast<unsigned>(interval));
    p.event("OnTimer", c.handlers, timer.onTimer);
    // Comes last, so the timer has its interval and handler before it can start.
    timer.setEnabled(p.boolean("Enabled", true));
    p.finish();
}

// The keyboard order is the windows' z-order: siblings sorted by TabOrder, the text's order
// among equals.
void applyTabOrder(std::vector<TControl*>& siblings) {
    // Stable, so equals keep their order: A with 2, B with 0 and C with 0 become B, C, A.
    std::stable_sort(siblings.begin(), siblings.end(), [](const TControl* a, const TControl* b) {
        return a->tabOrder() < b->tabOrder();
    });
    HWND after = HWND_TOP;
    for (TControl* control : siblings) {
        // The first control goes to the top and each following one directly behind its
        // predecessor, so the z-order ends up in the sorted order.
        SetWindowPos(control->handle(), after, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        after = control->handle();
    }
}

// Works depth first: a control is created and its properties are checked before its own children
// are loaded.
void loadChildren(const FormObject& parentObject, TControl* parentControl, HWND parent,
                  Context& c) {
    std::vector<TControl*> siblings;
    for (const FormObject& child : parentObject.children) {
        if (child.kind == "TTimer") {
            // A timer has no window, so it takes no part in the keyboard order, and children
            // written under it are not visited.
            loadTimer(child, c);
            continue;
        }
        const auto it = loaders().find(child.kind);
        if (it == loaders().end()) throw EFormTextError(child.line, "unknown kind " + child.kind);
        Props p(child);
        TControl& control = it->second(p, parentControl, parent, c);
        p.finish();
        siblings.push_back(&control);
        // Children go into clientHandle(), which for a tool window is the inner client window and
        // not the docked frame around it.
        loadChildren(child, &control, control.clientHandle(), c);
    }
    // Waits until all siblings exist, since each one is placed relative to another.
    applyTabOrder(siblings);
}

}  // namespace

int screenPixelsPerInch() {
    const WindowDc screen(nullptr);
    // A null window asks for the whole screen's device context. If there is none, 96 is assumed.
    return screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
}

int measuredTextHeight(HFONT font) {
    const WindowDc screen(nullptr);
    // Returns 0 when there is nothing to measure with, and FormScale then receives that 0.
    if (!screen) return 0;
    const Selection selection(screen.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
    return size.cy;
}

void loadFormText(TForm& form, std::string_view text, const FormHandlers& handlers) {
    const FormObject root = parseFormText(text);
    Props p(root);
    // The window comes first, since the colour, the font and the children are all applied to it.
    // The form's class name is its kind in the text, and its caption defaults to its name.
    form.createWindow(utf8ToWide(root.kind), p.string("Caption", root.name), p.integer("Left", 0),
                      p.integer("Top", 0), p.integer("Width", 320), p.integer("Height", 240));
    form.setColor(systemColor(p, "Color", COLOR_BTNFACE));

    const int designPpi = p.integer("PixelsPerInch", 96);
    FontSpec font;
    font.charset = charset(p, "Font.Charset");
    // The font's own defaults stand in for whatever the text leaves out.
    font.height = p.integer("Font.Height", font.height);
    font.name = p.string("Font.Name", font.name);
    // Scaled to the form's own density, which is the screen's unless it sits on another monitor.
    form.setDesignFont(font, designPpi);
    const int designTextHeight = p.integer("TextHeight", 0);

    const std::string position = p.identifier("Position", "poDesigned");
    if (position == "poScreenCenter")
        form.setPosition(FormPosition::ScreenCenter);
    else if (position == "poDesigned")
        form.setPosition(FormPosition::Designed);
    else
        throw EFormTextError(p.line("Position"), "unknown position " + position);
    p.boolean("OldCreateOrder", false);  // no bearing on how this toolkit creates forms
    p.event("OnClose", handlers, form.onClose);
    // Checks the form's own properties before any child is created.
    p.finish();

    // Scales by the height of the text as measured now against the height at design time. This
    // needs the font set by setDesignFont(), so it cannot move further up.
    Context context{form, handlers, FormScale(measuredTextHeight(form.font()), designTextHeight)};
    loadChildren(root, nullptr, form.handle(), context);
    // Runs once at the end, when every aligned control exists and has its bounds.
    form.layout();
}

void loadForm(TForm& form, const std::wstring& resourceName, const FormHandlers& handlers) {
    loadFormText(form, loadFormResource(resourceName), handlers);
}

}  // namespace ocutwin
