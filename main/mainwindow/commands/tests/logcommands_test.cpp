/*
 * Runs the log commands by id against a station of fakes and compares the calls they make with an
 * expected list. FakeStation holds the state the commands change and ports that write requests to
 * calls, so one list shows the order of questions, network steps and messages. The fakes answer at
 * once, so results can be checked as soon as run() returns. Only the deletion test uses a database
 * file.
 */
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/openlogbook.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/mainwindow/commands/logcommands.h"
#include "main/mainwindow/commands/tests/testcommandports.h"

#include <QMap>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "testsupport/tempfolder.h"

using namespace velorin;
using velorin::testing::MarkedCommandChecks;
using velorin::testing::TestLogCommandPorts;

namespace {

// Records what the commands asked of the frame and the servers.
struct FakeStation
{
    Globals g;
    InternetState internet;
    TestLogCommandPorts p;
    MarkedCommandChecks checks;
    QStringList calls;
    // Refers into checks, so checks has to be declared first; writing here sets the mark that the
    // commands read.
    QMap<int, bool> &marks = checks.marks;
    // The same answer goes to each question, so the default Ok confirms both questions of a
    // deletion.
    int answer = QMessageBox::Ok;
    QMap<QString, int> siteCounts; // change type -> contacts the site answers with
    bool account = true;

    FakeStation()
    {
        p.on.ask = [this](const QString &text, int, int, const QString &title) {
            calls << QStringLiteral("ask %1: %2").arg(title, text);
            return answer;
        };
        p.on.disconnectModem = [this] { calls << QStringLiteral("hang up"); };
        p.on.showOffline = [this] { calls << QStringLiteral("offline pane"); };
        p.on.setWebConnectionStatus = [this](bool on) {
            calls << QStringLiteral("web %1").arg(on);
        };
        p.on.registerVoIP = [this] { calls << QStringLiteral("register"); };
        p.on.applyVoIPMute = [this](int line, bool mute) {
            calls << QStringLiteral("mute %1 %2").arg(line).arg(mute);
        };
        p.on.voipCallRemote = [this] { calls << QStringLiteral("call"); };
        p.on.voipHangUp = [this] { calls << QStringLiteral("hang up line"); };
        p.on.busyCursor = [this](bool busy) { calls << QStringLiteral("busy %1").arg(busy); };
        p.on.siteAccountSet = [this] { return account; };
        // done runs before this call returns, so no event loop is needed. A type that siteCounts
        // lacks is answered with -1.
        p.on.getSyncLog = [this](const QString &type, std::function<void(int)> done) {
            calls << QStringLiteral("sync ") + type;
            done(siteCounts.value(type, -1));
        };
    }
    // A failed ASSERT leaves only run(), not the test that called it.
    void run(int id) { ASSERT_TRUE(RunLogCommand(id, g, internet, p, checks)) << id; }
};

} // namespace

TEST(LogCommands, GoingOfflineHangsUpOnlyWhenAskedAndCancelStaysOnline)
{
    struct Case
    {
        int answer;
        QStringList calls; // after the question
        bool offline;
    };
    const Case cases[] = {
        {QMessageBox::Yes, {"hang up", "offline pane", "web 0"}, true},
        {QMessageBox::No, {"offline pane", "web 0"}, true},
        {QMessageBox::Cancel, {}, false},
    };
    for (const Case &c : cases) {
        FakeStation s;
        s.internet.setOnline(true);
        s.answer = c.answer;
        s.run(1060);
        // takeFirst() below needs a list that is not empty; it also removes the question, so the
        // rest can be compared with the case.
        ASSERT_FALSE(s.calls.isEmpty());
        EXPECT_TRUE(s.calls.takeFirst().contains(QStringLiteral("hang up the modem")));
        EXPECT_EQ(s.calls, c.calls) << c.answer;
        EXPECT_EQ(s.internet.offline(), c.offline) << c.answer;
        EXPECT_EQ(s.internet.online(), !c.offline) << c.answer;
    }
}

