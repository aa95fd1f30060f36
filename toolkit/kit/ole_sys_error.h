// The automation error: a failing HRESULT with the system's text for it.
#pragma once

#include <windows.h>

#include <string>

namespace ocutwin {

// The system's text for hr (FormatMessage, language 0), trimmed as the error shows it;
// "OLE エラー XXXXXXXX" when the system has none.
std::string oleSysErrorMessageFor(HRESULT hr);

// Throws EOleSysError for hr, help context 0.
[[noreturn]] void throwOleSysError(HRESULT hr);

// Throws EOleSysError when hr is negative.
inline void checkOle(HRESULT hr) {
    if (FAILED(hr)) throwOleSysError(hr);
}

}  // namespace ocutwin
