/*
 * Fetches the system's text for an HRESULT and throws the message made from it as EOleSysError.
 */
#include "ole_sys_error.h"

#include "error_text.h"
#include "exceptions.h"
#include "utf16.h"

#include <memory>

namespace ocutwin {
namespace {

struct LocalFreer {
    void operator()(wchar_t* p) const noexcept { LocalFree(p); }
};

std::string systemText(HRESULT hr) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the argument takes the address of a pointer, hence the cast.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Owns the buffer before the string conversions can throw; a failed lookup gives an empty
    // string.
    const std::unique_ptr<wchar_t, LocalFreer> owner(buffer);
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
