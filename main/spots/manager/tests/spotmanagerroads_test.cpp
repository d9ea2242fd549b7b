#include "spotmanagerfixture.h"

#include "main/core/focuscall.h"

#include <QStatusBar>
#include <QTest>

// What the spot manager hands on and shows beyond its own grid: the status
// of the web requests, the selected spot's age, spots stored by other
// windows, the Instant Web Page, DX Atlas, the DX Tracker and the phone.

namespace {

// The UTC time `minutes` ago as the spot table writes it.
QString UtcTimeAgo(int minutes)
{
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutes).toString(QStringLiteral("HHmm"));
}

QString ClusterLine(const QString &dx)
{
    return (QStringLiteral("DX de W3LPL:     14025.0  ") + dx).leftJustified(70, QLatin1Char(' ')) +
           QStringLiteral("1200Z\r\n");
}

} // namespace

// The web requests' progress goes to the status bar; the header's
// `elapsed` label tells how old the selected spot is.
TEST_F(Form6Test, TheStatusBarShowsTheRequestsAndTheHeaderTheSpotsAge)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("webtime"), UtcTimeAgo(5)}});
    Form6 &f = open(servicesWithIntake());
    f.selectRow(0);
    f.pumpTick();
    const QString age = label("elapsed");
    EXPECT_TRUE(age == QLatin1String("5") || age == QLatin1String("6")) << age.toStdString();

    intake().WebResponse(3);
    EXPECT_EQ(f.findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->currentMessage(),
              QStringLiteral("Connecting to the web cluster..."));
    EXPECT_EQ(label("elapsed"), age) << "the age label is not the status panel";

    // While spots are held the age stands still.
    g.SpotHold = true;
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"),
            {{QStringLiteral("webtime"), UtcTimeAgo(90)}});
    f.BuildSpotListQuery(g.GridIndex);
    f.selectRow(f.model()->findRow(QStringLiteral("dx"), QStringLiteral("ZS6XY")));
    f.pumpTick();
    EXPECT_EQ(label("elapsed"), age);
    g.SpotHold = false;
    f.pumpTick();
    EXPECT_TRUE(label("elapsed").startsWith(QLatin1String("1:3")))
        << label("elapsed").toStdString();
}

// A spot an own spot, the DX Tracker or an outside program stored shows at
// the next pump tick, once.
TEST_F(Form6Test, ASpotStoredElsewhereShowsAtTheNextPumpTick)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    Form6 &f = open();
    f.pumpTick();
    ASSERT_EQ(f.model()->rowCount(), 1);
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("local"));
    f.pumpTick();
    EXPECT_EQ(f.model()->rowCount(), 1) << "nobody said so";
    g.SpotsAddedElsewhere = true;
    f.pumpTick();
    EXPECT_EQ(f.model()->rowCount(), 2);
    EXPECT_FALSE(g.SpotsAddedElsewhere);
}

// Instant Web makes the spot the focus call and brings the page up; DX
// Atlas follows the tuned spots once switched on, and says when it cannot.
TEST_F(Form6Test, InstantWebAndDxAtlasFollowTheSelectedSpot)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("color"), 255}});
    Form6::Services s = services();
    int instantWeb = 0;
    QStringList atlas;
    bool atlasRuns = false;
    s.openInstantWeb = [&instantWeb] { ++instantWeb; };
    s.showDXAtlas = [&](const QString &call, qint32 colour) {
        atlas << QStringLiteral("%1 %2").arg(call).arg(colour);
        return atlasRuns;
    };
    Form6 &f = open(s);
    f.selectRow(0);
    f.execute(1108);
    EXPECT_EQ(instantWeb, 1);
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("JA1ABC"));

    f.execute(1110);
    EXPECT_EQ(atlas, QStringList{QStringLiteral("JA1ABC 255")});
    EXPECT_EQ(messages.value(0),
              QStringLiteral("DX Atlas could not be started: it does not run on this system."));
    f.execute(1110); // off: nothing shown
    EXPECT_EQ(atlas.size(), 1);
    f.TuneToSelectedSpot(false);
    EXPECT_EQ(atlas.size(), 1);

    atlasRuns = true;
    messages.clear();
    f.execute(1110);
    f.TuneToSelectedSpot(false);
    EXPECT_EQ(atlas, (QStringList{QStringLiteral("JA1ABC 255"), QStringLiteral("JA1ABC 255"),
                                  QStringLiteral("JA1ABC 255")}));
    EXPECT_TRUE(messages.isEmpty());
}

