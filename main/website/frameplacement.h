#pragma once

#include <QRect>

class QWidget;

namespace velorin::website {

// For windows that keep their place under a key of their own: the frame
// the content is shown in (its frame inside the main window, or its own
// window outside it), moved where the operator can see it, and its
// rectangle as it is stored again. Rectangles in pixels.
void PlaceFrame(QWidget *content, const QRect &wanted);
QRect FrameRect(QWidget *content);

// Lays the bar across the top and the status bar across the bottom of
// `window`, each at the height it asks; their heights.
struct BarHeights
{
    int bar = 0;
    int status = 0;
};
BarHeights PlaceBars(QWidget &window, QWidget &bar, QWidget &status);

} // namespace velorin::website
