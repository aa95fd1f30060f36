// Owns a device context taken from a window through the screen port; releases it once.
#pragma once

#include <utility>

#include "ports.h"

namespace ocutwin {

class WindowDc {
  public:
    WindowDc() = default;
    // Takes ownership of dc, which came from port.windowDc(window). The port must outlive it.
    WindowDc(ScreenPort& port, WindowHandle window, DcHandle dc) noexcept
        : port_(&port), window_(window), dc_(dc) {}
    WindowDc(WindowDc&& other) noexcept { swap(other); }
    WindowDc& operator=(WindowDc&& other) noexcept {
        WindowDc(std::move(other)).swap(*this);
        return *this;
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() { reset(); }

    DcHandle get() const noexcept { return dc_; }
    WindowHandle window() const noexcept { return window_; }
    explicit operator bool() const noexcept { return port_ != nullptr; }

    void reset() noexcept {
        if (port_ != nullptr) std::exchange(port_, nullptr)->releaseDc(window_, dc_);
        window_ = 0;
        dc_ = 0;
    }

    void swap(WindowDc& other) noexcept {
        std::swap(port_, other.port_);
        std::swap(window_, other.window_);
        std::swap(dc_, other.dc_);
    }

  private:
    ScreenPort* port_ = nullptr;
    WindowHandle window_ = 0;
    DcHandle dc_ = 0;
};

}  // namespace ocutwin
