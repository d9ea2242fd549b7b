/*
 * Drives the analyzer window Form1 through clicks, keys, menu commands, radio reports and timer
 * ticks, without a radio or a sound card, and checks what it shows and asks for. The fixture owns
 * the global state, a spot list in a temporary folder and a clock that moves only by hand; its
 * Links object stands between window and radio and appends each tuning, split or key request to a
 * text list that the tests compare. Settings and rig values that matter at loading go in before
 * open(), which shows and activates the window and then empties that list. The audio settings and
 * the input lister are shared by the whole process, so SetUp replaces them and TearDown gives the
 * lister back. Tones reach the display through a real transform in Feed, and InputPicker is also
 * tested alone.
 */
#include "main/modes/analyzer/analyzerwindow.h"
#include "main/modes/analyzer/inputpicker.h"

#include "audioctl/audioctrl.h"
#include "audioctl/audiosettings.h"
#include "audioctl/blockreader.h"
#include "audioctl/fft.h"
#include "audioctl/tests/testsignals.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/frequency.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/spots/rules/dxtrackermeters.h"
#include "main/spots/tests/trackercalls.h"
#include "main/spots/tracker/tests/trackerfixture.h"

#include "testsupport/escapemenu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

using namespace velorin;
using namespace velorin::modes::analyzer;
using velorin::testing::Exec;
using velorin::testing::Settle;
using velorin::testing::TempFolder;

namespace {

constexpr qint32 Base = 1402000;

// A DX Tracker that writes down what it was handed.
struct FakeTracker : spots::DXTrackerMeters
{
    // Holds the calls in the order they came, so comparing the whole list checks the sequence and
    // also that no further recorded call was made.
    QStringList calls;
    // The answer of GetLatestMeter. With 3 the Space key test expects a closing "meter 3 0"; with
    // 0 the double click is expected to make no meter call.
    qint16 latest = 3;
    void ZOrder(int position) override { calls << QStringLiteral("z %1").arg(position); }
    qint16 GetScanPosition() override { return 1; }
    void SetMe(qint16 red, qint16 green, qint16 blue, bool marker, RadioFrequency frequency,
               const QString &label, RadioFrequency split) override
    {
        calls << velorin::testing::SetMeCall(QStringLiteral("set"), red, green, blue, marker,
                                             frequency, label, split);
    }
    void ReDoMeters() override {}
    qint16 GetBinFromFrequency(RadioFrequency, const QString &) override { return 0; }
    void CurrentMeter(qint16 meter, bool alarm) override
    {
        calls << QStringLiteral("meter %1 %2").arg(meter).arg(alarm);
    }
    qint16 GetLatestMeter() override { return latest; }
};

// Sends one block of samples through the same steps each time: load, transform, show. The block is
// taken by value because the reader is given a plain pointer into it, and the copy stays alive
// until the transform is done. It must hold at least the N samples the reader is told of.
void Feed(audio::CFft &fft, std::vector<qint16> block)
{
    audio::CBlockReader reader(block.data(), audio::testing::N);
    fft.loadBlock(reader);
    fft.transform();
    audio::ShowBlock(fft);
}

// Finds the message boxes by object name among the visible top-level widgets, so boxes of another
// kind are left out. The first test expects none, and TearDown closes those a test left open
// before the next one starts.
QList<QMessageBox *> AudioBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w);
            box && box->objectName() == QLatin1String("AudioMessageBox") && box->isVisible())
            boxes << box;
    return boxes;
}

// The window on its own global state and a real spot list, without a sound
// card; what it asks of the radio and the main window is written down.
struct SpectrumFixture : ::testing::Test
{
    // Declared ahead of the globals and the window, so it is destroyed after them; the settings
    // file and the spot list live in this folder.
    TempFolder folder;
    Globals g;
    std::unique_ptr<Form1> w;
    FakeTracker tracker;
    // The window's clock in milliseconds, handed out by Links::steadyMs. It stands still unless a
    // test or tick() moves it, so time between ticks is exact however slowly the test runs.
    qint64 now = 5000000;
    QStringList calls;
    QStringList questions;
    bool answerYes = true;
    bool dualRx = false;
    // What the radio table answers: rigData returns column13 for column 13 and column8 for any
    // other number. They are empty unless a test fills them, and have to be filled before open()
    // where loading depends on them.
    QString column13, column8, cwUsb;
    QString bandPlan = QStringLiteral("SSB");
    // What the three key handlers report back. It stays false in these tests, so a key the window
    // does not use itself goes through the function, global and split handlers in turn.
    bool keyTaken = false;

    void SetUp() override
    {
        // The lister is static and outlives the test. An empty list makes the outcome independent
        // of the sound hardware of the machine.
        audio::CAudioCtrl::setInputLister([] { return QList<QAudioDevice>{}; });
        audio::audioSettings().resetToStartValues();
        g.DataPath = folder.path();
        g.Settings =
            std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        g.SpotListDb = velorin::testing::MakeSpotList(folder);
        // WritableRig opens for writing the same radio record the window reads through g.Rig();
        // tests use it to play the radio's part.
        WritableRig(g).lFrequency = Base;
        WritableRig(g).lSplitFrequency = 0;
        WritableRig(g).sRigModel = QStringLiteral("TS-2000");
        WritableRig(g).sMode = QStringLiteral("USB");
        g.RTTYOffset = 2125;
        g.RTTYMode = QStringLiteral("RTTY");
        g.Spectrum.showView(QStringLiteral("waterfall"));
        g.SpectrumMono = false;
        g.Spectrum.keepGain(3);
        // Sizes and positions are kept in units of 15 to the pixel, so the main window measures
        // 1000 by 800 pixels. The default placement is worked out from these two values.
        g.MainWindowHeight = 12000;
        g.MainWindowWidth = 15000;
    }
    void TearDown() override
    {
        // Closing comes before destroying because the window stores its gain and placement on
        // close. The reset must happen here and not in the destructor: tracker, calls and the
        // answer fields are declared after w, so they would be gone before the window that still
        // refers to them.
        if (w)
            w->close();
        w.reset();
        for (QMessageBox *box : AudioBoxes())
            box->close();
        // Given back last, when no window is left that could ask for inputs through it.
        audio::CAudioCtrl::setInputLister({});
    }

    // Writes down what the window asks; answers from the fixture's fields.
    struct Links final : SpectrumLinks
    {
        // The window owns its Links, and the Links only refer to the fixture, so the fixture's
        // fields have to outlive the window.
        SpectrumFixture &t;
        explicit Links(SpectrumFixture &fixture) : t(fixture) {}
        qint64 steadyMs() override { return t.now; }
        // Only notes the request; the radio record keeps its old frequency. A test that needs the
        // radio to have moved must write lFrequency itself.
        void setFrequencyDirect(qint32 f) override { t.calls << QStringLiteral("freq %1").arg(f); }
        void setSplitFrequencyDirect(qint32 f) override
        {
            t.calls << QStringLiteral("split %1").arg(f);
        }
        bool checkForDualRx() override { return t.dualRx; }
        // Reads the radio record at each call, so a pitch changed in the middle of a test is seen
        // at the next tick.
        qint16 cwPitch() override { return t.g.Rig().iCWPassivePitch; }
        QString bandPlanMode(qint32) override { return t.bandPlan; }
        void setPassiveCWPitch(qint16 p) override { t.calls << QStringLiteral("pitch %1").arg(p); }
        QString rigData(qint16 column) override { return column == 13 ? t.column13 : t.column8; }
        QString rigCwUsb() override { return t.cwUsb; }
        void setBandwidthB(const QString &b) override
        {
            t.calls << QStringLiteral("bandwidthB ") + b;
        }
        void setRxDual(const QString &s) override { t.calls << QStringLiteral("rxdual ") + s; }
        void setSplit(const QString &v) override { t.calls << QStringLiteral("vfo ") + v; }
        void endSplitFreq() override { t.calls << QStringLiteral("end split"); }
        // Common to the three handlers below. An entry is kind, key code and shift state: Ctrl+S
        // becomes "function 83 2", "global 83 2" and "splitkey 83 2", F5 without modifiers
        // "function 116 0" and so on.
        bool key(const char *kind, qint16 code, qint16 shift)
        {
            t.calls << QStringLiteral("%1 %2 %3").arg(QLatin1String(kind)).arg(code).arg(shift);
            return t.keyTaken;
        }
        bool functionKey(qint16 code, qint16 shift) override
        {
            return key("function", code, shift);
        }
        bool globalKey(qint16 code, qint16 shift) override { return key("global", code, shift); }
        bool splitKey(qint16 code, qint16 shift) override { return key("splitkey", code, shift); }
        // Hands out the fake even when no tracker is open; whether the window may use it is
        // decided by the loaded and active state in g.DXTracker, which the tests set.
        spots::DXTrackerMeters *tracker() override { return &t.tracker; }
        void sendSpot() override { t.calls << QStringLiteral("send spot"); }
        bool askYesNo(const QString &q) override
        {
            t.questions << q;
            return t.answerYes;
        }
        void showHelp() override { t.calls << QStringLiteral("help"); }
    };
    std::unique_ptr<SpectrumLinks> links() { return std::make_unique<Links>(*this); }

