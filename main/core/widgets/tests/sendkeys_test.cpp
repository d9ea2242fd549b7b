/*
 * Checks that a string of keys, with named keys in braces, reaches the focused line edit and can
 * move the focus on.
 */
#include "main/core/widgets/sendkeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin;

TEST(SendKeysToActiveWindow, TypesIntoTheFocusedControl)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    second->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), first);
    QSignalSpy returned(first, &QLineEdit::returnPressed);
    SendKeysToActiveWindow(QStringLiteral("59{ENTER}9{TAB}"), true);
    QApplication::processEvents();
    // {ENTER} adds no character but fires returnPressed, so "59" and "9" join to "599"; {TAB} then
    // moves to the box created next.
    EXPECT_EQ(first->text(), QStringLiteral("599"));
    EXPECT_EQ(returned.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), second);
}
