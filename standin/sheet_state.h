// The workbook's one sheet as the automation objects see it: the stored angles of each chart and
// the knobs tests turn at run time (read overrides, refused puts, delay).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "options.h"
#include "read_override.h"

namespace standin {

struct ChartAngles {
    int rotation = kDefaultRotation;
    int elevation = kDefaultElevation;
};

constexpr int kMinRotation = 0;
constexpr int kMaxRotation = 360;
constexpr int kMinElevation = -90;
constexpr int kMaxElevation = 90;

class SheetState {
  public:
    explicit SheetState(const Options& options);

    int chartCount() const { return static_cast<int>(charts_.size()); }
    bool hasChart(int chart) const { return chart >= 1 && chart <= chartCount(); }
    // `chart` is 1-based and must exist.
    ChartAngles angles(int chart) const { return charts_.at(static_cast<size_t>(chart - 1)); }
    void setAngles(int chart, ChartAngles angles);
    const std::vector<ChartAngles>& allAngles() const { return charts_; }

    // The value a get answers instead of the stored angle, if one is set; the latest wins.
    std::optional<ReadValue> readOverride(int chart, ChartProperty property) const;
    void addReadOverride(ReadOverride read) { reads_.push_back(std::move(read)); }
    void clearReadOverrides() { reads_.clear(); }

    bool refusePuts() const { return refusePuts_; }
    void setRefusePuts(bool refuse) { refusePuts_ = refuse; }
    int delayMs() const { return delayMs_; }
    void setDelayMs(int ms) { delayMs_ = ms; }
    int paintMs() const { return paintMs_; }
    void setPaintMs(int ms) { paintMs_ = ms; }
    // The next that many incoming calls are turned away as "retry later".
    void setRejectCalls(int count) { rejectCalls_ = count; }
    // True (and one fewer to come) when the incoming call is to be turned away.
    bool takeRejection() {
        if (rejectCalls_ <= 0) return false;
        --rejectCalls_;
        return true;
    }

    // What "Chart" of chart object `chart` answers in place of the chart, if anything.
    std::optional<NoChart> noChart(int chart) const;

    // The next call of `member` (its own spelling) hangs until goOn(); a later hang() replaces
    // an earlier one that has not been taken.
    void hang(std::wstring member) { hangIn_ = std::move(member); }
    // True, once, for the call that is to hang; it then hangs until goOn().
    bool takeHang(const wchar_t* member);
    bool hanging() const { return hanging_; }
    void goOn() {
        hanging_ = false;
        hangIn_.clear();
    }

    // Every get or put of the member fails with a deferred error until cleared (empty member).
    void setDeferredError(DeferredError call) { deferredError_ = std::move(call); }
    bool deferredError(const wchar_t* member, bool isPut) const {
        return deferredError_.matches(member, isPut);
    }

    // The next call of `member` first brings the window to the front, as a user raises the
    // spreadsheet while the client's call is under way; a later raiseOn() replaces an earlier one.
    void raiseOn(std::wstring member) { raiseOn_ = std::move(member); }
    // True, once, for the call that is to raise the window.
    bool takeRaise(const wchar_t* member);

    // Called after every change of an angle (the window invalidates its charts from it).
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Called for the call that takeRaise() picked (the window raises itself from it).
    void setRaiseListener(std::function<void()> listener) { raiser_ = std::move(listener); }
    void raiseWindow() const {
        if (raiser_) raiser_();
    }

  private:
    std::vector<ChartAngles> charts_;
    std::vector<ReadOverride> reads_;
    bool refusePuts_;
    int delayMs_;
    int paintMs_;
    int rejectCalls_;
    std::vector<NoChartAnswer> noCharts_;
    std::wstring hangIn_;
    bool hanging_ = false;
    std::wstring raiseOn_;
    DeferredError deferredError_;
    std::function<void()> listener_;
    std::function<void()> raiser_;
};

}  // namespace standin
