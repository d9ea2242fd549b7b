/*
 * Paints one frame of captured sound into the caller's image, either as a spectrum trace drawn
 * afresh or as a waterfall. The waterfall moves the old rows down by one and writes a new top row,
 * so the caller must pass the same image each time.
 */
#include "main/modes/psk/pskview.h"

#include "main/modes/digital/capturedframe.h"

#include <QPainter>
#include <cmath>
#include <cstring>

namespace velorin::modes::psk {

void DrawPskView(QImage &image, CapturedFrame &frame, int view, double carrierHz, double spanHz)
{
    if (image.isNull() || view > 1 || spanHz <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    // One display bin a pixel, from 0 Hz at the left edge.
    frame.setCarrier(spanHz / 2, spanHz);
    frame.setMarkerBins(0, w);
    // With a span of 3000 Hz on 600 pixels, 1500 Hz falls on column 300. A carrier beyond the span
    // gives a column outside the image.
    const int mark = int(std::lround(carrierHz / spanHz * w));
    const auto level = [&frame](int x) { return qBound(0, frame.spectrum(x), 255); };
    if (view == 0) {
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(QColor(0, 255, 0));
        for (int x = 1; x < w; ++x)
            p.drawLine(x - 1, h - 1 - level(x - 1) * h / 64, x, h - 1 - level(x) * h / 64);
        p.setPen(QColor(255, 255, 0));
        p.drawLine(mark, 0, mark, h - 1);
        return;
    }
    if (h > 1)
        std::memmove(image.scanLine(1), image.scanLine(0),
                     size_t(image.bytesPerLine()) * size_t(h - 1));
    for (int x = 0; x < w; ++x) {
        const int v = qBound(0, level(x) * 6, 255);
        image.setPixel(x, 0, qRgb(v, v, v));
    }
    if (mark >= 0 && mark < w)
        image.setPixel(mark, 0, qRgb(255, 255, 0));
}

} // namespace velorin::modes::psk
