// What the shell tests share: pumping messages through the application's loop for a while, and
// a watcher that reads and closes the message boxes this thread shows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ocutwin::testing {

// Runs the application's message handling until pred holds or the time is up; true if it held.
bool pumpUntil(const std::function<bool()>& pred, DWORD timeoutMs);
void pumpFor(DWORD ms);

struct SeenBox {
    std::wstring caption;
    std::wstring text;
    HWND owner = nullptr;
    bool errorIcon = false;
    bool okOnly = false;
    // The enabled state of each watched window while the box was up.
    std::vector<bool> watchedEnabled;
};

// True while this thread shows a message box.
bool messageBoxShown();

// While it lives, every message box this thread shows is read and then, after holdMs, closed
// with OK. One at
// a time.
class MessageBoxWatcher {
  public:
    explicit MessageBoxWatcher(std::vector<HWND> watched = {}, DWORD holdMs = 0);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    const std::vector<SeenBox>& boxes() const;
};

}  // namespace ocutwin::testing
