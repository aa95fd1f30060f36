#include "image.h"

#include "bitmap.h"
#include "bitmap_capture_buffer.h"
#include "gdi_test_support.h"
#include "win32_screen_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ocutwin::test {
namespace {

constexpr RECT kHostRect{400, 300, 700, 520};
constexpr int kImageLeft = 50, kImageTop = 40;

int surfaceMismatches(TImage& image, int offsetX = 0, int offsetY = 0) {
    int count = 0;
    TBitmap& surface = image.surface();
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (!(pixelAt(surface.row(y), x) == patternPixel(x + offsetX, y + offsetY))) ++count;
        }
    }
    return count;
}

// A source bitmap holding the pattern.
TBitmap patternBitmap(int width, int height) {
    TBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Bgr p = patternPixel(x, y);
            std::uint8_t* px = bitmap.row(y) + 4 * x;
            px[0] = p.blue;
            px[1] = p.green;
            px[2] = p.red;
        }
    }
    return bitmap;
}

class ImageTest : public ::testing::Test {
  protected:
    ImageTest() { image.setBounds(kImageLeft, kImageTop, 100, 80); }

    HostWindow host{kHostRect};
    TImage image{{"image", host.handle()}};
};

TEST_F(ImageTest, SurfaceFollowsEverySizeChange) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{100, 80}, {320, 480}, {1, 1}, {0, 0}, {0, 9}, {57, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        image.setSize(c.width, c.height);
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
        EXPECT_EQ(image.left(), kImageLeft) << "setSize keeps the corner";
        EXPECT_EQ(image.top(), kImageTop);
        EXPECT_EQ(image.surface().width(), c.width);
        EXPECT_EQ(image.surface().height(), c.height);
    }
    // A size given to the window directly reaches the surface too.
    SetWindowPos(image.handle(), nullptr, 0, 0, 44, 22, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(image.surface().width(), 44);
    EXPECT_EQ(image.surface().height(), 22);
}

TEST_F(ImageTest, ShowFromCopiesExactlyTheImageSize) {
    const TBitmap source = patternBitmap(160, 100);
    image.setSize(70, 45);
    image.showFrom(source.canvasHandle());
    EXPECT_EQ(surfaceMismatches(image), 0);
    // A larger preview shows the source where it has pixels: the region copied is the
    // preview's size, whatever the source holds beyond.
    image.setSize(160, 100);
    image.showFrom(source.canvasHandle());
    EXPECT_EQ(surfaceMismatches(image), 0);
}

TEST_F(ImageTest, ShowFromAsksForARepaintWithoutErase) {
    const TBitmap source = patternBitmap(100, 80);
    pumpPending();
    RECT update{};
    ASSERT_FALSE(GetUpdateRect(image.handle(), &update, FALSE));
    image.showFrom(source.canvasHandle());
    ASSERT_TRUE(GetUpdateRect(image.handle(), &update, FALSE));
    EXPECT_EQ(update.right - update.left, 100);
    EXPECT_EQ(update.bottom - update.top, 80);
    EXPECT_FALSE(GetUpdateRect(host.handle(), &update, FALSE)) << "only the preview repaints";
}

// Pumps until the 100 x 80 preview on the screen shows the pattern; false if it never does.
bool screenShowsThePattern(const TImage& image) {
    Win32ScreenPort port;
    const DcHandle dc = port.windowDc(port.desktopWindow());
    auto shot = port.createBuffer(100, 80);
    RECT onScreen{};
    GetWindowRect(image.handle(), &onScreen);
    const auto shown = [&] {
        port.copyScreen(dc, wholeCopy(onScreen.left, onScreen.top, *shot), *shot);
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (!(pixelAt(shot->row(y), x) == patternPixel(x, y))) return false;
            }
        }
        return true;
    };
    const bool shows = pumpUntil(shown);
    port.releaseDc(port.desktopWindow(), dc);
    return shows;
}

// What reaches the screen after the repaint is the surface, pixel for pixel.
TEST_F(ImageTest, PaintPutsTheSurfaceOnTheScreen) {
    const TBitmap source = patternBitmap(100, 80);
    image.showFrom(source.canvasHandle());
    EXPECT_TRUE(screenShowsThePattern(image));
}

