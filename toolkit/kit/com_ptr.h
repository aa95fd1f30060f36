// One counted reference to a COM interface: the platform's own ComPtr, under our namespace.
// The raw-pointer constructor adds a reference, ReleaseAndGetAddressOf serves an out parameter,
// Detach hands the reference on. To take over a reference the caller already holds, use
// adoptCom: mingw-w64's ComPtr::Attach adds a reference of its own (the platform's does not),
// so Attach would leak one here and not there.
#pragma once

#include <unknwn.h>
#include <wrl/client.h>

namespace ocutwin {

using Microsoft::WRL::ComPtr;

// Takes over a reference the caller already owns (a new object, an out parameter filled
// elsewhere) without adding one.
template <typename T>
ComPtr<T> adoptCom(T* p) noexcept {
    ComPtr<T> owner;
    *owner.ReleaseAndGetAddressOf() = p;
    return owner;
}

}  // namespace ocutwin
