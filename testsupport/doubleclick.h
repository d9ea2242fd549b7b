#pragma once

#include <QTest>
#include <QWidget>

namespace velorin::testing {

// A double click of `button` at `at` on `widget` as the window system
// delivers it: a click, the second press as the double click, its release.
// QTest::mouseDClick alone sends only the middle event and leaves the button
// held for every later event.
inline void DoubleClick(QWidget *widget, Qt::MouseButton button, QPoint at)
{
    QTest::mouseClick(widget, button, {}, at);
    QTest::mouseDClick(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
}

} // namespace velorin::testing
