// Printing the benchmarks' tables: one line a figure, aligned, to stdout.
#pragma once

#include <string>

#include "allocation_counter.h"
#include "sample_stats.h"

namespace ocutwin::bench {

void printHeading(const std::string& text);
// "<label>   <median>   <p90>   <min>   <max>" in milliseconds.
void printSummaryHeader();
void printSummary(const std::string& label, const Summary& s);
void printLine(const std::string& label, const std::string& value);
// The counts, and the change in heap blocks in use from heapBefore to heapAfter (as
// heapBusyBlocks() gave them).
std::string allocationText(const AllocationCounts& counts, long heapBefore, long heapAfter);
std::string fixed(double value, int decimals);

}  // namespace ocutwin::bench
