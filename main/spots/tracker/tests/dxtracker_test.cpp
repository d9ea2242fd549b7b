/*
 * Drives a real Form57 tracker window from outside and checks what it shows, stores and asks of
 * the radio. A test adds bins through SetMe, feeds radio reports through the cmnTavrix_ methods,
 * and acts by commands, tool clicks, keys and mouse calls. The window's requests are then read
 * back from the radio record in g, from the spot database or from the lists the fixture's links
 * fill. Time is the fixture's own clock, so a scan moves when a test calls step(). Bins are
 * counted from 1 in iScanPosition and in the canvas objects but from 0 in meters(). Frequencies
 * are counted in steps of 10 Hz, so 1402500 is 14.025 MHz and a span of 300 is 3 kHz.
 */
#include "main/spots/tracker/dxtracker.h"

#include "main/canvas/canvascontrol.h"
#include "main/canvas/canvasscript.h"
#include "main/core/frequency.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/mainwindow/commands/tests/oneformports.h"
#include "main/mainwindow/windowopener.h"
#include "main/spots/tracker/alarmspot.h"
#include "main/spots/tracker/tests/trackerfixture.h"
#include "main/spots/tracker/trackerwindows.h"
#include "testsupport/accessiblemenus.h"
#include "testsupport/escapemenu.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMediaPlayer>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <unistd.h>

using namespace velorin;
using namespace velorin::radio::tracker;
using velorin::testing::Exec;
using velorin::testing::Scalar;
using velorin::testing::Settle;
using velorin::testing::TempFolder;

namespace {

// The links as the test sets them; an empty one answers as a ready radio
// that stores every spot.
struct TestTrackerLinks final : TrackerLinks
{
    // A test fills in just the hooks it cares about. An unset std::function would throw when
    // called, so the overrides below test the hook first and fall back to a neutral answer: not
    // taken for a key, true for ready and stored, an empty name for a file dialog.
    struct
    {
        std::function<RadioFrequency(RadioFrequency reported)> shownFrequency;
        std::function<bool(QKeyEvent &event)> splitKey;
        std::function<bool(QKeyEvent &event)> functionKey;
        std::function<bool(QKeyEvent &event)> globalKey;
        std::function<void(qint16 offset)> setBeaconBandOffset;
        std::function<bool()> radioReady;
        std::function<bool(RadioFrequency frequency)> storeAlarmSpot;
        std::function<void()> applyRules;
        std::function<void(const QString &text)> message;
        std::function<void(const QString &text)> notice;
        std::function<QString(const QString &title, const QString &folder)> openFile;
        std::function<QString(const QString &title, const QString &folder)> saveFile;
        std::function<qint64()> steadyMs;
        std::function<void()> bell;
    } on;
    RadioFrequency shownFrequency(RadioFrequency reported) override
    {
        return on.shownFrequency ? on.shownFrequency(reported) : reported;
    }
    bool splitKey(QKeyEvent &event) override { return on.splitKey ? on.splitKey(event) : false; }
    bool functionKey(QKeyEvent &event) override
    {
        return on.functionKey ? on.functionKey(event) : false;
    }
    bool globalKey(QKeyEvent &event) override { return on.globalKey ? on.globalKey(event) : false; }
    void setBeaconBandOffset(qint16 offset) override
    {
        if (on.setBeaconBandOffset)
            on.setBeaconBandOffset(offset);
    }
    bool radioReady() override { return on.radioReady ? on.radioReady() : true; }
    bool storeAlarmSpot(RadioFrequency frequency) override
    {
        return on.storeAlarmSpot ? on.storeAlarmSpot(frequency) : true;
    }
    void applyRules() override
    {
        if (on.applyRules)
            on.applyRules();
    }
    void message(const QString &text) override
    {
        if (on.message)
            on.message(text);
    }
    void notice(const QString &text) override
    {
        if (on.notice)
            on.notice(text);
    }
    QString openFile(const QString &title, const QString &folder) override
    {
        return on.openFile ? on.openFile(title, folder) : QString();
    }
    QString saveFile(const QString &title, const QString &folder) override
    {
        return on.saveFile ? on.saveFile(title, folder) : QString();
    }
    // With no hook this falls back to the base class's own clock, so a tracker built with bare
    // links runs on real time. The fixture's open() sets the hook, and its scans stand still until
    // the test moves the clock.
    qint64 steadyMs() override { return on.steadyMs ? on.steadyMs() : TrackerLinks::steadyMs(); }
    void bell() override
    {
        if (on.bell)
            on.bell();
        else
            TrackerLinks::bell();
    }
};

// A DX Tracker on its own global state, a real spot list, a clock the test
// moves and the radio's requests read back from the global radio record.
struct TrackerFixture : ::testing::Test
{
    // The folder and the globals are declared ahead of the window because members are destroyed in
    // reverse order: the window refers to g, and the spot list and settings lie in the folder, so
    // both must outlive it.
    TempFolder folder;
    Globals g;
    std::unique_ptr<Form57> w;
    // The clock in milliseconds that the steadyMs link hands to the window. It stands still except
    // in step(), so a bare scanTick() shows what a tick does before the dwell time is over.
    qint64 now = 1000000;
    QStringList messages, keys;
    QList<qint16> beaconOffsets;
    int rulesRun = 0;
    // What the file dialogs answer. Left empty, a dialog counts as cancelled; set, it is the path
    // the operator chose. The lambdas read them at the moment of the call, so a test may change
    // them while the window is open.
    QString openAnswer, saveAnswer;
    QStringList fileDialogs; // titles of the file dialogs asked
    bool splitKeyTaken = false;
    int bells = 0;
    // The radio's frequency as the station shows it (empty: as reported).
    std::function<RadioFrequency(RadioFrequency)> shown;

    // The globals are filled before open() because the window takes its centre frequency from the
    // radio record as it opens. With 1402500 there and the span of 300, the scale runs from
    // 1402200 to 1402800, which the row sums in the tests rely on.
    void SetUp() override
    {
        g.DataPath = folder.path();
        g.SpotListDb = velorin::testing::MakeSpotList(folder);
        g.MyCall = QStringLiteral("W1XYZ");
        WritableRig(g).lFrequency = 1402500;
        WritableRig(g).bServerReady = true;
        open();
    }
    // Builds the window from the present state of g, so a test that changes settings, sound files
    // or the radio's frequency drops the old window and calls this again. Pass false where the
    // stored divider is under test: moving it to 60 pixels here would hide what was restored.
    void open(bool meterOf60 = true)
    {
        TestTrackerLinks l;
        l.on.steadyMs = [this] { return now; };
        l.on.message = [this](const QString &t) { messages << t; };
        l.on.setBeaconBandOffset = [this](qint16 o) { beaconOffsets << o; };
        // Alarm spots go through the real StoreAlarmSpot into the test's database, so the tests
        // can check the stored row and the handling of repeats with plain SQL instead of a
        // counter.
        l.on.storeAlarmSpot = [this](RadioFrequency f) {
            return StoreAlarmSpot(g, g.SpotListDb, f);
        };
        l.on.applyRules = [this] { ++rulesRun; };
        l.on.radioReady = [this] { return g.Rig().bServerReady; };
        // The three key links write down their name and key code in the order they are asked. That
        // order is what the key tests read: the answer of the split link decides whether the key
        // travels on, while the other two always let it pass.
        l.on.splitKey = [this](QKeyEvent &e) {
            keys << QStringLiteral("split %1").arg(e.key());
            return splitKeyTaken;
        };
        l.on.functionKey = [this](QKeyEvent &e) {
            keys << QStringLiteral("function %1").arg(e.key());
            return false;
        };
        l.on.globalKey = [this](QKeyEvent &e) {
            keys << QStringLiteral("global %1").arg(e.key());
            return false;
        };
        l.on.openFile = [this](const QString &title, const QString &) {
            fileDialogs << title;
            return openAnswer;
        };
        l.on.saveFile = [this](const QString &title, const QString &) {
            fileDialogs << title;
            return saveAnswer;
        };
        l.on.bell = [this] { ++bells; };
        // Copied when the window is built. A test that wants another shown frequency must set the
        // member before open(); a later change does not reach a window already open.
        l.on.shownFrequency = shown;
        w = std::make_unique<Form57>(g, std::make_unique<TestTrackerLinks>(l));
        w->resize(520, 420);
        w->show();
        Settle();
        // A meter canvas of 60 pixels (900 twips).
        if (meterOf60) {
            // The sizes handed to a splitter share its height without the handle. The meter is
            // fixed at 60 pixels because the alarm threshold follows from the row of the line and
            // the meter's height; another height would shift the 237 the alarm tests count on.
            const int total = w->Splitter1->height() - w->Splitter1->handleWidth();
            w->Splitter1->setSizes({total - 60, 60});
            Settle();
        }
        // Radio reports are ignored until the window has been activated once, so a fixture window
        // would stay deaf to them without this call.
        w->activate();
    }
    int chartHeight() const { return w->Pic1->viewport()->height(); }
    // Adds a meter at a frequency (with a split when given).
    void add(RadioFrequency f, const QString &label, RadioFrequency split = 0)
    {
        // A split is kept while the radio works split.
        const bool was = g.Rig().bSplitOn;
        // Switched both ways, not just on: with split 0 the flag is cleared for the call, so a
        // plain bin does not pick up the split of a radio that happens to work split. The old
        // state is put back afterwards, and the test sees no change in the radio.
        WritableRig(g).bSplitOn = split > 0;
        w->SetMe(255, 0, 0, false, f, label, split);
        WritableRig(g).bSplitOn = was;
    }
    // A bin whose reading passes the threshold, with the alarm tone on.
    void soundedAlarm()
    {
        // Expects a chart just opened, since position 1 has to be the bin added here. The level of
        // 250 lies above the threshold of 237 that a 60-pixel meter starts with, so one report is
        // enough for the alarm.
        add(1402500, QStringLiteral("K1AA"));
        w->bAlarmSound = true;
        w->iScanPosition = 1;
        w->cmnTavrix_RigSignalStrength(250);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // A click is a press and a release, and the window handles the two apart. One call can
        // therefore leave a record of the release in keys even when the press did nothing.
        QTest::keyClick(w.get(), Qt::Key(k), m);
    }
    // One dwell time later, one tick.
    void step()
    {
        // The dwell time is kept in hundredths of a second, hence the factor 10 to milliseconds:
        // the 3-minute setting is 18000, which gives 180000 ms. The extra millisecond takes the
        // clock past the end of the wait instead of exactly onto it.
        now += qint64(w->iDwellTime) * 10 + 1;
        w->scanTick();
    }
    bool tool(const char *name) const { return w->tool(QLatin1String(name))->isChecked(); }
};

// The tracker as the main window's openers know it, with links that do nothing.
void RegisterTracker(WindowOpener &opener, Globals &g)
{
    // The lambdas hold g by reference and run whenever the opener needs a place or a window, so
    // the Globals must outlive the opener. Both tests that call this declare g first for that
    // reason.
    WindowKind kind;
    kind.opener = QStringLiteral("OpenDXTracker");
    kind.caption = QStringLiteral("DX Tracker");
    kind.insideForm = QStringLiteral("Form57");
    kind.placementKey = QStringLiteral("DXTracker");
    kind.defaultPlacementNow = [&g] { return TrackerDefaultPlacement(g); };
    kind.create = [&g]() -> QWidget * {
        return new Form57(g, std::make_unique<TestTrackerLinks>());
    };
    opener.registerWindow(kind);
}

} // namespace

