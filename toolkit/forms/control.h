// What every control of a form shares: a name from the form resource, bounds in its parent's
// client coordinates, alignment, keyboard order and a way to ask the parent for a new layout.
// The form loader creates controls through their own constructors and sets these afterwards.
#pragma once

#include "window_base.h"

#include <functional>
#include <string>

namespace ocutwin {

enum class Align { None, Top, Client };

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

    // Set by the parent: the control's size needs changed (a dock that grew or shrank).
    std::function<void()> onRequestLayout;

  protected:
    void requestLayout() const {
        if (onRequestLayout) onRequestLayout();
    }

  private:
    RECT boundsInParent() const;

    std::string name_;
    Align align_ = Align::None;
    int tabOrder_ = 0;
};

}  // namespace ocutwin
