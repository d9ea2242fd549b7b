#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolBox>

#include "main/core/globals.h"
#include "main/mainwindow/sidebar/outsidesidebar.h"
#include "main/mainwindow/sidebar/sidebarpanes.h"

namespace velorin {
namespace {

QAction *entry(QMenu *menu, int id)
{
    for (QAction *a : menu->actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

TEST(LogSidebar, PanesByStatusSelectionAndOptions)
{
    Globals g;
    g.ALShortcutStatus = QStringLiteral("||400|414");
    g.ALShortcut = 5; // "Notes" is off: nothing selected from it
    QStringList asked;
    vlExternalSidebar bar(g, [&](const QString &panel) {
        asked << panel;
        return nullptr;
    });
    EXPECT_EQ(asked.size(), 7);
    EXPECT_TRUE(g.LogSidebarOpen);
    auto *box = bar.findChild<QToolBox *>(QStringLiteral("ShortcutBar1"));
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("QSO History"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Filter"));

    box->setCurrentIndex(1);
    EXPECT_EQ(g.ALShortcut, 1);

    QMenu *menu = bar.buildOptionsMenu();
    EXPECT_TRUE(entry(menu, 308)->isEnabled());
    EXPECT_FALSE(entry(menu, 309)->isEnabled()); // one large button
    bar.runOptionsCommand(801);                  // Notes on
    bar.runOptionsCommand(814);                  // Filter off
    EXPECT_EQ(box->count(), 2);
    bar.runOptionsCommand(401);
    EXPECT_EQ(g.ALShortcut, 5);

    bool shows = true;
    bar.setFolderShows = [&](bool s) { shows = s; };
    bar.close();
    EXPECT_EQ(g.ALShortcutStatus, QStringLiteral("||400|401"));
    EXPECT_FALSE(g.LogSidebarOpen);
    EXPECT_FALSE(shows);
}

TEST(LogSidebar, StatusText)
{
    EXPECT_TRUE(SidebarPaneOn(QString(), 416));
    EXPECT_FALSE(SidebarPaneOn(QStringLiteral("||4141"), 414));
    EXPECT_EQ(SidebarStatusText({400, 414}), QStringLiteral("||400|414"));
    EXPECT_EQ(SidebarPaneIndex(410), 6);
    EXPECT_EQ(SidebarPaneIndex(999), -1);
}

} // namespace
} // namespace velorin
