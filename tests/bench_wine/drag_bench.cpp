// One drag step over the preview against the stand-in spreadsheet in a process of its own:
// the viewer controller with the real chart link, linked by "Start", set up on the stand-in's
// 640 x 480 borderless window in front, then mouse moves of 10 pixels each way, every one a
// whole step: two gets and four puts across the process boundary (each put invalidates the
// stand-in's chart, which it paints when it gets to it), the wait for that paint and a compose
// of the 640 x 480 capture. Prints the median and 90th percentile of the step, the share spent
// in the link and in the wait, the cross-process round trips a step (the stand-in's log of
// look-ups and invokes), the program's own CPU a step outside the gets and puts, and the
// allocations a step makes.
//   drag_bench [--steps N]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "allocation_counter.h"
#include "application.h"
#include "bench_main.h"
#include "bench_ports.h"
#include "bench_report.h"
#include "bench_windows.h"
#include "chart_link_adapter.h"
#include "drag_rotation.h"
#include "sample_stats.h"
#include "standin_process.h"
#include "viewer_controller.h"

namespace ocutwin::bench {
namespace {

constexpr int kWarmupSteps = 20;
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kDownX = 100;
constexpr int kDownY = 100;
constexpr int kTravel = 10;  // two degrees each way

int parseSteps(int argc, char** argv) {
    int steps = 200;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--steps" && i + 1 < argc) {
            steps = std::atoi(argv[++i]);
        } else {
            throw UsageError("unknown option or a missing value: " + std::string(argv[i]));
        }
    }
    if (steps < 1) throw UsageError("bad number of steps");
    return steps;
}

// The fixture looks for the stand-in from a test folder one level deeper than this one.
void findStandinInThisTree() {
    if (GetEnvironmentVariableW(L"OCUTWIN_STANDIN", nullptr, 0) > 0) return;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;  // <tree>\tests\bench_wine\drag_bench.exe
    for (int i = 0; i < 3; ++i) path = path.substr(0, path.find_last_of(L"\\/"));
    SetEnvironmentVariableW(L"OCUTWIN_STANDIN", (path + L"\\standin\\standin.exe").c_str());
}

int countLinesStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    int n = 0;
    for (const auto& line : lines) n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

// Calls that reached the stand-in: each name look-up and each invoke is one round trip.
int roundTripsLogged(const std::vector<std::string>& lines) {
    return countLinesStartingWith(lines, "names ") + countLinesStartingWith(lines, "invoke ");
}

// The floor under every call of the link: one bare GetIDsOfNames on the first chart's proxy,
// a single round trip to the stand-in that neither draws nor logs anything but the look-up.
Summary bareRoundTrip(const ChartLinkAdapter& link, const AutomationValue* chart, int count) {
    const VARIANT& held = link.variantOf(chart).get();
    if (held.vt != VT_DISPATCH) throw std::runtime_error("the chart reference holds no IDispatch");
    IDispatch* dispatch = held.pdispVal;
    wchar_t name[] = L"Rotation";
    LPOLESTR names[] = {name};
    Samples trips(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        DISPID id = DISPID_UNKNOWN;
        const double start = nowMs();
        const HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
        trips.add(nowMs() - start);
        if (FAILED(hr)) throw std::runtime_error("GetIDsOfNames failed");
    }
    return trips.summary();
}

