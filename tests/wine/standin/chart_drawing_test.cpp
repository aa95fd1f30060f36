// The chart drawing itself, into memory: every one-degree change of either angle must show,
// because the anaglyph and the drag tests can only see what changes on screen.
#include <gtest/gtest.h>

#include "chart_painter.h"
#include "screen_pixels.h"

namespace standin_tests {
namespace {

constexpr int kWidth = 312;
constexpr int kHeight = 472;

// Paints over a fresh white background of fixed size, so two results differ only through the
// angles and can be compared pixel by pixel.
Pixels drawChart(int rotation, int elevation) {
    return drawInto(kWidth, kHeight, [&](HDC dc) {
        const RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        standin::paintChart(dc, all, {rotation, elevation});
    });
}

int changed(const Pixels& a, const Pixels& b) {
    return a.differences(b, 0, 0, kWidth, kHeight);
}

// For each listed elevation, compares every picture with the one a degree before it, from 0 -> 1
// up to 359 -> 360.
TEST(ChartDrawing, EveryDegreeOfRotationChangesThePicture) {
    for (const int elevation : {-90, -45, -1, 0, 15, 60, 90}) {
        Pixels previous = drawChart(0, elevation);
        for (int rotation = 1; rotation <= 360; ++rotation) {
            Pixels next = drawChart(rotation, elevation);
            EXPECT_GT(changed(previous, next), 0) << "rotation " << rotation - 1 << " -> "
                                                  << rotation << " at elevation " << elevation;
            // The new picture becomes the next baseline, so each angle is drawn once.
            previous = std::move(next);
        }
    }
}

// Starts from the lowest elevation, -90, and climbs in 180 steps to 90.
TEST(ChartDrawing, EveryDegreeOfElevationChangesThePicture) {
    for (const int rotation : {0, 20, 45, 90, 180, 271, 359}) {
        Pixels previous = drawChart(rotation, -90);
        for (int elevation = -89; elevation <= 90; ++elevation) {
            Pixels next = drawChart(rotation, elevation);
            EXPECT_GT(changed(previous, next), 0) << "elevation " << elevation - 1 << " -> "
                                                  << elevation << " at rotation " << rotation;
            previous = std::move(next);
        }
    }
}

// The stepwise tests compare neighbours only, so this one pins down that 360 draws exactly as 0.
TEST(ChartDrawing, FullTurnIsTheSamePicture) {
    EXPECT_EQ(changed(drawChart(0, 15), drawChart(360, 15)), 0);
}

TEST(ChartDrawing, StaysInsideItsArea) {
    const Pixels shot = drawInto(400, 400, [](HDC dc) {
        const RECT all{0, 0, 400, 400};
        // Black reads back as 0, so a nonzero pixel outside the rectangle was painted by the
        // chart.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        standin::paintChart(dc, RECT{100, 100, 300, 300}, {45, 60});
    });
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            // The right and bottom edges are exclusive, as in a RECT: 299 is inside, 300 is
            // outside.
            const bool inside = x >= 100 && x < 300 && y >= 100 && y < 300;
            if (!inside) {
                ASSERT_EQ(shot.at(x, y), 0u) << x << "," << y;
            }
        }
    }
}

TEST(SheetDrawing, WithoutChartsIsAnEmptyLightSheet) {
    const Pixels shot = drawInto(200, 100, [](HDC dc) {
        standin::paintSheet(dc, RECT{0, 0, 200, 100}, {});
    });
    // Once all pixels equal the first, checking its brightness below covers the sheet.
    for (const auto p : shot.data) ASSERT_EQ(p, shot.data.front());
    EXPECT_GT(shot.data.front() & 0xFF, 200u);
}

}  // namespace
}  // namespace standin_tests
