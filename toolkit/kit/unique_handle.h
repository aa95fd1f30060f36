// Owns a kernel HANDLE (file, event, process) and closes it once. INVALID_HANDLE_VALUE, what
// CreateFile returns on failure, is held as no handle.
#pragma once

#include <windows.h>

#include "unique_owner.h"

namespace ocutwin {

struct CloseKernelHandle {
    void operator()(HANDLE h) const noexcept { CloseHandle(h); }
};

class UniqueHandle : public UniqueOwner<HANDLE, CloseKernelHandle> {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) noexcept
        : UniqueOwner(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
};

}  // namespace ocutwin
