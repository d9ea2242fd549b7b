#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace velorin::designers {

// What a field's removal keeps for its next add; an empty attribute string:
// never removed.
struct FieldPlacement
{
    QString attributes;
    qint32 left = 0, top = 0, width = 0, height = 0;
};

// Where a new field covering `size` goes on a canvas of `canvas` pixels:
// its default place `preferred` when that covers no other object (`taken`),
// else the first such place reading down from it, at its own left or beside
// another object (`clear`). When the canvas has no such place, the one that
// covers the least of the others; the default place when no place keeps the
// field on the canvas.
struct FieldPlace
{
    QPoint at;
    bool clear = false;
};
FieldPlace PlaceForField(const QPoint &preferred, const QSize &size, const QList<QRect> &taken,
                         const QSize &canvas);

} // namespace velorin::designers
