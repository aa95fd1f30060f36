// The mix through the whole compose path: the fake screen hands out known pixels, set-up fixes
// the geometry, one refresh tick captures, mixes and shows. Expected frames come from a
// per-pixel model of the anaglyph, not from the byte cursors.
#include "compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fakes/viewer_rig.h"

namespace ocutwin {
namespace {

using fakes::makePixel;
using fakes::Pixel;

struct Frame {
    std::int32_t width = 0, height = 0;
    std::vector<Pixel> pixels;
    Pixel at(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Destination pixel j of each row: blue and green of captured pixel j + half - 1, red of
// captured pixel j + shift, its own fourth byte; the right half as captured.
Frame anaglyphModel(const Frame& captured, std::int32_t shift) {
    Frame out = captured;
    const std::int32_t half = captured.width / 2;
    for (std::int32_t y = 0; y < captured.height; ++y) {
        for (std::int32_t j = 0; j < half; ++j) {
            const Pixel cyan = captured.at(j + half - 1, y);
            const Pixel red = captured.at(j + shift, y);
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(captured.width) +
                       static_cast<std::size_t>(j)] =
                makePixel(fakes::blueOf(cyan), fakes::greenOf(cyan), fakes::redOf(red),
                          fakes::fourthOf(captured.at(j, y)));
        }
    }
    return out;
}

// A rig with a width x height window in front, set up with the shift, after one refresh tick.
class ComposeRig : public fakes::ViewerRig {
  public:
    static constexpr std::int32_t kLeft = 200, kTop = 70;

    // ownSurface: the preview offers its pixels, and the mix writes there.
    ComposeRig(std::int32_t width, std::int32_t height, std::int32_t shift,
               bool ownSurface = false) {
        view.ownSurface = ownSurface;
        screen.showWindow(0x30, {kLeft, kTop, kLeft + width, kTop + height});
        view.shift = std::to_string(shift);
        startRunning();
        timers.advance(100);
    }

    // The frame the last compose captured, as the screen showed it.
    Frame captured() const {
        Frame f{state().Setup.CaptureWidth, state().Setup.CaptureHeight, {}};
        for (std::int32_t y = 0; y < f.height; ++y) {
            for (std::int32_t x = 0; x < f.width; ++x) {
                f.pixels.push_back(screen.pixelAt(kLeft + x, kTop + y, screen.copies));
            }
        }
        return f;
    }

    // What the preview shows, as a frame of its size.
    Frame shown() const { return Frame{view.shownW, view.shownH, view.shown}; }

