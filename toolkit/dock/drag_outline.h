// The rubber-band rectangle of a toolbar drag: drawn with XOR straight onto the screen, so it
// needs no window of its own and drawing it a second time takes it away. Whatever is shown when
// the object goes is erased, so an exception or an early return leaves no trace on the screen.
#pragma once

#include "gdi_handles.h"

#include <windows.h>

namespace ocutwin {

class DragOutline {
  public:
    DragOutline();
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;
    ~DragOutline();

    // Moves the outline (screen coordinates); thickness in pixels.
    void show(const RECT& rect, int thickness);
    void hide();

  private:
    void invert(const RECT& rect, int thickness) const;

    WindowDc screen_;
    BrushHandle halftone_;
    bool shown_ = false;
    RECT rect_{};
    int thickness_ = 0;
};

}  // namespace ocutwin
