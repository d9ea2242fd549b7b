#include "main/core/widgets/windowhelpers.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace velorin;

TEST(WindowHelpers, RectangleAndTitles)
{
    QWidget w;
    w.setWindowTitle(QStringLiteral("fldigi ver4.1"));
    w.setGeometry(120, 80, 300, 200);
    w.show();
    EXPECT_EQ(GetWindowLeft(&w), w.frameGeometry().left());
    EXPECT_EQ(GetWindowTop(&w), w.frameGeometry().top());
    EXPECT_EQ(GetWindowHeight(&w), w.frameGeometry().height());
    EXPECT_EQ(WindowTitleExists(QStringLiteral("fldigi")), QStringLiteral("YES"));
    EXPECT_EQ(WindowTitleExists(QStringLiteral("FLDIGI ver9")), QStringLiteral("NO"));
    EXPECT_EQ(WindowTitleExists(QString()), QStringLiteral("YES"));
}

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

TEST(WindowHelpers, HelpPathByKind)
{
    const QString help = QStringLiteral("/opt/velorin/Velorin.html::/Settings.htm#Radio");
    EXPECT_EQ(GetHelpPath(1, help), help);
    EXPECT_EQ(GetHelpPath(2, help), QString());
    EXPECT_FALSE(ShowHelpTopics(2, help));
    EXPECT_FALSE(ShowHelpTopics(1, QStringLiteral("/no/such/help.html")));
}
