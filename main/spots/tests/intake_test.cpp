#include <QDBusConnection>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

#include "calldata/lookup/pellumcontrol.h"
#include "calldata/lookup/pellumshared.h"
#include "calldata/tests/fixturedb.h"
#include "calldata/tests/webcallbook.h"
#include "fakelookups.h"
#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/spotretest.h"
#include "main/core/tests/tracecapture.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/radio/webconnector.h"
#include "main/spots/spotfields.h"
#include "main/spots/spotintake.h"
#include "main/spots/spotlookups.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "spotlistfixture.h"
#include "testintakehooks.h"
#include "testsupport/tempfolder.h"

using namespace velorin;
using namespace velorin::spots;

namespace {

constexpr int kWaitMs = 10000;

// A spot list in a scratch folder and an intake over it.
class IntakeTest : public fakes::SpotListFixture
{
protected:
    IntakeTest() : SpotListFixture(QStringLiteral("Databases/SpotList.db")) {}

    void SetUp() override
    {
        SpotListFixture::SetUp(); // a failure there skips the test
        g.TimeZone.useOffset(0);
        g.LookupSwitches.setLookupSpotter(true);
        g.LookupSwitches.setSpotterAuto(true);
    }
    void TearDown() override { g.SpotList->setHold(false); }

    std::unique_ptr<SpotIntake> makeIntake(SpotLookups &lookups,
                                           const velorin::spots::fakes::TestIntakeHooks &hooks = {})
    {
        // The test drives the pump (its turns also run as the event loop turns).
        return std::make_unique<SpotIntake>(
            g, internet, std::make_unique<SpotStore>(spotList(), QString()), lookups, notifyRules,
            std::make_unique<velorin::spots::fakes::TestIntakeHooks>(hooks));
    }

    Globals g;
    InternetState internet;
    fakes::FakeLookups lookups;
    velorin::spots::fakes::TestLoadedRules notifyRules;

    // On line, with the automatic service list on.
    void serviceListOn()
    {
        internet.setOnline(true);
        g.AutoSendoraUpdate = g.SendoraSpotEnable = true;
        g.StationSiteHost = QStringLiteral("live.example");
    }
};

QString Spot(const QString &spotter, const QString &freq, const QString &dx, const QString &note,
             const QString &time)
{
    return QStringLiteral("DX de %1:").arg(spotter).leftJustified(16, QLatin1Char(' ')) +
           freq.rightJustified(8, QLatin1Char(' ')) + QStringLiteral("  ") +
           dx.leftJustified(13, QLatin1Char(' ')) + note.leftJustified(30, QLatin1Char(' ')) +
           QLatin1Char(' ') + time + QStringLiteral("Z\r\n");
}

// A web cluster page whose spot table holds `rows`.
QString WebTable(const QString &rows)
{
    return QStringLiteral("<html><body><table id=ctl00_content_GridView2><tr>") + rows +
           QStringLiteral("</table></body></html>");
}

// The cells of one page row: G4ABC spots OH2BH on 7012.1 kHz.
QString OH2BHCells()
{
    return QStringLiteral("<td class=toptd>G4ABC</td><td class=frequency>7012.1</td><td "
                          "class=toptd>OH2BH</td><td class=toptd>tnx</td><td class=toptd>1205 "
                          "17.12</td>");
}

// One line of a web spot list: W3LPL spots JA1ABC, `tail` before its end.
QString JA1ABCListLine(const QString &tail = {})
{
    return QStringLiteral("W3LPL    14025.0  JA1ABC        ") +
           QStringLiteral("cq").leftJustified(27, QLatin1Char(' ')) +
           QStringLiteral("1200  17 Dec") + tail + QLatin1Char('\n');
}

// Hooks that write each rules pass and list rebuild into `steps`.
velorin::spots::fakes::TestIntakeHooks RulePassSteps(QStringList &steps)
{
    velorin::spots::fakes::TestIntakeHooks hooks;
    hooks.on.applyRules = [&steps] { steps << QStringLiteral("rules"); };
    hooks.on.rebuildList = [&steps] { steps << QStringLiteral("list"); };
    return hooks;
}

// A station that asks for the service's spot list: its connection tests,
// the lists asked for and whether a connection is active.
struct ServiceRequests
{
    int tests = 0;
    bool connected = false;
    QStringList lists;
};
velorin::spots::fakes::TestIntakeHooks ServiceHooks(ServiceRequests &r)
{
    velorin::spots::fakes::TestIntakeHooks hooks;
    hooks.on.startConnectionTest = [&r] { ++r.tests; };
    hooks.on.getSendoraSpots = [&r](const QString &a) { r.lists << a; };
    hooks.on.activeConnection = [&r] { return r.connected; };
    return hooks;
}

} // namespace

// Held packet text waits without its flag; the next line after the hold
// brings both lines in one batch, and the rules run once per batch.
TEST_F(IntakeTest, PacketLinesHeldThenStoredTogetherWithOneRulesPass)
{
    int rulePasses = 0;
    velorin::spots::fakes::TestIntakeHooks hooks;
    hooks.on.applyRules = [&rulePasses] { ++rulePasses; };
    auto intake = makeIntake(lookups, hooks);
    g.SpotList->setHold(true);
    intake->DXFromNode(Spot(QStringLiteral("W3LPL"), QStringLiteral("14025.0"),
                            QStringLiteral("JA1ABC"), QStringLiteral("cq"),
                            QStringLiteral("1200")));
    intake->tick();
    EXPECT_FALSE(intake->packetPending());
    EXPECT_TRUE(rows(QStringLiteral("dx")).isEmpty());
    g.SpotList->setHold(false);
    intake->DXFromNode(Spot(QStringLiteral("K1TTT"), QStringLiteral("21025.0"),
                            QStringLiteral("ZS6ABC"), QStringLiteral("cq"),
                            QStringLiteral("1201")));
    intake->tick();
    intake->drain();
    EXPECT_EQ(
        rows(QStringLiteral("dx, source, band")),
        (QStringList{QStringLiteral("JA1ABC|Packet|20"), QStringLiteral("ZS6ABC|Packet|15")}));
    EXPECT_EQ(rulePasses, 1);
    EXPECT_TRUE(intake->waitingLines(SpotIntake::Pane::Packet).isEmpty());
}

// A node that writes the time in its columns without zeros and without the
// "Z": the stored time is four digits and counts as that minute.
TEST_F(IntakeTest, ShortTimesOfAClusterLineAreStoredAsFourDigits)
{
    auto intake = makeIntake(lookups);
    const auto line = [](const QString &dx, const QString &time) {
        return (QStringLiteral("DX de W3LPL:     14025.0  ") + dx)
                   .leftJustified(70, QLatin1Char(' ')) +
               time + QStringLiteral("\r\n");
    };
    intake->DXFromNode(line(QStringLiteral("JA1ABC"), QStringLiteral("2")) +
                       line(QStringLiteral("ZS6ABC"), QStringLiteral("45")) +
                       line(QStringLiteral("VK3ABC"), QStringLiteral("930")));
    intake->tick();
    intake->drain();
    const double today = LongTime(QDateTime::currentDateTimeUtc().date(), {0, 0});
    QStringList minutes;
    for (const QString &row : rows(QStringLiteral("dx, webtime, longtime")))
        minutes << row.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|') +
                       QString::number(row.section(QLatin1Char('|'), 2).toDouble() - today);
    EXPECT_EQ(minutes,
              (QStringList{QStringLiteral("JA1ABC|0002|2"), QStringLiteral("ZS6ABC|0045|45"),
                           QStringLiteral("VK3ABC|0930|570")}));
}

