/*
 * Turns a mouse drag into new angles for a pair of charts. The first chart's angles are read back,
 * moved by the travel since the last position and wrapped into range. Both charts then get the
 * result, the second with a fixed rotation offset.
 */
#include "drag_rotation.h"

#include "exceptions.h"

namespace ocutwin {

std::int32_t wrapRotation(std::int64_t rotation) {
    // The remainder keeps the sign of its operand: -10 stays -10 and becomes 350.
    const std::int64_t r = rotation % 360;
    return static_cast<std::int32_t>(r < 0 ? r + 360 : r);
}

std::int32_t wrapElevation(std::int64_t elevation) {
    // Shifted by 90 so the remainder works from zero; the result runs from -90 to 89, and 95
    // becomes -85.
    const std::int64_t e = (elevation + 90) % 180;
    return static_cast<std::int32_t>((e < 0 ? e + 180 : e) - 90);
}

std::int32_t travelDegrees(std::int32_t from, std::int32_t to) {
    // Exact in 64 bits; any 32-bit travel divided by 5 fits back into 32 bits.
    return static_cast<std::int32_t>((std::int64_t{to} - from) / AngleStep);
}

bool turnCharts(ViewerState& state, ChartLinkPort& link, std::int32_t x, std::int32_t y) {
    const AutomationValue* first = state.Charts[0].get();
    const AutomationValue* second = state.Charts[1].get();
    if (link.isEmpty(first) || link.isEmpty(second)) return false;
    try {
        std::int32_t rotation = link.toInt32(link.get(first, "Rotation").get());
        std::int32_t elevation = link.toInt32(link.get(first, "Elevation").get());

        // Moving right lowers the rotation; moving down raises the elevation.
        rotation = wrapRotation(std::int64_t{rotation} + travelDegrees(x, state.LastX));
        state.LastX = x;
        elevation = wrapElevation(std::int64_t{elevation} + travelDegrees(state.LastY, y));
        state.LastY = y;

        link.put(first, "Rotation", rotation);
        link.put(first, "Elevation", elevation);
        // Derived from the first chart's new angle, so the offset between the two cannot drift.
        link.put(second, "Rotation", wrapRotation(std::int64_t{rotation} + StereoRotationOffset));
        link.put(second, "Elevation", elevation);
    } catch (const EOleSysError&) {
        return false;
    }
    return true;
}

}  // namespace ocutwin
