/*
 * Counts allocations in two ways: the replaced global operator new counts each call, and
 * countRuntimeAllocations redirects the executable's imports of the C runtime and heap functions
 * to counting wrappers. A caller patches first, checks with allocationCountingWorks, then
 * subtracts two allocationCounts. An ordinary new gets its memory from malloc, so with malloc
 * patched it appears in both counters. heapBusyBlocks stands apart and counts the blocks now in
 * use by walking the process heaps.
 */
#include "allocation_counter.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ocutwin::bench {
namespace {

// Atomic because any thread may allocate, and constant-initialised, so allocations by static
// constructors before main are counted properly.
std::atomic<long> operatorNewCalls{0};
std::atomic<long> runtimeHeapCalls{0};

using MallocFn = void*(__cdecl*)(std::size_t);
using CallocFn = void*(__cdecl*)(std::size_t, std::size_t);
using ReallocFn = void*(__cdecl*)(void*, std::size_t);
using StrdupFn = char*(__cdecl*)(const char*);
using WcsdupFn = wchar_t*(__cdecl*)(const wchar_t*);
using HeapAllocFn = LPVOID(WINAPI*)(HANDLE, DWORD, SIZE_T);
using HeapReAllocFn = LPVOID(WINAPI*)(HANDLE, DWORD, LPVOID, SIZE_T);

// The functions the wrappers forward to. Each stays null until its import is patched, and null
// also tells countRuntimeAllocations that the patch is still to be done.
MallocFn realMalloc = nullptr;
CallocFn realCalloc = nullptr;
ReallocFn realRealloc = nullptr;
StrdupFn realStrdup = nullptr;
WcsdupFn realWcsdup = nullptr;
HeapAllocFn realHeapAlloc = nullptr;
HeapReAllocFn realHeapReAlloc = nullptr;

// Reached only by calls through the executable's own import table; a DLL that calls malloc has its
// own table and is not counted.
void* __cdecl countingMalloc(std::size_t size) {
    ++runtimeHeapCalls;
    return realMalloc(size);
}
void* __cdecl countingCalloc(std::size_t count, std::size_t size) {
    ++runtimeHeapCalls;
    return realCalloc(count, size);
}
void* __cdecl countingRealloc(void* block, std::size_t size) {
    ++runtimeHeapCalls;
    return realRealloc(block, size);
}
char* __cdecl countingStrdup(const char* text) {
    ++runtimeHeapCalls;
    return realStrdup(text);
}
wchar_t* __cdecl countingWcsdup(const wchar_t* text) {
    ++runtimeHeapCalls;
    return realWcsdup(text);
}
// The heap calls that msvcrt makes inside malloc do not pass here, so a malloc is not counted
// twice.
LPVOID WINAPI countingHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size) {
    ++runtimeHeapCalls;
    return realHeapAlloc(heap, flags, size);
}
LPVOID WINAPI countingHeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T size) {
    ++runtimeHeapCalls;
    return realHeapReAlloc(heap, flags, block, size);
}

// Offsets in a loaded image are relative to its base address, which is what an HMODULE holds.
template <typename T>
T* at(HMODULE base, DWORD offset) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(base) + offset);
}

// Points the exe's import slot of dll!function at replacement; false when it is not imported.
template <typename Fn>
bool patchImport(const char* dll, const char* function, Fn replacement, Fn& original) {
    const HMODULE base = GetModuleHandleW(nullptr);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = at<const IMAGE_NT_HEADERS>(base, dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return false;
    // The import table ends with a descriptor whose Name is 0.
    for (auto* module = at<IMAGE_IMPORT_DESCRIPTOR>(base, imports.VirtualAddress); module->Name;
         ++module) {
        // Goes on after a match without the function too, since a DLL may have more than one
        // descriptor.
        if (lstrcmpiA(at<const char>(base, module->Name), dll) != 0) continue;
        const DWORD lookup =
            module->OriginalFirstThunk ? module->OriginalFirstThunk : module->FirstThunk;
        // Two parallel arrays: the loader has overwritten the slots with addresses, while the
        // lookup table still has the names. Both must advance together, so that a name found at
        // entry 5 belongs to slot 5.
        auto* names = at<IMAGE_THUNK_DATA>(base, lookup);
        auto* slots = at<IMAGE_THUNK_DATA>(base, module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = at<const IMAGE_IMPORT_BY_NAME>(base, names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD protection = 0;
            // The slots may lie in read-only memory, so the page is made writable for one store.
            // On failure neither the slot nor `original` has changed.
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                                &protection)) {
                return false;
            }
            // Saved before the slot changes, or a call arriving in between would reach a wrapper
            // with a null target.
            original = reinterpret_cast<Fn>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return true;
        }
    }
    return false;
}

