#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QRect>

namespace velorin::awards {

// A grid cell's drop-down button is pressed as a push button is: the left
// button let go over it. A right click is the grid's menu, a middle click
// nothing.
inline bool CellButtonClicked(const QEvent &event, const QRect &button)
{
    if (event.type() != QEvent::MouseButtonRelease)
        return false;
    const auto &mouse = static_cast<const QMouseEvent &>(event);
    return mouse.button() == Qt::LeftButton && button.contains(mouse.position().toPoint());
}

} // namespace velorin::awards
