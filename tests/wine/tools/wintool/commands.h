// The commands, grouped by file: windows (find, wait-window, children, rect, client-origin,
// foreground, focus, screen, hit), controls (edit-advances, text-extent), input (settext,
// post, send, place), msgbox, process (resources, hrtext), launch, standin and caption-icon.
// Each returns the process exit code: 0 done, 1 not found or refused.
#pragma once

#include <windows.h>

namespace wintool {

int findCommand(int argc, wchar_t** argv);
int waitWindowCommand(int argc, wchar_t** argv);
int childrenCommand(int argc, wchar_t** argv);
int rectCommand(int argc, wchar_t** argv);
int clientOriginCommand(int argc, wchar_t** argv);
int foregroundCommand(int argc, wchar_t** argv);
int focusCommand(int argc, wchar_t** argv);
int screenCommand(int argc, wchar_t** argv);
int hitCommand(int argc, wchar_t** argv);

int editAdvancesCommand(int argc, wchar_t** argv);
int textExtentCommand(int argc, wchar_t** argv);

int setTextCommand(int argc, wchar_t** argv);
int postCommand(int argc, wchar_t** argv);
int sendCommand(int argc, wchar_t** argv);
int placeCommand(int argc, wchar_t** argv);

int msgboxCommand(int argc, wchar_t** argv);

int resourcesCommand(int argc, wchar_t** argv);
int hrTextCommand(int argc, wchar_t** argv);
int launchCommand(int argc, wchar_t** argv);

int standinCommand(int argc, wchar_t** argv);

int captionIconCommand(int argc, wchar_t** argv);

}  // namespace wintool
