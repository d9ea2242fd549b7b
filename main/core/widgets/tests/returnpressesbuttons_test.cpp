#include "main/core/widgets/returnpressesbuttons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace velorin;

// Return and keypad Enter press the focused button of the bar, as Space
// does; a button with a menu opens it; other keys stay the bar's.
TEST(ReturnPressesButtons, ReturnAndEnterPressTheFocusedButton)
{
    QToolBar bar;
    LetReturnPressButtons(&bar);
    QAction *log = bar.addAction(QStringLiteral("&Log QSO"));
    QMenu options(QStringLiteral("&Options"));
    options.addAction(QStringLiteral("Beep"));
    bar.addAction(options.menuAction());
    bar.show();
    QApplication::setActiveWindow(&bar);
    int pressed = 0;
    QObject::connect(log, &QAction::triggered, [&pressed] { ++pressed; });
    auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(log));
    ASSERT_TRUE(button);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(button, Qt::Key_A);
    EXPECT_EQ(pressed, 2);

    auto *menuButton = qobject_cast<QToolButton *>(bar.widgetForAction(options.menuAction()));
    ASSERT_TRUE(menuButton);
    menuButton->setFocus();
    QTest::keyClick(menuButton, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return options.isVisible(); }, 5000));
    options.close();
}

// In a window without a default button Return presses a focused push
// button but leaves a check box as it is.
TEST(ReturnPressesButtons, ACheckBoxKeepsItsStateAPushButtonIsPressed)
{
    QWidget window;
    auto *box = new QCheckBox(QStringLiteral("Report Only"), &window);
    auto *button = new QPushButton(QStringLiteral("Start"), &window);
    button->move(0, 40);
    button->setAutoDefault(false);
    LetReturnPressButtons(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isChecked());
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
}
