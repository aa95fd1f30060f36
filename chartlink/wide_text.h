// UTF-8 inside the program, UTF-16 at the API.
#pragma once

#include <string>

namespace ocutwin {

std::wstring toUtf16(const std::string& utf8);
std::string toUtf8(const wchar_t* utf16, std::size_t length);
std::string toUtf8(const std::wstring& utf16);

}  // namespace ocutwin