// present: the surface as the program wrote it, on the screen with no repaint request.
TEST_F(ImageTest, PresentPutsTheSurfaceOnTheScreenWithoutARepaint) {
    pumpPending();
    for (int y = 0; y < 80; ++y) {
        std::uint8_t* row = image.surface().row(y);
        for (int x = 0; x < 100; ++x) {
            const Bgr p = patternPixel(x, y);
            row[4 * x] = p.blue;
            row[4 * x + 1] = p.green;
            row[4 * x + 2] = p.red;
        }
    }
    image.present();
    EXPECT_FALSE(GetUpdateRect(image.handle(), nullptr, FALSE));
    EXPECT_TRUE(screenShowsThePattern(image));
}

TEST_F(ImageTest, ErasingTheBackgroundIsLeftToPaint) {
    EXPECT_EQ(SendMessageW(image.handle(), WM_ERASEBKGND,
                           reinterpret_cast<WPARAM>(image.surfaceHandle()), 0),
              1);
}

// Mouse events from real input: the pointer moved with SetCursorPos and buttons pressed with
// SendInput, as a user would.
struct MouseEvent {
    char kind;  // 'd' down, 'm' move, 'u' up
    MouseButton button;
    unsigned shiftState;
    int x, y;
};

class ImageMouseTest : public ImageTest {
  protected:
    ImageMouseTest() {
        image.onMouseDown = [this](MouseButton b, unsigned s, int x, int y) {
            events.push_back({'d', b, s, x, y});
        };
        image.onMouseMove = [this](unsigned s, int x, int y) {
            events.push_back({'m', MouseButton::Left, s, x, y});
        };
        image.onMouseUp = [this](MouseButton b, unsigned s, int x, int y) {
            events.push_back({'u', b, s, x, y});
        };
        SetForegroundWindow(host.handle());
        pumpPending();
        // Park the pointer away from everything.
        moveTo(20, 20);
        pumpPending();
        events.clear();
    }
    ~ImageMouseTest() override {
        if (GetCapture()) ReleaseCapture();
    }