// The divider and the threshold line come back where the operator left
// them; a first opening gives the S-meter labels room.
TEST_F(TrackerFixture, DividerAndThresholdComeBackOnReopen)
{
    // The window from SetUp already had its divider moved to 60 pixels. It is closed, the kept
    // divider is set to 0 and a settings file is attached after that, so the next opening counts
    // as a first one and the file starts without traces of the fixture.
    w->close();
    w.reset();
    g.DXTracker.keepSplitter(0);
    g.Settings = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    open(false);
    QFont labels = w->font();
    labels.setPointSize(10);
    EXPECT_GE(w->Pic2->height(), 8 * QFontMetrics(labels).height()) << "labels one under another";
    const int total = w->Splitter1->height() - w->Splitter1->handleWidth();
    // 150 pixels and row 50 are the operator's choice here. The threshold line is the first object
    // on the meter canvas, so its top tells where the line stands; after reopening, one pixel of
    // difference is allowed for rounding.
    w->Splitter1->setSizes({total - 150, 150});
    Settle();
    w->meterMouse(1, 0, 50);
    const int meter = w->Pic2->height();
    const int threshold = w->Pic2->ObjectTop(1);
    w->close();
    w.reset();
    open(false);
    EXPECT_EQ(w->Pic2->height(), meter);
    EXPECT_NEAR(w->Pic2->ObjectTop(1), threshold, 1);
    // Read as every stored number: written with a fraction it still places the line.
    const QString stored =
        g.Settings->get(QStringLiteral("Settings"), QStringLiteral("DXTrackerThreshold"));
    w->close();
    w.reset();
    // The stored value is rewritten with a blank in front and ".0" behind, for example " 237.0"
    // for a stored 237. A reader that took whole digits alone would fail on it and put the line
    // somewhere else.
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("DXTrackerThreshold"),
                     QStringLiteral(" %1.0").arg(stored));
    open(false);
    EXPECT_NEAR(w->Pic2->ObjectTop(1), threshold, 1) << stored.toStdString();
}

TEST_F(TrackerFixture, MetersTakeTheirFrequencyBallAndBar)
{
    // The row of the centre line, half the chart's height. A frequency stands at c - offset * c /
    // span, so one span above the centre is row 0 and one span below it is row 2c.
    const double c = w->vCenterPixel;
    ASSERT_GT(c, 50);
    // Above the scale: the ball sits at the top edge, the row stays true.
    w->SetMe(0, 0, 0, true, 1402500 + 1000, QStringLiteral("K1AA"), 0);
    ASSERT_EQ(w->meters().size(), 1);
    const Meter &m = w->meters().first();
    // An offset of 1000 at span 300 lies more than three spans up: with a centre row of 150 the
    // true row is 150 - 500 = -350. The bin keeps that value so later rescaling stays exact, while
    // the ball is held at row 1 to remain visible.
    EXPECT_DOUBLE_EQ(m.y, c - 1000 * c / 300);
    EXPECT_EQ(w->Pic1->ObjectTop(1), 1 - 5) << "drawn at row 1, a square's top 5 above";
    const QString scale = QString::number(w->lCenterFrequency) + u'.' + QString::number(w->lSpan);
    // The ball's text carries all that a scan file needs: centre and span, then the drawn row,
    // receive frequency, split and label. Here it reads "1402500.300;1:1403500|1403500$K1AA". A
    // change in this format also changes what saved scans hold.
    EXPECT_EQ(w->Pic1->ObjectText(1), scale + QStringLiteral(";1:1403500|1403500$K1AA"));
    EXPECT_EQ(m.red + m.green + m.blue, 3 * 255) << "black is drawn white";
    EXPECT_EQ(m.split, m.frequency) << "no split outside split";
    EXPECT_EQ(w->iSigMeters, 1);
    EXPECT_EQ(w->Pic2->LevelBarCount(), 1);
    EXPECT_EQ(w->GetLatestMeter(), 1);

    // Without a frequency: the pending target, else the radio.
    WritableRig(g).lPendingFrequency = 1402400;
    w->SetMe(1, 2, 3, false, 0, QStringLiteral("Tracker Click"), 0);
    EXPECT_EQ(w->meters().last().frequency, 1402400);
    WritableRig(g).lPendingFrequency = 0;
    // Split on: the split passed, else the pending split, else the radio's.
    WritableRig(g).bSplitOn = true;
    WritableRig(g).lSplitFrequency = 1402600;
    w->SetMe(1, 2, 3, false, 1402500, QStringLiteral("K1AA"), 1402700);
    EXPECT_EQ(w->meters().last().split, 1402700);
    w->bSplitScan = true;
    // A call without a frequency or a split, made during a split scan, has to fill in both: the
    // bin before gives the receive frequency 1402500 and the radio gives the split 1402600. The
    // ball follows the split, 100 above the centre, which is a third of the way up.
    w->SetMe(1, 2, 3, false, 0, QStringLiteral("Local Spot"), 0);
    EXPECT_EQ(w->meters().last().frequency, 1402500) << "the receive frequency is kept";
    EXPECT_EQ(w->meters().last().split, 1402600);
    EXPECT_DOUBLE_EQ(w->meters().last().y, c - 100 * c / 300) << "placed at the split";

    // Three of the four bins could be confused here: bin 1 has the same label on 1403500, bin 4
    // the same frequency under another label. Both must match, with case, and 0 means no such bin.
    EXPECT_EQ(w->GetBinFromFrequency(1402500, QStringLiteral("K1AA")), 3) << "the newest";
    EXPECT_EQ(w->GetBinFromFrequency(1402500, QStringLiteral("k1aa")), 0);
    EXPECT_EQ(w->GetLatestMeter(), 4);

    w->ResetMe();
    EXPECT_TRUE(w->meters().isEmpty());
    EXPECT_EQ(w->GetLatestMeter(), 0);
    EXPECT_EQ(w->GetCurrentFrequency(), 0);
    EXPECT_EQ(w->iSigMeters, 0);
    EXPECT_EQ(w->Pic2->LevelBarCount(), 0);
    EXPECT_EQ(w->lCenterFrequency, 1402600) << "split on: the split frequency";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DX Tracker"));
}

// Separates the two rows of a ball: the true one, kept in the meter, and the drawn one, held
// inside the chart. Shape matters as well, since a square is placed 5 pixels above its row and a
// round ball 6.
TEST_F(TrackerFixture, NewBallsStandOnTheChartEdgesAndTellTheirDrawnRow)
{
    const double c = w->vCenterPixel;
    const int h = int(2 * c);
    ASSERT_GT(c, 50);
    const QString scale = QString::number(w->lCenterFrequency) + u'.' + QString::number(w->lSpan);
    struct Case
    {
        RadioFrequency offset;
        bool square;
        double drawn;
    };
    // The edge cases sit close together on purpose. At -301 the true row is just past 2c, so the
    // ball is held at h - 1; at +300 the row is exactly 0, still on the scale, so it stays 0 and
    // is not moved to the row 1 used for anything above.
    const Case cases[] = {
        {1000, true, 1},         // above the scale
        {-1000, false, h - 1.0}, // below it
        {-301, true, h - 1.0},   // just below
        {300, false, 0},         // the top of the scale itself
        {1, true, c - c / 300},  // inside: with its fraction
    };
    int n = 0;
    for (const Case &k : cases) {
        const RadioFrequency f = w->lCenterFrequency + k.offset;
        w->SetMe(1, 2, 3, k.square, f, QStringLiteral("K1AA"), 0);
        ++n;
        const QString at = QString::number(k.offset);
        EXPECT_DOUBLE_EQ(w->meters().last().y, c - k.offset * c / 300)
            << "row kept true " << at.toStdString();
        const int top = int(std::nearbyint(k.drawn)) - (k.square ? 5 : 6);
        EXPECT_EQ(w->Pic1->ObjectTop(n), top) << at.toStdString();
        // The text holds the drawn row with its fraction, not the rounded pixel. With a centre row
        // of 150, offset 1 gives 149.5, and a file that kept a whole row would come back slightly
        // off.
        EXPECT_EQ(w->Pic1->ObjectText(n), scale + u';' + NumberText(k.drawn) + u':' +
                                              QString::number(f) + u'|' + QString::number(f) +
                                              QStringLiteral("$K1AA"))
            << at.toStdString();
    }
}

TEST_F(TrackerFixture, AFullChartDropsTheOldestMeter)
{
    // One bin takes a column of 10 pixels, after the label margin and 10 pixels of edge. A
    // viewport of 520 with a margin of 60 would hold 45. The count is worked out here because
    // fonts and styles change the margin from one desktop to another.
    const int fit = (w->Pic1->viewport()->width() - w->iLabelMargin - 10) / 10;
    ASSERT_GT(fit, 5);
    for (int i = 0; i < fit; ++i)
        add(1402000 + 10 * i, QStringLiteral("M%1").arg(i));
    EXPECT_EQ(w->meters().size(), fit);
    // One bin too many pushes out M0, and the rest move down one place. The checks cover
    // everything numbered by place: the bars, the current bin and the canvas names, which must run
    // up to the count again without a gap.
    add(1409999, QStringLiteral("last"));
    EXPECT_EQ(w->meters().size(), fit);
    EXPECT_EQ(w->meters().first().label, QStringLiteral("M1"));
    EXPECT_EQ(w->iSigMeters, fit);
    EXPECT_EQ(w->iScanPosition, fit);
    EXPECT_EQ(w->Pic1->ObjectName(fit), QStringLiteral("Ball%1").arg(fit));
}

