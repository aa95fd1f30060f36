// The application's icon, as the class icon of its top-level windows (the caption and the
// taskbar show it): the exe's first icon group, the one Explorer shows for the file, at the
// system's large and small icon sizes. Null handles when the exe has no icon.
#pragma once

#include <windows.h>

namespace ocutwin {

struct ClassIcons {
    HICON large = nullptr;
    HICON small = nullptr;
};

// Loaded on the first call and kept until the process ends, as class icons must be.
const ClassIcons& applicationIcons();

}  // namespace ocutwin
