#pragma once

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace velorin::testing {

// Opens `menu` over `window` and chooses `item` as the operator does by
// keys: Down until it is highlighted, then Return.
inline void ChooseFromMenuByKeys(QWidget &window, QMenu &menu, QAction *item)
{
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    for (int step = 0; step < 40 && menu.activeAction() != item; ++step)
        QTest::keyClick(&menu, Qt::Key_Down);
    ASSERT_EQ(menu.activeAction(), item);
    QTest::keyClick(&menu, Qt::Key_Return);
}

} // namespace velorin::testing
