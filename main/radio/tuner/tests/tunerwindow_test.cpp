#include "main/radio/tuner/tunerwindow.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/tracecapture.h"
#include "main/radio/tuner/tunerlogic.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/hovertip.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::radio::tuner;

namespace {

// The links as the test sets them; an empty one does nothing.
struct TestTunerLinks final : TunerLinks
{
    struct
    {
        std::function<void(qint32 frequency)> setFrequencyDirect;
        std::function<void(qint32 frequency)> setSplitFrequencyDirect;
        std::function<bool(QKeyEvent &event)> keyPressed;
        std::function<bool(QKeyEvent &event)> keyReleased;
        std::function<bool()> checkForDualRx;
        std::function<void(const QString &value)> setRxDual;
        std::function<bool()> modemWindowActive;
        std::function<void()> stopSubRxWatch;
        std::function<void()> moveOutside;
        std::function<qint16()> beaconBaseSlot;
        std::function<void(qint16 offset)> setBeaconBandOffset;
        std::function<QString(qint16 slot, qint16 field)> beaconData;
        std::function<void(const QString &timeServer)> startTimeFind;
        std::function<bool()> online;
    } on;
    void setFrequencyDirect(qint32 frequency) override
    {
        if (on.setFrequencyDirect)
            on.setFrequencyDirect(frequency);
    }
    void setSplitFrequencyDirect(qint32 frequency) override
    {
        if (on.setSplitFrequencyDirect)
            on.setSplitFrequencyDirect(frequency);
    }
    bool keyPressed(QKeyEvent &event) override
    {
        return on.keyPressed ? on.keyPressed(event) : false;
    }
    bool keyReleased(QKeyEvent &event) override
    {
        return on.keyReleased ? on.keyReleased(event) : false;
    }
    bool checkForDualRx() override { return on.checkForDualRx ? on.checkForDualRx() : false; }
    void setRxDual(const QString &value) override
    {
        if (on.setRxDual)
            on.setRxDual(value);
    }
    bool modemWindowActive() override
    {
        return on.modemWindowActive ? on.modemWindowActive() : false;
    }
    void stopSubRxWatch() override
    {
        if (on.stopSubRxWatch)
            on.stopSubRxWatch();
    }
    void moveOutside() override
    {
        if (on.moveOutside)
            on.moveOutside();
    }
    qint16 beaconBaseSlot() override { return on.beaconBaseSlot ? on.beaconBaseSlot() : qint16(); }
    void setBeaconBandOffset(qint16 offset) override
    {
        if (on.setBeaconBandOffset)
            on.setBeaconBandOffset(offset);
    }
    QString beaconData(qint16 slot, qint16 field) override
    {
        return on.beaconData ? on.beaconData(slot, field) : QString();
    }
    void startTimeFind(const QString &timeServer) override
    {
        if (on.startTimeFind)
            on.startTimeFind(timeServer);
    }
    bool online() override { return on.online ? on.online() : false; }
};

// A Tuner on its own global state, recording what it sends to the radio.
struct TunerFixture : ::testing::Test
{
    Globals g;
    std::vector<qint32> sent, splitSent;
    std::unique_ptr<TunerWindow> w;

    void SetUp() override
    {
        g.Tuner.setTunerToolbarStatus(QStringLiteral("1,-1,-1,1,-1,-1,1,-1,-1"));
        g.Tuner.setTunerShowToolbars(true);
        g.Tuner.setTunerSize(1);
        WritableRig(g).lFrequency = 1402500;
        open();
    }
    void open()
    {
        TestTunerLinks links;
        links.on.setFrequencyDirect = [this](qint32 f) { sent.push_back(f); };
        links.on.setSplitFrequencyDirect = [this](qint32 f) { splitSent.push_back(f); };
        links.on.modemWindowActive = [this] { return g.DigitalMode->windowActive(); };
        w = std::make_unique<TunerWindow>(g, std::make_unique<TestTunerLinks>(links), false);
    }
    int bandspreadLeft() const
    {
        return w->Pic3->ObjectLeft(w->Pic3->ObjectIndex(QStringLiteral("bmpPointer")));
    }
    bool checked(const char *tool) const { return w->tool(QLatin1String(tool))->isChecked(); }
    // The shown button the operator presses for a tool.
    QToolButton *button(const char *name) const
    {
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->defaultAction() == w->tool(QLatin1String(name)) && b->isVisible())
                return b;
        return nullptr;
    }
    int coverageLeft() const
    {
        return w->Pic2->ObjectLeft(w->Pic2->ObjectIndex(QStringLiteral("bmpPointer")));
    }
    // A shown Tuner whose coverage dial has no overlay or marker.
    bool showPlainDial()
    {
        SessionOverlays() = {};
        g.Tuner.setForm4HamBands(false);
        open();
        w->show();
        return QTest::qWaitForWindowExposed(w.get());
    }
};

} // namespace

TEST_F(TunerFixture, DialClicksTuneAndRememberTheBand)
{
    WritableRig(g).bModemTuning = true; // a modem window tuned last
    w->coverageMouse(3, 200, 60);       // segment 2
    EXPECT_FALSE(g.Rig().bModemTuning) << "the operator tunes from the dial";
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back(), 84600);
    EXPECT_EQ(g.Rig().lPendingFrequency, 84600);
    EXPECT_TRUE(g.Rig().bEndSplitPending);

    w->coverageMouse(3, 200, 371); // below the dial: only the pointer moves
    EXPECT_EQ(sent.size(), 1u);

    w->PlaceCoveragePointer(1402500);
    EXPECT_TRUE(checked("pad14"));
    WritableRig(g).bModemTuning = true;
    w->bandspreadMouse(3, 300, 20);
    EXPECT_FALSE(g.Rig().bModemTuning);
    EXPECT_EQ(sent.back(), 1425000);
    EXPECT_EQ(g.LastBandFrequency[4], 1425000);
    EXPECT_EQ(bandspreadLeft(), 298);

    WritableRig(g).lFrequency = 0; // no radio: the bandspread dial ignores clicks
    w->bandspreadMouse(3, 100, 20);
    EXPECT_EQ(sent.back(), 1425000);
}