    // Any earlier window must be reset first: the new one is built before the assignment destroys
    // the old, and both would then live on the same globals. The requests made while loading are
    // dropped at the end, so calls holds only what the test itself causes; questions is not
    // cleared.
    void open()
    {
        w = std::make_unique<Form1>(g, links());
        w->show();
        Settle();
        w->activate();
        calls.clear();
    }

    // A click or double click on the display as the window system delivers
    // it: a double click is press, release, press (with its double click), release.
    void clickDisplay(Qt::MouseButton button, bool twice, QPoint at = QPoint(100, 40))
    {
        // The event goes to the native window and not to the widget, so the point has to be
        // translated from display to window coordinates.
        QWidget *top = w->Audio1->window();
        const QPoint p = w->Audio1->mapTo(top, at);
        if (twice)
            QTest::mouseDClick(top->windowHandle(), button, {}, p);
        else
            QTest::mouseClick(top->windowHandle(), button, {}, p);
    }

    // One tick of the refresh timer, 100 ms after the last.
    void tick()
    {
        // The clock moves before the handler runs, so the handler sees a regular 100 ms since the
        // last tick and takes it for no stall.
        now += 100;
        w->SpectrumTimer_Timer();
    }

    // Call, hide and time are variants so that a test can store NULL in them. Country "Japan" and
    // note "cq" are fixed, which gives labels such as "JA1ABC Japan at 1234 cq".
    void addSpot(qint32 frequency, const QVariant &dx, const QString &folderName,
                 const QVariant &hide = 0, const QVariant &webtime = QStringLiteral("1234"))
    {
        Exec(
            g.SpotListDb,
            QStringLiteral("INSERT INTO spots (dx, dxcc, frequency, webtime, note, foldername, "
                           "hide, forecolor, color) VALUES (?, 'Japan', ?, ?, 'cq', ?, ?, 255, 0)"),
            {dx, frequency, webtime, folderName, hide});
    }

    // Names in the order the canvas holds them, with the blanks at the ends removed so that tests
    // need not know the padding.
    QStringList labelNames() const
    {
        QStringList names;
        for (const canvas::CanvasObject &o : w->Pic1->objects())
            names << o.name.trimmed();
        return names;
    }
};

} // namespace

TEST_F(SpectrumFixture, LoadsQuietlyWithoutASoundCardAndSaysSoOnce)
{
    // Has to stand before open(), since the two VFO copy buttons are checked right after loading.
    column13 = QStringLiteral("N");
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Spectrum Analyzer (USB)"));
    EXPECT_FALSE(w->tool(QStringLiteral("un"))->isEnabled());
    EXPECT_FALSE(w->tool(QStringLiteral("re"))->isEnabled());
    EXPECT_FALSE(w->tool(QStringLiteral("BtoA"))->isEnabled());
    EXPECT_FALSE(w->tool(QStringLiteral("AtoB"))->isEnabled());
    EXPECT_TRUE(w->tool(QStringLiteral("wa"))->isChecked());
    EXPECT_TRUE(w->tool(QStringLiteral("rxa"))->isChecked());
    // The position comes from the gain kept in SetUp; position 3 means a divisor of 102.
    EXPECT_EQ(w->Slider1->value(), 3);
    EXPECT_EQ(audio::audioSettings().gainDivisor.load(), 102);

    QSignalSpy shown(w->Audio1, &audio::CAudioCtrl::messageShown);
    for (int i = 0; i < 5; ++i) {
        now += 3000; // stalls: each tick resets the display
        w->SpectrumTimer_Timer();
    }
    // No "Exception" box: the window itself says which input it needs.
    EXPECT_EQ(shown.count(), 0);
    EXPECT_TRUE(AudioBoxes().isEmpty());
    ASSERT_TRUE(w->inputPicker);
    EXPECT_TRUE(w->inputPicker->isVisible());
    EXPECT_TRUE(w->inputPicker->text()->text().contains(QStringLiteral("sound input")));
    EXPECT_TRUE(
        w->inputPicker->text()->text().contains(QStringLiteral("No sound input was found")));
    EXPECT_FALSE(w->inputPicker->useButton()->isEnabled());
    // The window still works.
    QTest::keyClick(w->Text1, Qt::Key_M);
    EXPECT_EQ(w->sDisplayCode, QStringLiteral("sp"));
    EXPECT_TRUE(w->tool(QStringLiteral("sp"))->isChecked());
}

TEST_F(SpectrumFixture, ToneBlocksShowOnTheWaterfallAndTheCursorReadsThem)
{
    WritableRig(g).bSplitOn = true;
    WritableRig(g).lSplitFrequency = Base + 150;
    open();
    // The rows below are counted from the bottom of the display, so its height is pinned first;
    // with 263 rows the tone in bin 93 lies at row 170 from the top.
    const int h = w->Audio1->height();
    ASSERT_EQ(h, 263);
    audio::CFft fft(audio::testing::N, audio::testing::Rate);
    // 1000 Hz lands in bin 93.
    const auto tone =
        audio::testing::monoBlock([](int n) { return audio::testing::sine(16000.0, 1000.0, n); });
    for (int i = 0; i < 6; ++i)
        Feed(fft, tone);
    const QImage picture = w->Audio1->grab().toImage();
    // Setting the alpha bits on the pixel leaves only the colour to compare: anything but black
    // means the tone was drawn at this row.
    EXPECT_NE(picture.pixel(2, h - 93) | 0xff000000u, 0xff000000u);
    // The split line: 1.5 kHz above, yellow, at its row from the bottom.
    const int row = h - int(1500 / w->geometry.hzPerPixel);
    bool yellow = false;
    // One yellow pixel anywhere in the row is enough; the test does not depend on which columns
    // the line covers.
    for (int x = 0; x < picture.width(); ++x)
        yellow = yellow || (picture.pixel(x, row) | 0xff000000u) == qRgb(255, 255, 0);
    EXPECT_TRUE(yellow);

    // The pointer over the tone reads about 1 kHz.
    w->Audio1_MouseMove(0, 0, 100, h - 93);
    const int readout = w->CursorRelative->text().toInt();
    // One row stands for about 1000 / 93 = 10.75 Hz, so 11 allows an error of one row.
    EXPECT_NEAR(readout, 1000, 11);
    EXPECT_EQ(w->mousePointer(), 2);
    // A column of -1 lies left of the display, so the pointer must go back to its normal shape, 0,
    // from the 2 it has over the picture.
    w->Audio1_MouseMove(0, 0, -1, 10);
    EXPECT_EQ(w->mousePointer(), 0);
}

