// The command line in and the answer out: arguments parsed as wintool.h describes, JSON lines
// written as UTF-8 bytes.
#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "wintool.h"

namespace wintool {

// A leading minus picks the signed parser; all other text goes through the unsigned one, so that
// the full 64-bit range is accepted and wraps into the signed result: "0xFFFFFFFFFFFFFFFF" gives
// -1. Base 0 also reads a leading 0 as octal, so "010" is 8.
long long parseNumber(const std::wstring& text, const char* what) {
    if (text.empty()) throw UsageError(std::string("empty ") + what);
    wchar_t* end = nullptr;
    const bool negative = text[0] == L'-';
    const long long value = negative ? std::wcstoll(text.c_str(), &end, 0)
                                     : static_cast<long long>(std::wcstoull(text.c_str(), &end, 0));
    // The parser stops at the first character it cannot use, so "12px" is refused at the p, and a
    // lone "-" or a word is refused at its first character.
    if (end == nullptr || *end != L'\0') throw UsageError(std::string("not a number: ") + what);
    return value;
}

// Expects argv to start after the command's name, as wmain passes it. A repeated option keeps its
// last value.
Args::Args(int argc, wchar_t** argv, std::vector<std::wstring> flags) {
    for (int i = 0; i < argc; ++i) {
        const std::wstring arg = argv[i];
        // A bare "--" is too short to name an option and stays positional, as does "-5", so
        // negative numbers need no special form.
        if (arg.size() > 2 && arg.compare(0, 2, L"--") == 0) {
            const std::wstring name = arg.substr(2);
            if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
                options_[name] = L"1";
            } else {
                if (i + 1 >= argc) throw UsageError("option without a value");
                // The next argument is taken whatever it looks like, even when it starts with
                // "--", and the loop then skips it.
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

// The fallback covers only an absent option; one given with an empty or malformed value throws
// UsageError.
long long Args::number(const std::wstring& name, long long fallback) const {
    return has(name) ? parseNumber(option(name), "option") : fallback;
}

// The reference points into this object, so it must not outlive the Args.
const std::wstring& Args::at(size_t i, const char* what) const {
    if (i >= positional_.size()) throw UsageError(std::string("missing ") + what);
    return positional_[i];
}

// Takes the plain number that JsonLine::handle prints. Whether such a window exists is left to the
// caller.
HWND Args::window(size_t i) const {
    return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(parseNumber(at(i, "window"), "window")));
}

long long Args::numberAt(size_t i, const char* what) const {
    return parseNumber(at(i, what), what);
}
namespace {

void writeRaw(DWORD which, const std::string& bytes) {
    const HANDLE out = GetStdHandle(which);
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string escaped(const std::string& utf8) {
    std::string out;
    for (const unsigned char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

}  // namespace

// An empty body_ means no member has been written yet, so the brace opens here and print closes
// it. The name goes in unescaped and must need no escaping.
void JsonLine::key(const char* name) {
    body_ += body_.empty() ? "{" : ", ";
    body_ += "\"";
    body_ += name;
    body_ += "\": ";
}

JsonLine& JsonLine::text(const char* name, const std::wstring& value) {
    key(name);
    body_ += "\"" + escaped(wideToUtf8(value)) + "\"";
    return *this;
}

JsonLine& JsonLine::number(const char* name, long long value) {
    key(name);
    body_ += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::flag(const char* name, bool value) {
    key(name);
    body_ += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::handle(const char* name, HWND value) {
    // Handles fit in 32 bits even in 64-bit processes; printed as plain numbers.
    return number(name, static_cast<long long>(reinterpret_cast<ULONG_PTR>(value)));
}

JsonLine& JsonLine::numbers(const char* name, const std::vector<long long>& values) {
    key(name);
    body_ += "[";
    for (size_t i = 0; i < values.size(); ++i) body_ += (i ? ", " : "") + std::to_string(values[i]);
    body_ += "]";
    return *this;
}

// Edges, not a size: left, top, right, bottom.
JsonLine& JsonLine::rect(const char* name, const RECT& r) {
    key(name);
    body_ += "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
             std::to_string(r.right) + ", " + std::to_string(r.bottom) + "]";
    return *this;
}

// With no members this prints {}. Clearing body_ lets the same object start a new line.
void JsonLine::print() {
    writeRaw(STD_OUTPUT_HANDLE, (body_.empty() ? std::string("{") : body_) + "}\n");
    body_.clear();
}

// Goes to standard error, which keeps messages out of the JSON on standard output.
void complain(const std::string& message) {
    writeRaw(STD_ERROR_HANDLE, "wintool: " + message + "\n");
}

void inform(const std::string& message) {
    writeRaw(STD_OUTPUT_HANDLE, message + "\n");
}

}  // namespace wintool
