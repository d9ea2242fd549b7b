#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "fakelookups.h"
#include "main/core/alertqueues.h"
#include "main/core/rigwrite.h"
#include "main/core/tests/filledalertqueues.h"
#include "main/core/tests/tinysmtpserver.h"
#include "main/spots/clusterspotline.h"
#include "main/spots/rules/alertmailer.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/spotstore.h"
#include "main/spots/webspots.h"
#include "rulefixture.h"
#include "testmailerhooks.h"
#include "testrulehooks.h"
#include "trackercalls.h"

using namespace velorin;
using namespace velorin::spots;
using velorin::testing::TinySmtpServer;

namespace {

class RuleEngineTest : public ::testing::Test, public ::fakes::RuleFixture
{
protected:
    void SetUp() override
    {
        g.SpotListDb = spotList();
        g.Log.setPath(logbook());
        g.BandPlanDb = bandPlan();
        g.NotifyRules.setSpotNotify(true);
        g.PagerEnabled = true;
        g.NotifyRules.chooseProfile(QStringLiteral("Test"));
        g.Log.setLogName(QStringLiteral("Main"));
        g.StationSiteHost = QStringLiteral("service.example");
        g.MyCall = QStringLiteral("QQ0OP");
        g.MailTo = QStringLiteral("op@example.org");
        g.MailHost = QStringLiteral("127.0.0.1");
        hooks.on.postMessage = [this](const QString &to, const QString &body) {
            posted << to + QLatin1Char('|') + body;
        };
        hooks.on.activeConnection = [] { return true; };
    }

    // Cluster lines stored by the intake's writer, as the pump stores them.
    void storeLines(const QStringList &lines)
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<IncomingSpot> spots;
        for (const QString &l : lines) {
            const auto parsed = ParseClusterSpotLine(l, now);
            spots << ClusterIncomingSpot(std::get<ClusterSpot>(parsed), QStringLiteral("Telnet"),
                                         SpotDupeRule::fromSetting(QString()), now.date());
        }
        SpotStore store(spotList(), QString());
        ASSERT_TRUE(store.open());
        velorin::spots::fakes::FakeLookups lookups;
        ASSERT_TRUE(store.store(spots, lookups, SpotStoreOptions()).ok);
    }

    // The engine with the stored rules read and its spot list built.
    std::unique_ptr<RuleEngine> readyEngine()
    {
        auto engine = std::make_unique<RuleEngine>(
            g, filter, queues, std::make_unique<velorin::spots::fakes::TestRuleHooks>(hooks));
        engine->loadActiveRules();
        engine->buildSpotListQuery(0);
        return engine;
    }

    // The bulletin cache in the test's data folder; the callsign control
    // answers "QQ1AA is QRV" later, as from the network, and counts the asks.
    void answerNews(int &asked)
    {
        g.DataPath = tmp.path();
        hooks.on.dxNewsLater = [&asked](std::function<void(const QString &)> done) {
            ++asked;
            QTimer::singleShot(0, [done] { done(QStringLiteral("QQ1AA is QRV")); });
        };
    }

    bool runPass(RuleEngine &engine)
    {
        QSignalSpy done(&engine, &RuleEngine::passFinished);
        if (!engine.applySpotRules())
            return false;
        return done.wait(10000) && done.first().first().toBool();
    }

    Globals g;
    QuickFilterState filter; // the engine's list follows it
    AlertQueues queues;      // the engine's alerts go there
    velorin::spots::fakes::TestRuleHooks hooks;
    QStringList posted;
};

} // namespace