// A move of the mouse over the window's background, the drawn frame of the
// right-hand panel included (a shape is no control), or over the panel
// gives the pointer back.
TEST_F(SpectrumFixture, ThePointerComesBackOverTheBackground)
{
    open();
    const struct
    {
        const char *over; // none: the window's own background
        QPoint at;        // in that widget
    } cases[] = {{nullptr, {2, 2}}, {"Shape1", {0, 100}}, {"Picture1", {40, 330}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.over ? c.over : "background");
        QWidget *over = c.over ? w->findChild<QWidget *>(QLatin1String(c.over)) : w.get();
        ASSERT_TRUE(over && over->isVisible());
        const QPoint at = over->mapTo(w.get(), c.at);
        // Nothing else lies there.
        if (over != w->Shape1)
            ASSERT_EQ(w->childAt(at), c.over ? over : nullptr);
        // Puts the pointer into its display shape first; otherwise the 0 expected after the move
        // would hold without the move having done anything.
        w->Audio1_MouseMove(0, 0, 100, 10);
        ASSERT_EQ(w->mousePointer(), 2);
        QTest::mouseMove(w.get(), at);
        EXPECT_EQ(w->mousePointer(), 0);
    }
}

TEST_F(SpectrumFixture, AClickTunesByTheComputedOffsetAndKeepsNineUndoSteps)
{
    open();
    // The press stores button and place, and the click that follows acts on them. Row 0 is the top
    // of the picture, here 2.84 kHz above the radio's frequency, hence Base + 284.
    w->Audio1_MouseDown(1, 0, 100, 0);
    w->Audio1_Click();
    EXPECT_EQ(calls, QStringList{QStringLiteral("freq %1").arg(Base + 284)});
    EXPECT_TRUE(g.Rig().bModeCommanded);
    EXPECT_TRUE(w->tool(QStringLiteral("un"))->isEnabled());
    EXPECT_EQ(w->mousePointer(), 2);

    // A tune still pending blocks the next click; the right button never tunes.
    calls.clear();
    WritableRig(g).lPendingFrequency = Base + 10;
    w->Audio1_Click();
    WritableRig(g).lPendingFrequency = 0;
    // Button 2 is the right one: its press opens the popup, which has to be closed again, and the
    // click after it must ask for nothing.
    w->Audio1_MouseDown(2, 0, 100, 0);
    w->Audio1_Click();
    w->band(QStringLiteral("USBPopup"))->close();
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();

    // Twelve steps up, nine undos back, newest first.
    w->history.clear();
    for (int i = 0; i < 12; ++i) {
        w->StepTuneUp();
        // Plays the radio's report of the new frequency. Without it each step would start from
        // Base and the undo entries would not differ.
        WritableRig(g).lFrequency += 200;
    }
    calls.clear();
    for (int i = 0; i < 9; ++i)
        w->toolClick(QStringLiteral("un"));
    QStringList expected;
    // The twelve steps started at Base, Base + 200 and so on up to Base + 2200. Nine are kept, so
    // undo runs from i = 11 down to i = 3, that is from Base + 2200 to Base + 600, and the three
    // oldest are gone.
    for (int i = 11; i >= 3; --i)
        expected << QStringLiteral("freq %1").arg(Base + 200 * i);
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(w->tool(QStringLiteral("un"))->isEnabled());
    EXPECT_TRUE(w->tool(QStringLiteral("re"))->isEnabled());
    calls.clear();
    // With nothing left to undo, a direct call must send nothing either; the greyed button is not
    // the only guard.
    w->UndoFrequencyChange();
    EXPECT_TRUE(calls.isEmpty());
}

// "Tune Main" sets a one-time request that sends the next tuning to the main VFO although split is
// on. When the command is refused, the request must not survive, or the next plain click would
// tune the main VFO instead of the split.
TEST_F(SpectrumFixture, ARefusedTuneMainLeavesTheNextClickOnTheSplit)
{
    open();
    w->bSplitOn = true;
    // The radio has not told its frequency yet: "Tune Main" has nothing to
    // tune from.
    WritableRig(g).lFrequency = 0;
    // Press and release are sent apart because the popup opens at the press; the command is picked
    // while the button is still down.
    QTest::mousePress(w->Audio1, Qt::RightButton, {}, QPoint(100, 40));
    QMenu *popup = w->band(QStringLiteral("USBPopup"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 5000));
    QAction *tuneMain = nullptr;
    for (QAction *a : popup->actions())
        if (a->objectName() == QLatin1String("puTuneMain"))
            tuneMain = a;
    ASSERT_TRUE(tuneMain);
    tuneMain->trigger();
    popup->close();
    QTest::mouseRelease(w->Audio1, Qt::RightButton, {}, QPoint(100, 40));
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();

    // Once it is known, a plain click places the split as always.
    WritableRig(g).lFrequency = Base;
    QTest::mouseClick(w->Audio1, Qt::LeftButton, {}, QPoint(100, 40));
    ASSERT_EQ(calls.size(), 1) << calls.join(u',').toStdString();
    EXPECT_TRUE(calls.front().startsWith(QLatin1String("split "))) << calls.front().toStdString();
    EXPECT_FALSE(w->bTuneMainRequested);
}

TEST_F(SpectrumFixture, StepCommandsOnEachReceiver)
{
    open();
    w->SetNarrowBandwidth();
    EXPECT_EQ(g.Rig().sPendingBandwidth, QStringLiteral("narrow"));
    // Emptied so that the "wide" expected next can only come from the step itself.
    WritableRig(g).sPendingBandwidth.clear();
    // A step is 200, or 2 kHz, and asks for the wide filter as well.
    w->StepTuneDown();
    EXPECT_EQ(calls, QStringList{QStringLiteral("freq %1").arg(Base - 200)});
    EXPECT_EQ(g.Rig().sPendingBandwidth, QStringLiteral("wide"));
    EXPECT_EQ(w->sBandwidth, QStringLiteral("wide"));

    // On receiver B only the split frequency moves.
    WritableRig(g).lSplitFrequency = Base + 500;
    w->MonitorSubReceiver();
    EXPECT_TRUE(w->tool(QStringLiteral("rxb"))->isChecked());
    EXPECT_FALSE(g.SpectrumRx->onReceiverA());
    // Undo covers the main receiver only: neither the split step nor the bandwidth command on B
    // may move this position.
    const int position = w->history.position();
    calls.clear();
    w->StepTuneDown();
    w->SetWideBandwidth();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("split %1").arg(Base + 300),
                                  QStringLiteral("bandwidthB wide")}));
    EXPECT_EQ(w->history.position(), position);
}

// At the top of the frequency range a step up tunes nothing on either
// receiver, and no split is set beyond it; a step down still goes.
TEST_F(SpectrumFixture, StepsBeyondTheTopOfTheFrequencyRangeTuneNothing)
{
    open();
    // 2147483647. From top - 100 a step of 200 up would pass the largest 32-bit value and
    // overflow; the step down ends at top - 300.
    constexpr qint32 top = std::numeric_limits<qint32>::max();
    WritableRig(g).lFrequency = top - 100;
    WritableRig(g).lSplitFrequency = top - 100;
    const struct
    {
        bool receiverB;
        std::function<void(Form1 &)> command;
        QStringList sent;
    } cases[] = {
        {false, [](Form1 &f) { f.StepTuneUp(); }, {}},
        {false, [](Form1 &f) { f.StepTuneDown(); }, {QStringLiteral("freq %1").arg(top - 300)}},
        {true, [](Form1 &f) { f.StepTuneUp(); }, {}},
    };
    for (const auto &c : cases) {
        // Turns to B once, when the first case for it comes up; cases for receiver A therefore
        // have to stand before those for B.
        if (c.receiverB && g.SpectrumRx->onReceiverA())
            w->MonitorSubReceiver();
        ASSERT_EQ(g.SpectrumRx->onReceiverA(), !c.receiverB);
        calls.clear();
        c.command(*w);
        EXPECT_EQ(calls, c.sent);
        WritableRig(g).lFrequency = top - 100;
    }
}

