// Owner of one VARIANT: an automation reference, a returned value or an argument. Copying
// clears the old value and copies the new one with VariantCopy (an added reference for an
// interface); destruction clears it with VariantClear.
#pragma once

#include <ole2.h>

#include <cstdint>

#include "com_ptr.h"

namespace ocutwin {

class OleVariant {
  public:
    OleVariant() noexcept { VariantInit(&v_); }
    // Takes over the reference.
    explicit OleVariant(ComPtr<IDispatch> dispatch) noexcept;
    explicit OleVariant(std::int32_t value) noexcept;
    // A copy of value (VariantCopy). Throws EOleSysError when it cannot be copied.
    static OleVariant copyOf(const VARIANT& value);

    OleVariant(const OleVariant& other);
    OleVariant& operator=(const OleVariant& other);
    OleVariant(OleVariant&& other) noexcept;
    OleVariant& operator=(OleVariant&& other) noexcept;
    ~OleVariant() { VariantClear(&v_); }

    const VARIANT& get() const noexcept { return v_; }
    // For an argument the callee reads; the value stays owned here.
    VARIANT* argument() noexcept { return &v_; }
    // For an out parameter: clears what is held first.
    VARIANT* put() noexcept {
        clear();
        return &v_;
    }
    VARTYPE type() const noexcept { return v_.vt; }
    bool empty() const noexcept { return v_.vt == VT_EMPTY; }
    void clear() noexcept;

  private:
    void copyFrom(const VARIANT& source);

    VARIANT v_;
};

}  // namespace ocutwin