// A web cluster whose clock runs a little ahead of ours dates the spots it
// takes just after midnight tomorrow: they are stored as this night's spots,
// not as spots a year old.
TEST_F(IntakeTest, WebSpotsDatedTomorrowByAClusterAheadOfOurClockAreNew)
{
    const QDate tomorrow = QDateTime::currentDateTimeUtc().date().addDays(1);
    const QString page =
        WebTable(QStringLiteral("<td class=toptd>G4ABC</td><td class=frequency>7012.1</td><td "
                                "class=toptd>OH2BH</td><td class=toptd>tnx</td><td "
                                "class=toptd>0001 ") +
                 tomorrow.toString(QStringLiteral("dd.M")) + QStringLiteral("</td></tr>\n"));
    const QString list = QStringLiteral("W3LPL    14025.0  JA1ABC        ") +
                         QStringLiteral("cq").leftJustified(27, QLatin1Char(' ')) +
                         QStringLiteral("0002  ") + tomorrow.toString(QStringLiteral("dd ")) +
                         QLocale::c().monthName(tomorrow.month(), QLocale::ShortFormat) +
                         QLatin1Char('\n');
    auto intake = makeIntake(lookups);
    intake->WebData(page);
    intake->tick();
    intake->drain();
    intake->WebData(list);
    intake->tick();
    intake->drain();
    const QString month = QString::number(tomorrow.year() * 100 + tomorrow.month());
    EXPECT_EQ(
        rows(QStringLiteral("dx, longtime, longdate")),
        (QStringList{
            QStringLiteral("OH2BH|%1.0|%2.0").arg(qint64(LongTime(tomorrow, {0, 1}))).arg(month),
            QStringLiteral("JA1ABC|%1.0|%2.0")
                .arg(qint64(LongTime(tomorrow, {0, 2})))
                .arg(month)}));
}

// A logged contact marks its call's spots untested and asks the pump once
// for a rule run over them; the list is rebuilt after it.
TEST_F(IntakeTest, LoggedContactRetestsItsSpotsAtTheNextTick)
{
    QStringList steps;
    auto intake = makeIntake(lookups, RulePassSteps(steps));
    intake->DXFromNode(Spot(QStringLiteral("W3LPL"), QStringLiteral("14025.0"),
                            QStringLiteral("JA1ABC"), QStringLiteral("cq"),
                            QStringLiteral("1200")));
    intake->DXFromNode(Spot(QStringLiteral("K1TTT"), QStringLiteral("21025.0"),
                            QStringLiteral("ZS6ABC"), QStringLiteral("cq"),
                            QStringLiteral("1201")));
    intake->tick();
    intake->drain();
    {
        DbConnection c(spotList());
        QSqlQuery(c.db()).exec(QStringLiteral("UPDATE spots SET tested = 1"));
    }
    steps.clear();
    ResetSpotTested(g, spotList(), QStringLiteral("JA1ABC"));
    EXPECT_EQ(rows(QStringLiteral("dx, tested")),
              (QStringList{QStringLiteral("JA1ABC|0"), QStringLiteral("ZS6ABC|1")}));
    intake->tick();
    intake->tick();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("rules"), QStringLiteral("list")}))
        << "one run per request";
    // A spot list that cannot be opened changes nothing but still asks.
    ResetSpotTested(g, tmp.file(QStringLiteral("none.db")), QStringLiteral("JA1ABC"));
    intake->tick();
    intake->tick();
    EXPECT_EQ(steps.size(), 4);
}

// Telnet text goes on only as whole lines, cut where it arrives: a line in
// two pieces waits for its end, and lines keep the order they came in.
TEST_F(IntakeTest, TelnetLinesGoOnWholeAndInOrder)
{
    auto intake = makeIntake(lookups);
    const QString line =
        Spot(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
             QStringLiteral("cq"), QStringLiteral("1200"));
    intake->TelnetDXSpot(line.left(20));
    EXPECT_EQ(intake->partialLine(SpotIntake::Pane::Telnet), line.left(20));
    EXPECT_TRUE(intake->waitingLines(SpotIntake::Pane::Telnet).isEmpty());
    intake->TelnetDXSpot(line.mid(20));
    EXPECT_TRUE(intake->partialLine(SpotIntake::Pane::Telnet).isEmpty());
    EXPECT_EQ(intake->waitingLines(SpotIntake::Pane::Telnet), QStringList{line.trimmed()});
    const QString second =
        Spot(QStringLiteral("K1TTT"), QStringLiteral("7012.1"), QStringLiteral("OH2BH"),
             QStringLiteral("cq"), QStringLiteral("1201"));
    intake->TelnetDXSpot(second);
    EXPECT_EQ(intake->waitingLines(SpotIntake::Pane::Telnet),
              (QStringList{line.trimmed(), second.trimmed()}));
    intake->tick();
    intake->drain();
    EXPECT_TRUE(intake->waitingLines(SpotIntake::Pane::Telnet).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("dx, source")),
              (QStringList{QStringLiteral("JA1ABC|Telnet"), QStringLiteral("OH2BH|Telnet")}));
}

// Every page is kept while held, in order, and none is lost when the hold
// is released; a page that arrives unheld does not replace one waiting.
TEST_F(IntakeTest, HoldKeepsEveryWebPageAndReleasesThemInOrder)
{
    auto intake = makeIntake(lookups);
    auto listLine = [](const QString &spotter, const QString &dx, const QString &time) {
        return spotter.leftJustified(9, QLatin1Char(' ')) + QStringLiteral("14025.0  ") +
               dx.leftJustified(14, QLatin1Char(' ')) +
               QStringLiteral("cq").leftJustified(27, QLatin1Char(' ')) +
               time.leftJustified(6, QLatin1Char(' ')) + QStringLiteral("17 Dec\n");
    };
    intake->setUserHold(true);
    EXPECT_TRUE(g.SpotList->hold());
    const QString big =
        listLine(QStringLiteral("W3LPL"), QStringLiteral("JA1ABC"), QStringLiteral("1200"))
            .repeated(1) +
        QString(12000, QLatin1Char(' ')) + QLatin1Char('\n');
    intake->WebData(big);
    intake->WebData(
        listLine(QStringLiteral("K1TTT"), QStringLiteral("ZS6ABC"), QStringLiteral("1201")));
    intake->tick();
    EXPECT_EQ(intake->webPages().size(), 2);
    EXPECT_TRUE(rows(QStringLiteral("dx")).isEmpty());
    intake->setUserHold(false);
    intake->WebData(
        listLine(QStringLiteral("N2XYZ"), QStringLiteral("VK3XYZ"), QStringLiteral("1202")));
    intake->tick();
    intake->drain();
    EXPECT_EQ(rows(QStringLiteral("dx, source")),
              (QStringList{QStringLiteral("JA1ABC|DX Summit"), QStringLiteral("ZS6ABC|DX Summit"),
                           QStringLiteral("VK3XYZ|DX Summit")}));
    EXPECT_TRUE(intake->webPages().isEmpty());
}

