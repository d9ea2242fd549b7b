#pragma once

// Opens a box's context menu as a right click does and closes it with Esc
// once it is up; true when the menu came and went and the box holds the
// focus again. The menu's own event loop runs meanwhile, so the look for it
// is a repeating timer, not a wait.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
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

// Clicks `box`, types `before`, opens and closes the box's context menu and
// types `after`: the box's text then ("" when the menu did not come and go).
// A box that took the menu's closing for an entry and selected its text has
// lost `before`.
inline QString TypedAcrossContextMenu(QLineEdit *box, const QString &before, const QString &after)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QCoreApplication::processEvents(); // the selection of the entry
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, before);
    if (!ContextMenuOpenedAndClosed(box))
        return {};
    QCoreApplication::processEvents(); // what the box's focus-in queued
    QTest::keyClicks(box, after);
    return box->text();
}

} // namespace velorin::testing