    Frame result() const {
        Frame f{state().Setup.CaptureWidth, state().Setup.CaptureHeight, {}};
        for (std::int32_t y = 0; y < f.height; ++y) {
            for (std::int32_t x = 0; x < f.width; ++x) f.pixels.push_back(capture()->pixel(x, y));
        }
        return f;
    }
};

// The left half of a frame: what the preview shows of the mixed frame.
Frame leftHalf(const Frame& frame) {
    Frame half{frame.width / 2, frame.height, {}};
    for (std::int32_t y = 0; y < half.height; ++y) {
        for (std::int32_t x = 0; x < half.width; ++x) half.pixels.push_back(frame.at(x, y));
    }
    return half;
}

// Pixel x of the fixture row: bytes 10x+1 .. 10x+4, so every byte tells where it came from.
Pixel fixturePixel(std::int32_t x) {
    const auto b = static_cast<std::uint8_t>(10 * x);
    return makePixel(b + 1, b + 2, b + 3, b + 4);
}

void useFixtureRow(fakes::FakeScreen& screen) {
    screen.screenPixel = [](std::int32_t x, std::int32_t, int) {
        return fixturePixel(x - ComposeRig::kLeft);
    };
}

TEST(Compose, ShiftZeroKeepsEachPixelsRedAndTakesCyanFromTheRightHalf) {
    ComposeRig rig(6, 2, 0);
    ASSERT_TRUE(rig.errors.empty()) << rig.errors.front();
    const Frame in = rig.captured();
    const Frame out = rig.result();
    for (std::int32_t y = 0; y < 2; ++y) {
        for (std::int32_t j = 0; j < 3; ++j) {
            EXPECT_EQ(fakes::redOf(out.at(j, y)), fakes::redOf(in.at(j, y)));
            EXPECT_EQ(fakes::blueOf(out.at(j, y)), fakes::blueOf(in.at(j + 2, y)));
            EXPECT_EQ(fakes::greenOf(out.at(j, y)), fakes::greenOf(in.at(j + 2, y)));
        }
    }
    EXPECT_EQ(out.pixels, anaglyphModel(in, 0).pixels);
}

TEST(Compose, EightPixelRowWithShiftOne) {
    fakes::ViewerRig rig;
    useFixtureRow(rig.screen);
    rig.screen.showWindow(0x30, {ComposeRig::kLeft, 0, ComposeRig::kLeft + 8, 1});
    rig.view.shift = "1";
    rig.startRunning();
    rig.timers.advance(100);
    ASSERT_EQ(rig.state().Setup.HalfWidth, 4);
    const fakes::FakeBuffer& out = *rig.capture();
    // Destination 0: blue/green of 3, red of 1; destination 3: blue/green of 6, red of 4.
    EXPECT_EQ(out.pixel(0, 0), makePixel(31, 32, 13, 4));
    EXPECT_EQ(out.pixel(1, 0), makePixel(41, 42, 23, 14));
    EXPECT_EQ(out.pixel(2, 0), makePixel(51, 52, 33, 24));
    EXPECT_EQ(out.pixel(3, 0), makePixel(61, 62, 43, 34));
    for (std::int32_t x = 4; x < 8; ++x) EXPECT_EQ(out.pixel(x, 0), fixturePixel(x)) << x;
}

TEST(Compose, OddWidthNeverTakesCyanFromTheLastTwoColumns) {
    fakes::ViewerRig rig;
    // Columns 99 and 100 are pure white in blue and green, every other column is black there.
    rig.screen.screenPixel = [](std::int32_t x, std::int32_t y, int) {
        const std::int32_t column = x - ComposeRig::kLeft;
        const bool marked = column >= 99;
        return makePixel(marked ? 255 : 0, marked ? 255 : 0, static_cast<std::uint8_t>(column),
                         static_cast<std::uint8_t>(y));
    };
    rig.screen.showWindow(0x30, {ComposeRig::kLeft, 0, ComposeRig::kLeft + 101, 3});
    rig.view.shift = "0";
    rig.startRunning();
    rig.timers.advance(100);
    ASSERT_EQ(rig.state().Setup.HalfWidth, 50);
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t j = 0; j < 50; ++j) {
            const Pixel p = rig.capture()->pixel(j, y);
            EXPECT_EQ(fakes::blueOf(p), 0) << j;
            EXPECT_EQ(fakes::greenOf(p), 0) << j;
        }
        EXPECT_EQ(fakes::blueOf(rig.capture()->pixel(99, y)), 255);
    }
}

TEST(Compose, OnePixelWideFrameChangesNothingAndShowsNoWidth) {
    ComposeRig rig(1, 4, 30);
    ASSERT_TRUE(rig.errors.empty()) << rig.errors.front();
    EXPECT_EQ(rig.result().pixels, rig.captured().pixels);
    EXPECT_EQ(rig.view.shownW, 0);
    EXPECT_EQ(rig.view.shownH, 4);
    EXPECT_EQ(rig.view.shows, 1);
}

TEST(Compose, ZeroHeightMixesNoRowAndStillShows) {
    ComposeRig rig(640, 0, 30);
    ASSERT_TRUE(rig.errors.empty()) << rig.errors.front();
    EXPECT_EQ(rig.state().Setup.HalfWidth, 320);
    EXPECT_EQ(rig.screen.copies, 1);
    EXPECT_EQ(rig.view.shows, 1);
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

TEST(Compose, ZeroWidthMixesNothingAndAsksNoRow) {
    ComposeRig rig(0, 480, 30);
    ASSERT_TRUE(rig.errors.empty()) << rig.errors.front();
    EXPECT_EQ(rig.state().Setup.CaptureWidth, 0);
    EXPECT_EQ(rig.state().Setup.CaptureHeight, 480);
    EXPECT_EQ(rig.view.shows, 1);
    EXPECT_EQ(rig.screen.rowRequests, 0);
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

TEST(Compose, FourthByteOfEveryPixelIsTheCapturedOne) {
    ComposeRig rig(37, 9, 5);
    const Frame in = rig.captured();
    const Frame out = rig.result();
    for (std::size_t i = 0; i < in.pixels.size(); ++i) {
        EXPECT_EQ(fakes::fourthOf(out.pixels[i]), fakes::fourthOf(in.pixels[i])) << i;
    }
}

TEST(Compose, FrameTallerThan2048RowsIsMixedToTheLastRow) {
    ComposeRig rig(8, 3000, 1);
    ASSERT_TRUE(rig.errors.empty()) << rig.errors.front();
    ASSERT_EQ(rig.state().Setup.RowLines.size(), 3000u);
    EXPECT_EQ(rig.result().pixels, anaglyphModel(rig.captured(), 1).pixels);
}

TEST(Compose, ShowsExactlyTheMixedLeftHalf) {
    ComposeRig rig(64, 10, 7);
    ASSERT_EQ(rig.view.shownW, 32);
    ASSERT_EQ(rig.view.shownH, 10);
    const Frame out = rig.result();
    for (std::int32_t y = 0; y < 10; ++y) {
        for (std::int32_t x = 0; x < 32; ++x) EXPECT_EQ(rig.view.shownPixel(x, y), out.at(x, y));
    }
    EXPECT_EQ(rig.view.shownBuffer, rig.capture()->serial());
}

TEST(Compose, EveryTickCapturesTheFixedRectangleAgainWithoutAskingForRows) {
    ComposeRig rig(20, 6, 3);
    const int rowsAskedAtSetUp = rig.screen.rowRequests;
    EXPECT_EQ(rowsAskedAtSetUp, 6);
    rig.timers.advance(500);
    EXPECT_EQ(rig.screen.copies, 6);
    EXPECT_EQ(rig.screen.rowRequests, rowsAskedAtSetUp);
    EXPECT_EQ(rig.screen.lastCopyLeft, ComposeRig::kLeft);
    EXPECT_EQ(rig.screen.lastCopyTop, ComposeRig::kTop);
    EXPECT_EQ(rig.screen.lastCopyDc, rig.state().Setup.DesktopDC.get());
    EXPECT_EQ(rig.result().pixels, anaglyphModel(rig.captured(), 3).pixels);
}

// The rectangle is the set-up's: the window moving or changing its frame afterwards moves no
// copy, of a tick or of a drag step, until the next set-up.
TEST(Compose, EveryCopyAfterTheWindowMovedIsOfTheSetUpsRectangle) {
    ComposeRig rig(40, 6, 5);
    rig.screen.showWindow(0x30, {600, 300, 700, 330});
    rig.screen.frames[0x30] = {610, 310, 690, 320};
    const auto expectSetUpsRectangle = [&rig](const char* what) {
        SCOPED_TRACE(what);
        const ScreenCopy& c = rig.screen.lastCopy;
        EXPECT_EQ(c.from.left, ComposeRig::kLeft);
        EXPECT_EQ(c.from.top, ComposeRig::kTop);
        EXPECT_EQ(c.from.right, ComposeRig::kLeft + 40);
        EXPECT_EQ(c.from.bottom, ComposeRig::kTop + 6);
        EXPECT_EQ(c.intoLeft, 0);
        EXPECT_EQ(c.intoTop, 0);
        EXPECT_EQ(rig.result().pixels, anaglyphModel(rig.captured(), 5).pixels);
    };
    for (int tick = 1; tick <= 3; ++tick) {
        const int copies = rig.screen.copies;
        rig.timers.advance(100);
        ASSERT_EQ(rig.screen.copies, copies + 1);
        expectSetUpsRectangle("tick");
    }
    const int copies = rig.screen.copies;
    rig.down(10, 3);
    rig.move(30, 3);
    ASSERT_EQ(rig.screen.paintWaits, 1);
    ASSERT_EQ(rig.screen.copies, copies + 1);
    expectSetUpsRectangle("drag step");
    EXPECT_TRUE(rig.errors.empty());
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

TEST(Compose, MatchesTheModelOnRandomFrames) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        const std::int32_t width = std::uniform_int_distribution<std::int32_t>(1, 300)(random);
        const std::int32_t height = std::uniform_int_distribution<std::int32_t>(0, 7)(random);
        const std::int32_t highest = width - width / 2;
        std::int32_t shift = std::uniform_int_distribution<std::int32_t>(0, highest)(random);
        if (round % 10 == 0) shift = highest;  // the rightmost red source the range allows
        if (round % 10 == 1) shift = 0;
        ComposeRig rig(width, height, shift);
        ASSERT_TRUE(rig.errors.empty()) << width << " " << shift << ": " << rig.errors.front();
        ASSERT_EQ(rig.result().pixels, anaglyphModel(rig.captured(), shift).pixels)
            << "width " << width << " height " << height << " shift " << shift;
    }
}

// Where the preview's surface has the mixed half's size the mix writes there: the preview shows
// the model's left half, all four bytes, and no frame goes through the copy.
TEST(ComposeIntoThePreview, ShowsTheModelsLeftHalfOnRandomFrames) {
    std::mt19937 random(20261225);
    for (int round = 0; round < 200; ++round) {
        const std::int32_t width = std::uniform_int_distribution<std::int32_t>(2, 300)(random);
        const std::int32_t height = std::uniform_int_distribution<std::int32_t>(1, 7)(random);
        const std::int32_t highest = width - width / 2;
        std::int32_t shift = std::uniform_int_distribution<std::int32_t>(0, highest)(random);
        if (round % 10 == 0) shift = highest;
        if (round % 10 == 1) shift = 0;
        ComposeRig rig(width, height, shift, true);
        ASSERT_TRUE(rig.errors.empty()) << width << " " << shift << ": " << rig.errors.front();
        const std::string label = "width " + std::to_string(width) + " height " +
                                  std::to_string(height) + " shift " + std::to_string(shift);
        ASSERT_EQ(rig.view.surfaceShows, rig.view.shows) << label << ": a frame was copied";
        ASSERT_EQ(rig.shown().pixels, leftHalf(anaglyphModel(rig.captured(), shift)).pixels)
            << label;
    }
}

TEST(ComposeIntoThePreview, EveryTickWritesTheNewFrame) {
    ComposeRig rig(50, 4, 9, true);
    rig.timers.advance(300);
    EXPECT_EQ(rig.view.surfaceShows, 4);
    EXPECT_EQ(rig.shown().pixels, leftHalf(anaglyphModel(rig.captured(), 9)).pixels);
}

TEST(ComposeIntoThePreview, AFailedCopyLeavesThePreviewsLastFrame) {
    ComposeRig rig(40, 3, 5, true);
    const std::vector<std::uint8_t> last = rig.view.surface;
    const int shows = rig.view.shows;
    rig.screen.failCopies = true;
    rig.timers.advance(400);
    EXPECT_EQ(rig.view.surface, last) << "a failed copy reached the preview";
    EXPECT_EQ(rig.view.shows, shows);
    rig.screen.failCopies = false;
    rig.timers.advance(100);
    EXPECT_EQ(rig.shown().pixels, leftHalf(anaglyphModel(rig.captured(), 5)).pixels);
    EXPECT_EQ(rig.view.shows, shows + 1);
}

// A second set-up on a window of another size: the preview's new surface is the one written,
// whole, from the first tick on.
TEST(ComposeIntoThePreview, ASetUpOfAnotherSizeWritesTheNewSurface) {
    ComposeRig rig(40, 3, 5, true);
    rig.screen.showWindow(
        0x31, {ComposeRig::kLeft, ComposeRig::kTop, ComposeRig::kLeft + 71, ComposeRig::kTop + 9});
    rig.startRunning();
    rig.timers.advance(100);
    ASSERT_TRUE(rig.errors.empty()) << rig.errors.front();
    ASSERT_EQ(rig.view.previewW, 35);
    ASSERT_EQ(rig.view.previewH, 9);
    EXPECT_EQ(rig.shown().pixels, leftHalf(anaglyphModel(rig.captured(), 5)).pixels);
    EXPECT_EQ(rig.view.surfaceShows, rig.view.shows);
}

// A preview someone sized otherwise than the set-up did is shown through the copy, as before:
// its size from the buffer's corner, the left half mixed in place.
TEST(ComposeIntoThePreview, APreviewOfAnotherSizeGetsTheCopy) {
    struct Case {
        std::int32_t width, height;
    };
    for (const Case c : {Case{10, 3}, Case{60, 2}, Case{20, 5}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        ComposeRig rig(40, 4, 5, true);
        rig.view.setPreviewSize(c.width, c.height);
        const int surfaceShows = rig.view.surfaceShows;
        rig.timers.advance(100);
        EXPECT_EQ(rig.view.surfaceShows, surfaceShows);
        EXPECT_EQ(rig.view.shownBuffer, rig.capture()->serial());
        const Frame out = rig.result();
        ASSERT_EQ(out.pixels, anaglyphModel(rig.captured(), 5).pixels);
        for (std::int32_t y = 0; y < std::min(c.height, 4); ++y) {
            for (std::int32_t x = 0; x < std::min(c.width, 40); ++x) {
                EXPECT_EQ(rig.view.shownPixel(x, y), out.at(x, y));
            }
        }
    }
}

TEST(Compose, DoesNothingBeforeTheFirstSetUp) {
    fakes::FakeScreen screen;
    fakes::FakeView view;
    ViewerState state;
    ComposeAnaglyph(state, screen, view);
    EXPECT_EQ(screen.copies, 0);
    EXPECT_EQ(view.shows, 0);
}

// A window partly off the screen: the copy brings only the part on the screen, and the mix
// works in place, so whatever the buffer kept off the screen from the last tick would be read
// as red sources next time. Each tick must see the off-screen part black.
struct OffScreenCase {
    const char* name;
    ScreenRect window;
    std::int32_t shift;
};

void PrintTo(const OffScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// Ticks `ticks` times; after each, the buffer must be the anaglyph of the rectangle as the
// screen shows it, black where the rectangle lies off the screen.
// With the preview's own surface it is the preview that must show the left half of that.
void expectAnaglyphOfThePartOnTheScreen(fakes::ViewerRig& rig, const ScreenRect& window,
                                        std::int32_t shift, int ticks, const std::string& label) {
    const std::int32_t width = window.right - window.left;
    const std::int32_t height = window.bottom - window.top;
    for (int tick = 1; tick <= ticks; ++tick) {
        rig.timers.advance(100);
        Frame captured{width, height, {}};
        Frame result{width, height, {}};
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::int32_t sx = window.left + x, sy = window.top + y;
                captured.pixels.push_back(rig.screen.onScreen(sx, sy)
                                              ? rig.screen.pixelAt(sx, sy, rig.screen.copies)
                                              : Pixel{0});
                result.pixels.push_back(rig.capture()->pixel(x, y));
            }
        }
        const Frame expected = anaglyphModel(captured, shift);
        if (rig.view.ownSurface) {
            ASSERT_EQ(rig.view.surfaceShows, tick) << label;
            ASSERT_EQ(rig.view.shown, leftHalf(expected).pixels) << label << ", tick " << tick;
        } else {
            ASSERT_EQ(result.pixels, expected.pixels) << label << ", tick " << tick;
        }
    }
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

class OffScreenFrames : public ::testing::TestWithParam<OffScreenCase> {};

TEST_P(OffScreenFrames, ThePartOffTheScreenIsBlackBeforeEveryMix) {
    const OffScreenCase& c = GetParam();
    for (const bool ownSurface : {false, true}) {
        SCOPED_TRACE(ownSurface ? "into the preview" : "in place");
        fakes::ViewerRig rig;
        rig.view.ownSurface = ownSurface;
        rig.screen.screenArea = {0, 0, 1920, 1080};
        rig.screen.showWindow(0x30, c.window);
        rig.view.shift = std::to_string(c.shift);
        rig.startRunning();
        ASSERT_TRUE(rig.errors.empty()) << rig.errors.front();
        // The first tick came with the start; count from here.
        rig.view.surfaceShows = 0;
        expectAnaglyphOfThePartOnTheScreen(rig, c.window, c.shift, 5, c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OffScreenFrames,
    ::testing::Values(OffScreenCase{"left", {-100, 10, 540, 14}, 30},
                      OffScreenCase{"top", {50, -3, 90, 5}, 4},
                      OffScreenCase{"right", {1900, 100, 1960, 103}, 30},
                      OffScreenCase{"bottom", {10, 1077, 70, 1084}, 12},
                      OffScreenCase{"top-left corner", {-100, -60, 540, 4}, 30},
                      OffScreenCase{"wholly off", {-700, 10, -60, 13}, 30},
                      OffScreenCase{"wider than the screen", {-10, 5, 1930, 7}, 970}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ' || ch == '-') ch = '_';
        }
        return name;
    });

// The part on the screen follows the display: a screen that grows brings the rest of the
// rectangle in, one that shrinks leaves more of it black, from the next tick on.
TEST(Compose, ADisplayChangeMovesThePartOffTheScreen) {
    const ScreenRect window{-100, 10, 540, 13};
    fakes::ViewerRig rig;
    rig.screen.screenArea = {0, 0, 1920, 1080};
    rig.screen.showWindow(0x30, window);
    rig.startRunning();
    expectAnaglyphOfThePartOnTheScreen(rig, window, 30, 4, "at set-up");
    rig.screen.screenArea = {-1280, 0, 1920, 1080};
    rig.displayChanged();
    expectAnaglyphOfThePartOnTheScreen(rig, window, 30, 4, "screen grown to the left");
    rig.screen.screenArea = {0, 0, 300, 12};
    rig.displayChanged();
    expectAnaglyphOfThePartOnTheScreen(rig, window, 30, 4, "screen shrunk");
    rig.screen.screenArea = {2000, 0, 3000, 1000};
    rig.displayChanged();
    expectAnaglyphOfThePartOnTheScreen(rig, window, 30, 4, "rectangle wholly off");
    EXPECT_TRUE(rig.errors.empty());
}

TEST(Compose, TheVirtualScreenIsFoundAtSetUpAndOnADisplayChangeNotPerTick) {
    fakes::ViewerRig rig;
    rig.displayChanged();  // before any set-up there is nothing to fix
    EXPECT_EQ(rig.screen.virtualScreenQueries, 0);
    rig.startRunning();
    rig.timers.advance(1000);
    EXPECT_EQ(rig.screen.copies, 10);
    EXPECT_EQ(rig.screen.virtualScreenQueries, 1);
    rig.displayChanged();
    rig.timers.advance(1000);
    EXPECT_EQ(rig.screen.virtualScreenQueries, 2);
    rig.startRunning();
    EXPECT_EQ(rig.screen.virtualScreenQueries, 3);
}

// The band height is measured once a set-up, on the part that the ticks then copy, and every
// copy uses it, also after a display change.
TEST(Compose, EveryCopyUsesTheBandHeightMeasuredAtSetUp) {
    fakes::ViewerRig rig;
    const ScreenRect window{-10, 20, 90, 70};
    rig.screen.showWindow(0x30, window);
    rig.screen.bandRowsToGive = 7;
    rig.startRunning();
    EXPECT_EQ(rig.screen.bandMeasurements, 1);
    const ScreenRect part{0, 20, 90, 70};
    for (const ScreenCopy& c : {rig.screen.lastMeasured}) {
        EXPECT_EQ(c.from.left, part.left);
        EXPECT_EQ(c.from.top, part.top);
        EXPECT_EQ(c.from.right, part.right);
        EXPECT_EQ(c.from.bottom, part.bottom);
        EXPECT_EQ(c.intoLeft, 10);
        EXPECT_EQ(c.intoTop, 0);
    }
    rig.screen.bandRowsToGive = 3;  // a later answer changes nothing until the next set-up
    rig.timers.advance(300);
    EXPECT_EQ(rig.screen.lastCopy.bandRows, 7);
    rig.screen.screenArea = {-1280, 0, 1920, 1080};
    rig.displayChanged();
    rig.timers.advance(100);
    EXPECT_EQ(rig.screen.lastCopy.bandRows, 7);
    EXPECT_EQ(rig.screen.lastCopy.from.left, -10);
    EXPECT_EQ(rig.screen.bandMeasurements, 1);
    rig.startRunning();
    EXPECT_EQ(rig.screen.bandMeasurements, 2);
    rig.timers.advance(100);
    EXPECT_EQ(rig.screen.lastCopy.bandRows, 3);
    EXPECT_TRUE(rig.screen.faults.empty()) << rig.screen.faults.front();
}

// Nothing of the rectangle on the screen: nothing to measure and an empty part to copy; the
// frame is black and still shown.
TEST(Compose, ARectangleWhollyOffTheScreenIsNeitherMeasuredNorCopied) {
    fakes::ViewerRig rig;
    rig.screen.showWindow(0x30, {-700, 10, -60, 13});
    rig.startRunning();
    rig.timers.advance(300);
    EXPECT_EQ(rig.screen.bandMeasurements, 0);
    EXPECT_EQ(rig.screen.lastCopy.from.right - rig.screen.lastCopy.from.left, 0);
    EXPECT_GE(rig.view.shows, 3);
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 640; ++x) ASSERT_EQ(rig.capture()->pixel(x, y), Pixel{0});
    }
}

// A copy that fails (a locked desktop) leaves the last tick's mixed pixels in the buffer; mixed
// again, their red would come from mixed pixels. Nothing is mixed or shown until a copy works.
TEST(Compose, AFailedCopyMixesAndShowsNothingAndTheNextCopyMendsTheFrame) {
    ComposeRig rig(40, 3, 5);
    const Frame good = rig.result();
    ASSERT_EQ(good.pixels, anaglyphModel(rig.captured(), 5).pixels);
    const int shows = rig.view.shows;
    rig.screen.failCopies = true;
    rig.timers.advance(400);
    EXPECT_EQ(rig.screen.copies, 5);
    EXPECT_EQ(rig.result().pixels, good.pixels) << "a failed copy's buffer was mixed again";
    EXPECT_EQ(rig.view.shows, shows);
    rig.screen.failCopies = false;
    rig.timers.advance(100);
    EXPECT_EQ(rig.result().pixels, anaglyphModel(rig.captured(), 5).pixels);
    EXPECT_EQ(rig.view.shows, shows + 1);
    EXPECT_TRUE(rig.errors.empty());
}

}  // namespace
}  // namespace ocutwin