// After the window grows taller the rows follow the new centre line once:
// a later redraw of every ball (a full chart taking one more meter, a bin
// removed) must not stretch them again.
TEST_F(TrackerFixture, BallsFollowATallerChartOnceWhateverRedrawsThemLater)
{
    const int fit = (w->Pic1->viewport()->width() - w->iLabelMargin - 10) / 10;
    ASSERT_GT(fit, 5);
    for (int i = 0; i < fit; ++i)
        add(1402400 + 20 * i, QStringLiteral("M%1").arg(i));
    // The expected row is computed afresh from the frequency and the window's present centre, span
    // and centre row. A row that was scaled twice by a redraw no longer fits that sum, however
    // well the balls still agree with each other.
    const auto rowsFollowTheCentre = [this](const std::string &after) {
        for (const Meter &m : w->meters())
            EXPECT_NEAR(m.y, ChartRow(m.frequency, w->lCenterFrequency, w->lSpan, w->vCenterPixel),
                        1e-6)
                << after << " " << m.label.toStdString();
    };
    // The two cases build on one another. Taking one more bin into a full chart drops the oldest
    // and leaves the count at fit, so the removal after it must end at fit - 1. An ASSERT inside a
    // lambda leaves that lambda alone; the loop around it goes on.
    const std::pair<const char *, std::function<void()>> roads[] = {
        {"a full chart taking one more",
         [&] {
             add(1402450, QStringLiteral("rolled in"));
             ASSERT_EQ(w->meters().last().label, QStringLiteral("rolled in"));
         }},
        {"a bin removed",
         [&] {
             // The remove tool works on the ball under the last mouse position, not on the current
             // bin. Five pixels in from the left and top corner of the object lands inside the
             // ball.
             w->iMouseX = w->Pic1->ObjectLeft(1) + 5;
             w->iMouseY = w->Pic1->ObjectTop(1) + 5;
             w->toolClick(QStringLiteral("rmRemove"));
             ASSERT_EQ(w->meters().size(), fit - 1);
         }},
    };
    for (const auto &[road, run] : roads) {
        const double before = w->vCenterPixel;
        w->resize(w->width(), w->height() + 60);
        // The new height arrives through the event loop, so it has to be awaited. The centre is
        // half the chart's height: 60 more pixels of window move it by 30 at most, and more than
        // 15 shows that the chart got the larger share.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->vCenterPixel > before + 15; }, 5000)) << road;
        rowsFollowTheCentre(std::string("the new height before ") + road);
        run();
        rowsFollowTheCentre(road);
    }
}

// A radio report queued as the chart takes a new height redraws the chart
// before the window's layout for that height runs: the balls still follow
// the new centre line.
TEST_F(TrackerFixture, BallsFollowANewHeightThatARadioReportDrewFirst)
{
    add(1402400, QStringLiteral("M1"));
    add(1402700, QStringLiteral("M2"));
    class ReportOnResize final : public QObject
    {
    public:
        explicit ReportOnResize(Form57 &w) : m_w(w) {}

    protected:
        // Queues a report instead of calling the window directly: the call runs after the resize
        // event is done, between the canvas's new size and the window's own layout. Returning
        // false lets the event reach its receiver as usual.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize)
                QMetaObject::invokeMethod(
                    &m_w, [w = &m_w] { w->cmnTavrix_NewFrequency(w->lCenterFrequency); },
                    Qt::QueuedConnection);
            return false;
        }

    private:
        Form57 &m_w;
    } reportFirst(*w);
    // Installed last, it sees the new size before the window does.
    w->Pic1->viewport()->installEventFilter(&reportFirst);
    // Used as a flag. The layout for a new size forgets the opened scan file, so the name going
    // empty is the sign that the layout has run; waiting for the centre row would not do, since
    // the early report may already have changed it.
    w->sScanFile = QStringLiteral("marks the layout");
    const double before = w->vCenterPixel;
    w->resize(w->width(), w->height() + 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->sScanFile.isEmpty(); }, 5000));
    w->Pic1->viewport()->removeEventFilter(&reportFirst);
    ASSERT_GT(w->vCenterPixel, before + 15);
    for (const Meter &m : w->meters())
        EXPECT_NEAR(m.y, ChartRow(m.frequency, w->lCenterFrequency, w->lSpan, w->vCenterPixel),
                    1e-6)
            << m.label.toStdString();
}

// A tune the scan asked for that the radio has not taken goes with the
// scan, however it stops: left behind, the radio's next report would send it
// (the frequency, the split's end and the band plan's mode) long after.
TEST_F(TrackerFixture, AStoppedScanLeavesNoTuneWaitingForTheRadio)
{
    // The first bin carries a split and the second does not. A step from one to the other leaves
    // both kinds of request with the radio, a frequency and an end of split, and a stop has to
    // take back both.
    add(1402000, QStringLiteral("DL1ABC"), 1402500);
    add(1403000, QStringLiteral("K2BB"));
    const struct
    {
        const char *road;
        std::function<void()> stop;
    } roads[] = {
        {"the Scan command", [this] { w->execute(1024); }},
        {"the Scan tool", [this] { w->tool(QStringLiteral("puScan"))->trigger(); }},
        {"Escape", [this] { key(Qt::Key_Escape); }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        w->iScanPosition = 1;
        w->execute(1024);
        ASSERT_TRUE(w->bScanning);
        // Starting by command leaves the tool's own mark unset. trigger() flips a checkable
        // action, so without this line the tool's case would switch its mark on rather than off
        // and would not be a stop.
        w->tool(QStringLiteral("puScan"))->setChecked(true);
        w->bSplitScan = true; // the radio works split
        step();
        ASSERT_EQ(w->iScanPosition, 2);
        ASSERT_EQ(g.Rig().lPendingFrequency, 1403000);
        ASSERT_TRUE(g.Rig().bEndSplitPending);
        r.stop();
        EXPECT_FALSE(w->bScanning);
        EXPECT_EQ(g.Rig().lPendingFrequency, 0);
        EXPECT_FALSE(g.Rig().bEndSplitPending);
    }
    // A tune the operator asked for since stays.
    w->execute(1024);
    step();
    // Stands for a tune that came after the scan's own request. Stopping may withdraw just what
    // the scan asked for; the pending 1405000 is a different frequency and must survive.
    WritableRig(g).lPendingFrequency = 1405000;
    w->execute(1024);
    EXPECT_EQ(g.Rig().lPendingFrequency, 1405000);

    // Closing the window ends its scan too.
    WritableRig(g).lPendingFrequency = 0;
    w->execute(1024);
    step();
    ASSERT_NE(g.Rig().lPendingFrequency, 0);
    w->close();
    EXPECT_EQ(g.Rig().lPendingFrequency, 0);
}

// Follows one full round over three bins: simplex with a call sign, split with a local label,
// simplex with a click label. The differing labels matter because a call sign goes to the focus
// call and the tracker's own labels do not.
TEST_F(TrackerFixture, TheScanTunesEachMeterInTurnWithSplitAndFocus)
{
    add(1402000, QStringLiteral("DL1ABC"));
    add(1403000, QStringLiteral("Local Spot"), 1403500);
    add(1404000, QStringLiteral("Tracker Click"));
    w->iScanPosition = 1;
    w->execute(1024);
    EXPECT_TRUE(w->bScanning);
    EXPECT_TRUE(w->command(1024)->isChecked());
    EXPECT_FALSE(tool("puScan")) << "each surface keeps its own mark";
    // The clock has not moved since the start, so this tick must leave the position alone. A scan
    // that tuned at once would skip past the bin the operator started on.
    w->scanTick();
    EXPECT_EQ(w->iScanPosition, 1) << "the first step waits one dwell time";

    step();
    EXPECT_EQ(w->iScanPosition, 2);
    EXPECT_EQ(g.Rig().lPendingFrequency, 1403000);
    EXPECT_EQ(g.Rig().lPendingSplit, 1403500);
    EXPECT_TRUE(g.Rig().bDualRxPending && g.Rig().bDualRxOff && !g.Rig().bSplitOnlyFreq);
    EXPECT_TRUE(w->bSplitScan);
    EXPECT_EQ(beaconOffsets.last(), 0) << "20 m";

    step();
    EXPECT_EQ(w->iScanPosition, 3);
    EXPECT_TRUE(g.Rig().bEndSplitPending) << "a simplex meter ends the split";
    // The test plays the radio here and takes the request. If the flag were left set, the check
    // after the next step could not tell an old request from a second one, and the split must be
    // ended once, not at every simplex bin.
    WritableRig(g).bEndSplitPending = false;
    EXPECT_TRUE(g.focus().call().isEmpty()) << "tracker and local labels leave the focus call";

    step();
    EXPECT_EQ(w->iScanPosition, 1) << "after the last the first";
    EXPECT_FALSE(g.Rig().bEndSplitPending) << "the split is ended once";
    EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABC"));
    // Taking the spot to select hands over the request made by the step onto bin 1. It names call
    // and frequency together, since the same call may be in the spot list on several frequencies.
    const SpotToSelect asked = g.SpotList->takeSpotToSelect();
    EXPECT_EQ(asked.call, QStringLiteral("DL1ABC"));
    EXPECT_EQ(asked.frequency, w->meters()[0].frequency) << "the spot of that meter";

    // Holding the spot list pauses the scan without ending it: a dwell time passes and the
    // position stays. The last step below shows the other case, a scan that was switched off.
    g.SpotList->setHold(true);
    step();
    EXPECT_EQ(w->iScanPosition, 1) << "held spots hold the scan";
    g.SpotList->setHold(false);
    w->execute(1024);
    step();
    EXPECT_EQ(w->iScanPosition, 1);
}

// A level read on the bin before, which comes after the scan stepped on,
// is not the new bin's: it counts once the radio has reported the bin.
TEST_F(TrackerFixture, AReadingOfTheBinBeforeIsNotTheNextBinsAlarm)
{
    add(1402000, QStringLiteral("K1AA"));
    add(1403000, QStringLiteral("K2BB"));
    w->iScanPosition = 1;
    w->execute(1024);
    w->scanTick();
    step();
    ASSERT_EQ(w->iScanPosition, 2);
    // The radio still reports 1402000 while the scan already stands on bin 2. The last reported
    // frequency decides whose level it is, so 250, though over the threshold, must neither mark
    // bin 2 nor stop the scan.
    w->cmnTavrix_NewFrequency(1402000);
    w->cmnTavrix_RigSignalStrength(250);
    EXPECT_FALSE(w->meters()[1].alarm);
    EXPECT_TRUE(w->bScanning);
    w->cmnTavrix_NewFrequency(1403000);
    w->cmnTavrix_RigSignalStrength(250);
    EXPECT_EQ(w->meters()[1].level, 250);
    EXPECT_TRUE(w->meters()[1].alarm);
    EXPECT_FALSE(w->meters()[0].alarm);
}

// Once the radio has left the bin (the operator turned the dial, or a
// click on the chart tuned elsewhere), what it reads is no longer the bin's.
TEST_F(TrackerFixture, AReadingAfterTheRadioLeftTheBinIsNotTheBinsAlarm)
{
    add(1402000, QStringLiteral("K1AA"));
    add(1403000, QStringLiteral("K2BB"));
    key(Qt::Key_Home);
    ASSERT_EQ(w->iScanPosition, 1);
    w->cmnTavrix_NewFrequency(1402000);
    // A level of 20 is far below the threshold, so it shows that the bin accepts readings without
    // setting off an alarm. It also leaves a value that the stray 250 from another frequency would
    // visibly overwrite.
    w->cmnTavrix_RigSignalStrength(20);
    ASSERT_EQ(w->meters()[0].level, 20) << "on the bin its readings count";
    w->cmnTavrix_NewFrequency(1405000);
    w->cmnTavrix_RigSignalStrength(250);
    EXPECT_EQ(w->meters()[0].level, 20);
    EXPECT_FALSE(w->meters()[0].alarm);
    // Back on the bin, the readings are its own again.
    w->cmnTavrix_NewFrequency(1402000);
    w->cmnTavrix_RigSignalStrength(250);
    EXPECT_EQ(w->meters()[0].level, 250);
    EXPECT_TRUE(w->meters()[0].alarm);
}

TEST_F(TrackerFixture, AnAlarmPlaysTheShippedToneNotTheBell)
{
    // Without sound files the bell rings.
    soundedAlarm();
    ASSERT_TRUE(w->meters()[0].alarm);
    EXPECT_EQ(bells, 1);

    // The tones the build ships, in the data folder's audio folder as a
    // start leaves them.
    QDir().mkpath(folder.file(QStringLiteral("audio")));
    // The window has to be built again once the files are there, as it was first opened without
    // them. The bell count is kept by the fixture and carries over, so it must still be 1 after
    // the second alarm.
    for (const char *name : {"comb3.wav", "xcomb3.wav", "ding.wav"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_AUDIO "/") + QLatin1String(name),
                                folder.file(QStringLiteral("audio/")) + QLatin1String(name)));
    w.reset();
    open();
    soundedAlarm();
    ASSERT_TRUE(w->meters()[0].alarm);
    EXPECT_EQ(bells, 1) << "no second bell";
    auto *player = w->findChild<QMediaPlayer *>(QStringLiteral("Wave1"));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->source(),
              QUrl::fromLocalFile(folder.file(QStringLiteral("audio/xcomb3.wav"))));
    // The alarm's stretch of the file is there to be played (whether a
    // sound server takes it is the desktop's matter).
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->duration() >= 40700; }, 5000))
        << player->errorString().toStdString();
    // That stretch is what plays, from 40 s: not the letters before it.
    QList<qint64> positions;
    // Positions are gathered from the moment the player is looked up, so the whole run can be
    // judged afterwards: first wait until it gets to 40 s, then check that it did not pass through
    // the part before.
    QObject::connect(player, &QMediaPlayer::positionChanged,
                     [&positions](qint64 at) { positions << at; });
    const auto played = [&](auto test) {
        return std::any_of(positions.begin(), positions.end(), test);
    };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return played([](qint64 at) { return at >= 40000; }); }, 10000));
    // The gap from 1 to 39 seconds leaves room for a player that reports a position near 0 before
    // its jump to 40 s. A file played from the start would report something in between.
    EXPECT_FALSE(played([](qint64 at) { return at > 1000 && at < 39000; }))
        << "the file was played from its beginning";
}

