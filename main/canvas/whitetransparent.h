#pragma once

#include <QPoint>

class QImage;

namespace velorin::canvas {

// Paints `source` onto `target` with its top left at `at`; pure white
// pixels of the source leave the target as it was (a layer drawn on white).
void DrawWhiteTransparent(QImage &target, const QImage &source, QPoint at);

} // namespace velorin::canvas