// The station service's highest spot number of a page counts every row of
// its table: one whose cells cannot be read, or that holds nothing before its
// service mark, still raises the number the next request starts after.
TEST_F(IntakeTest, EveryServiceRowOfAPageRaisesTheHighestServiceNumber)
{
    const QString good = OH2BHCells() + QStringLiteral("<Sendora><SRC>VLL<ID>800</tr>\n");
    struct Case
    {
        const char *name;
        QString row;
        qint64 highest;
    };
    const QList<Case> cases = {
        {"cells not read",
         QStringLiteral(
             "<td class=toptd>K1TTT</td><td>21025.0</td><Sendora><SRC>VLL<ID>900</tr>\n"),
         900},
        {"nothing before the mark", QStringLiteral("<Sendora><SRC>VLL<ID>950</tr>\n"), 950},
        {"read rows only", QString(), 800},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g.SpotList->setLastWebSpotNumber(0);
        auto intake = makeIntake(lookups);
        intake->WebData(WebTable(good + c.row));
        intake->tick();
        intake->drain();
        EXPECT_EQ(rows(QStringLiteral("dx, source")), QStringList{QStringLiteral("OH2BH|VLL")});
        EXPECT_EQ(g.SpotList->lastWebSpotNumber(), c.highest);
    }
}

// Station service spots that the spot table refuses are not counted as had:
// the number stays, so the next request asks for them again, a page as well
// as a list.
TEST_F(IntakeTest, ServiceSpotsThatCannotBeStoredAreAskedForAgain)
{
    const QString tag = QStringLiteral("<Sendora><SRC>VLL<ID>800");
    const QString page = WebTable(OH2BHCells() + tag + QStringLiteral("</tr>\n"));
    const QString list = JA1ABCListLine(tag);
    for (const auto &[text, stored] : {std::pair{page, QStringLiteral("OH2BH|VLL")},
                                       std::pair{list, QStringLiteral("JA1ABC|VLL")}}) {
        SCOPED_TRACE(stored.toStdString());
        g.SpotList->setLastWebSpotNumber(0);
        const auto run = [&] {
            auto intake = makeIntake(lookups);
            intake->WebData(text);
            intake->tick();
            intake->drain();
        };
        {
            DbConnection c(spotList());
            ASSERT_TRUE(QSqlQuery(c.db()).exec(
                QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON spots BEGIN "
                               "SELECT RAISE(ABORT, 'the spot table refuses'); END")));
        }
        run();
        EXPECT_TRUE(rows(QStringLiteral("dx")).isEmpty());
        EXPECT_EQ(g.SpotList->lastWebSpotNumber(), 0);
        {
            DbConnection c(spotList());
            ASSERT_TRUE(QSqlQuery(c.db()).exec(QStringLiteral("DROP TRIGGER refuse")));
        }
        run();
        EXPECT_EQ(rows(QStringLiteral("dx, source")), QStringList{stored});
        EXPECT_EQ(g.SpotList->lastWebSpotNumber(), 800);
        DbConnection c(spotList());
        ASSERT_TRUE(QSqlQuery(c.db()).exec(QStringLiteral("DELETE FROM spots")));
    }
}

// While no notify rule is loaded the web text waits whole, the table page
// released from a hold as well as a text list that came unheld, turn after
// turn; packet lines go on as ever. Once rules are loaded the next turn
// stores the pages.
TEST_F(IntakeTest, WebTextWaitsWholeWhileNoNotifyRuleIsLoaded)
{
    notifyRules.loaded = false;
    auto intake = makeIntake(lookups);
    const QString table = WebTable(OH2BHCells() + QStringLiteral("</tr>\n"));
    const QString list = JA1ABCListLine();
    intake->setUserHold(true);
    intake->WebData(table);
    intake->setUserHold(false);
    intake->WebData(list);
    intake->DXFromNode(Spot(QStringLiteral("K1TTT"), QStringLiteral("21025.0"),
                            QStringLiteral("ZS6ABC"), QStringLiteral("cq"),
                            QStringLiteral("1201")));
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        intake->tick();
        intake->drain();
        EXPECT_EQ(rows(QStringLiteral("dx, source")), QStringList{QStringLiteral("ZS6ABC|Packet")});
        EXPECT_EQ(intake->webPages(), (QStringList{table, list}));
        EXPECT_TRUE(intake->webPending());
    }

    notifyRules.loaded = true;
    intake->tick();
    intake->drain();
    EXPECT_EQ(rows(QStringLiteral("dx, source")),
              (QStringList{QStringLiteral("ZS6ABC|Packet"), QStringLiteral("OH2BH|DX Summit"),
                           QStringLiteral("JA1ABC|DX Summit")}));
    EXPECT_TRUE(intake->webPages().isEmpty());
}

// A web spot list whose spot table refuses the rows: with the trace on the
// run's nine lines tell why, how far it came and the values it worked out
// last, those of the list's last spot; nothing is stored.
TEST_F(IntakeTest, AWebListThatCannotBeStoredTracesHowFarItCame)
{
    {
        DbConnection c(spotList());
        ASSERT_TRUE(QSqlQuery(c.db()).exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON spots BEGIN "
                           "SELECT RAISE(ABORT, 'the spot table refuses'); END")));
    }
    auto intake = makeIntake(lookups);
    const auto listLine = [](const QString &dx, const QString &time, const QString &date) {
        return QStringLiteral("W3LPL    14025.0  ") + dx.leftJustified(14, QLatin1Char(' ')) +
               QStringLiteral("cq").leftJustified(27, QLatin1Char(' ')) +
               time.leftJustified(6, QLatin1Char(' ')) + date + QLatin1Char('\n');
    };
    // The last spot of today, so its date is of this year.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const QString date = QLocale::c().toString(today, QStringLiteral("dd MMM"));
    const velorin::testing::TraceCapture trace;
    intake->WebData(
        listLine(QStringLiteral("JA1ABC"), QStringLiteral("1200"), QStringLiteral("17 Dec")) +
        listLine(QStringLiteral("ZS6ABC"), QStringLiteral("930"), date));
    intake->tick();
    intake->drain();
    EXPECT_TRUE(rows(QStringLiteral("dx")).isEmpty());
    const QStringList lines = trace.lines();
    const auto first = std::find_if(lines.cbegin(), lines.cend(), [](const QString &l) {
        return l.contains(QLatin1String("DXSM Spot Old error: "));
    });
    ASSERT_NE(first, lines.cend()) << lines.join('\n').toStdString();
    ASSERT_GE(lines.cend() - first, 9) << lines.join('\n').toStdString();
    const QStringList nine(first, first + 9);
    const int year = today.year();
    const qint64 longTime = qint64(year % 2000) * 525600 + today.dayOfYear() * 1440 + 9 * 60 + 30;
    const QString err = QStringLiteral("err: the spot table refuses");
    EXPECT_EQ(nine, (QStringList{QStringLiteral("DXSM Spot Old error: the spot table refuses  "
                                                "iErr=17"),
                                 QStringLiteral("mlongtime: ") + QString::number(longTime), err,
                                 QStringLiteral("z year: ") + QString::number(year), err,
                                 QStringLiteral("webdate: ") + date.toLower(), err,
                                 QStringLiteral("w time: 0930"), err}))
        << nine.join('\n').toStdString();
}

