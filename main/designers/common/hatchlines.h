#pragma once

#include <QList>
#include <QString>

namespace velorin::designers {

// One hatch line of the enlarged print copy: a line object (kind 3) from
// (x1, y1) to (x1 + dx, y1 + dy), named "x" or "y".
struct HatchLine
{
    QString name;
    int x1 = 0, y1 = 0, dx = 0, dy = 0;
    bool operator==(const HatchLine &) const = default;
};

// The lines that stand in for a hatched fill (styles "2" to "7") of a
// shape of `kind` (4 rectangle, 5 circle, 6 ellipse, 7 owner-drawn box,
// hatched as a rectangle) at x, y, w, h print-canvas pixels: 30 pixels
// apart and clipped to the shape. Any other style gives none; so does a
// line whose numbers do not fit 16 bits. An ellipse's diagonals reach only
// as far as its longer half axis, so two caps of it stay bare.
QList<HatchLine> HatchLines(int x, int y, int w, int h, int kind, const QString &style);

} // namespace velorin::designers
