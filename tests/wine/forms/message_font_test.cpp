// The error box draws its text in the system's message font. A prefix without a Japanese font
// behind that font draws every Japanese character as the same empty box (the font's missing
// glyph), so the errors read "OLE □□□". The harness maps the font the message font links to.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dib_canvas.h"

namespace {

// The pixels of one character drawn black on white in the font.
std::vector<std::uint32_t> drawn(HFONT font, const std::wstring& text) {
    constexpr int kSize = 48;
    const ocutwin::testing::DibCanvas canvas(kSize, kSize);
    const HDC dc = canvas.dc();
    const HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, kSize, kSize};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 4, 4, text.c_str(), static_cast<int>(text.size()));
    std::vector<std::uint32_t> pixels = canvas.pixels();
    SelectObject(dc, oldFont);
    return pixels;
}

TEST(MessageFont, DrawsJapaneseCharactersAsThemselves) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    ASSERT_NE(font, nullptr);
    // A private-use character no font here has: drawn as the missing glyph.
    const auto missing = drawn(font, L"\uE000");
    // From the boxes' texts: "OLE エラー", "は整数ではありません".
    for (const wchar_t* text : {L"エ", L"ラ", L"整", L"数"}) {
        const auto shown = drawn(font, text);
        EXPECT_NE(shown, missing) << "drawn as an empty box in the message font";
        EXPECT_NE(shown, drawn(font, L" ")) << "not drawn at all";
    }
    EXPECT_NE(drawn(font, L"エ"), drawn(font, L"ラ"));
    DeleteObject(font);
}

}  // namespace