// A web list that waits for the notify rules is traced once, with the
// trace on, as a run that ended early: no error and nothing worked out yet.
TEST_F(IntakeTest, AWebListWaitingForTheRulesIsTracedOnce)
{
    notifyRules.loaded = false;
    auto intake = makeIntake(lookups);
    const velorin::testing::TraceCapture trace;
    intake->WebData(QStringLiteral("W3LPL    14025.0  JA1ABC        ") +
                    QStringLiteral("cq").leftJustified(27, QLatin1Char(' ')) +
                    QStringLiteral("1200  17 Dec\n"));
    for (int turn = 0; turn < 3; ++turn) {
        intake->tick();
        intake->drain();
    }
    EXPECT_TRUE(intake->webPending());
    const QStringList lines = trace.lines();
    const auto first =
        std::find(lines.cbegin(), lines.cend(), QStringLiteral("DXSM Spot Old error:   iErr=1"));
    ASSERT_NE(first, lines.cend()) << lines.join('\n').toStdString();
    ASSERT_GE(lines.cend() - first, 9);
    EXPECT_EQ(
        QStringList(first, first + 9),
        (QStringList{QStringLiteral("DXSM Spot Old error:   iErr=1"),
                     QStringLiteral("mlongtime: 0"), QStringLiteral("err: "),
                     QStringLiteral("z year: ") +
                         QString::number(QDateTime::currentDateTimeUtc().date().year()),
                     QStringLiteral("err: "), QStringLiteral("webdate: "), QStringLiteral("err: "),
                     QStringLiteral("w time: "), QStringLiteral("err: ")}));
    EXPECT_EQ(lines.count(QStringLiteral("DXSM Spot Old error:   iErr=1")), 1);
}

// A packet batch whose spot table refuses the rows: with the trace on, its
// line tells the stage, the line being written and why.
TEST_F(IntakeTest, ANodeBatchThatCannotBeStoredTracesItsStageAndLine)
{
    {
        DbConnection c(spotList());
        ASSERT_TRUE(QSqlQuery(c.db()).exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON spots BEGIN "
                           "SELECT RAISE(ABORT, 'the spot table refuses'); END")));
    }
    auto intake = makeIntake(lookups);
    const QString line =
        Spot(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
             QStringLiteral("cq"), QStringLiteral("1200"));
    const velorin::testing::TraceCapture trace;
    intake->DXFromNode(line);
    intake->tick();
    intake->drain();
    EXPECT_TRUE(rows(QStringLiteral("dx")).isEmpty());
    EXPECT_TRUE(
        trace.lines().contains(QStringLiteral("Telnet/Packet Processing error: 15 get lon: ") +
                               line.trimmed() + QStringLiteral(" the spot table refuses")))
        << trace.lines().join('\n').toStdString();
}

// Held for long, the buffers keep only their newest whole lines and pages;
// what comes after the hold is stored whole.
TEST_F(IntakeTest, HeldTextStaysBoundedAndKeepsItsNewestLines)
{
    auto intake = makeIntake(lookups);
    g.SpotList->setHold(true);
    const QString first =
        Spot(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
             QStringLiteral("oldest"), QStringLiteral("1200"));
    const QString filler =
        Spot(QStringLiteral("K1TTT"), QStringLiteral("7012.1"), QStringLiteral("OH2BH"),
             QStringLiteral("cq"), QStringLiteral("1201"));
    const QString last =
        Spot(QStringLiteral("N2XYZ"), QStringLiteral("21025.0"), QStringLiteral("VK3XYZ"),
             QStringLiteral("newest"), QStringLiteral("1202"));
    const int lines = int(SpotIntake::kHeldTextLimit / filler.size()) + 100;
    intake->DXFromNode(first);
    intake->TelnetDXSpot(first);
    for (int i = 0; i < lines; ++i) {
        intake->DXFromNode(filler);
        intake->TelnetDXSpot(filler);
    }
    intake->DXFromNode(last);
    intake->TelnetDXSpot(last);
    for (const SpotIntake::Pane source : {SpotIntake::Pane::Packet, SpotIntake::Pane::Telnet}) {
        const QStringList held = intake->waitingLines(source);
        EXPECT_LE(held.join(QString()).size(), SpotIntake::kHeldTextLimit);
        ASSERT_FALSE(held.isEmpty());
        EXPECT_TRUE(held.constFirst().startsWith(QStringLiteral("DX de "))); // whole lines only
        EXPECT_EQ(held.constLast(), last.trimmed());
        EXPECT_FALSE(held.join(QString()).contains(QStringLiteral("oldest")));
    }
    EXPECT_GT(intake->droppedWhileHeld(), 0);

    const QString page = QString(SpotIntake::kHeldPagesLimit / 3, QLatin1Char(' '));
    for (int i = 0; i < 6; ++i)
        intake->WebData(page + QString::number(i));
    qsizetype held = 0;
    for (const QString &p : intake->webPages())
        held += p.size();
    EXPECT_LE(held, SpotIntake::kHeldPagesLimit);
    EXPECT_TRUE(intake->webPages().constLast().endsWith(QLatin1Char('5')));
    EXPECT_TRUE(intake->paneText(SpotIntake::Pane::Web).isEmpty()); // held pages stay unseen
    g.SpotList->setHold(false);
}

// Garbled lines are skipped one by one; the rest of the batch is stored and
// the rules still run.
TEST_F(IntakeTest, GarbledLinesAreSkippedAndTheRestStored)
{
    int rulePasses = 0;
    velorin::spots::fakes::TestIntakeHooks hooks;
    hooks.on.applyRules = [&rulePasses] { ++rulePasses; };
    auto intake = makeIntake(lookups, hooks);
    QString burst;
    burst += Spot(QStringLiteral("W3LPL"), QStringLiteral("14.025"), QStringLiteral("JA1ABC"),
                  QStringLiteral("point third"), QStringLiteral("1200"));
    burst += Spot(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), QStringLiteral("JA"),
                  QStringLiteral("short call"), QStringLiteral("1200"));
    burst += QStringLiteral("DX de W3LPL:  14025.0  JA1XYZ  tail 1200Z 17Dec2026\r\n");
    burst += Spot(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), QStringLiteral("JA1DEF"),
                  QStringLiteral("bad time"), QStringLiteral("2599"));
    burst += Spot(QStringLiteral("W3LPL"), QStringLiteral("99999999999"), QStringLiteral("JA1GHI"),
                  QStringLiteral("overflow"), QStringLiteral("1200"));
    burst += QString::fromLatin1("\xff\xfe\x01garbage\r\n") + QString(5000, QLatin1Char('D')) +
             QStringLiteral("\r\n");
    burst += Spot(QStringLiteral("K1TTT"), QStringLiteral("21025.0"), QStringLiteral("ZS6ABC"),
                  QStringLiteral("good"), QStringLiteral("1201"));
    intake->DXFromNode(burst);
    intake->tick();
    intake->drain();
    EXPECT_EQ(rows(QStringLiteral("dx, frequency")),
              (QStringList{QStringLiteral("JA1GHI|0"), QStringLiteral("ZS6ABC|2102500")}));
    EXPECT_EQ(rulePasses, 1);
}

