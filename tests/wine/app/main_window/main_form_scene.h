// The product's main window, made from its own form resource and reading the screen through a
// RecordingScreen, beside the stand-in in its own process. Start, the set-up, the refresh
// ticks and a drag over the preview go through the window's own messages and handlers.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainFormSource.h"
#include "application.h"
#include "recording_screen.h"
#include "standin_process.h"

namespace ocutwin::test {

// Where the stand-in's window is at set-up (borderless, so client and window agree).
constexpr ScreenRect kStandinRect{0, 0, 640, 480};

class MainFormScene {
  public:
    // The stand-in with `standinArgs` added; the main window shown clear of its window.
    explicit MainFormScene(std::vector<std::wstring> standinArgs = {});
    ~MainFormScene();
    MainFormScene(const MainFormScene&) = delete;
    MainFormScene& operator=(const MainFormScene&) = delete;

    void pump();
    bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
    HWND control(const char* name) const;

    // A click on "Start" as the button takes one (BM_CLICK): the linking runs inside.
    void clickStart();
    // Start, the stand-in brought to the front and painted, the set-up on its window; then the
    // refresh stopped, so that only the ticks called here copy.
    void setUpOnTheStandin();
    // One refresh tick, as the loop timer gives it.
    void tick();
    // Over the preview: the left button down at `from`, one move to `to` (a drag step), up.
    void drag(POINT from, POINT to);

    const CaptureSetup& setup() const { return form->controller().state().Setup; }
    // What the screen shows in `area` once two copies a moment apart agree.
    std::unique_ptr<CaptureBuffer> settledCopy(const ScreenRect& area);

    Application app;  // COM first
    testing::StandinProcess standin;
    RecordingScreen screen;
    std::unique_ptr<TMainForm> form;

  private:
    std::unique_ptr<CaptureBuffer> copyOf(const ScreenRect& area);
};

// Pixels (blue, green, red) that differ between two buffers in the columns [x0, x1) of the
// first `height` rows.
int differences(CaptureBuffer& a, CaptureBuffer& b, int x0, int x1, int height);

}  // namespace ocutwin::test
