/*
 * Turns a failing HRESULT into the system's message and throws it as EOleSysError.
 */
#include "ole_sys_error.h"

#include "error_text.h"
#include "exceptions.h"
#include "system_handles.h"
#include "utf16.h"

namespace ocutwin {
namespace {

std::string systemText(HRESULT hr) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the call writes a pointer, hence the cast of &buffer; IGNORE_INSERTS is
    // needed because no insert arguments are passed.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Owned before the conversion, so the buffer is freed even if wideToUtf8 throws.
    const LocalMemory<wchar_t> owner(buffer);
    return length ? wideToUtf8(std::wstring(buffer, length)) : std::string();
}

}  // namespace

std::string oleSysErrorMessageFor(HRESULT hr) {
    return oleSysErrorMessage(hr, systemText(hr));
}

void throwOleSysError(HRESULT hr) {
    throw EOleSysError(oleSysErrorMessageFor(hr), hr, 0);
}

}  // namespace ocutwin
