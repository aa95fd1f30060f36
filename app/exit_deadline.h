// The last resort of a close that waits for a call into another process: once armed, the
// process ends with exit code 0 when the grace runs out, whatever the one thread is waiting for.
// An orderly end before then makes it moot.
#pragma once

#include <windows.h>

#include "unique_handle.h"

namespace ocutwin {

class ExitDeadline {
  public:
    ExitDeadline() = default;
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // Starts the count once; later calls change nothing.
    void arm(DWORD graceMs) noexcept;
    bool armed() const noexcept { return static_cast<bool>(thread_); }

  private:
    static DWORD WINAPI run(void* graceMs);
    // The count goes on to the end: an orderly exit ends the thread with the process, and a
    // destruction that itself waits on the hung call is what the deadline is for. Destruction
    // only closes the handle.
    UniqueHandle thread_;
};

}  // namespace ocutwin
