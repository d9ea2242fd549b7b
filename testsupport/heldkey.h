#pragma once

#include <QTest>
#include <QWidget>

namespace velorin::testing {

// A key held down as the window system sends it: the press, then for each
// repeat a release and a press marked as repeats, then the real release.
inline void HoldKey(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
{
    QTest::simulateEvent(to, true, key, modifiers, QString(), false);
    for (int i = 0; i < repeats; ++i) {
        QTest::simulateEvent(to, false, key, modifiers, QString(), true);
        QTest::simulateEvent(to, true, key, modifiers, QString(), true);
    }
    QTest::simulateEvent(to, false, key, modifiers, QString(), false);
}

} // namespace velorin::testing