// Every web list or page worked to its end runs the rules and rebuilds the
// list once, also when it brought no spot or only spots already stored.
TEST_F(IntakeTest, AWebRunThatStoresNothingStillRunsTheRules)
{
    QStringList steps;
    auto intake = makeIntake(lookups, RulePassSteps(steps));
    const QStringList pass{QStringLiteral("rules"), QStringLiteral("list")};
    const struct
    {
        const char *name;
        QString text;
        QStringList stored;
        QStringList staged; // the staging table holds the last run's spots only
    } cases[] = {
        {"a new spot", JA1ABCListLine(), {QStringLiteral("JA1ABC")}, {QStringLiteral("JA1ABC")}},
        {"the same spot again",
         JA1ABCListLine(),
         {QStringLiteral("JA1ABC")},
         {QStringLiteral("JA1ABC")}},
        {"a list of headers only",
         QStringLiteral("Spotter  Freq.    DX\n"),
         {QStringLiteral("JA1ABC")},
         {}},
        {"a new spot after it",
         JA1ABCListLine(),
         {QStringLiteral("JA1ABC")},
         {QStringLiteral("JA1ABC")}},
        {"a page without rows", WebTable(QString()), {QStringLiteral("JA1ABC")}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        intake->WebData(c.text);
        intake->tick();
        intake->drain();
        EXPECT_EQ(rows(QStringLiteral("dx")), c.stored);
        EXPECT_EQ(rows(QStringLiteral("dx"), QStringLiteral("tempspot")), c.staged);
        EXPECT_EQ(steps, pass);
    }
}

TEST_F(IntakeTest, PanesKeepTheirNewestTextWithoutBells)
{
    auto intake = makeIntake(lookups);
    QString pane(4989, QLatin1Char('a'));
    pane += QLatin1Char('\n');
    intake->RawDataFromNode(pane);
    intake->RawDataFromNode(QString(100, QLatin1Char('b')) + QChar(7));
    // 5090 characters with the last line feed at 4990: the newest 4989 stay.
    const QString shown = intake->paneText(SpotIntake::Pane::Packet);
    EXPECT_EQ(shown.size(), 4989);
    EXPECT_TRUE(shown.endsWith(QLatin1Char('\n') + QString(100, QLatin1Char('b'))));
    intake->RawDataFromNode(QString(QChar(0)) + QStringLiteral("x"));
    EXPECT_EQ(intake->paneText(SpotIntake::Pane::Packet), shown);
    intake->WebData(QStringLiteral("page \x07one"));
    EXPECT_EQ(intake->paneText(SpotIntake::Pane::Web), QStringLiteral("page one"));
}

// A web page is shown on top of the web pane and traced; one that starts
// with a NUL waits for the pump all the same, but is neither shown nor traced.
TEST_F(IntakeTest, AWebPageStartingWithNulIsTakenUnshownAndUntraced)
{
    struct Case
    {
        QString page;
        bool shown;
    };
    const Case cases[] = {{QStringLiteral("page one"), true},
                          {QString(QChar(0)) + QStringLiteral("page two"), false}};
    for (const Case &c : cases) {
        auto intake = makeIntake(lookups);
        const velorin::testing::TraceCapture trace;
        intake->WebData(c.page);
        EXPECT_TRUE(intake->webPending());
        EXPECT_EQ(intake->webPages(), QStringList{c.page});
        EXPECT_EQ(intake->paneText(SpotIntake::Pane::Web), c.shown ? c.page : QString());
        EXPECT_EQ(trace.lines().count(QStringLiteral("Got DX spots from nimbrel")),
                  c.shown ? 1 : 0);
    }
}

namespace {

bool SessionBus()
{
    return QDBusConnection::sessionBus().isConnected();
}

// The real callsign control over the public CTY data, at home in Germany.
class RealLookups
{
public:
    explicit RealLookups(const velorin::testing::TempFolder &tmp)
    {
        calldata::ResetPellumShared();
        tmp.makeFolder(QStringLiteral("cty/Quorvane/Velorin/Databases"));
        tmp.makeFolder(QStringLiteral("cty/Quorvane/Velorin/Logs"));
        const QString databases = tmp.file(QStringLiteral("cty/Quorvane/Velorin/Databases"));
        QFile::copy(QStringLiteral(GENERATED_BANDPLAN), databases + QStringLiteral("/BandPlan.db"));
        calldata::testing::FixtureDatabase::createLoTWUsers(databases +
                                                            QStringLiteral("/LoTWUsers.db"));
        pellum = std::make_unique<calldata::PellumControl>(calldata::PellumEnvironment{
            tmp.file(QStringLiteral("cty")), tmp.file(QStringLiteral("program"))});
        pellum->SetHomeLatitude(51.0);
        pellum->SetHomeLongitude(10.0);
        lookups = std::make_unique<PellumSpotLookups>(
            *pellum,
            [] {
                return PellumSpotLookups::Location{51.0, 10.0};
            },
            QString(), showBiography);
    }
    ~RealLookups()
    {
        lookups.reset();
        pellum.reset();
        calldata::ResetPellumShared();
    }
    // The operator's "show biography" option, read at each look-up.
    bool showBiography = false;
    std::unique_ptr<calldata::PellumControl> pellum;
    std::unique_ptr<PellumSpotLookups> lookups;
};

} // namespace

// With a callbook on the web the spots never wait for it: a call's first
// spot asks it once and goes on, its later spots take the answer.
TEST_F(IntakeTest, ACallbookOnTheWebIsAskedOnceAndNeverWaitedFor)
{
    RealLookups real(tmp);
    const auto server = velorin::testing::StartWebCallbook(tmp, *real.pellum);
    ASSERT_TRUE(server->started());
    const QString call = QStringLiteral("K1AAA");
    EXPECT_TRUE(real.lookups->callbook(call).state.isEmpty()) << "no waiting for the answer";
    EXPECT_TRUE(real.lookups->callbook(call).state.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return real.lookups->callbook(call).state == QLatin1String("MA"); }, kWaitMs));
    EXPECT_EQ(velorin::testing::CallbookQueries(*server), 1);
    real.lookups->beginBatch();
    EXPECT_EQ(real.lookups->callbook(call).state, QStringLiteral("MA"));
    EXPECT_EQ(velorin::testing::CallbookQueries(*server), 1);
}

// With "show biography" on, a spot's call is looked up with its biography
// (the spot manager's Biography page shows it); off, the biography is not
// asked.
TEST_F(IntakeTest, TheCallbookBringsTheBiographyWhereTheOptionShowsIt)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        RealLookups real(tmp);
        real.showBiography = shown;
        const auto server = velorin::testing::StartWebCallbook(tmp, *real.pellum);
        ASSERT_TRUE(server->started());
        const QString call = QStringLiteral("K1AAA");
        real.lookups->callbook(call);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return real.lookups->callbook(call).state == QLatin1String("MA"); }, kWaitMs));
        EXPECT_EQ(velorin::testing::BiographyQueries(*server), shown ? 1 : 0);
    }
}

