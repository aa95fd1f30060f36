#include "error_text.h"

#include <cstdio>

namespace ocutwin {
namespace {

// UTF-8 keeps every byte of a multi-byte sequence at 0x80 or above, so looking at single
// bytes never cuts into a character here.
bool isBlankOrControl(unsigned char c) {
    return c <= 0x20 || c == 0x7F;
}

std::string hex8(std::int32_t value) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value));
    return digits;
}

}  // namespace

std::string oleSysErrorMessage(std::int32_t hr, const std::string& systemTextUtf8) {
    std::string text = systemTextUtf8;
    while (!text.empty() && isBlankOrControl(static_cast<unsigned char>(text.back())))
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text.empty()) return "OLE エラー " + hex8(hr);
    return text;
}

std::string errorDisplayText(const std::string& message) {
    if (message.empty()) return message;
    // The last byte stands for the last character: an ASCII byte is the character itself,
    // and any byte of a multi-byte sequence (0x80 and up) belongs to a character beyond ".",
    // as does that character. Compared unsigned so that "。" counts as greater.
    const auto last = static_cast<unsigned char>(message.back());
    return last > static_cast<unsigned char>('.') ? message + "." : message;
}

std::string conversionErrorMessage(const std::string& text) {
    return "'" + text + "' は整数ではありません";
}

}  // namespace ocutwin
