/*
 * Writes a contact with a chosen id straight into the logbook database, opens the log window on
 * it, clicks the toolbar button for command 1023 and checks the card window that comes up. The
 * rows go in before the log window opens, so that the grid can be searched for them. Each id gets
 * a `Station` of its own, so no row or window carries over to the next round.
 */
#include "loggingstation.h"
#include "main/designers/qsl/qsldesigner.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"

#include <QAction>
#include <QDBusConnection>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::testing;

// Card Now in the log window shows the card of the grid's current contact,
// whatever its number: the logbook numbers its contacts in 64 bits.
TEST(QslCardRoad, CardNowShowsTheCurrentContactWhateverItsNumber)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    // 100 is the ordinary case; 1 << 31 (2147483648) is one past the largest signed 32-bit number,
    // and 3000000000 cut to 32 bits would read as -1294967296. The cast comes before the shift
    // because an `int` cannot hold the result.
    const qint64 ids[] = {100, qint64(1) << 31, 3000000000};
    for (const qint64 id : ids) {
        SCOPED_TRACE(id);
        Station s;
        ASSERT_TRUE(s.start()) << s.boxes.join('|').toStdString();
        // A second contact, sorting before K1CARD, makes a card window that merely starts at the
        // first contact fail the checks below.
        AddContacts(s.g.Log.path(), {QStringLiteral("AA1FST")});
        {
            // The block ends the query and then its connection before the log window opens.
            DbConnection c(s.g.Log.path());
            QSqlQuery q(c.db());
            q.prepare(QStringLiteral("INSERT INTO MainLog (id, log_name, call, band, mode, "
                                     "time_start) VALUES (?, 'Main', 'K1CARD', '20M', 'CW', "
                                     "'2026-05-01T13:00:00Z')"));
            q.addBindValue(id);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        Form23 *log = s.openLog();
        ASSERT_TRUE(log);
        LogGrid &grid = *log->grid();
        const int row = RowOf(grid, QStringLiteral("K1CARD"));
        ASSERT_GE(row, 0);
        ChooseRow(grid, row);
        grid.setQslNowMode(0);
        auto *button =
            qobject_cast<QToolButton *>(grid.commandBar()->widgetForAction(grid.command(1023)));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        designers::qsl::Form28 *card = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                card = s.window->findChild<designers::qsl::Form28 *>(QStringLiteral("Form28"));
                return card != nullptr;
            },
            kStationWaitMs));
        // The preview starts from K1CARD's card, the second in call order,
        // as the sheet label says.
        QAction *page = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Looked up afresh on each poll, since the action may not exist yet or may still
                // lack its sheet text.
                page = card->findChild<QAction *>(QStringLiteral("miPage"));
                return page && page->text().contains(QLatin1String(" of "));
            },
            kStationWaitMs))
            << s.boxes.join('|').toStdString();
        // Two contacts at two a sheet fill one sheet, and K1CARD takes its second place, B.
        EXPECT_EQ(page->text().trimmed(), QStringLiteral("1B of 1")) << "two cards a sheet";
        // The contact list beside the preview holds the contacts, the card's
        // own picked.
        auto *list = card->findChild<QListWidget *>(QStringLiteral("DBList1"));
        ASSERT_TRUE(list);
        QStringList calls;
        for (int i = 0; i < list->count(); ++i)
            calls << list->item(i)->text();
        EXPECT_EQ(calls, (QStringList{QStringLiteral("AA1FST"), QStringLiteral("K1CARD")}));
        ASSERT_TRUE(list->currentItem());
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("K1CARD"));
    }
}
