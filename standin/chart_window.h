// The stand-in's one window: shows the sheet's charts, takes control commands by WM_COPYDATA and
// leaves on WM_CLOSE, "quit" or the --exit-after-ms timer. Its class name lets tests find it.
#pragma once

#include <windows.h>

#include "control_commands.h"
#include "options.h"
#include "server_context.h"

namespace standin {

constexpr wchar_t kWindowClass[] = L"OcutwinStandin";
constexpr wchar_t kWindowTitle[] = L"Standin - Book1";
constexpr ULONG_PTR kCopyDataCommand = 0x4F43;
// The message loop's exit code when the safety-net timer ended the run.
constexpr int kExitCodeTimedOut = 3;

class ChartWindow : private ControlActions {
  public:
    ChartWindow(HINSTANCE instance, const Options& options, ServerContext& context);
    ChartWindow(const ChartWindow&) = delete;
    ChartWindow& operator=(const ChartWindow&) = delete;
    ~ChartWindow();

    HWND handle() const { return hwnd_; }
    // Paints now, before returning, so that a put's new angles are on screen when it returns.
    void repaintNow() const;
    void raise() override;

  private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp);
    void onPaint();
    void handToScreen() const;
    LRESULT onCopyData(const COPYDATASTRUCT& data);
    void quit() override;

    ServerContext& context_;
    HWND hwnd_ = nullptr;
    int exitCode_ = 0;
};

}  // namespace standin