TEST_F(TunerFixture, TypedFrequenciesAndRefusedTexts)
{
    w->FreqLabel->setText(QStringLiteral("14025."));
    w->mainEntry();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 1402500);

    // An older waiting target is not sent for a text the rule refuses, and
    // it stays waiting.
    WritableRig(g).lPendingFrequency = 700000;
    sent.clear();
    for (const char *bad : {"14.025", "abc", "1.2.3.4", "99999999999."}) {
        w->FreqLabel->setText(QLatin1String(bad));
        w->mainEntry();
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(g.Rig().lPendingFrequency, 700000);
    // A frequency of 0 or below takes it back.
    for (const char *none : {"", "0", ".", "-1"}) {
        SCOPED_TRACE(none);
        WritableRig(g).lPendingFrequency = 700000;
        w->FreqLabel->setText(QLatin1String(none));
        w->mainEntry();
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(g.Rig().lPendingFrequency, 0);
    }

    w->SplitFrequencyLabel->setText(QStringLiteral("14.026."));
    w->subEntry();
    ASSERT_EQ(splitSent.size(), 1u);
    EXPECT_EQ(splitSent.back(), 1402600);
    EXPECT_EQ(g.Rig().lPendingSplit, 0);
}

// A context menu opened over a frequency box and closed again is no entry:
// the caret stays, and the next digit typed goes after the frequency instead
// of over it.
TEST_F(TunerFixture, AContextMenuOverAFrequencyBoxKeepsTheCaret)
{
    ASSERT_TRUE(showPlainDial());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    for (QLineEdit *box : {w->FreqLabel, w->SplitFrequencyLabel}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(velorin::testing::TypedAcrossContextMenu(box, QStringLiteral("14025"),
                                                           QStringLiteral("0")),
                  QStringLiteral("140250"));
    }
}

TEST_F(TunerFixture, WheelStepsByWholeNotches)
{
    w->PlaceCoveragePointer(1402500);
    w->wheel(120, false);
    EXPECT_EQ(sent.back(), 1402600);
    w->wheel(120, true);
    EXPECT_EQ(sent.back(), 1403600);
    w->wheel(-120, false);
    EXPECT_EQ(sent.back(), 1403500);
    const size_t before = sent.size();
    w->wheel(-40, false); // part of a notch downwards: nothing, and never upwards
    EXPECT_EQ(sent.size(), before);
    w->wheel(-80, false);
    EXPECT_EQ(sent.back(), 1403400);
}

// The wheel as the operator turns it over the window: a dial not placed yet
// sends nothing but lands on 20 m, and each step leaves the pixel it reached
// for the coverage dial's next placement.
TEST_F(TunerFixture, WheelOverTheWindowFromAnUnplacedDialAndThePixelItLeaves)
{
    WritableRig(g).lFrequency = 0;
    open(); // no radio frequency: neither dial placed
    ASSERT_EQ(w->iBandspreadBand, 0);
    const auto turn = [this](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.get(), &e);
    };
    turn(120, Qt::NoModifier);
    EXPECT_TRUE(sent.empty()) << "no origin yet: nothing to tune";
    EXPECT_EQ(w->iBandspreadBand, 20);
    const int left = bandspreadLeft();
    turn(120, Qt::NoModifier);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back(), (13950 + left + 2 + 1) * 100);
    EXPECT_EQ(w->lPointerPixel, left + 3);
    turn(-120, Qt::ShiftModifier);
    EXPECT_EQ(sent.back(), (13950 + left + 3 - 10) * 100);
    EXPECT_EQ(w->lPointerPixel, left + 3 - 10);
}

// At the edge of the bandspread's band the wheel stops: it never tunes the
// radio past it, nor on to the 20 m dial the placement falls back to.
TEST_F(TunerFixture, WheelStopsAtTheEdgeOfTheBandspreadsBand)
{
    const struct
    {
        qint32 edge; // 10 Hz
        int band;
        int outward; // wheel travel of a notch past the edge
    } cases[] = {{755000, 40, 120}, {1860000, 17, 120}, {695000, 40, -120}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edge);
        w->PlaceCoveragePointer(c.edge);
        ASSERT_EQ(w->iBandspreadBand, c.band);
        sent.clear();
        for (int i = 0; i < 2; ++i) {
            QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, c.outward),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.get(), &e);
        }
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(w->iBandspreadBand, c.band);
        w->wheel(-c.outward, false);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.back(), c.edge - (c.outward > 0 ? 100 : -100));
    }
}

TEST_F(TunerFixture, TickFollowsTheRadio)
{
    WritableRig(g).lFrequency = 705000;
    WritableRig(g).sMode = QStringLiteral("LSB");
    w->tick();
    EXPECT_EQ(w->FreqLabel->text(), FormatFrequency(705000, g.FrequencyFormat));
    EXPECT_TRUE(checked("pad7"));
    EXPECT_FALSE(checked("pad14"));
    EXPECT_TRUE(checked("padLSBx"));
    EXPECT_FALSE(checked("padUSBx"));
    EXPECT_TRUE(checked("splitNone"));

    // While spots are held nothing follows.
    g.SpotList->setHold(true);
    WritableRig(g).lFrequency = 1410000;
    w->tick();
    EXPECT_EQ(w->FreqLabel->text(), FormatFrequency(705000, g.FrequencyFormat));
    g.SpotList->setHold(false);
    WritableRig(g).sMode = QStringLiteral("SSB");
    w->tick();
    EXPECT_FALSE(checked("padLSBx"));
    EXPECT_TRUE(checked("pad14"));
}

