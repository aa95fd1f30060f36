// How a docked tool window looks: a 2-pixel raised frame and, in the 9-pixel band at its left,
// two raised vertical ridges to grab it by. System colours only.
#pragma once

#include <windows.h>

namespace ocutwin {

constexpr int kToolFrameWidth = 2;
constexpr int kToolGripWidth = 9;

// Paints the whole docked window of the given size; the client window covers the middle.
void paintDockedToolFrame(HDC dc, int width, int height);

}  // namespace ocutwin
