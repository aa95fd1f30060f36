/*
 * Owns one VARIANT: copies go through VariantCopy, while moves take the contents and leave the
 * source empty.
 */
#include "ole_variant.h"

#include "ole_sys_error.h"

namespace ocutwin {

OleVariant::OleVariant(ComPtr<IDispatch> dispatch) noexcept {
    VariantInit(&v_);
    v_.vt = VT_DISPATCH;
    // Detach hands over the reference without adding one; VariantClear releases it later.
    v_.pdispVal = dispatch.Detach();
}

OleVariant::OleVariant(std::int32_t value) noexcept {
    VariantInit(&v_);
    v_.vt = VT_I4;
    v_.lVal = value;
}

OleVariant OleVariant::copyOf(const VARIANT& value) {
    OleVariant result;
    result.copyFrom(value);
    return result;
}

OleVariant::OleVariant(const OleVariant& other) {
    VariantInit(&v_);
    copyFrom(other.v_);
}

OleVariant& OleVariant::operator=(const OleVariant& other) {
    if (this != &other) {
        // The old value is released first, so a failed copy leaves this object empty and not
        // unchanged.
        clear();
        copyFrom(other.v_);
    }
    return *this;
}

OleVariant::OleVariant(OleVariant&& other) noexcept : v_(other.v_) {
    // Without this both objects would release the same string or interface.
    VariantInit(&other.v_);
}

OleVariant& OleVariant::operator=(OleVariant&& other) noexcept {
    if (this != &other) {
        clear();
        v_ = other.v_;
        VariantInit(&other.v_);
    }
    return *this;
}

void OleVariant::clear() noexcept {
    VariantClear(&v_);
    VariantInit(&v_);
}

// Leaves the value empty when the copy fails.
void OleVariant::copyFrom(const VARIANT& source) {
    const HRESULT hr = VariantCopy(&v_, const_cast<VARIANT*>(&source));
    if (FAILED(hr)) {
        VariantInit(&v_);
        throwOleSysError(hr);
    }
}

}  // namespace ocutwin