TEST_F(TunerFixture, ModePadsShowTheModemWindowThenTheRadioAgain)
{
    WritableRig(g).sMode = QStringLiteral("USB");
    w->tick();
    EXPECT_TRUE(checked("padUSBx"));

    WritableRig(g).iModemWindow = 1;
    g.DigitalMode->setWindowActive(true);
    w->tick();
    w->tick();
    EXPECT_TRUE(checked("padRTTY"));
    EXPECT_FALSE(checked("padUSBx"));

    // The modem window closed, the radio still in USB: the pads follow it again.
    WritableRig(g).iModemWindow = 0;
    g.DigitalMode->setWindowActive(false);
    w->tick();
    EXPECT_TRUE(checked("padUSBx"));
    EXPECT_FALSE(checked("padRTTY"));
}

TEST_F(TunerFixture, KeypadLeavesRequests)
{
    w->keypadCommand(QStringLiteral("pad1"));
    EXPECT_EQ(g.Rig().lPendingFrequency, 180000);
    EXPECT_TRUE(sent.empty());
    g.LastBandFrequency[0] = 183500;
    w->keypadCommand(QStringLiteral("pad1"));
    EXPECT_EQ(g.Rig().lPendingFrequency, 183500);

    WritableRig(g).lFrequency = 1420000;
    w->keypadCommand(QStringLiteral("padUSBx"));
    EXPECT_EQ(g.Rig().sNewMode, QStringLiteral("usb"));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 1420000);

    WritableRig(g).lFrequency = 1400000;
    w->keypadCommand(QStringLiteral("splitM1"));
    ASSERT_FALSE(splitSent.empty());
    EXPECT_EQ(splitSent.back(), 1399900);

    w->iBandspreadIndex = 28;
    w->bandStep(QStringLiteral("cUp"));
    EXPECT_EQ(w->iBandspreadIndex, 29);
    w->bandStep(QStringLiteral("cUp"));
    EXPECT_EQ(w->iBandspreadIndex, 29);
    w->bandStep(QStringLiteral("cDown"));
    EXPECT_EQ(sent.back(), 14750500);
    EXPECT_EQ(g.Rig().lPendingFrequency, 0);
}

// The step past the last segment names none: what the radio is asked is the
// target still waiting, and the wait ends.
TEST_F(TunerFixture, SegmentStepPastTheLastPassesOnTheWaitingTarget)
{
    const struct
    {
        int clickX, clickY; // a coverage click before the step, or none
        qint32 passed;
    } cases[] = {{200, 60, 84600}, {-1, -1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.passed);
        WritableRig(g).lPendingFrequency = 0;
        if (c.clickX >= 0)
            w->coverageMouse(3, c.clickX, c.clickY);
        w->iBandspreadIndex = 28;
        sent.clear();
        w->bandStep(QStringLiteral("cUp"));
        EXPECT_EQ(w->iBandspreadIndex, 29);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.back(), c.passed);
        EXPECT_EQ(g.Rig().lPendingFrequency, 0);
    }
}

// A key pressed on any of the window's controls reaches the window's keys
// once, going down and coming up.
TEST_F(TunerFixture, TheWindowsKeysActOnceOnEveryControl)
{
    int down = 0, up = 0;
    TestTunerLinks links;
    links.on.keyPressed = [&](QKeyEvent &e) {
        down += e.key() == Qt::Key_F12 ? 1 : 0;
        return false;
    };
    links.on.keyReleased = [&](QKeyEvent &e) {
        up += e.key() == Qt::Key_F12 ? 1 : 0;
        return false;
    };
    w = std::make_unique<TunerWindow>(g, std::make_unique<TestTunerLinks>(links), false);
    w->show();
    QApplication::setActiveWindow(w.get());
    for (const char *name : {"Command1", "FreqLabel", "Text1"}) {
        SCOPED_TRACE(name);
        auto *control = w->findChild<QWidget *>(QLatin1String(name));
        ASSERT_TRUE(control);
        control->setFocus();
        down = up = 0;
        QTest::keyClick(control, Qt::Key_F12);
        EXPECT_EQ(down, 1);
        EXPECT_EQ(up, 1);
    }
}

// The size button in focus takes Space and Return as a button does: each
// steps the window to its next size, once.
TEST_F(TunerFixture, SpaceOrReturnOnTheFocusedSizeButtonStepsTheSize)
{
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(key));
        const qint16 before = w->iTunerSize;
        w->Command3->setFocus();
        ASSERT_TRUE(w->Command3->hasFocus());
        QTest::keyClick(w->Command3, key);
        EXPECT_EQ(w->iTunerSize, before >= 3 ? 1 : before + 1);
        EXPECT_FALSE(w->Command3->isDown());
    }
}

TEST_F(TunerFixture, SizesAndToolbarPlacementPersist)
{
    qint16 mode = 5;
    w->ApplyTunerSize(mode);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(g.Tuner.tunerSize(), 1);
    EXPECT_FALSE(g.Tuner.tunerSizeSmall());
    w->stepSize(true);
    EXPECT_TRUE(g.Tuner.tunerSizeSmall());
    w->stepSize(true);
    EXPECT_TRUE(g.Tuner.tunerMeterOnly());
    w->stepSize(true);
    EXPECT_EQ(w->iTunerSize, 1);

    w.reset();
    g.Tuner.setTunerToolbarStatus(QStringLiteral("2,5,6,3,-1,-1,4,0,0"));
    open();
    EXPECT_TRUE(w->bNoPadInArea1);
    EXPECT_EQ(w->toolBarArea(w->padKeyPad), Qt::BottomToolBarArea);
    w->close();
    EXPECT_EQ(g.Tuner.tunerToolbarStatus(), QStringLiteral("2,5,6,3,-1,-1,4,0,0"));

    g.Tuner.setTunerToolbarStatus(QStringLiteral("garbage"));
    open();
    w->close();
    EXPECT_EQ(g.Tuner.tunerToolbarStatus(), QStringLiteral("1,0,0,1,0,0,1,0,0"));
}

