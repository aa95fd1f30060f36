// One JSON object per output line, so that the Python side reads every command the same way.
// Text goes out as UTF-8 bytes straight to the standard output handle: the console code page
// plays no part.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "utf16.h"

namespace wintool {

using ocutwin::utf8ToWide;
using ocutwin::wideToUtf8;

class JsonLine {
  public:
    JsonLine& text(const char* key, const std::wstring& value);
    JsonLine& number(const char* key, long long value);
    JsonLine& flag(const char* key, bool value);
    JsonLine& handle(const char* key, HWND value);
    JsonLine& rect(const char* key, const RECT& value);
    JsonLine& numbers(const char* key, const std::vector<long long>& values);
    // Writes the line and a newline to the standard output.
    void print();

  private:
    void key(const char* name);
    std::string body_;
};

// Diagnostics for a human, on the standard error.
void complain(const std::string& message);

}  // namespace wintool
