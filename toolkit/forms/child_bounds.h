// How a child control tells its parent that its size or position changed, whoever changed it:
// a parent that lays out or scrolls by its children's extent (the scroll box) listens for this
// message and need not be wired to each child.
#pragma once

#include <windows.h>

namespace ocutwin {

inline UINT childBoundsChangedMessage() {
    static const UINT message = RegisterWindowMessageW(L"ocutwin.childBoundsChanged");
    return message;
}

// Sent (not posted) so that the parent's layout is current when the resize returns.
inline void notifyParentOfBounds(HWND child) {
    const HWND parent = GetParent(child);
    if (parent)
        SendMessageW(parent, childBoundsChangedMessage(), reinterpret_cast<WPARAM>(child), 0);
}

}  // namespace ocutwin