TEST_F(RuleEngineTest, IntakeThenAPassColoursFilesAndAlertsByPhoneAndMail)
{
    insert(spotList(), QStringLiteral("folders"),
           {{"foldername", "Rare"}, {"parent", "Spot Folders"}, {"count", 0}});
    addRule({{"RuleName", "Rare & wanted"},
             {"Used0", 1},
             {"Condition0", "QQ1*"},
             {"Action0", 1},
             {"ColorNumber", 255},
             {"ForeColorNumber", 65280},
             {"Action3", 1},
             {"Action4", 1},
             {"Action8", 1},
             {"MoveFolder", "Rare"},
             {"Action13", 1},
             {"priority", 5}});
    TinySmtpServer smtp(TinySmtpServer::Mode::Accept);
    auto mailerHooks = std::make_unique<velorin::spots::fakes::TestMailerHooks>();
    mailerHooks->on.settings = velorin::testing::PlainMailSettings(smtp.port());
    AlertMailer mailer(g, queues, std::move(mailerHooks));
    RuleEngine engine(g, filter, queues,
                      std::make_unique<velorin::spots::fakes::TestRuleHooks>(hooks));
    engine.loadActiveRules();
    engine.buildSpotListQuery(0);
    storeLines(
        {QStringLiteral("DX de QQ9ZZ:     14025.0  QQ1ABC       up 2                  1200Z"),
         QStringLiteral("DX de QQ8YY:      7010.0  QQ5XYZ       tnx                   1201Z")});
    QSignalSpy mailed(&mailer, &AlertMailer::finished);
    QSignalSpy mailWaiting(&queues, &AlertQueues::mailWaiting);
    QSignalSpy counted(g.SpotList.get(), &SpotListState::folderCountsChanged);
    ASSERT_TRUE(runPass(engine)) << engine.lastOutcome().error.toStdString();

    EXPECT_EQ(column(QStringLiteral("SELECT dx, usecolor, color, forecolor, Foldername, "
                                    "priority, tested FROM spots ORDER BY id")),
              (QStringList{"QQ1ABC|1|255|65280|Rare|5|1", "QQ5XYZ|0|0|0|Inbox|0|1"}));
    EXPECT_EQ(column(QStringLiteral("SELECT foldername, count FROM folders WHERE foldername IN "
                                    "('Rare', 'Inbox') ORDER BY foldername")),
              (QStringList{"Inbox|1", "Rare|1"}));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_TRUE(posted.first().startsWith(
        QStringLiteral("https://service.example/pem/Mobile_Push.php?call=QQ0OP&dx=QQ1ABC"
                       "&freq=14025000&mode=")))
        << posted.first().toStdString();
    EXPECT_TRUE(posted.first().contains(QStringLiteral("&rule=Rare+%26+wanted&fcolor=65280")));

    // The mail waits for the spot pump's connection test, as every alert mail.
    QCoreApplication::processEvents();
    EXPECT_EQ(mailWaiting.count(), 1);
    EXPECT_FALSE(mailer.busy());
    EXPECT_TRUE(mailed.isEmpty());
    EXPECT_TRUE(queues.mail().startsWith(QStringLiteral("QQ1ABC on ")));
    mailer.send(); // what the pump does once its test answered
    ASSERT_TRUE(mailed.wait(10000));
    EXPECT_EQ(counted.size(), 1) << "the counts are told on the turn after the pass";
    EXPECT_TRUE(mailed.first().first().toBool());
    EXPECT_TRUE(queues.mail().isEmpty());
    EXPECT_TRUE(smtp.data().contains("QQ1ABC on 14025.00 at 1200 UTC"))
        << smtp.data().toStdString();
    EXPECT_TRUE(smtp.transcript().contains("RCPT TO:<op@example.org>"));

    // A second pass finds nothing new to do.
    posted.clear();
    ASSERT_TRUE(runPass(engine));
    EXPECT_FALSE(engine.lastOutcome().newSpotsTested);
    EXPECT_TRUE(posted.isEmpty());
}

