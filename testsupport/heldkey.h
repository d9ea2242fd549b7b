#pragma once

#include <QTest>
#include <QWidget>

namespace velorin::testing {

// One repeat of a key held down, as the window system sends it: a release
// and a press, both marked as repeats.
inline void RepeatHeldKey(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::simulateEvent(to, false, key, modifiers, QString(), true);
    QTest::simulateEvent(to, true, key, modifiers, QString(), true);
}

// A key held down as the window system sends it: the press, the repeats,
// then the real release.
inline void HoldKey(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
{
    QTest::simulateEvent(to, true, key, modifiers, QString(), false);
    for (int i = 0; i < repeats; ++i)
        RepeatHeldKey(to, key, modifiers);
    QTest::simulateEvent(to, false, key, modifiers, QString(), false);
}

} // namespace velorin::testing