// Undo stays greyed while the display follows the second receiver of a
// two-receiver radio and comes back with receiver A, however often and by
// whatever road the display was turned to B and back meanwhile.
TEST_F(SpectrumFixture, UndoComesBackWithReceiverAAfterAnyTurnToB)
{
    using Road = std::function<void(SpectrumFixture &)>;
    // The focused widget is looked up when the step runs and not when the table is built, because
    // each case opens a window of its own.
    const auto key = [](Qt::Key k) {
        return [k](SpectrumFixture &) { QTest::keyClick(QApplication::focusWidget(), k); };
    };
    // Changes the split state as a report of the radio would and ticks once, since the window
    // takes the change over in its timer.
    const auto radioSplit = [](bool on) {
        return [on](SpectrumFixture &t) {
            WritableRig(t.g).bSplitOn = on;
            t.tick();
        };
    };
    const auto both = [](Road a, Road b) {
        return [a, b](SpectrumFixture &t) {
            a(t);
            b(t);
        };
    };
    struct Case
    {
        const char *name;
        Road toB, back;
    };
    const Case cases[] = {
        {"key B, key X", key(Qt::Key_B), key(Qt::Key_X)},
        {"key B twice, key X", both(key(Qt::Key_B), key(Qt::Key_B)), key(Qt::Key_X)},
        {"the radio's split and key B, key X", both(radioSplit(true), key(Qt::Key_B)),
         key(Qt::Key_X)},
        {"the radio's split, key X", radioSplit(true), key(Qt::Key_X)},
        {"key B, split switched on", key(Qt::Key_B), key(Qt::Key_I)},
        {"the radio's split on and off", radioSplit(true), radioSplit(false)},
    };
    // Tells the window that the radio has two receivers, so turning to B does not move the main
    // VFO as it does on a radio with one.
    dualRx = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->Text1->setFocus();
        // U steps up and so leaves one entry to undo; without an entry the button would be grey on
        // receiver A as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U);
        ASSERT_TRUE(w->tool(QStringLiteral("un"))->isEnabled());
        c.toB(*this);
        EXPECT_FALSE(g.SpectrumRx->onReceiverA());
        EXPECT_FALSE(w->tool(QStringLiteral("un"))->isEnabled());
        c.back(*this);
        EXPECT_TRUE(g.SpectrumRx->onReceiverA());
        EXPECT_TRUE(w->tool(QStringLiteral("un"))->isEnabled());
        // Each case starts from a new window and the same radio state, so the split switched on in
        // one case cannot decide the next.
        w->close();
        w.reset();
        WritableRig(g).bSplitOn = false;
        WritableRig(g).lFrequency = Base;
    }
}

TEST_F(SpectrumFixture, TheSubReceiverOfAOneReceiverRadioStartsAtTheMainFrequency)
{
    open();
    // With dualRx false and no split frequency known, the radio is switched to VFO B and B is
    // tuned to the main frequency, so the display does not jump to an empty frequency.
    w->MonitorSubReceiver();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("vfo B"), QStringLiteral("freq %1").arg(Base)}));
    EXPECT_EQ(g.Rig().lSplitFrequency, Base);
    EXPECT_EQ(audio::audioSettings().channel.load(), 0);

    // With mono audio the display stays on receiver A.
    calls.clear();
    // With one audio channel there is no second receiver to show, so the choice falls back to A
    // and the buttons must agree.
    g.SpectrumMono = true;
    w->SelectSubReceiver();
    EXPECT_TRUE(g.SpectrumRx->onReceiverA());
    EXPECT_TRUE(w->tool(QStringLiteral("rxa"))->isChecked());
    EXPECT_FALSE(w->tool(QStringLiteral("rxb"))->isChecked());
}

TEST_F(SpectrumFixture, SplitSwitchedOnAfterAStaleEndRequestStaysOn)
{
    open();
    // 3000 is 30 kHz, still near enough for the stored split to be used again; 3001, tried at the
    // end, is not.
    WritableRig(g).lSplitFrequency = Base + 3000;
    WritableRig(g).bEndSplitPending = true; // an earlier end request still stands
    w->toolClick(QStringLiteral("spl"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("split %1").arg(Base + 3000)});
    EXPECT_TRUE(w->bSplitOn);
    EXPECT_TRUE(w->tool(QStringLiteral("spl"))->isChecked());
    // The old end request has to go as split is switched on, and so does a pending split; left
    // standing, the next report would end the split just asked for.
    EXPECT_FALSE(g.Rig().bEndSplitPending);
    EXPECT_EQ(g.Rig().lPendingSplit, 0);

    // Off again: the radio ends split; dual receive off only where set up.
    calls.clear();
    g.EnableDualReceiver = true;
    w->toolClick(QStringLiteral("spl"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("end split"), QStringLiteral("rxdual Off")}));
    EXPECT_FALSE(w->tool(QStringLiteral("spl"))->isChecked());
    EXPECT_FALSE(g.Rig().bSplitOn);

    // 30.01 kHz away: the split starts at the main frequency.
    calls.clear();
    WritableRig(g).lSplitFrequency = Base + 3001;
    w->ToggleSplit();
    EXPECT_EQ(calls, QStringList{QStringLiteral("split %1").arg(Base)});
}

TEST_F(SpectrumFixture, PopupCommandsLeaveRequestsForTheNextReport)
{
    column8 = QStringLiteral("Y"); // a radio with EDSP
    open();
    // The row of this right press is remembered: the commands "Set HPF Cutoff" and "Tune Main"
    // below work with the audio frequency at row 130.
    w->Audio1_MouseDown(2, 0, 100, 130);
    QMenu *usb = w->band(QStringLiteral("USBPopup"));
    EXPECT_TRUE(usb->isVisible());
    usb->close();

    // One command and the whole set of requests it may leave in the radio record; zero and empty
    // mean that the request must stay untouched.
    struct Case
    {
        const char *tool;
        qint32 pendingSplit;
        qint32 pendingTune;
        const char *pendingMode;
        qint16 edsp;
        const char *edspMode;
    };
    // The conversion takes its height in units of 15 to the pixel, so row 130 goes in as 1950. The
    // result is in Hz.
    const qint16 audioHz = qint16(w->GetAudioFrequencyFromY(130 * 15));
    const Case cases[] = {
        {"puUSBSplitm5", Base - 500, 0, "", 0, ""},
        {"puCWSplit10", Base + 1000, 0, "", 0, ""},
        {"puRTTYSplitm1", Base - 100, 0, "", 0, ""},
        {"puCWReverse", 0, Base, "cwr", 0, ""},
        {"puRTTYReverse", 0, Base, "rttyu", 0, ""},
        {"puCWEDSP60", 0, 0, "", 60, "cw"},
        {"puUSBEDSPOff", 0, 0, "", 1, "lpf"},
        {"puUSBSetHPF", 0, 0, "", audioHz, "hpf"},
        {"BtoA", 0, 0, "", 0, ""},
    };
    // The commands do not send anything here, they leave values in the record. Those are cleared
    // for each case, or a request of the command before would be taken for one of this command.
    for (const Case &c : cases) {
        WritableRig(g).lPendingSplit = 0;
        WritableRig(g).lPendingFrequency = 0;
        WritableRig(g).sNewMode.clear();
        WritableRig(g).iEDSPBandwidth = 0;
        WritableRig(g).sEDSPMode.clear();
        w->tool(QLatin1String(c.tool))->trigger();
        EXPECT_EQ(g.Rig().lPendingSplit, c.pendingSplit) << c.tool;
        EXPECT_EQ(g.Rig().lPendingFrequency, c.pendingTune) << c.tool;
        EXPECT_EQ(g.Rig().sNewMode, QLatin1String(c.pendingMode)) << c.tool;
        EXPECT_EQ(g.Rig().iEDSPBandwidth, c.edsp) << c.tool;
        EXPECT_EQ(g.Rig().sEDSPMode, QLatin1String(c.edspMode)) << c.tool;
        // Only the split commands fill this column. They must also light the split button at once,
        // before the radio has reported anything.
        if (c.pendingSplit) {
            EXPECT_TRUE(w->tool(QStringLiteral("spl"))->isChecked()) << c.tool;
            EXPECT_FALSE(g.Rig().bSplitOnlyFreq) << c.tool;
        }
    }

    calls.clear();
    // The m in the name stands for minus: "m1" tunes 1 kHz down, Base - 100, and "1" the same
    // amount up.
    w->tool(QStringLiteral("puUSBTuneMainm1"))->trigger();
    w->tool(QStringLiteral("puLSBTuneMain1"))->trigger();
    w->tool(QStringLiteral("puCWAdd"))->trigger();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("freq %1").arg(Base - 100),
                                  QStringLiteral("freq %1").arg(Base + 100),
                                  QStringLiteral("send spot")}));

    // "Tune Main" tunes the main VFO at the press even with split on.
    calls.clear();
    w->bSplitOn = true;
    w->tool(QStringLiteral("puTuneMain"))->trigger();
    // audioHz / 10 turns the offset from Hz into the 10 Hz steps of the radio frequency. With
    // split on a plain click would move the split; this command must not.
    EXPECT_EQ(calls, QStringList{QStringLiteral("freq %1").arg(Base + audioHz / 10)});
    EXPECT_FALSE(w->bTuneMainRequested);

    // "What's This?" opens the help and leaves the markers alone.
    calls.clear();
    // Used as a mark: switching the markers sets it to 0, so the value still being Base shows that
    // the help command did not run that code.
    w->lLastFrequency = Base;
    w->tool(QStringLiteral("puCWWT"))->trigger();
    EXPECT_EQ(calls, QStringList{QStringLiteral("help")});
    EXPECT_EQ(w->lLastFrequency, Base);
    w->tool(QStringLiteral("mar"))->trigger();
    EXPECT_EQ(w->lLastFrequency, 0);
    EXPECT_TRUE(w->bMarkerOn);
    EXPECT_TRUE(g.Spectrum.markers());
    EXPECT_EQ(audio::audioSettings().markerPosition.load(), 1);
    w->tool(QStringLiteral("mar"))->trigger();
    EXPECT_EQ(audio::audioSettings().markerPosition.load(), 0);
}

