// The QSO History tree beside the log grid lists the log's contacts as they
// are after every road that logs, edits or deletes one: the grid's own
// commands and the QSO Edit window alike.
#include "loggingstation.h"

#include "main/app/startupwiring.h"
#include "main/app/tests/wiredstart.h"
#include "main/logbook/dbconnection.h"
#include "main/logcompanions/qsoedit/deleteconfirm.h"
#include "main/logcompanions/qsoedit/qsoedit.h"
#include "main/logcompanions/qsoedit/qsoeditrows.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/mainwindow/mainwindow.h"
#include "main/website/external/external.h"
#include "main/website/external/externalhost.h"
#include "testsupport/modalanswer.h"

#include <QAction>
#include <QDBusConnection>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

QStringList TreeCalls(Form23 &log)
{
    QStringList calls;
    const QTreeWidget *tree = log.grid()->historyTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        calls << tree->topLevelItem(i)->text(0);
    calls.sort();
    return calls;
}

void ChooseContact(Station &s, Form23 &log, const QString &call)
{
    if (!s.window->logView().allContacts())
        log.LogAllContacts();
    const int row = RowOf(*log.grid(), call);
    ASSERT_GE(row, 0) << call.toStdString();
    ChooseRow(*log.grid(), row);
}

// The operator at QSO Edit: Delete QSO, the question answered OK, then the
// window closed.
bool DeleteInQsoEdit(QWidget *modal)
{
    auto *edit = qobject_cast<Form34 *>(modal);
    if (!edit)
        return false;
    const ModalAnswer<Dialog6> ok(
        [](Dialog6 &ask) { ask.findChild<QPushButton *>(QStringLiteral("OKButton"))->click(); });
    edit->toolClicked(QStringLiteral("tbEditDelete"));
    edit->reject();
    return true;
}

} // namespace

TEST(HistoryRoads, TheTreeFollowsEveryRoadThatChangesTheLogsContacts)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ModalOperator op;
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    Globals &g = station.g;
    AddContacts(g.Log.path(), {"K1HRA", "K2HRB", "K3HRC", "K4HRD"});
    g.LogSidebarAttached = true;
    Form23 *log = station.openLog();
    ASSERT_TRUE(log);
    // The side pane opened with the operator's Sidebar command, on the history.
    auto *bar = log->findChild<QToolBar *>(QStringLiteral("CommandBars1"));
    ASSERT_TRUE(bar);
    bar->findChild<QAction *>(QStringLiteral("LogSidebar"))->trigger();
    ASSERT_TRUE(log->sidePane()->history());
    log->sidePane()->selectItem(400);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return TreeCalls(*log) == QStringList({"K1HRA", "K2HRB", "K3HRC", "K4HRD"});
        },
        kStationWaitMs))
        << TreeCalls(*log).join(u' ').toStdString();

    // Each road: the operator chooses a contact in the grid and presses a
    // key there; QSO Edit, where the key opens it, is answered by `edit`.
    struct Road
    {
        const char *name;
        const char *chosen;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool(QWidget *)> edit;
        QStringList calls;
    };
    const Road roads[] = {
        {"grid Cut", "K2HRB", Qt::Key_X, Qt::ControlModifier, {}, {"K1HRA", "K3HRC", "K4HRD"}},
        {"grid Paste",
         "K1HRA",
         Qt::Key_V,
         Qt::ControlModifier,
         {},
         {"K1HRA", "K2HRB", "K3HRC", "K4HRD"}},
        {"QSO Edit's call",
         "K3HRC",
         Qt::Key_D,
         Qt::AltModifier,
         FieldInQsoEdit(QStringLiteral("Call"), QStringLiteral("K5HRE")),
         {"K1HRA", "K2HRB", "K4HRD", "K5HRE"}},
        {"QSO Edit's Delete QSO",
         "K4HRD",
         Qt::Key_D,
         Qt::AltModifier,
         DeleteInQsoEdit,
         {"K1HRA", "K2HRB", "K5HRE"}},
        {"grid Delete", "K1HRA", Qt::Key_Delete, Qt::NoModifier, {}, {"K2HRB", "K5HRE"}},
    };
    for (const Road &r : roads) {
        SCOPED_TRACE(r.name);
        op.act = r.edit;
        ChooseContact(station, *log, QLatin1String(r.chosen));
        QTest::keyClick(log->grid()->view(), r.key, r.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return TreeCalls(*log) == r.calls; }, kStationWaitMs))
            << TreeCalls(*log).join(u' ').toStdString();
    }
    station.window->close();
}

// A contact an outside program logs through SetLogRecord: the open log
// window lists that call's contacts, as the operator's own entry does.
TEST(HistoryRoads, AnOutsideProgramsContactListsItsCallInTheLogWindow)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    Globals &g = station.g;
    AddContacts(g.Log.path(), {"K1HRA", "W1EXT", "K2HRB"});
    Form23 *log = station.openLog();
    ASSERT_TRUE(log);
    // The grid lists another call's contacts, as after the operator's entry.
    station.window->logView().setAllContacts(false);
    LogGrid &grid = *log->grid();
    QString before = QStringLiteral("K1HRA");
    log->MakeQuery(g.Log.logName(), true, before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.model().rowCount() == 1; }, kStationWaitMs))
        << grid.model().rowCount();

    external::External *e = station.window->findChild<external::ExternalHost *>()->own();
    ASSERT_EQ(e->SetLogRecord("W1EXT", "14025000", "14025000", "20M", "CW", "599", "599", "13:00",
                              "2026-06-02", "", "", "", "", ""),
              0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.model().rowCount() == 2; }, kStationWaitMs))
        << grid.model().rowCount();
    EXPECT_EQ(RowOf(grid, QStringLiteral("K1HRA")), -1);
    EXPECT_GE(RowOf(grid, QStringLiteral("W1EXT")), 0);
    station.window->close();
}

} // namespace velorin::testing