TEST_F(TrackerFixture, ABarMovedIsFoundWhereItWasLeftAfterARestart)
{
    g.Settings = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    w.reset();
    open();
    EXPECT_EQ(w->toolBarArea(w->CommandBars1), Qt::TopToolBarArea);
    EXPECT_TRUE(w->CommandBars1->isMovable());
    w->addToolBar(Qt::BottomToolBarArea, w->CommandBars1);
    w->close();
    w.reset();
    // A fresh store on the same file takes the place of a restart: the values held in memory by
    // the old one are gone, so the bar's new side can come back only from what was written to
    // disk.
    g.Settings = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    open();
    EXPECT_EQ(w->toolBarArea(w->CommandBars1), Qt::BottomToolBarArea);
}

// Walks the threshold from both sides and through the alarm rules. A level equal to the threshold
// is no alarm, one above it is. The height is asserted first because the numbers 237 and 254 hold
// for a meter of 60 pixels.
TEST_F(TrackerFixture, AReadingOverTheThresholdAlarmsOnce)
{
    ASSERT_EQ(w->Pic2->viewport()->height(), 60);
    // Two bins share one frequency under different labels, so the second alarm later comes from
    // another bin but asks for the same spot.
    add(1402500, QStringLiteral("K1AA"));
    add(1402500, QStringLiteral("K2BB"));
    w->iScanPosition = 1;
    w->tool(QStringLiteral("mnuRulesAdd"))->trigger();
    EXPECT_TRUE(w->bSpotOnAlarm);
    EXPECT_TRUE(tool("mnuRulesAdd"));
    w->tool(QStringLiteral("puScan"))->trigger();
    EXPECT_TRUE(w->bScanning);

    w->cmnTavrix_RigSignalStrength(237); // the line at row 4: threshold 237
    EXPECT_EQ(w->meters()[0].level, 237);
    EXPECT_FALSE(w->meters()[0].alarm);
    EXPECT_EQ(w->Pic2->LevelBarValue(QStringLiteral("1")), 237);
    w->cmnTavrix_RigSignalStrength(238);
    EXPECT_TRUE(w->meters()[0].alarm);
    EXPECT_FALSE(w->bScanning);
    EXPECT_FALSE(tool("puScan"));
    // The bin is already in alarm, so a further high reading must not run the rules or store a
    // spot again. The radio keeps sending levels, and without this rule a strong station would
    // fill the list.
    w->cmnTavrix_RigSignalStrength(250);
    EXPECT_EQ(rulesRun, 1);
    EXPECT_EQ(Scalar(g.SpotListDb, QStringLiteral("SELECT count(*) FROM spots")).toInt(), 1);

    // The same frequency on another meter adds no second spot.
    w->iScanPosition = 2;
    w->cmnTavrix_RigSignalStrength(250);
    EXPECT_TRUE(w->meters()[1].alarm);
    EXPECT_EQ(Scalar(g.SpotListDb, QStringLiteral("SELECT count(*) FROM spots")).toInt(), 1);

    // The line at the top: 254 is below the threshold, 255 above it.
    w->meterMouse(1, 5, 0);
    w->execute(1050);
    EXPECT_FALSE(w->meters()[1].alarm);
    w->cmnTavrix_RigSignalStrength(254);
    EXPECT_FALSE(w->meters()[1].alarm);
    w->cmnTavrix_RigSignalStrength(255);
    EXPECT_TRUE(w->meters()[1].alarm);

    // Ignored alarms: stored and shown only.
    w->tool(QStringLiteral("puResetAlarms"))->trigger();
    w->tool(QStringLiteral("mnuRulesIgnore"))->trigger();
    EXPECT_TRUE(w->bIgnoreAlarms);
    w->cmnTavrix_RigSignalStrength(255);
    EXPECT_EQ(w->meters()[1].level, 255);
    EXPECT_FALSE(w->meters()[1].alarm);

    const QVariant source = Scalar(g.SpotListDb, QStringLiteral("SELECT source FROM spots"));
    EXPECT_EQ(source.toString(), QStringLiteral("L"));
    // Joins the columns of the row into one text so that a single comparison covers them. The band
    // is cast to an integer first, so it reads 20 and not 20.0 whatever type the database gave it.
    EXPECT_EQ(
        Scalar(g.SpotListDb,
               QStringLiteral("SELECT dx || '/' || foldername || '/' || "
                              "CAST(band AS INTEGER) || '/' || note || '/' || tested FROM spots"))
            .toString(),
        QStringLiteral("Sig Alarm/Inbox/20/Signal threshold alarm/0"));
    // The column name is quoted because INDEX is a keyword in SQL. The value is checked for lower
    // case and for the absence of blanks, bars and quotes, not for its content, which may differ
    // from run to run.
    const QString index =
        Scalar(g.SpotListDb, QStringLiteral("SELECT \"index\" FROM spots")).toString();
    EXPECT_EQ(index, index.toLower());
    EXPECT_FALSE(index.contains(u' ') || index.contains(u'|') || index.contains(u'\''));
}

// Repeats are judged against the last alarm frequency alone, not against the whole list. The order
// 1402500, 1402600, 1402500 therefore gives three spots, although the first and the last are
// equal.
TEST_F(TrackerFixture, AlarmSpotsOfAnotherFrequencyInBetweenAreAddedAgain)
{
    w->tool(QStringLiteral("mnuRulesAdd"))->trigger();
    for (RadioFrequency f : {1402500, 1402600, 1402500}) {
        add(f, QStringLiteral("X"));
        w->iScanPosition = qint16(w->meters().size());
        w->cmnTavrix_RigSignalStrength(255);
    }
    EXPECT_EQ(Scalar(g.SpotListDb, QStringLiteral("SELECT count(*) FROM spots")).toInt(), 3);
    // Outside every band the spot carries band 0.
    add(500000, QStringLiteral("X"));
    w->iScanPosition = qint16(w->meters().size());
    w->cmnTavrix_RigSignalStrength(255);
    EXPECT_EQ(
        Scalar(g.SpotListDb, QStringLiteral("SELECT band FROM spots WHERE frequency = 500000"))
            .toInt(),
        0);
}