TEST_F(SpectrumFixture, PopupsLoseTheirEdspItemsOnRadiosWithoutEdsp)
{
    open();
    QMenu *lsb = w->band(QStringLiteral("LSBPopup"));
    // The items are enabled or greyed as the menu is about to show, so emitting the signal is
    // enough and no menu has to open.
    emit lsb->aboutToShow();
    // Collects every disabled item, so the comparison also fails if a command that does not need
    // EDSP is greyed.
    QStringList disabled;
    for (QAction *a : lsb->actions())
        if (!a->isEnabled())
            disabled << a->text();
    EXPECT_EQ(disabled, (QStringList{QStringLiteral("EDSP Off"), QStringLiteral("Set LPF Cutoff"),
                                     QStringLiteral("Set HPF Cutoff")}));

    column8 = QStringLiteral("Y");
    w.reset();
    open();
    QMenu *cw = w->band(QStringLiteral("CWUSBPopup"));
    emit cw->aboutToShow();
    for (QAction *a : cw->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(SpectrumFixture, LetterKeysRunTheirToolsWithoutTheCommonTail)
{
    open();
    // Key, code of the display button and view number in the audio settings. The waterfall comes
    // last, so the stored view ends as "waterfall".
    struct Case
    {
        Qt::Key key;
        const char *code;
        int view;
    };
    for (const Case &c : {Case{Qt::Key_S, "ra", 4}, Case{Qt::Key_C, "os", 2},
                          Case{Qt::Key_M, "sp", 3}, Case{Qt::Key_L, "wa", 1}}) {
        QTest::keyClick(w->Text1, c.key, Qt::AltModifier);
        EXPECT_EQ(w->sDisplayCode, QLatin1String(c.code));
        EXPECT_EQ(audio::audioSettings().view.load(), c.view);
        EXPECT_TRUE(w->tool(QLatin1String(c.code))->isChecked());
    }
    EXPECT_EQ(g.Spectrum.view(), QStringLiteral("waterfall"));
    // A mark again: a letter key runs its command alone, without the step that forgets the last
    // frequency shown.
    w->lLastFrequency = Base;
    QTest::keyClick(w.get(), Qt::Key_Z);
    EXPECT_TRUE(w->bFrozen);
    EXPECT_TRUE(audio::audioSettings().frozen.load());
    EXPECT_EQ(w->lLastFrequency, Base);
    QTest::keyClick(w.get(), Qt::Key_Z);
    EXPECT_FALSE(audio::audioSettings().frozen.load());

    // Ctrl and a letter go to the split keys; other keys to the shared handlers.
    calls.clear();
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("function 83 2"), QStringLiteral("global 83 2"),
                           QStringLiteral("splitkey 83 2"), QStringLiteral("function 116 0"),
                           QStringLiteral("global 116 0"), QStringLiteral("splitkey 116 0")}));
    // Ctrl+S went to the handlers and was not taken for the plain letter S, which would have
    // switched the display to "ra".
    EXPECT_EQ(w->sDisplayCode, QStringLiteral("wa"));
}

TEST_F(SpectrumFixture, SpaceAndADoubleClickHandEntriesToTheTracker)
{
    open();
    QTest::keyClick(w.get(), Qt::Key_Space);
    EXPECT_TRUE(tracker.calls.isEmpty()); // no tracker loaded

    g.DXTracker.load();
    QTest::keyClick(w.get(), Qt::Key_Space);
    // The tracker is raised before the entry and let go after it. An entry made with the Space key
    // carries no frequency, only the label; the meter made current is the latest, number 3.
    EXPECT_EQ(tracker.calls, (QStringList{QStringLiteral("z 1"),
                                          QStringLiteral("set 255 0 0 0 0 Spectrum Analyzer 0"),
                                          QStringLiteral("meter 3 0"), QStringLiteral("z 0")}));

    tracker.calls.clear();
    clickDisplay(Qt::LeftButton, true);
    EXPECT_TRUE(tracker.calls.isEmpty()); // loaded, not yet active
    g.DXTracker.activate();
    // A pending frequency goes before the one last reported, so the entry shows Base + 20 and not
    // Base.
    WritableRig(g).lPendingFrequency = Base + 20;
    WritableRig(g).lSplitFrequency = Base + 500;
    tracker.latest = 0;
    clickDisplay(Qt::LeftButton, true);
    EXPECT_EQ(
        tracker.calls,
        (QStringList{
            QStringLiteral("set 255 0 0 0 %1 Spectrum Analyzer %2").arg(Base + 20).arg(Base + 500),
            QStringLiteral("z 0")}));
}

// Clicks and double clicks of the display are the left button's alone.
TEST_F(SpectrumFixture, OnlyTheLeftButtonTunesAndHandsEntriesToTheTracker)
{
    // One button and what it may cause: tunes looks at the requests to the radio, enters at the
    // calls of the tracker.
    struct Case
    {
        Qt::MouseButton button;
        bool doubleClick;
        bool tunes;
        bool enters;
    };
    const Case cases[] = {
        {Qt::LeftButton, false, true, false},
        {Qt::LeftButton, true, true, true},
        {Qt::MiddleButton, false, false, false},
        {Qt::MiddleButton, true, false, false},
    };
    open();
    g.DXTracker.load();
    g.DXTracker.activate();
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.button << (c.doubleClick ? " double" : " single"));
        // A pending tune blocks clicks, so one left standing would hide whether the next case
        // tunes.
        WritableRig(g).lPendingFrequency = 0;
        calls.clear();
        tracker.calls.clear();
        clickDisplay(c.button, c.doubleClick);
        EXPECT_EQ(!calls.isEmpty(), c.tunes) << calls.join(u',').toStdString();
        EXPECT_EQ(!tracker.calls.isEmpty(), c.enters) << tracker.calls.join(u',').toStdString();
    }
}

