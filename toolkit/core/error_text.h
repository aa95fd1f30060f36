// Message texts shared by the automation link, the shift parser and the error display.
// Portable: the system's own text is fetched by the caller and handed in as UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace ocutwin {

// The message of an automation error: the system's text for hr with trailing blanks and
// control characters trimmed and then one final "." dropped (the error display adds its own).
// When nothing is left, "OLE エラー " and hr as eight upper-case hexadecimal digits.
std::string oleSysErrorMessage(std::int32_t hr, const std::string& systemTextUtf8);

// The text the error box shows for a message: "." is added when the last character compares
// greater than "." (so not after ".", "!", ",", "-", ")" or a blank); nothing for an empty one.
std::string errorDisplayText(const std::string& message);

// The message of a text that is not an integer.
std::string conversionErrorMessage(const std::string& text);

}  // namespace ocutwin