// Reset Toolbars from the Tuner's menu brings the hidden pads back to the
// top row; the close then stores each pad's second position value as 0 and
// keeps its first.
TEST_F(TunerFixture, ResetToolbarsDocksThePadsAndKeepsTheirFirstPositionValue)
{
    w.reset();
    g.Tuner.setTunerToolbarStatus(QStringLiteral("2,5,6,3,7,8,4,9,9"));
    g.Tuner.setTunerShowToolbars(false);
    g.Tuner.setTunerSize(3);
    g.Tuner.showLayout(false, true);
    open();
    ASSERT_EQ(w->iTunerSize, 3);
    ASSERT_TRUE(w->bNoPadInArea1);
    ASSERT_FALSE(w->padKeyPad->isVisibleTo(w.get()));
    const int withoutPadRow = w->height();

    w->puRightMenu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->puRightMenu->isVisible(); }, 5000));
    EXPECT_FALSE(checked("tbToolbars"));
    w->tool(QStringLiteral("tbrReset"))->trigger();
    w->puRightMenu->close();

    EXPECT_TRUE(g.Tuner.tunerShowToolbars());
    EXPECT_FALSE(w->bNoPadInArea1);
    EXPECT_TRUE(checked("tbToolbars"));
    for (QToolBar *bar : {w->padKeyPad, w->padSplit, w->padMode}) {
        EXPECT_EQ(w->toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_TRUE(bar->isVisibleTo(w.get()));
    }
    // The meter-only layout again, now with the pad row.
    EXPECT_EQ(w->iTunerSize, 3);
    EXPECT_EQ(w->height() - withoutPadRow, int(std::lround(425 / 15.0)));
    w->close();
    EXPECT_EQ(g.Tuner.tunerToolbarStatus(), QStringLiteral("1,5,0,1,7,0,1,9,0"));
}

namespace {

// A Tuner with a beacon clock that answers from a small table.
struct BeaconTuner : TunerFixture
{
    std::vector<qint16> offsets;
    int timeFinds = 0;
    bool online = false; // the program is online and no web request failed
    QStringList timeServers;
    qint16 baseSlot = 3;

    void SetUp() override
    {
        g.Tuner.setTunerToolbarStatus(QStringLiteral("1,-1,-1,1,-1,-1,1,-1,-1"));
        g.Tuner.setTunerShowToolbars(true);
        g.Tuner.setTunerSize(1);
        WritableRig(g).lFrequency = 1402500;
        SessionOverlays() = {};
        TestTunerLinks links;
        links.on.setFrequencyDirect = [this](qint32 f) { sent.push_back(f); };
        links.on.beaconBaseSlot = [this] { return baseSlot; };
        links.on.setBeaconBandOffset = [this](qint16 o) { offsets.push_back(o); };
        links.on.beaconData = [](qint16 slot, qint16 field) {
            return QStringLiteral("S%1F%2").arg(slot).arg(field);
        };
        links.on.startTimeFind = [this](const QString &server) {
            ++timeFinds;
            timeServers << server;
        };
        links.on.online = [this] { return online; };
        w = std::make_unique<TunerWindow>(g, std::make_unique<TestTunerLinks>(links), false);
    }
};

} // namespace

TEST_F(BeaconTuner, AMarkerClickFollowsTheBeaconsOfItsBand)
{
    w->overlayTool(QStringLiteral("cBeacons"));
    ASSERT_TRUE(checked("cBeacons"));
    EXPECT_EQ(timeFinds, 0) << "no clock sync unless online and asked for";
    w->coverageMouse(3, 341 + 8, 200 + 6); // beacon18 marker
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 1811000);
    EXPECT_TRUE(w->bBeaconMode);
    EXPECT_TRUE(g.SpotList->beaconWatch());
    EXPECT_EQ(w->iBeaconBand, 17);
    EXPECT_EQ(offsets.back(), 17);
    EXPECT_EQ(w->Label4->text(), QStringLiteral("S20F1 S20F2")) << "base slot 3 + 17";

    // The clock moves on: before, now and after; slots wrap at 1 and 18.
    const struct
    {
        const char *slot, *before, *now, *after;
    } changes[] = {{"5", "S4F1", "4X6TU Israel (5)", "S6F1"},
                   {" 1 ", "S18F1", "4X6TU Israel (1)", "S2F1"},
                   {"18", "S17F1", "4X6TU Israel (18)", "S1F1"}};
    for (const auto &c : changes) {
        w->BeaconChange(QLatin1String(c.slot), QStringLiteral("4X6TU"), QStringLiteral("Israel"));
        EXPECT_EQ(w->Label6->text(), QLatin1String(c.before)) << c.slot;
        EXPECT_EQ(w->Label4->text(), QLatin1String(c.now)) << c.slot;
        EXPECT_EQ(w->Label7->text(), QLatin1String(c.after)) << c.slot;
    }
    // While the beacon is watched, a frequency change keeps the caption and
    // the tick keeps the clock on the band.
    WritableRig(g).lFrequency = 1811000;
    w->tick();
    EXPECT_EQ(w->Label4->text(), QStringLiteral("4X6TU Israel (18)"));
    EXPECT_EQ(offsets.back(), 17);

    // A new local time from the web server sets the band again.
    offsets.clear();
    w->cmnWeb_NewLocalTime(QStringLiteral("0"));
    EXPECT_TRUE(offsets.empty());
    w->cmnWeb_NewLocalTime(QStringLiteral("43200"));
    EXPECT_EQ(offsets, std::vector<qint16>{17});

    // A click elsewhere ends the watch; the next change clears the captions.
    w->coverageMouse(3, 200, 60);
    EXPECT_FALSE(g.SpotList->beaconWatch());
    WritableRig(g).lFrequency = 84600;
    w->tick();
    EXPECT_TRUE(w->Label4->text().isEmpty());
    w->BeaconChange(QStringLiteral("6"), QStringLiteral("VE8AT"), QStringLiteral("Canada"));
    EXPECT_TRUE(w->Label4->text().isEmpty());
    EXPECT_TRUE(w->Label6->text().isEmpty());
    EXPECT_TRUE(w->Label7->text().isEmpty());
}

