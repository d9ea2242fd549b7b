#pragma once

// The operator leaves a window of the program for another one and comes back:
// the window-system activation a free-standing window or dialog gets then.
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace velorin::testing {

// False when either activation never came.
inline bool LeaveAndComeBack(QWidget &window)
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("another window"));
    other.show();
    QApplication::setActiveWindow(&other);
    if (!QTest::qWaitFor([&] { return other.isActiveWindow(); }, 2000))
        return false;
    QApplication::setActiveWindow(&window);
    return QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000);
}

} // namespace velorin::testing
