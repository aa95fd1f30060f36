/*
 * Allocates the string with its explicit length, so embedded nulls survive.
 */
#include "bstr.h"

#include "ole_sys_error.h"

namespace ocutwin {

Bstr::Bstr(const std::wstring& text)
    : s_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
    if (!s_) throwOleSysError(E_OUTOFMEMORY);
}

}  // namespace ocutwin
