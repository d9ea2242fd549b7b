/*
 * Copies each source pixel that is not white onto the target, after bringing both images to a
 * 32-bit format so that a scan line can be read as QRgb values.
 */
#include "main/canvas/whitetransparent.h"

#include <QImage>
#include <algorithm>

namespace velorin::canvas {

void DrawWhiteTransparent(QImage &target, const QImage &source, QPoint at)
{
    if (target.isNull() || source.isNull())
        return;
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    const QImage src =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_RGB32);
    // Clips to the target: a 10 pixel wide source at x = -3 fills columns 0 to 6, starting from
    // its own column 3.
    const int x0 = std::max(0, at.x());
    const int y0 = std::max(0, at.y());
    const int x1 = std::min(target.width(), at.x() + src.width());
    const int y1 = std::min(target.height(), at.y() + src.height());
    for (int y = y0; y < y1; ++y) {
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y - at.y()));
        for (int x = x0; x < x1; ++x) {
            const QRgb p = in[x - at.x()];
            // The mask ignores alpha when testing for white.
            if ((p & 0xFFFFFF) != 0xFFFFFF)
                out[x] = 0xFF000000 | p;
        }
    }
}

} // namespace velorin::canvas