// Builds its own window because open() would activate it at once. The fixture's window goes first:
// loaded and active are kept in g, and a second tracker on the same globals would blur what they
// say.
TEST_F(TrackerFixture, ReportsWaitForTheFirstActivation)
{
    w.reset();
    TestTrackerLinks l;
    l.on.shownFrequency = [](RadioFrequency f) { return f + 212; }; // RTTY
    Form57 fresh(g, std::make_unique<TestTrackerLinks>(l));
    fresh.SetMe(1, 1, 1, false, 1402500, QStringLiteral("A"), 0);
    fresh.cmnTavrix_NewFrequency(1402600);
    fresh.cmnTavrix_RigSignalStrength(200);
    EXPECT_EQ(fresh.lLastMainFrequency, 0);
    EXPECT_EQ(fresh.meters()[0].level, 0);
    EXPECT_TRUE(g.DXTracker.loaded());
    EXPECT_FALSE(g.DXTracker.active());
    fresh.resize(520, 420);
    fresh.show();
    Settle();
    fresh.activate();
    EXPECT_TRUE(g.DXTracker.active());
    fresh.cmnTavrix_NewFrequency(1402600);
    // The shown frequency is the report plus 212: 1402600 becomes 1402812. That is 312 above the
    // centre and past the span of 300, so the pointer is held at row 1, as a ball above the scale
    // would be.
    EXPECT_EQ(fresh.lLastMainFrequency, 1402812);
    EXPECT_EQ(fresh.lMainPointerPixel, 1) << "above the scale";
    fresh.cmnTavrix_NewSplitFrequency(1402000);
    EXPECT_EQ(fresh.lLastSplitFrequency, 0) << "no split: the report changes nothing";
    WritableRig(g).bSplitOn = true;
    // 1402288 plus 212 is exactly the centre 1402500, so the split pointer must stand on the
    // centre row. Split had to be switched on first, as the same kind of report was ignored a
    // moment ago.
    fresh.cmnTavrix_NewSplitFrequency(1402288);
    EXPECT_EQ(fresh.lLastSplitFrequency, 1402500);
    EXPECT_EQ(fresh.lSplitPointerPixel, int(std::nearbyint(fresh.vCenterPixel)));
    fresh.close();
    EXPECT_FALSE(g.DXTracker.active());
    EXPECT_FALSE(g.DXTracker.loaded());
}

// Reopened at the start, before the radio's first report: the chart has no
// centre until the radio's frequency is known, then centres on it and says so.
TEST_F(TrackerFixture, ATrackerOpenedBeforeTheRadioReportsCentresOnItsFirstFrequency)
{
    // In RTTY the station shows the report with the offset on top; the
    // centre is that frequency, as the pointer's is.
    const struct
    {
        const char *what;
        bool split;
        RadioFrequency offset;
    } cases[] = {{"plain", false, 0}, {"RTTY", false, 212}, {"RTTY split", true, 212}};
    for (const auto &c : cases) {
        w.reset();
        // The frequencies are cleared before open(), since the window looks at the record while it
        // is being built. The split flag is set as well, because it decides which of the two
        // reports gives the centre.
        WritableRig(g).lFrequency = 0;
        WritableRig(g).lSplitFrequency = 0;
        WritableRig(g).bSplitOn = c.split;
        shown = [offset = c.offset](RadioFrequency f) { return f + offset; };
        open();
        EXPECT_EQ(w->lCenterFrequency, 0) << c.what;
        if (c.split)
            w->cmnTavrix_NewSplitFrequency(1402500);
        else
            w->cmnTavrix_NewFrequency(1402500);
        const RadioFrequency centre = 1402500 + c.offset;
        EXPECT_EQ(w->lCenterFrequency, centre) << c.what;
        EXPECT_EQ(w->panel2->text(),
                  QStringLiteral("Center Frequency: ") + FormatFrequency(centre, g.FrequencyFormat))
            << c.what;
        EXPECT_EQ(c.split ? w->lSplitPointerPixel : w->lMainPointerPixel,
                  int(std::nearbyint(w->vCenterPixel)))
            << c.what;
        // Once it has a centre, a report only moves the pointer.
        w->cmnTavrix_NewFrequency(1402600);
        EXPECT_EQ(w->lCenterFrequency, centre) << c.what;
    }
    WritableRig(g).bSplitOn = false;
    shown = nullptr;

    // Known by the first activation: taken then.
    w.reset();
    WritableRig(g).lFrequency = 0;
    open();
    WritableRig(g).lFrequency = 701000;
    // open() has already activated the window once while the radio's frequency was 0, which gave
    // no centre. This later activation finds 701000 in the record and takes it without waiting for
    // a report.
    w->activate();
    EXPECT_EQ(w->lCenterFrequency, 701000);
    EXPECT_TRUE(w->panel2->text().endsWith(FormatFrequency(701000, g.FrequencyFormat)));
}

TEST_F(TrackerFixture, KeysMoveTheScanAddLocalSpotsAndPassTheRestOn)
{
    // With no bin on the chart the press is swallowed and the release alone goes to the
    // program-wide keys. That one entry is the whole expected record.
    key(Qt::Key_Right);
    EXPECT_EQ(keys, QStringList{QStringLiteral("global %1").arg(Qt::Key_Right)})
        << "no ball: the key does nothing, only its release goes on";
    keys.clear();
    add(1402000, QStringLiteral("A"));
    add(1403000, QStringLiteral("B"));
    add(1404000, QStringLiteral("C"));
    // From and to are positions counted from 1. The table covers the wrap at both ends: Right from
    // 3 goes to 1, Left from 1 goes to 3. The last row ends on bin 3, which is why the focus call
    // afterwards is C.
    const struct
    {
        int from;
        int key;
        int to;
    } moves[] = {{3, Qt::Key_Right, 1}, {3, Qt::Key_Left, 2}, {3, Qt::Key_Home, 1},
                 {1, Qt::Key_End, 3},   {1, Qt::Key_Left, 3}, {2, Qt::Key_Right, 3}};
    for (const auto &m : moves) {
        w->iScanPosition = qint16(m.from);
        key(m.key);
        EXPECT_EQ(w->iScanPosition, m.to) << m.from << " " << m.key;
        EXPECT_EQ(g.Rig().lPendingFrequency, w->meters()[m.to - 1].frequency);
    }
    EXPECT_EQ(g.focus().call(), QStringLiteral("C"));

    keys.clear();
    key(Qt::Key_Escape);
    EXPECT_TRUE(keys.contains(QStringLiteral("function %1").arg(Qt::Key_Escape)))
        << "Esc without a scan goes on";
    // The same key is tried again with a scan running. Now Esc ends the scan and is used up by
    // that, so it must not travel on to the function keys, where it has another meaning.
    w->execute(1024);
    keys.clear();
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->bScanning);
    EXPECT_FALSE(keys.contains(QStringLiteral("function %1").arg(Qt::Key_Escape)));

    // Shift+Space: the split keys first, then the plain Space.
    keys.clear();
    key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(keys.contains(QStringLiteral("split %1").arg(Qt::Key_Space)));
    EXPECT_EQ(w->meters().last().label, QStringLiteral("Local Spot"));
    EXPECT_EQ(w->iScanPosition, 4);
    // From here on the split link claims the key. The count staying at 4 shows that the window
    // asks that link before it acts on Space itself.
    splitKeyTaken = true;
    key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(w->meters().size(), 4) << "a key the split keys took goes no further";
}

TEST_F(TrackerFixture, LocalSpotsTakeTheSplitOfTheirRoad)
{
    WritableRig(g).lFrequency = 1420000;
    WritableRig(g).bSplitOn = true;
    WritableRig(g).lSplitFrequency = 1420500;
    key(Qt::Key_Space);
    w->execute(1020);
    EXPECT_EQ(w->meters()[0].frequency, 1420000);
    EXPECT_EQ(w->meters()[0].split, 1420500);
    EXPECT_EQ(w->meters()[1].split, 1420500);
    // A pending split separates the two ways of adding. Command 1020 prefers it and gives 1421000,
    // while the Space key takes the radio's present split, 1420500. Before this line both gave the
    // same value.
    WritableRig(g).lPendingSplit = 1421000;
    w->execute(1020);
    key(Qt::Key_Space);
    EXPECT_EQ(w->meters()[2].split, 1421000);
    EXPECT_EQ(w->meters()[3].split, 1420500);
}

TEST_F(TrackerFixture, SpanAndDwellCommandsAndTheirMarks)
{
    // The tool bar's pop-up menus, as assistive tools find them.
    EXPECT_TRUE(velorin::testing::IsNamedToolBarMenu(w.get(), "mnuSpan", QStringLiteral("Span")));
    EXPECT_TRUE(velorin::testing::IsNamedToolBarMenu(w.get(), "mnuDwell", QStringLiteral("Dwell")));
    // Spans are in steps of 10 Hz, so the 1K tool stands for 100 and the 15M tool for 1500000. The
    // list ends on 3K to leave the window with the span of 300 it started with.
    const struct
    {
        int command;
        qint32 span;
        const char *tool;
    } spans[] = {{1031, 100, "pu1K"},
                 {1030, 10000, "pu100K"},
                 {1036, 100000, "pu1M"},
                 {1040, 1500000, "pu15M"},
                 {1032, 300, "pu3K"}};
    for (const auto &s : spans) {
        w->execute(s.command);
        EXPECT_EQ(w->lSpan, s.span);
        EXPECT_TRUE(w->command(s.command)->isChecked());
        EXPECT_TRUE(tool(s.tool));
        int checked = 0;
        // Marks are counted over the whole table, not just looked up for the new span, so a tool
        // still checked from the span before is noticed.
        for (const SpanRow &r : SpanTable())
            checked += w->tool(QLatin1String(r.tool))->isChecked();
        EXPECT_EQ(checked, 1);
    }
    w->execute(1048);
    EXPECT_EQ(w->iDwellTime, 12000);
    EXPECT_TRUE(w->command(1048)->isChecked());
    // A dwell time picked on the tool bar marks the bar's tool and clears the command marks,
    // including 1048, which was set just before. Otherwise the menu would go on showing two
    // minutes.
    w->toolClick(QStringLiteral("pu3min"));
    EXPECT_EQ(w->iDwellTime, 18000);
    EXPECT_TRUE(tool("pu3min"));
    EXPECT_FALSE(tool("pu1s"));
    for (int id : {1042, 1043, 1045, 1046, 1047, 1048})
        EXPECT_FALSE(w->command(id)->isChecked()) << id;
    w->execute(1053);
    EXPECT_TRUE(w->bAlarmSound);
    EXPECT_TRUE(w->command(1053)->isChecked());
    w->toolClick(QStringLiteral("mnuRulesSound"));
    EXPECT_FALSE(w->bAlarmSound);
    EXPECT_TRUE(w->command(1053)->isChecked()) << "the bar's mark is set only by its command";
}

