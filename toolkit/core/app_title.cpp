/*
 * Derives a title from an executable's path. applicationTitle uses utf8CharLength to step over the
 * first character, whose case is kept.
 */
#include "app_title.h"

namespace ocutwin {

std::size_t utf8CharLength(const std::string& text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    // The lead byte announces the length: 0xE3 means 3 bytes. A stray continuation byte such as
    // 0x80 counts as 1.
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    // A cut-off or malformed sequence counts only its continuation bytes that are there.
    std::size_t n = 1;
    while (n < length && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

std::string applicationTitle(const std::string& exePathUtf8) {
    const std::size_t slash = exePathUtf8.find_last_of("/\\");
    std::string name = slash == std::string::npos ? exePathUtf8 : exePathUtf8.substr(slash + 1);
    // The first dot cuts, not the last: "Tool.v2.exe" gives "Tool".
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    for (std::size_t i = utf8CharLength(name); i < name.size(); ++i) {
        const char c = name[i];
        if (c >= 'A' && c <= 'Z') name[i] = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

}  // namespace ocutwin
