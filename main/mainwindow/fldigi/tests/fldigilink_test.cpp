#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTime>
#include <atomic>

#include "main/core/focuscallstate.h"
#include "main/core/rigwrite.h"
#include "main/core/tests/tracecapture.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/mainwindow/fldigi/fldigilink.h"
#include "main/mainwindow/fldigi/fldigixmlrpc.h"
#include "platform/httpclient.h"
#include "testsupport/realfldigi.h"
#include "testsupport/refusedport.h"
#include "testsupport/tempfolder.h"
#include "testsupport/xmlrpcpeer.h"

namespace velorin {
namespace {

// The link's services as a test sets them; an unset one does nothing, keeps
// the modes as they are and stores nothing.
struct TestFldigiServices final : FldigiServices
{
    explicit TestFldigiServices(Globals &g) : g(g) {}
    Globals &g;
    struct
    {
        std::function<void(qint32 frequency)> setFrequencyDirect;
        std::function<void(const QString &mode)> setCurrentMode;
        std::function<QString()> setMode;
        std::function<LogRecordContext()> logContext;
        std::function<void()> clearLogWindow;
        std::function<QString(const QString &modem)> logMode;
        std::function<void(const QString &why)> contactNotStored;
    } on;
    void setFrequencyDirect(qint32 frequency) override
    {
        if (on.setFrequencyDirect)
            on.setFrequencyDirect(frequency);
    }
    // As the radio takes fldigi's band.
    void setCurrentBand(const QString &band) override { WritableRig(g).sBand = band; }
    void setCurrentMode(const QString &mode) override
    {
        if (on.setCurrentMode)
            on.setCurrentMode(mode);
    }
    QString setMode() override { return on.setMode ? on.setMode() : g.Rig().sMode; }
    std::optional<LogRecordContext> logContext() override
    {
        if (!on.logContext)
            return std::nullopt;
        return on.logContext();
    }
    void clearLogWindow() override
    {
        if (on.clearLogWindow)
            on.clearLogWindow();
    }
    QString logMode(const QString &modem) override
    {
        return on.logMode ? on.logMode(modem) : modem;
    }
    void contactNotStored(const QString &why) override
    {
        if (on.contactNotStored)
            on.contactNotStored(why);
    }
};

using testing::TempFolder;

// Debian's fldigi under its own X server, with its own configuration
// folder (MYCALL set, so no first-run wizard) and a macro that logs, and a
// station beside it with its logbook.
struct FldigiStation
{
    bool start()
    {
        if (!testing::RealFldigi::WriteDefinitions(tmp.file(QStringLiteral("cfg")),
                                                   QStringLiteral("N0TEST")))
            return false;
        tmp.writeFile(QStringLiteral("cfg/macros/macros.mdf"),
                      "//fldigi macro definition file extended\n/$ 0 LOG\n<LOG>\n\n");
        if (!peer.start(tmp.file(QStringLiteral("cfg"))))
            return false;
        port = peer.port;
        logbook = tmp.file(QStringLiteral("Logbook.db"));
        bandPlan = tmp.file(QStringLiteral("BandPlan.db"));
        g.Log.setLogName(QStringLiteral("Main"));
        g.MyCall = QStringLiteral("N0TEST");
        return CreateEmptyLogbook(logbook) &&
               testing::Exec(bandPlan,
                             {QStringLiteral("CREATE TABLE modes (short VARCHAR(20), adifmode "
                                             "VARCHAR(20), modes VARCHAR(50), notes VARCHAR(50), "
                                             "awardname VARCHAR(20))")});
    }

    // What the operator does in fldigi, done over its own server.
    QString call(const QByteArray &request)
    {
        return ReadFldigiReply(peer.ask(request)).value_or(QStringLiteral("<failed>"));
    }

    bool poll(FldigiLink &link)
    {
        QSignalSpy done(&link, &FldigiLink::pollDone);
        link.PollFldigi();
        return done.wait(20000) && done.first().first().toBool();
    }

