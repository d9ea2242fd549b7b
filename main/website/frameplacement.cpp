/*
 * Moves and measures the frame a content widget sits in, and lays out a window's two bars.
 * FrameRect gives the rectangle in the form PlaceFrame takes it.
 */
#include "main/website/frameplacement.h"

#include "main/mainwindow/windowopener.h"
#include "main/spots/tracker/windowhost.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace velorin::website {

void PlaceFrame(QWidget *content, const QRect &wanted)
{
    QWidget *frame = radio::tracker::HostOf(content);
    QList<QRect> areas;
    // A subwindow's position counts from its area's viewport, hence the origin 0,0; other frames
    // may go on any screen.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame); sub && sub->mdiArea())
        areas << QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
    else
        for (const QScreen *screen : QGuiApplication::screens())
            areas << screen->availableGeometry();
    // Never smaller than the content needs.
    const QRect r = PlaceOnVisibleArea(
        QRect(wanted.topLeft(), wanted.size().expandedTo(frame->minimumSizeHint())), areas,
        frame->size());
    frame->resize(r.size());
    frame->move(r.topLeft());
}

QRect FrameRect(QWidget *content)
{
    QWidget *frame = radio::tracker::HostOf(content);
    // move() takes the outer corner but resize() the size without the window frame; storing the
    // outer size would make the window grow with each restore.
    if (frame->isWindow())
        return QRect(frame->frameGeometry().topLeft(), frame->size());
    return frame->geometry();
}

BarHeights PlaceBars(QWidget &window, QWidget &bar, QWidget &status)
{
    const BarHeights h{bar.sizeHint().height(), status.sizeHint().height()};
    bar.setGeometry(0, 0, window.width(), h.bar);
    status.setGeometry(0, window.height() - h.status, window.width(), h.status);
    return h;
}

} // namespace velorin::website
