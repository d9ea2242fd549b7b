#pragma once

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace velorin::testing {

// `key` pressed at `control` once the focus has reached it, as the operator
// presses it there after moving the focus to it.
inline ::testing::AssertionResult PressAtFocus(QWidget *control, Qt::Key key = Qt::Key_Return)
{
    if (!control)
        return ::testing::AssertionFailure() << "no such control";
    control->setFocus();
    if (!QTest::qWaitFor([control] { return control->hasFocus(); }, 5000))
        return ::testing::AssertionFailure()
               << control->objectName().toStdString() << " never took the focus";
    QTest::keyClick(control, key);
    return ::testing::AssertionSuccess();
}

} // namespace velorin::testing
