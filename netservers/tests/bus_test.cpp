/*
 * Starts the real server programs and talks to them over D-Bus as a client would. ServerProgram
 * gives each run a scratch home and waits until the service name is registered, so a test may call
 * the server as soon as start() returns true. Some tests use the session bus and are skipped
 * without one, while others bring up a private bus that they can take away. The last test starts
 * the programs directly, because there they are expected to fail before serving.
 */
#include "dunmereproxy.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "testsupport/privatebus.h"
#include "testsupport/processdump.h"
#include "testsupport/tempfolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using velorin::testing::PrivateBus;
using velorin::testing::ProcessLeavesNoCore;
using velorin::testing::ProcessUndumpable;
using velorin::testing::RunInOtherGroup;
using velorin::testing::TempFolder;
using velorin::testing::TestHttpServer;

namespace {

// An upper bound only: the waits end as soon as their condition holds, so a generous value costs
// time only when something fails.
constexpr int kBusWaitMs = 15000;

// Runs one server program in a scratch home and waits for its bus name.
struct ServerProgram
{
    // Holds the home and configuration folders of the process. Files the server must find at its
    // start, such as an ini file, have to be written here before start().
    TempFolder home;
    QProcess process;
    QString busAddress; // of a private bus, when one is used
    // Has to be set before start(), which applies it to the process ahead of launching it.
    bool otherGroup = false;

    // True once the program has registered `service` on `bus`. For any bus but the session bus,
    // busAddress must be filled in first, since the child learns its bus from the environment
    // alone.
    bool start(const QString &program, const QString &service,
               QDBusConnection bus = QDBusConnection::sessionBus())
    {
        home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Connections are told apart by name. On the session bus the child simply inherits the
        // address from the test's own environment.
        if (bus.name() != QDBusConnection::sessionBus().name())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        // Both variables are redirected, so neither the documents nor the settings of the user
        // running the tests come into play.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
        process.setProcessEnvironment(env);
        // The server's error output shows up among the test's own, which helps when a start fails.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (otherGroup)
            RunInOtherGroup(process);
        process.start(program, {});
        if (!process.waitForStarted())
            return false;
        QDBusConnectionInterface *names = bus.interface();
        // qWaitFor keeps the event loop running between its polls, so queued events are still
        // handled during the wait.
        return QTest::qWaitFor([&] { return names->isServiceRegistered(service).value(); },
                               kBusWaitMs);
    }

