/*
 * Draws a sheet of three-dimensional bar charts with plain GDI polygons, one column for each pair
 * of angles. paintSheet divides the window and calls paintChart, which prepares the device context
 * and lets ChartDrawing paint through a camera set from the angles. There is no depth buffer: what
 * is visible follows from paint order, distance sorting and skipping faces turned away. The colour
 * setters take effect only while the stock DC brush and pen are selected, so paintChart selects
 * them first.
 */
#include "chart_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gdi_handles.h"
#include "projection.h"

namespace standin {

namespace {

// The scene, in world units: a floor of 4 categories by 2 series, walls behind, bars on it.
constexpr double kHalfX = 2.0;
constexpr double kHalfZ = 1.0;
constexpr double kWallHeight = 2.5;
constexpr double kGridStep = 0.5;
// A grid cell is 1.0 wide, so bars of 0.6 leave gaps of 0.4.
constexpr double kBarHalfWidth = 0.3;
constexpr int kCategories = 4;
constexpr int kSeries = 2;
constexpr std::array<std::array<double, kCategories>, kSeries> kHeights{{
    {1.2, 2.0, 0.8, 1.6},
    {1.8, 1.0, 2.2, 1.4},
}};
// Strong red and cyan-blue, so both halves of a red/cyan mix have content.
constexpr std::array<COLORREF, kSeries> kSeriesColours{RGB(240, 30, 30), RGB(0, 165, 245)};
constexpr COLORREF kFloorAbove = RGB(200, 200, 196);
constexpr COLORREF kFloorBelow = RGB(170, 170, 166);
constexpr COLORREF kWall = RGB(228, 228, 234);
constexpr COLORREF kGrid = RGB(150, 150, 150);
constexpr COLORREF kChartFrame = RGB(160, 160, 160);

const Vec3 kCentre{0, 1.1, 0};
const double kRadius = std::sqrt(kHalfX * kHalfX + kHalfZ * kHalfZ + 1.4 * 1.4);
const double kDistance = 3.0 * kRadius;
// Towards the light, in view space: from the upper left, in front of the chart.
const Vec3 kLight = normalized({-0.35, 0.5, -0.8});

struct Face {
    std::array<int, 4> corners;  // bit 0: x max, bit 1: y max, bit 2: z max
    Vec3 normal;
};
// Neighbouring corners in a row differ in one bit, so the outline runs round the face without
// crossing itself. Corner 6 is binary 110: x low, y high, z high.
constexpr std::array<Face, 6> kBoxFaces{{
    {{0, 2, 6, 4}, {-1, 0, 0}},
    {{1, 3, 7, 5}, {1, 0, 0}},
    {{0, 1, 5, 4}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},
    {{0, 1, 3, 2}, {0, 0, -1}},
    {{4, 5, 7, 6}, {0, 0, 1}},
}};

// Clamps after rounding, so an intensity above 1 cannot wrap a channel. 240 at 0.6 gives 144.
COLORREF shaded(COLORREF colour, double intensity) {
    const auto channel = [&](int value) {
        return static_cast<BYTE>(std::clamp(std::lround(value * intensity), 0L, 255L));
    };
    return RGB(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}

COLORREF darker(COLORREF colour) {
    return shaded(colour, 0.6);
}

class ChartDrawing {
  public:
    ChartDrawing(HDC dc, const RECT& area, ChartAngles angles)
        : dc_(dc),
          camera_(angles.rotation, angles.elevation, kCentre, kDistance),
          origin_{(area.left + area.right) / 2.0, (area.top + area.bottom) / 2.0},
          // The chart's centre sphere spans about 85% of the shorter side.
          scale_(0.42 * std::min(area.right - area.left, area.bottom - area.top) * kDistance /
                 kRadius),
          fromAbove_(angles.elevation >= 0) {}

    // Later steps paint over earlier ones, so the order matters.
    void draw() {
        drawWalls();
        drawFloor();
        drawBars();
    }

  private:
    POINT toScreen(Vec3 world) const {
        const ScreenPoint p = Camera::project(camera_.toView(world), origin_, scale_);
        return {static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
    }

    void polygon(const std::array<Vec3, 4>& corners, COLORREF fill, COLORREF edge) const {
        std::array<POINT, 4> points;
        for (size_t i = 0; i < corners.size(); ++i) points[i] = toScreen(corners[i]);
        SetDCBrushColor(dc_, fill);
        SetDCPenColor(dc_, edge);
        Polygon(dc_, points.data(), static_cast<int>(points.size()));
    }

    void line(Vec3 from, Vec3 to) const {
        const POINT a = toScreen(from);
        const POINT b = toScreen(to);
        SetDCPenColor(dc_, kGrid);
        MoveToEx(dc_, a.x, a.y, nullptr);
        LineTo(dc_, b.x, b.y);
    }

    // A plane facing away from the eye: we look at its inside, so it lies behind the bars.
    bool facesAway(Vec3 pointOnPlane, Vec3 outwardNormal) const {
        // The eye is the origin of view space, so the point is also the ray from the eye to the
        // plane.
        return dot(camera_.directionToView(outwardNormal), camera_.toView(pointOnPlane)) > 0;
    }

    // Tests each of the four walls on its own. With the eye at x = 5 only the side wall at x = -2
    // is drawn; with the eye at x = 0 both side walls are.
    void drawWalls() const {
        for (const double side : {-1.0, 1.0}) {
            const double x = side * kHalfX;
            if (facesAway({x, 0, 0}, {side, 0, 0})) {
                polygon({Vec3{x, 0, -kHalfZ},
                         {x, kWallHeight, -kHalfZ},
                         {x, kWallHeight, kHalfZ},
                         {x, 0, kHalfZ}},
                        kWall, kGrid);
                // Lines at 0.5, 1.0, 1.5 and 2.0; the top edge at 2.5 is already part of the
                // polygon's outline.
                for (double y = kGridStep; y < kWallHeight; y += kGridStep) {
                    line({x, y, -kHalfZ}, {x, y, kHalfZ});
                }
            }
            const double z = side * kHalfZ;
            if (facesAway({0, 0, z}, {0, 0, side})) {
                polygon({Vec3{-kHalfX, 0, z},
                         {-kHalfX, kWallHeight, z},
                         {kHalfX, kWallHeight, z},
                         {kHalfX, 0, z}},
                        kWall, kGrid);
                for (double y = kGridStep; y < kWallHeight; y += kGridStep) {
                    line({-kHalfX, y, z}, {kHalfX, y, z});
                }
            }
        }
    }

    void drawFloor() const {
        polygon({Vec3{-kHalfX, 0, -kHalfZ},
                 {kHalfX, 0, -kHalfZ},
                 {kHalfX, 0, kHalfZ},
                 {-kHalfX, 0, kHalfZ}},
                fromAbove_ ? kFloorAbove : kFloorBelow, kGrid);
        // Inner lines only, here at x = -1, 0 and 1 and below at z = 0; the outline has drawn the
        // borders.
        for (int c = 1; c < kCategories; ++c) {
            const double x = -kHalfX + c * (2 * kHalfX / kCategories);
            line({x, 0, -kHalfZ}, {x, 0, kHalfZ});
        }
        for (int s = 1; s < kSeries; ++s) {
            const double z = -kHalfZ + s * (2 * kHalfZ / kSeries);
            line({-kHalfX, 0, z}, {kHalfX, 0, z});
        }
    }

    struct Bar {
        Vec3 low;
        Vec3 high;
        COLORREF colour;
        // Squared distance from the eye to the bar's middle; it sorts like the distance without
        // needing a root.
        double depth;
    };

    void drawBars() const {
        std::vector<Bar> bars;
        for (int s = 0; s < kSeries; ++s) {
            for (int c = 0; c < kCategories; ++c) {
                // Centres the bar in its cell: category 0 gives x = -2 + 0.5 = -1.5, so that bar
                // runs from -1.8 to -1.2.
                const double x = -kHalfX + (c + 0.5) * (2 * kHalfX / kCategories);
                const double z = -kHalfZ + (s + 0.5) * (2 * kHalfZ / kSeries);
                const double height = kHeights[s][c];
                const Vec3 middle = camera_.toView({x, height / 2, z});
                bars.push_back({{x - kBarHalfWidth, 0, z - kBarHalfWidth},
                                {x + kBarHalfWidth, height, z + kBarHalfWidth},
                                kSeriesColours[s],
                                dot(middle, middle)});
            }
        }
        // Farthest first: the nearer bars paint over the farther ones.
        std::sort(bars.begin(), bars.end(),
                  [](const Bar& a, const Bar& b) { return a.depth > b.depth; });
        for (const Bar& bar : bars) drawBar(bar);
    }

    void drawBar(const Bar& bar) const {
        std::array<Vec3, 8> corners;
        for (int i = 0; i < 8; ++i) {
            corners[i] = {(i & 1) ? bar.high.x : bar.low.x, (i & 2) ? bar.high.y : bar.low.y,
                          (i & 4) ? bar.high.z : bar.low.z};
        }
        for (const Face& face : kBoxFaces) {
            const Vec3 normal = camera_.directionToView(face.normal);
            // Skips faces seen from behind or edge-on. A box is convex, so the faces left do not
            // cover each other and need no sorting.
            if (dot(normal, camera_.toView(corners[face.corners[0]])) >= 0) continue;
            // Faces turned from the light keep 0.45, and one facing it directly gets 1.0: a red of
            // 240 ranges from 108 to 240.
            const double light = 0.45 + 0.55 * std::max(0.0, dot(normal, kLight));
            const COLORREF fill = shaded(bar.colour, light);
            polygon({corners[face.corners[0]], corners[face.corners[1]], corners[face.corners[2]],
                     corners[face.corners[3]]},
                    fill, darker(fill));
        }
    }

    HDC dc_;
    Camera camera_;
    ScreenPoint origin_;
    // For an area of 400 by 300 this is 0.42 * 300 * 3 = 378, since kDistance is three radii.
    double scale_;
    bool fromAbove_;
};

}  // namespace

void paintChart(HDC dc, const RECT& area, ChartAngles angles) {
    if (area.right <= area.left || area.bottom <= area.top) return;
    // Saved before the clip region and the selected brush and pen are changed below.
    const ocutwin::SavedDcState state(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SelectObject(dc, GetStockObject(DC_BRUSH));
    SelectObject(dc, GetStockObject(DC_PEN));
    ChartDrawing(dc, area, angles).draw();
}

void paintSheet(HDC dc, const RECT& client, const std::vector<ChartAngles>& charts) {
    const ocutwin::BrushHandle background(CreateSolidBrush(RGB(250, 250, 246)));
    FillRect(dc, &client, background.get());
    if (charts.empty()) return;
    const int columns = static_cast<int>(charts.size());
    const int width = client.right - client.left;
    const ocutwin::BrushHandle frame(CreateSolidBrush(kChartFrame));
    for (int i = 0; i < columns; ++i) {
        // Multiplying before dividing spreads the remainder, so the columns meet without gaps: a
        // width of 100 in three columns gives edges at 0, 33, 66 and 100.
        const RECT column{client.left + width * i / columns, client.top,
                          client.left + width * (i + 1) / columns, client.bottom};
        // A column of eight pixels or fewer leaves no area, and paintChart then returns at once.
        const RECT area{column.left + 4, column.top + 4, column.right - 4, column.bottom - 4};
        paintChart(dc, area, charts[static_cast<size_t>(i)]);
        FrameRect(dc, &area, frame.get());
    }
}

}  // namespace standin