// A tune moves the open DX Tracker to the meter of the spot; with the radio
// kept where it is, to the meter of the radio's frequency.
TEST_F(Form6Test, TuningMovesTheDxTrackerToTheSpotsMeter)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    TrackerCalls tracker;
    tracker.bin = 3;
    Form6::Services s = services();
    s.dxTracker = [&tracker] { return &tracker; };
    Form6 &f = open(s);
    f.selectRow(0);
    f.TuneToSelectedSpot(false);
    EXPECT_TRUE(tracker.calls.isEmpty()) << "no tracker open";

    g.DXTrackerActive = true;
    f.TuneToSelectedSpot(false);
    EXPECT_EQ(tracker.calls,
              (QStringList{QStringLiteral("GetBinFromFrequency 1402500 JA1ABC"),
                           QStringLiteral("ReDoMeters"), QStringLiteral("CurrentMeter 3 0")}));
    tracker.calls.clear();
    tracker.bin = 0;
    g.Rig.lFrequency = 701000;
    f.TuneToSelectedSpot(true);
    EXPECT_EQ(tracker.calls, (QStringList{QStringLiteral("GetBinFromFrequency 701000 JA1ABC"),
                                          QStringLiteral("ReDoMeters")}));
}

// Announcements for the phone place one call; the queue waits until the
// next rule pass makes the announcer ready again.
TEST_F(Form6Test, APhoneAnnouncementCallsOnceAndWaitsForTheNextPass)
{
    Form6::Services s = services();
    int calls = 0;
    bool canCall = false;
    s.callPhone = [&] {
        if (canCall)
            ++calls;
        return canCall;
    };
    Form6 &f = open(s);
    g.ActiveAnnounceDestination = 1;
    g.AnnounceQueue = QStringLiteral("JA1ABC");
    g.AnnouncePending = true;
    f.timer2Tick();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(f.announcerReady()) << "no call placed: ready for a later tick";
    canCall = true;
    f.timer2Tick();
    f.timer2Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(g.AnnouncePending);
    EXPECT_FALSE(f.announcerReady());
    EXPECT_EQ(g.AnnounceQueue, QStringLiteral("JA1ABC")) << "the phone hears it";
}

// The caption names Telnet and Packet once spot lines came from them; the
// login chatter of a node is no spot source yet.
TEST_F(Form6Test, TheCaptionNamesAClusterSourceOnceItsSpotLinesCame)
{
    Form6 &f = open(servicesWithIntake());
    intake().TelnetData(QStringLiteral("login: "));
    intake().RawDataFromNode(QStringLiteral("cmd:"));
    EXPECT_TRUE(f.windowTitle().endsWith(QLatin1String("Spot Source: Manual)")))
        << f.windowTitle().toStdString();
    intake().TelnetDXSpot(ClusterLine(QStringLiteral("JA1ABC")));
    EXPECT_TRUE(f.windowTitle().endsWith(QLatin1String("Spot Source: Telnet)")));
    intake().DXFromNode(ClusterLine(QStringLiteral("ZS6XY")));
    EXPECT_TRUE(f.windowTitle().endsWith(QLatin1String("Spot Source: Telnet + Packet)")));
}

// Alt+S stops the web spots in the intake as the stop command does, and
// the update command renews the time the list counts its age from.
TEST_F(Form6Test, TheStopKeyStopsTheIntakeAndUpdateRenewsTheQueryTime)
{
    Form6 &f = open(servicesWithIntake());
    EXPECT_TRUE(f.keyDown('S', 4));
    EXPECT_TRUE(f.webStopped());
    EXPECT_TRUE(intake().stopped());
    EXPECT_TRUE(calls.contains(QStringLiteral("WebOperations(0)")));

    g.LastSpotUpdate = QDateTime::currentDateTimeUtc().addSecs(-3600);
    f.execute(1030);
    EXPECT_LT(g.LastSpotUpdate.secsTo(QDateTime::currentDateTimeUtc()), 5);
}
