// The command line after the command's name: options "--name value" or "--flag", and the rest
// in order. Numbers take C's prefixes (0x for hexadecimal).
#pragma once

#include <windows.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace wintool {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Args {
  public:
    // Options named in flags take no value; every other "--name" takes the next argument.
    Args(int argc, wchar_t** argv, std::vector<std::wstring> flags = {});

    bool has(const std::wstring& name) const { return options_.count(name) != 0; }
    std::wstring option(const std::wstring& name, const std::wstring& fallback = L"") const;
    long long number(const std::wstring& name, long long fallback) const;

    const std::vector<std::wstring>& positional() const { return positional_; }
    // The positional argument at i; UsageError when missing.
    const std::wstring& at(size_t i, const char* what) const;
    HWND window(size_t i) const;
    long long numberAt(size_t i, const char* what) const;

  private:
    std::map<std::wstring, std::wstring> options_;
    std::vector<std::wstring> positional_;
};

long long parseNumber(const std::wstring& text, const char* what);

}  // namespace wintool
