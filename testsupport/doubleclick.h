#pragma once

#include <QTest>
#include <QWidget>

namespace velorin::testing {

// A double click of `button` at `at` on `widget` as the window system
// delivers it: a click, the second press as the double click, its release.
// QTest::mouseDClick on a widget sends only the middle event and leaves the
// button held for every later event (on a QWindow it sends all four).
inline void DoubleClick(QWidget *widget, Qt::MouseButton button, QPoint at = {},
                        Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(widget, button, modifiers, at);
    QTest::mouseDClick(widget, button, modifiers, at);
    QTest::mouseRelease(widget, button, modifiers, at);
}

} // namespace velorin::testing
