// The viewer's ports as the benchmarks give them: the real screen port, preview control,
// toolkit timers and chart link, with time stamps taken around the calls compose and the drag
// step make, so that one tick splits into its phases without changing what runs.
#pragma once

#include <memory>
#include <string>

#include "bench_windows.h"
#include "forwarding_screen_port.h"
#include "ports.h"
#include "timer.h"
#include "win32_screen_port.h"

namespace ocutwin::bench {

// Win32ScreenPort; copyScreen is stamped on entry and return, the band measurement and
// awaitPaint timed, the band measurement's answer kept.
class TimedScreenPort final : public ocutwin::testing::ForwardingScreenPort {
  public:
    void awaitPaint(WindowHandle window) override;
    bool copyScreen(DcHandle dc, const ScreenCopy& copy, CaptureBuffer& into) override;
    std::int32_t fastestBandRows(DcHandle dc, const ScreenCopy& copy, CaptureBuffer& into) override;

    double captureStartMs = 0;
    double paintWaitMs = 0;  // the last awaitPaint
    double captureEndMs = 0;
    std::int32_t chosenBandRows = -1;
    double measureMs = 0;
    // When 0 or more, every copy takes bands of this many rows instead of what set-up chose.
    std::int32_t forceBandRows = -1;
    double captureCpuMs = 0;  // this thread's CPU in every copy so far
};

// The preview of a PreviewHost as the main window shows it; the host plays the main window.
// showFrame and showSurface are stamped on entry and return.
class PreviewViewPort final : public ViewPort {
  public:
    explicit PreviewViewPort(PreviewHost& host) : host_(host) {}

    std::string shiftText() override { return shift; }
    void setPreviewSize(std::int32_t width, std::int32_t height) override;
    std::int32_t previewWidth() override { return host_.image().width(); }
    std::int32_t previewHeight() override { return host_.image().height(); }
    void setWindowWidth(std::int32_t width) override;
    void setWindowHeight(std::int32_t height) override;
    std::int32_t scaledLength(std::int32_t at96) override { return at96; }
    void showFrame(CaptureBuffer& from) override;
    PreviewSurface previewSurface() override;
    void showSurface() override;

    std::string shift = "30";
    double showStartMs = 0;
    double showEndMs = 0;

  private:
    PreviewHost& host_;
};

// The main window's two toolkit timers.
class ToolkitTimerPort final : public TimerPort {
  public:
    ToolkitTimerPort();
    void setEnabled(TimerId timer, bool enabled) override { of(timer).setEnabled(enabled); }
    bool isEnabled(TimerId timer) override { return of(timer).enabled(); }
    std::uint32_t tickCount() override { return GetTickCount(); }
    TTimer& of(TimerId timer) { return timer == TimerId::Start ? startTimer_ : loopTimer_; }

  private:
    TTimer startTimer_{"StartTimer"};
    TTimer loopTimer_{"LoopTimer"};
};

// Another link, with the time spent in its calls added up.
class TimedChartLink final : public ChartLinkPort {
  public:
    explicit TimedChartLink(ChartLinkPort& real) : real_(real) {}
    AutomationRef attach(const std::string& className) override;
    AutomationRef get(const AutomationValue* object, const std::string& name) override;
    AutomationRef get(const AutomationValue* object, const std::string& name,
                      std::int32_t index) override;
    void put(const AutomationValue* object, const std::string& name, std::int32_t value) override;
    std::int32_t toInt32(const AutomationValue* value) override;
    bool isEmpty(const AutomationValue* reference) override { return real_.isEmpty(reference); }

    // Time spent and calls made, by kind, since the last reset().
    struct Spent {
        double ms = 0;
        double cpuMs = 0;  // this thread's CPU inside the calls
        long calls = 0;
    };
    Spent gets, puts, conversions, attaches;
    void reset() { gets = puts = conversions = attaches = Spent{}; }
    double spentMs() const { return gets.ms + puts.ms + conversions.ms + attaches.ms; }
    long calls() const { return gets.calls + puts.calls + conversions.calls + attaches.calls; }
    // This thread's CPU inside the calls that cross to the server (gets and puts).
    double crossingCpuMs() const { return gets.cpuMs + puts.cpuMs; }

  protected:
    // The values are the real link's: they go back to it.
    void release(std::uint64_t) noexcept override {}

  private:
    template <typename Call>
    auto timed(Spent& into, Call&& call);
    ChartLinkPort& real_;
};

// For a benchmark without a spreadsheet: every call is refused.
class NoChartLink final : public ChartLinkPort {
  public:
    AutomationRef attach(const std::string&) override { refuse(); }
    AutomationRef get(const AutomationValue*, const std::string&) override { refuse(); }
    AutomationRef get(const AutomationValue*, const std::string&, std::int32_t) override {
        refuse();
    }
    void put(const AutomationValue*, const std::string&, std::int32_t) override { refuse(); }
    std::int32_t toInt32(const AutomationValue*) override { refuse(); }
    bool isEmpty(const AutomationValue* reference) override { return reference == nullptr; }

  protected:
    void release(std::uint64_t) noexcept override {}  // hands out none

  private:
    [[noreturn]] static void refuse();
};

}  // namespace ocutwin::bench