TEST_F(BeaconTuner, TheBeaconsToolSetsTheClockOnlyOnlineAndWhenAsked)
{
    const struct
    {
        bool online, enabled, atBeacon;
        int finds;
    } cases[] = {{true, true, true, 1},
                 {false, true, true, 0},
                 {true, false, true, 0},
                 {true, true, false, 0}};
    for (const auto &c : cases) {
        SessionOverlays() = {};
        timeFinds = 0;
        online = c.online;
        g.TimeAutoUpdate = c.enabled;
        g.TimeAtBeacon = c.atBeacon;
        w->overlayTool(QStringLiteral("cBeacons")); // on
        w->overlayTool(QStringLiteral("cBeacons")); // off: never a sync
        EXPECT_EQ(timeFinds, c.finds) << c.online << c.enabled << c.atBeacon;
        EXPECT_FALSE(checked("cBeacons"));
    }
}

TEST_F(BeaconTuner, TheClockSyncNamesTheTimeServerOfTheSettings)
{
    online = true;
    g.TimeAutoUpdate = g.TimeAtBeacon = true;
    velorin::testing::TempFolder settings;
    for (const QString &named : {QString(), QStringLiteral("ntp.example.org")}) {
        g.Settings =
            std::make_shared<SettingsStore>(settings.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TimeServer"), named);
        timeServers.clear();
        w->overlayTool(QStringLiteral("cBeacons")); // on
        w->overlayTool(QStringLiteral("cBeacons")); // off
        EXPECT_EQ(timeServers,
                  QStringList{named.isEmpty() ? QStringLiteral("pool.ntp.org") : named});
    }
    g.Settings.reset();
}

// The ham-band and broadcast overlays lie over the coverage scale: the
// scale stays readable beneath them.
TEST_F(TunerFixture, OverlaysLeaveTheScaleShowing)
{
    const auto whitePixels = [this] {
        const QImage shown = w->Pic2->RenderImage();
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                n += shown.pixel(x, y) == qRgb(255, 255, 255);
        return n;
    };
    g.Tuner.setForm4HamBands(false);
    w->show();
    w->PlaceCoveragePointer(1402500);
    const int plain = whitePixels();
    ASSERT_GT(plain, 1000);
    w->overlayTool(QStringLiteral("cHamBands"));
    w->overlayTool(QStringLiteral("cBroadcast"));
    ASSERT_TRUE(g.Tuner.form4HamBands());
    const int covered = whitePixels();
    EXPECT_GT(covered, plain * 9 / 10);
    EXPECT_LE(covered, plain);
}

// A place of 0 was never kept: the window opens centred on the main
// window's width and 500 twips from the top; a kept place stands.
TEST_F(TunerFixture, AnUnkeptPlaceCentresOnTheMainWindow)
{
    struct Case
    {
        qint32 left, top;
        QPoint expected; // x < 0: the left the window was given
    };
    g.MainWindowWidth = 1200 * 15;
    for (const Case &c : {Case{0, 0, {-1, 500 / 15}}, Case{150, 0, {40, 500 / 15}},
                          Case{0, 300, {-1, 70}}, Case{150, 300, {40, 70}}}) {
        g.Tuner.placeAt(c.left, c.top);
        open();
        w->move(40, 70);
        w->show();
        const int centred = (1200 - w->width()) / 2;
        EXPECT_EQ(w->pos(), QPoint(c.expected.x() < 0 ? centred : c.expected.x(), c.expected.y()))
            << c.left << "," << c.top;
        // Shown again (restored from the taskbar), it keeps its place.
        w->move(60, 80);
        w->hide();
        w->show();
        EXPECT_EQ(w->pos(), QPoint(60, 80));
    }
}

// The load shows the busy pointer while it builds the dials, and leaves
// the normal one.
// With tracing on, the window's making, then its load, is traced.
TEST_F(TunerFixture, TheMakingAndTheLoadAreTraced)
{
    const velorin::testing::TraceCapture trace;
    w.reset();
    open();
    EXPECT_EQ(trace.lines().filter(QStringLiteral("uner")),
              (QStringList{QStringLiteral("Tuner initialize"), QStringLiteral("Tuner Load"),
                           QStringLiteral("End tuner load")}));
}

TEST_F(TunerFixture, TheLoadShowsTheBusyPointerAndLeavesTheNormalOne)
{
    // Records the pointer while the window gets its controls.
    struct LoadWatch final : QObject
    {
        QList<bool> busy;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::ChildAdded &&
                watched->objectName() == QLatin1String("Tuner"))
                busy << (QApplication::overrideCursor() &&
                         QApplication::overrideCursor()->shape() == Qt::WaitCursor);
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    open();
    qApp->removeEventFilter(&watch);
    ASSERT_FALSE(watch.busy.isEmpty());
    EXPECT_FALSE(watch.busy.contains(false));
    EXPECT_FALSE(QApplication::overrideCursor());
}

// A typed frequency tunes on Enter or when the focus moves on to another
// control of the Tuner, never when the operator clicks into another window.
TEST_F(TunerFixture, TypedFrequenciesTuneOnEnterOrAMoveWithinTheTuner)
{
    struct Box
    {
        QLineEdit *TunerWindow::*box;
        std::vector<qint32> TunerFixture::*sentTo;
        const char *text;
        qint32 frequency;
    };
    const Box boxes[] = {
        {&TunerWindow::FreqLabel, &TunerFixture::sent, "14025.", 1402500},
        {&TunerWindow::SplitFrequencyLabel, &TunerFixture::splitSent, "14.026.", 1402600}};
    QWidget elsewhere;
    auto *other = new QLineEdit(&elsewhere);
    elsewhere.show();
    w->show();
    for (const Box &b : boxes) {
        QLineEdit *box = w.get()->*b.box;
        std::vector<qint32> &to = this->*b.sentTo;
        SCOPED_TRACE(box->objectName().toStdString());
        to.clear();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QLatin1String(b.text));
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        other->setFocus();
        EXPECT_TRUE(to.empty()) << "another window took the focus";

        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        box->setFocus();
        w->Command3->setFocus(); // another control of the Tuner
        ASSERT_EQ(to.size(), 1u);
        EXPECT_EQ(to.back(), b.frequency);

        box->setFocus();
        EXPECT_EQ(to.size(), 1u) << "the focus came back";
        QTest::keyPress(box, Qt::Key_Return);
        ASSERT_EQ(to.size(), 2u);
        EXPECT_EQ(to.back(), b.frequency);
        QTest::keyRelease(box, Qt::Key_Return);
    }
}

