// The stand-in's one window: shows the sheet's charts, takes control commands by WM_COPYDATA and
// leaves on WM_CLOSE, "quit" or the --exit-after-ms timer. Its class name lets tests find it.
// It is a window of the toolkit's base; what escapes its hooks is written to the call log and
// to standard error, and the window carries on.
#pragma once

#include <windows.h>

#include "callback_guard.h"
#include "control_commands.h"
#include "options.h"
#include "server_context.h"
#include "window_base.h"

namespace standin {

constexpr wchar_t kWindowClass[] = L"OcutwinStandin";
constexpr wchar_t kWindowTitle[] = L"Standin - Book1";
constexpr ULONG_PTR kCopyDataCommand = 0x4F43;
// The message loop's exit code when the safety-net timer ended the run.
constexpr int kExitCodeTimedOut = 3;

class ChartWindow : public ocutwin::WindowBase, private ControlActions {
  public:
    ChartWindow(const Options& options, ServerContext& context);

    // As an application does after a change: the charts are painted on the next WM_PAINT, when
    // the message loop gets to it (or when another thread asks for it with RDW_UPDATENOW).
    void invalidateCharts() const;
    void raise() override;

  protected:
    void onPaint(HDC dc, const RECT& dirty) override;
    bool onEraseBackground(HDC) override { return true; }  // the paint covers every pixel
    void onSize(int width, int height) override;
    void onTick(UINT_PTR id) override;
    void onDestroyed() override;
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    void logError(std::exception_ptr error) const;
    // Under Wine: what was painted is on the screen once this returns.
    void handToScreen() const;
    LRESULT onCopyData(const COPYDATASTRUCT& data);
    void quit() override;

    ServerContext& context_;
    const ocutwin::ScopedCallbackErrorHandler errors_;
    int exitCode_ = 0;
};

}  // namespace standin
