// The Open Log window in the wired program: the open log window follows the
// log just opened as its All Contacts toggle leaves it.
#include "loggingstation.h"

#include "main/core/focuscall.h"
#include "main/core/logviewstate.h"
#include "main/logbook/dbconnection.h"
#include "main/logbookwindows/logfiles/openlog.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/logwindow.h"
#include "testsupport/modalanswer.h"

#include <QAction>
#include <QDBusConnection>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

// With a call in the entry box the grid lists that call's contacts in the
// log opened, and the call is the focus call; with none it lists them all.
// Either way the All Contacts view is off afterwards.
TEST(LogFilesWiring, OpenLogShowsTheEntrysCallInTheLogOpened)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    Globals &g = station.g;
    AddContacts(g.Log.path(), {"K1ABC", "W1AW"});
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO LogList (Log_Name) VALUES ('Sprint')")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET log_name = 'Sprint'")));
    }
    AddContacts(g.Log.path(), {"K1ABC"});
    Form23 *log = station.openLog();
    ASSERT_TRUE(log);
    const struct
    {
        const char *call, *opened;
        int rows;
    } cases[] = {{"K1ABC", "Sprint", 1}, {"", "Main", 1}, {"", "Sprint", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.opened) + " " + c.call);
        log->setBoxText(QStringLiteral("Calltext"), QLatin1String(c.call));
        const ModalAnswer<Form25> open([&c](Form25 &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("Text1"))
                ->setText(QLatin1String(c.opened));
            dialog.okButton()->click();
        });
        log->grid()->command(1062)->trigger();
        ASSERT_TRUE(open.answered());
        ASSERT_EQ(g.Log.logName(), QLatin1String(c.opened));
        EXPECT_TRUE(QTest::qWaitFor([&] { return log->grid()->model().rowCount() == c.rows; },
                                    kStationWaitMs))
            << log->grid()->model().rowCount();
        EXPECT_FALSE(station.window->logView().allContacts());
        if (*c.call)
            EXPECT_EQ(GetFocusCallSign(g), QLatin1String(c.call));
    }
}

} // namespace
} // namespace velorin::testing