    TempFolder tmp;
    testing::RealFldigi peer;
    int port = 0;
    QString logbook, bandPlan;
    Globals g;
};

TEST(RealFldigi, FollowsFldigiTunesItAndLogsWhatItLogs)
{
    if (!testing::RealFldigi::Installed())
        GTEST_SKIP() << "fldigi or Xvfb is not installed";
    testing::AttemptOnLiveFldigi<FldigiStation>([](FldigiStation &s) {
        ASSERT_TRUE(s.start());
        QList<qint32> tuned;
        QString currentMode;
        TestFldigiServices services(s.g);
        services.on.setFrequencyDirect = [&](qint32 f) {
            tuned.append(f);
            WritableRig(s.g).lFrequency = f;
        };
        services.on.setCurrentMode = [&](const QString &mode) { currentMode = mode; };
        services.on.setMode = [] { return QStringLiteral("PSK63"); };
        services.on.logContext = [&] { return LogRecordContext{s.g, s.logbook, s.bandPlan}; };
        FldigiLink link(s.g, std::make_unique<TestFldigiServices>(services));
        link.setEndpoint(QStringLiteral("127.0.0.1"), s.port);

        // fldigi takes a few seconds to come up; until then a poll finds nobody.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.poll(link); }, 60000));
        EXPECT_EQ(link.logbookPath(), s.tmp.file(QStringLiteral("cfg/logs/logbook.adif")));

        s.call(FldigiRequest(QStringLiteral("log.set_call"), QStringLiteral("W1AW")));
        s.call(FldigiFrequencyRequest(QStringLiteral("main.set_frequency"),
                                      QStringLiteral("14070000.")));
        // fldigi takes the new call on its own window thread.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return s.call(FldigiRequest(QStringLiteral("log.get_call"))) ==
                       QLatin1String("W1AW");
            },
            10000));
        QSignalSpy handed(&s.g.focus(), &FocusCallState::handedOver);
        ASSERT_TRUE(s.poll(link));
        EXPECT_EQ(s.g.focus().call(), QStringLiteral("W1AW"));
        ASSERT_EQ(handed.size(), 1);
        EXPECT_EQ(handed[0][0].toString(), QStringLiteral("W1AW"));
        EXPECT_EQ(handed[0][1].value<FocusHandOver>(), FocusHandOver::Window);
        ASSERT_FALSE(tuned.isEmpty());
        const qint32 followed = tuned.last();
        EXPECT_EQ(followed,
                  1407000 +
                      s.call(FldigiRequest(QStringLiteral("modem.get_carrier"))).toInt() / 10);
        EXPECT_FALSE(currentMode.isEmpty());

        // A tune here: fldigi's dial is the radio frequency less its carrier,
        // and its modem follows the mode in fldigi's own spelling.
        // fldigi's start time follows its clock: a new minute counts as a new
        // contact there and would take the frequency back from it.
        ASSERT_TRUE(QTest::qWaitFor([] { return QTime::currentTime().second() < 40; }, 30000));
        const QString carrier = s.call(FldigiRequest(QStringLiteral("modem.get_carrier")));
        WritableRig(s.g).lFrequency = 704000;
        s.g.focus().setCall(QStringLiteral("K1ABC"));
        ASSERT_TRUE(s.poll(link));
        // fldigi applies a tune on its own window thread.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return s.call(FldigiRequest(QStringLiteral("log.get_frequency"))) == "7040.000";
            },
            10000))
            << "carrier " << carrier.toStdString();
        EXPECT_EQ(s.call(FldigiRequest(QStringLiteral("modem.get_name"))),
                  QStringLiteral("BPSK63"));
        EXPECT_EQ(s.call(FldigiRequest(QStringLiteral("log.get_call"))), QStringLiteral("K1ABC"));

        // fldigi logs a contact: its logbook appears, and one contact is logged here.
        s.call(FldigiRequest(QStringLiteral("log.set_name"), QStringLiteral("Hiram")));
        ASSERT_TRUE(s.poll(link));
        QSignalSpy logged(&link, &FldigiLink::contactLogged);
        s.call(
            FldigiRequest(QStringLiteral("main.run_macro"))
                .replace("</methodName>",
                         "</methodName><params><param><value><i4>0</i4></value></param></params>"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QFileInfo(link.logbookPath()).size() > 0; }, 10000));
        ASSERT_TRUE(s.poll(link));
        ASSERT_EQ(logged.count(), 1);
        EXPECT_EQ(logged.first().at(0).toInt(), qint32(LogRecordStored));
        EXPECT_EQ(
            testing::Scalar(s.logbook, QStringLiteral("SELECT count(*) FROM MainLog")).toInt(), 1);
        EXPECT_EQ(
            testing::Scalar(s.logbook, QStringLiteral("SELECT call || '|' || his_name || '|' || "
                                                      "tx_frequency FROM MainLog"))
                .toString(),
            QStringLiteral("K1ABC|Hiram|704000"));
        // Nothing new: nothing more logged.
        ASSERT_TRUE(s.poll(link));
        EXPECT_EQ(logged.count(), 1);
    });
}

