// One refresh tick of the viewer on the real Win32 path, at 1920 x 1080 by default: a window
// painted with a pattern is the chart window, the set-up and every tick run through the viewer
// controller with the real screen port, TImage preview and toolkit timers. Prints the median
// milliseconds of each phase (capture, mix, show and the paint it causes), the share of the
// tick that is not capture, and the heap allocations of 100 ticks driven directly and of 100
// ticks of the real 100 ms LoopTimer; then the band height each of many set-ups chose against
// the steady cost of every height it could have chosen.
//   compose_bench [--ticks N] [--size WxH] [--shift S] [--setups N]
// The screen must hold the frame and, beside it, the preview window (half width + 40).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "allocation_counter.h"
#include "anaglyph_mix.h"
#include "bench_main.h"
#include "bench_ports.h"
#include "bench_report.h"
#include "bench_windows.h"
#include "sample_stats.h"
#include "viewer_controller.h"

namespace ocutwin::bench {
namespace {

constexpr int kWarmupTicks = 20;
constexpr int kCountedTicks = 100;
constexpr int kWindowMargin = 40;

struct Options {
    int ticks = 200;
    int width = 1920;
    int height = 1080;
    int shift = 30;
    int setups = 20;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--ticks" && hasValue) {
            o.ticks = std::atoi(argv[++i]);
        } else if (arg == "--shift" && hasValue) {
            o.shift = std::atoi(argv[++i]);
        } else if (arg == "--setups" && hasValue) {
            o.setups = std::atoi(argv[++i]);
        } else if (arg == "--size" && hasValue &&
                   std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) == 2) {
        } else {
            throw UsageError("unknown option or a missing value: " + arg);
        }
    }
    if (o.ticks < 1 || o.width < 2 || o.height < 1 || o.setups < 0)
        throw UsageError("bad option value");
    return o;
}

// A grid of preview pixels against the anaglyph of the pattern: blue and green of the pixel
// one column before the middle, red from shift columns on.
bool previewShowsAnaglyph(TImage& image, int halfWidth, int height, int shift) {
    if (image.width() != halfWidth || image.height() != height) return false;
    for (int y = 0; y < height; y += 29) {
        const std::uint8_t* row = image.surface().row(y);
        for (int x = 0; x < halfWidth; x += 37) {
            const Bgr cyan = patternPixel(x + halfWidth - 1, y);
            const Bgr red = patternPixel(x + shift, y);
            if (!(pixelAt(row, x) == Bgr{cyan.blue, cyan.green, red.red})) return false;
        }
    }
    return true;
}

struct PaintCount {
    long preview = 0;
    long others = 0;
};

// pumpPending, counting the WM_PAINTs it dispatches: the tick should repaint the preview only.
void pumpCountingPaints(HWND preview, PaintCount& count) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_PAINT) ++(msg.hwnd == preview ? count.preview : count.others);
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Many set-ups one after the other, each measuring the band height again: every choice's steady
// copy (the wall median above) against the fastest height's. A choice holds within 10 %.
void bandChoices(const Options& o, ViewerController& controller, TimedScreenPort& screen,
                 const std::vector<std::pair<int, double>>& steadyMs) {
    if (o.setups == 0 || steadyMs.empty()) return;
    double fastest = steadyMs.front().second;
    for (const auto& [rows, ms] : steadyMs) fastest = std::min(fastest, ms);
    std::vector<std::pair<int, int>> chosen;  // band rows, times chosen
    Samples measuring(static_cast<std::size_t>(o.setups));
    int held = 0;
    double worst = 0;
    for (int i = 0; i < o.setups; ++i) {
        controller.StartTimerTimer();
        controller.StopBtnClick();
        pumpPending();
        measuring.add(screen.measureMs);
        const int rows = screen.chosenBandRows;
        auto steady = std::find_if(steadyMs.begin(), steadyMs.end(),
                                   [rows](const auto& s) { return s.first == rows; });
        const double ratio = steady == steadyMs.end() ? 1e9 : steady->second / fastest;
        worst = std::max(worst, ratio);
        if (ratio <= 1.10) ++held;
        auto seen = std::find_if(chosen.begin(), chosen.end(),
                                 [rows](const auto& c) { return c.first == rows; });
        if (seen == chosen.end()) {
            chosen.emplace_back(rows, 1);
        } else {
            ++seen->second;
        }
    }
    std::string tally;
    for (const auto& [rows, times] : chosen) {
        tally += (tally.empty() ? "" : ", ") +
                 (rows == 0 ? std::string("whole") : std::to_string(rows) + " rows") + " x" +
                 std::to_string(times);
    }
    printLine("band heights chosen by " + std::to_string(o.setups) + " set-ups", tally);
    printLine("  measuring at set-up, median ms", fixed(measuring.summary().median, 1));
    printLine("  choices within 10 % of the fastest steady copy",
              std::to_string(held) + " of " + std::to_string(o.setups) + " (worst " +
                  fixed(worst, 2) + " times the fastest)");
}

