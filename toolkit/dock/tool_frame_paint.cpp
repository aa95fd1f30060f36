/*
 * Fills the background, draws the raised edge over it and then adds the grip ridges if the height
 * leaves room.
 */
#include "tool_frame_paint.h"

namespace ocutwin {

void paintDockedToolFrame(HDC dc, int width, int height) {
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);

    constexpr int ridgeWidth = 3;
    constexpr int inset = 2;  // keeps the ridges off the frame at the top and bottom
    const int top = kToolFrameWidth + inset;
    const int bottom = height - kToolFrameWidth - inset;
    // At height 8 both limits are 4, so no ridge is drawn.
    if (bottom <= top) return;
    for (int i = 0; i < 2; ++i) {
        // The ridges span x from 3 to 6 and 6 to 9.
        const int left = kToolFrameWidth + 1 + i * ridgeWidth;
        RECT ridge{left, top, left + ridgeWidth, bottom};
        DrawEdge(dc, &ridge, BDR_RAISEDINNER, BF_RECT);
    }
}

}  // namespace ocutwin