// Enter on a box whose text is 0 or below (or empty) while a target still
// waits: the target is taken back, so neither the key's release nor the
// radio's next report tunes to it; a refused text leaves it waiting.
TEST_F(TunerFixture, EnterOnAFrequencyOfNoughtTakesBackTheWaitingTarget)
{
    struct Case
    {
        QLineEdit *TunerWindow::*box;
        qint32 CurrentRadio::*pending;
        const char *text;
        qint32 left; // what waits afterwards
    };
    const Case cases[] = {
        {&TunerWindow::FreqLabel, &CurrentRadio::lPendingFrequency, "0", 0},
        {&TunerWindow::FreqLabel, &CurrentRadio::lPendingFrequency, "-1", 0},
        {&TunerWindow::FreqLabel, &CurrentRadio::lPendingFrequency, "", 0},
        {&TunerWindow::FreqLabel, &CurrentRadio::lPendingFrequency, "14.025", 700000},
        {&TunerWindow::SplitFrequencyLabel, &CurrentRadio::lPendingSplit, ".", 0},
        {&TunerWindow::SplitFrequencyLabel, &CurrentRadio::lPendingSplit, "abc", 700000}};
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The poll has shown the radio: it leaves the boxes alone from now on.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->FreqLabel->text() == FormatFrequency(1402500, g.FrequencyFormat); }));
    for (const Case &c : cases) {
        QLineEdit *box = w.get()->*c.box;
        SCOPED_TRACE(box->objectName().toStdString() + " " + c.text);
        box->setFocus(); // leaving the other box may tune: that is not this case
        box->clear();
        QTest::keyClicks(box, QLatin1String(c.text));
        WritableRig(g).lPendingFrequency = 0;
        WritableRig(g).lPendingSplit = 0;
        WritableRig(g).*c.pending = 700000;
        sent.clear();
        splitSent.clear();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(g.Rig().*c.pending, c.left);
        // The main box's release sends what still waits, as every key's does.
        const std::vector<qint32> expected =
            c.pending == &CurrentRadio::lPendingFrequency && c.left > 0
                ? std::vector<qint32>{c.left}
                : std::vector<qint32>{};
        EXPECT_EQ(sent, expected);
        EXPECT_TRUE(splitSent.empty());
        WritableRig(g).*c.pending = 0;
    }
}

// Each layout gives the names of the boxes, the beacon caption and the pads
// their own font sizes.
TEST_F(TunerFixture, LayoutsSetTheLabelAndPadFontSizes)
{
    struct Size
    {
        int tunerSize;
        const char *control;
        double points;
    };
    const Size sizes[] = {{1, "Label2", 14},   {1, "Label3", 10},  {1, "Label5", 8},
                          {1, "padKeyPad", 8}, {1, "padSplit", 8}, {1, "padMode", 8},
                          {3, "Label2", 14},   {3, "Label3", 10}};
    for (const Size &s : sizes) {
        SCOPED_TRACE(std::string(s.control) + " in size " + std::to_string(s.tunerSize));
        g.Tuner.setTunerSize(s.tunerSize);
        open();
        auto *c = w->findChild<QWidget *>(QLatin1String(s.control));
        ASSERT_TRUE(c);
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), s.points);
    }
}

// The operator's bandspread picture is found in the pictures folder the
// program makes, whatever the letter case of the folder and the file.
TEST_F(TunerFixture, TheOwnBandspreadPictureIsFoundInAnyLetterCase)
{
    const BandspreadSegment *twenty = BandspreadSegmentForCode(20);
    ASSERT_TRUE(twenty);
    const char *spellings[] = {"BMPs/bandspread%1.bmp", "bmps/bandspread%1.bmp",
                               "BMPS/BandSpread%1.BMP"};
    for (const char *spelling : spellings) {
        SCOPED_TRACE(spelling);
        velorin::testing::TempFolder data;
        const QString file = data.file(QString::fromLatin1(spelling).arg(twenty->name));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QImage own(600, 50, QImage::Format_RGB32);
        own.fill(Qt::magenta);
        ASSERT_TRUE(own.save(file, "BMP"));
        g.DataPath = data.path();
        open();
        const QImage shown = w->Pic3->bitmap(QStringLiteral("bandspread"));
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixelColor(300, 40), QColor(Qt::magenta));
    }
}

