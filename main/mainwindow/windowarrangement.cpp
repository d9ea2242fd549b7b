/*
 * Works out places for an MDI area's child windows as plain rectangles, then applies them. The two
 * calculators touch no widget. Their callers collect the visible windows first and pair them with
 * the places by index, so both lists must keep the same order.
 */
#include "main/mainwindow/windowarrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace velorin {

QList<QRect> TileRects(const QRect &area, int count, Qt::Orientation orientation)
{
    QList<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    const bool rows = orientation == Qt::Horizontal;
    const int length = rows ? area.height() : area.width();
    // Whole division: 100 pixels for 3 windows give 33, 33 and 34.
    const int step = length / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * step;
        const int size = i == count - 1 ? length - start : step;
        rects << (rows ? QRect(area.left(), area.top() + start, area.width(), size)
                       : QRect(area.left() + start, area.top(), size, area.height()));
    }
    return rects;
}

QList<QRect> IconRects(const QRect &area, const QList<QSize> &sizes)
{
    QList<QRect> rects;
    int x = area.left();
    // QRect's bottom() is the last pixel inside, so one more gives the edge the icons stand on.
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (const QSize &s : sizes) {
        // In an area 300 wide, a third icon of 120 would end at 360 and starts a new row.
        if (x > area.left() && x + s.width() > area.right() + 1) {
            x = area.left();
            bottom -= rowHeight;
            rowHeight = 0;
        }
        rects << QRect(QPoint(x, bottom - s.height()), s);
        x += s.width();
        rowHeight = std::max(rowHeight, s.height());
    }
    return rects;
}

void TileSubWindows(QMdiArea *mdi, Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    // The topmost window comes last in this order and gets the bottom or rightmost tile.
    for (QMdiSubWindow *w : mdi->subWindowList(QMdiArea::StackingOrder))
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    const QList<QRect> places =
        TileRects(mdi->viewport()->rect(), int(windows.size()), orientation);
    for (int i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(places[i]);
    }
}

void ArrangeIcons(QMdiArea *mdi)
{
    QList<QMdiSubWindow *> icons;
    QList<QSize> sizes;
    // Creation order keeps the icons' sequence the same whichever window was active last.
    for (QMdiSubWindow *w : mdi->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && w->isMinimized()) {
            icons << w;
            sizes << w->size();
        }
    const QList<QRect> places = IconRects(mdi->viewport()->rect(), sizes);
    for (int i = 0; i < icons.size(); ++i)
        icons[i]->move(places[i].topLeft());
}

} // namespace velorin
