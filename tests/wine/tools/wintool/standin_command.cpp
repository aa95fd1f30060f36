// The stand-in spreadsheet takes test commands as UTF-8 text in WM_COPYDATA.
#include <windows.h>

#include "args.h"
#include "commands.h"
#include "output.h"

namespace wintool {
namespace {

constexpr ULONG_PTR kStandinCommandTag = 0x4F43;
constexpr UINT kStandinTimeoutMs = 10000;

}  // namespace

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
    // The count leaves out the terminating null, so the receiver has to take the length from
    // cbData. The buffer must stay alive until the send returns.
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