TEST(LogCommands, LogSyncAsksForAddedThenChangedContactsAndReportsBoth)
{
    struct Case
    {
        bool remote;
        QMap<QString, int> counts;
        QStringList syncs;
        QString report;
    };
    // A remote link changes the types asked for from 1 and 2 to 3 and 4. In the last case type 2
    // is missing, so the site answers -1, and the expected report is built with LogSyncText rather
    // than spelled out.
    const Case cases[] = {
        {false, {{"1", 3}, {"2", 1}}, {"sync 1", "sync 2"}, "Added 3 and updated 1 contacts"},
        {true, {{"3", 0}, {"4", 2}}, {"sync 3", "sync 4"}, "Added 0 and updated 2 contacts"},
        {false, {{"1", 3}}, {"sync 1", "sync 2"}, LogSyncText(3, -1)},
    };
    for (const Case &c : cases) {
        FakeStation s;
        s.g.Link.setRemote(c.remote);
        s.siteCounts = c.counts;
        s.run(1208);
        // The busy cursor is taken away before the report, so it does not stand over a box that
        // waits for the operator.
        const QStringList expected = QStringList{"busy 1"} + c.syncs +
                                     QStringList{"busy 0", "ask Velorin Log Sync: " + c.report};
        EXPECT_EQ(s.calls, expected) << c.report.toStdString();
    }
}

TEST(LogCommands, LogSyncWithoutAnAccountSaysSoAndAsksTheSiteNothing)
{
    FakeStation s;
    s.account = false;
    s.run(1208);
    // One entry means that neither the busy cursor nor a request came before the message.
    ASSERT_EQ(s.calls.size(), 1);
    EXPECT_TRUE(s.calls.at(0).startsWith(QStringLiteral("ask Velorin Log Sync: No VelorinLive")));
}

TEST(LogCommands, VoipCommandsToggleTheMuteMarksAndCallOrHangUp)
{
    FakeStation s;
    s.run(1216);
    s.run(1217);
    s.run(1218);
    s.run(1217);
    EXPECT_EQ(s.calls, (QStringList{"register", "mute 1 1", "mute 2 1", "mute 1 0"}));
    EXPECT_FALSE(s.marks.value(1217));
    EXPECT_TRUE(s.marks.value(1218));

    s.calls.clear();
    // Connected is set, yet the first 1219 calls: the mark of 1219 decides, not this flag, which
    // is cleared on hanging up.
    s.internet.setVoipConnected(true);
    s.run(1219);
    EXPECT_EQ(s.calls, QStringList{"call"});
    EXPECT_TRUE(s.internet.voipConnected());
    s.marks[1219] = true;
    s.run(1219);
    EXPECT_EQ(s.calls, (QStringList{"call", "hang up line"}));
    EXPECT_FALSE(s.internet.voipConnected());
}

// Deleting the current log or every log, confirmed twice, is a change of
// the log like a save: the backups' changed mark is set and the latest
// contacts and the log grid are told once.
TEST(LogCommands, DeletingLogsMarksTheLogChangedForTheBackups)
{
    for (const int command : {1082, 1200}) {
        SCOPED_TRACE(command);
        FakeStation s;
        const velorin::testing::TempFolder dir;
        s.g.Log.setPath(dir.file(QStringLiteral("Logbook.db")));
        ASSERT_TRUE(CreateEmptyLogbook(s.g.Log.path()));
        {
            DbConnection c(s.g.Log.path());
            QSqlQuery q(c.db());
            // Both contacts are in Main, so deleting that one log and deleting every log both
            // leave MainLog empty.
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO MainLog (log_name, call) VALUES "
                                              "('Main', 'DL1ABC'), ('Main', 'K1A')")));
        }
        s.g.Log.setLogName(QStringLiteral("Main"));
        ASSERT_FALSE(s.g.Log.changedSinceBackup());
        // The spies start after the setup, so they count the command's signals alone: one each,
        // though two contacts go.
        QSignalSpy logbook(&s.g.Log, &OpenLogbook::logbookChanged);
        QSignalSpy contacts(&s.g.Log, &OpenLogbook::contactsChanged);
        s.run(command);
        EXPECT_TRUE(s.g.Log.changedSinceBackup());
        EXPECT_EQ(logbook.count(), 1);
        EXPECT_EQ(contacts.count(), 1);
        EXPECT_FALSE(SelectsAnyRow(s.g.Log.path(), QStringLiteral("SELECT 1 FROM MainLog")));
    }
}

TEST(LogCommands, OtherIdsAreNotLogCommands)
{
    FakeStation s;
    // 1209 lies next to the sync command 1208 and is still refused.
    for (int id : {1050, 1103, 1209})
        EXPECT_FALSE(RunLogCommand(id, s.g, s.internet, s.p, s.checks)) << id;
    EXPECT_TRUE(s.calls.isEmpty());
}
