// The last resort of a close that waits for a call into another process: once armed, the
// process ends with exit code 0 when the grace runs out, whatever the one thread is waiting for.
// An orderly end before then makes it moot.
#pragma once

#include <windows.h>

namespace ocutwin {

class ExitDeadline {
  public:
    ExitDeadline() = default;
    ~ExitDeadline();
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // Starts the count once; later calls change nothing.
    void arm(DWORD graceMs) noexcept;
    bool armed() const noexcept { return thread_ != nullptr; }

  private:
    static DWORD WINAPI run(void* graceMs);
    HANDLE thread_ = nullptr;
};

}  // namespace ocutwin