// A web callbook's answer that comes after the spot was stored reaches its
// rows: the new spotter's row and its spot's distance, and the US spot's
// state and county under the county look-up.
TEST_F(IntakeTest, ALateCallbookAnswerFillsTheRowsStoredWithoutIt)
{
    RealLookups real(tmp);
    const auto server = velorin::testing::StartWebCallbook(tmp, *real.pellum);
    ASSERT_TRUE(server->started());
    const auto record = [](const char *call, const char *state, const char *county, const char *lat,
                           const char *lon) {
        return QStringLiteral("<QRZDatabase><Callsign><call>%1</call><state>%2</state>"
                              "<county>%3</county><lat>%4</lat><lon>%5</lon>"
                              "<country>United States</country></Callsign><Session><Key>k1"
                              "</Key></Session></QRZDatabase>")
            .arg(QLatin1String(call), QLatin1String(state), QLatin1String(county),
                 QLatin1String(lat), QLatin1String(lon));
    };
    // The spot's call is asked first, then its spotter's.
    server->route(QStringLiteral("/xml/current/"),
                  {record("W1AW", "CT", "Hartford", "41.71", "-72.73"),
                   record("K1TTT", "MA", "Berkshire", "42.65", "-73.10")});
    g.LookupSwitches.setCountyLookup(true);
    const QString spotters = tmp.file(QStringLiteral("SpotterDistance.db"));
    auto intake = std::make_unique<SpotIntake>(
        g, internet, std::make_unique<SpotStore>(spotList(), spotters), *real.lookups, notifyRules,
        std::make_unique<velorin::spots::fakes::TestIntakeHooks>());
    intake->DXFromNode(Spot(QStringLiteral("K1TTT"), QStringLiteral("14025.0"),
                            QStringLiteral("W1AW"), QStringLiteral("cq"), QStringLiteral("1200")));
    intake->tick();
    intake->drain();
    ASSERT_EQ(rows(QStringLiteral("dx, \"from\", state")),
              QStringList{QStringLiteral("W1AW|?K1TTT|")})
        << "stored at once, without the answer";
    const auto spotter = [&] {
        DbConnection c(spotters);
        QSqlQuery q(c.db());
        q.exec(QStringLiteral("SELECT state, county, round(lat, 2) FROM spotterdata "
                              "WHERE call = 'K1TTT'"));
        return q.next() ? QStringList{q.value(0).toString(), q.value(1).toString(),
                                      q.value(2).toString()}
                        : QStringList();
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return rows(QStringLiteral("\"from\", state, county")) ==
                       QStringList{QStringLiteral("K1TTT|CT|Hartford")} &&
                   !spotter().isEmpty() && spotter().value(0) == QLatin1String("MA");
        },
        kWaitMs))
        << rows(QStringLiteral("\"from\", state, county")).join(' ').toStdString() << " "
        << spotter().join(' ').toStdString();
    EXPECT_EQ(spotter(), (QStringList{"MA", "Berkshire", "42.65"}));
    // Counted from the spotter's own place now, as the next spot is.
    const QString distance = rows(QStringLiteral("dxdistance")).value(0);
    EXPECT_GT(distance.toInt(), 3000) << "Massachusetts from Germany";
    intake->DXFromNode(Spot(QStringLiteral("K1TTT"), QStringLiteral("14026.0"),
                            QStringLiteral("JA1ABC"), QStringLiteral("cq"),
                            QStringLiteral("1201")));
    intake->tick();
    intake->drain();
    EXPECT_EQ(rows(QStringLiteral("\"from\", dxdistance")).value(1),
              QStringLiteral("K1TTT|") + distance);
    EXPECT_EQ(velorin::testing::CallbookQueries(*server), 2);
}

// A contest-weekend burst from a node on 127.0.0.1 through the real web
// server: lines split across reads, repeats, WWV and talk; the stored rows
// carry entity, spotter distance and band.
TEST_F(IntakeTest, BurstFromATelnetNodeThroughTheWebServer)
{
    if (!SessionBus())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    RealLookups real(tmp);
    radio::WebConnector connector;
    ASSERT_TRUE(connector.clsWeb()) << "nimbrel did not start";
    NimbrelProxy &web = *connector.clsWeb();
    auto intake = makeIntake(*real.lookups);
    QObject::connect(&web, &NimbrelProxy::TelnetDXSpot, intake.get(), &SpotIntake::TelnetDXSpot);
    QObject::connect(&web, &NimbrelProxy::TelnetData, intake.get(), &SpotIntake::TelnetData);
    QSignalSpy spots(&web, &NimbrelProxy::TelnetDXSpot);

    velorin::testing::TestClusterNode node("login: ");
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));

    const QByteArray burst =
        (Spot(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
              QStringLiteral("CQ TEST"), QStringLiteral("1200")) +
         QStringLiteral("WWV de W0MU <18>:   SFI=120, A=5, K=1, No Storms -> No Storms\r\n") +
         QStringLiteral("G4ABC de W1AW: see you on 20\r\n") +
         Spot(QStringLiteral("DL8LAS-#"), QStringLiteral("7012.1"), QStringLiteral("OH2BH"),
              QStringLiteral("CW 24 dB 27 WPM CQ"), QStringLiteral("1201")) +
         Spot(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
              QStringLiteral("CQ TEST"), QStringLiteral("1200")) +
         Spot(QStringLiteral("G4ABC"), QStringLiteral("21025.5"), QStringLiteral("ZS6ABC"),
              QStringLiteral("tnx"), QStringLiteral("1202")) +
         Spot(QStringLiteral("W3LPL"), QStringLiteral("14.025"), QStringLiteral("VK3XYZ"),
              QStringLiteral("garbled"), QStringLiteral("1203")) +
         Spot(QStringLiteral("W3LPL"), QStringLiteral("14026.0"), QStringLiteral("JA1ABC"),
              QStringLiteral("QSX up"), QStringLiteral("1204")))
            .toLatin1();
    // Three reads, cut inside lines.
    const int cuts[] = {0, 50, 333, int(burst.size())};
    for (int i = 0; i < 3; ++i) {
        const int before = spots.count();
        node.send(burst.mid(cuts[i], cuts[i + 1] - cuts[i]));
        ASSERT_TRUE(QTest::qWaitFor([&] { return spots.count() > before; }, kWaitMs));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            intake->tick();
            intake->drain();
            return rows(QStringLiteral("dx")).size() >= 3 &&
                   intake->waitingLines(SpotIntake::Pane::Telnet).isEmpty() &&
                   intake->partialLine(SpotIntake::Pane::Telnet).isEmpty();
        },
        kWaitMs));

    struct Expected
    {
        const char *dx, *from, *dxcc;
        int dxccNumber, band;
        const char *note;
        double distance;
    };
    const Expected expected[] = {
        {"OH2BH", "~DL8LAS", "Finland", 224, 40, "CW 24 dB 27 WPM CQ", 0},
        {"ZS6ABC", "~G4ABC", "South Africa", 462, 15, "tnx", 504},
        {"JA1ABC", "~W3LPL", "Japan", 339, 20, "QSX up", 4711},
    };
    const QStringList stored =
        rows(QStringLiteral("dx, \"from\", dxcc, dxccnumber, band, note, dxdistance, source"));
    ASSERT_EQ(stored.size(), 3) << stored.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < 3; ++i) {
        const Expected &e = expected[i];
        const QStringList f = stored.at(i).split(QLatin1Char('|'));
        SCOPED_TRACE(e.dx);
        EXPECT_EQ(f.at(0), QLatin1String(e.dx));
        EXPECT_EQ(f.at(1), QLatin1String(e.from));
        EXPECT_EQ(f.at(2), QLatin1String(e.dxcc));
        EXPECT_EQ(f.at(3).toInt(), e.dxccNumber);
        EXPECT_EQ(f.at(4).toInt(), e.band);
        EXPECT_EQ(f.at(5), QLatin1String(e.note));
        EXPECT_NEAR(f.at(6).toDouble(), e.distance, e.distance * 0.02 + 1);
        EXPECT_EQ(f.at(7), QStringLiteral("Telnet"));
    }
    web.TelnetClose();
}

