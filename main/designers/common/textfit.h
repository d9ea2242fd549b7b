#pragma once

#include <QString>
#include <functional>

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers {

// The window's own measuring font: the width of a text in twips at a point
// size, on a screen of `dpi` dots per inch. Unhinted, so that widths grow
// with the size.
double TextWidthTwips(const QString &text, const QString &face, double points, bool bold,
                      double dpi);

// The first whole number above `low` and up to `high` at which `reaches`
// holds, found by halving: it must not hold at `low`, hold at `high`, and
// go on holding once it does (widths grow with the size).
int FirstReaching(int low, int high, const std::function<bool(int)> &reaches);

// The text-fitting loops of the text tool and of a resized text box: the
// first s from 100 to 2880 at which 10 x the width at s / 10 points
// reaches `limit` (13.5 x the box width in twips); 2881 when none does.
int FitSizeTenths(double limit, const std::function<double(double points)> &widthTwips);

// Sets a text object's text and makes the object as wide as the text in
// its own font.
void SetFittedObjectText(canvas::Pic &pic, const QString &name, const QString &text);

// Puts the station's call into the call object at the printed width of the
// call it replaces (the font size scaled by old width / new width).
void RefitCallObject(canvas::Pic &pic, const QString &name, const QString &call);

} // namespace velorin::designers
