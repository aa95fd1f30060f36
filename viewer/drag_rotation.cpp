#include "drag_rotation.h"

#include "exceptions.h"

namespace ocutwin {
namespace {

// 32-bit addition that wraps instead of overflowing: an angle read back far out of range must
// not make the step undefined; the spreadsheet is free to refuse what comes out.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    const std::uint32_t bits = static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b);
    if (bits <= 0x7FFFFFFFu) return static_cast<std::int32_t>(bits);
    return -static_cast<std::int32_t>(~bits) - 1;
}

}  // namespace

std::int32_t wrapRotation(std::int32_t rotation) {
    if (rotation <= 0) rotation = wrappingAdd(rotation, 360);
    if (rotation >= 360) rotation = wrappingAdd(rotation, -360);
    return rotation;
}

std::int32_t wrapElevation(std::int32_t elevation) {
    if (elevation <= -90) elevation = wrappingAdd(elevation, 180);
    if (elevation >= 90) elevation = wrappingAdd(elevation, -180);
    return elevation;
}

std::int32_t travelDegrees(std::int32_t from, std::int32_t to) {
    // Exact in 64 bits; any 32-bit travel divided by 5 fits back into 32 bits.
    return static_cast<std::int32_t>((std::int64_t{to} - from) / AngleStep);
}

bool turnCharts(ViewerState& state, ChartLinkPort& link, std::int32_t x, std::int32_t y) {
    const AutomationValue* first = state.Charts[0].get();
    const AutomationValue* second = state.Charts[1].get();
    if (first == nullptr || second == nullptr) return false;
    try {
        std::int32_t rotation = link.toInt32(link.get(first, "Rotation").get());
        std::int32_t elevation = link.toInt32(link.get(first, "Elevation").get());

        // Moving right lowers the rotation; moving down raises the elevation.
        rotation = wrapRotation(wrappingAdd(rotation, travelDegrees(x, state.LastX)));
        state.LastX = x;
        elevation = wrapElevation(wrappingAdd(elevation, travelDegrees(state.LastY, y)));
        state.LastY = y;

        link.put(first, "Rotation", rotation);
        link.put(first, "Elevation", elevation);
        link.put(second, "Rotation", wrapRotation(wrappingAdd(rotation, StereoRotationOffset)));
        link.put(second, "Elevation", elevation);
    } catch (const EOleSysError&) {
        return false;
    }
    return true;
}

}  // namespace ocutwin
