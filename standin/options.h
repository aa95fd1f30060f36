// The command line, parsed once at start. Unknown options and bad values are errors: a test
// that mistypes an option should fail loudly, not run against defaults.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "read_override.h"

namespace standin {

constexpr int kMaxCharts = 3;
constexpr int kDefaultRotation = 20;
constexpr int kDefaultElevation = 15;

struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 640;
    int height = 480;
};

// What ChartObjects(i)."Chart" answers in place of the chart: a value that holds no object.
enum class NoChart { Empty, Null, NullDispatch };
struct NoChartAnswer {
    int chart = 1;  // 1-based
    NoChart value = NoChart::Empty;
};

// "CHART=empty|null|nothing" ("nothing": VT_DISPATCH with a null pointer). Throws
// ocutwin::EConvertError.
NoChartAnswer parseNoChart(std::string_view text);

// A call that fails with DISP_E_EXCEPTION and an EXCEPINFO holding nothing but a deferred
// fill-in, as a server that fills its errors in later does.
struct DeferredError {
    std::wstring member;  // its own spelling
    bool put = false;     // the put of the member, else its get
    bool matches(const std::wstring& name, bool isPut) const {
        return !member.empty() && member == name && put == isPut;
    }
};
// "get:MEMBER" or "put:MEMBER", any case. Throws ocutwin::EConvertError.
DeferredError parseDeferredError(std::string_view text);
// The member's own spelling for a name given in any case ("rotation" -> "Rotation"). Throws
// ocutwin::EConvertError for a name that is no member of any object.
std::wstring memberName(std::string_view text);

struct Options {
    bool registerProgId = false;
    int charts = 2;
    std::vector<int> rotations;   // one per chart once parsed
    std::vector<int> elevations;  // one per chart once parsed
    std::vector<ReadOverride> reads;
    bool refusePuts = false;
    int delayMs = 0;
    int paintMs = 0;
    bool paintWhenAsked = false;  // the message loop takes no WM_PAINT of its own
    int rejectCalls = 0;
    std::vector<NoChartAnswer> noCharts;
    std::wstring hangIn;          // the member whose next call hangs until "go-on"; empty: none
    DeferredError deferredError;  // empty member: none
    WindowPlacement window;
    bool borderless = false;
    std::wstring logPath;
    std::wstring readyPath;
    bool foreground = false;
    int exitAfterMs = 0;  // 0: stay until told to quit
};

// `args` without the program name. Throws ocutwin::EConvertError.
Options parseOptions(const std::vector<std::wstring>& args);

}  // namespace standin
