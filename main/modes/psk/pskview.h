#pragma once

#include <QImage>

namespace velorin::modes {
class CapturedFrame;
}

namespace velorin::modes::psk {

// One frame of the PSK window's view from the program's sound capture:
// the spectrum (view 0) or a waterfall row on top (view 1) of 0 to
// `spanHz` across the image, with a yellow mark at fldigi's carrier. The
// signal views (2 and 3) have no data here: the image is left as it is.
// The frame is laid out for the image's width first.
void DrawPskView(QImage &image, CapturedFrame &frame, int view, double carrierHz, double spanHz);

} // namespace velorin::modes::psk
