// The log window as the operator left it at the exit comes back at the next
// start: its place and size, its side pane and the splitter beside the grid,
// whatever the name of the log it shows.
#include "wiredstart.h"

#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowframe.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QDir>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using velorin::Form23;

// Null until the opener has the form loaded, so the restart test can poll it while it waits for
// the window.
Form23 *LoadedLog(WiredStart &s)
{
    QWidget *host = s.window->opener().loadedForm(QStringLiteral("Form23"));
    return host ? host->findChild<Form23 *>(QStringLiteral("Form23")) : nullptr;
}

// The first pane's share of the splitter in whole percent: sizes 420 and 280 give 60. A second
// pane of no width, or a splitter not laid out yet, counts as 100, which also keeps the division
// from a zero total.
int SplitterPercent(const QSplitter &s)
{
    const QList<int> sizes = s.sizes();
    const int all = sizes.value(0) + sizes.value(1);
    return sizes.value(1) == 0 || all == 0 ? 100 : qRound(sizes.value(0) * 100.0 / all);
}

// The operator drags the handle between the grid and the side pane by `dx`.
void DragSplitterHandle(QSplitter &splitter, int dx)
{
    // Qt counts handles from the widget to their right, so handle 1 lies between the first two
    // panes; handle 0 is never shown. A failed assertion here leaves this helper, while the
    // calling test runs on.
    QSplitterHandle *handle = splitter.handle(1);
    ASSERT_TRUE(handle && handle->isVisible());
    const QPoint at = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseMove(handle, at + QPoint(dx, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(dx, 0));
}

// The parameter is the name of the log the window shows.
class LogWindowRestart : public ::testing::TestWithParam<const char *>
{};

} // namespace

TEST_P(LogWindowRestart, PlaceSidePaneAndSplitterComeBackAfterTheExit)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const QString logName = QLatin1String(GetParam());
    std::shared_ptr<TempFolder> home;
    QRect left;
    int dragged = 0;
    {
        WiredStart start;
        // Sharing the folder keeps it on disk after the first program is destroyed, so the second
        // start finds the same settings and logbook.
        home = start.homeKept;
        const QString logbook = start.data("Databases/Logbook.db");
        QDir().mkpath(QFileInfo(logbook).absolutePath());
        ASSERT_TRUE(velorin::CreateEmptyLogbook(logbook));
        {
            // The log must be listed before the program loads, since the setting saved below names
            // it as the current one. OR IGNORE lets a row already there stand.
            velorin::DbConnection c(logbook);
            QSqlQuery q(c.db());
            q.prepare(QStringLiteral("INSERT OR IGNORE INTO LogList (Log_Name, log_style) "
                                     "VALUES (?, 'All Fields')"));
            q.addBindValue(logName);
            ASSERT_TRUE(q.exec());
        }
        start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CurrentLogName"),
                               logName);
        ASSERT_TRUE(start.loadsReadyWithNoWindows());
        ASSERT_EQ(start.g.Log.logName(), logName);
        start.g.LogSidebarAttached = true;
        ASSERT_TRUE(start.window->OpenAdvancedLog());
        Form23 *log = LoadedLog(start);
        ASSERT_TRUE(log);
        auto *sub = qobject_cast<QMdiSubWindow *>(log->parentWidget());
        ASSERT_TRUE(sub);
        sub->setGeometry(30, 40, 700, 560);
        // Read back instead of repeating the numbers, as the subwindow may adjust the geometry it
        // is given.
        left = sub->geometry();
        // Sidebar on the window's bar, as the operator chooses it.
        auto *bar = log->findChild<QToolBar *>(QStringLiteral("CommandBars1"));
        ASSERT_TRUE(bar);
        QAction *sidebar = bar->findChild<QAction *>(QStringLiteral("LogSidebar"));
        ASSERT_TRUE(sidebar);
        sidebar->trigger();
        ASSERT_TRUE(log->sidePaneOpen());
        QSplitter &splitter = *log->Splitter1();
        // The pane gets its width from the layout; until then the helper reports 100 and there is
        // nothing to drag.
        ASSERT_TRUE(QTest::qWaitFor([&] { return SplitterPercent(splitter) < 100; }, kWaitMs));
        const int opened = SplitterPercent(splitter);
        DragSplitterHandle(splitter, -60);
        dragged = log->frame().lSplitterPos();
        // The drag must have shrunk the first pane, or a restart that merely came up with the
        // opening position would pass as well.
        ASSERT_LT(dragged, opened);
        EXPECT_EQ(SplitterPercent(splitter), dragged);
        start.window->close();
    }
    // The first run's servers must be off the session bus before a second program starts on it.
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs));

    WiredStart again(home);
    // The windows open at the exit open again.
    again.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("OpenWindowsOnStart"),
                           QStringLiteral("True"));
    again.window->load();
    ASSERT_FALSE(again.window->startupFailed()) << again.trace().toStdString();
    ASSERT_TRUE(again.comesReady());
    // The test never opens the log window in this run: it has to come back by itself.
    ASSERT_TRUE(again.ticksUntil([&] { return LoadedLog(again) != nullptr; }));
    Form23 *log = LoadedLog(again);
    auto *sub = qobject_cast<QMdiSubWindow *>(log->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->geometry(), left);
    EXPECT_TRUE(log->sidePaneOpen());
    EXPECT_EQ(log->frame().lSplitterPos(), dragged);
    // The splitter's real sizes follow the layout, so they are waited for, unlike the stored
    // position above.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return SplitterPercent(*log->Splitter1()) == dragged; }, kWaitMs))
        << SplitterPercent(*log->Splitter1()) << " for " << dragged;
    EXPECT_TRUE(log->sidePane()->history());
    again.window->close();
}

// A log whose name holds the program's name is a log like any other.
INSTANTIATE_TEST_SUITE_P(
    LogWindowRestart, LogWindowRestart, ::testing::Values("Main", "Velorin Club"),
    [](const ::testing::TestParamInfo<const char *> &info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "Velorin Club"
        // becomes "VelorinClub". Names that differ just by spaces would collide.
        return QString::fromLatin1(info.param).remove(QLatin1Char(' ')).toStdString();
    });
