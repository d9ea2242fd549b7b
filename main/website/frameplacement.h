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

} // namespace velorin::website
