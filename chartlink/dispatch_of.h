// The IDispatch a reference stands for. A call on a reference that holds no object must not
// go through a missing interface: it raises Exception before anything is called.
#pragma once

#include <ole2.h>

#include "com_ptr.h"

namespace ocutwin {

// How many variants-by-reference are followed before giving up on a chain (which may loop).
constexpr int maxVariantChain = 16;

// VT_DISPATCH (also by reference) is used with an added reference, VT_UNKNOWN (also by
// reference) is asked for IDispatch (EOleSysError when it refuses), a variant by reference is
// followed. Empty, null, a null pointer, any other type or a chain too long: Exception.
ComPtr<IDispatch> dispatchOf(const VARIANT& reference);

// True when the reference holds nothing at all: empty, null or a null pointer, also at the end
// of a chain of variants. Any other value that is no object (a number, a chain that does not
// end) is not empty: a call on it is refused as an error.
bool isEmptyReference(const VARIANT& reference) noexcept;

}  // namespace ocutwin