int run(int steps) {
    countRuntimeAllocations();
    if (!allocationCountingWorks()) throw std::runtime_error("the allocation counters miss calls");
    const ComInit com;
    if (!com.succeeded()) throw std::runtime_error("CoInitialize failed");
    findStandinInThisTree();
    testing::StandinProcess standin(
        {L"--window", L"0,0,640,480", L"--borderless", L"--foreground"});
    const HWND standinWindow = standin.window();
    PreviewHost host(kFrameWidth + 60, 0);
    const auto inFront = [&] { return GetForegroundWindow() == standinWindow; };
    if (!pumpUntil(inFront, 3000) && !(standin.command("raise") && pumpUntil(inFront, 5000))) {
        throw std::runtime_error("the stand-in's window did not come to the front");
    }

    TimedScreenPort screen;
    PreviewViewPort view(host);
    ToolkitTimerPort timers;
    ChartLinkAdapter adapter;
    TimedChartLink link(adapter);
    ViewerController controller(screen, view, timers, link);

    controller.StartStopButtonClick();
    controller.StartTimerTimer();  // as three seconds later
    const ViewerState& state = controller.state();
    if (state.Setup.CaptureWidth != kFrameWidth || state.Setup.CaptureHeight != kFrameHeight ||
        state.Setup.ForegroundWnd != reinterpret_cast<WindowHandle>(standinWindow)) {
        throw std::runtime_error("the set-up did not take the stand-in's window");
    }
    controller.StopBtnClick();  // only the drag composes from here on
    pumpPending();

    const auto n = static_cast<std::size_t>(steps);
    Samples step(n), linkCalls(n), getCalls(n), putCalls(n), paintWait(n), compose(n), paint(n);
    double ownCpuMs = 0, paintCpuMs = 0;
    int tripsBefore = 0;
    long callsPerStep = -1;
    bool sameCallsEveryStep = true;
    AllocationCounts before;
    controller.imageMouseDown(kDownX, kDownY);
    for (int i = 0; i < kWarmupSteps + steps; ++i) {
        if (i == kWarmupSteps) {
            tripsBefore = roundTripsLogged(standin.logLines());
            before = allocationCounts();
        }
        // Right and down, then back: the angles swing by two degrees and every put changes them.
        const int x = i % 2 == 0 ? kDownX + kTravel : kDownX;
        const int y = i % 2 == 0 ? kDownY + kTravel : kDownY;
        link.reset();
        screen.captureStartMs = view.showEndMs = screen.paintWaitMs = 0;
        const double startCpu = threadCpuMs();
        const double start = nowMs();
        controller.imageMouseMove(x, y);
        const double stepped = nowMs();
        const double steppedCpu = threadCpuMs();
        pumpPending();
        const double painted = nowMs();
        const double paintedCpu = threadCpuMs();
        if (view.showEndMs == 0) throw std::runtime_error("a drag step did not compose");
        if (i < kWarmupSteps) continue;
        if (callsPerStep >= 0 && link.calls() != callsPerStep) sameCallsEveryStep = false;
        callsPerStep = link.calls();
        step.add(stepped - start);
        ownCpuMs += steppedCpu - startCpu - link.crossingCpuMs();
        paintCpuMs += paintedCpu - steppedCpu;
        linkCalls.add(link.spentMs());
        getCalls.add(link.gets.ms / static_cast<double>(link.gets.calls));
        putCalls.add(link.puts.ms / static_cast<double>(link.puts.calls));
        paintWait.add(screen.paintWaitMs);
        compose.add(view.showEndMs - screen.captureStartMs);
        paint.add(painted - stepped);
    }
    const AllocationCounts during = allocationCounts() - before;
    controller.imageMouseUp(kDownX, kDownY);
    const double tripsPerStep =
        static_cast<double>(roundTripsLogged(standin.logLines()) - tripsBefore) / steps;

    // What the stand-in took: four accepted puts a step, the second chart two degrees on.
    const int puts = countLinesStartingWith(standin.logLines(), "angles ");
    const std::int32_t rotation1 = link.toInt32(link.get(state.Charts[0].get(), "Rotation").get());
    const std::int32_t rotation2 = link.toInt32(link.get(state.Charts[1].get(), "Rotation").get());
    const bool followed = rotation2 == wrapRotation(rotation1 + StereoRotationOffset);
    const bool allPuts = puts == 4 * (kWarmupSteps + steps);

    const Summary stepMs = step.summary();
    printHeading("drag step under Wine against the stand-in in its own process: " +
                 std::to_string(kFrameWidth) + "x" + std::to_string(kFrameHeight) + ", " +
                 std::to_string(steps) + " moves after " + std::to_string(kWarmupSteps));
    printSummaryHeader();
    printSummary("drag step (imageMouseMove)", stepMs);
    printSummary("  in the chart link (" + std::to_string(callsPerStep) +
                     " calls: 2 gets, 2 conversions, 4 puts)",
                 linkCalls.summary());
    printSummary("    one get (name look-up + call, across processes)", getCalls.summary());
    printSummary("    one put (the same; the stand-in may paint before it takes the next)",
                 putCalls.summary());
    printSummary("  wait for the stand-in's paint (awaitPaint)", paintWait.summary());
    printSummary("  compose: capture + mix + show", compose.summary());
    printSummary("paint of the preview afterwards, pumped", paint.summary());
    printLine("cross-process round trips a step (the stand-in's log)",
              fixed(tripsPerStep, 1) + " (a look-up before each of the 2 gets and 4 puts)");
    const double ownCpu = ownCpuMs / steps;
    printLine("own CPU a step outside the gets and puts, mean",
              fixed(ownCpu, 2) + " ms, capture included (target <= 3 ms: " +
                  (ownCpu <= 3.0 ? "met" : "MISSED") + ")");
    printLine("  CPU of the paint that follows, mean", fixed(paintCpuMs / steps, 2) + " ms");
    printLine("allocations a step (the link's values and names)",
              fixed(static_cast<double>(during.operatorNew) / steps, 1) + " operator new, " +
                  fixed(static_cast<double>(during.runtimeHeap) / steps, 1) +
                  " runtime heap calls");
    printLine("puts the stand-in accepted",
              std::to_string(puts) + (allPuts ? " (4 a step)" : " (NOT 4 a step)"));
    printLine("second chart two degrees on (rotations read back)",
              std::to_string(rotation1) + ", " + std::to_string(rotation2) +
                  (followed ? "" : " (WRONG)"));
    const Summary trip = bareRoundTrip(adapter, state.Charts[0].get(), steps);
    printSummary("one bare COM round trip (GetIDsOfNames alone)", trip);
    // Each of the six calls looks its name up first: twelve round trips however fast the server.
    printLine("floor of a step here: 12 bare round trips + compose",
              fixed(12 * trip.median + compose.summary().median, 1) + " ms (medians)");
    const bool ok = allPuts && followed && sameCallsEveryStep && tripsPerStep > 0;
    if (!sameCallsEveryStep) printLine("calls a step", "NOT the same every step");
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace ocutwin::bench

int main(int argc, char** argv) {
    return ocutwin::bench::benchMain(
        argc, argv, "drag_bench", "[--steps N]", [](int n, char** args) {
            return ocutwin::bench::run(ocutwin::bench::parseSteps(n, args));
        });
}