    int stop()
    {
        // Asks the program to end rather than killing it, so the exit code tells whether it shut
        // down in order. A crash is reported as -1, which the tests' comparison with 0 catches.
        process.terminate();
        process.waitForFinished(kBusWaitMs);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

// The two server programs, their bus names and their own names.
const struct
{
    // The service name is what the tests wait for on the bus; the plain name is what the program
    // puts before its error message.
    const char *program, *service, *name;
} kServers[] = {{NIMBREL_EXE, "org.quorvane.Nimbrel", "Nimbrel"},
                {DUNMERE_EXE, "org.quorvane.Dunmere", "Dunmere"}};

bool sessionBusUp()
{
    return QDBusConnection::sessionBus().isConnected();
}

} // namespace

TEST(BusPrograms, NimbrelAnswersOnTheSessionBus)
{
    if (!sessionBusUp())
        GTEST_SKIP() << "no session bus";
    ServerProgram nimbrel;
    ASSERT_TRUE(nimbrel.start(QStringLiteral(NIMBREL_EXE), QStringLiteral("org.quorvane.Nimbrel")));
    NimbrelProxy web(QStringLiteral("org.quorvane.Nimbrel"), QStringLiteral("/clsWeb"),
                     QDBusConnection::sessionBus());
    ASSERT_TRUE(web.isValid());
    // The spies must exist before the calls below, or a signal sent early would be missed.
    QSignalSpy ready(&web, SIGNAL(NimbrelOK(bool)));
    QSignalSpy cancelled(&web, SIGNAL(WebResponse(short)));

    EXPECT_EQ(web.GetVersion().value(), QStringLiteral("0.1.0"));
    EXPECT_EQ(web.NimbrelOK().value(), 0);
    EXPECT_EQ(web.SetWebConnectionStatus(true).value(), 0);
    EXPECT_TRUE(web.bGotWeb());
    web.setPProduct(QStringLiteral("Velorin"));
    EXPECT_EQ(web.pProduct(), QStringLiteral("Velorin"));
    EXPECT_EQ(web.DisconnectModem().value(), false);
    EXPECT_EQ(web.CancelWebOperation().value(), 0);
    // The signals are not tied to the replies, so having every reply does not mean that both
    // signals have arrived.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ready.count() == 1 && cancelled.count() == 1; }, kBusWaitMs));
    EXPECT_TRUE(ready.at(0).at(0).toBool());
    EXPECT_EQ(cancelled.at(0).at(0).value<short>(), 100);
    // The log lies under the scratch home, which shows that the program followed the HOME it was
    // given.
    EXPECT_TRUE(QFile::exists(
        nimbrel.home.file(QStringLiteral("Documents/Quorvane/Velorin/Logs/weblog.txt"))));
    EXPECT_EQ(nimbrel.stop(), 0);
}

// Spot-activity questions that overlap each get their own answer: the
// second is not answered empty while the site has the first one's request.
TEST(BusPrograms, NimbrelAnswersOverlappingSpotActivityQuestionsEach)
{
    if (!sessionBusUp())
        GTEST_SKIP() << "no session bus";
    TestHttpServer site;
    // Each question has its own page, so an answer given to the wrong caller would show up as the
    // wrong text.
    site.setPage("/programs/GetSpotData1.php?call=JA1ABC&time=0", "JA1ABC spots");
    site.setPage("/programs/GetSpotData1.php?call=W1AW&time=0", "W1AW spots");
    site.holdUntilRequests(2);
    ServerProgram nimbrel;
    // The file goes below "config" because start() points XDG_CONFIG_HOME there. It must be
    // written before the program starts.
    nimbrel.home.writeFile(QStringLiteral("config/Quorvane/Nimbrel.ini"),
                           "[Settings]\nServiceHost=" + site.base().toUtf8() +
                               "\nHttpTimeoutSeconds=5\n");
    ASSERT_TRUE(nimbrel.start(QStringLiteral(NIMBREL_EXE), QStringLiteral("org.quorvane.Nimbrel")));
    NimbrelProxy web(QStringLiteral("org.quorvane.Nimbrel"), QStringLiteral("/clsWeb"),
                     QDBusConnection::sessionBus());
    ASSERT_TRUE(web.isValid());
    QDBusPendingReply<QString> first = web.GetSpotActivity(QStringLiteral("JA1ABC"), 0);
    // The second question is asked only when the first one's request has reached the site; this
    // makes the two overlap on every run instead of by chance.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.requests().size() == 1; }, kBusWaitMs));
    QDBusPendingReply<QString> second = web.GetSpotActivity(QStringLiteral("W1AW"), 0);
    // Waits for both replies together, as neither has to finish first.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return first.isFinished() && second.isFinished(); }, kBusWaitMs));
    EXPECT_EQ(first.value(), QStringLiteral("JA1ABC spots"));
    EXPECT_EQ(second.value(), QStringLiteral("W1AW spots"));
    EXPECT_EQ(nimbrel.stop(), 0);
}

TEST(BusPrograms, DunmereAnswersOnTheSessionBus)
{
    if (!sessionBusUp())
        GTEST_SKIP() << "no session bus";
    ServerProgram dunmere;
    ASSERT_TRUE(dunmere.start(QStringLiteral(DUNMERE_EXE), QStringLiteral("org.quorvane.Dunmere")));
    DunmereProxy tnc(QStringLiteral("org.quorvane.Dunmere"), QStringLiteral("/clsTNC"),
                     QDBusConnection::sessionBus());
    QSignalSpy ok(&tnc, SIGNAL(DunmereOK(bool)));
    EXPECT_EQ(tnc.GetTNCSize().value(), 5);
    EXPECT_EQ(tnc.GetTNCData(2, 1).value(), QStringLiteral("KPC-2"));
    // The whole table in one call, cell for cell the same.
    const QStringList catalogue = tnc.GetTNCCatalogue().value();
    ASSERT_EQ(catalogue.size(), 5);
    // Rows and columns count from 1 on the bus but from 0 in the list: row 1, column 1 is cell 0
    // of catalogue[0]. The size checks come first so that no index can run past the end.
    for (int row = 1; row <= 5; ++row) {
        const QStringList cells = catalogue[row - 1].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 10);
        for (int p = 1; p <= 10; ++p)
            EXPECT_EQ(cells[p - 1], tnc.GetTNCData(short(row), short(p)).value());
    }
    // The table has 5 rows, so row 9 must come back as a D-Bus error and not as an empty text.
    QDBusPendingReply<QString> outside = tnc.GetTNCData(9, 1);
    outside.waitForFinished();
    EXPECT_TRUE(outside.isError());
    EXPECT_FALSE(tnc.isPortInitialized());
    tnc.CheckDunmereOK().waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.count() == 1; }, kBusWaitMs));
    EXPECT_EQ(dunmere.stop(), 0);
}