// Web cluster pages fetched by the web server from a local HTTP server: a
// text list and a table page, both held and then released in order.
TEST_F(IntakeTest, WebClusterPagesThroughTheWebServerHeldAndReleased)
{
    if (!SessionBus())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    radio::WebConnector connector;
    ASSERT_TRUE(connector.clsWeb()) << "nimbrel did not start";
    NimbrelProxy &web = *connector.clsWeb();
    web.NimbrelOK(); // the main window's greeting opens the fetches
    velorin::spots::fakes::TestIntakeHooks hooks;
    hooks.on.getWebClusterSpots = [&web](const QString &address) {
        web.GetWebClusterSpots(address);
    };
    auto intake = makeIntake(lookups, hooks);
    QObject::connect(&web, &NimbrelProxy::WebData, intake.get(), &SpotIntake::WebData);
    QSignalSpy pages(&web, &NimbrelProxy::WebData);

    velorin::testing::TestHttpServer server;
    const QByteArray list =
        "<html><head><title>DX Summit</title></head><body><pre>\n"
        "Spotter  Freq.    DX            Comment                    Time  Date\n"
        // Columns count once the entities are decoded.
        "W3LPL    14025.0  JA1ABC        up &lt;5&gt; &amp; qrz               1200  17 Dec\n"
        "K1TTT    21025.0  ZS6ABC        cq                         1201  17 Dec\n"
        "</pre></body></html>";
    const QByteArray table = "<html><body><p>DX Summit</p><table id=\"ctl00_content_GridView2\">"
                             "<tr><td class=\"toptd\">G4ABC</td><td class=\"frequency\">7012.1</td>"
                             "<td class=\"toptd\">OH2BH</td><td class=\"toptd\">tnx &amp; "
                             "73</td><td class=\"toptd\">1205 17.12</td></tr>\n"
                             "</table></body></html>";
    server.setPage("/list", list);
    server.setPage("/table", table);

    intake->setUserHold(true);
    web.GetWebClusterSpots(server.base() + QStringLiteral("/list"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.count() == 1; }, kWaitMs));
    web.GetWebClusterSpots(server.base() + QStringLiteral("/table"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.count() == 2; }, kWaitMs));
    intake->tick();
    intake->drain();
    EXPECT_EQ(intake->webPages().size(), 2);
    EXPECT_TRUE(rows(QStringLiteral("dx")).isEmpty());

    intake->setUserHold(false);
    intake->tick();
    intake->drain();
    EXPECT_EQ(rows(QStringLiteral("dx, note, frequency, webtime, source")),
              (QStringList{QStringLiteral("ZS6ABC|cq|2102500|1201|DX Summit"),
                           QStringLiteral("JA1ABC|up <5> & qrz|1402500|1200|DX Summit"),
                           QStringLiteral("OH2BH|tnx & 73|701210|1205|DX Summit")}));
}

// The automatic requests: a due web cluster page starts a connection test,
// its answer a fetch on the next tick (the one-shot address once); the
// station service's list asks for the spots after the highest number seen,
// with the filter's continent and source texts.
TEST_F(IntakeTest, AutomaticRequestsRunThroughTheConnectionTest)
{
    int tests = 0;
    QStringList pages;
    QStringList lists;
    velorin::spots::fakes::TestIntakeHooks hooks;
    hooks.on.startConnectionTest = [&tests] { ++tests; };
    hooks.on.getWebClusterSpots = [&pages](const QString &a) { pages << a; };
    hooks.on.getSendoraSpots = [&lists](const QString &a) { lists << a; };
    hooks.on.activeConnection = [] { return true; };
    auto intake = makeIntake(lookups, hooks);
    internet.setOnline(true);
    g.AutoWebUpdate = g.WebClusterEnable = true;
    g.AutoSendoraUpdate = g.SendoraSpotEnable = true;
    g.SpotManager.chooseWebCluster(QStringLiteral("http://www.dxsummit.fi/text"));
    g.StationSiteHost = QStringLiteral("live.example");
    g.SpotList->setLastWebSpotNumber(4711);
    g.SpotList->tellSpotsDue();
    intake->setOneShotClusterAddress(QStringLiteral("http://other/page"));
    intake->tick();
    EXPECT_EQ(tests, 2);
    EXPECT_TRUE(pages.isEmpty());
    intake->PingSuccess(true); // serves both waiting tests
    intake->tick();
    EXPECT_EQ(pages, QStringList{QStringLiteral("http://other/page")});
    EXPECT_EQ(lists,
              QStringList{QStringLiteral("https://live.example/programs/spot_out.php?id=4711")});

    struct Filter
    {
        qint32 value;
        const char *tail;
    };
    for (const Filter &f : {Filter{11, "&cont=EU&spots=VLL"}, Filter{8, "&spots=VLL"},
                            Filter{7, ""}, Filter{0, ""}}) {
        SCOPED_TRACE(f.value);
        g.SendoraSpotFilter = f.value;
        intake->WebResponse(12); // the last request is done
        intake->getSendoraSpots();
        intake->PingSuccess(true);
        lists.clear();
        intake->tick();
        EXPECT_EQ(lists,
                  QStringList{QStringLiteral("https://live.example/programs/spot_out.php?id=4711") +
                              QLatin1String(f.tail)});
    }
    // A failed answer shows "Not online" and fetches nothing.
    pages.clear();
    intake->getWebSpots();
    intake->PingSuccess(false);
    intake->tick();
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(intake->statusText(), QStringLiteral("Not online"));
    // An error stops web work until a new request, and the connection pane
    // shows it.
    QSignalSpy pictures(intake.get(), &SpotIntake::connectionPicture);
    intake->WebResponse(11);
    EXPECT_TRUE(intake->stopped());
    EXPECT_TRUE(internet.offline());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.at(0).at(0).toInt(), 402);
}

