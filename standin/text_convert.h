// UTF-8 inside (log, control commands), UTF-16 at the API.
#pragma once

#include <string>
#include <string_view>

namespace standin {

std::string toUtf8(std::wstring_view text);
std::wstring toWide(std::string_view text);

}  // namespace standin
