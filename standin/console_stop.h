// Ctrl+C or a closed console (when started from one) leaves the way "quit" does, so that the
// registration is taken back. Best effort: the system gives a closing console a few seconds.
#pragma once

#include <windows.h>

namespace standin {

class ConsoleStop {
  public:
    explicit ConsoleStop(HWND window);
    ConsoleStop(const ConsoleStop&) = delete;
    ConsoleStop& operator=(const ConsoleStop&) = delete;
    // Marks the clean-up done: a waiting handler lets the system go on.
    ~ConsoleStop();
};

}  // namespace standin
