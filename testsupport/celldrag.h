#pragma once

// Drags from a grid's cell with the mouse, as the operator does: a press, then
// moves past the drag distance until a drag starts. `during` is called with
// the drag while it runs (its own loop, where there is one), or after it
// when it returns at once; the drag then ends.
#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>

namespace velorin::testing {

// True once `during` has seen a drag.
inline bool DragFromCell(QAbstractItemView &view, const QModelIndex &cell,
                         const std::function<void(QDrag &)> &during)
{
    // An earlier drag, ended, waits for its deletion.
    qDeleteAll(view.findChildren<QDrag *>());
    QWidget *viewport = view.viewport();
    const QPoint at = view.visualRect(cell).center();
    bool seen = false;
    const auto look = [&] {
        auto *drag = view.findChild<QDrag *>();
        if (!drag || seen)
            return;
        seen = true;
        during(*drag);
        QDrag::cancel();
    };
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, look);
    timer.start();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    for (int step = 1; step <= 4 && !seen; ++step) {
        const QPointF to = at + QPoint(step * QApplication::startDragDistance(), 0);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        look();
    }
    timer.stop();
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    return seen;
}

} // namespace velorin::testing
