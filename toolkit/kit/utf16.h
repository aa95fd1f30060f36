// UTF-8 inside the program (messages, logs, commands), UTF-16 at the Windows API.
#pragma once

#include <string>
#include <string_view>

namespace ocutwin {

std::wstring utf8ToWide(std::string_view utf8);
std::string wideToUtf8(std::wstring_view wide);

// The text of a window (GetWindowTextW), as UTF-8.
std::string windowTextUtf8(void* hwnd);

}  // namespace ocutwin
