// A bordered box whose children may be larger than it: a scroll bar shows in each direction in
// which the client area is smaller than the children's extent (their rightmost and bottommost
// edges), and scrolling moves the children. Children are direct child windows of the box; a
// control that changes its bounds tells the box (control.h), a foreign window needs the owner
// to call contentChanged().
#pragma once

#include "control.h"

#include <string>

namespace ocutwin {

class TScrollBox : public TControl {
  public:
    // A visible, sunken child at the args' bounds.
    explicit TScrollBox(const CreateArgs& args);

    // Recomputes the extent, the bars and the position; keeps the position where it can.
    void contentChanged();

    // How far the children are scrolled: a child placed at x = 0 shows at -scrollX().
    int scrollX() const { return scrollX_; }
    int scrollY() const { return scrollY_; }
    // Scrolls to that position, limited to the range.
    void scrollTo(int x, int y);

    // The children's extent in unscrolled coordinates.
    SIZE contentExtent() const;

  protected:
    void onSize(int width, int height) override;
    void onScroll(int bar, WORD request) override;
    void onWheel(int delta, bool horizontal) override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    struct Layout;
    Layout computeLayout() const;
    void applyLayout();
    void scrollBy(int dx, int dy);

    int scrollX_ = 0;
    int scrollY_ = 0;
    int wheelRemainder_ = 0;
    bool applying_ = false;  // our own bar changes resize the client area: no re-entry
};

}  // namespace ocutwin