    POINT origin() const {
        POINT p{0, 0};
        ClientToScreen(image.handle(), &p);
        return p;
    }
    void moveTo(int screenX, int screenY) {
        SetCursorPos(screenX, screenY);
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in.mi.dx = MulDiv(screenX, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = MulDiv(screenY, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        SendInput(1, &in, sizeof in);
    }
    void button(DWORD flag) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flag;
        SendInput(1, &in, sizeof in);
    }
    // Input is delivered in order: once an event that must come has come, any event sent
    // before it that has not come will not.
    bool waitFor(char kind, int x, int y) {
        return pumpUntil([&] {
            for (const MouseEvent& e : events) {
                if (e.kind == kind && e.x == x && e.y == y) return true;
            }
            return false;
        });
    }
    int count(char kind) const {
        int n = 0;
        for (const MouseEvent& e : events) n += e.kind == kind;
        return n;
    }

    std::vector<MouseEvent> events;
};

TEST_F(ImageMouseTest, LeftDragReleasedOutsideEndsWithAnUp) {
    const POINT o = origin();
    moveTo(o.x + 10, o.y + 12);
    button(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(waitFor('d', 10, 12));
    EXPECT_EQ(GetCapture(), image.handle());
    // Up and to the left of the preview, outside the host window too.
    moveTo(o.x - 30, o.y - 25);
    ASSERT_TRUE(waitFor('m', -30, -25)) << "moves outside arrive while the left button is held";
    button(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(waitFor('u', -30, -25));
    const MouseEvent& up = events.back();
    EXPECT_EQ(up.button, MouseButton::Left);
    EXPECT_EQ(up.shiftState & shift_state::Left, 0u) << "the button is no longer down";
    EXPECT_EQ(GetCapture(), nullptr);
    const MouseEvent& down = *std::find_if(events.begin(), events.end(),
                                           [](const MouseEvent& e) { return e.kind == 'd'; });
    EXPECT_EQ(down.button, MouseButton::Left);
    EXPECT_NE(down.shiftState & shift_state::Left, 0u);
}

TEST_F(ImageMouseTest, RightButtonReleasedOutsideDeliversNothing) {
    const POINT o = origin();
    moveTo(o.x + 20, o.y + 20);
    button(MOUSEEVENTF_RIGHTDOWN);
    ASSERT_TRUE(waitFor('d', 20, 20));
    EXPECT_EQ(events.back().button, MouseButton::Right);
    EXPECT_EQ(GetCapture(), nullptr) << "only the left button captures";
    moveTo(o.x - 30, o.y - 25);
    button(MOUSEEVENTF_RIGHTUP);
    // The marker: a move back inside, sent after the up, must arrive.
    moveTo(o.x + 5, o.y + 6);
    ASSERT_TRUE(waitFor('m', 5, 6));
    EXPECT_EQ(count('u'), 0);
    for (const MouseEvent& e : events) {
        EXPECT_GE(e.x, 0) << "no event from outside without capture";
        EXPECT_GE(e.y, 0);
    }
}

TEST_F(ImageMouseTest, RightButtonReleasedInsideDeliversTheUp) {
    const POINT o = origin();
    moveTo(o.x + 20, o.y + 20);
    button(MOUSEEVENTF_RIGHTDOWN);
    moveTo(o.x + 30, o.y + 33);
    button(MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(waitFor('u', 30, 33));
    EXPECT_EQ(events.back().button, MouseButton::Right);
}

TEST_F(ImageMouseTest, DoubleClickIsASecondButtonDown) {
    const POINT o = origin();
    moveTo(o.x + 40, o.y + 30);
    for (int click = 0; click < 2; ++click) {
        button(MOUSEEVENTF_LEFTDOWN);
        button(MOUSEEVENTF_LEFTUP);
    }
    ASSERT_TRUE(pumpUntil([&] { return count('u') == 2; }));
    std::vector<MouseEvent> downs;
    for (const MouseEvent& e : events) {
        if (e.kind == 'd') downs.push_back(e);
    }
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].shiftState & shift_state::Double, 0u);
    EXPECT_NE(downs[1].shiftState & shift_state::Double, 0u);
    EXPECT_EQ(downs[1].x, 40);
    EXPECT_EQ(downs[1].y, 30);
    EXPECT_EQ(GetCapture(), nullptr);
}

// Whatever takes the mouse from a left drag before the button comes up: releasing the capture
// (as an error box does before it shows), or another window taking it.
struct CaptureTaking {
    const char* name;
    void (*take)(HWND other);
};

TEST_F(ImageMouseTest, ALeftDragWhoseCaptureIsTakenEndsOnceWithAnUpWhereThePointerIs) {
    const CaptureTaking ways[] = {
        {"released", [](HWND) { ReleaseCapture(); }},
        {"taken by another window", [](HWND other) { SetCapture(other); }},
    };
    for (const CaptureTaking& way : ways) {
        SCOPED_TRACE(way.name);
        events.clear();
        const POINT o = origin();
        moveTo(o.x + 10, o.y + 12);
        button(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(waitFor('d', 10, 12));
        moveTo(o.x + 25, o.y + 14);
        ASSERT_TRUE(waitFor('m', 25, 14));
        ASSERT_EQ(GetCapture(), image.handle());
        way.take(host.handle());
        ASSERT_EQ(count('u'), 1) << "the drag did not end with the capture";
        const MouseEvent& up = events.back();
        EXPECT_EQ(up.kind, 'u');
        EXPECT_EQ(up.button, MouseButton::Left);
        EXPECT_EQ(up.x, 25);
        EXPECT_EQ(up.y, 14);
        if (GetCapture() == host.handle()) ReleaseCapture();
        EXPECT_EQ(count('u'), 1) << "a later release of someone else's capture is not ours";
        // The button comes up outside the preview, with nothing holding the mouse for it.
        moveTo(20, 20);
        button(MOUSEEVENTF_LEFTUP);
        moveTo(o.x + 5, o.y + 6);
        ASSERT_TRUE(waitFor('m', 5, 6));
        EXPECT_EQ(count('u'), 1);
    }
}

TEST_F(ImageMouseTest, AnOrdinaryLeftUpEndsTheDragOnce) {
    const POINT o = origin();
    moveTo(o.x + 10, o.y + 12);
    button(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(waitFor('d', 10, 12));
    moveTo(o.x + 30, o.y + 20);
    button(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(waitFor('u', 30, 20));
    // The marker: a move sent after the up.
    moveTo(o.x + 5, o.y + 6);
    ASSERT_TRUE(waitFor('m', 5, 6));
    EXPECT_EQ(count('u'), 1) << "releasing its own capture ended the drag a second time";
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace ocutwin::test