// A station said once in a pass is not said again under a shorter call
// inside the one said (its call without the portable mark); another
// station is.
TEST_F(RuleEngineTest, AStationSaidInThePassIsNotSaidAgainUnderAShorterCall)
{
    addRule({{"Used0", 1},
             {"Condition0", "QQ*"},
             {"Action1", 1},
             {"AnnounceCall", 1},
             {"AnnounceType", 8}});
    const std::unique_ptr<RuleEngine> ready = readyEngine();
    RuleEngine &engine = *ready;
    // Walked newest first.
    storeLines(
        {QStringLiteral("DX de QQ9ZZ:     14025.0  QQ1AB        up 2                  1200Z"),
         QStringLiteral("DX de QQ8YY:     14030.0  QQ1AB/P      cq                    1201Z"),
         QStringLiteral("DX de QQ8YY:      7010.0  QQ7K         tnx                   1202Z")});
    ASSERT_TRUE(runPass(engine)) << engine.lastOutcome().error.toStdString();
    EXPECT_EQ(queues.announcements(), QStringLiteral("QQ7KQQ1AB/P"));
    EXPECT_EQ(queues.popups(), QStringLiteral("|QQ7K|7010|QQ1AB/P|14030|"));
    EXPECT_EQ(column(QStringLiteral("SELECT dx, voice FROM spots ORDER BY id")),
              (QStringList{"QQ1AB|1", "QQ1AB/P|1", "QQ7K|1"}));
}

// A spot marked for the station service goes up at the end of the pass; a
// line feed of its note reaches the service as the text "<P>", a typed "<"
// in its encoded form.
TEST_F(RuleEngineTest, TheUploadGivesTheServiceTheNotesLineFeedMark)
{
    addRule({{"Used0", 1}, {"Condition0", "ZZ*"}, {"Action7", 1}}); // matches nothing
    addSpot({{"dx", "QQ1AB"},
             {"qsx", 1},
             {"note", "first line\nup <2>"},
             {"tested", 1},
             {"latitude", 35.1041666666667},
             {"longitude", -139.7654321}});
    RuleEngine engine(g, filter, queues,
                      std::make_unique<velorin::spots::fakes::TestRuleHooks>(hooks));
    engine.loadActiveRules();
    engine.buildSpotListQuery(0);
    ASSERT_TRUE(runPass(engine)) << engine.lastOutcome().error.toStdString();
    ASSERT_EQ(posted.size(), 1);
    const QString prefix = QStringLiteral("https://service.example/programs/spot_in.php?spot=");
    ASSERT_TRUE(posted.first().startsWith(prefix)) << posted.first().toStdString();
    // What the service reads of the page address it is given.
    const QString xml = QUrl::fromPercentEncoding(posted.first()
                                                      .mid(prefix.size())
                                                      .chopped(1)
                                                      .replace(QLatin1Char('+'), QLatin1Char(' '))
                                                      .toUtf8());
    QXmlStreamReader r(xml);
    QString comment, index, position;
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("comment"))
            comment = r.readElementText();
        else if (r.name() == QLatin1String("index"))
            index = r.readElementText();
        else if (r.name() == QLatin1String("dxlat") || r.name() == QLatin1String("dxlon"))
            position += r.readElementText() + QLatin1Char(' ');
        else if (r.name() != QLatin1String("spots") && r.name() != QLatin1String("spot"))
            r.skipCurrentElement();
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(comment, QStringLiteral("first+line<P>up+%3C2%3E"));
    EXPECT_EQ(position, QStringLiteral("35.1041666666667 -139.7654321 ")) << "the stored places";
    EXPECT_TRUE(index.contains(QStringLiteral("first+line<P>up+%3C2%3E"))) << index.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT qsx FROM spots")), QStringList{QStringLiteral("2")});
}

