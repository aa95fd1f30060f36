// The viewer core's view of the world. app/ implements these with the Windows API; the native
// tests implement them with fakes. Windows types never cross: handles travel as opaque integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ocutwin {

using WindowHandle = std::uintptr_t;  // an HWND
using DcHandle = std::uintptr_t;      // an HDC

struct ScreenRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One tick's copy: the part of the captured rectangle that lies on the screen, where that part
// lands in the buffer, and the rows each block copy takes.
struct ScreenCopy {
    ScreenRect from;  // screen coordinates, on the screen; empty when nothing of it is
    std::int32_t intoLeft = 0;
    std::int32_t intoTop = 0;
    std::int32_t bandRows = 0;  // 0: the whole part in one copy
};

// A buffer's drawing surface as the screen port that made the buffer knows it (on Windows the
// memory DC its bitmap is selected into). The core hands it on and never looks inside; 0 is
// none.
struct SurfaceHandle {
    std::uintptr_t native = 0;
};

// A 32-bit-per-pixel bitmap (bytes blue, green, red, fourth byte) with a drawing surface of its
// own, which the ports copy into and out of. Rows are asked for at set-up only; compose works
// through the row table.
class CaptureBuffer {
  public:
    virtual ~CaptureBuffer() = default;
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    // Address of the first byte of row i (row 0 is the top row), 0 <= i < height().
    virtual std::uint8_t* row(std::int32_t i) = 0;
    // The same for the buffer's whole life, also when it is empty.
    virtual SurfaceHandle surface() const = 0;
};

class ScreenPort {
  public:
    virtual ~ScreenPort() = default;
    virtual WindowHandle desktopWindow() = 0;
    // GetDC of the window; throws Exception when none can be had.
    virtual DcHandle windowDc(WindowHandle window) = 0;
    virtual void releaseDc(WindowHandle window, DcHandle dc) = 0;
    // May return 0 when no window is in front.
    virtual WindowHandle foregroundWindow() = 0;
    // Throws Exception when the window has no rectangle (for instance 0).
    virtual ScreenRect windowRect(WindowHandle window) = 0;
    // Where the desktop is composed, the frame the user sees, in the same pixels as
    // windowRect but without the invisible resize borders windowRect counts in. Empty where
    // the desktop is not composed or the window has no such frame.
    virtual std::optional<ScreenRect> visibleFrame(WindowHandle window) = 0;
    // A new 32-bit buffer of that size; 0 x 0 and other empty sizes give an empty buffer.
    // Throws Exception when it cannot be made.
    virtual std::unique_ptr<CaptureBuffer> createBuffer(std::int32_t width,
                                                        std::int32_t height) = 0;
    // Lets the window paint what it has been asked to repaint, so that the next copy shows it.
    // Bounded: a window that does not answer soon is copied as it is. Nothing for 0.
    virtual void awaitPaint(WindowHandle window) = 0;
    // The rectangle of the virtual screen, which is all a copy can reach.
    virtual ScreenRect virtualScreen() = 0;
    // Plain copy of copy.from from dc into the buffer at (copy.intoLeft, copy.intoTop), in bands
    // of copy.bandRows rows; the rest of the buffer is left as it was. copy.from lies on the
    // screen and inside the buffer at that place; an empty one copies nothing. The copy has
    // completed when this returns. False when some of it could not be copied (a locked or
    // switched desktop); the buffer may then hold anything in that part.
    virtual bool copyScreen(DcHandle dc, const ScreenCopy& copy, CaptureBuffer& into) = 0;
    // The band height (copy.bandRows) that makes that copy fastest here, found by trying a few:
    // 0 for one whole copy. The pixels are the same whichever it gives.
    virtual std::int32_t fastestBandRows(DcHandle dc, const ScreenCopy& copy,
                                         CaptureBuffer& into) = 0;
};

