// The top dock: a child of the form aligned to its top edge, holding docked tool windows in one
// row. Its height is that of its tallest docked, shown tool window, 0 when there is none; when
// it changes the form hears of it as of any child's new bounds (childBoundsChangedMessage) and
// lays out again, so the control below fills the rest.
// Tool windows wider than the form are clipped at the form's right edge.
//
// The dock knows its tool windows only as DockedTool: what it takes to place one in the row.
#pragma once

#include "control.h"

#include <string>
#include <vector>

namespace ocutwin {

class DockedTool {
  public:
    // Docked here and shown: it takes a place in the row.
    virtual bool inDockRow() const = 0;
    // Where it wants to be along the row, in pixels from the dock's left edge.
    virtual int dockPos() const = 0;
    // Its docked window's size.
    virtual SIZE dockedSize() const = 0;
    // The docked window, a child of the dock.
    virtual HWND dockedWindow() const = 0;
    // The dock is going away: stay where you are, docked to nothing.
    virtual void dockDestroyed() = 0;

  protected:
    ~DockedTool() = default;
};

class TDock97 : public TControl {
  public:
    // A visible child of the parent at the given place, as wide as the parent's client area
    // unless a width is given, and as high as its rows need (0 while it has none).
    explicit TDock97(const CreateArgs& args);
    ~TDock97() override;

    bool allowDrag() const { return allowDrag_; }
    // False: tool windows are no longer docked here by a drag (they can still be docked by a
    // double-click or by the program).
    void setAllowDrag(bool allow) { allowDrag_ = allow; }

    // The height is the dock's own: the one given is ignored.
    void setBounds(int left, int top, int width, int height) override;

    // Places the docked tool windows by their DockPos and fits the height to them.
    void arrange();

    // Where a drop docks a tool window of that docked height (screen coordinates): the dock's
    // width, and at least that height even while the dock is empty.
    RECT dropZone(int toolHeight) const;

    // A tool window on this dock, from its construction to its destruction.
    void attach(DockedTool& tool);
    void detach(DockedTool& tool);

  private:
    int arrangedHeight() const;

    std::vector<DockedTool*> tools_;
    bool allowDrag_ = true;
};

}  // namespace ocutwin
