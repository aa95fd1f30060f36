// The stand-in spreadsheet: an out-of-process automation server that shows 3-D charts and
// answers the object path the program walks, logging every call so tests can check what
// arrived. Options are in README.md.
#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation_objects.h"
#include "busy_filter.h"
#include "chart_window.h"
#include "class_id.h"
#include "com_init.h"
#include "com_registrations.h"
#include "console_stop.h"
#include "exceptions.h"
#include "options.h"
#include "progid_registration.h"
#include "ready_file.h"
#include "server_context.h"
#include "system_handles.h"
#include "utf16.h"

namespace {

constexpr int kExitCodeBadOptions = 2;
constexpr int kExitCodeFailed = 1;

std::vector<std::wstring> commandLineArguments() {
    int count = 0;
    const ocutwin::LocalMemory<LPWSTR> argv(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < count; ++i) args.emplace_back(argv.get()[i]);
    return args;
}

// A GUI program has no console of its own; a parent's standard error may still be there.
void reportStartupError(const std::string& message, const std::wstring& logPath) {
    const std::string text = "standin: " + message + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
    if (!logPath.empty()) {
        try {
            standin::CallLog(logPath).line("error message=" + message);
        } catch (const ocutwin::Exception&) {
        }
    }
}

// With `paintWhenAsked` the loop takes everything but WM_PAINT: the window paints only when
// another thread asks for it (RedrawWindow with RDW_UPDATENOW sends the WM_PAINT), as does a
// spreadsheet whose thread is busy elsewhere when a client copies the screen.
bool nextMessage(MSG& msg, bool paintWhenAsked) {
    if (!paintWhenAsked) return GetMessageW(&msg, nullptr, 0, 0) > 0;
    constexpr UINT kAllButPaint = QS_ALLINPUT & ~QS_PAINT;
    while (!PeekMessageW(&msg, nullptr, 0, 0,
                         PM_REMOVE | PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, kAllButPaint, MWMO_INPUTAVAILABLE);
    }
    return msg.message != WM_QUIT;
}

int runMessageLoop(bool paintWhenAsked) {
    MSG msg;
    while (nextMessage(msg, paintWhenAsked)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int run(const standin::Options& options) {
    using namespace standin;
    const ocutwin::ComInit com;
    if (!com.succeeded()) throw ocutwin::EOleSysError("CoInitialize failed", com.result());
    const auto context = std::make_shared<ServerContext>(
        options, options.logPath.empty() ? CallLog() : CallLog(options.logPath));
    const BusyFilter busy(*context);
    ChartWindow window(options, *context);
    context->sheet.setChangeListener([&window] { window.invalidateCharts(); });
    context->sheet.setRaiseListener([&window] { window.raise(); });
    int exitCode = 0;
    {
        const ConsoleStop consoleStop(window.handle());
        std::optional<ProgIdRegistration> progId;
        if (options.registerProgId) progId.emplace(kProgId, kClassId, kDescription);
        const ComPtr<IDispatch> application = makeApplication(context);
        const ActiveObjectRegistration active(application.Get(), kClassId);
        context->log.line("ready");
        if (!options.readyPath.empty()) writeReadyFile(options.readyPath);
        if (options.foreground) window.raise();

        exitCode = runMessageLoop(options.paintWhenAsked);
        context->log.line("exit objects=" + std::to_string(context->live.count()));
    }
    context->sheet.setChangeListener(nullptr);
    context->sheet.setRaiseListener(nullptr);
    return exitCode;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    standin::Options options;
    try {
        options = standin::parseOptions(commandLineArguments());
    } catch (const ocutwin::Exception& e) {
        reportStartupError(e.message(), {});
        return kExitCodeBadOptions;
    }
    try {
        return run(options);
    } catch (const ocutwin::EOleSysError& e) {
        char code[16];
        wsprintfA(code, "%08lX", static_cast<unsigned long>(e.errorCode()));
        reportStartupError(e.message() + " (0x" + code + ")", options.logPath);
        return kExitCodeFailed;
    } catch (const ocutwin::Exception& e) {
        reportStartupError(e.message(), options.logPath);
        return kExitCodeFailed;
    }
}
