// What every wintool command shares: its command line (after the command's name: options
// "--name value" or "--flag", and the rest in order; numbers take C's prefixes, 0x for
// hexadecimal), its answer (one JSON object a line, so that the Python side reads every command
// the same way), the reading of other processes' windows, and the commands themselves.
#pragma once

#include <windows.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "utf16.h"

namespace wintool {

using ocutwin::utf8ToWide;
using ocutwin::wideToUtf8;

// --- The command line ---

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Args {
  public:
    // Options named in flags take no value; every other "--name" takes the next argument.
    Args(int argc, wchar_t** argv, std::vector<std::wstring> flags = {});

    bool has(const std::wstring& name) const { return options_.count(name) != 0; }
    std::wstring option(const std::wstring& name, const std::wstring& fallback = L"") const;
    long long number(const std::wstring& name, long long fallback) const;

    const std::vector<std::wstring>& positional() const { return positional_; }
    // The positional argument at i; UsageError when missing.
    const std::wstring& at(size_t i, const char* what) const;
    HWND window(size_t i) const;
    long long numberAt(size_t i, const char* what) const;

  private:
    std::map<std::wstring, std::wstring> options_;
    std::vector<std::wstring> positional_;
};

long long parseNumber(const std::wstring& text, const char* what);

// --- The answer ---

// Text goes out as UTF-8 bytes straight to the standard output handle: the console code page
// plays no part.
class JsonLine {
  public:
    JsonLine& text(const char* key, const std::wstring& value);
    JsonLine& number(const char* key, long long value);
    JsonLine& flag(const char* key, bool value);
    JsonLine& handle(const char* key, HWND value);
    JsonLine& rect(const char* key, const RECT& value);
    JsonLine& numbers(const char* key, const std::vector<long long>& values);
    // Writes the line and a newline to the standard output.
    void print();

  private:
    void key(const char* name);
    std::string body_;
};

// Diagnostics for a human, on the standard error.
void complain(const std::string& message);

// --- Other processes' windows ---
// Texts are fetched with WM_GETTEXT (which the system marshals across processes) under a
// time-out, so that a busy program never hangs a test.

constexpr UINT kMessageTimeoutMs = 2000;

std::wstring windowClass(HWND window);
std::wstring windowText(HWND window);
DWORD windowProcess(HWND window);

// Visible top-level windows (or every one, when includeHidden) matching the non-empty criteria.
struct WindowFilter {
    std::wstring title;
    std::wstring titleEnd;  // the title ends with this
    std::wstring className;
    DWORD pid = 0;
    bool includeHidden = false;
};
std::vector<HWND> topLevelWindows(const WindowFilter& filter);

// Every descendant of a window, parents before their children.
std::vector<HWND> descendants(HWND window);

// hwnd, pid, class, title, visible, enabled and the screen rectangle.
void describe(JsonLine& line, HWND window);

// Which system icon a message box's icon control shows: "error", "warning", "information",
// "question", or "" when none matches.
std::wstring systemIconShown(HWND iconControl);

// --- The commands ---
// Grouped by file: windows (find, wait-window, children, rect, client-origin, foreground, focus,
// screen, hit), input (settext, post, send, place, standin), controls (edit-advances,
// text-extent), msgbox, icons (caption-icon), process (resources, hrtext, launch). Each returns
// the process exit code: 0 done, 1 not found or refused.

int findCommand(int argc, wchar_t** argv);
int waitWindowCommand(int argc, wchar_t** argv);
int childrenCommand(int argc, wchar_t** argv);
int rectCommand(int argc, wchar_t** argv);
int clientOriginCommand(int argc, wchar_t** argv);
int foregroundCommand(int argc, wchar_t** argv);
int focusCommand(int argc, wchar_t** argv);
int screenCommand(int argc, wchar_t** argv);
int hitCommand(int argc, wchar_t** argv);

int setTextCommand(int argc, wchar_t** argv);
int postCommand(int argc, wchar_t** argv);
int sendCommand(int argc, wchar_t** argv);
int placeCommand(int argc, wchar_t** argv);
int showCommand(int argc, wchar_t** argv);
int standinCommand(int argc, wchar_t** argv);

int editAdvancesCommand(int argc, wchar_t** argv);
int textExtentCommand(int argc, wchar_t** argv);

int msgboxCommand(int argc, wchar_t** argv);

int captionIconCommand(int argc, wchar_t** argv);

int resourcesCommand(int argc, wchar_t** argv);
int hrTextCommand(int argc, wchar_t** argv);
int launchCommand(int argc, wchar_t** argv);

}  // namespace wintool
