/*
 * Creates the small host window first, because the image control is built with its handle.
 */
#include "bench_windows.h"

namespace ocutwin::bench {

PreviewHost::PreviewHost(int left, int top)
    : window_(RECT{left, top, left + 40, top + 40}, SW_SHOWNOACTIVATE),
      image_(std::make_unique<TImage>(CreateArgs{"image", window_.handle()})) {
    UpdateWindow(window_.handle());
}

}  // namespace ocutwin::bench
