// The main window. Its controls and timers come from the form resource TMAINFORM, which names
// their handlers: the viewer controller's own, bound straight to it, with the input's own time
// where the controller asks for it, and the close, which waits for a call that is out. The
// window is the controller's view and timer ports: the shift box, the preview, its own size and
// the timers.
#pragma once

#include <memory>

#include "button.h"
#include "chart_link_adapter.h"
#include "dock97.h"
#include "edit.h"
#include "form.h"
#include "form_handlers.h"
#include "image.h"
#include "outstanding_call.h"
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
    // `screen` is what the controller reads the screen through: null for the Windows one.
    MainFormParts(ScreenPort* screen, ViewPort& view, TimerPort& timers);
    ~MainFormParts() = default;
    MainFormParts(const MainFormParts&) = delete;
    MainFormParts& operator=(const MainFormParts&) = delete;

    Win32ScreenPort screen_;
    ChartLinkAdapter link_;
    // Holds ViewerState; its destruction releases the automation references.
    ViewerController controller_;
    // Goes first: the controller makes no call of its own once it is being destroyed.
    OutstandingCall outstanding_{controller_};
};

class TMainForm : private MainFormParts, public TForm, private ViewPort, private TimerPort {
  public:
    // Builds the window from its resource (EResNotFound when it is missing), owned by `owner`
    // (the application window), then sets it to 330 x 90 at 96 pixels per inch, scaled to the
    // window's density. A test's `screen` takes the place of the Windows screen port (one whose
    // display can change under a test display that cannot); it must outlive the window.
    explicit TMainForm(HWND owner, ScreenPort* screen = nullptr);

    const ViewerController& controller() const { return controller_; }

  protected:
    // WM_DISPLAYCHANGE: the capture follows the new layout of the screen.
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    FormHandlers handlers();
    template <typename Control>
    Control* component(const std::string& name) const;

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