// The spot manager's arrow-and-hourglass: on from the request for a web
// page or list until its answer ends, is refused or is cancelled, and while
// a batch of spot lines or a page is stored.
TEST_F(IntakeTest, TheWaitPointerShowsWhileWebWorkOrABatchIsInHand)
{
    velorin::spots::fakes::TestIntakeHooks hooks;
    hooks.on.activeConnection = [] { return true; };
    auto intake = makeIntake(lookups, hooks);
    internet.setOnline(true);
    g.StationSiteHost = QStringLiteral("live.example");
    g.SpotManager.chooseWebCluster(QStringLiteral("http://www.dxsummit.fi/text"));
    QSignalSpy pointer(intake.get(), &SpotIntake::waitPointerChanged);
    const auto shown = [&pointer] {
        QList<bool> out;
        for (const QList<QVariant> &args : std::as_const(pointer))
            out << args.at(0).toBool();
        pointer.clear();
        return out;
    };
    for (const bool page : {true, false}) {
        for (const short end : {short(10), short(11), short(12), short(100)}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(page).arg(end).toStdString());
            if (page)
                intake->getWebSpots();
            else
                intake->getSendoraSpots();
            intake->PingSuccess(true);
            intake->tick();
            EXPECT_TRUE(intake->waitPointer());
            for (const short progress : {short(1), short(3), short(5), short(7)})
                intake->WebResponse(progress);
            EXPECT_EQ(shown(), QList<bool>{true}) << "the progress leaves it on";
            intake->WebResponse(end);
            EXPECT_FALSE(intake->waitPointer());
            EXPECT_EQ(shown(), QList<bool>{false});
        }
    }
    // A refused connection test asks for nothing and shows nothing.
    intake->getWebSpots();
    intake->PingSuccess(false);
    intake->tick();
    EXPECT_TRUE(shown().isEmpty());
    // A batch of packet lines.
    intake->DXFromNode(Spot(QStringLiteral("W3LPL"), QStringLiteral("14025.0"),
                            QStringLiteral("JA1ABC"), QStringLiteral("cq"),
                            QStringLiteral("1200")));
    intake->tick();
    intake->drain();
    EXPECT_EQ(rows(QStringLiteral("dx")), QStringList{QStringLiteral("JA1ABC")});
    EXPECT_EQ(shown(), (QList<bool>{true, false}));
    EXPECT_FALSE(intake->waitPointer());
}

// The station service's list falls due without an internet connection:
// the program is marked off line, on the connection pane too, and nothing
// is asked; with "IgnoreInternetErrors" nothing changes.
TEST_F(IntakeTest, AServiceListWithoutAConnectionShowsOffLine)
{
    int offline = 0;
    QStringList lists;
    velorin::spots::fakes::TestIntakeHooks hooks;
    hooks.on.getSendoraSpots = [&lists](const QString &a) { lists << a; };
    hooks.on.activeConnection = [] { return false; };
    hooks.on.setWebConnectionStatus = [&offline](bool on) { offline += on ? 0 : 1; };
    auto intake = makeIntake(lookups, hooks);
    QSignalSpy pictures(intake.get(), &SpotIntake::connectionPicture);
    internet.setOnline(true);
    g.StationSiteHost = QStringLiteral("live.example");
    for (const bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        g.IgnoreInternetErrors = ignore;
        intake->getSendoraSpots();
        intake->PingSuccess(true);
        intake->tick();
    }
    EXPECT_TRUE(lists.isEmpty());
    EXPECT_FALSE(internet.online());
    EXPECT_TRUE(internet.offline());
    EXPECT_EQ(offline, 1);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.at(0).at(0).toInt(), 403);
}

// A due station-service list that found no connection stays due: once the
// program is on line again, the next turn asks for it, and only then it is
// no longer due.
TEST_F(IntakeTest, ADueServiceListThatFoundNoConnectionStaysDue)
{
    ServiceRequests r;
    auto intake = makeIntake(lookups, ServiceHooks(r));
    serviceListOn();
    g.SpotList->tellSpotsDue(); // the main window's interval ran out
    intake->tick();
    ASSERT_EQ(r.tests, 1);
    intake->PingSuccess(true);
    intake->tick();
    EXPECT_TRUE(r.lists.isEmpty());
    EXPECT_FALSE(internet.online());
    intake->tick();
    EXPECT_EQ(r.tests, 1) << "off line: nothing is asked";

    internet.setOnline(true);
    r.connected = true;
    intake->tick();
    EXPECT_EQ(r.tests, 2);
    intake->PingSuccess(true);
    intake->tick();
    EXPECT_EQ(r.lists,
              QStringList{QStringLiteral("https://live.example/programs/spot_out.php?id=0")});
    intake->WebResponse(12);
    intake->tick();
    EXPECT_EQ(r.tests, 2) << "asked for: no longer due";
}

// A service request that found no connection, by a refused connection test
// or without an active connection, asks for nothing and so ends there: once
// the program is on line again, the next interval asks for the list.
TEST_F(IntakeTest, AServiceRequestThatFoundNoConnectionLetsTheNextIntervalAskAgain)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused test" : "no active connection");
        ServiceRequests r;
        auto intake = makeIntake(lookups, ServiceHooks(r));
        serviceListOn();
        g.SpotList->tellSpotsDue();
        ASSERT_TRUE(QTest::qWaitFor([&r] { return r.tests == 1; }, 5000));
        intake->PingSuccess(!refused);
        internet.setOnline(false);
        intake->tick();
        EXPECT_TRUE(r.lists.isEmpty());

        internet.setOnline(true);
        r.connected = true;
        g.SpotList->tellSpotsDue(); // the next interval
        ASSERT_TRUE(QTest::qWaitFor([&r] { return r.tests == 2; }, 5000));
        intake->PingSuccess(true);
        ASSERT_TRUE(QTest::qWaitFor([&r] { return !r.lists.isEmpty(); }, 5000));
        EXPECT_EQ(r.lists,
                  QStringList{QStringLiteral("https://live.example/programs/spot_out.php?id=0")});
    }
}

// Alert mail the rules or the watch list queued goes out once the
// connection test for it has answered; a failed test keeps the queue for
// the next request, and a queue without text asks for no test.
TEST_F(IntakeTest, QueuedAlertMailGoesOutAfterItsConnectionTest)
{
    int tests = 0;
    int mails = 0;
    velorin::spots::fakes::TestIntakeHooks hooks;
    hooks.on.startConnectionTest = [&tests] { ++tests; };
    hooks.on.sendAlertMail = [&mails] { ++mails; };
    auto intake = makeIntake(lookups, hooks);
    AlertQueues queues; // as the program binds them
    QObject::connect(&queues, &AlertQueues::mailWaiting, intake.get(), &SpotIntake::mailWaiting);
    queues.sendMailAfterTest();
    QCoreApplication::processEvents();
    intake->tick();
    EXPECT_EQ(tests, 0) << "nothing queued";

    queues.queueMail(QStringLiteral("QQ1ABC on 14025.00 at 1200 UTC\r\n"));
    queues.sendMailAfterTest();
    QCoreApplication::processEvents();
    intake->tick();
    EXPECT_EQ(tests, 1);
    intake->PingSuccess(false);
    intake->tick();
    EXPECT_EQ(mails, 0);

    g.SpotList->setHold(true); // held: the pump asks nothing
    queues.sendMailAfterTest();
    QCoreApplication::processEvents();
    intake->tick();
    EXPECT_EQ(tests, 1);
    g.SpotList->setHold(false);
    intake->tick();
    EXPECT_EQ(tests, 2);
    EXPECT_EQ(mails, 0);
    intake->PingSuccess(true);
    intake->tick();
    EXPECT_EQ(mails, 1);
    intake->tick();
    EXPECT_EQ(mails, 1);
}
