// The preview's own surface as the viewer's mix sees it: the image paints from these pixels,
// so the mix writing there shows the frame without another copy.
#pragma once

#include "image.h"
#include "ports.h"

namespace ocutwin {

inline PreviewSurface surfaceOf(TImage& image) {
    TBitmap& surface = image.surface();
    return PreviewSurface{surface.bits(), surface.stride(), surface.width(), surface.height()};
}

}  // namespace ocutwin