namespace {

// Runs each server program on a bus of the test's own and hands it, once it
// serves, to `check`.
template <typename Check> void OnItsOwnBus(bool otherGroup, Check check)
{
    for (const auto &server : kServers) {
        SCOPED_TRACE(server.service);
        PrivateBus privateBus;
        ASSERT_TRUE(privateBus.up());
        // The test watches the private bus over a named connection of its own, as the default
        // session connection leads to another bus.
        QDBusConnection bus =
            QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("watcher"));
        {
            // The inner scope ends the program and its scratch home before the watching connection
            // is dropped.
            ServerProgram program;
            program.busAddress = privateBus.address();
            program.otherGroup = otherGroup;
            ASSERT_TRUE(program.start(QString::fromLatin1(server.program),
                                      QString::fromLatin1(server.service), bus));
            check(program, privateBus);
            // Does nothing when the check has already seen the program end.
            program.process.kill();
            program.process.waitForFinished();
        }
        // Qt hands back an existing connection when a name is used again, so without this the
        // second server would be watched on the first one's bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
    }
}

} // namespace

// A server whose bus goes away ends with it rather than living on unreachable.
TEST(BusPrograms, ServersEndWhenTheirBusGoesAway)
{
    OnItsOwnBus(false, [](ServerProgram &program, PrivateBus &privateBus) {
        // Created before the bus ends, so that even a very quick exit is recorded.
        QSignalSpy finished(&program.process, &QProcess::finished);
        privateBus.end();
        // wait() reports only a signal that arrives while it waits. If the program ended before
        // that, the spy's list already holds the signal and the second half accepts it.
        EXPECT_TRUE(finished.wait(kBusWaitMs) || !finished.isEmpty());
    });
}

// The servers hold the station's passwords too: once one serves, no other
// process of the user can read its memory and a crash leaves no core.
TEST(BusPrograms, ServersCannotBeReadOrDumped)
{
    OnItsOwnBus(true, [](ServerProgram &program, PrivateBus &) {
        EXPECT_TRUE(ProcessUndumpable(program.process.processId()));
        EXPECT_TRUE(ProcessLeavesNoCore(program.process.processId()));
    });
}

// A server that cannot make its start log does not serve without it: it ends
// at once and says why, as the program's own start reports it.
TEST(BusPrograms, AServerWithoutItsStartLogEndsAndSaysWhy)
{
    for (const auto &server : kServers) {
        SCOPED_TRACE(server.name);
        TempFolder home;
        home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
        // A file where the log folder belongs.
        home.writeFile(QStringLiteral("Documents/Quorvane/Velorin/Logs"), "not a folder");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
        // The address leads to no bus, so a program that got past its log could not register on
        // the user's real one.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=/nonexistent"));
        process.setProcessEnvironment(env);
        process.start(QString::fromLatin1(server.program), {});
        // There is no bus name to wait for here; the end of the process is the event.
        ASSERT_TRUE(process.waitForFinished(kBusWaitMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        // Error output is not forwarded in this test, so it can be read back. Only the beginning
        // is compared, as the reason after it may vary.
        EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                        .startsWith(QLatin1String(server.name) + QLatin1String(" cannot start: ")));
    }
}
