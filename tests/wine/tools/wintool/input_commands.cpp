// Messages into other programs' windows: texts set, messages posted and sent, windows placed,
// and commands to the stand-in spreadsheet.
#include <windows.h>

#include "wintool.h"

namespace wintool {
namespace {

// HWND MSG WPARAM LPARAM, as post and send take them.
struct Message {
    HWND window;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

Message messageFrom(const Args& args) {
    return {args.window(0), static_cast<UINT>(args.numberAt(1, "message")),
            static_cast<WPARAM>(args.numberAt(2, "wparam")),
            static_cast<LPARAM>(args.numberAt(3, "lparam"))};
}

// The stand-in spreadsheet takes test commands as UTF-8 text in WM_COPYDATA.
constexpr ULONG_PTR kStandinCommandTag = 0x4F43;
constexpr UINT kStandinTimeoutMs = 10000;

}  // namespace

int setTextCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    // The text arrives as UTF-16 already: Wine converts the UTF-8 command line for us.
    const std::wstring text = args.positional().size() > 1 ? args.at(1, "text") : L"";
    DWORD_PTR result = 0;
    if (!IsWindow(window) ||
        !SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_ABORTIFHUNG, kMessageTimeoutMs, &result))
        return 1;
    JsonLine().handle("hwnd", window).text("text", windowText(window)).print();
    return result ? 0 : 1;
}

int postCommand(int argc, wchar_t** argv) {
    const Message m = messageFrom(Args(argc, argv));
    return PostMessageW(m.window, m.msg, m.wp, m.lp) ? 0 : 1;
}

int sendCommand(int argc, wchar_t** argv) {
    const Message m = messageFrom(Args(argc, argv));
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(m.window, m.msg, m.wp, m.lp, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                             &result))
        return 1;
    JsonLine().number("result", static_cast<long long>(result)).print();
    return 0;
}

// Moves and sizes another program's window, for shapes its own options do not allow
// (a zero width or height). The window keeps its place in the z-order and its activation.
int placeCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    const auto x = static_cast<int>(args.numberAt(1, "x"));
    const auto y = static_cast<int>(args.numberAt(2, "y"));
    const auto width = static_cast<int>(args.numberAt(3, "width"));
    const auto height = static_cast<int>(args.numberAt(4, "height"));
    if (!IsWindow(window) ||
        !SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE))
        return 1;
    JsonLine line;
    describe(line, window);
    line.print();
    return 0;
}
// ShowWindow from outside, as the window's own show command; prints the window afterwards.
int showCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    const auto command = static_cast<int>(args.numberAt(1, "show command"));
    if (!IsWindow(window)) return 1;
    ShowWindow(window, command);
    JsonLine line;
    describe(line, window);
    line.print();
    return 0;
}

int standinCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    std::wstring command;
    for (const auto& word : args.positional()) command += (command.empty() ? L"" : L" ") + word;
    if (command.empty()) throw UsageError("missing command");

    const HWND standin = FindWindowW(L"OcutwinStandin", nullptr);
    if (!standin) {
        complain("no stand-in window");
        return 1;
    }
    const std::string bytes = wideToUtf8(command);
    COPYDATASTRUCT data{};
    data.dwData = kStandinCommandTag;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = const_cast<char*>(bytes.data());
    DWORD_PTR result = 0;
    const bool delivered =
        SendMessageTimeoutW(standin, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                            SMTO_ABORTIFHUNG, kStandinTimeoutMs, &result) != 0;
    JsonLine()
        .handle("hwnd", standin)
        .text("command", command)
        .flag("delivered", delivered)
        .number("result", static_cast<long long>(result))
        .print();
    return delivered ? 0 : 1;
}

}  // namespace wintool
