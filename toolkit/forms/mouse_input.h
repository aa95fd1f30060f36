// What a control's mouse events carry: the button and the state of the modifier keys and mouse
// buttons at the time of the message.
#pragma once

#include <windows.h>

namespace ocutwin {

enum class MouseButton { Left, Right, Middle };

// Bits of the shift state.
namespace shift_state {
constexpr unsigned Shift = 1u << 0;
constexpr unsigned Alt = 1u << 1;
constexpr unsigned Ctrl = 1u << 2;
constexpr unsigned Left = 1u << 3;
constexpr unsigned Right = 1u << 4;
constexpr unsigned Middle = 1u << 5;
constexpr unsigned Double = 1u << 6;  // the button-down of a double-click
}  // namespace shift_state

// The shift state of a mouse message's wParam (MK_ flags); Alt is not in it and is read from
// the keyboard state.
inline unsigned shiftStateOf(WPARAM keys, bool doubleClick = false) {
    unsigned state = 0;
    if (keys & MK_SHIFT) state |= shift_state::Shift;
    if (keys & MK_CONTROL) state |= shift_state::Ctrl;
    if (keys & MK_LBUTTON) state |= shift_state::Left;
    if (keys & MK_RBUTTON) state |= shift_state::Right;
    if (keys & MK_MBUTTON) state |= shift_state::Middle;
    if (GetKeyState(VK_MENU) < 0) state |= shift_state::Alt;
    if (doubleClick) state |= shift_state::Double;
    return state;
}

}  // namespace ocutwin
