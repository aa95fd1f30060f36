/*
 * Splits a command's arguments once, in the constructor, into named options and positional
 * arguments, all kept as text. Conversion waits until a command asks for a number or a window, and
 * goes through parseNumber, so a malformed value throws UsageError only when it is read.
 */
#include "args.h"

#include <algorithm>
#include <cwchar>

namespace wintool {

long long parseNumber(const std::wstring& text, const char* what) {
    if (text.empty()) throw UsageError(std::string("empty ") + what);
    wchar_t* end = nullptr;
    const bool negative = text[0] == L'-';
    // Base 0 reads 0x10 as 16 and 010 as 8. The unsigned parser lets a full 64-bit pattern
    // through: 0xFFFFFFFFFFFFFFFF comes back as -1.
    const long long value = negative ? std::wcstoll(text.c_str(), &end, 0)
                                     : static_cast<long long>(std::wcstoull(text.c_str(), &end, 0));
    if (end == nullptr || *end != L'\0') throw UsageError(std::string("not a number: ") + what);
    return value;
}

Args::Args(int argc, wchar_t** argv, std::vector<std::wstring> flags) {
    for (int i = 0; i < argc; ++i) {
        const std::wstring arg = argv[i];
        // A bare "--" and a negative number such as -5 both count as positional.
        if (arg.size() > 2 && arg.compare(0, 2, L"--") == 0) {
            const std::wstring name = arg.substr(2);
            if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
                options_[name] = L"1";
            } else {
                if (i + 1 >= argc) throw UsageError("option without a value");
                // The next argument is taken whatever it looks like, even with leading dashes; a
                // repeated option keeps its last value.
                options_[name] = argv[++i];
            }
        } else {
            positional_.push_back(arg);
        }
    }
}

std::wstring Args::option(const std::wstring& name, const std::wstring& fallback) const {
    const auto it = options_.find(name);
    return it == options_.end() ? fallback : it->second;
}

long long Args::number(const std::wstring& name, long long fallback) const {
    return has(name) ? parseNumber(option(name), "option") : fallback;
}

const std::wstring& Args::at(size_t i, const char* what) const {
    if (i >= positional_.size()) throw UsageError(std::string("missing ") + what);
    return positional_[i];
}

HWND Args::window(size_t i) const {
    return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(parseNumber(at(i, "window"), "window")));
}

long long Args::numberAt(size_t i, const char* what) const {
    return parseNumber(at(i, what), what);
}

}  // namespace wintool