// Changing the span moves the balls by the ratio of the spans about the centre line. At 300 the
// bin 150 above the centre is half way up, at 1000 just 0.15 of the way: the distance shrinks by
// 300 / 1000.
TEST_F(TrackerFixture, ASpanChangeRescalesTheBalls)
{
    add(1402500 + 150, QStringLiteral("A"));
    const double c = w->vCenterPixel;
    const double before = w->meters()[0].y;
    EXPECT_NEAR(before, c - c / 2, 1e-9);
    w->SelectSpan(3);
    EXPECT_NEAR(w->meters()[0].y, c - (c - before) * 300 / 1000, 1e-9);
    EXPECT_EQ(w->Pic1->ObjectCount(), 1);
    // Span indexes count from 1, so 0 names none. The window must keep the 1000 it has, for a span
    // of 0 would divide by zero in every row.
    w->SelectSpan(0);
    EXPECT_EQ(w->lSpan, 1000) << "an index out of range keeps the span";
    EXPECT_TRUE(tool("pu10K"));
}

TEST_F(TrackerFixture, RemovingAndRecentringBins)
{
    add(1410000, QStringLiteral("X"));
    add(1410100, QStringLiteral("X"), 1411000);
    add(1410200, QStringLiteral("X"));
    add(1410300, QStringLiteral("X"));
    w->iScanPosition = 4;
    // The pointer was last pressed on bin 2.
    const auto pressOn = [this](int bin) {
        w->iMouseX = w->Pic1->ObjectLeft(bin) + 5;
        w->iMouseY = w->Pic1->ObjectTop(bin) + 5;
    };
    pressOn(1);
    WritableRig(g).lFrequency = 1410300;
    // Bins 1 and 4 are measured before re-centring. The span does not change, so the balls must
    // move together: the pressed one comes to the centre line and the distance between the two
    // stays as it was.
    const double spacing = w->meters()[3].y - w->meters()[0].y;
    w->toolClick(QStringLiteral("puResetFreq"));
    EXPECT_EQ(w->lCenterFrequency, 1410300);
    // The balls move, the bins keep what the scan tunes to.
    const std::pair<RadioFrequency, RadioFrequency> kept[] = {
        {1410000, 1410000}, {1410100, 1411000}, {1410200, 1410200}, {1410300, 1410300}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->meters()[i].frequency, kept[i].first) << i;
        EXPECT_EQ(w->meters()[i].split, kept[i].second) << i;
    }
    EXPECT_NEAR(w->meters()[0].y, w->vCenterPixel, 1e-9);
    EXPECT_NEAR(w->meters()[3].y - w->meters()[0].y, spacing, 1e-9);
    EXPECT_EQ(w->iScanPosition, 1);

    // The current bin is the fourth and the second is removed. Its number has to fall to 3 so that
    // it still means 1410300; left at 4 it would point past the end of the list.
    w->iScanPosition = 4;
    pressOn(2);
    w->toolClick(QStringLiteral("rmRemove"));
    EXPECT_EQ(w->meters().size(), 3);
    EXPECT_EQ(w->iScanPosition, 3) << "the current bin stays the current bin";
    EXPECT_EQ(w->iSigMeters, 3);
    EXPECT_EQ(w->meters()[1].frequency, 1410200);
    // Emptying the chart through the same tool covers the removal of the last bin. Bin 1 is
    // pressed anew in each round because the remaining balls are numbered again and may stand
    // elsewhere.
    while (!w->meters().isEmpty()) {
        pressOn(1);
        w->toolClick(QStringLiteral("rmRemove"));
    }
    EXPECT_EQ(w->iSigMeters, 0);
    EXPECT_EQ(w->Pic1->ObjectCount(), 0);

    WritableRig(g).bServerReady = false;
    add(1410000, QStringLiteral("X"));
    pressOn(1);
    w->toolClick(QStringLiteral("puResetFreq"));
    EXPECT_EQ(w->meters()[0].frequency, 1410000) << "no radio, no re-centring";
}

TEST_F(TrackerFixture, ClicksOnTheChartTuneOrAddBins)
{
    const int h = chartHeight();
    // The first argument tells the kind of event: 1 for a left press, 5 for a double click, 2 for
    // a right press and 0 for a mere move. A press on free chart tunes to the frequency of its row
    // without adding a bin.
    w->chartMouse(1, 100, 0);
    EXPECT_EQ(g.Rig().lPendingFrequency, FrequencyAtRow(0, 1402500, 300, w->vCenterPixel, h));
    w->chartMouse(5, 100, h / 4);
    ASSERT_EQ(w->meters().size(), 1);
    EXPECT_EQ(w->meters()[0].label, QStringLiteral("Tracker Click"));
    EXPECT_EQ(w->meters()[0].frequency, g.Rig().lPendingFrequency);
    EXPECT_EQ(w->iScanPosition, 1);

    // A press on a ball tunes its bin, with its split.
    add(1402600, QStringLiteral("K1AA"), 1403000);
    w->bScanning = true;
    // Cleared so that the value checked below can come from this press alone. The scan flag is set
    // by hand for the same purpose: a press on a ball must end a running scan before it tunes.
    WritableRig(g).lPendingFrequency = 0;
    w->chartMouse(1, w->Pic1->ObjectLeft(2) + 5, w->Pic1->ObjectTop(2) + 5);
    EXPECT_FALSE(w->bScanning);
    EXPECT_EQ(w->iScanPosition, 2);
    EXPECT_EQ(g.Rig().lPendingFrequency, 1402600);
    EXPECT_EQ(g.Rig().lPendingSplit, 1403000);
    EXPECT_EQ(g.focus().call(), QStringLiteral("K1AA"));
    w->chartMouse(0, w->Pic1->ObjectLeft(2) + 5, w->Pic1->ObjectTop(2) + 5);
    EXPECT_TRUE(w->Pic1->toolTip().startsWith(QStringLiteral("VFO A: ")));
    w->chartMouse(0, 2, 2);
    EXPECT_TRUE(w->Pic1->toolTip().isEmpty());
}

// Only the left button's double click adds a bin and tunes the radio; one
// of another button leaves the radio and the chart alone.
TEST_F(TrackerFixture, OnlyALeftDoubleClickOnTheChartAddsABin)
{
    // Events are sent to the native window, not to the chart widget, so they take the way of real
    // input: Qt finds the widget under the point and the window's own handling runs. The point
    // must be given in window coordinates.
    QWindow *window = w->windowHandle();
    const QPoint at = w->Pic1->viewport()->mapTo(w.get(), QPoint(100, chartHeight() / 4));
    for (Qt::MouseButton other : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseDClick(window, other, {}, at);
        // A right press opens the bin menu: close it again.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // Events still waiting could add a bin or tune after the checks have passed, so the queue
        // is emptied first. The pending frequency is set back to 0 at the end, so the two buttons
        // are judged apart.
        velorin::testing::DrainPostedEvents();
        EXPECT_TRUE(w->meters().isEmpty()) << other;
        EXPECT_EQ(g.Rig().lPendingFrequency, 0) << other;
        WritableRig(g).lPendingFrequency = 0;
    }
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    ASSERT_EQ(w->meters().size(), 1);
    EXPECT_EQ(w->meters()[0].label, QStringLiteral("Tracker Click"));
    EXPECT_NE(g.Rig().lPendingFrequency, 0);
}

TEST_F(TrackerFixture, ScanFilesKeepEverythingAcrossRedrawsAndLoadAtTheirCentreOrHere)
{
    WritableRig(g).lFrequency = 705000;
    w->ResetMe();
    add(705000, QStringLiteral("Local Spot"), 705500);
    add(705100, QStringLiteral("DL1ABC"));
    // The label contains the very signs that separate the fields of the ball's text, such as $ and
    // |. It must come back unchanged, and so must the split in front of it.
    add(704900, QStringLiteral("a$b|c:d!e"), 706000);
    // Redraws that used to drop the splits: a resize, a span change, a re-centre.
    w->resize(560, 460);
    Settle();
    w->SelectSpan(3);
    // The press is on bin 2 at 705100 and the radio is moved to the same frequency before
    // re-centring. The bins therefore keep a true place on the new scale, and the file is saved
    // with 705100 as its centre.
    w->iMouseX = w->Pic1->ObjectLeft(2) + 5;
    w->iMouseY = w->Pic1->ObjectTop(2) + 5;
    WritableRig(g).lFrequency = 705100;
    w->toolClick(QStringLiteral("puResetFreq"));
    ASSERT_EQ(w->meters()[0].frequency, 705000);

    folder.makeFolder(QStringLiteral("scans"));
    saveAnswer = folder.file(QStringLiteral("scans/forty"));
    // The name was given without an ending, so ".sca" is added to it. Saving under a new name does
    // not make it the opened file; it is loading below that sets sScanFile and the title.
    w->SaveMeAs();
    const QString file = saveAnswer + QStringLiteral(".sca");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(w->sScanFile.isEmpty()) << "Save As names no scan file";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DX Tracker"));

    w->ResetMe();
    openAnswer = file;
    w->LoadMe(false);
    ASSERT_EQ(w->meters().size(), 3);
    EXPECT_EQ(w->sScanFile, file);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DX Tracker (forty)"));
    EXPECT_EQ(w->lCenterFrequency, 705100);
    EXPECT_EQ(w->lSpan, 1000);
    EXPECT_TRUE(tool("pu10K"));
    EXPECT_EQ(w->meters()[0].split, 705500);
    EXPECT_EQ(w->meters()[1].split, 705100);
    EXPECT_EQ(w->meters()[2].split, 706000);
    EXPECT_EQ(w->meters()[2].label, QStringLiteral("a$b|c:d!e"));
    EXPECT_EQ(g.Rig().lPendingFrequency, 705000) << "the radio goes to the first bin";
    EXPECT_TRUE(messages.isEmpty());

    // Here: moved so the file's centre lies on the radio.
    WritableRig(g).lFrequency = 1410100;
    // Loaded at the radio instead of at the file's centre, all frequencies move by the same
    // amount: 1410100 - 705100 = 705000. Bin 1 goes from 705000 to 1410000 and its split from
    // 705500 to 1410500, so the distance of 500 stays.
    w->LoadMe(true);
    EXPECT_EQ(w->lCenterFrequency, 1410100);
    EXPECT_EQ(w->meters()[0].frequency, 1410000);
    EXPECT_EQ(w->meters()[0].split, 1410500);

    // Save rewrites the file that was opened.
    add(1410200, QStringLiteral("K1AA"));
    w->SaveMe();
    const auto read = canvas::ReadCanvasScriptFile(file);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.objects.size(), 4);

    // A cancelled Open forgets the file; Save then writes nowhere.
    openAnswer.clear();
    w->LoadMe(false);
    EXPECT_TRUE(w->sScanFile.isEmpty());
    EXPECT_EQ(w->meters().size(), 4);
}

