#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "fakelookups.h"
#include "main/core/mailclient.h"
#include "main/core/tests/tinysmtpserver.h"
#include "main/spots/clusterspotline.h"
#include "main/spots/rules/dialog20.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/spotstore.h"
#include "main/spots/webspots.h"
#include "rulefixture.h"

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
        g.LogbookPath = logbook();
        g.BandPlanDb = bandPlan();
        g.SpotNotify = true;
        g.PagerEnabled = true;
        g.CurrentRuleProfile = QStringLiteral("Test");
        g.CurrentLogName = QStringLiteral("Main");
        g.StationSiteHost = QStringLiteral("service.example");
        g.MyCall = QStringLiteral("QQ0OP");
        g.MailTo = QStringLiteral("op@example.org");
        g.MailHost = QStringLiteral("127.0.0.1");
        hooks.postMessage = [this](const QString &to, const QString &body) {
            posted << to + QLatin1Char('|') + body;
        };
        hooks.activeConnection = [] { return true; };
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

    bool runPass(RuleEngine &engine)
    {
        QSignalSpy done(&engine, &RuleEngine::passFinished);
        if (!engine.applySpotRules())
            return false;
        return done.wait(10000) && done.first().first().toBool();
    }

    Globals g;
    RuleEngine::Hooks hooks;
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
    hooks.sendMail = [port = smtp.port()](const QString &to, const QString &subject,
                                          const QString &body) {
        MailSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port;
        s.ssl = false;
        s.from = QStringLiteral("op@example.org");
        s.timeoutSeconds = 5;
        return MailClient(s).send({to, subject, body, {}});
    };
    RuleEngine engine(g, hooks);
    engine.loadActiveRules();
    engine.buildSpotListQuery(0);
    storeLines(
        {QStringLiteral("DX de QQ9ZZ:     14025.0  QQ1ABC       up 2                  1200Z"),
         QStringLiteral("DX de QQ8YY:      7010.0  QQ5XYZ       tnx                   1201Z")});
    QSignalSpy mailed(&engine, &RuleEngine::alertMailFinished);
    ASSERT_TRUE(runPass(engine)) << engine.lastOutcome().error.toStdString();

    EXPECT_EQ(column(QStringLiteral("SELECT dx, usecolor, color, forecolor, Foldername, "
                                    "priority, tested FROM spots ORDER BY id")),
              (QStringList{"QQ1ABC|1|255|65280|Rare|5|1", "QQ5XYZ|0|0|0|Inbox|0|1"}));
    EXPECT_EQ(column(QStringLiteral("SELECT foldername, count FROM folders WHERE foldername IN "
                                    "('Rare', 'Inbox') ORDER BY foldername")),
              (QStringList{"Inbox|1", "Rare|1"}));
    EXPECT_TRUE(g.FolderCountsChanged);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_TRUE(posted.first().startsWith(
        QStringLiteral("https://service.example/pem/Mobile_Push.php?call=QQ0OP&dx=QQ1ABC"
                       "&freq=14025000&mode=")))
        << posted.first().toStdString();
    EXPECT_TRUE(posted.first().contains(QStringLiteral("&rule=Rare+%26+wanted&fcolor=65280")));

    ASSERT_TRUE(mailed.wait(10000));
    EXPECT_TRUE(mailed.first().first().toBool());
    EXPECT_TRUE(g.AlertMailQueue.isEmpty());
    EXPECT_TRUE(smtp.data().contains("QQ1ABC on 14025.00 at 1200 UTC"))
        << smtp.data().toStdString();
    EXPECT_TRUE(smtp.transcript().contains("RCPT TO:<op@example.org>"));

    // A second pass finds nothing new to do.
    posted.clear();
    ASSERT_TRUE(runPass(engine));
    EXPECT_FALSE(engine.lastOutcome().newSpotsTested);
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(RuleEngineTest, ServiceMailNeedsARecipientAndKeepsTheQueueOtherwise)
{
    g.MailHost = QStringLiteral("SERVICE.example");
    RuleEngine engine(g, hooks);
    QSignalSpy mailed(&engine, &RuleEngine::alertMailFinished);
    g.AlertMailQueue = QStringLiteral("QQ1ABC on 14025.00 at 1200 UTC\r\n");
    engine.sendAlertMail();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first(),
              QStringLiteral("https://service.example/programs/AlertMail.php?to=op%40example%2Eorg"
                             "&msg=QQ1ABC+on+14025%2E00+at+1200+UTC\r<P>|"));
    EXPECT_TRUE(g.AlertMailQueue.isEmpty());

    g.MailTo = QStringLiteral("nobody");
    g.AlertMailQueue = QStringLiteral("QQ2BB on 7010.00\r\n");
    engine.sendAlertMail();
    EXPECT_EQ(posted.size(), 1);
    EXPECT_EQ(g.AlertMailQueue, QStringLiteral("QQ2BB on 7010.00\r\n"));
    ASSERT_EQ(mailed.size(), 2);
    EXPECT_FALSE(mailed.at(1).first().toBool());
}

TEST_F(RuleEngineTest, EntryChecksAndNoPassInsideAnother)
{
    addRule({{"Action0", 1}, {"ColorNumber", 3}});
    addSpot({});
    RuleEngine engine(g, hooks);
    engine.loadActiveRules();
    EXPECT_FALSE(engine.applySpotRules()); // no spot list query yet
    engine.buildSpotListQuery(0);
    g.RulesSuspended = true;
    EXPECT_FALSE(engine.applySpotRules());
    g.RulesSuspended = false;
    int cleanUps = 0;
    {
        RuleEngine::Hooks h = hooks;
        h.cleanUpSpots = [&cleanUps] { ++cleanUps; };
        RuleEngine off(g, h);
        off.loadActiveRules();
        g.SpotNotify = false;
        EXPECT_FALSE(off.applySpotRules());
        EXPECT_EQ(cleanUps, 1);
        g.SpotNotify = true;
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

TEST_F(RuleEngineTest, RuleProfilesDialogTakesOnlyANewName)
{
    addRule({}, QStringLiteral("Contest"));
    addRule({}, QStringLiteral("Daily"));
    struct Case
    {
        const char *typed;
        const char *carry;
        bool closed;
        const char *told;
    } const cases[] = {
        {"Contest", "old", false, "Profile name Contest is already used."},
        {"contest", "contest", true, ""}, // letter case counts
        {"", "old", false, ""},
    };
    for (const Case &c : cases) {
        Dialog20 dialog(spotList(), QStringLiteral("old"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rule Profiles"));
        EXPECT_EQ(dialog.profiles(), (QStringList{"Contest", "Daily"}));
        QString told;
        dialog.askName = [&c] { return QString::fromLatin1(c.typed); };
        dialog.inform = [&told](const QString &text) { told = text; };
        dialog.show();
        dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        EXPECT_EQ(dialog.carry(), QLatin1String(c.carry)) << c.typed;
        EXPECT_EQ(dialog.isVisible(), !c.closed) << c.typed;
        EXPECT_EQ(told, QLatin1String(c.told));
    }
    Dialog20 dialog(spotList(), QStringLiteral("old"));
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("Command4"))->click(); // does nothing
    EXPECT_TRUE(dialog.isVisible());
    dialog.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    EXPECT_TRUE(dialog.carry().isEmpty());
}
