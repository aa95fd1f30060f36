// Which system icon a message box shows. Icon handles do not cross processes under Wine, so
// the icon is recognised by its pixels: the icon control's part of the screen against each
// system icon drawn here on the same background.
#pragma once

#include <windows.h>

#include <string>

namespace wintool {

// "error", "warning", "information", "question", or "" when none matches.
std::wstring systemIconShown(HWND iconControl);

}  // namespace wintool
