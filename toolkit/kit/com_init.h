// COM for the calling thread, single-threaded apartment, for the lifetime of this object: the
// one owner of CoInitialize in the tree (the program, the stand-in and the tests). Constructed
// first, so every interface and VARIANT is gone before it uninitialises.
#pragma once

#include <windows.h>

namespace ocutwin {

class ComInit {
  public:
    ComInit() noexcept;
    ~ComInit();
    ComInit(const ComInit&) = delete;
    ComInit& operator=(const ComInit&) = delete;

    // S_OK, S_FALSE (already initialised on this thread) or the failure CoInitialize gave.
    HRESULT result() const noexcept { return result_; }
    bool succeeded() const noexcept { return SUCCEEDED(result_); }

  private:
    HRESULT result_;
};

}  // namespace ocutwin
