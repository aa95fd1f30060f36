// Processes: the system's resource counts of one, the system's text for an HRESULT, and a
// program started as a shortcut starts it.
#include <windows.h>

#include <string>

#include "unique_handle.h"
#include "wintool.h"

namespace wintool {
namespace {

bool isBlankOrControl(wchar_t c) {
    return c <= L' ' || c == 0x7F;
}

std::wstring quoted(const std::wstring& path) {
    return L"\"" + path + L"\"";
}

}  // namespace

// The system's own counts. Wine (8.0) answers 0 for all three, so under Wine they prove
// nothing; the leak tests count objects themselves (tests/fixtures).
int resourcesCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const auto pid = static_cast<DWORD>(args.numberAt(0, "pid"));
    const ocutwin::UniqueHandle process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process.get()) return 1;
    DWORD handles = 0;
    const BOOL haveHandles = GetProcessHandleCount(process.get(), &handles);
    JsonLine()
        .number("pid", pid)
        .number("gdi", GetGuiResources(process.get(), GR_GDIOBJECTS))
        .number("user", GetGuiResources(process.get(), GR_USEROBJECTS))
        .number("handles", haveHandles ? static_cast<long long>(handles) : -1)
        .print();
    return 0;
}

// The system's text for an HRESULT as this prefix gives it, the message an automation error
// carries (trailing blanks and control characters trimmed, then one final "." dropped; the
// code in hexadecimal when nothing is left) and the text the error box shows for it (a "."
// added after a last character greater than ".").
int hrTextCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const auto hr = static_cast<DWORD>(args.numberAt(0, "hresult"));
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, hr, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::wstring system = n && buffer ? std::wstring(buffer, n) : std::wstring();
    if (buffer) LocalFree(buffer);

    std::wstring message = system;
    while (!message.empty() && isBlankOrControl(message.back())) message.pop_back();
    if (!message.empty() && message.back() == L'.') message.pop_back();
    if (message.empty()) {
        wchar_t code[16];
        swprintf(code, 16, L"%08X", static_cast<unsigned>(hr));
        message = std::wstring(L"OLE エラー ") + code;
    }
    const std::wstring box = message.back() > L'.' ? message + L"." : message;
    JsonLine().text("system", system).text("message", message).text("box", box).print();
    return 0;
}

// Starts a program the way a shortcut set to "Maximised" or "Minimised" does: CreateProcess with
// STARTF_USESHOWWINDOW and that show command. Prints the child's pid, then waits for it and ends
// with its exit code. The child lives in a job that is killed when this process goes, so that a
// test stopping the launcher stops the program too.
int launchCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const std::wstring exe = args.at(0, "program");
    const auto show = static_cast<WORD>(args.number(L"show", SW_SHOWNORMAL));

    const ocutwin::UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job.get()) {
        complain("CreateJobObject failed");
        return 1;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    PROCESS_INFORMATION info{};
    std::wstring commandLine = quoted(exe);
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &info)) {
        complain("CreateProcess failed: " + std::to_string(GetLastError()));
        return 1;
    }
    const ocutwin::UniqueHandle process(info.hProcess);
    const ocutwin::UniqueHandle thread(info.hThread);
    AssignProcessToJobObject(job.get(), process.get());
    ResumeThread(thread.get());
    JsonLine().number("pid", info.dwProcessId).number("show", show).print();

    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

}  // namespace wintool
