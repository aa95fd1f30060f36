/*
 * Asks the system for the text of an HRESULT and builds from it the message that the tests compare
 * with a raised error.
 */
#include "link_test_support.h"

#include "error_text.h"
#include "utf16.h"

namespace ocutwin::test {

std::string systemMessageText(HRESULT hr) {
    wchar_t text[2048];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(hr), 0, text,
                                        static_cast<DWORD>(std::size(text)), nullptr);
    // Zero also covers a text too long for the buffer, not just a missing one.
    if (length == 0) return {};
    return wideToUtf8({text, length});
}

std::string expectedOleMessage(HRESULT hr) {
    return oleSysErrorMessage(hr, systemMessageText(hr));
}

}  // namespace ocutwin::test
