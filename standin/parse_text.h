// Strict little parsers shared by the command line and the control commands. Failures throw
// ocutwin::EConvertError with a message naming what was wrong.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

// Optional '-' or '+', then decimal digits only, and within [min, max].
int parseInt(std::string_view text, int min, int max, std::string_view what);
// A finite or infinite number in the C locale ("20.5", "3e10", "-1"); nothing may follow it.
double parseReal(std::string_view text, std::string_view what);
std::vector<std::string_view> split(std::string_view text, char separator);
bool equalsAsciiNoCase(std::string_view a, std::string_view b);

}  // namespace standin
