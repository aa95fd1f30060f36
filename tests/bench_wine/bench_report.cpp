/*
 * Prints each row with its label padded to one shared width, so that the figures line up. Headings
 * and rows are flushed at once, so those already printed survive a later failure.
 */
#include "bench_report.h"

#include <cstdio>

namespace ocutwin::bench {

namespace {
// A minimum: a longer label is not cut but pushes its figures to the right.
constexpr int kLabelWidth = 52;
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void printHeading(const std::string& text) {
    std::printf("\n== %s\n", text.c_str());
    std::fflush(stdout);
}

void printSummaryHeader() {
    std::printf("%-*s %9s %9s %9s %9s\n", kLabelWidth, "", "median ms", "p90 ms", "min ms",
                "max ms");
}

void printSummary(const std::string& label, const Summary& s) {
    std::printf("%-*s %9.3f %9.3f %9.3f %9.3f\n", kLabelWidth, label.c_str(), s.median, s.p90,
                s.min, s.max);
    std::fflush(stdout);
}

void printLine(const std::string& label, const std::string& value) {
    std::printf("%-*s %s\n", kLabelWidth, label.c_str(), value.c_str());
    std::fflush(stdout);
}

std::string allocationText(const AllocationCounts& counts, long heapBefore, long heapAfter) {
    std::string text = "operator new " + std::to_string(counts.operatorNew) +
                       ", runtime heap calls " + std::to_string(counts.runtimeHeap);
    // Either reading may be -1, which would make the difference meaningless.
    if (heapBefore < 0 || heapAfter < 0) return text + ", heap blocks: not walkable";
    const long change = heapAfter - heapBefore;
    // to_string supplies the minus itself: 100 then 103 gives "+3", 103 then 100 gives "-3".
    return text + ", heap blocks in use " + (change >= 0 ? "+" : "") + std::to_string(change);
}

}  // namespace ocutwin::bench
