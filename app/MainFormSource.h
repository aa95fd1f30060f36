// The main window. Its controls and timers come from the form resource TMAINFORM, which names
// the handlers below; what the handlers do is the viewer controller's. The window is the
// controller's view and timer ports: the shift box, the preview, its own size and the timers.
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

class TMainForm : public TForm, private ViewPort, private TimerPort {
  public:
    // Builds the window from its resource (EResNotFound when it is missing), owned by `owner`
    // (the application window), then sets it to 330 x 90 at 96 pixels per inch, scaled to the
    // window's density.
    explicit TMainForm(HWND owner);
    ~TMainForm() override;

    void StartStopButtonClick();
    void StopBtnClick();
    void QuitBtnClick();
    void StartTimerTimer();
    void LoopTimerTimer();
    void FormClose(CloseAction& action);
    void imageMouseDown(MouseButton button, unsigned shiftState, int x, int y);
    void imageMouseMove(unsigned shiftState, int x, int y);
    void imageMouseUp(MouseButton button, unsigned shiftState, int x, int y);

    const ViewerController& controller() const { return controller_; }

  protected:
    // WM_DISPLAYCHANGE: the capture follows the new layout of the screen.
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    FormHandlers handlers();
    template <typename Control>
    Control* component(const std::string& name) const;
    void disconnect();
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

    bool connected_ = true;  // false from the start of destruction
    Win32ScreenPort screen_;
    ExitDeadline exitDeadline_;
    std::unique_ptr<CloseGestureWatch> closeWatch_;  // outlives the link that uses it
    ChartLinkAdapter link_;
    // Holds ViewerState; destroyed first, releasing the automation references.
    ViewerController controller_;
};

}  // namespace ocutwin
