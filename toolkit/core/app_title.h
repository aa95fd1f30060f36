// The application's title, which is also its taskbar caption: taken from the executable's name.
// Portable so that the rule is tested natively; Windows lower-cases the rest of the alphabet.
#pragma once

#include <string>

namespace ocutwin {

// The file name without its directory ("/" or "\"), cut at its first ".", with every character
// after the first lower-cased. Only ASCII letters are lower-cased here; any other UTF-8
// character passes through whole.
std::string applicationTitle(const std::string& exePathUtf8);

// Byte length of the UTF-8 character that starts at text[0] (1 for an empty or broken start),
// never more than text's length.
std::size_t utf8CharLength(const std::string& text);

}  // namespace ocutwin