TEST_F(RuleEngineTest, LinesForOutsideProgramsComeOnceBySignal)
{
    addRule({{"RuleName", "Forward"},
             {"Used0", 1},
             {"Condition0", "QQ2*"},
             {"Action6", 1},
             {"spotforwardtype", 3}});
    const std::unique_ptr<RuleEngine> ready = readyEngine();
    RuleEngine &engine = *ready;
    storeLines(
        {QStringLiteral("DX de QQ9ZZ:     14025.0  QQ2BB        cq                    1400Z"),
         QStringLiteral("DX de QQ8YY:      7010.0  QQ5XYZ       tnx                   1401Z")});
    QSignalSpy lines(&engine, &RuleEngine::externalSpotLines);
    g.Externals.follow(false); // no outside program: nothing to hand on
    ASSERT_TRUE(runPass(engine)) << engine.lastOutcome().error.toStdString();
    EXPECT_EQ(lines.size(), 0);

    storeLines(
        {QStringLiteral("DX de QQ7XX:     21010.0  QQ2CC        up 1                  1402Z")});
    g.Externals.follow(true);
    ASSERT_TRUE(runPass(engine)) << engine.lastOutcome().error.toStdString();
    ASSERT_EQ(lines.size(), 1);
    // One line, as the cluster wrote it, marked as handed on.
    EXPECT_EQ(
        lines.first().first().toString(),
        QStringLiteral("DX de ~QQ7XX:    21010.0  QQ2CC        up 1                           "
                       "1402Z\r\n"));

    // A pass over spots already tested hands on nothing again.
    ASSERT_TRUE(runPass(engine));
    EXPECT_EQ(lines.size(), 1);
}

TEST_F(RuleEngineTest, EntryChecksAndNoPassInsideAnother)
{
    addRule({{"Action0", 1}, {"ColorNumber", 3}});
    addSpot({});
    RuleEngine engine(g, filter, queues,
                      std::make_unique<velorin::spots::fakes::TestRuleHooks>(hooks));
    engine.loadActiveRules();
    EXPECT_FALSE(engine.applySpotRules()); // no spot list query yet
    engine.buildSpotListQuery(0);
    g.RulesSuspended = true;
    EXPECT_FALSE(engine.applySpotRules());
    g.RulesSuspended = false;
    int cleanUps = 0;
    {
        velorin::spots::fakes::TestRuleHooks h = hooks;
        h.on.cleanUpSpots = [&cleanUps] { ++cleanUps; };
        RuleEngine off(g, filter, queues,
                       std::make_unique<velorin::spots::fakes::TestRuleHooks>(h));
        off.loadActiveRules();
        g.NotifyRules.setSpotNotify(false);
        EXPECT_FALSE(off.applySpotRules());
        EXPECT_EQ(cleanUps, 1);
        g.NotifyRules.setSpotNotify(true);
    }
    QSignalSpy done(&engine, &RuleEngine::passFinished);
    ASSERT_TRUE(engine.applySpotRules());
    EXPECT_TRUE(engine.applySpotRules()); // waits for the first
    ASSERT_TRUE(done.wait(10000));
    if (done.size() < 2)
        ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(done.size(), 2);
    EXPECT_EQ(column(QStringLiteral("SELECT color FROM spots")), QStringList{"3"});
}

namespace {

// The DX Tracker window as a recorder of what a pass asks of it.
class FakeTracker : public DXTrackerMeters
{
public:
    void ZOrder(int position) override { calls << QStringLiteral("ZOrder %1").arg(position); }
    qint16 GetScanPosition() override
    {
        calls << QStringLiteral("GetScanPosition");
        return 4;
    }
    void SetMe(qint16 red, qint16 green, qint16 blue, bool marker, RadioFrequency frequency,
               const QString &label, RadioFrequency split) override
    {
        calls << velorin::testing::SetMeCall(QStringLiteral("SetMe"), red, green, blue, marker,
                                             frequency, label, split);
    }
    void ReDoMeters() override { calls << QStringLiteral("ReDoMeters"); }
    qint16 GetLatestMeter() override { return 0; }
    qint16 GetBinFromFrequency(RadioFrequency frequency, const QString &call) override
    {
        calls << QStringLiteral("GetBinFromFrequency %1 %2").arg(frequency).arg(call);
        return frequency == binFrequency ? 7 : 0;
    }
    void CurrentMeter(qint16 meter, bool alarm) override
    {
        calls << QStringLiteral("CurrentMeter %1 %2").arg(meter).arg(int(alarm));
    }

    QStringList calls;
    RadioFrequency binFrequency = 0;
};

} // namespace

