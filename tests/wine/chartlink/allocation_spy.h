// Watches the COM task allocator, which also holds BSTRs when the BSTR cache is off
// (OANOCACHE, set by the test's environment), so that a string nobody freed shows.
#pragma once

#include <ole2.h>

#include <cstddef>
#include <set>

namespace ocutwin::test {

class AllocationSpy : public IMallocSpy {
  public:
    // Blocks allocated while watching and not yet freed.
    std::size_t outstanding() const { return live_.size(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override { return size; }
    void* STDMETHODCALLTYPE PostAlloc(void* block) override;
    void* STDMETHODCALLTYPE PreFree(void* block, BOOL spied) override;
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* block, SIZE_T size, void** newRequest,
                                        BOOL spied) override;
    void* STDMETHODCALLTYPE PostRealloc(void* block, BOOL spied) override;
    void* STDMETHODCALLTYPE PreGetSize(void* block, BOOL) override { return block; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T size, BOOL) override { return size; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* block, BOOL) override { return block; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

  private:
    std::set<void*> live_;
};

// Registers the spy for its lifetime. The spy itself must outlive every block it saw.
class SpyRegistration {
  public:
    explicit SpyRegistration(AllocationSpy& spy);
    ~SpyRegistration();
    SpyRegistration(const SpyRegistration&) = delete;
    SpyRegistration& operator=(const SpyRegistration&) = delete;
    HRESULT result() const { return result_; }

  private:
    HRESULT result_;
};

// Whether the BSTR cache is off in this process, so that BSTRs go through the spy.
bool bstrCacheOff();

}  // namespace ocutwin::test
