/*
 * Turns the command-line words into an Options value, one option at a time, with small parsers for
 * angles, window, member names and chart answers. An unknown option, or a value out of its range,
 * throws EConvertError, so no half-read Options is returned. Angle lists are held aside until the
 * loop ends, because their final length depends on the chart count.
 */
#include "options.h"

#include <climits>

#include "exceptions.h"
#include "parse_text.h"
#include "utf16.h"

namespace standin {

namespace {

constexpr int kMaxDelayMs = 600'000;
constexpr int kMaxWindowSize = 16'000;

// Empty text still splits into one empty part, which parseInt refuses, so a returned list holds at
// least one angle; "30,,40" fails in the same way.
std::vector<int> parseAngles(const std::string& text, int min, int max, const char* what) {
    const auto parts = split(text, ',');
    if (parts.size() > static_cast<size_t>(kMaxCharts)) {
        throw ocutwin::EConvertError(std::string(what) + ": at most 3 values");
    }
    std::vector<int> angles;
    for (const auto part : parts) angles.push_back(parseInt(part, min, max, what));
    return angles;
}

WindowPlacement parseWindow(const std::string& text) {
    const auto parts = split(text, ',');
    if (parts.size() != 4) throw ocutwin::EConvertError("--window: expected X,Y,W,H");
    WindowPlacement w;
    // X and Y may be negative, since a monitor left of or above the primary one has negative
    // screen coordinates.
    w.x = parseInt(parts[0], -kMaxWindowSize, kMaxWindowSize, "--window X");
    w.y = parseInt(parts[1], -kMaxWindowSize, kMaxWindowSize, "--window Y");
    w.width = parseInt(parts[2], 1, kMaxWindowSize, "--window W");
    w.height = parseInt(parts[3], 1, kMaxWindowSize, "--window H");
    return w;
}

// Missing angles take the default; extra ones beyond the chart count are ignored.
std::vector<int> perChart(std::vector<int> given, int charts, int fallback) {
    // Pads to the maximum, then cuts: {30} for 2 charts with fallback 20 becomes {30, 20, 20},
    // then {30, 20}. With 0 charts the list ends up empty.
    given.resize(static_cast<size_t>(kMaxCharts), fallback);
    given.resize(static_cast<size_t>(charts));
    return given;
}

}  // namespace

NoChartAnswer parseNoChart(std::string_view text) {
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        throw ocutwin::EConvertError("no chart: '" + std::string(text) + "' is not CHART=VALUE");
    }
    NoChartAnswer out;
    // Checked against the maximum, not against --charts, so an answer for chart 3 parses even when
    // --charts is 2.
    out.chart = parseInt(text.substr(0, equals), 1, kMaxCharts, "no chart");
    const std::string_view value = text.substr(equals + 1);
    if (equalsAsciiNoCase(value, "empty")) {
        out.value = NoChart::Empty;
    } else if (equalsAsciiNoCase(value, "null")) {
        out.value = NoChart::Null;
    } else if (equalsAsciiNoCase(value, "nothing")) {
        out.value = NoChart::NullDispatch;
    } else {
        throw ocutwin::EConvertError("no chart: '" + std::string(value) +
                                     "' is not empty, null or nothing");
    }
    return out;
}

DeferredError parseDeferredError(std::string_view text) {
    const size_t colon = text.find(':');
    // Without a colon this is the whole text, so the test below must look at the colon too: a bare
    // "get" matches a kind but names no member.
    const std::string_view kind = text.substr(0, colon);
    const bool put = equalsAsciiNoCase(kind, "put");
    if (colon == std::string_view::npos || (!put && !equalsAsciiNoCase(kind, "get"))) {
        throw ocutwin::EConvertError("deferred error: '" + std::string(text) +
                                     "' is not get:MEMBER or put:MEMBER");
    }
    return {memberName(text.substr(colon + 1)), put};
}

// The table's spelling is returned because DeferredError::matches compares exactly, case included.
// Empty text matches no name and throws, so a parsed DeferredError never has the empty member that
// means none.
std::wstring memberName(std::string_view text) {
    for (const wchar_t* name :
         {L"ActiveSheet", L"ChartObjects", L"Chart", L"Rotation", L"Elevation"}) {
        if (equalsAsciiNoCase(text, ocutwin::wideToUtf8(name))) return name;
    }
    throw ocutwin::EConvertError("'" + std::string(text) + "' is no member");
}

Options parseOptions(const std::vector<std::wstring>& args) {
    Options o;
    std::vector<int> rotations;
    std::vector<int> elevations;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string name = ocutwin::wideToUtf8(args[i]);
        // Steps i onto the next word, so the loop does not read it as an option; call it once per
        // option. The word is taken as it stands, even with a leading dash, which lets
        // "--elevation -15" work.
        const auto value = [&]() -> std::wstring {
            if (i + 1 >= args.size()) throw ocutwin::EConvertError(name + ": value missing");
            return args[++i];
        };
        if (name == "--register") {
            o.registerProgId = true;
        } else if (name == "--charts") {
            o.charts = parseInt(ocutwin::wideToUtf8(value()), 0, kMaxCharts, name);
        } else if (name == "--rotation") {
            rotations = parseAngles(ocutwin::wideToUtf8(value()), 0, 360, "--rotation");
        } else if (name == "--elevation") {
            elevations = parseAngles(ocutwin::wideToUtf8(value()), -90, 90, "--elevation");
        } else if (name == "--read") {
            // Repeats of --read and --no-chart add up, while for the other options that take a
            // value the last one wins.
            o.reads.push_back(parseReadOverride(ocutwin::wideToUtf8(value())));
        } else if (name == "--refuse-puts") {
            o.refusePuts = true;
        } else if (name == "--delay-ms") {
            o.delayMs = parseInt(ocutwin::wideToUtf8(value()), 0, kMaxDelayMs, name);
        } else if (name == "--paint-ms") {
            o.paintMs = parseInt(ocutwin::wideToUtf8(value()), 0, kMaxDelayMs, name);
        } else if (name == "--paint-when-asked") {
            o.paintWhenAsked = true;
        } else if (name == "--reject-calls") {
            o.rejectCalls = parseInt(ocutwin::wideToUtf8(value()), 0, INT_MAX, name);
        } else if (name == "--no-chart") {
            o.noCharts.push_back(parseNoChart(ocutwin::wideToUtf8(value())));
        } else if (name == "--hang-in") {
            o.hangIn = memberName(ocutwin::wideToUtf8(value()));
        } else if (name == "--deferred-error") {
            o.deferredError = parseDeferredError(ocutwin::wideToUtf8(value()));
        } else if (name == "--window") {
            o.window = parseWindow(ocutwin::wideToUtf8(value()));
        } else if (name == "--borderless") {
            o.borderless = true;
        } else if (name == "--log") {
            o.logPath = value();
        } else if (name == "--ready") {
            o.readyPath = value();
        } else if (name == "--foreground") {
            o.foreground = true;
        } else if (name == "--exit-after-ms") {
            o.exitAfterMs = parseInt(ocutwin::wideToUtf8(value()), 1, INT_MAX, name);
        } else {
            throw ocutwin::EConvertError("unknown option '" + name + "'");
        }
    }
    // Done after the loop so that the order of options does not matter: "--rotation 30 --charts 1"
    // and the reverse both give {30}.
    o.rotations = perChart(std::move(rotations), o.charts, kDefaultRotation);
    o.elevations = perChart(std::move(elevations), o.charts, kDefaultElevation);
    return o;
}

}  // namespace standin