// The pixels a preview paints from, for the mix to write there directly: the first byte of row 0
// (row 0 is the top row) and the bytes from one row to the next, of a width x height 32-bit
// surface. Null `first` when there is no such surface.
struct PreviewSurface {
    std::uint8_t* first = nullptr;
    std::ptrdiff_t stride = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The window's side: the preview control, the window's size and the shift box.
class ViewPort {
  public:
    virtual ~ViewPort() = default;
    virtual std::string shiftText() = 0;  // UTF-8
    virtual void setPreviewSize(std::int32_t width, std::int32_t height) = 0;
    virtual std::int32_t previewWidth() = 0;
    virtual std::int32_t previewHeight() = 0;
    virtual void setWindowWidth(std::int32_t width) = 0;
    virtual void setWindowHeight(std::int32_t height) = 0;
    // A length of the program's own, given at 96 pixels per inch, in the window's pixels at its
    // present pixels per inch. The capture and the preview are physical pixels and never pass
    // through here.
    virtual std::int32_t scaledLength(std::int32_t at96) = 0;
    // Plain copy of the preview's current size from the buffer at (0, 0) to the preview's
    // surface at (0, 0), then a repaint request for the preview.
    virtual void showFrame(CaptureBuffer& from) = 0;
    // The surface the preview paints from, of its current size; valid until the preview's size
    // changes. Empty where the preview has none the mix may write.
    virtual PreviewSurface previewSurface() = 0;
    // The surface has been written: onto the screen with it (at once, or by a repaint).
    virtual void showSurface() = 0;
};

enum class TimerId { Start, Loop };

class TimerPort {
  public:
    virtual ~TimerPort() = default;
    // Enabling an enabled timer does not restart its period.
    virtual void setEnabled(TimerId timer, bool enabled) = 0;
    virtual bool isEnabled(TimerId timer) = 0;
    // Milliseconds on the clock the system stamps input with (it wraps after 49.7 days).
    virtual std::uint32_t tickCount() = 0;
};

class ChartLinkPort;

// A value handed out by the chart link (on Windows a VARIANT, usually an IDispatch). The link
// keeps the value and hands out this for it, which names it by a key only the link reads.
// Owning it holds the value; destroying it has the link release the value. The link must
// outlive the values it handed out.
class AutomationValue final {
  public:
    AutomationValue(ChartLinkPort& link, std::uint64_t key) noexcept : link_(link), key_(key) {}
    ~AutomationValue();
    AutomationValue(const AutomationValue&) = delete;
    AutomationValue& operator=(const AutomationValue&) = delete;

    bool madeBy(const ChartLinkPort& link) const noexcept { return &link_ == &link; }
    std::uint64_t key() const noexcept { return key_; }

  private:
    ChartLinkPort& link_;
    std::uint64_t key_;
};
using AutomationRef = std::unique_ptr<AutomationValue>;

// Errors: EOleSysError for automation failures, EVariantTypeCastError and
// EVariantOverflowError from toInt32, Exception for a call on an empty reference or on a value
// another link handed out.
class ChartLinkPort {
  public:
    virtual ~ChartLinkPort() = default;
    virtual AutomationRef attach(const std::string& className) = 0;
    virtual AutomationRef get(const AutomationValue* object, const std::string& name) = 0;
    virtual AutomationRef get(const AutomationValue* object, const std::string& name,
                              std::int32_t index) = 0;
    virtual void put(const AutomationValue* object, const std::string& name,
                     std::int32_t value) = 0;
    virtual std::int32_t toInt32(const AutomationValue* value) = 0;
    // True for a reference that holds no object: never assigned (null), or assigned a value
    // that is empty itself (on Windows VT_EMPTY, VT_NULL or a null interface).
    virtual bool isEmpty(const AutomationValue* reference) = 0;

  protected:
    friend class AutomationValue;
    // Lets go of the value this link handed out under `key`.
    virtual void release(std::uint64_t key) noexcept = 0;
};

inline AutomationValue::~AutomationValue() {
    link_.release(key_);
}

}  // namespace ocutwin
