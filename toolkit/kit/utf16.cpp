/*
 * Converts text between UTF-8 and UTF-16 by calling the Windows converter twice, first to measure
 * and then to fill a string of that size. A window's text is read as UTF-16 and goes through the
 * same path.
 */
#include "utf16.h"

#include <windows.h>

namespace ocutwin {

std::wstring utf8ToWide(std::string_view utf8) {
    // The converter rejects a length of zero, so empty text returns before it.
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string wideToUtf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                        nullptr, nullptr);
    return utf8;
}

std::string windowTextUtf8(void* hwnd) {
    const HWND window = static_cast<HWND>(hwnd);
    const int length = GetWindowTextLengthW(window);
    // One place more than the length, for the null GetWindowTextW writes: 5 characters need 6.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return wideToUtf8(text);
}

}  // namespace ocutwin