TEST_F(TrackerFixture, BadScanFilesAndUnwritablePlacesLeaveEverythingAsItWas)
{
    add(1402500, QStringLiteral("K1AA"), 1403000);
    folder.makeFolder(QStringLiteral("scans"));
    const QString good = folder.file(QStringLiteral("scans/good.sca"));
    saveAnswer = good;
    w->SaveMeAs();
    openAnswer = good;
    w->LoadMe(false);
    ASSERT_EQ(w->windowTitle(), QStringLiteral("DX Tracker (good)"));

    // Each content breaks at another stage: a quote that is not closed, a text without the fields
    // of a ball, a frequency too large for 32 bits, a span of 0 that the row sum would divide by,
    // and raw bytes. The binary one is given its length because its first byte would end a C
    // string.
    const struct
    {
        const char *name;
        QByteArray content;
    } bad[] = {
        {"garbled.sca", "'VelorinCanvas 1\r\n5 \"Ball1\" 1 2 \"unterminated\r\n"},
        {"nofields.sca", "'VelorinCanvas 1\r\n5 \"Ball1\" 1 2 12 12 \"hello\" \"\"\r\n"},
        {"huge.sca",
         "'VelorinCanvas 1\r\n5 \"Ball1\" 1 2 12 12 \"4000!1402500.300;1:99999999999$x\" \"\"\r\n"},
        {"zerospan.sca",
         "'VelorinCanvas 1\r\n5 \"Ball1\" 1 2 12 12 \"4000!1402500.0;1:1402500$x\" \"\"\r\n"},
        {"binary.sca", QByteArray("\x00\x01\x02\xff", 4)},
    };
    for (const auto &b : bad) {
        folder.writeFile(QStringLiteral("scans/") + QLatin1String(b.name), b.content);
        openAnswer = folder.file(QStringLiteral("scans/") + QLatin1String(b.name));
        messages.clear();
        w->LoadMe(false);
        // A rejected file must give exactly one message and change nothing: bins, split, title and
        // opened file are those from before. The file therefore has to be checked in full before
        // the chart is cleared for it.
        EXPECT_EQ(messages.size(), 1) << b.name;
        EXPECT_EQ(w->meters().size(), 1) << b.name;
        EXPECT_EQ(w->GetLatestMeter(), 1) << b.name;
        EXPECT_EQ(w->meters()[0].split, 1403000) << b.name;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("DX Tracker (good)")) << b.name;
        EXPECT_EQ(w->sScanFile, good) << b.name;
    }
    // An unknown span is read; no span tool is checked then.
    folder.writeFile(
        QStringLiteral("scans/odd.sca"),
        "'VelorinCanvas 1\r\n5 \"Ball1\" 1 2 12 12 \"4000!1402500.1234;1:1402500$x\" \"\"\r\n");
    openAnswer = folder.file(QStringLiteral("scans/odd.sca"));
    w->LoadMe(false);
    EXPECT_EQ(w->lSpan, 1234);
    for (const SpanRow &r : SpanTable())
        EXPECT_FALSE(w->tool(QLatin1String(r.tool))->isChecked());

    // A place that cannot be written: a message, the old file kept.
    const QByteArray before = folder.readFile(QStringLiteral("scans/good.sca"));
    folder.makeFolder(QStringLiteral("scans/good.sca.d"));
    // The chosen name belongs to an existing folder, so nothing can be written there. That gives a
    // failing save that works the same for any user, unlike the permission case below.
    saveAnswer = folder.file(QStringLiteral("scans/good.sca.d"));
    messages.clear();
    w->SaveMeAs();
    EXPECT_EQ(messages.size(), 1);
    if (geteuid() != 0) {
        // A folder that cannot be written (root writes anyway).
        QFile::setPermissions(folder.file(QStringLiteral("scans")),
                              QFile::ReadOwner | QFile::ExeOwner);
        add(1402700, QStringLiteral("K2BB"));
        // The odd scan loaded above became the opened file, so the name is set back to the good
        // one. Save then has a file to rewrite in a folder that refuses new files.
        w->sScanFile = good;
        messages.clear();
        w->SaveMe();
        // The rights are given back before the check, so the folder can be read and cleaned up
        // even when the expectation fails.
        QFile::setPermissions(folder.file(QStringLiteral("scans")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(messages.size(), 1);
    }
    EXPECT_EQ(folder.readFile(QStringLiteral("scans/good.sca")), before);
}

// A number in a scan file is the plain digits it starts with: a digit of
// another script or a second point after them ends it, as any other letter.
TEST_F(TrackerFixture, ScanFileNumbersEndAtTheFirstCharacterThatIsNoPlainDigit)
{
    folder.makeFolder(QStringLiteral("scans"));
    // Wraps one ball's text in a complete canvas file and loads it. The text is encoded as UTF-8,
    // since the cases contain a digit outside ASCII, and old messages are dropped so that the
    // checks see those of this file alone.
    auto load = [&](const QString &name, const QString &text) {
        folder.writeFile(QStringLiteral("scans/") + name,
                         "'VelorinCanvas 1\r\n5 \"Ball1\" 1 2 12 12 \"" + text.toUtf8() +
                             "\" \"FillColor=RGB( 1, 2, 3)\"\r\n");
        openAnswer = folder.file(QStringLiteral("scans/") + name);
        messages.clear();
        w->LoadMe(false);
    };
    load(QStringLiteral("plain.sca"), QStringLiteral("8000!1402500.300;100:1402600|1403000$x"));
    ASSERT_EQ(w->meters().size(), 1);
    // A copy, not a reference: the chart is emptied before each case, and the values of the plain
    // file must survive that to be compared with.
    const Meter plain = w->meters()[0];
    const QString arabicThree = QString(QChar(0x0663));
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"row.sca", "8000!1402500.300;100" + arabicThree + ":1402600|1403000$x"},
        {"split.sca", "8000!1402500.300;100:1402600|1403000" + arabicThree + "$x"},
        {"span.sca", QStringLiteral("8000!1402500.300.0.7;100:1402600|1403000$x")},
        {"height.sca", "8000" + arabicThree + "!1402500.300;100.0.5:1402600.2.9|1403000$x"},
    };
    for (const auto &c : cases) {
        w->ResetMe();
        load(QLatin1String(c.name), c.text);
        EXPECT_TRUE(messages.isEmpty()) << c.name << " " << messages.join('|').toStdString();
        ASSERT_EQ(w->meters().size(), 1) << c.name;
        const Meter &m = w->meters()[0];
        EXPECT_EQ(m.frequency, plain.frequency) << c.name;
        EXPECT_EQ(m.split, plain.split) << c.name;
        EXPECT_DOUBLE_EQ(m.y, plain.y) << c.name;
        EXPECT_EQ(w->lSpan, 300) << c.name;
        EXPECT_EQ(w->windowTitle(),
                  QStringLiteral("DX Tracker (") + QLatin1String(c.name).chopped(4) + u')');
    }
}

TEST_F(TrackerFixture, TheBeaconPresetScansTheBeaconBandsInCw)
{
    // The command writes its preset into the scans folder of the data path and loads it from
    // there, then starts scanning at once. The span of 1500000 is 15 MHz, wide enough for its five
    // bins to share one chart.
    w->execute(1025);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("scans/beacon.sca"))));
    ASSERT_EQ(w->meters().size(), 5);
    EXPECT_EQ(w->lSpan, 1500000);
    EXPECT_TRUE(w->bBeaconScan && w->bScanning && g.SpotList->beaconWatch());
    EXPECT_TRUE(w->command(1025)->isChecked());
    w->iScanPosition = 1;
    step();
    EXPECT_EQ(w->iScanPosition, 2);
    EXPECT_TRUE(g.Rig().bModeCommanded);
    EXPECT_EQ(g.Rig().sNewMode, QStringLiteral("cw"));
    EXPECT_EQ(beaconOffsets.last(), 17) << "18.110 MHz";
    EXPECT_TRUE(g.focus().call().isEmpty());
    // While the beacon scan runs, the focus call follows the beacon that is now sending, not the
    // label of the bin. After the scan is switched off, the same call with another beacon must
    // leave the focus alone, as the end of the test shows.
    w->BeaconChange(QStringLiteral("4U1UN"));
    EXPECT_EQ(g.focus().call(), QStringLiteral("4U1UN"));
    // Switched off before the radio took the step: the beacon and its CW go
    // with the scan.
    ASSERT_EQ(g.Rig().lPendingFrequency, w->meters()[1].frequency);
    w->command(1025)->trigger();
    EXPECT_FALSE(w->bBeaconScan || w->bScanning || g.SpotList->beaconWatch());
    EXPECT_EQ(g.Rig().lPendingFrequency, 0);
    EXPECT_EQ(g.Rig().sNewMode, g.Rig().sOldMode);
    w->BeaconChange(QStringLiteral("VE8AT"));
    EXPECT_EQ(g.focus().call(), QStringLiteral("4U1UN"));
}

