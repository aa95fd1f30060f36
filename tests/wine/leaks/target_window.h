// The window in front at set-up: a plain popup of this process, resized between set-ups.
#pragma once

#include <windows.h>

namespace ocutwin::test {

class TargetWindow {
  public:
    TargetWindow();
    TargetWindow(const TargetWindow&) = delete;
    TargetWindow& operator=(const TargetWindow&) = delete;
    ~TargetWindow();

    HWND handle() const { return hwnd_; }
    // Moves it to (0, 0) at that outer size and brings it to the front.
    void placeInFront(int width, int height);

  private:
    HWND hwnd_ = nullptr;
};

}  // namespace ocutwin::test
