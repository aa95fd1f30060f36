// Owns one VARIANT: initialised on construction, cleared on destruction.
#pragma once

#include <windows.h>

#include <oleauto.h>

namespace standin {

class Variant {
  public:
    Variant() { VariantInit(&v_); }
    // Moving takes the value over; the source is left empty.
    Variant(Variant&& other) noexcept : v_(other.v_) { VariantInit(&other.v_); }
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            VariantClear(&v_);
            v_ = other.v_;
            VariantInit(&other.v_);
        }
        return *this;
    }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&v_); }

    VARIANT* get() { return &v_; }
    const VARIANT* get() const { return &v_; }

  private:
    VARIANT v_;
};

}  // namespace standin
