// A camera looking at the chart's centre from a fixed distance: turned by the rotation about the
// vertical axis, then tilted by the elevation, then projected in perspective. Plain maths, so the
// drawing only deals in screen points.
#pragma once

namespace standin {

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 normalized(Vec3 v);

struct ScreenPoint {
    double x = 0;
    double y = 0;
};

class Camera {
  public:
    // Angles in degrees; `distance` from the eye to `centre`, in world units.
    Camera(double rotation, double elevation, Vec3 centre, double distance);

    // World to view space: the eye at the origin looking along +z, y up.
    Vec3 toView(Vec3 world) const;
    // A world direction (normal) in view space.
    Vec3 directionToView(Vec3 world) const;
    // A view-space point to the screen: `scale` pixels per unit at depth 1, around `origin`.
    static ScreenPoint project(Vec3 view, ScreenPoint origin, double scale);

  private:
    Vec3 centre_;
    double distance_;
    double cosRot_, sinRot_, cosElev_, sinElev_;
};

}  // namespace standin
