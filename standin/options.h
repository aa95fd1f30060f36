// The command line, parsed once at start. Unknown options and bad values are errors: a test
// that mistypes an option should fail loudly, not run against defaults.
#pragma once

#include <string>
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

struct Options {
    bool registerProgId = false;
    int charts = 2;
    std::vector<int> rotations;   // one per chart once parsed
    std::vector<int> elevations;  // one per chart once parsed
    std::vector<ReadOverride> reads;
    bool refusePuts = false;
    int delayMs = 0;
    int paintMs = 0;
    int rejectCalls = 0;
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
