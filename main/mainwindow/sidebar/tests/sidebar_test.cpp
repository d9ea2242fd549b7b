/*
 * Drives the sidebar window without real panels: the panel builder returns null, so each pane
 * holds a placeholder. The tests act through button clicks and option commands, then read the
 * result from both the ShortcutBar and the LogViewState, which must agree. They cover selection,
 * pictures, large and small buttons, the stored button count and the status text. In each test the
 * view state is declared before the bar, because the bar's destructor still writes to it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/tests/settingsfilefixture.h"
#include "main/core/widgets/shortcutbar.h"
#include "main/mainwindow/sidebar/outsidesidebar.h"
#include "main/mainwindow/sidebar/sidebarpanes.h"

namespace velorin {
namespace {

// Entries are found by the command number in their data, not by caption; null when there is none.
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
    LogViewState view;
    view.setShownSidePanels(QStringLiteral("||400|414"));
    view.setSidePanel(5); // "Notes" is off: nothing selected from it
    QStringList asked;
    vlExternalSidebar bar(g, view, [&](const QString &panel) {
        asked << panel;
        return nullptr;
    });
    // Panels are asked for all seven panes, also for those the status text switches off.
    EXPECT_EQ(asked.size(), 7);
    EXPECT_TRUE(view.outsideBarOpen());
    auto *box = bar.findChild<ShortcutBar *>(QStringLiteral("ShortcutBar1"));
    ASSERT_TRUE(box);
    ASSERT_EQ(box->shownPanes(), (QList<int>{400, 414}));
    EXPECT_EQ(box->caption(400), QStringLiteral("QSO History"));
    EXPECT_EQ(box->caption(414), QStringLiteral("Filter"));

    box->paneButton(414)->click();
    // Filter is second in the table, so its id 414 is recorded as index 1.
    EXPECT_EQ(view.sidePanel(), 1);

    QMenu *menu = bar.buildOptionsMenu();
    EXPECT_TRUE(entry(menu, 308)->isEnabled());
    EXPECT_FALSE(entry(menu, 309)->isEnabled()); // one large button
    bar.runOptionsCommand(801);                  // Notes on
    bar.runOptionsCommand(814);                  // Filter off
    // Shown panes come in table order: 401 follows 400 although it was switched on later.
    EXPECT_EQ(box->shownPanes(), (QList<int>{400, 401}));
    bar.runOptionsCommand(401);
    // Notes, id 401, sits at index 5.
    EXPECT_EQ(view.sidePanel(), 5);

    // Starts as true, so the final false can only come from the signal.
    bool shows = true;
    QObject::connect(&bar, &vlExternalSidebar::setFolderShows, [&](bool s) { shows = s; });
    // Closing runs closeEvent, which writes the status text and clears the open flag checked
    // below.
    bar.close();
    EXPECT_EQ(view.shownSidePanels(), QStringLiteral("||400|401"));
    EXPECT_FALSE(view.outsideBarOpen());
    EXPECT_FALSE(shows);
}

// QIcon has no comparison of its own, so icons are compared as images of one fixed size.
QImage Picture(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

TEST(LogSidebar, EachPaneShowsThePictureStoredUnderItsId)
{
    Globals g;
    LogViewState view;
    vlExternalSidebar bar(g, view, [](const QString &) { return nullptr; });
    ShortcutBar *box = bar.bar();
    QList<QImage> pictures;
    for (const SidebarPane &p : SidebarPanes()) {
        SCOPED_TRACE(p.id);
        QToolButton *button = box->paneButton(p.id);
        ASSERT_TRUE(button);
        ASSERT_FALSE(button->icon().isNull());
        EXPECT_EQ(Picture(button->icon()), Picture(SidePanelIcon(bar.style(), p.id)));
        // Collects distinct pictures only; two panes sharing one would leave fewer than seven.
        if (!pictures.contains(Picture(button->icon())))
            pictures << Picture(button->icon());
    }
    EXPECT_EQ(pictures.size(), 7) << "one picture per pane";
    // The options pop-up takes the bar's pictures.
    QMenu *menu = bar.buildOptionsMenu();
    // The submenu is found by its object name. Its entries carry the toggle commands, 400 above
    // the pane ids, hence the subtraction.
    QMenu *addRemove = menu->findChild<QMenu *>(QStringLiteral("311"));
    ASSERT_TRUE(addRemove);
    for (QAction *a : addRemove->actions())
        EXPECT_EQ(Picture(a->icon()), Picture(SidePanelIcon(bar.style(), a->data().toInt() - 400)));
}

// The first panes switched on are large buttons, the rest small ones in the
// bottom row; those the row has no room for are offered in the pop-up.
TEST(LogSidebar, LargeAndSmallButtonsAndPanesWithoutRoom)
{
    Globals g;
    LogViewState view;
    vlExternalSidebar bar(g, view, [](const QString &) { return nullptr; });
    ShortcutBar *box = bar.bar();
    bar.resize(600, 500);
    // A child widget counts as visible only once its window is shown, so the isVisible checks
    // below need this.
    bar.show();
    // A large button is told from a small one by having its caption beside the icon.
    const auto large = [&] {
        QList<int> ids;
        for (const int id : box->shownPanes())
            if (box->paneButton(id)->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                ids << id;
        return ids;
    };
    // Pane ids directly in the pop-up are the panes without room. Each call builds a new menu, so
    // it is deleted after reading.
    const auto withoutRoomEntries = [&] {
        QList<int> ids;
        QMenu *menu = bar.buildOptionsMenu();
        for (QAction *a : menu->actions())
            if (a->data().toInt() >= 400 && a->data().toInt() <= 416) {
                ids << a->data().toInt();
                EXPECT_EQ(Picture(a->icon()), Picture(SidePanelIcon(bar.style(), ids.last())));
            }
        delete menu;
        return ids;
    };
    // The steps build on each other: 0, 1 and 4 further presses give 1, 2 and 6 large buttons. At
    // six, the seventh pane (410) is still a small one.
    const struct
    {
        int more;
        QList<int> large;
    } steps[] = {{0, {400}}, {1, {400, 414}}, {4, {400, 414, 415, 416, 411, 401}}};
    for (const auto &step : steps) {
        for (int i = 0; i < step.more; ++i)
            bar.runOptionsCommand(ShortcutMoreButtons);
        EXPECT_EQ(large(), step.large);
        EXPECT_EQ(bar.largeButtons(), step.large.size());
        for (const int id : box->shownPanes()) {
            EXPECT_TRUE(box->paneButton(id)->isVisible()) << id;
            EXPECT_TRUE(box->hasRoom(id));
        }
        EXPECT_TRUE(withoutRoomEntries().isEmpty());
    }
    bar.runOptionsCommand(ShortcutMoreButtons); // six at most
    EXPECT_EQ(bar.largeButtons(), 6);
    // Five presses bring six down to one; the sixth must change nothing.
    for (int i = 0; i < 6; ++i)
        bar.runOptionsCommand(ShortcutFewerButtons);
    EXPECT_EQ(large(), QList<int>{400});

    // A narrow bar: the small buttons that do not fit go to the pop-up.
    bar.resize(box->paneButton(414)->sizeHint().width() * 3, 500);
    // Gathered in bar order, which the pop-up's entries must match when the lists are compared
    // below.
    QList<int> missing;
    for (const int id : box->shownPanes())
        if (!box->hasRoom(id)) {
            missing << id;
            EXPECT_FALSE(box->paneButton(id)->isVisible());
        }
    ASSERT_FALSE(missing.isEmpty());
    EXPECT_FALSE(missing.contains(400)) << "a large button keeps its place";
    EXPECT_EQ(withoutRoomEntries(), missing);
    // Chosen from the pop-up, such a pane shows.
    bar.runOptionsCommand(missing.last());
    // The choice must reach the bar, by id, and the view state, by index.
    EXPECT_EQ(box->selectedPane(), missing.last());
    EXPECT_EQ(view.sidePanel(), SidebarPaneIndex(missing.last()));
}

// The bar opens with as many large buttons as the log window last left.
TEST(LogSidebar, OpensWithTheStoredNumberOfLargeButtons)
{
    // A whole number written as a decimal or with blanks around it is accepted, text falls back to
    // 1, and 9 is cut to the limit of 6.
    const struct
    {
        const char *stored;
        int large;
    } cases[] = {{"3", 3}, {"2.0", 2}, {" 4 ", 4}, {"many", 1}, {"9", 6}};
    for (const auto &c : cases) {
        // Declared first, so the folder is destroyed after the settings that are made from it.
        const testing::TempFolder home;
        Globals g;
        g.Settings = testing::ScratchSettings(home);
        // Stored before the bar is built, since the count is read only in its constructor.
        g.Settings->save(testing::kSettingsSection, QStringLiteral("ALShortcutCount"),
                         QLatin1String(c.stored));
        LogViewState view;
        vlExternalSidebar bar(g, view, [](const QString &) { return nullptr; });
        EXPECT_EQ(bar.bar()->largeButtons(), c.large) << c.stored;
    }
}

TEST(LogSidebar, StatusText)
{
    EXPECT_TRUE(SidebarPaneOn(QString(), 416));
    // 4141 begins with 414 but is another id, so a plain text search would wrongly find the pane.
    EXPECT_FALSE(SidebarPaneOn(QStringLiteral("||4141"), 414));
    EXPECT_EQ(SidebarStatusText({400, 414}), QStringLiteral("||400|414"));
    EXPECT_EQ(SidebarPaneIndex(410), 6);
    EXPECT_EQ(SidebarPaneIndex(999), -1);
}

} // namespace
} // namespace velorin
