/*
 * Parses one line of text and applies it to the sheet, the live-object count or the window.
 * runControlCommand wraps run, which picks a branch by verb and word count and parses the values
 * before it calls a setter. Both a command without a branch and a value refused by an exception
 * come out as false.
 */
#include "control_commands.h"

#include <climits>
#include <vector>

#include "exceptions.h"
#include "parse_text.h"

namespace standin {

namespace {

// Runs of spaces yield empty parts, which are dropped, so extra spaces do not change the word
// count the branches test.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    for (const auto part : split(text, ' ')) {
        if (!part.empty()) out.push_back(part);
    }
    return out;
}

// What follows the first word, so that a bstr value may hold spaces.
std::string_view rest(std::string_view command) {
    // For "read  1:P=a b", start is 0 and gap is 4; the next non-space is at 6, so the result is
    // "1:P=a b". A single word, or one followed by spaces alone, gives an empty view.
    const size_t start = command.find_first_not_of(' ');
    const size_t gap = command.find(' ', start);
    if (gap == std::string_view::npos) return {};
    return command.substr(command.find_first_not_of(' ', gap) == std::string_view::npos
                              ? command.size()
                              : command.find_first_not_of(' ', gap));
}

bool run(std::string_view command, ServerContext& context, ControlActions& actions) {
    const auto w = words(command);
    if (w.empty()) return false;
    const std::string_view verb = w[0];
    if (verb == "raise" && w.size() == 1) {
        actions.raise();
    } else if (verb == "quit" && w.size() == 1) {
        actions.quit();
    } else if (verb == "report" && w.size() == 1) {
        context.live.report();
    } else if (verb == "refuse-puts" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
        context.sheet.setRefusePuts(w[1] == "on");
    } else if (verb == "delay-ms" && w.size() == 2) {
        context.sheet.setDelayMs(parseInt(w[1], 0, 600'000, "delay-ms"));
    } else if (verb == "paint-ms" && w.size() == 2) {
        context.sheet.setPaintMs(parseInt(w[1], 0, 600'000, "paint-ms"));
    } else if (verb == "reject-calls" && w.size() == 2) {
        context.sheet.setRejectCalls(parseInt(w[1], 0, INT_MAX, "reject-calls"));
    } else if (verb == "set" && w.size() == 4) {
        const int chart = parseInt(w[1], 1, context.sheet.chartCount(), "chart");
        // Both angles are parsed before the sheet is touched, so a bad elevation does not leave a
        // new rotation behind.
        const ChartAngles angles{parseInt(w[2], kMinRotation, kMaxRotation, "rotation"),
                                 parseInt(w[3], kMinElevation, kMaxElevation, "elevation")};
        context.sheet.setAngles(chart, angles);
    } else if (verb == "hang" && w.size() == 2) {
        context.sheet.hang(memberName(w[1]));
    } else if (verb == "raise-on" && w.size() == 2) {
        context.sheet.raiseOn(memberName(w[1]));
    } else if (verb == "deferred-error" && w.size() == 2 && w[1] == "off") {
        // Has to stand before the general branch, which would hand the word "off" to the parser.
        context.sheet.setDeferredError({});
    } else if (verb == "deferred-error" && w.size() == 2) {
        context.sheet.setDeferredError(parseDeferredError(w[1]));
    } else if (verb == "go-on" && w.size() == 1) {
        context.sheet.goOn();
    } else if (verb == "read" && w.size() == 2 && w[1] == "clear") {
        // Tested ahead of the override form, whose condition "read clear" would meet too.
        context.sheet.clearReadOverrides();
    } else if (verb == "read" && w.size() >= 2) {
        context.sheet.addReadOverride(parseReadOverride(rest(command)));
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool runControlCommand(std::string_view command, ServerContext& context, ControlActions& actions) {
    try {
        return run(command, context, actions);
    } catch (const ocutwin::Exception&) {
        return false;
    }
}

}  // namespace standin
