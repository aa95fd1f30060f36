#include "link_test_support.h"

#include "error_text.h"

namespace ocutwin::test {

std::string systemMessageText(HRESULT hr) {
    wchar_t text[2048];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(hr), 0, text,
                                        static_cast<DWORD>(std::size(text)), nullptr);
    if (length == 0) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                          nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), bytes, nullptr,
                        nullptr);
    return utf8;
}

std::string expectedOleMessage(HRESULT hr) {
    return oleSysErrorMessage(hr, systemMessageText(hr));
}

}  // namespace ocutwin::test