TEST_F(SpectrumFixture, WhoIsHereOffersTheSpotStoredLastNearby)
{
    open();
    // An empty table asks nothing.
    w->tool(QStringLiteral("puCWWIH"))->trigger();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(calls.isEmpty());

    // Three spots at 1.5 kHz up, 500 Hz down and 6 kHz up. The last is too far away, and of the
    // two near ones W1AW was stored later, so it is offered.
    addSpot(Base + 150, QStringLiteral("JA1ABC "), QStringLiteral("Inbox"));
    addSpot(Base - 50, QStringLiteral("W1AW"), QStringLiteral("Inbox"));
    addSpot(Base + 600, QStringLiteral("K1FAR"), QStringLiteral("Inbox"));
    w->tool(QStringLiteral("puCWWIH"))->trigger();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("W1AW down 500 at 1234 UTC\n\nTune there now?"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("freq %1").arg(Base - 50)});

    // Declined: nothing tuned. Only a spot 2 kHz away: the wider search finds it.
    calls.clear();
    answerYes = false;
    // The result is the offset that was tuned, in 10 Hz steps, and 0 when the question was
    // declined; the spot 2 kHz up gives 200 further down.
    EXPECT_EQ(w->FindWhoIsHere(), 0);
    Exec(g.SpotListDb, QStringLiteral("DELETE FROM spots"));
    addSpot(Base + 200, QStringLiteral("VK2XX"), QStringLiteral("Inbox"));
    answerYes = true;
    EXPECT_EQ(w->FindWhoIsHere(), 200);
    EXPECT_EQ(questions.last(), QStringLiteral("VK2XX up 2000 at 1234 UTC\n\nTune there now?"));
}

TEST_F(SpectrumFixture, SpotLabelsFollowHideAndTheFolderTrees)
{
    // Makes "Needed" a child of Inbox, so its spots must be shown like those of Inbox itself.
    Exec(g.SpotListDb, QStringLiteral("INSERT INTO folders (foldername, parent, fresh, count) "
                                      "VALUES ('Needed', 'Inbox', 0, 0)"));
    open();
    addSpot(Base, QStringLiteral("JA1ABC"), QStringLiteral("Inbox"));
    addSpot(Base + 50, QStringLiteral("VK2XX"), QStringLiteral("Needed"));
    // A spot from "Band Edges" is labelled with its note alone, as is one stored without a call,
    // hence the two plain "cq" in the expected list.
    addSpot(Base + 60, QStringLiteral("EDGE"), QStringLiteral("Band Edges"));
    addSpot(Base + 70, QStringLiteral("K1HID"), QStringLiteral("Inbox"), 1);
    // A hide value of NULL counts as not hidden; a test for hide = 0 alone would lose this spot.
    addSpot(Base + 80, QStringLiteral("K1NUL"), QStringLiteral("Inbox"), QVariant());
    addSpot(Base + 90, QStringLiteral("W1DEL"), QStringLiteral("Deleted Spots"));
    addSpot(Base + 100, QVariant(), QStringLiteral("Inbox"), 0, QVariant());
    // Frequency 0 means that none is known, so the spot has no place on the canvas; the one after
    // it lies 9 kHz up, beyond the picture.
    addSpot(0, QStringLiteral("K1ZERO"), QStringLiteral("Inbox"));
    addSpot(Base + 900, QStringLiteral("K1FAR"), QStringLiteral("Inbox"));
    // The notice only asks for new labels. The events have to run and a tick has to follow before
    // the canvas is drawn again.
    g.SpotList->tell(SpotListState::SpectrumSpots);
    QCoreApplication::processEvents();
    tick();
    EXPECT_EQ(labelNames(),
              (QStringList{QStringLiteral("JA1ABC Japan at 1234 cq"),
                           QStringLiteral("VK2XX Japan at 1234 cq"), QStringLiteral("cq"),
                           QStringLiteral("K1NUL Japan at 1234 cq"), QStringLiteral("cq")}));
    const canvas::CanvasObject &first = w->Pic1->objects().first();
    // For the spot at the radio's own frequency: 273 * (1 - 10 / 280) is 263.25, cut to 263, less
    // 6 gives a top of 257.
    EXPECT_EQ(first.top, int(273 * (1 - 10.0 / 280)) - 6);
    EXPECT_EQ(first.text, QStringLiteral("< JA1ABC         "));

    // The tool tip names the spot under the pointer; a double click makes
    // its call the focus call (without the blank) and tunes to its height.
    w->Pic1_MouseAction(0, 5, first.top + 3);
    EXPECT_EQ(w->Pic1->toolTip(), QStringLiteral("JA1ABC Japan at 1234 cq"));
    // The first number is the kind of mouse action: 0 above was a move, 5 is the double click.
    w->Pic1_MouseAction(5, 5, first.top + 3);
    EXPECT_EQ(g.focus().call(), QStringLiteral("JA1ABC"));
    EXPECT_EQ(g.SpotList->takeSpotToSelect().call, QStringLiteral("JA1ABC"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("freq "))) << calls[0].toStdString();

    // No radio frequency: the canvas is left empty.
    WritableRig(g).lFrequency = 0;
    w->DrawSpotMarks();
    EXPECT_TRUE(labelNames().isEmpty());
}

TEST_F(SpectrumFixture, RadioReportsShowOnceAndCarryTheRttyOffset)
{
    open();
    int redraws = 0;
    // Counts the redraws: the second, equal report must cause none, or each poll of the radio
    // would paint the canvas again.
    QObject::connect(w->Pic1, &canvas::Pic::Repaint, [&redraws] { ++redraws; });
    w->cmnTavrix_NewFrequency(Base + 10);
    w->cmnTavrix_NewFrequency(Base + 10);
    EXPECT_EQ(w->MainFrequency->text(), FormatFrequency(Base + 10, g.FrequencyFormat));
    EXPECT_EQ(redraws, 1);

    bandPlan = QStringLiteral("RTTY");
    w->sMode = QStringLiteral("rtty");
    w->cmnTavrix_NewFrequency(1408000);
    // The offset of 2125 Hz becomes 212 steps of 10 Hz in whole numbers, so 1408000 is shown as
    // 1408212.
    EXPECT_EQ(w->lLastFrequency, 1408212);

    // The same raw split report as last shown is ignored.
    w->sMode = QStringLiteral("usb");
    w->lLastSplitFrequency = Base + 100;
    w->cmnTavrix_NewSplitFrequency(Base + 100);
    EXPECT_FALSE(w->bSplitChanged);
    // With this window number open the split report gets the RTTY offset too, although the mode is
    // "usb": 200 + 212 gives Base + 412.
    g.DigitalMode->setOpenWindow(1);
    w->cmnTavrix_NewSplitFrequency(Base + 200);
    EXPECT_TRUE(w->bSplitChanged);
    EXPECT_EQ(w->lNewSplitFrequency, Base + 412);
}

