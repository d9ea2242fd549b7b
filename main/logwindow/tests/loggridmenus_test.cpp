/*
 * Drives a LogGridMenus over two bare widgets and checks both ways it talks to the log window.
 * Triggered actions must come out as commandChosen or itemChosen signals, and a PopupState or
 * CommandState handed in must show up as enabled and checked flags. Commands are found by number,
 * popup items by name. States are changed and shown again within a test, so later expectations
 * rest on the calls before them.
 */
#include "main/logwindow/grid/logcommands.h"
#include "main/logwindow/grid/loggridmenus.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

class LogGridMenusTest : public ::testing::Test
{
protected:
    QWidget window;
    QWidget view;
    // Declared after window and view because it takes both by reference; members are built in this
    // order and destroyed in reverse, so the widgets outlive the menus.
    LogGridMenus menus{window, view, nullptr};

    bool enabled(const char *name) const { return menus.item(QLatin1String(name))->isEnabled(); }
    bool checked(const char *name) const { return menus.item(QLatin1String(name))->isChecked(); }
};

} // namespace

TEST_F(LogGridMenusTest, ChoicesAreToldByNameAndIdAndQslItemsCarryTheirMarkBefore)
{
    QSignalSpy commands(&menus, &LogGridMenus::commandChosen);
    QSignalSpy items(&menus, &LogGridMenus::itemChosen);
    menus.command(1026)->trigger();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 1026);
    QAction *qsl = menus.item(QStringLiteral("puQSLPY"));
    ASSERT_TRUE(qsl->isCheckable());
    // trigger() flips a checkable QAction by itself, so an item that starts unmarked stays
    // unmarked here only if the menus set it back.
    qsl->trigger();
    EXPECT_FALSE(qsl->isChecked()) << "the mark as it was before the choice";
    menus.item(QStringLiteral("puDiscardCut"))->trigger();
    // This spy was already listening when command 1026 was triggered, so a size of 2 also shows
    // that a command does not raise itemChosen.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).at(0).toString(), "puQSLPY");
    EXPECT_EQ(items.at(1).at(0).toString(), "puDiscardCut");
    EXPECT_EQ(menus.bar()->objectName(), "CommandBars1");
    EXPECT_EQ(menus.popup()->objectName(), "puLogGridPopup");
}

TEST_F(LogGridMenusTest, ThePopupShowsTheGridAsItStands)
{
    PopupState s;
    s.hasQuery = true;
    s.rows = true;
    s.selected = 2;
    s.gridFocus = true;
    s.cutWaiting = true;
    s.eqslReady = true;
    s.localTime = true;
    // The pair P and Y marks two items at once, puQSLPY and puQSLSentPOnly, and leaves tbLogSent
    // unmarked.
    s.qsl = QslChecksFor("P", "Y");
    menus.showPopupState(s);
    for (const char *n : {"puDeleteQSO", "tbLogEditQSO", "puLogTune", "puDiscardCut",
                          "pueQSLReceived", "pueQSLSend", "puShowSelected", "puQSLPY"})
        EXPECT_TRUE(enabled(n)) << n;
    EXPECT_TRUE(checked("puUseLocalTime"));
    EXPECT_TRUE(checked("puQSLPY"));
    EXPECT_TRUE(checked("puQSLSentPOnly"));
    EXPECT_FALSE(checked("tbLogSent"));
    // Without focus nothing is deleted; without rows no contact item works
    // and no mark stays.
    s.gridFocus = false;
    s.rows = false;
    s.selected = 0;
    menus.showPopupState(s);
    // puDiscardCut is not in this list because cutWaiting is still true from the first state.
    for (const char *n : {"puDeleteQSO", "tbLogEditQSO", "puLogTune", "pueQSLReceived",
                          "pueQSLSend", "puShowSelected", "puQSLPY"})
        EXPECT_FALSE(enabled(n)) << n;
    EXPECT_FALSE(checked("puQSLPY"));
    // The selected-contacts view can always be left.
    s.showsSelected = true;
    menus.showPopupState(s);
    EXPECT_TRUE(enabled("puShowSelected"));
    EXPECT_TRUE(checked("puShowSelected"));
    // Without a query the contact items go off and the rest stays.
    menus.showPopupState(PopupState{});
    for (const char *n : {"puDeleteQSO", "tbLogEditQSO", "pueQSLReceived", "tbLogSent"})
        EXPECT_FALSE(enabled(n)) << n;
    // The mark was set by the call before and survives this one, so the order of the calls
    // matters.
    EXPECT_TRUE(checked("puShowSelected"));
}

TEST_F(LogGridMenusTest, TheBarShowsTheQslNowChoiceAndWhatIsReady)
{
    CommandState s;
    s.qslNowMode = 2;
    s.dymoReady = true;
    s.allContacts = true;
    menus.showCommandState(s);
    EXPECT_EQ(menus.command(1023)->text(), PrintNowCaption(2));
    EXPECT_TRUE(menus.command(1032)->isChecked());
    EXPECT_TRUE(menus.command(1032)->isEnabled());
    EXPECT_FALSE(menus.command(1031)->isEnabled());
    EXPECT_FALSE(menus.command(1040)->isEnabled());
    EXPECT_TRUE(menus.command(1025)->isChecked());
    EXPECT_TRUE(menus.command(1028)->isChecked()) << "manual entry: not from the radio";
    s.fromRadio = true;
    s.qslNowMode = 0;
    // Going from mode 2 to mode 0 moves the mark from 1032 to 1064, and fromRadio clears 1028.
    menus.showCommandState(s);
    EXPECT_FALSE(menus.command(1028)->isChecked());
    EXPECT_TRUE(menus.command(1064)->isChecked());
    EXPECT_FALSE(menus.command(1032)->isChecked());
}

TEST_F(LogGridMenusTest, AClickedCommandIsPutBackByTheSameStateWhenNothingFollowedIt)
{
    CommandState s;
    s.allContacts = true;
    s.sidePaneShows = true;
    menus.showCommandState(s);
    // The operator clicks checkable commands whose choice changes nothing the
    // state reads: each flips itself and the unchanged state sets it back.
    for (int id : {1025, 1038, 1029}) {
        QAction *a = menus.command(id);
        ASSERT_TRUE(a->isCheckable()) << id;
        const bool before = a->isChecked();
        a->trigger();
        // Unlike puQSLPY, a command keeps its flipped mark until the next state is shown. Without
        // this check the last one would also pass if the click had done nothing.
        EXPECT_NE(a->isChecked(), before) << id;
        menus.showCommandState(s);
        EXPECT_EQ(a->isChecked(), before) << id;
    }
}
