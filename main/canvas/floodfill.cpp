/*
 * Fills a connected region of an image in place, working span by span from a stack of seed points.
 * A seed that is still open is widened to a full horizontal run, the run is painted, and new seeds
 * are pushed for the fillable runs touching it above and below. The done map keeps painted pixels
 * out of later tests, so the fill ends even where the new colour still passes the colour test.
 */
#include "main/canvas/floodfill.h"

#include <QImage>
#include <vector>

namespace velorin::canvas {

int FloodFillImage(QImage &image, QPoint start, QColor colour, FloodMode mode, QColor fill)
{
    if (!image.rect().contains(start))
        return 0;
    // Direct QRgb access needs 32-bit pixels; the conversion stays in the caller's image even when
    // nothing is then painted.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = colour.rgb() & 0xFFFFFF;
    const QRgb paint = fill.rgba();
    const int w = image.width();
    const int h = image.height();
    std::vector<bool> done(size_t(w) * size_t(h), false);
    const auto fillable = [&](int x, int y) {
        if (done[size_t(y) * w + x])
            return false;
        const QRgb px = reinterpret_cast<const QRgb *>(image.constScanLine(y))[x] & 0xFFFFFF;
        return mode == FloodMode::Area ? px == key : px != key;
    };
    if (!fillable(start.x(), start.y()))
        return 0;
    int painted = 0;
    std::vector<QPoint> stack{start};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        const int y = p.y();
        // A seed may have been covered by another span since it was pushed.
        if (!fillable(p.x(), y))
            continue;
        int x0 = p.x();
        while (x0 > 0 && fillable(x0 - 1, y))
            --x0;
        int x1 = p.x();
        while (x1 + 1 < w && fillable(x1 + 1, y))
            ++x1;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = x0; x <= x1; ++x) {
            line[x] = paint;
            done[size_t(y) * w + x] = true;
            ++painted;
        }
        for (const int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            // One seed per run is enough: for x 2 to 8 with 5 blocked, seeds go at 2 and 6.
            bool inRun = false;
            for (int x = x0; x <= x1; ++x) {
                const bool f = fillable(x, ny);
                if (f && !inRun)
                    stack.emplace_back(x, ny);
                inRun = f;
            }
        }
    }
    return painted;
}

} // namespace velorin::canvas
