// Message boxes are top-level dialogs of class "#32770": a static control holds the text,
// another the icon, and the buttons carry the usual command ids.
#include <windows.h>

#include "wintool.h"

namespace wintool {
namespace {

// Looks for top-level windows of class "#32770", prints each reported one as a JSON line and, on
// request, presses its OK button. msgboxCommand polls topLevelWindows until a box turns up or the
// wait runs out, and partsOf then sorts the box's descendants into text, icon and buttons by their
// window class. The press goes to the first box found, which is also the first one printed. The
// exit code is 1 when no box is found, when it has no OK button to press, or when it is still
// visible after the press.
constexpr ULONG_PTR kSsTypeMask = 0x1F;

struct BoxParts {
    std::wstring text;
    std::wstring icon;  // which system icon, "" for none or another
    // Stays null when no button has the id IDOK, and a requested press then fails.
    HWND ok = nullptr;
    std::wstring buttons;
};

BoxParts partsOf(HWND box) {
    BoxParts parts;
    for (HWND child : descendants(box)) {
        const std::wstring cls = windowClass(child);
        if (_wcsicmp(cls.c_str(), L"Static") == 0) {
            // The low five bits of a static's style are one type number, not separate flags, so
            // they are compared as a whole: 0x50000003 & 0x1F gives 3, which is SS_ICON.
            if ((GetWindowLongW(child, GWL_STYLE) & kSsTypeMask) == SS_ICON) {
                parts.icon = systemIconShown(child);
            } else {
                const std::wstring t = windowText(child);
                if (!t.empty()) parts.text += parts.text.empty() ? t : L"\n" + t;
            }
        } else if (_wcsicmp(cls.c_str(), L"Button") == 0) {
            if (GetDlgCtrlID(child) == IDOK) parts.ok = child;
            if (!parts.buttons.empty()) parts.buttons += L",";
            parts.buttons += windowText(child);
        }
    }
    return parts;
}

}  // namespace

int msgboxCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv, {L"press", L"all"});
    WindowFilter filter;
    filter.className = L"#32770";
    filter.pid = static_cast<DWORD>(args.number(L"pid", 0));
    const ULONGLONG deadline =
        GetTickCount64() + static_cast<ULONGLONG>(args.number(L"wait-ms", 0));
    std::vector<HWND> boxes = topLevelWindows(filter);
    // With a wait of 0 the deadline has already been reached here, so the boxes are looked up just
    // once.
    while (boxes.empty() && GetTickCount64() < deadline) {
        Sleep(50);
        boxes = topLevelWindows(filter);
    }
    if (boxes.empty()) return 1;

    // Top of the z-order first: with boxes stacked, the one the user sees on top.
    const std::size_t shown = args.has(L"all") ? boxes.size() : 1;
    for (std::size_t i = 0; i < shown; ++i) {
        const BoxParts parts = partsOf(boxes[i]);
        JsonLine line;
        describe(line, boxes[i]);
        line.text("text", parts.text)
            .text("buttons", parts.buttons)
            .text("icon", parts.icon)
            .handle("owner", GetWindow(boxes[i], GW_OWNER))
            .flag("topmost", (GetWindowLongW(boxes[i], GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
            .number("count", static_cast<long long>(boxes.size()))
            .print();
    }

    const HWND box = boxes.front();
    const BoxParts parts = partsOf(box);
    if (args.has(L"press")) {
        if (parts.ok == nullptr) return 1;
        // Posted, not sent, so this call returns at once; the loop below then waits up to 5
        // seconds for the box to be destroyed or hidden.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(parts.ok));
        const ULONGLONG gone = GetTickCount64() + 5000;
        while (IsWindow(box) && IsWindowVisible(box) && GetTickCount64() < gone) Sleep(20);
        return IsWindow(box) && IsWindowVisible(box) ? 1 : 0;
    }
    return 0;
}

}  // namespace wintool