int run(const Options& o) {
    const std::vector<std::string> counted = countRuntimeAllocations();
    if (!allocationCountingWorks()) throw std::runtime_error("the allocation counters miss calls");
    const int halfWidth = o.width / 2;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (screenWidth < o.width + halfWidth + kWindowMargin ||
        screenHeight < o.height + kWindowMargin) {
        throw std::runtime_error("the screen (" + std::to_string(screenWidth) + "x" +
                                 std::to_string(screenHeight) +
                                 ") cannot hold the frame and the preview beside it");
    }

    // The host first and without activation, so that the pattern ends up in front.
    PreviewHost host(o.width, 0);
    PatternWindow chart(RECT{0, 0, o.width, o.height});
    if (!pumpUntil([&] { return GetForegroundWindow() == chart.handle(); }, 5000)) {
        throw std::runtime_error("the pattern window did not come to the front");
    }

    TimedScreenPort screen;
    PreviewViewPort view(host);
    view.shift = std::to_string(o.shift);
    ToolkitTimerPort timers;
    NoChartLink link;
    ViewerController controller(screen, view, timers, link);

    // The set-up as three seconds after "Start", then ticks one at a time.
    controller.StartTimerTimer();
    const ViewerState& state = controller.state();
    if (state.Setup.CaptureWidth != o.width || state.Setup.CaptureHeight != o.height ||
        !timers.isEnabled(TimerId::Loop)) {
        throw std::runtime_error("the set-up did not take the pattern window");
    }
    controller.StopBtnClick();

    // The pattern reaches the screen a little later: tick until the preview shows its mix.
    if (!pumpUntil(
            [&] {
                controller.LoopTimerTimer();
                pumpPending();
                return previewShowsAnaglyph(host.image(), halfWidth, o.height, o.shift);
            },
            10000)) {
        throw std::runtime_error("the preview never showed the anaglyph of the pattern");
    }

    const auto n = static_cast<std::size_t>(o.ticks);
    Samples capture(n), mix(n), show(n), paint(n), showAndPaint(n), tick(n);
    int unpainted = 0;
    PaintCount paints;
    for (int i = 0; i < kWarmupTicks + o.ticks; ++i) {
        const double start = nowMs();
        controller.LoopTimerTimer();
        const double composed = nowMs();
        PaintCount tickPaints;
        pumpCountingPaints(host.image().handle(),
                           tickPaints);  // the paint the invalidate asked for
        const double painted = nowMs();
        if (GetUpdateRect(host.image().handle(), nullptr, FALSE)) ++unpainted;
        if (i < kWarmupTicks) continue;
        paints.preview += tickPaints.preview;
        paints.others += tickPaints.others;
        capture.add(screen.captureEndMs - screen.captureStartMs);
        mix.add(view.showStartMs - screen.captureEndMs);
        show.add(view.showEndMs - view.showStartMs);
        paint.add(painted - composed);
        showAndPaint.add(view.showEndMs - view.showStartMs + painted - composed);
        tick.add(painted - start);
    }

    // Heap use of ticks driven one after another.
    const long heapBeforeDirect = heapBusyBlocks();
    const AllocationCounts beforeDirect = allocationCounts();
    for (int i = 0; i < kCountedTicks; ++i) {
        controller.LoopTimerTimer();
        pumpPending();
    }
    const AllocationCounts direct = allocationCounts() - beforeDirect;
    const long heapAfterDirect = heapBusyBlocks();

    // And of the real refresh: the 100 ms LoopTimer through the toolkit and the message loop.
    int timerTicks = 0;
    AllocationCounts timerStart, timerEnd;
    double cpuStart = 0, cpuEnd = 0, wallStart = 0, wallEnd = 0;
    timers.of(TimerId::Loop).onTimer = [&] {
        if (timerTicks == 0) {
            timerStart = allocationCounts();
            cpuStart = threadCpuMs();
            wallStart = nowMs();
        }
        if (timerTicks == kCountedTicks) {
            timerEnd = allocationCounts();
            cpuEnd = threadCpuMs();
            wallEnd = nowMs();
            controller.StopBtnClick();
        } else {
            controller.LoopTimerTimer();
        }
        ++timerTicks;
    };
    const long heapBeforeTimer = heapBusyBlocks();
    timers.setEnabled(TimerId::Loop, true);
    if (!pumpUntil([&] { return timerTicks > kCountedTicks; }, kCountedTicks * 300 + 5000)) {
        throw std::runtime_error("the LoopTimer stopped ticking");
    }
    const long heapAfterTimer = heapBusyBlocks();
    const bool stillShown = previewShowsAnaglyph(host.image(), halfWidth, o.height, o.shift);

    const Summary captureMs = capture.summary();
    const Summary mixMs = mix.summary();
    const Summary showMs = showAndPaint.summary();
    printHeading("compose on the Win32 path under Wine: " + std::to_string(o.width) + "x" +
                 std::to_string(o.height) + ", shift " + std::to_string(o.shift) + ", mix kernel " +
                 mixKernelName(dispatchedMixKernel()) + ", " + std::to_string(o.ticks) +
                 " ticks after " + std::to_string(kWarmupTicks));
    printSummaryHeader();
    printLine("capture bands, measured at set-up",
              (screen.chosenBandRows > 0 ? std::to_string(screen.chosenBandRows) + " rows a BitBlt"
                                         : std::string("the whole frame in one BitBlt")) +
                  " (measuring took " + fixed(screen.measureMs, 1) + " ms)");
    printSummary("capture: BitBlt from the desktop DC + GdiFlush", captureMs);
    printSummary("mix: left half into the preview's surface, row table", mixMs);
    printSummary("show: the preview's surface onto its own DC", show.summary());
    printSummary("paint: what the pump then does (a WM_PAINT if any)", paint.summary());
    printSummary("show + paint", showMs);
    printSummary("whole tick (LoopTimerTimer + its paint)", tick.summary());
    const double share = 100.0 * (mixMs.median + showMs.median) / captureMs.median;
    printLine("(mix + show + paint) / capture, medians", fixed(share, 1) + " %");
    // The compose's own show phase ends at the invalidate; the paint is the system's answer.
    const double ownShare = 100.0 * (mixMs.median + show.summary().median) / captureMs.median;
    printLine("(mix + show without the paint) / capture, medians", fixed(ownShare, 1) + " %");
    printLine("WM_PAINT a tick: preview, other windows",
              fixed(static_cast<double>(paints.preview) / o.ticks, 2) + ", " +
                  fixed(static_cast<double>(paints.others) / o.ticks, 2));
    printLine("ticks whose paint was still pending afterwards", std::to_string(unpainted));
    printLine("allocations, " + std::to_string(kCountedTicks) + " ticks driven directly",
              allocationText(direct, heapBeforeDirect, heapAfterDirect));
    printLine("allocations, " + std::to_string(kCountedTicks) + " ticks of the 100 ms LoopTimer",
              allocationText(timerEnd - timerStart, heapBeforeTimer, heapAfterTimer));
    printLine("  LoopTimer: wall ms a tick, thread CPU ms a tick",
              fixed((wallEnd - wallStart) / kCountedTicks, 1) + ", " +
                  fixed((cpuEnd - cpuStart) / kCountedTicks, 1));
    const long total = direct.operatorNew + direct.runtimeHeap +
                       (timerEnd - timerStart).operatorNew + (timerEnd - timerStart).runtimeHeap;
    printLine("  target 0 allocations a tick", total == 0 ? "met" : "MISSED");
    std::string names;
    for (const auto& name : counted) names += (names.empty() ? "" : ", ") + name;
    printLine("  counted: every operator new, and through the exe's imports", names);
    printLine("preview still shows the anaglyph of the pattern", stillShown ? "yes" : "NO");

    // The copy at each band height the set-up tries, one after the other; same pixels each.
    printSummaryHeader();
    const int bandTicks = 100;
    const int rowBytes = o.width * 4;
    bool samePixels = true;
    std::vector<std::pair<int, double>> steadyMs;  // band rows, wall median of a copy
    std::vector<int> triedKiB{0};                  // 0: the whole copy
    triedKiB.insert(triedKiB.end(), Win32ScreenPort::kTriedBandKiB.begin(),
                    Win32ScreenPort::kTriedBandKiB.end());
    for (const int kib : triedKiB) {
        const int rows = kib == 0 ? 0 : std::max(1, kib * 1024 / rowBytes);
        if (kib != 0 && rows >= o.height) continue;
        screen.forceBandRows = rows;
        Samples wall(static_cast<std::size_t>(bandTicks));
        const double cpuBefore = screen.captureCpuMs;
        for (int i = 0; i < bandTicks; ++i) {
            controller.LoopTimerTimer();
            pumpPending();
            wall.add(screen.captureEndMs - screen.captureStartMs);
        }
        samePixels = samePixels && previewShowsAnaglyph(host.image(), halfWidth, o.height, o.shift);
        steadyMs.emplace_back(rows, wall.summary().median);
        printSummary("capture in " +
                         (rows == 0 ? std::string("one BitBlt")
                                    : "bands of " + std::to_string(rows) + " rows") +
                         ", CPU " + fixed((screen.captureCpuMs - cpuBefore) / bandTicks, 2) + " ms",
                     wall.summary());
    }
    screen.forceBandRows = -1;
    printLine("the same anaglyph at every band height", samePixels ? "yes" : "NO");
    // A benchmark: a choice that does not hold is reported, not failed.
    bandChoices(o, controller, screen, steadyMs);
    return stillShown && samePixels ? 0 : 1;
}

}  // namespace
}  // namespace ocutwin::bench

int main(int argc, char** argv) {
    return ocutwin::bench::benchMain(
        argc, argv, "compose_bench", "[--ticks N] [--size WxH] [--shift S]",
        [](int n, char** args) { return ocutwin::bench::run(ocutwin::bench::parse(n, args)); });
}
