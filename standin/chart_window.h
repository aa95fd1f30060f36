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
    // As an application does after a change: the charts are painted on the next WM_PAINT, when
    // the message loop gets to it (or when another thread asks for it with RDW_UPDATENOW).
    void invalidateCharts() const;
    void raise() override;

  private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp);
    void onPaint();
    // Under Wine: what was painted is on the screen once this returns.
    void handToScreen() const;
    LRESULT onCopyData(const COPYDATASTRUCT& data);
    void quit() override;

    ServerContext& context_;
    HWND hwnd_ = nullptr;
    int exitCode_ = 0;
};

}  // namespace standin