TEST_F(RuleEngineTest, TrackerActionsPutSpotsOnTheTrackerAndTuneItsMeter)
{
    addRule({{"Used0", 1}, {"Condition0", "QQ1*"}, {"Action12", 1}, {"ColorNumber", 16711935}});
    addRule({{"Used0", 1}, {"Condition0", "QQ2*"}, {"Action5", 1}});
    addSpot({{"dx", "QQ1AA"}, {"frequency", 1402500}, {"pinstyle", 2}});
    addSpot({{"dx", "QQ2BB"}, {"frequency", 701000}});
    FakeTracker tracker;
    tracker.binFrequency = 701000;
    int toBack = 0;
    hooks.on.dxTracker = [&tracker] { return &tracker; };
    hooks.on.spotManagerToBack = [&toBack] { ++toBack; };
    g.DXTracker.activate();
    WritableRig(g).lFrequency = 1402500;
    // A contact is being entered; another call waits for the log window.
    g.focus().setCall(QStringLiteral("QQ5EE"));
    g.focus().setContactInProgress(true);
    g.focus().setLatest(QStringLiteral("QQ9ZZ"));
    RuleEngine engine(g, filter, queues,
                      std::make_unique<velorin::spots::fakes::TestRuleHooks>(hooks));
    engine.loadActiveRules();
    engine.buildSpotListQuery(0);
    ASSERT_TRUE(runPass(engine)) << engine.lastOutcome().error.toStdString();
    EXPECT_EQ(tracker.calls,
              (QStringList{"ZOrder 1", "GetScanPosition", "SetMe 255 0 255 1 1402500 QQ1AA 0",
                           "ReDoMeters", "GetBinFromFrequency 1402500 QQ5EE", "CurrentMeter 4 0",
                           // the tune: the tracker's meter of the tuned spot
                           "GetBinFromFrequency 701000 QQ9ZZ", "ReDoMeters", "CurrentMeter 7 0"}));
    EXPECT_EQ(toBack, 1);
    EXPECT_EQ(g.Rig().lPendingFrequency, 701000);
    EXPECT_EQ(g.SpotList->takeSpotToSelect().call, QStringLiteral("QQ2BB"));

    // A closed tracker is left alone, and the pass does not ask for it.
    tracker.calls.clear();
    g.DXTracker.deactivate();
    addSpot({{"dx", "QQ1CC"}});
    ASSERT_TRUE(runPass(engine));
    EXPECT_TRUE(tracker.calls.isEmpty());
}

TEST_F(RuleEngineTest, TheBulletinIsFetchedBeforeThePassWithoutWaitingAndKeptWhenItFails)
{
    // Key 1024 with "*": not worked (the log is empty) and named in the bulletin.
    addRule({{"Used9", 1}, {"WorkedKey", "1024 *"}, {"Action0", 1}, {"ColorNumber", 9}});
    g.DataPath = tmp.path();
    const QString cache = tmp.file(QStringLiteral("html/dx.txt"));
    QStringList answers;
    int asked = 0;
    hooks.on.dxNewsLater = [&](std::function<void(const QString &)> done) {
        ++asked;
        // The answer comes later, as from the network.
        QTimer::singleShot(0, [done, answer = answers.takeFirst()] { done(answer); });
    };
    RuleEngine engine(g, filter, queues,
                      std::make_unique<velorin::spots::fakes::TestRuleHooks>(hooks));
    engine.loadActiveRules();
    engine.buildSpotListQuery(0);

    // No bulletin yet: fetched first, kept, then the pass.
    answers << QStringLiteral("QQ1AA and QQ3CC are QRV");
    const qint64 first = addSpot({{"dx", "QQ1AA"}});
    ASSERT_TRUE(runPass(engine));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(value(first, QStringLiteral("usecolor")).toInt(), 1);
    QFile file(cache);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("QQ1AA and QQ3CC are QRV"));
    file.close();

    // A fresh bulletin (23 hours) is read from the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-23 * 3600),
                     QFileDevice::FileModificationTime);
    file.close();
    const qint64 second = addSpot({{"dx", "QQ3CC"}});
    ASSERT_TRUE(runPass(engine));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(value(second, QStringLiteral("usecolor")).toInt(), 1);

    // A day old: asked again; the failure keeps the old file, and the
    // passes soon after do not ask again.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-25 * 3600),
                     QFileDevice::FileModificationTime);
    file.close();
    answers << QStringLiteral("No DX News found");
    const qint64 third = addSpot({{"dx", "QQ3CC"}, {"index", "third"}});
    ASSERT_TRUE(runPass(engine));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(value(third, QStringLiteral("usecolor")).toInt(), 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("QQ1AA and QQ3CC are QRV"));
    file.close();
    const qint64 fourth = addSpot({{"dx", "QQ4DD"}});
    ASSERT_TRUE(runPass(engine));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(value(fourth, QStringLiteral("usecolor")).toInt(), 0); // not in the bulletin
}

