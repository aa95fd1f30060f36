// What every control of a form shares: a name from the form resource, bounds in its parent's
// client coordinates, alignment, keyboard order and a way to ask the parent for a new layout.
// Code and the form loader make a control alike, from CreateArgs; the loader sets alignment and
// keyboard order afterwards.
//
// A control whose size or position changed, whoever changed it, tells its parent with
// childBoundsChangedMessage(): a parent that lays out or scrolls by its children's extent (the
// scroll box) listens for it and need not be wired to each child.
#pragma once

#include "window_base.h"

#include <string>

namespace ocutwin {

enum class Align { None, Top, Client };

// What a control is made with: its name, its parent, its bounds in the parent's client
// coordinates (unscaled pixels) and styles added to the control's own.
struct CreateArgs {
    std::string name;
    HWND parent = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
};

// Sent (not posted) to the parent with the child's handle in wParam, so that the parent's
// layout is current when the move returns.
UINT childBoundsChangedMessage();

class TControl : public WindowBase {
  public:
    explicit TControl(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Moves and sizes the window; unscaled pixels in the parent's client coordinates.
    virtual void setBounds(int left, int top, int width, int height);
    int left() const;
    int top() const;
    int width() const;
    int height() const;

    Align align() const { return align_; }
    void setAlign(Align align) { align_ = align; }
    int tabOrder() const { return tabOrder_; }
    void setTabOrder(int order) { tabOrder_ = order; }
    bool visible() const;
    virtual void setVisible(bool visible);
    // The window moved to a screen of another density: position and size times
    // numerator / denominator. Aligned controls are placed by their parent's layout instead.
    virtual void rescale(int numerator, int denominator);

  protected:
    // Creates the control's window, of a class of ours or a system class, at the args' bounds
    // with its own styles plus the args'.
    void createControl(const wchar_t* className, const CreateArgs& args, DWORD style,
                       DWORD exStyle = 0);
    void createSystemControl(const wchar_t* className, const CreateArgs& args, DWORD style,
                             DWORD exStyle = 0);

    // Tells the parent when the bounds changed.
    void onWindowPosChanged(const WINDOWPOS& pos) override;

  private:
    RECT boundsInParent() const;

    std::string name_;
    Align align_ = Align::None;
    int tabOrder_ = 0;
};

}  // namespace ocutwin
