#include "bench_ports.h"

#include "bitmap_capture_buffer.h"
#include "exceptions.h"
#include "preview_surface.h"
#include "sample_stats.h"

namespace ocutwin::bench {

void TimedScreenPort::awaitPaint(WindowHandle window) {
    const double start = nowMs();
    real_.awaitPaint(window);
    paintWaitMs = nowMs() - start;
}

bool TimedScreenPort::copyScreen(DcHandle dc, const ScreenCopy& copy, CaptureBuffer& into) {
    // The request is const, so the band height is changed in a copy. Zero counts as forced too;
    // only a negative forceBandRows keeps the caller's value.
    ScreenCopy banded = copy;
    if (forceBandRows >= 0) banded.bandRows = forceBandRows;
    // CPU readings enclose the wall-clock ones, so captureEndMs - captureStartMs leaves out the
    // cost of reading the thread clock.
    const double startCpu = threadCpuMs();
    captureStartMs = nowMs();
    const bool copied = real_.copyScreen(dc, banded, into);
    captureEndMs = nowMs();
    captureCpuMs += threadCpuMs() - startCpu;
    return copied;
}

std::int32_t TimedScreenPort::fastestBandRows(DcHandle dc, const ScreenCopy& copy,
                                              CaptureBuffer& into) {
    const double start = nowMs();
    chosenBandRows = real_.fastestBandRows(dc, copy, into);
    measureMs = nowMs() - start;
    return chosenBandRows;
}

void PreviewViewPort::setPreviewSize(std::int32_t width, std::int32_t height) {
    host_.image().setSize(width, height);
}

void PreviewViewPort::setWindowWidth(std::int32_t width) {
    RECT r{};
    GetWindowRect(host_.handle(), &r);
    // Width and height are set together, so the current height is passed back; SWP_NOMOVE makes
    // the zero position ignored.
    SetWindowPos(host_.handle(), nullptr, 0, 0, width, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewViewPort::setWindowHeight(std::int32_t height) {
    RECT r{};
    GetWindowRect(host_.handle(), &r);
    SetWindowPos(host_.handle(), nullptr, 0, 0, r.right - r.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewViewPort::showFrame(CaptureBuffer& from) {
    showStartMs = nowMs();
    // What the main window does with a frame.
    host_.image().showFrom(canvasOf(from));
    showEndMs = nowMs();
}

PreviewSurface PreviewViewPort::previewSurface() {
    return surfaceOf(host_.image());
}

void PreviewViewPort::showSurface() {
    showStartMs = nowMs();
    host_.image().present();
    showEndMs = nowMs();
}

ToolkitTimerPort::ToolkitTimerPort() {
    startTimer_.setInterval(3000);
    loopTimer_.setInterval(100);
}

// The return type is deduced from the body, so this must stand before the methods that use it.
template <typename Call>
auto TimedChartLink::timed(Spent& into, Call&& call) {
    struct Stamp {
        Spent& into;
        double start = nowMs();
        double startCpu = threadCpuMs();
        // Adding up in the destructor serves void and value-returning calls alike, and also counts
        // a call that throws.
        ~Stamp() {
            into.ms += nowMs() - start;
            into.cpuMs += threadCpuMs() - startCpu;
            ++into.calls;
        }
    } stamp{into};
    return call();
}

AutomationRef TimedChartLink::attach(const std::string& className) {
    return timed(attaches, [&] { return real_.attach(className); });
}

AutomationRef TimedChartLink::get(const AutomationValue* object, const std::string& name) {
    return timed(gets, [&] { return real_.get(object, name); });
}

AutomationRef TimedChartLink::get(const AutomationValue* object, const std::string& name,
                                  std::int32_t index) {
    return timed(gets, [&] { return real_.get(object, name, index); });
}

void TimedChartLink::put(const AutomationValue* object, const std::string& name,
                         std::int32_t value) {
    timed(puts, [&] { real_.put(object, name, value); });
}

std::int32_t TimedChartLink::toInt32(const AutomationValue* value) {
    return timed(conversions, [&] { return real_.toInt32(value); });
}

void NoChartLink::refuse() {
    // Must throw on every path: the overrides that call this have no return statement of their
    // own.
    throw Exception("This benchmark has no spreadsheet to link to");
}

}  // namespace ocutwin::bench