// A failed answer another window kept in the shared bulletin file is no
// bulletin: the next pass that needs one asks the service again.
TEST_F(RuleEngineTest, AFailedAnswerInTheSharedBulletinFileIsFetchedAgain)
{
    addRule({{"Used9", 1}, {"WorkedKey", "1024 *"}, {"Action0", 1}, {"ColorNumber", 9}});
    const QString cache = tmp.file(QStringLiteral("html/dx.txt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).absolutePath()));
    {
        // As the spot information keeps what the service answered.
        QFile failed(cache);
        ASSERT_TRUE(failed.open(QIODevice::WriteOnly));
        failed.write("No DX News found");
    }
    int asked = 0;
    answerNews(asked);
    const auto engine = readyEngine();
    const qint64 id = addSpot({{"dx", "QQ1AA"}});
    ASSERT_TRUE(runPass(*engine));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(value(id, QStringLiteral("usecolor")).toInt(), 1);
    QFile kept(cache);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("QQ1AA is QRV"));
}

// A bulletin its file cannot keep is tested against all the same, by the
// pass it was fetched for and by the passes after it.
TEST_F(RuleEngineTest, AFetchedBulletinCountsWhenItsFileCannotBeWritten)
{
    addRule({{"Used9", 1}, {"WorkedKey", "1024 *"}, {"Action0", 1}, {"ColorNumber", 9}});
    {
        // A file where the bulletin's folder should be.
        QFile blocking(tmp.file(QStringLiteral("html")));
        ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    }
    int asked = 0;
    answerNews(asked);
    const auto engine = readyEngine();
    const qint64 first = addSpot({{"dx", "QQ1AA"}});
    ASSERT_TRUE(runPass(*engine));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("html/dx.txt"))));
    EXPECT_EQ(value(first, QStringLiteral("usecolor")).toInt(), 1);
    const qint64 second = addSpot({{"dx", "QQ1AA"}, {"index", "second"}});
    const qint64 other = addSpot({{"dx", "QQ2BB"}});
    ASSERT_TRUE(runPass(*engine));
    EXPECT_EQ(asked, 1); // not asked again at once
    EXPECT_EQ(value(second, QStringLiteral("usecolor")).toInt(), 1);
    EXPECT_EQ(value(other, QStringLiteral("usecolor")).toInt(), 0);

    // Once another window keeps a fresh bulletin in the file, the file counts.
    ASSERT_TRUE(QFile::remove(tmp.file(QStringLiteral("html"))));
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("html"))));
    {
        QFile fresh(tmp.file(QStringLiteral("html/dx.txt")));
        ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
        fresh.write("QQ2BB is QRV");
    }
    const qint64 named = addSpot({{"dx", "QQ2BB"}, {"index", "named"}});
    ASSERT_TRUE(runPass(*engine));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(value(named, QStringLiteral("usecolor")).toInt(), 1);
}

