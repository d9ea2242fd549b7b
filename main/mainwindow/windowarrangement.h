#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QMdiArea;

namespace velorin {

// Places for `count` windows filling `area`: Qt::Horizontal tiles them one
// above another, each as wide as the area; Qt::Vertical side by side, each
// as high as the area. The last place takes the pixels left over.
QList<QRect> TileRects(const QRect &area, int count, Qt::Orientation orientation);

// Places for minimised windows of the given sizes along the bottom edge of
// `area`, left to right, a new row above when one is full.
QList<QRect> IconRects(const QRect &area, const QList<QSize> &sizes);

// The Window menu's tiling: the child windows that are not minimised.
void TileSubWindows(QMdiArea *mdi, Qt::Orientation orientation);
// The Window menu's Arrange Icons: the minimised child windows.
void ArrangeIcons(QMdiArea *mdi);

} // namespace velorin