// The File menu's Open and Save As reach the tracker by name.
TEST_F(TrackerFixture, FileMenuCommandsReachTheTracker)
{
    add(14025000, QStringLiteral("W1AW"));
    ASSERT_TRUE(w->windowTitle().contains(QLatin1String("DX Tracker")))
        << w->windowTitle().toStdString();
    const velorin::testing::TestFileEditPorts p =
        velorin::testing::OneFormPorts(w.get(), QStringLiteral("Form57"));
    // No answer is set for the Open dialog, so it counts as cancelled. The command still returns
    // true: that says the tracker took it, not that a scan was loaded. The list of titles below
    // proves which dialogs were shown, and in which order.
    EXPECT_TRUE(RunFileEditCommand(57601, p));
    saveAnswer = folder.file(QStringLiteral("mine.sca"));
    EXPECT_TRUE(RunFileEditCommand(57604, p));
    EXPECT_EQ(fileDialogs, (QStringList{"Open Scan", "Save Scan As"}));
    // Save writes the scan again where Save As put it; New empties the chart.
    ASSERT_TRUE(QFile::remove(saveAnswer));
    // Save As does not name the opened file, so the name is set by hand. The file was deleted just
    // before; its return can then be the work of Save alone.
    w->sScanFile = saveAnswer;
    EXPECT_TRUE(RunFileEditCommand(57603, p));
    EXPECT_TRUE(QFile::exists(saveAnswer));
    EXPECT_TRUE(RunFileEditCommand(57600, p));
    EXPECT_EQ(w->Pic1->ObjectCount(), 0);
}

// The right menu offers Save only for a named scan with bins; Reset forgets the name.
TEST_F(TrackerFixture, TheRightMenuOffersSaveForANamedScanWithBins)
{
    const auto offered = [this](const char *name) {
        // The tools are enabled or disabled as the right press opens the menu, so asking them
        // without the press would give the state of the last opening. The menu is hidden again to
        // keep it from taking later events.
        w->chartMouse(2, 2, 2);
        const bool enabled = w->tool(QLatin1String(name))->isEnabled();
        w->RightMouse->hide();
        return enabled;
    };
    const QString file = folder.file(QStringLiteral("mine.sca"));
    const struct
    {
        bool named;
        bool bins;
        bool save;
        bool saveAs;
    } cases[] = {
        {false, false, false, false},
        {true, false, false, false},
        {false, true, false, true},
        {true, true, true, true},
    };
    for (const auto &c : cases) {
        // Command 1022 empties the chart and forgets the file name, which gives every row of the
        // table the same start. Save needs both a name and a bin, Save As just a bin.
        w->execute(1022);
        if (c.bins)
            add(1402000, QStringLiteral("A"));
        if (c.named)
            w->sScanFile = file;
        EXPECT_EQ(offered("puSave"), c.save) << c.named << c.bins;
        EXPECT_EQ(offered("puSaveAs"), c.saveAs) << c.named << c.bins;
    }
    w->execute(1022);
    EXPECT_TRUE(w->sScanFile.isEmpty());
    EXPECT_TRUE(w->meters().isEmpty());
}

// Without a stored place the tracker opens at its designed size, a fifth
// across and a tenth down the main window; a stored size of 0 means the same.
TEST(TrackerPlacement, TheWindowOpensAtItsDesignedPlaceAndSize)
{
    TempFolder folder;
    velorin::testing::UseScratchHome(folder);
    Globals g;
    g.DataPath = folder.path();
    g.Settings = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    // The main window's size is kept in twips, 15 to a pixel. It is 900 pixels high while the area
    // is 800, so the expected top of 90, a tenth of 900, could not come from the area's height,
    // which would give 80.
    g.MainWindowWidth = 1500 * 15;
    g.MainWindowHeight = 900 * 15;
    QMdiArea area;
    area.resize(1500, 800);
    area.show();
    WindowOpener opener(g, &area);
    RegisterTracker(opener, g);
    // The first round runs with nothing stored, the second with both sizes stored as "0". The
    // expected size is 362 by 265 pixels both times; a stored 0 taken at its word would open a
    // window without any room.
    for (const char *stored : {"", "0"}) {
        if (*stored)
            for (const char *key : {"DXTrackerWidth", "DXTrackerHeight"})
                g.Settings->save(QStringLiteral("Settings"), QLatin1String(key),
                                 QLatin1String(stored));
        ASSERT_TRUE(opener.open(QStringLiteral("OpenDXTracker")));
        QWidget *host = opener.loadedForm(QStringLiteral("Form57"));
        ASSERT_TRUE(host);
        EXPECT_EQ(host->size(), QSize(5430 / 15, 3975 / 15)) << stored;
        if (!*stored) {
            EXPECT_EQ(host->pos(), QPoint(300, 90));
        }
        // Closing is finished by queued events. They have to run before the next round, or the
        // opener could still find the old window instead of making a new one.
        host->close();
        Settle();
    }
}

// Minimised in the main window the tracker keeps its chart's width: spots
// the rules add meanwhile still drop the oldest meter once the chart is full.
TEST(TrackerCapacity, AMinimisedTrackerStillDropsTheOldestMeter)
{
    TempFolder folder;
    velorin::testing::UseScratchHome(folder);
    Globals g;
    g.DataPath = folder.path();
    WritableRig(g).lFrequency = 1402500;
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    WindowOpener opener(g, &area);
    RegisterTracker(opener, g);
    ASSERT_TRUE(opener.open(QStringLiteral("OpenDXTracker")));
    Form57 *w = LoadedTracker(opener);
    ASSERT_TRUE(w);
    // The area lays out its window later, and the capacity depends on the chart's width. Counting
    // before the canvas has its size would give a number that does not fit the chart the bins land
    // on.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->Pic1->CanvasWidth() > 100; }, 5000));
    const int fit = (w->Pic1->viewport()->width() - w->iLabelMargin - 10) / 10;
    for (int i = 0; i < fit; ++i)
        w->SetMe(255, 0, 0, false, 1402000 + 10 * i, QStringLiteral("M%1").arg(i), 0);
    ASSERT_EQ(w->meters().size(), fit);
    auto *host = qobject_cast<QMdiSubWindow *>(opener.loadedForm(QStringLiteral("Form57")));
    ASSERT_TRUE(host);
    host->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([host] { return host->isMinimized(); }, 5000));
    // Three late spots on a full chart must push out exactly M0, M1 and M2, leaving M3 as the
    // oldest. A minimised window has hardly any width of its own; a capacity taken from it would
    // throw out far more.
    for (int i = 0; i < 3; ++i)
        w->SetMe(255, 0, 0, false, 1403000 + 10 * i, QStringLiteral("late %1").arg(i), 0);
    EXPECT_EQ(w->meters().size(), fit);
    EXPECT_EQ(w->meters().first().label, QStringLiteral("M3"));
    EXPECT_EQ(w->meters().last().label, QStringLiteral("late 2"));
    EXPECT_EQ(w->iSigMeters, fit);
    host->close();
    Settle();
}

// A scan file opened and then a new size: Save writes nowhere, whatever
// changed the size (the window's frame or the divider).
TEST_F(TrackerFixture, ANewSizeForgetsTheOpenedScanFile)
{
    folder.makeFolder(QStringLiteral("scans"));
    add(1402500, QStringLiteral("K1AA"));
    saveAnswer = folder.file(QStringLiteral("scans/kept"));
    w->SaveMeAs();
    const QString file = saveAnswer + QStringLiteral(".sca");
    ASSERT_TRUE(QFile::exists(file));
    // The first change resizes the whole window, the second moves the divider by 25 pixels and
    // leaves the window's size alone. Both give the chart a new height, and both must clear the
    // file name.
    const std::function<void()> changes[] = {
        [this] { w->resize(w->width() + 40, w->height() + 30); },
        [this] {
            const int total = w->Splitter1->height() - w->Splitter1->handleWidth();
            w->Splitter1->setSizes({total - w->Pic2->height() - 25, w->Pic2->height() + 25});
        },
    };
    for (const auto &change : changes) {
        openAnswer = file;
        w->LoadMe(false);
        ASSERT_EQ(w->sScanFile, file);
        // A layout still waiting from the load would clear the name by itself. Letting it run
        // here, and checking that the name is still there, makes sure that the change below is the
        // cause.
        Settle();
        ASSERT_EQ(w->sScanFile, file) << "opening alone keeps the name";
        change();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->sScanFile.isEmpty(); }, 5000));
        // With the file deleted, any write by Save would bring it back, which is easier to see
        // than changed content. Save As at the end of the round restores it for the next one.
        ASSERT_TRUE(QFile::remove(file));
        w->toolClick(QStringLiteral("puSave"));
        EXPECT_FALSE(QFile::exists(file));
        w->SaveMeAs();
        ASSERT_TRUE(QFile::exists(file));
    }
}

// A tone file the player cannot play leaves the alarm to the bell, not silent.
TEST_F(TrackerFixture, AnUnplayableToneFileLeavesTheAlarmToTheBell)
{
    QDir().mkpath(folder.file(QStringLiteral("audio")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_AUDIO "/comb3.wav"),
                            folder.file(QStringLiteral("audio/comb3.wav"))));
    QFile broken(folder.file(QStringLiteral("audio/xcomb3.wav")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The tone file exists but holds 4096 letters x, no sound format. Looking for the file is
    // therefore not enough to choose the tone; the choice has to wait for what the player says
    // about it.
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    w.reset();
    open();
    // The player reports the failure some time after the window has opened, and bAlarmWave turns
    // false then. An alarm raised sooner would still count on the tone, so the test waits for the
    // flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->bAlarmWave; }, 10000));
    soundedAlarm();
    ASSERT_TRUE(w->meters()[0].alarm);
    EXPECT_EQ(bells, 1);
}

// Esc closing the chart's right-button menu comes up in the tracker: the
// program-wide keys, which take Esc as the end of the CW being sent, never
// hear it; the tracker's own Esc still reaches them.
TEST_F(TrackerFixture, EscClosingTheRightButtonMenuIsNoEscOfTheWindow)
{
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QWidget *chart = w->Pic1->viewport();
    chart->setFocus();
    QTest::mousePress(chart, Qt::RightButton, {}, QPoint(40, 40));
    QTest::mouseRelease(chart, Qt::RightButton, {}, QPoint(40, 40));
    // Cleared after the mouse events and before Esc, so the record holds what the closing of the
    // menu caused and nothing earlier.
    keys.clear();
    ASSERT_TRUE(velorin::testing::EscapeClosesMenu(*w->RightMouse));
    const QString escape = QStringLiteral("global %1").arg(int(Qt::Key_Escape));
    EXPECT_FALSE(keys.contains(escape)) << keys.join(u',').toStdString();
    // The counter-check: with the menu gone the same key must appear in the record. Without it the
    // test would also pass if the key link were not connected at all.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(keys.contains(escape)) << keys.join(u',').toStdString();
}
