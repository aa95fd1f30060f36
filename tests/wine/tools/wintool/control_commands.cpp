// Text as other programs measure it: where an edit control puts each character, and the extent
// of a text in a font made here.
#include <windows.h>

#include <string>
#include <vector>

#include "wintool.h"

namespace wintool {

// Where an edit control puts each character of a text (EM_POSFROMCHAR, x in its client area):
// the advances of its own font, readable from another process. The control's text is put back
// afterwards.
int editAdvancesCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND edit = args.window(0);
    const std::wstring probe = args.at(1, "text");
    if (!IsWindow(edit)) return 1;
    const std::wstring before = windowText(edit);
    DWORD_PTR ignored = 0;
    const auto send = [&](UINT msg, WPARAM wp, LPARAM lp) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(edit, msg, wp, lp, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &answer);
        return answer;
    };
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(probe.c_str()),
                        SMTO_ABORTIFHUNG, kMessageTimeoutMs, &ignored);
    send(EM_SETSEL, 0, 0);
    send(EM_SCROLLCARET, 0, 0);
    std::vector<long long> xs;
    for (size_t i = 0; i < probe.size(); ++i)
        xs.push_back(static_cast<short>(LOWORD(send(EM_POSFROMCHAR, i, 0))));
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(before.c_str()),
                        SMTO_ABORTIFHUNG, kMessageTimeoutMs, &ignored);
    JsonLine().handle("hwnd", edit).numbers("x", xs).print();
    return 0;
}

// The height of a text in a font made to that description, as GetTextExtentPoint32 measures it
// on the screen: what a form scaled by its text height measured.
int textExtentCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const std::wstring face = args.at(0, "face");
    const auto height = static_cast<int>(args.numberAt(1, "height"));
    const auto charset = static_cast<BYTE>(args.number(L"charset", DEFAULT_CHARSET));
    const std::wstring text = args.option(L"text", L"0");
    const HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    if (!font) return 1;
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    std::vector<INT> extents(text.size());
    const BOOL measured = GetTextExtentExPointW(screen, text.c_str(), static_cast<int>(text.size()),
                                                0, nullptr, extents.data(), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    if (!measured) return 1;
    JsonLine()
        .number("width", size.cx)
        .number("height", size.cy)
        .numbers("ends", std::vector<long long>(extents.begin(), extents.end()))
        .print();
    return 0;
}

}  // namespace wintool