// A key held down repeats its press, and the window system sends a release
// with every repeat: the window acts once, on the key's own release, as the
// operator let go of it only once.
TEST_F(TunerFixture, AHeldKeyActsOnceOnItsRelease)
{
    int releases = 0;
    TestTunerLinks links;
    links.on.setFrequencyDirect = [this](qint32 f) { sent.push_back(f); };
    links.on.keyReleased = [&](QKeyEvent &) {
        ++releases;
        return false;
    };
    w = std::make_unique<TunerWindow>(g, std::make_unique<TestTunerLinks>(links), false);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->iPointerSegment = 2;
    w->iPointerOffset = 200;
    w->Text1->setFocus();
    auto send = [](QEvent::Type type, Qt::Key key, bool repeat) {
        QWidget *at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(at, &e);
    };
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_F1}) {
        SCOPED_TRACE(int(key));
        sent.clear();
        releases = 0;
        send(QEvent::KeyPress, key, false);
        for (int i = 0; i < 3; ++i) {
            send(QEvent::KeyRelease, key, true);
            send(QEvent::KeyPress, key, true);
        }
        send(QEvent::KeyRelease, key, false);
        EXPECT_EQ(releases, 1);
        // The arrow tunes and the waiting target is sent once; F1 sends the
        // target once.
        EXPECT_EQ(sent.size(), key == Qt::Key_Down ? 2u : 1u);
    }
    EXPECT_EQ(w->iPointerSegment, 3);
    WritableRig(g).lPendingFrequency = 0;
}

// With tool tips off no tool of the pads and dial bars shows a tip, not
// even its caption; with them on each tool shows its own.
TEST_F(TunerFixture, ToolTipsOffLeaveEveryToolbarWithoutTips)
{
    for (const bool tips : {true, false}) {
        SCOPED_TRACE(tips);
        g.DisplayToolTips = tips;
        open();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        for (QWidget *bar : std::initializer_list<QWidget *>{w->padKeyPad, w->padSplit, w->padMode,
                                                             w->ActiveBar2, w->ActiveBar3}) {
            SCOPED_TRACE(bar->objectName().toStdString());
            for (QAction *a : bar->actions()) {
                QToolButton *button = nullptr;
                for (QToolButton *b : bar->findChildren<QToolButton *>())
                    if (b->defaultAction() == a)
                        button = b;
                ASSERT_NE(button, nullptr);
                if (button->isVisible())
                    EXPECT_EQ(velorin::testing::HoverTip(*button), tips ? a->toolTip() : QString())
                        << a->objectName().toStdString();
            }
        }
    }
}

// A right click on a pad band opens the Tuner's own menu and no other: the
// pads are shown and hidden through its "Toolbars" command and its setting.
TEST_F(TunerFixture, ARightClickOnAPadOpensOnlyTheTunersMenu)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto shownMenus = [] {
        QStringList shown;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu *>(t) && t->isVisible())
                shown << t->objectName();
        return shown;
    };
    for (QToolBar *bar : {w->padKeyPad, w->padSplit, w->padMode}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        // The band's free end, past its last tool.
        const QRect last = bar->actionGeometry(bar->actions().last());
        const QPoint free(std::min(bar->width() - 2, last.right() + 2), bar->height() / 2);
        ASSERT_TRUE(bar->childAt(free) == nullptr);
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, bar->mapTo(w.get(), free));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->puRightMenu->isVisible(); }, 5000));
        EXPECT_EQ(shownMenus(), QStringList{QStringLiteral("puRightMenu")});
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMenu *>(t))
                m->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownMenus().isEmpty(); }, 5000));
    }
    EXPECT_TRUE(w->padKeyPad->isVisible());
}

// A press on the window's own surface opens the Tuner's menu, with any
// button; a press on one of its labels is the label's and opens nothing.
TEST_F(TunerFixture, OnlyAPressOnTheWindowsOwnSurfaceOpensItsMenu)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QWidget *area = w->centralWidget();
    ASSERT_TRUE(area);
    for (QLabel *label : {w->Label2, w->Label3, w->Label5}) {
        SCOPED_TRACE(label->objectName().toStdString());
        ASSERT_TRUE(label->isVisible());
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            QTest::mouseClick(w->windowHandle(), button, {},
                              label->mapTo(w.get(), label->rect().center()));
            EXPECT_FALSE(w->puRightMenu->isVisible());
            w->puRightMenu->close();
        }
    }
    // A free spot of the surface, between the controls.
    QPoint free(-1, -1);
    for (int y = 2; y < area->height() && free.x() < 0; y += 4)
        for (int x = 2; x < area->width() && free.x() < 0; x += 4)
            if (!area->childAt(x, y))
                free = QPoint(x, y);
    ASSERT_GE(free.x(), 0);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, area->mapTo(w.get(), free));
    EXPECT_TRUE(w->puRightMenu->isVisible());
    w->puRightMenu->close();
}

