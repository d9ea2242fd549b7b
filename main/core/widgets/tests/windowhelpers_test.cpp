#include "main/core/widgets/windowhelpers.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace velorin;

TEST(WindowHelpers, RestoreMaximizedWindows)
{
    QMainWindow main;
    auto *mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    main.show();
    QMdiSubWindow *child = mdi->addSubWindow(new QTextEdit);
    child->showMaximized();
    QWidget outside;
    outside.showMaximized();
    main.showMaximized();
    RestoreMaximizedWindows(mdi, &main);
    EXPECT_FALSE(child->isMaximized());
    EXPECT_FALSE(outside.isMaximized());
    EXPECT_TRUE(main.isMaximized());
}
