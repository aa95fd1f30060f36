/*
 * Resolves a variant to the object it refers to, walking variants by reference until it meets an
 * interface pointer or a type that ends the search. dispatchOf returns an IDispatch or throws;
 * isEmptyReference makes the same walk without throwing and only tells whether nothing is there.
 * The second can therefore tell a missing object from a wrong type before a call goes through the
 * first.
 */
#include "dispatch_of.h"

#include "exceptions.h"
#include "ole_sys_error.h"
#include "variant_type_name.h"

namespace ocutwin {
namespace {

[[noreturn]] void throwNoObject(VARTYPE vt) {
    throw Exception("The automation reference holds no object (" + variantTypeName(vt) + ")");
}

ComPtr<IDispatch> dispatchFrom(IDispatch* dispatch, VARTYPE vt) {
    if (!dispatch) throwNoObject(vt);
    return ComPtr<IDispatch>(dispatch);
}

// An IUnknown has to be asked for IDispatch; a success that still yields null counts as no object.
ComPtr<IDispatch> dispatchFrom(IUnknown* unknown, VARTYPE vt) {
    if (!unknown) throwNoObject(vt);
    ComPtr<IDispatch> dispatch;
    checkOle(unknown->QueryInterface(IID_PPV_ARGS(dispatch.ReleaseAndGetAddressOf())));
    if (!dispatch) throwNoObject(vt);
    return dispatch;
}

}  // namespace

ComPtr<IDispatch> dispatchOf(const VARIANT& reference) {
    const VARIANT* v = &reference;
    // The first variant and up to sixteen behind it are inspected, so a variant that refers to
    // itself ends in the exception below.
    for (int followed = 0; followed <= maxVariantChain; ++followed) {
        switch (v->vt) {
            case VT_DISPATCH:
                return dispatchFrom(v->pdispVal, v->vt);
            case VT_DISPATCH | VT_BYREF:
                // A by-reference type has two pointers that may be null, so the outer one is
                // tested before it is read.
                return dispatchFrom(v->ppdispVal ? *v->ppdispVal : nullptr, v->vt);
            case VT_UNKNOWN:
                return dispatchFrom(v->punkVal, v->vt);
            case VT_UNKNOWN | VT_BYREF:
                return dispatchFrom(v->ppunkVal ? *v->ppunkVal : nullptr, v->vt);
            case VT_VARIANT | VT_BYREF:
                if (!v->pvarVal) throwNoObject(v->vt);
                v = v->pvarVal;
                break;
            default:
                throwNoObject(v->vt);
        }
    }
    throw Exception("The automation reference is a chain of variants that does not end");
}

bool isEmptyReference(const VARIANT& reference) noexcept {
    const VARIANT* v = &reference;
    for (int followed = 0; followed <= maxVariantChain; ++followed) {
        switch (v->vt) {
            case VT_EMPTY:
            case VT_NULL:
                return true;
            case VT_DISPATCH:
                return v->pdispVal == nullptr;
            case VT_DISPATCH | VT_BYREF:
                return v->ppdispVal == nullptr || *v->ppdispVal == nullptr;
            case VT_UNKNOWN:
                return v->punkVal == nullptr;
            case VT_UNKNOWN | VT_BYREF:
                return v->ppunkVal == nullptr || *v->ppunkVal == nullptr;
            case VT_VARIANT | VT_BYREF:
                if (v->pvarVal == nullptr) return true;
                v = v->pvarVal;
                break;
            default:
                return false;
        }
    }
    return false;
}

}  // namespace ocutwin
