#include "exit_deadline.h"

#include <cstdint>

namespace ocutwin {

void ExitDeadline::arm(DWORD graceMs) noexcept {
    if (thread_) return;
    thread_ = UniqueHandle(
        CreateThread(nullptr, 0, &ExitDeadline::run,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(graceMs)), 0, nullptr));
}

DWORD WINAPI ExitDeadline::run(void* graceMs) {
    Sleep(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(graceMs)));
    // Not ExitProcess: its clean-up would wait for locks the stuck thread holds.
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}

}  // namespace ocutwin
