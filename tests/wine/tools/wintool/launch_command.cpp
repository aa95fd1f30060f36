#include <windows.h>

#include <string>

#include "args.h"
#include "commands.h"
#include "output.h"
#include "unique_handle.h"

namespace wintool {
namespace {

std::wstring quoted(const std::wstring& path) {
    return L"\"" + path + L"\"";
}

}  // namespace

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
