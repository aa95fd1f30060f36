#include "sheet_state.h"

namespace standin {

SheetState::SheetState(const Options& options)
    : reads_(options.reads),
      refusePuts_(options.refusePuts),
      delayMs_(options.delayMs),
      paintMs_(options.paintMs),
      rejectCalls_(options.rejectCalls),
      noCharts_(options.noCharts),
      hangIn_(options.hangIn),
      deferredError_(options.deferredError) {
    for (int i = 0; i < options.charts; ++i) {
        charts_.push_back({options.rotations.at(static_cast<size_t>(i)),
                           options.elevations.at(static_cast<size_t>(i))});
    }
}

void SheetState::setAngles(int chart, ChartAngles angles) {
    charts_.at(static_cast<size_t>(chart - 1)) = angles;
    // Called after the store, so the listener reads the new angles; equal angles notify it too.
    if (listener_) listener_();
}

std::optional<ReadValue> SheetState::readOverride(int chart, ChartProperty property) const {
    for (auto it = reads_.rbegin(); it != reads_.rend(); ++it) {
        if (it->applies(chart, property)) return it->value;
    }
    return std::nullopt;
}

std::optional<NoChart> SheetState::noChart(int chart) const {
    for (auto it = noCharts_.rbegin(); it != noCharts_.rend(); ++it) {
        if (it->chart == chart) return it->value;
    }
    return std::nullopt;
}

bool SheetState::takeHang(const wchar_t* member) {
    // While one call hangs, a matching second one passes and leaves hangIn_ untouched.
    if (hanging_ || hangIn_.empty() || hangIn_ != member) return false;
    hangIn_.clear();
    hanging_ = true;
    return true;
}

bool SheetState::takeRaise(const wchar_t* member) {
    if (raiseOn_.empty() || raiseOn_ != member) return false;
    raiseOn_.clear();
    return true;
}

}  // namespace standin
