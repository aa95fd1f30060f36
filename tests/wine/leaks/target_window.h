// The window in front at set-up: a plain popup of this process, resized between set-ups.
#pragma once

#include "window_base.h"

namespace ocutwin::test {

class TargetWindow : public WindowBase {
  public:
    TargetWindow();

    // Moves it to (0, 0) at that outer size and brings it to the front.
    void placeInFront(int width, int height);
};

}  // namespace ocutwin::test
