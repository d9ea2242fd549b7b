#include "main/core/widgets/itemchoice.h"
#include "testsupport/doubleclick.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window with a menu of two items, the buttons set up as the program's
// start sets them.
class MenuButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        velorin::MenusTakeNoMiddleButton(QCoreApplication::instance());
        window.resize(300, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first = menu.addAction(QStringLiteral("&First"));
        second = menu.addAction(QStringLiteral("&Second"));
    }
    void TearDown() override { menu.close(); }
    bool open()
    {
        if (!menu.isVisible())
            menu.popup(window.mapToGlobal(QPoint(10, 10)));
        return QTest::qWaitForWindowExposed(&menu);
    }
    QPoint on(QAction *item) const { return menu.actionGeometry(item).center(); }

    QWidget window;
    QMenu menu{&window};
    QAction *first = nullptr;
    QAction *second = nullptr;
};

// The middle button, clicked or double clicked on an item, runs nothing and
// leaves the menu open.
TEST_F(MenuButtonsTest, TheMiddleButtonRunsNoItem)
{
    QSignalSpy ran(&menu, &QMenu::triggered);
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "double click" : "click");
        ASSERT_TRUE(open());
        QTest::mouseMove(&menu, on(second));
        if (twice)
            velorin::testing::DoubleClick(&menu, Qt::MiddleButton, on(second));
        else
            QTest::mouseClick(&menu, Qt::MiddleButton, {}, on(second));
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(ran.size(), 0);
    }
}

// The left and the right button choose the item under the pointer; a middle
// press beside the menu closes it.
TEST_F(MenuButtonsTest, TheOtherButtonsChooseAndAMiddlePressBesideCloses)
{
    QSignalSpy ran(&menu, &QMenu::triggered);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button);
        ran.clear();
        ASSERT_TRUE(open());
        QTest::mouseMove(&menu, on(first));
        QTest::mouseClick(&menu, button, {}, on(first));
        ASSERT_EQ(ran.size(), 1);
        EXPECT_EQ(ran.at(0).at(0).value<QAction *>(), first);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !menu.isVisible(); }));
    }
    ASSERT_TRUE(open());
    QTest::mouseClick(&menu, Qt::MiddleButton, {}, menu.rect().bottomRight() + QPoint(40, 40));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !menu.isVisible(); }));
}

} // namespace
