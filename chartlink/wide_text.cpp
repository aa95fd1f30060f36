/*
 * Converts between UTF-8 and UTF-16 in two passes: the first call only measures, the second fills
 * a string of that size.
 */
#include "wide_text.h"

#include <windows.h>

namespace ocutwin {

std::wstring toUtf16(const std::string& utf8) {
    // A size of zero makes the API fail, so empty text is answered here.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The explicit size keeps embedded nulls and leaves no terminator in the result.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, result.data(), length);
    return result;
}

std::string toUtf8(const wchar_t* utf16, std::size_t length) {
    if (!utf16 || length == 0) return {};
    const int size = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16, size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, size, result.data(), bytes, nullptr, nullptr);
    return result;
}

std::string toUtf8(const std::wstring& utf16) {
    return toUtf8(utf16.data(), utf16.size());
}

}  // namespace ocutwin
