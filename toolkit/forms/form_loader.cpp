/*
 * Turns form text, given directly or held in a resource, into a live window with its controls and
 * timers. loadFormText parses the text, makes the form's window and font, then walks the object
 * tree: loadChildren looks up each kind in the table, lets its loader build the control and
 * descends into that control's client window. One FormLoadContext is shared by the whole walk and
 * carries the scale and the next id. Errors in the text are thrown with their line, and what was
 * built up to then stays in the form.
 */
#include "form_loader.h"

#include "button.h"
#include "edit.h"
#include "exceptions.h"
#include "form_scaling.h"
#include "gdi_handles.h"
#include "image.h"
#include "scroll_box.h"
#include "utf16.h"

#include <algorithm>
#include <any>
#include <map>
#include <set>

namespace ocutwin {

namespace {

int systemColor(FormProps& p, std::string_view name, int fallback) {
    static const std::map<std::string, int> colors{{"clBtnFace", COLOR_BTNFACE},
                                                   {"clWindow", COLOR_WINDOW},
                                                   {"clWindowText", COLOR_WINDOWTEXT},
                                                   {"clAppWorkSpace", COLOR_APPWORKSPACE}};
    // has does not mark the property as read, but identifier below does, so a colour that was
    // given passes finish.
    if (!p.has(name)) return fallback;
    const std::string value = p.identifier(name);
    const auto it = colors.find(value);
    if (it == colors.end()) throw EFormTextError(p.line(name), "unknown colour " + value);
    return it->second;
}

int charset(FormProps& p, std::string_view name) {
    static const std::map<std::string, int> charsets{{"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                                     {"ANSI_CHARSET", ANSI_CHARSET},
                                                     {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
                                                     {"SYMBOL_CHARSET", SYMBOL_CHARSET}};
    const FormProperty* prop = p.object().find(name);
    if (!prop) return DEFAULT_CHARSET;
    // The charset may be written as a number or as one of the names above; a number is passed on
    // without being checked against the table.
    if (prop->value.kind == FormValue::Kind::Integer) return p.integer(name, DEFAULT_CHARSET);
    const std::string value = p.identifier(name);
    const auto it = charsets.find(value);
    if (it == charsets.end()) throw EFormTextError(p.line(name), "unknown charset " + value);
    return it->second;
}

Align alignOf(FormProps& p, Align fallback) {
    if (!p.has("Align")) return fallback;
    const std::string value = p.identifier("Align");
    if (value == "alNone") return Align::None;
    if (value == "alTop") return Align::Top;
    if (value == "alClient") return Align::Client;
    throw EFormTextError(p.line("Align"), "unknown alignment " + value);
}

TControl& loadButtonLike(TButton& button, FormProps& p, FormLoadContext& c) {
    applyCommon(button, p, c);
    // Without a Caption the button shows its own name, as the edit box does with Text.
    button.setCaption(p.string("Caption", button.name()));
    p.event("OnClick", c.form, c.handlers, button.onClick);
    return button;
}

TControl& loadButton(FormProps& p, TControl*, HWND parent, FormLoadContext& c) {
    return loadButtonLike(c.form.addControl<TButton>(createArgs(p, parent, c)), p, c);
}

TControl& loadBitBtn(FormProps& p, TControl*, HWND parent, FormLoadContext& c) {
    return loadButtonLike(c.form.addControl<TBitBtn>(createArgs(p, parent, c)), p, c);
}

TControl& loadEdit(FormProps& p, TControl*, HWND parent, FormLoadContext& c) {
    auto& edit = c.form.addControl<TEdit>(createArgs(p, parent, c));
    applyCommon(edit, p, c);
    edit.setText(p.string("Text", edit.name()));
    return edit;
}

TControl& loadScrollBox(FormProps& p, TControl*, HWND parent, FormLoadContext& c) {
    auto& box = c.form.addControl<TScrollBox>(createArgs(p, parent, c));
    applyCommon(box, p, c);
    return box;
}

TControl& loadImage(FormProps& p, TControl*, HWND parent, FormLoadContext& c) {
    auto& image = c.form.addControl<TImage>(createArgs(p, parent, c));
    applyCommon(image, p, c);
    p.event("OnMouseDown", c.form, c.handlers, image.onMouseDown);
    p.event("OnMouseMove", c.form, c.handlers, image.onMouseMove);
    p.event("OnMouseUp", c.form, c.handlers, image.onMouseUp);
    return image;
}

void loadTimer(const FormObject& object, FormLoadContext& c) {
    FormProps p(object);
    TTimer& timer = c.form.addTimer(object.name);
    const int interval = p.integer("Interval", 1000);
    // Checked before the cast, which would turn -1 into a huge unsigned interval.
    if (interval < 0) throw EFormTextError(p.line("Interval"), "negative Interval");
    timer.setInterval(static_cast<unsigned>(interval));
    p.event("OnTimer", c.form, c.handlers, timer.onTimer);
    // Enabled comes last, so the timer has its interval and handler before it can start.
    timer.setEnabled(p.boolean("Enabled", true));
    p.finish();
}

// The keyboard order is the windows' z-order: siblings sorted by TabOrder, the text's order
// among equals.
void applyTabOrder(std::vector<TControl*>& siblings) {
    std::stable_sort(siblings.begin(), siblings.end(), [](const TControl* a, const TControl* b) {
        return a->tabOrder() < b->tabOrder();
    });
    // The first sibling goes to the top and each later one directly below its predecessor. With A,
    // B, C in the text and TabOrder 1, 0, 1, the sort gives B, A, C: B is put on top, A under B, C
    // under A.
    HWND after = HWND_TOP;
    for (TControl* control : siblings) {
        SetWindowPos(control->handle(), after, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        after = control->handle();
    }
}

void loadChildren(const FormObject& parentObject, TControl* parentControl, HWND parent,
                  FormLoadContext& c) {
    std::vector<TControl*> siblings;
    for (const FormObject& child : parentObject.children) {
        if (child.kind == "TTimer") {
            loadTimer(child, c);
            continue;
        }
        const auto it = c.kinds.find(child.kind);
        if (it == c.kinds.end()) throw EFormTextError(child.line, "unknown kind " + child.kind);
        FormProps p(child);
        TControl& control = it->second(p, parentControl, parent, c);
        // Only after the loader has run are all the properties it knows marked as read; checking
        // earlier would reject valid ones.
        p.finish();
        siblings.push_back(&control);
        // Children are made after their parent and so stand later in the form's list, which the
        // form's destructor relies on when it destroys from the back.
        loadChildren(child, &control, control.clientHandle(), c);
    }
    applyTabOrder(siblings);
}

}  // namespace

CreateArgs createArgs(FormProps& p, HWND parent, const FormLoadContext& context) {
    const FormScale& s = context.scale;
    CreateArgs args;
    args.name = p.object().name;
    args.parent = parent;
    args.left = s(p.integer("Left", 0));
    args.top = s(p.integer("Top", 0));
    args.width = s(p.integer("Width", 0));
    args.height = s(p.integer("Height", 0));
    return args;
}

void applyCommon(TControl& control, FormProps& p, FormLoadContext& context, Align defaultAlign) {
    control.setAlign(alignOf(p, defaultAlign));
    control.setTabOrder(p.integer("TabOrder", 0));
    // The context is passed by reference through every level, so ids run on across nesting: a
    // scroll box that gets 100 gives its first child control 101, and the box's next sibling
    // follows after all its descendants.
    SetWindowLongPtrW(control.handle(), GWLP_ID, context.nextId++);
}

const FormKinds& standardFormKinds() {
    static const FormKinds table{
        {"TButton", &loadButton},       {"TBitBtn", &loadBitBtn}, {"TEdit", &loadEdit},
        {"TScrollBox", &loadScrollBox}, {"TImage", &loadImage},
    };
    return table;
}

int screenPixelsPerInch() {
    const WindowDc screen(nullptr);
    return screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
}

int measuredTextHeight(HFONT font) {
    const WindowDc screen(nullptr);
    if (!screen) return 0;
    // Declared after the device context, so it is destroyed first, while the context still exists.
    const Selection selection(screen.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
    return size.cy;
}

// The order matters: the window must exist before setDesignFont can use its density and before
// controls can have a parent, and the font must be set before its height is measured for the
// scale. bindEvent keeps a copy of each handler, so the std::function objects in the table need
// not outlive the load.
void loadFormText(TForm& form, std::string_view text, const FormHandlers& handlers,
                  const FormKinds& kinds) {
    const FormObject root = parseFormText(text);
    FormProps p(root);
    // The root object's kind doubles as the window class name.
    form.createWindow(utf8ToWide(root.kind), p.string("Caption", root.name), p.integer("Left", 0),
                      p.integer("Top", 0), p.integer("Width", 320), p.integer("Height", 240));
    form.setColor(systemColor(p, "Color", COLOR_BTNFACE));

    const int designPpi = p.integer("PixelsPerInch", 96);
    FontSpec font;
    font.charset = charset(p, "Font.Charset");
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
    // Read only so that finish accepts it; the value is dropped.
    p.boolean("OldCreateOrder", false);  // no bearing on how this toolkit creates forms
    p.event("OnClose", form, handlers, form.onClose);
    p.finish();

    // Controls scale by text height, not by density: the height of "0" in the form's current font
    // is set against the TextHeight the form was designed with.
    FormLoadContext context{form, handlers, kinds,
                            FormScale(measuredTextHeight(form.font()), designTextHeight)};
    loadChildren(root, nullptr, form.handle(), context);
    // Aligned children can be placed only now, when all of them exist with their alignment and
    // visibility set.
    form.layout();
}

void loadForm(TForm& form, const std::wstring& resourceName, const FormHandlers& handlers,
              const FormKinds& kinds) {
    // A null name means the program's executable, so a form resource kept in a DLL is not found
    // here.
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found =
        FindResourceW(module, resourceName.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) throw EResNotFound("Resource " + wideToUtf8(resourceName) + " not found");
    // Resource data has no terminating zero, hence the explicit size. The bytes belong to the
    // loaded module and are not freed.
    loadFormText(form,
                 std::string_view(static_cast<const char*>(bytes), SizeofResource(module, found)),
                 handlers, kinds);
}

}  // namespace ocutwin
