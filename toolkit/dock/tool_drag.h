// The drag of a tool window, run as a modal loop the way classic toolbars do it: the window
// takes the mouse capture and this loop reads the thread's messages itself until the button
// goes up. Keys never reach the focused control meanwhile, so Esc (cancel) and Ctrl (no
// docking) work wherever the focus is. Other messages (paint, timers) are dispatched as usual.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace ocutwin {

struct DragTarget {
    bool docked = false;
    RECT outline{};   // screen coordinates of the window at the drop
    int dockPos = 0;  // when docked
};

// Where the window would go with the pointer at `cursor` (screen) and Ctrl held or not.
using DragResolver = std::function<DragTarget(POINT cursor, bool ctrlDown)>;

// Runs the drag from `start` (screen). Returns the drop target, or nothing when the pointer
// never moved past the drag threshold, Esc or the right button cancelled, or the capture went.
std::optional<DragTarget> runToolDrag(HWND captureWindow, POINT start, const DragResolver& resolve);

// True while runToolDrag runs on this thread: the drag owns the keyboard then.
bool toolDragInProgress();

}  // namespace ocutwin
