// Owners of GDI handles, one release rule each: a window DC goes back with ReleaseDC, a memory
// DC with DeleteDC, a pen, brush or bitmap with DeleteObject, a selection puts the DC's
// previous object back (a bitmap still selected into a DC cannot be deleted), and a saved DC
// state is restored.
#pragma once

#include <windows.h>

#include <utility>

#include "unique_handle.h"

namespace ocutwin {

struct ReleaseWindowDc {
    void operator()(HWND window, HDC dc) const noexcept { ReleaseDC(window, dc); }
};

// GetDC of a window; ReleaseDC with the same window.
class WindowDc : public BoundOwner<HWND, HDC, ReleaseWindowDc> {
  public:
    WindowDc() = default;
    explicit WindowDc(HWND window) : BoundOwner(window, GetDC(window)) {}
    // A DC GetDC of that window gave earlier.
    WindowDc(HWND window, HDC dc) noexcept : BoundOwner(window, dc) {}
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

struct SelectBack {
    void operator()(HDC dc, HGDIOBJ previous) const noexcept { SelectObject(dc, previous); }
};

// SelectObject into a DC; the previous object is selected back on destruction. Destroy the
// selection before the object it selected. False when SelectObject failed.
class Selection : public BoundOwner<HDC, HGDIOBJ, SelectBack> {
  public:
    Selection() = default;
    Selection(HDC dc, HGDIOBJ object) : BoundOwner(dc, selected(SelectObject(dc, object))) {}

  private:
    static HGDIOBJ selected(HGDIOBJ previous) {
        return previous == HGDI_ERROR ? nullptr : previous;
    }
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
