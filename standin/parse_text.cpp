/*
 * Converts text to numbers strictly, refusing the whole input rather than reading a valid prefix,
 * and splits or compares text for the option parsers. Bad numbers end in fail(), which throws.
 */
#include "parse_text.h"

#include <cerrno>
#include <cstdlib>

#include "exceptions.h"

namespace standin {

namespace {

[[noreturn]] void fail(std::string_view what, std::string_view text) {
    throw ocutwin::EConvertError(std::string(what) + ": '" + std::string(text) + "' is not valid");
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

int parseInt(std::string_view text, int min, int max, std::string_view what) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Refuses empty text and a lone sign.
    if (i == text.size()) fail(what, text);
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') fail(what, text);
        value = value * 10 + (c - '0');
        // Checked after each digit, so value stays far below the long long limit however long the
        // text is, while the bound lies above the range of int.
        if (value > 10'000'000'000LL) fail(what, text);
    }
    if (negative) value = -value;
    if (value < min || value > max) fail(what, text);
    return static_cast<int>(value);
}

double parseReal(std::string_view text, std::string_view what) {
    const std::string copy(text);
    // strtod would skip leading blanks by itself, so they are refused here.
    if (copy.empty() || copy.front() == ' ' || copy.front() == '\t') fail(what, text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) fail(what, text);
    return value;
}

// Empty pieces are kept: "1,,2" gives three parts and empty text gives one. The parts are views
// into text, whose characters must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool equalsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace standin