void* allocate(std::size_t size) {
    ++operatorNewCalls;
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a usable pointer.
    if (size == 0) size = 1;
    for (;;) {
        if (void* block = std::malloc(size)) return block;
        // The handler may free some memory, so the allocation is tried again after it. The loop
        // ends with a block, with no handler installed, or with an exception from the handler. The
        // call is counted once however many tries it takes.
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// Blocks from _aligned_malloc must go back through _aligned_free, which is why the aligned forms
// of delete differ from the others.
void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    ++operatorNewCalls;
    if (size == 0) size = 1;
    for (;;) {
        if (void* block = _aligned_malloc(size, static_cast<std::size_t>(alignment))) return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

std::vector<std::string> countRuntimeAllocations() {
    std::vector<std::string> counted;
    const auto patch = [&counted](const char* dll, const char* name, auto replacement,
                                  auto& original) {
        // The test of `original` makes a second call harmless: patching again would save the
        // wrapper as its own target and recurse without end. The list therefore names only what
        // this call patched.
        if (!original && patchImport(dll, name, replacement, original)) counted.emplace_back(name);
    };
    patch("msvcrt.dll", "malloc", &countingMalloc, realMalloc);
    patch("msvcrt.dll", "calloc", &countingCalloc, realCalloc);
    patch("msvcrt.dll", "realloc", &countingRealloc, realRealloc);
    patch("msvcrt.dll", "_strdup", &countingStrdup, realStrdup);
    patch("msvcrt.dll", "_wcsdup", &countingWcsdup, realWcsdup);
    patch("kernel32.dll", "HeapAlloc", &countingHeapAlloc, realHeapAlloc);
    patch("kernel32.dll", "HeapReAlloc", &countingHeapReAlloc, realHeapReAlloc);
    return counted;
}

// Two separate loads, so while other threads allocate the pair is not one moment in time.
AllocationCounts allocationCounts() noexcept {
    return AllocationCounts{operatorNewCalls.load(), runtimeHeapCalls.load()};
}

AllocationCounts operator-(const AllocationCounts& later,
                           const AllocationCounts& earlier) noexcept {
    return AllocationCounts{later.operatorNew - earlier.operatorNew,
                            later.runtimeHeap - earlier.runtimeHeap};
}

bool allocationCountingWorks() {
    const AllocationCounts before = allocationCounts();
    // Through volatile pointers, so that the compiler cannot drop the pairs.
    void* volatile object = ::operator new(16);
    ::operator delete(object);
    void* volatile block = std::malloc(16);
    std::free(block);
    const AllocationCounts seen = allocationCounts() - before;
    // The new counts once as operator new and once as the malloc beneath it; the plain malloc adds
    // the second runtime call. This needs malloc patched beforehand and no other thread allocating
    // meanwhile.
    return seen.operatorNew == 1 && seen.runtimeHeap == 2;
}

long heapBusyBlocks() noexcept {
    // On the stack, so that measuring adds no block of its own.
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    // GetProcessHeaps returns the number needed when the array is too small, so more than 256
    // heaps gives -1 and not a partial count.
    if (count == 0 || count > 256) return -1;
    long busy = 0;
    for (DWORD i = 0; i < count; ++i) {
        // Keeps other threads from changing the heap between two steps of the walk.
        if (!HeapLock(heaps[i])) return -1;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++busy;
        }
        // HeapWalk returns false both at the end and on an error, and only the last error tells
        // them apart. It is read before HeapUnlock, which could overwrite it.
        const bool walkedToTheEnd = GetLastError() == ERROR_NO_MORE_ITEMS;
        HeapUnlock(heaps[i]);
        if (!walkedToTheEnd) return -1;
    }
    return busy;
}

}  // namespace ocutwin::bench

// The global allocation functions of this executable, every form, counting each call.
void* operator new(std::size_t size) {
    return ocutwin::bench::allocate(size);
}
void* operator new[](std::size_t size) {
    return ocutwin::bench::allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Catches whatever leaves allocate, including an exception from the new-handler, because this
    // form must return null. The failed call has been counted all the same.
    try {
        return ocutwin::bench::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ocutwin::bench::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return ocutwin::bench::allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return ocutwin::bench::allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return ocutwin::bench::allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return ocutwin::bench::allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// Must match allocate: blocks from malloc are released with free. Releases are not counted.
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
// The aligned counterparts of allocateAligned; passing such a block to free would corrupt the
// heap.
void operator delete(void* block, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    _aligned_free(block);
}
