// The main window. Its controls and timers come from the form resource TMAINFORM, which names
// their handlers: the viewer controller's own, bound straight to it, and the few the window
// adds to them (the click's time, the close that waits for a call, the watch over a drag
// step). The window is the controller's view and timer ports: the shift box, the preview, its
// own size and the timers.
#pragma once

#include <memory>

#include "button.h"
#include "chart_link_adapter.h"
#include "dock97.h"
#include "edit.h"
#include "exit_deadline.h"
#include "form.h"
#include "form_handlers.h"
#include "image.h"
#include "ports.h"
#include "scroll_box.h"
#include "timer.h"
#include "tool_window97.h"
#include "viewer_controller.h"
#include "win32_screen_port.h"

namespace ocutwin {

// What the main window's handlers reach: the viewer controller and the ports it drives. A base
// declared before TForm is made before the form's controls and timers and goes after them, so
// no handler they hold outlives what it calls. TForm clears those handlers before its controls
// go, so nothing reaches the window's own ports (ViewPort, TimerPort) once they are gone.
class MainFormParts {
  protected:
    MainFormParts(ViewPort& view, TimerPort& timers);
    ~MainFormParts();
    MainFormParts(const MainFormParts&) = delete;
    MainFormParts& operator=(const MainFormParts&) = delete;

    Win32ScreenPort screen_;
    ExitDeadline exitDeadline_;
    std::unique_ptr<CloseGestureWatch> closeWatch_;  // outlives the link that uses it
    ChartLinkAdapter link_;
    // Holds ViewerState; destroyed first, releasing the automation references.
    ViewerController controller_;
};

class TMainForm : private MainFormParts, public TForm, private ViewPort, private TimerPort {
  public:
    // Builds the window from its resource (EResNotFound when it is missing), owned by `owner`
    // (the application window), then sets it to 330 x 90 at 96 pixels per inch, scaled to the
    // window's density.
    explicit TMainForm(HWND owner);

    const ViewerController& controller() const { return controller_; }

  protected:
    // WM_DISPLAYCHANGE: the capture follows the new layout of the screen.
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    FormHandlers handlers();
    template <typename Control>
    Control* component(const std::string& name) const;
    void FormClose(CloseAction& action);
    void imageMouseMove(std::int32_t x, std::int32_t y);
    void leaveWhileACallIsOutstanding();

    // ViewPort
    std::string shiftText() override;
    void setPreviewSize(std::int32_t width, std::int32_t height) override;
    std::int32_t previewWidth() override;
    std::int32_t previewHeight() override;
    void setWindowWidth(std::int32_t width) override;
    void setWindowHeight(std::int32_t height) override;
    std::int32_t scaledLength(std::int32_t at96) override;
    void showFrame(CaptureBuffer& from) override;
    // The preview's own surface: the image paints from it, and shows it at once.
    PreviewSurface previewSurface() override;
    void showSurface() override;
    // TimerPort
    void setEnabled(TimerId timer, bool enabled) override;
    bool isEnabled(TimerId timer) override;
    std::uint32_t tickCount() override;
    TTimer& timer(TimerId id) const;

    // The form's controls, owned by the form and found by name once it is loaded.
    TDock97* Dock971 = nullptr;
    TToolWindow97* ToolWindow971 = nullptr;
    TButton* StartStopButton = nullptr;
    TBitBtn* StopBtn = nullptr;
    TBitBtn* QuitBtn = nullptr;
    TEdit* Edit1 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImage* image = nullptr;
    TTimer* LoopTimer = nullptr;
    TTimer* StartTimer = nullptr;
};

}  // namespace ocutwin
