// Turning both charts by pointer travel over the preview.
#pragma once

#include <cstdint>

#include "ports.h"
#include "viewer_state.h"

namespace ocutwin {

constexpr std::int32_t AngleStep = 5;             // pixels of travel a degree
constexpr std::int32_t StereoRotationOffset = 2;  // the second chart is this far further round

// Any rotation, however many turns away, into 0..359; wider than 32 bits so that an angle plus
// its travel cannot overflow on the way.
std::int32_t wrapRotation(std::int64_t rotation);
// Any elevation into -90..89 by whole half turns (-90 and 90 are the same tilt).
std::int32_t wrapElevation(std::int64_t elevation);
// Degrees for a pointer travel (truncated toward zero: the remainder is dropped).
std::int32_t travelDegrees(std::int32_t from, std::int32_t to);

// Reads the first chart's angles, adds the travel since (LastX, LastY), writes both charts and
// moves LastX/LastY to (x, y). Automation errors are dropped: the step stops where it failed
// and returns false; so it does, calling nothing, when either chart reference is empty (see
// ChartLinkPort::isEmpty). Other errors (an angle
// that is not a number) propagate. True when both charts were written.
bool turnCharts(ViewerState& state, ChartLinkPort& link, std::int32_t x, std::int32_t y);

}  // namespace ocutwin
