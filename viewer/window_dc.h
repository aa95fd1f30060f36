// Owns a device context taken from a window through the screen port; releases it once.
#pragma once

#include <utility>

#include "ports.h"

namespace ocutwin {

class PortWindowDc {
  public:
    PortWindowDc() = default;
    // Takes ownership of dc, which came from port.windowDc(window). The port must outlive it.
    PortWindowDc(ScreenPort& port, WindowHandle window, DcHandle dc) noexcept
        : port_(&port), window_(window), dc_(dc) {}
    PortWindowDc(PortWindowDc&& other) noexcept { swap(other); }
    PortWindowDc& operator=(PortWindowDc&& other) noexcept {
        PortWindowDc(std::move(other)).swap(*this);
        return *this;
    }
    PortWindowDc(const PortWindowDc&) = delete;
    PortWindowDc& operator=(const PortWindowDc&) = delete;
    ~PortWindowDc() { reset(); }

    DcHandle get() const noexcept { return dc_; }
    WindowHandle window() const noexcept { return window_; }
    explicit operator bool() const noexcept { return port_ != nullptr; }

    void reset() noexcept {
        if (port_ != nullptr) std::exchange(port_, nullptr)->releaseDc(window_, dc_);
        window_ = 0;
        dc_ = 0;
    }

    void swap(PortWindowDc& other) noexcept {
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