// A switched-off rule that asks for the bulletin sends nobody to the
// network, and the passes do not wait for an answer.
TEST_F(RuleEngineTest, ASwitchedOffBulletinRuleFetchesNoBulletin)
{
    addRule({{"RuleUsed", 0}, {"Used9", 1}, {"WorkedKey", "1024 *"}, {"Action0", 1}});
    addRule({{"Action13", 1}, {"priority", 4}});
    int asked = 0;
    answerNews(asked);
    const auto engine = readyEngine();
    const qint64 id = addSpot({});
    ASSERT_TRUE(runPass(*engine));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(value(id, QStringLiteral("priority")).toInt(), 4);
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("html/dx.txt"))));

    // Switched on, the rule has the bulletin fetched before the pass.
    exec(spotList(), QStringLiteral("UPDATE response SET RuleUsed = 1"));
    engine->loadActiveRules();
    addSpot({{"dx", "QQ1AA"}});
    ASSERT_TRUE(runPass(*engine));
    EXPECT_EQ(asked, 1);
}

// The bulletin is fetched for exactly the keys the walk reads as asking for
// it: rounded as the walk rounds them, and never for a key that switches the
// condition off.
TEST_F(RuleEngineTest, TheBulletinIsFetchedForTheKeysTheWalkTestsAgainstIt)
{
    struct Case
    {
        const char *key;
        int asked;
        bool coloured;
    } const cases[] = {
        {"1024 *", 1, true},
        // 1024 to the walk
        {"1023.6 *", 1, true},
        {"1024.4 *", 1, true},
        // No bulletin bit: not worked is enough.
        {"0.4 *", 0, true},
        // Switched off: the rule's other conditions decide.
        {"-1024 *", 0, true},
    };
    for (const Case &c : cases) {
        exec(spotList(), QStringLiteral("DELETE FROM response"));
        exec(spotList(), QStringLiteral("DELETE FROM spots"));
        QFile::remove(tmp.file(QStringLiteral("html/dx.txt")));
        addRule({{"Used9", 1}, {"WorkedKey", c.key}, {"Action0", 1}, {"ColorNumber", 9}});
        int asked = 0;
        answerNews(asked);
        const auto engine = readyEngine();
        const qint64 id = addSpot({{"dx", "QQ1AA"}});
        ASSERT_TRUE(runPass(*engine)) << c.key;
        EXPECT_EQ(asked, c.asked) << c.key;
        EXPECT_EQ(value(id, QStringLiteral("usecolor")).toBool(), c.coloured) << c.key;
    }
}

TEST_F(RuleEngineTest, EachListRebuildScansTheWatchListAndKeepsWaitingAlerts)
{
    addSpot({{"dx", "QQ1AA"}, {"frequency", 1402500}, {"webtime", "1400"}});
    addSpot({{"dx", "QQ1AA"}, {"frequency", 702500}, {"webtime", "1405"}});
    addSpot({{"dx", "QQ3CC"}, {"frequency", 2107400}, {"note", "up 1"}});
    addSpot({{"dx", "QQ4DD"}, {"Foldername", "Deleted Spots"}});
    RuleEngine engine(g, filter, queues,
                      std::make_unique<velorin::spots::fakes::TestRuleHooks>(hooks));
    filter.update(
        [](SpotQuickFilter &f) { f.watchCalls = QStringLiteral("qq1aa, QQ3CC;QQ4DD O'Brien"); });
    g.SpotManager.clearWatchResponse();
    filter.update([](SpotQuickFilter &f) { f.watchMode = true; });
    engine.buildSpotListQuery(0);
    EXPECT_TRUE(queues.popups().isEmpty()); // no response ticked

    for (const int bit : {watch::Popup, watch::Mail, watch::Audio})
        g.SpotManager.setWatchResponse(bit, true);
    velorin::testing::SetMail(queues, QStringLiteral("QQ9ZZ on 14025.00 Rule: rare\r\n"));
    QSignalSpy mailWaiting(&queues, &AlertQueues::mailWaiting);
    engine.buildSpotListQuery(0); // newest first: the 40 m spot of QQ1AA
    EXPECT_EQ(queues.popups(), QStringLiteral("|qq1aa|7025.00|QQ3CC|21074.00|"));
    EXPECT_TRUE(queues.mail().startsWith(
        QStringLiteral("QQ9ZZ on 14025.00 Rule: rare\r\nVelorin Watch found:\r\n")));
    EXPECT_TRUE(queues.mail().contains(
        QStringLiteral("\r\nQQ1AA on 7025.00 at 1405 UTC 17 Dec From: QQ9ZZ Note: cq\r\n")));
    EXPECT_TRUE(queues.mail().contains(QStringLiteral("QQ3CC on 21074.00")));
    EXPECT_FALSE(queues.mail().contains(QStringLiteral("QQ4DD"))); // not in the list shown
    EXPECT_EQ(queues.announcements(), QStringLiteral("|"));
    QCoreApplication::processEvents();
    EXPECT_EQ(mailWaiting.count(), 1) << "the mail goes after a connection test";

    // Filter mode narrows the list instead and raises nothing.
    queues.takePopups();
    filter.update([](SpotQuickFilter &f) { f.watchMode = false; });
    engine.buildSpotListQuery(0);
    EXPECT_TRUE(queues.popups().isEmpty());
}