TEST_F(SpectrumFixture, ModeReportsSwapCwOnRadiosWithLowerSidebandCw)
{
    cwUsb = QStringLiteral("N");
    open();
    w->cmnTavrix_RigMode(QStringLiteral("CW"));
    EXPECT_EQ(w->sMode, QStringLiteral("cwr"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Spectrum Analyzer (CW-LSB)"));
    EXPECT_TRUE(w->bReversed);
    EXPECT_EQ(audio::audioSettings().scanDirection.load(), 1);
    EXPECT_TRUE(w->ScaleLSBVert->isVisibleTo(w.get()));
    EXPECT_FALSE(w->ScaleUSBVert->isVisibleTo(w.get()));

    // Changes what the radio table says, but not the report. The window compares the raw report
    // with the last one and ignores an equal one until activate() makes it take the mode afresh.
    cwUsb.clear();
    w->cmnTavrix_RigMode(QStringLiteral("CW"));
    EXPECT_EQ(w->sMode, QStringLiteral("cwr")); // the same report again: nothing
    w->activate();
    w->cmnTavrix_RigMode(QStringLiteral("CW"));
    EXPECT_EQ(w->sMode, QStringLiteral("cw"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Spectrum Analyzer (CW-USB)"));
}

TEST_F(SpectrumFixture, APitchToneBeyondSixteenBitsTakesThePitchMarkerAway)
{
    open();
    w->cmnTavrix_RigMode(QStringLiteral("CW"));
    ASSERT_EQ(w->sMode, QStringLiteral("cw"));
    w->tool(QStringLiteral("mar"))->trigger();
    ASSERT_TRUE(w->bMarkerOn);
    // The tone is 300 Hz and three times the pitch the radio reports.
    const struct
    {
        // The tone must fit into 16 signed bits. For 10822 it is 300 + 3 * 10822 = 32766 and fits;
        // 10823 gives 32769, above 32767. For -11023 it is -32769, one below the lowest value.
        qint16 pitch;
        bool shown;
    } cases[] = {{100, true}, {10823, false}, {10822, true}, {-11023, false}};
    // The order matters: a pitch that fits follows one that does not, so the marker is also seen
    // to come back.
    for (const auto &c : cases) {
        WritableRig(g).iCWPassivePitch = c.pitch;
        tick();
        EXPECT_EQ(audio::audioSettings().markerPosition.load() != 0, c.shown) << c.pitch;
    }
}

TEST_F(SpectrumFixture, TheTimerFollowsTheRadiosSplitAndTheMainWindow)
{
    open();
    // Split switched on at a one-receiver radio with no split frequency yet.
    w->lLastSplitFrequency = Base + 100;
    WritableRig(g).bSplitOn = true;
    tick();
    // The radio has one receiver and no split frequency, so the split starts at the main
    // frequency, and the main VFO is set to it as well.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("split %1").arg(Base),
                                  QStringLiteral("freq %1").arg(Base)}));
    EXPECT_TRUE(w->tool(QStringLiteral("spl"))->isChecked());
    EXPECT_TRUE(w->tool(QStringLiteral("rxb"))->isChecked());
    EXPECT_FALSE(g.SpectrumRx->onReceiverA());

    // The split read-out, also for the split frequency shown before.
    w->cmnTavrix_NewSplitFrequency(Base + 100);
    // Normally a report equal to the last one shown is ignored; this one counts because following
    // the radio into split made the window forget the value.
    EXPECT_TRUE(w->bSplitChanged);
    w->lLastFrequency = Base;
    w->lNewSplitFrequency = Base + 100;
    tick();
    // Read-out of the difference in Hz: (Base + 100 - Base) * 10 = 1000.
    EXPECT_EQ(w->CurrentSplit->text(), QStringLiteral("1000"));
    EXPECT_EQ(w->SplitFrequency->text(), FormatFrequency(Base + 100, g.FrequencyFormat));

    // Split off at the radio.
    WritableRig(g).bSplitOn = false;
    tick();
    EXPECT_FALSE(w->tool(QStringLiteral("spl"))->isChecked());
    EXPECT_TRUE(w->tool(QStringLiteral("rxa"))->isChecked());
    EXPECT_EQ(audio::audioSettings().linePosition.load(), 0);
    EXPECT_FALSE(g.Rig().bEndSplitPending); // the radio has already ended it
    // A split report that comes in after split has ended: the read-out must show 0 and not the
    // difference of -1000.
    w->bSplitChanged = true;
    w->lNewSplitFrequency = Base - 100;
    tick();
    EXPECT_EQ(w->CurrentSplit->text(), QStringLiteral(" 0"));

    // The frame minimized: frozen, and through ticks; restored: running.
    w->frameMinimized(true);
    tick();
    EXPECT_TRUE(audio::audioSettings().frozen.load());
    w->frameMinimized(false);
    EXPECT_FALSE(audio::audioSettings().frozen.load());

    // While spots are held only the first steps run.
    g.SpotList->setHold(true);
    WritableRig(g).bSplitOn = true;
    tick();
    // The held tick returned before the split was followed; the change is not lost, and the first
    // tick after the hold picks it up.
    EXPECT_FALSE(w->bSplitOn);
    g.SpotList->setHold(false);
    tick();
    EXPECT_TRUE(w->bSplitOn);

    // A split asked for from the popup and not yet reported stays shown.
    WritableRig(g).bSplitOn = false;
    tick();
    w->tool(QStringLiteral("puUSBSplit5"))->trigger();
    // Cleared so that the check after the tick shows whether the tick itself asked the radio to
    // end the split. The popup's request is still pending, so a radio that reports no split must
    // not be believed yet.
    WritableRig(g).bEndSplitPending = false;
    tick();
    EXPECT_TRUE(w->bSplitOn);
    EXPECT_FALSE(g.Rig().bEndSplitPending);
    WritableRig(g).lPendingSplit = 0;
    WritableRig(g).bSplitOn = true; // the radio's report
    tick();
    EXPECT_TRUE(w->tool(QStringLiteral("spl"))->isChecked());
    // A split asked for from the popup leaves the display on receiver A, while one first seen in
    // the radio's report turned it to B above.
    EXPECT_TRUE(w->tool(QStringLiteral("rxa"))->isChecked());

    // The split keys turned the display to receiver B: the window follows
    // at once, and its tick keeps it there.
    WritableRig(g).bSplitOn = false;
    tick();
    g.SpectrumRx->setOnReceiverA(false);
    // No tick lies between the change and this check: the window hears of it directly from
    // g.SpectrumRx.
    EXPECT_TRUE(w->tool(QStringLiteral("rxb"))->isChecked());
    EXPECT_FALSE(w->tool(QStringLiteral("rxa"))->isChecked());
    tick();
    EXPECT_TRUE(w->tool(QStringLiteral("rxb"))->isChecked());
    g.SpectrumRx->setOnReceiverA(true);
    EXPECT_TRUE(w->tool(QStringLiteral("rxa"))->isChecked());
}

TEST_F(SpectrumFixture, WithoutARadioTheWaterfallKeepsItsPicture)
{
    // With neither a radio nor a mode the window falls back to USB, as the title shows.
    WritableRig(g).sRigModel = QStringLiteral("none");
    WritableRig(g).sMode.clear();
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Spectrum Analyzer (USB)"));
    audio::CFft fft(audio::testing::N, audio::testing::Rate);
    const auto tone =
        audio::testing::monoBlock([](int n) { return audio::testing::sine(16000.0, 1000.0, n); });
    Feed(fft, tone);
    for (int i = 0; i < 5; ++i)
        tick();
    // These blocks must go on to the right of the first. A tick that reset the display would start
    // again at the left edge.
    for (int i = 0; i < 3; ++i)
        Feed(fft, tone);
    const QImage picture = w->Audio1->grab().toImage();
    const int h = w->Audio1->height();
    // The first column is still there after the ticks.
    EXPECT_NE(picture.pixel(0, h - 93) | 0xff000000u, 0xff000000u);
    EXPECT_NE(picture.pixel(6, h - 93) | 0xff000000u, 0xff000000u);
}

TEST_F(SpectrumFixture, ANewDeviceSettlesForASecondBeforeTheTickGoesOn)
{
    open();
    g.Spectrum.chooseDevice(7); // a device that does not exist
    // Serves as a mark: ticks held back while the device settles leave it on B, and the end of the
    // settling puts it back to A.
    g.SpectrumRx->setOnReceiverA(false);
    tick();
    EXPECT_EQ(audio::audioSettings().device.load(), 7);
    EXPECT_EQ(w->lDeviceInUse, 0);
    tick(); // no tick runs meanwhile
    EXPECT_FALSE(g.SpectrumRx->onReceiverA());
    // The settling runs in real time and not on the fixture's clock, so the event loop has to turn
    // here; 3000 ms leaves room for the one second it takes.
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->lDeviceInUse == 7; }, 3000));
    EXPECT_TRUE(g.SpectrumRx->onReceiverA());
    EXPECT_TRUE(w->tool(QStringLiteral("rxa"))->isChecked());
}

