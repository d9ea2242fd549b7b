#pragma once

// Opens a box's context menu as a right click does and closes it with Esc
// once it is up; true when the menu came and went and the box holds the
// focus again. The menu's own event loop runs meanwhile, so the look for it
// is a repeating timer, not a wait.
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace velorin::testing {

inline bool ContextMenuOpenedAndClosed(QWidget *box)
{
    bool shown = false;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        shown = true;
        answer.stop();
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    answer.start();
    const QPoint at = box->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &menu);
    return QTest::qWaitFor(
        [&] { return shown && !QApplication::activePopupWidget() && box->hasFocus(); }, 5000);
}

} // namespace velorin::testing