namespace {

// The calls of the list the engine built, sorted.
QStringList ListedCalls(RuleEngine &engine)
{
    QSqlQuery q(engine.spotListConnection());
    EXPECT_TRUE(q.prepare(engine.spotList().query().sql)) << q.lastError().text().toStdString();
    for (const QVariant &b : engine.spotList().query().binds)
        q.addBindValue(b);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    QStringList calls;
    while (q.next())
        calls << q.value(QStringLiteral("dx")).toString();
    calls.sort();
    return calls;
}

} // namespace

// The list for the radio's band follows the band the radio is on, also
// before any spot manager has opened; without a band it keeps every band.
TEST_F(RuleEngineTest, TheCurrentBandListFollowsTheRadiosBand)
{
    addSpot({{"dx", "QQ1AA"}, {"frequency", 1402500}, {"band", 20}});
    addSpot({{"dx", "QQ2BB"}, {"frequency", 702500}, {"band", 40}});
    filter.update([](SpotQuickFilter &f) {
        f.engaged = true;
        f.currentBand = true;
    });
    RuleEngine engine(g, filter, queues,
                      std::make_unique<velorin::spots::fakes::TestRuleHooks>(hooks));
    const struct
    {
        const char *band, *listed;
    } cases[] = {{"20M", "QQ1AA"}, {"40M", "QQ2BB"}, {"", "QQ1AA QQ2BB"}, {"40M", "QQ2BB"}};
    for (const auto &c : cases) {
        WritableRig(g).sBand = QLatin1String(c.band);
        engine.buildSpotListQuery(0);
        EXPECT_EQ(ListedCalls(engine).join(QLatin1Char(' ')), QLatin1String(c.listed)) << c.band;
    }
}

TEST_F(RuleEngineTest, ANeededSpotFilterThatFailsShowsItsErrorAndNoSpots)
{
    addSpot({{"dx", "QQ1AA"}, {"dxccnumber", 291}});
    g.SpotManager.selectShortcut(5); // the Awards panel on top
    filter.update([](SpotQuickFilter &f) {
        f.awardTab = QStringLiteral("DXCC");
        f.awards[0].mixed = true;
    });
    RuleEngine engine(g, filter, queues,
                      std::make_unique<velorin::spots::fakes::TestRuleHooks>(hooks));
    QSignalSpy counted(&engine, &RuleEngine::awardCounted);
    const auto listed = [&engine] { return ListedCalls(engine).size(); };
    engine.buildSpotListQuery(0);
    EXPECT_EQ(listed(), 1); // never worked: needed
    ASSERT_EQ(counted.count(), 1);
    EXPECT_FALSE(counted.at(0).at(1).toString().startsWith("Needed spots could not be found"));

    g.Log.setPath(tmp.file(QStringLiteral("missing/Logbook.db")));
    engine.buildSpotListQuery(0);
    EXPECT_EQ(listed(), 0);
    ASSERT_EQ(counted.count(), 2);
    EXPECT_EQ(counted.at(1).at(0).toString(), QStringLiteral("DXCC"));
    EXPECT_TRUE(counted.at(1).at(1).toString().startsWith("Needed spots could not be found: "))
        << counted.at(1).at(1).toString().toStdString();
}
