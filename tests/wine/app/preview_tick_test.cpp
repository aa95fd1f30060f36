// The refresh through the viewer controller onto a real preview, as the main window wires it:
// the mix writes into the preview's own surface, which goes onto the screen at once. What the
// preview shows after an expose, after a set-up of another size and when sized otherwise.
#include "image.h"

#include "bitmap_capture_buffer.h"
#include "gdi_test_support.h"
#include "preview_surface.h"
#include "viewer_controller.h"
#include "win32_screen_port.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ocutwin::test {
namespace {

constexpr RECT kHostRect{400, 300, 800, 560};
constexpr int kShift = 30;

// The main window's view of the preview: its surface for the mix, the copy where sizes differ.
class ImageView final : public ViewPort {
  public:
    explicit ImageView(TImage& image) : image_(image) {}
    std::string shiftText() override { return std::to_string(kShift); }
    void setPreviewSize(std::int32_t width, std::int32_t height) override {
        image_.setSize(width, height);
    }
    std::int32_t previewWidth() override { return image_.width(); }
    std::int32_t previewHeight() override { return image_.height(); }
    void setWindowWidth(std::int32_t) override {}
    void setWindowHeight(std::int32_t) override {}
    std::int32_t scaledLength(std::int32_t at96) override { return at96; }
    void showFrame(CaptureBuffer& from) override {
        ++copies;
        image_.showFrom(canvasOf(from));
    }
    PreviewSurface previewSurface() override { return surfaceOf(image_); }
    void showSurface() override {
        ++presented;
        image_.present();
    }

    int copies = 0;
    int presented = 0;

  private:
    TImage& image_;
};

class PreviewTickTest : public ::testing::Test {
  protected:
    ~PreviewTickTest() override { controller.FormClose(); }

    // Sets up on the pattern window at rect, in front, and ticks until the preview's surface
    // holds its anaglyph.
    void setUpOn(const RECT& rect) {
        chart = std::make_unique<PatternWindow>(rect);
        ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == chart->handle(); }));
        controller.StartTimerTimer();
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        ASSERT_EQ(image.width(), width / 2);
        ASSERT_EQ(image.height(), height);
        ASSERT_TRUE(pumpUntil([&] {
            controller.LoopTimerTimer();
            return wrongInSurface() == 0;
        })) << wrongInSurface()
            << " pixels wrong";
    }

    // The set-up's half width: where the preview's size is the set-up's, its own.
    int half() const { return controller.state().Setup.HalfWidth; }

    int wrongInSurface() {
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y) {
            const std::uint8_t* row = image.surface().row(y);
            for (int x = 0; x < image.width(); ++x) {
                wrong += !(pixelAt(row, x) == anaglyphOfPattern(x, y, half(), kShift));
            }
        }
        return wrong;
    }

    // Pixels of the preview on the screen that are not the anaglyph of the pattern.
    int wrongOnScreen() {
        RECT at{};
        GetWindowRect(image.handle(), &at);
        auto shot = port.createBuffer(image.width(), image.height());
        const DcHandle dc = port.windowDc(port.desktopWindow());
        port.copyScreen(dc, wholeCopy(at.left, at.top, *shot), *shot);
        port.releaseDc(port.desktopWindow(), dc);
        int wrong = 0;
        for (int y = 0; y < shot->height(); ++y) {
            for (int x = 0; x < shot->width(); ++x) {
                wrong += !(pixelAt(shot->row(y), x) == anaglyphOfPattern(x, y, half(), kShift));
            }
        }
        return wrong;
    }

    HostWindow host{kHostRect, SW_SHOWNOACTIVATE};
    TImage image{{"image", host.handle()}};
    Win32ScreenPort port;
    ImageView view{image};
    PlainTimers timers;
    NoLink link;
    ViewerController controller{port, view, timers, link};
    std::unique_ptr<PatternWindow> chart;
};

// The tick puts the frame on the screen with no repaint request. Then the preview's pixels on the
// screen are spoilt and the system asks it to repaint them, as when something that covered it
// goes (Wine itself restores a window uncovered, from its own copy): the repaint must bring the
// last mixed frame back from the preview's surface, although the rectangle on the screen shows
// something else by then.
TEST_F(PreviewTickTest, ARepaintAfterAnExposeShowsTheLastMixedFrame) {
    setUpOn(RECT{37, 53, 37 + 161, 53 + 91});
    EXPECT_EQ(view.copies, 0) << "the frame went through the copy";
    EXPECT_GT(view.presented, 0);
    EXPECT_FALSE(GetUpdateRect(image.handle(), nullptr, FALSE)) << "the tick asked for a repaint";
    ASSERT_TRUE(pumpUntil([&] { return wrongOnScreen() == 0; })) << wrongOnScreen();

    chart.reset();  // what the next capture would see is no longer the pattern
    const HDC dc = GetDC(image.handle());
    const RECT all{0, 0, image.width(), image.height()};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(image.handle(), dc);
    ASSERT_TRUE(pumpUntil([&] { return wrongOnScreen() > image.width() * image.height() / 2; }))
        << "the spoilt pixels never showed";
    InvalidateRect(image.handle(), nullptr, TRUE);
    EXPECT_TRUE(pumpUntil([&] { return wrongOnScreen() == 0; }))
        << wrongOnScreen() << " pixels wrong after the repaint";
}

// A second set-up on a window of another size: the preview's new surface is the one the mix
// writes, whole, and the screen shows it.
TEST_F(PreviewTickTest, ASetUpOfAnotherSizeShowsTheNewFrameWhole) {
    setUpOn(RECT{37, 53, 37 + 161, 53 + 91});
    chart.reset();
    setUpOn(RECT{20, 40, 20 + 246, 40 + 57});
    EXPECT_EQ(view.copies, 0);
    EXPECT_TRUE(pumpUntil([&] { return wrongOnScreen() == 0; })) << wrongOnScreen();
}

// The preview sized by someone else than the set-up: the frame comes through the copy, exact.
TEST_F(PreviewTickTest, APreviewOfAnotherSizeIsShownThroughTheCopy) {
    setUpOn(RECT{37, 53, 37 + 161, 53 + 91});
    image.setSize(60, 40);
    controller.LoopTimerTimer();
    EXPECT_EQ(view.copies, 1);
    EXPECT_EQ(wrongInSurface(), 0);
    EXPECT_TRUE(pumpUntil([&] { return wrongOnScreen() == 0; })) << wrongOnScreen();
}

}  // namespace
}  // namespace ocutwin::test
