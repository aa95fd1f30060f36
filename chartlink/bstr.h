// Owner of one BSTR.
#pragma once

#include <ole2.h>

#include <string>
#include <utility>

namespace ocutwin {

class Bstr {
  public:
    Bstr() noexcept = default;
    // Throws EOleSysError when the string cannot be allocated.
    explicit Bstr(const std::wstring& text);
    Bstr(Bstr&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept {
        // Swapping leaves the old string with other, whose destructor frees it; self-assignment
        // changes nothing.
        std::swap(s_, other.s_);
        return *this;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(s_); }

    BSTR get() const noexcept { return s_; }
    BSTR* put() noexcept {
        // Frees the held string before exposing the slot, so an out parameter does not leak it;
        // the slot stays null if nothing is written.
        SysFreeString(std::exchange(s_, nullptr));
        return &s_;
    }
    // The caller must free the result.
    BSTR detach() noexcept { return std::exchange(s_, nullptr); }

  private:
    BSTR s_ = nullptr;
};

}  // namespace ocutwin
