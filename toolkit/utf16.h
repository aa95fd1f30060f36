// UTF-8 inside the program, UTF-16 at the window API.
#pragma once

#include <string>

namespace ocutwin {

std::wstring utf8ToWide(const std::string& utf8);
std::string wideToUtf8(const std::wstring& wide);

// The text of a window (GetWindowTextW), as UTF-8.
std::string windowTextUtf8(void* hwnd);

}  // namespace ocutwin
