// Counts the heap allocations this executable makes, so that a benchmark can say how many a
// stretch of work cost:
// - every form of the global operator new, replaced here;
// - the C runtime's malloc, calloc, realloc, _strdup and _wcsdup, and HeapAlloc and HeapReAlloc,
//   as far as the exe imports them: their import slots are pointed at counting wrappers, which
//   covers our code, libstdc++ and the MinGW runtime (operator new shows up here too).
// What the system DLLs (GDI, USER, COM, the X11 driver) allocate inside themselves is not seen
// call by call; heapBusyBlocks() shows their net growth over all of the process's heaps.
#pragma once

#include <string>
#include <vector>

namespace ocutwin::bench {

struct AllocationCounts {
    long operatorNew = 0;  // operator new and new[], every form
    long runtimeHeap = 0;  // malloc family and HeapAlloc/HeapReAlloc through the import table
};

// Patches the import slots once; returns the names of the functions it now counts.
std::vector<std::string> countRuntimeAllocations();

AllocationCounts allocationCounts() noexcept;
AllocationCounts operator-(const AllocationCounts& later, const AllocationCounts& earlier) noexcept;

// Makes one operator new and one malloc and checks that both counters saw them (the runtime
// heap counter twice: operator new goes through malloc).
bool allocationCountingWorks();

// Blocks in use over every heap of the process (GetProcessHeaps, HeapWalk); -1 if a heap
// cannot be walked.
long heapBusyBlocks() noexcept;

}  // namespace ocutwin::bench