// The dial's tools stand uncovered in every layout that shows their bar,
// and a click on each reaches its handler: flags, checked states, the
// focus box and the band steps.
TEST_F(TunerFixture, EveryDialToolIsShownAndActsOnItsClick)
{
    ASSERT_TRUE(showPlainDial());
    const auto uncovered = [this](const char *name) {
        QToolButton *b = button(name);
        if (!b)
            return false;
        QWidget *area = w->centralWidget();
        QWidget *top = area->childAt(b->mapTo(area, b->rect().center()));
        return top == b || b->isAncestorOf(top);
    };
    for (const qint16 layout : {qint16(2), qint16(1)}) {
        qint16 size = layout;
        w->ApplyTunerSize(size);
        for (const char *name : {"cUp", "cDown"})
            EXPECT_TRUE(uncovered(name)) << name << " in layout " << layout;
    }
    for (const char *name : {"cHamBands", "cBroadcast", "cAll", "cWWV", "cBeacons", "cClear"})
        EXPECT_TRUE(uncovered(name)) << name;

    ASSERT_EQ(w->iBandspreadIndex, 5);
    QTest::mouseClick(button("cDown"), Qt::LeftButton);
    EXPECT_EQ(w->iBandspreadIndex, 4);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 1010000);
    QTest::mouseClick(button("cUp"), Qt::LeftButton);
    EXPECT_EQ(w->iBandspreadIndex, 5);
    EXPECT_EQ(sent.back(), 1400000);

    struct Step
    {
        const char *click;
        bool hamBands, broadcast, wwv, beacons;
    } steps[] = {{"cBroadcast", false, true, false, false}, {"cBeacons", false, true, false, true},
                 {"cWWV", false, true, true, true},         {"cHamBands", true, true, true, true},
                 {"cClear", false, false, false, false},    {"cAll", true, true, true, true},
                 {"cBeacons", true, true, true, false},     {"cAll", true, true, true, true},
                 {"cAll", true, true, true, true},          {"cClear", false, false, false, false}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.click);
        w->Pic2->setFocus();
        QTest::mouseClick(button(s.click), Qt::LeftButton);
        EXPECT_EQ(g.Tuner.form4HamBands(), s.hamBands);
        EXPECT_EQ(SessionOverlays().broadcast, s.broadcast);
        EXPECT_EQ(SessionOverlays().wwv, s.wwv);
        EXPECT_EQ(SessionOverlays().beacons, s.beacons);
        EXPECT_EQ(checked("cHamBands"), s.hamBands);
        EXPECT_EQ(checked("cBroadcast"), s.broadcast);
        EXPECT_EQ(checked("cWWV"), s.wwv);
        EXPECT_EQ(checked("cBeacons"), s.beacons);
        EXPECT_EQ(w->Pic2->ObjectIndex(QStringLiteral("beacon14")) > 0, s.beacons);
        EXPECT_EQ(w->Pic2->ObjectIndex(QStringLiteral("wwv1")) > 0, s.wwv);
        // Each marker once, the pointer last: a group shown again is not doubled.
        EXPECT_EQ(w->Pic2->ObjectCount(), 1 + (s.wwv ? 5 : 0) + (s.beacons ? 5 : 0));
        EXPECT_EQ(w->Pic2->ObjectName(w->Pic2->ObjectCount()), QStringLiteral("bmpPointer"));
        EXPECT_EQ(w->focusWidget(), w->Text1);
    }
    SessionOverlays() = {};
}

// Showing or hiding markers puts the pointer back where it stood: on the
// frequency the radio reported, or where the operator clicked.
TEST_F(TunerFixture, MarkerToolsLeaveTheCoveragePointerWhereItStood)
{
    ASSERT_TRUE(showPlainDial());
    // 14.025 MHz is pixel 186 of segment 5; the pointer's left is 2 less.
    EXPECT_EQ(coverageLeft(), 184) << "as the window opens";
    for (const char *tool : {"cWWV", "cBeacons", "cAll", "cClear", "cWWV"}) {
        SCOPED_TRACE(tool);
        QTest::mouseClick(button(tool), Qt::LeftButton);
        EXPECT_EQ(coverageLeft(), 184);
    }
    w->PlaceCoveragePointer(705000); // pixel 252 of segment 4
    QTest::mouseClick(button("cBeacons"), Qt::LeftButton);
    EXPECT_EQ(coverageLeft(), 250);
    QTest::mouseClick(w->Pic2, Qt::LeftButton, {}, QPoint(300, 160));
    const int clicked = coverageLeft();
    QTest::mouseClick(button("cWWV"), Qt::LeftButton);
    EXPECT_EQ(coverageLeft(), clicked);
    SessionOverlays() = {};
}

// A click on the coverage dial repaints it without a highlight; the segment
// clicked is lit by the repaint that follows, such as the radio's report.
TEST_F(TunerFixture, ACoverageClickLightsItsSegmentAtTheNextRepaint)
{
    ASSERT_TRUE(showPlainDial());
    // Red label pixels of a segment's strip, away from the pointer at x.
    const auto litPixels = [this](int segment, int pointerX) {
        const CoverageScale &s = CoverageScales()[size_t(segment - 1)];
        const QImage shown = w->Pic2->RenderImage();
        int n = 0;
        const QRect strip =
            QRect(s.stripX, s.stripY, s.stripWidth, s.stripHeight).intersected(shown.rect());
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                n += std::abs(x - pointerX) > 10 && c.red() > c.green() + 60;
            }
        return n;
    };
    w->PlaceCoveragePointer(1402500);
    ASSERT_GT(litPixels(5, 186), 0) << "the segment of the frequency is lit";

    QTest::mouseClick(w->Pic2->viewport(), Qt::LeftButton, {}, QPoint(200, 60));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back(), 84600);
    EXPECT_EQ(w->iDialSegment, 2);
    EXPECT_EQ(litPixels(5, 200), 0);
    EXPECT_EQ(litPixels(2, 200), 0) << "the click's own repaint lights nothing";

    w->PlaceCoveragePointer(84600);
    EXPECT_GT(litPixels(2, 200), 0);
}
