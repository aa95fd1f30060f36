// The preview: a child window showing a 32-bit surface of its own size at its top-left corner,
// unscaled. The program draws into the surface (showFrom, surfaceHandle or the pixels) and asks
// for a repaint, or puts it on the screen at once (present); painting copies the surface and
// nothing else, so the preview never flickers.
//
// Mouse capture follows the left button only: a left drag released outside the window still
// ends with onMouseUp (at coordinates outside the window, possibly negative), while a right or
// middle button released outside delivers nothing. A left drag whose capture is taken away
// before the button comes up (an error box, another window taking the mouse) ends then, with
// one onMouseUp at the pointer's position.
#pragma once

#include "bitmap.h"
#include "control.h"

#include <functional>
#include <string>

namespace ocutwin {

class TImage : public TControl {
  public:
    // A visible child at the args' bounds, its surface of that size.
    explicit TImage(const CreateArgs& args);

    // The surface follows the new size (new pixels; the old picture is not kept).
    void setBounds(int left, int top, int width, int height) override;
    // Keeps the top-left corner.
    void setSize(int width, int height);
    // The picture is shown one to one at every density: nothing changes.
    void rescale(int numerator, int denominator) override;

    // The drawing surface: always of the window's current size.
    HDC surfaceHandle() const { return surface_.canvasHandle(); }
    TBitmap& surface() { return surface_; }

    // Repaint request for the whole window, without erasing.
    void invalidate();
    // Plain copy of the window's current size from source at (0, 0) into the surface at
    // (0, 0), then invalidate().
    void showFrom(HDC source);
    // The surface onto the window now, through the window's own DC: no repaint request and no
    // WM_PAINT. A repaint already pending still comes.
    void present();

    // Positions are in the window's client coordinates.
    std::function<void(MouseButton button, unsigned shiftState, int x, int y)> onMouseDown;
    std::function<void(unsigned shiftState, int x, int y)> onMouseMove;
    std::function<void(MouseButton button, unsigned shiftState, int x, int y)> onMouseUp;

  protected:
    void onPaint(HDC dc, const RECT& dirty) override;
    bool onEraseBackground(HDC) override { return true; }  // the paint covers every pixel
    void onSize(int width, int height) override;
    void onMouseButtonDown(MouseButton button, POINT at, unsigned shiftState) override;
    void onMouseButtonUp(MouseButton button, POINT at, unsigned shiftState) override;
    void onMouseMotion(POINT at, unsigned shiftState) override;
    void onCaptureLost() override;

  private:
    void resizeSurface(int width, int height);

    bool captured_ = false;  // a left drag holds the mouse
    TBitmap surface_;
    WindowDc screen_;  // the class's own DC, held for the window's life
};

}  // namespace ocutwin
