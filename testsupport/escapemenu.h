#pragma once

// Closes the pop-up menu that is up with Esc as the window system delivers
// it: the press to the menu, the release to the menu while it is still
// open, else to the widget with the focus (the window below). True when the
// menu has gone.
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace velorin::testing {

inline bool EscapeClosesMenu(QMenu &menu)
{
    if (!QTest::qWaitFor([&menu] { return QApplication::activePopupWidget() == &menu; }, 10000))
        return false;
    QTest::keyPress(&menu, Qt::Key_Escape);
    QWidget *up = menu.isVisible() ? static_cast<QWidget *>(&menu) : QApplication::focusWidget();
    if (!up)
        return false;
    QTest::keyRelease(up, Qt::Key_Escape);
    return QTest::qWaitFor([&menu] { return !menu.isVisible(); }, 10000);
}

} // namespace velorin::testing
