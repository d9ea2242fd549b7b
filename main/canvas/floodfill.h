#pragma once

#include <QColor>
#include <QPoint>

class QImage;

namespace velorin::canvas {

enum class FloodMode {
    Area,     // the connected area of one colour holding the start point
    Boundary, // outward from the start point up to pixels of one colour
};

// Fills on `image` (4-connected, scanline) with `fill`; `colour` is the area
// colour or the boundary colour. Returns the number of pixels painted.
int FloodFillImage(QImage &image, QPoint start, QColor colour, FloodMode mode, QColor fill);

} // namespace velorin::canvas
