// The viewer's screen port on the Windows API: the desktop and its DC, the foreground window's
// rectangle and visible frame, capture buffers backed by DIB sections and the block copy of the
// screen into them.
#pragma once

#include <array>

#include "ports.h"

namespace ocutwin {

class Win32ScreenPort final : public ScreenPort {
  public:
    // The band sizes the measurement tries beside the whole copy, in KiB of rows.
    static constexpr std::array<int, 6> kTriedBandKiB{64, 128, 256, 384, 448, 1024};

    WindowHandle desktopWindow() override;
    DcHandle windowDc(WindowHandle window) override;
    void releaseDc(WindowHandle window, DcHandle dc) override;
    WindowHandle foregroundWindow() override;
    ScreenRect windowRect(WindowHandle window) override;
    // DWMWA_EXTENDED_FRAME_BOUNDS while the desktop is composed.
    std::optional<ScreenRect> visibleFrame(WindowHandle window) override;
    // A window of another thread paints on that thread: it is asked whether it answers
    // (SendMessageTimeout, bounded), then made to paint what is invalid (RedrawWindow with
    // RDW_UPDATENOW, which waits for that thread), then asked once more, so that a paint it had
    // already begun by itself is over too. Where the desktop is composed, the next
    // composition is waited for as well, as the screen DC shows the composed desktop.
    void awaitPaint(WindowHandle window) override;
    // A BitmapCaptureBuffer; negative sizes count as 0.
    std::unique_ptr<CaptureBuffer> createBuffer(std::int32_t width, std::int32_t height) override;
    ScreenRect virtualScreen() override;
    // BitBlt SRCCOPY into the buffer's canvas, a band at a time, then GdiFlush so that the rows
    // hold the copy. Throws Exception when the buffer's surface is no memory DC.
    bool copyScreen(DcHandle dc, const ScreenCopy& copy, CaptureBuffer& into) override;
    // Times the whole copy against bands of about 64, 128, 256, 384, 448 and 1024 KiB, each timed
    // copy right after an untimed one of the same height, up to five rounds for the close ones,
    // and gives the fastest (0 when no band would be shorter than the part). May copy into the
    // buffer meanwhile.
    std::int32_t fastestBandRows(DcHandle dc, const ScreenCopy& copy, CaptureBuffer& into) override;
};

}  // namespace ocutwin
