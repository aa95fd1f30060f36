/*
 * Adds two loaders to the standard table; each reads an object's properties, creates the control
 * on the form and returns it. A tool window is built on its parent dock, so the dock has to exist
 * first.
 */
#include "dock_form_kinds.h"

#include "dock97.h"
#include "tool_window97.h"
#include "utf16.h"

namespace ocutwin {

namespace {

TControl& loadDock(FormProps& p, TControl*, HWND parent, FormLoadContext& c) {
    const std::string position = p.identifier("Position", "dpTop");
    if (position != "dpTop")
        throw EFormTextError(p.line("Position"), "unsupported dock position " + position);
    CreateArgs args = createArgs(p, parent, c);
    if (!p.has("Width")) args.width = 0;  // then as wide as the form
    auto& dock = c.form.addControl<TDock97>(args);
    applyCommon(dock, p, c, Align::Top);
    dock.setAllowDrag(p.boolean("AllowDrag", true));
    return dock;
}

TControl& loadToolWindow(FormProps& p, TControl* parentControl, HWND, FormLoadContext& c) {
    // The cast of a null pointer is null too, so a tool window without a parent control fails the
    // same check as one inside another kind of control.
    auto* dock = dynamic_cast<TDock97*>(parentControl);
    if (!dock) throw EFormTextError(p.object().line, p.object().name + " needs a TDock97 parent");
    const FormScale& s = c.scale;
    // Its place is the dock's business: Left and Top only say where it was designed.
    p.integer("Left", 0);
    p.integer("Top", 0);
    CreateArgs args{p.object().name, dock->handle()};
    args.width = s(p.integer("ClientWidth", 100));
    args.height = s(p.integer("ClientHeight", 24));
    auto& tool = c.form.addControl<TToolWindow97>(*dock, args,
                                                  utf8ToWide(p.string("Caption", p.object().name)));
    // Scaled like the width, because the dock compares positions with window widths in pixels.
    tool.setDockPos(s(p.integer("DockPos", 0)));
    tool.setTabOrder(p.integer("TabOrder", 0));
    SetWindowLongPtrW(tool.handle(), GWLP_ID, c.nextId++);
    return tool;
}

}  // namespace

const FormKinds& dockFormKinds() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const FormKinds table = [] {
        FormKinds kinds = standardFormKinds();
        kinds.emplace("TDock97", &loadDock);
        kinds.emplace("TToolWindow97", &loadToolWindow);
        return kinds;
    }();
    return table;
}

}  // namespace ocutwin