TEST(FldigiAbsent, APollFindsNobodyAndSendsNothing)
{
    Globals g;
    bool tuned = false;
    TestFldigiServices services(g);
    services.on.setFrequencyDirect = [&](qint32) { tuned = true; };
    FldigiLink link(g, std::make_unique<TestFldigiServices>(services));
    const testing::RefusedPort silent;
    link.setEndpoint(QStringLiteral("127.0.0.1"), silent.port());
    QSignalSpy done(&link, &FldigiLink::pollDone);
    link.PollFldigi();
    link.PollFldigi(); // a second poll while one runs starts nothing
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(done.first().first().toBool());
    EXPECT_FALSE(tuned);
    EXPECT_TRUE(g.focus().call().isEmpty());
}

} // namespace
} // namespace velorin

namespace velorin {
namespace {

// fldigi's server: each method answers the body given for it; others
// answer a fault.
using ScriptedServer = testing::XmlRpcPeer;

QByteArray Value(const QByteArray &v)
{
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + v +
           "</value></param></params></methodResponse>";
}

TEST(FldigiBadReplies, FaultsCutAndHugeRepliesNeverBecomeACallOrAContact)
{
    TempFolder tmp;
    Globals g;
    ScriptedServer server;
    server.replies["fldigi.name"] = Value("fldigi");
    server.replies["fldigi.config_dir"] = Value(tmp.path().toUtf8() + "/");
    server.replies["log.get_frequency"] = Value("14070.150");
    server.replies["log.get_call"] = "CUT" + Value("W1AW"); // cut short
    server.replies["log.get_name"] = Value(QByteArray(1024 * 1024, 'x'));
    // log.get_time_on and the rest: faults.
    tmp.writeFile(QStringLiteral("status_log.txt"), "fldigi started\nno logbook named here\n");
    QList<qint32> tuned;
    int logged = 0;
    TestFldigiServices services(g);
    services.on.setFrequencyDirect = [&](qint32 f) {
        tuned << f;
        WritableRig(g).lFrequency = f;
    };
    services.on.logContext = [&] {
        ++logged;
        return LogRecordContext{g, tmp.file(QStringLiteral("none.db")), {}};
    };
    FldigiLink link(g, std::make_unique<TestFldigiServices>(services));
    link.setEndpoint(QStringLiteral("127.0.0.1"), server.serverPort());
    QSignalSpy done(&link, &FldigiLink::pollDone);
    link.PollFldigi();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_TRUE(done.first().first().toBool());
    EXPECT_EQ(tuned, QList<qint32>{1407015});
    EXPECT_EQ(g.focus().call(), QString()); // the cut reply is no call, the fault text neither
    EXPECT_EQ(link.fields().name, QString());
    EXPECT_EQ(link.fields().timeOn, QString());
    EXPECT_EQ(link.logbookPath(), tmp.file(QStringLiteral("logs/logbook.adif")));

    // A status log without the "loaded logbook" line changes nothing; the
    // logbook appearing is a contact (call too short: stored nowhere).
    tmp.writeFile(QStringLiteral("logs/logbook.adif"), "<EOH>\n<CALL:4>W1AW<EOR>\n");
    link.PollFldigi();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(logged, 1);
}

// A call fldigi holds with a tab, a carriage return or an invisible format
// character inside is no focus call; the frequency still follows.
TEST(FldigiBadReplies, ACallWithAControlOrFormatCharacterIsNoFocusCall)
{
    struct Case
    {
        QByteArray reply;
        QString focus;
    };
    const Case cases[] = {
        {"K1ABC", QStringLiteral("K1ABC")},
        {"K1&#9;ABC", QString()},
        {"K1ABC&#13;W1AW", QString()},
        {"K1ABC&#x200B;", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        TempFolder tmp;
        Globals g;
        g.focus().setCall(QStringLiteral("OLD1"));
        ScriptedServer server;
        server.replies["fldigi.name"] = Value("fldigi");
        server.replies["fldigi.config_dir"] = Value(tmp.path().toUtf8() + "/");
        server.replies["log.get_frequency"] = Value("14070.150");
        server.replies["log.get_call"] = Value(c.reply);
        QList<qint32> tuned;
        TestFldigiServices services(g);
        services.on.setFrequencyDirect = [&](qint32 f) { tuned << f; };
        FldigiLink link(g, std::make_unique<TestFldigiServices>(services));
        link.setEndpoint(QStringLiteral("127.0.0.1"), server.serverPort());
        QSignalSpy done(&link, &FldigiLink::pollDone);
        link.PollFldigi();
        ASSERT_TRUE(done.wait(20000));
        EXPECT_EQ(g.focus().call(), c.focus);
        EXPECT_EQ(tuned, QList<qint32>{1407015});
    }
}

// fldigi as a script with K1ABC entered at a start time, its logbook still
// without a contact, and the link polling it; the contact is then logged
// in fldigi.
struct ScriptedContact
{
    ScriptedContact(const QByteArray &timeOn, const QString &logbook)
    {
        g.Log.setLogName(QStringLiteral("Main"));
        server.replies["fldigi.name"] = Value("fldigi");
        server.replies["fldigi.config_dir"] = Value(tmp.path().toUtf8() + "/");
        server.replies["log.get_call"] = Value("K1ABC");
        server.replies["log.get_frequency"] = Value("14070.150");
        server.replies["log.get_time_on"] = Value(timeOn);
        server.replies["modem.get_name"] = Value("BPSK31");
        tmp.writeFile(QStringLiteral("logs/logbook.adif"), "<EOH>\n");
        TestFldigiServices services(g);
        services.on.logContext = [this, path = tmp.file(logbook)] {
            return LogRecordContext{g, path, {}};
        };
        services.on.contactNotStored = [this](const QString &why) { told << why; };
        link = std::make_unique<FldigiLink>(g, std::make_unique<TestFldigiServices>(services));
        link->setEndpoint(QStringLiteral("127.0.0.1"), server.serverPort());
    }
    bool poll()
    {
        QSignalSpy done(link.get(), &FldigiLink::pollDone);
        link->PollFldigi();
        return done.wait(20000);
    }
    // fldigi's logbook grows by the contact; the next poll sees it.
    void logInFldigi()
    {
        tmp.writeFile(QStringLiteral("logs/logbook.adif"), "<EOH>\n<CALL:5>K1ABC<EOR>\n");
    }

    TempFolder tmp;
    Globals g;
    ScriptedServer server;
    QStringList told;
    std::unique_ptr<FldigiLink> link;
};

// A contact fldigi logged that the logbook does not take is told, naming
// the call: it is not lost without a word.
TEST(FldigiLogging, AContactTheLogbookRefusesIsTold)
{
    ScriptedContact f("0427", QStringLiteral("broken.db"));
    // A file that is no logbook: the row cannot be stored.
    f.tmp.writeFile(QStringLiteral("broken.db"), "not a database");
    QSignalSpy logged(f.link.get(), &FldigiLink::contactLogged);
    ASSERT_TRUE(f.poll()); // the logbook's length as it is
    EXPECT_TRUE(f.told.isEmpty());
    f.logInFldigi();
    ASSERT_TRUE(f.poll());
    ASSERT_EQ(logged.count(), 1);
    EXPECT_NE(logged.first().at(0).toInt(), qint32(LogRecordStored));
    ASSERT_EQ(f.told.size(), 1);
    EXPECT_TRUE(f.told.first().startsWith(QStringLiteral("The contact with K1ABC was not stored")))
        << f.told.first().toStdString();
}

// fldigi has not filled its start time when the contact is logged (it does
// so on its own window thread): the contact is stored at the time it was
// logged, not refused for a time it never had.
TEST(FldigiLogging, AContactWithoutFldigisStartTimeIsStoredAtItsLoggingTime)
{
    ScriptedContact f("", QStringLiteral("Logbook.db"));
    const QString logbook = f.tmp.file(QStringLiteral("Logbook.db"));
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    QSignalSpy logged(f.link.get(), &FldigiLink::contactLogged);
    ASSERT_TRUE(f.poll());
    f.logInFldigi();
    const QDateTime before = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(f.poll());
    const QDateTime after = QDateTime::currentDateTimeUtc();
    ASSERT_EQ(logged.count(), 1);
    EXPECT_EQ(logged.first().at(0).toInt(), qint32(LogRecordStored))
        << f.told.join('|').toStdString();
    EXPECT_TRUE(f.told.isEmpty());
    const QDateTime stored = QDateTime::fromString(
        testing::Scalar(logbook,
                        QStringLiteral("SELECT time_start FROM MainLog WHERE call = 'K1ABC'"))
            .toString(),
        Qt::ISODate);
    ASSERT_TRUE(stored.isValid());
    // Minutes as the log keeps them; the seconds come from the clock.
    EXPECT_GE(stored.toSecsSinceEpoch(), before.toSecsSinceEpoch() / 60 * 60);
    EXPECT_LE(stored.toSecsSinceEpoch(), after.toSecsSinceEpoch() + 60);
}

// With tracing on, the status log is read aloud: each line, the stages of
// the line that names the logbook, and the logbook found.
TEST(FldigiStatusLog, TheReadingOfTheStatusLogIsTraced)
{
    TempFolder tmp;
    Globals g;
    ScriptedServer server;
    server.replies["fldigi.name"] = Value("fldigi");
    server.replies["fldigi.config_dir"] = Value(tmp.path().toUtf8() + "/");
    const QString logbook = tmp.file(QStringLiteral("my logs/mine.adif"));
    tmp.writeFile(QStringLiteral("my logs/mine.adif"), "<EOH>\n");
    tmp.writeFile(QStringLiteral("status_log.txt"),
                  "fldigi started\r\nLoaded logbook: " + logbook.toUtf8() + "\r\n");
    TestFldigiServices services(g);
    FldigiLink link(g, std::make_unique<TestFldigiServices>(services));
    link.setEndpoint(QStringLiteral("127.0.0.1"), server.serverPort());
    const velorin::testing::TraceCapture trace;
    QSignalSpy done(&link, &FldigiLink::pollDone);
    link.PollFldigi();
    ASSERT_TRUE(done.wait(20000));
    const QStringList lines = trace.linesStartingWith(
        {QLatin1String("fldigi"), QLatin1String("found"), QLatin1String("Check for fldigi")});
    EXPECT_EQ(
        lines,
        (QStringList{
            QStringLiteral("fldigi status file: ") + tmp.file(QStringLiteral("status_log.txt")),
            QStringLiteral("fldigi line: fldigi started"),
            QStringLiteral("fldigi line: Loaded logbook: ") + logbook,
            QStringLiteral("fldigi error1: "), QStringLiteral("fldigi sLog1: book: ") + logbook,
            QStringLiteral("fldigi error2: "), QStringLiteral("fldigi sLog2: ") + logbook,
            QStringLiteral("fldigi error3: "), QStringLiteral("fldigi sLog3: ") + logbook,
            QStringLiteral("found fldigi log file: ") + logbook,
            QStringLiteral("fldigi current log file: ") + logbook,
            QStringLiteral("Check for fldigi log: mine.adif")}))
        << trace.lines().join('\n').toStdString();
    EXPECT_EQ(link.logbookPath(), logbook);
}

// fldigi ends and comes back: said once each way, not at every poll, and
// a first poll that finds it running says nothing.
TEST(FldigiPresence, GoneAndBackAreSaidOnceEach)
{
    Globals g;
    auto server = std::make_unique<ScriptedServer>();
    server->replies["fldigi.name"] = Value("fldigi");
    const quint16 port = server->serverPort();
    TestFldigiServices services(g);
    FldigiLink link(g, std::make_unique<TestFldigiServices>(services));
    link.timeoutMs = 500;
    link.setEndpoint(QStringLiteral("127.0.0.1"), port);
    QSignalSpy said(&link, &FldigiLink::presenceChanged);
    QSignalSpy done(&link, &FldigiLink::pollDone);
    const auto poll = [&] {
        const int before = done.count();
        link.PollFldigi();
        return QTest::qWaitFor([&] { return done.count() > before; }, 10000) &&
               done.last().first().toBool();
    };
    ASSERT_TRUE(poll());
    EXPECT_EQ(said.count(), 0);
    server.reset();
    EXPECT_FALSE(poll());
    EXPECT_FALSE(poll());
    ASSERT_EQ(said.count(), 1);
    EXPECT_FALSE(said.at(0).first().toBool());
    server = std::make_unique<ScriptedServer>(port);
    server->replies["fldigi.name"] = Value("fldigi");
    ASSERT_TRUE(server->isListening());
    EXPECT_TRUE(poll());
    EXPECT_TRUE(poll());
    ASSERT_EQ(said.count(), 2);
    EXPECT_TRUE(said.at(1).first().toBool());
}

} // namespace
} // namespace velorin
