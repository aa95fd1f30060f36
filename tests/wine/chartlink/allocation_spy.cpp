/*
 * Tracks the live blocks of the COM task allocator: hooks that run after an allocation add the
 * address to one set and hooks that run before a free take it out, while a registration object
 * installs the spy and revokes it if installing succeeded.
 */
#include "allocation_spy.h"

namespace ocutwin::test {

HRESULT AllocationSpy::QueryInterface(REFIID iid, void** object) {
    if (iid == IID_IUnknown || iid == IID_IMallocSpy) {
        *object = static_cast<IMallocSpy*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

void* AllocationSpy::PostAlloc(void* block) {
    if (block) live_.insert(block);
    return block;
}

void* AllocationSpy::PreFree(void* block, BOOL) {
    live_.erase(block);
    return block;
}

SIZE_T AllocationSpy::PreRealloc(void* block, SIZE_T size, void** newRequest, BOOL) {
    // Reallocation may move the block, so the old address goes out here and PostRealloc adds the
    // one that comes back.
    live_.erase(block);
    *newRequest = block;
    return size;
}

void* AllocationSpy::PostRealloc(void* block, BOOL) {
    if (block) live_.insert(block);
    return block;
}

SpyRegistration::SpyRegistration(AllocationSpy& spy) : result_(CoRegisterMallocSpy(&spy)) {}

SpyRegistration::~SpyRegistration() {
    if (SUCCEEDED(result_)) CoRevokeMallocSpy();
}

bool bstrCacheOff() {
    // Without a buffer the call returns the size needed, terminator included, so a variable set to
    // an empty value still counts as set.
    return GetEnvironmentVariableW(L"OANOCACHE", nullptr, 0) != 0;
}

}  // namespace ocutwin::test
