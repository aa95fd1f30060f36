// Owners of GDI handles, one release rule each: a window DC goes back with ReleaseDC, a memory
// DC with DeleteDC, a pen, brush or bitmap with DeleteObject, a selection puts the DC's
// previous object back (a bitmap still selected into a DC cannot be deleted), and a saved DC
// state is restored.
#pragma once

#include <windows.h>

#include <utility>

#include "unique_handle.h"

namespace ocutwin {

// GetDC of a window; ReleaseDC with the same window.
class WindowDc {
  public:
    WindowDc() = default;
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(WindowDc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDc& operator=(WindowDc&& other) noexcept {
        if (this != &other) {
            reset();
            window_ = std::exchange(other.window_, nullptr);
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() { reset(); }

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }
    void reset() {
        if (dc_) ReleaseDC(window_, dc_);
        dc_ = nullptr;
        window_ = nullptr;
    }

  private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};

struct DeleteMemoryDc {
    void operator()(HDC dc) const noexcept { DeleteDC(dc); }
};

// CreateCompatibleDC; DeleteDC.
class MemoryDc : public UniqueOwner<HDC, DeleteMemoryDc> {
  public:
    MemoryDc() = default;
    explicit MemoryDc(HDC dc) noexcept : UniqueOwner(dc) {}
    // A memory DC compatible with the screen (or with `like`).
    static MemoryDc compatibleWith(HDC like = nullptr) {
        return MemoryDc(CreateCompatibleDC(like));
    }
};

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};

// A pen, brush, font, region or bitmap; DeleteObject.
template <typename Handle>
using GdiObject = UniqueOwner<Handle, DeleteGdiObject>;

using BitmapHandle = GdiObject<HBITMAP>;
using BrushHandle = GdiObject<HBRUSH>;
using PenHandle = GdiObject<HPEN>;
using FontHandle = GdiObject<HFONT>;

// SelectObject into a DC; the previous object is selected back on destruction. Destroy the
// selection before the object it selected.
class Selection {
  public:
    Selection() = default;
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {
        if (!previous_ || previous_ == HGDI_ERROR) {
            dc_ = nullptr;
            previous_ = nullptr;
        }
    }
    Selection(Selection&& other) noexcept
        : dc_(std::exchange(other.dc_, nullptr)),
          previous_(std::exchange(other.previous_, nullptr)) {}
    Selection& operator=(Selection&& other) noexcept {
        if (this != &other) {
            reset();
            dc_ = std::exchange(other.dc_, nullptr);
            previous_ = std::exchange(other.previous_, nullptr);
        }
        return *this;
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() { reset(); }

    // False when SelectObject failed.
    explicit operator bool() const { return dc_ != nullptr; }
    void reset() {
        if (dc_) SelectObject(dc_, previous_);
        dc_ = nullptr;
        previous_ = nullptr;
    }

  private:
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// SaveDC; RestoreDC to that state on destruction.
class SavedDcState {
  public:
    explicit SavedDcState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;
    ~SavedDcState() {
        if (saved_) RestoreDC(dc_, saved_);
    }

  private:
    HDC dc_;
    int saved_;
};

}  // namespace ocutwin
