#include "projection.h"

#include <cmath>

namespace standin {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double radians(double degrees) {
    return degrees * kPi / 180.0;
}
}  // namespace

Vec3 normalized(Vec3 v) {
    const double length = std::sqrt(dot(v, v));
    return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

Camera::Camera(double rotation, double elevation, Vec3 centre, double distance)
    : centre_(centre),
      distance_(distance),
      cosRot_(std::cos(radians(rotation))),
      sinRot_(std::sin(radians(rotation))),
      cosElev_(std::cos(radians(elevation))),
      sinElev_(std::sin(radians(elevation))) {}

Vec3 Camera::directionToView(Vec3 w) const {
    // Turn about the vertical axis, then tilt about the horizontal one so that a positive
    // elevation shows the chart from above.
    const double x = w.x * cosRot_ + w.z * sinRot_;
    const double z = -w.x * sinRot_ + w.z * cosRot_;
    return {x, w.y * cosElev_ + z * sinElev_, -w.y * sinElev_ + z * cosElev_};
}

Vec3 Camera::toView(Vec3 world) const {
    Vec3 v = directionToView(world - centre_);
    v.z += distance_;
    return v;
}

ScreenPoint Camera::project(Vec3 view, ScreenPoint origin, double scale) {
    return {origin.x + scale * view.x / view.z, origin.y - scale * view.y / view.z};
}

}  // namespace standin
