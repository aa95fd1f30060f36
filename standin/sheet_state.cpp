#include "sheet_state.h"

namespace standin {

SheetState::SheetState(const Options& options)
    : reads_(options.reads),
      refusePuts_(options.refusePuts),
      delayMs_(options.delayMs),
      paintMs_(options.paintMs),
      rejectCalls_(options.rejectCalls) {
    for (int i = 0; i < options.charts; ++i) {
        charts_.push_back({options.rotations.at(static_cast<size_t>(i)),
                           options.elevations.at(static_cast<size_t>(i))});
    }
}

void SheetState::setAngles(int chart, ChartAngles angles) {
    charts_.at(static_cast<size_t>(chart - 1)) = angles;
    if (listener_) listener_();
}

std::optional<ReadValue> SheetState::readOverride(int chart, ChartProperty property) const {
    for (auto it = reads_.rbegin(); it != reads_.rend(); ++it) {
        if (it->applies(chart, property)) return it->value;
    }
    return std::nullopt;
}

}  // namespace standin