TEST_F(SpectrumFixture, TheGainSliderRunsFromEightHundredToOne)
{
    open();
    w->Slider1->setValue(10);
    EXPECT_EQ(audio::audioSettings().gainDivisor.load(), 1);
    w->Slider1->setValue(0);
    EXPECT_EQ(audio::audioSettings().gainDivisor.load(), 800);
    // Given position, position after the call, divisor. The function limits the position to 0 to
    // 10 and writes it back: -4 becomes 0 with divisor 800, and 11 becomes 10 with divisor 1.
    for (const auto &[given, taken, divisor] :
         {std::tuple{-4, 0, 800}, std::tuple{11, 10, 1}, std::tuple{1, 1, 410}}) {
        int position = given;
        w->ApplyGainSlider(position);
        EXPECT_EQ(position, taken);
        EXPECT_EQ(audio::audioSettings().gainDivisor.load(), divisor);
    }
    // A click on the slider gives the keys back to the labels.
    QApplication::setActiveWindow(w.get());
    w->Text1->setFocus();
    QTest::mouseClick(w->Slider1, Qt::LeftButton, {},
                      QPoint(w->Slider1->width() - 4, w->Slider1->height() / 2));
    EXPECT_TRUE(w->Pic1->hasFocus());
    w->Slider1->setValue(6);
    w->close();
    // The gain is stored when the window closes, not at each move of the slider.
    EXPECT_EQ(g.Spectrum.gain(), 6);
}

TEST_F(SpectrumFixture, PlacementIsKeptOnlyFromTheNormalState)
{
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("SpectrumTop"),
                     QStringLiteral("high"));
    open();
    // Text instead of a number: the default, a tenth of the main window down.
    EXPECT_EQ(w->y(), 1200 / 15);
    EXPECT_EQ(w->x(), 3000 / 15);
    // The default width of 9384 divided by 15 is 625.6, rounded to 626.
    EXPECT_EQ(w->width(), 626);

    w->showMaximized();
    Settle();
    w->close();
    // Closed while maximized, the window must not write its size: the unreadable text is still
    // there and no width was added.
    EXPECT_EQ(g.Settings->get(QStringLiteral("Settings"), QStringLiteral("SpectrumTop")),
              QStringLiteral("high"));
    EXPECT_FALSE(g.Settings->contains(QStringLiteral("Settings"), QStringLiteral("SpectrumWidth")));

    w.reset();
    open();
    w->setGeometry(90, 60, 600, 400);
    Settle();
    w->close();
    const QString s = QStringLiteral("Settings");
    // Stored values are pixels times 15; a width of 600 pixels is kept as 9000.
    EXPECT_EQ(g.Settings->get(s, QStringLiteral("SpectrumWidth")).toInt(), w->width() * 15);
    EXPECT_EQ(g.Settings->get(s, QStringLiteral("SpectrumHeight")).toInt(), w->height() * 15);
    EXPECT_EQ(g.Settings->get(s, QStringLiteral("SpectrumLeft")).toInt(), w->x() * 15);
    EXPECT_EQ(g.Settings->get(s, QStringLiteral("SpectrumTop")).toInt(), w->y() * 15);
}

TEST_F(SpectrumFixture, StoredPlacementNoWholeNumberHoldsOpensAtTheDefault)
{
    const QString s = QStringLiteral("Settings");
    // The first three parse as numbers that are not finite, the last two lie outside the 32-bit
    // range (-3000000000 is below -2147483648). Converting any of them to a whole number would
    // have no defined result.
    for (const char *stored : {"nan", "inf", "-inf", "1e12", "-3000000000"}) {
        // Written again in each round, because closing the window stores its valid placement over
        // them.
        for (const char *key : {"SpectrumTop", "SpectrumLeft", "SpectrumHeight", "SpectrumWidth"})
            g.Settings->save(s, QLatin1String(key), QLatin1String(stored));
        open();
        EXPECT_EQ(w->y(), 1200 / 15) << stored;
        EXPECT_EQ(w->x(), 3000 / 15) << stored;
        EXPECT_EQ(w->width(), std::lround(9384 / 15.0)) << stored;
        EXPECT_EQ(w->height(), std::lround((5950 + g.CaptionHeightDelta) / 15.0)) << stored;
        w->close();
        w.reset();
    }
}

TEST_F(SpectrumFixture, ResizingFreezesOnlyOnceActivated)
{
    // Built by hand and not with open(), which would activate the window and so end the state this
    // test is about.
    w = std::make_unique<Form1>(g, links());
    w->show();
    Settle();
    w->bLoading = true; // as before the first activation
    w->Audio1->Freeze();
    QResizeEvent resize(QSize(600, 380), w->size());
    QCoreApplication::sendEvent(w.get(), &resize);
    EXPECT_TRUE(audio::audioSettings().frozen.load()); // still loading: no thaw
    w->activate();
    // The same event as before, but after the activation: now a resize ends with the display
    // running again.
    QCoreApplication::sendEvent(w.get(), &resize);
    EXPECT_FALSE(audio::audioSettings().frozen.load());
    w->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([] { return audio::audioSettings().frozen.load(); }, 2000));
    w->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([] { return !audio::audioSettings().frozen.load(); }, 2000));
}

TEST(InputPicker, OffersTheInputsAndTellsWhichOneIsPicked)
{
    InputPicker p;
    QSignalSpy picked(&p, &InputPicker::picked);
    p.offer({QStringLiteral("Built-in Audio"), QStringLiteral("USB Audio CODEC")});
    EXPECT_TRUE(p.text()->text().contains(QStringLiteral("Pick the input")));
    ASSERT_TRUE(p.useButton()->isEnabled());
    p.inputBox()->setCurrentIndex(1);
    p.useButton()->click();
    ASSERT_EQ(picked.count(), 1);
    // The signal carries the position in the list just offered, so the second entry arrives as 1.
    EXPECT_EQ(picked[0][0].toInt(), 1);
    // The same list again keeps the operator's choice in the box.
    p.offer({QStringLiteral("Built-in Audio"), QStringLiteral("USB Audio CODEC")});
    EXPECT_EQ(p.inputBox()->currentIndex(), 1);
    p.offer({});
    EXPECT_FALSE(p.useButton()->isEnabled());
}

// Letters typed into the input box pick an input: they tune nothing, while
// the same letters anywhere else in the window stay its commands.
TEST_F(SpectrumFixture, LettersTypedIntoTheInputBoxAreNoCommands)
{
    audio::CAudioCtrl::setInputLister([] { return QList<QAudioDevice>{QAudioDevice()}; });
    // The only input on offer has position 0, so number 4 does not exist and the window has to
    // ask; the one entry in the list is what makes the box usable.
    g.Spectrum.chooseDevice(4);
    open();
    tick();
    auto *picker = w->findChild<InputPicker *>();
    ASSERT_TRUE(picker && picker->isVisible());
    ASSERT_TRUE(picker->inputBox()->isEnabled());
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }, 5000));
    picker->inputBox()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), picker->inputBox());
    for (const Qt::Key key : {Qt::Key_U, Qt::Key_D})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u'|').toStdString();
    // The box must keep the focus as well; had the window taken it at a letter, the next one would
    // have run as a command.
    EXPECT_EQ(QApplication::focusWidget(), picker->inputBox());

    // The counter-check: the same U outside the box still steps up by 200.
    w->Text1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U);
    EXPECT_TRUE(calls.contains(QStringLiteral("freq %1").arg(Base + 200)))
        << calls.join(u'|').toStdString();
}

// Esc closing one of the window's pop-up menus comes up in the window: the
// program-wide keys, which take Esc as the end of the CW being sent, never
// hear it; the window's own Esc still reaches them.
TEST_F(SpectrumFixture, EscClosingAPopUpMenuIsNoEscOfTheWindow)
{
    open();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->setFocus();
    QMenu *menu = w->band(QStringLiteral("CWUSBPopup"));
    ASSERT_TRUE(menu);
    menu->popup(w->mapToGlobal(QPoint(10, 10)));
    calls.clear();
    ASSERT_TRUE(velorin::testing::EscapeClosesMenu(*menu));
    // The entry Esc leaves at the program-wide handler: code 27 without a shift state.
    const QString escape = QStringLiteral("global 27 0");
    EXPECT_FALSE(calls.contains(escape)) << calls.join(u',').toStdString();
    // Shows that the handler does hear an Esc pressed in the window, so its absence above is due
    // to the menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(calls.contains(escape)) << calls.join(u',').toStdString();
}
