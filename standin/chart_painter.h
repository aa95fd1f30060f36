// Draws the sheet: a light background and one 3-D bar chart per column, each in perspective
// from its rotation and elevation, so that every degree of either angle moves pixels.
#pragma once

#include <windows.h>

#include <vector>

#include "sheet_state.h"

namespace standin {

// One chart filling `area` (the background is the caller's).
void paintChart(HDC dc, const RECT& area, ChartAngles angles);
// The whole client area: with N charts, N equal columns left to right, chart 1 first.
void paintSheet(HDC dc, const RECT& client, const std::vector<ChartAngles>& charts);

}  // namespace standin
