// The program on a radio simulated on a pseudo-terminal: it follows and tunes
// the radio, switches radios, sets one up and keys it.
#include "main/app/stationservices.h"
#include "main/app/tests/programhome.h"
#include "main/app/tests/wiredstart.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/popups/tests/shownpopup.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/tests/testdesktop.h"
#include "main/mainwindow/tests/testvoiceoutput.h"
#include "main/mainwindow/tests/ticktesting.h"
#include "main/mainwindow/windowopener.h"
#include "main/modes/rtty/rttywindows.h"
#include "main/radio/config/expresssetup.h"
#include "main/radio/config/notresponding.h"
#include "main/radio/config/radiosettings.h"
#include "main/radio/morse/morsewindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigconnector.h"
#include "main/radio/tests/busspy.h"
#include "main/radio/tuner/tunerwindow.h"
#include "main/website/instantwebwindow.h"
#include "tavrixproxy.h"
#include "testsupport/kenwoodonpty.h"
#include "testsupport/modalanswer.h"
#include "testsupport/privatebus.h"
#include "testsupport/refusedport.h"
#include "testsupport/tempfolder.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>
#include <cmath>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::ReplaceTickRequest;
using velorin::testing::TempFolder;
using velorin::testing::TestClockOf;

// The program with radios A and B on a radio simulated on a pseudo-terminal:
// it follows the radio from start-up, switches antennas and relay by band,
// tunes, parks while a contact is entered, and sets up radio B after a
// toolbar selection once the retry time has come.
TEST(WiredStartup, FollowsTheRadioTunesItAndSwitchesRadiosFromTheToolbar)
{
    REQUIRE_CLEAN_SESSION_BUS();
    // The spy hears the radio server's calls on the session bus only.
    const radio::RadioRoad road(radio::RadioRoad::Bus);
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    SettingsStore &store = *start.g.Settings;
    for (const char *letter : {"A", "B"}) {
        const QString section = QStringLiteral("Rig") + QLatin1String(letter);
        auto key = [letter](const char *name) {
            return QLatin1String(name) + QLatin1String(letter);
        };
        store.save(section, key("CurrentRig"), QStringLiteral("TS-2000"));
        store.save(section, key("CurrentRigManufacturer"), 2);
        store.save(section, key("RigPort"), sim.rigEnd());
        store.save(section, key("RigBaud"), QStringLiteral("9600"));
    }
    store.save(QStringLiteral("Settings"), QStringLiteral("RigNowOn"), QStringLiteral("A"));
    store.save(QStringLiteral("Settings"), QStringLiteral("LPTControlParms"),
               QStringLiteral("ON|1|LPT1:"));
    store.save(QStringLiteral("Settings"), QStringLiteral("ExpressSetupOff"),
               QStringLiteral("True"));
    store.sync();
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    ASSERT_TRUE(TribanderOnRotor(start.g.AntennasDb, QStringLiteral("15R"),
                                 QStringLiteral("PstRotator"), QStringLiteral("none")));
    BusSpy spy;
    ASSERT_TRUE(spy.ready());

    // Start-up: the radio is set up by the tick and followed in the pane.
    const Globals &g = start.g;
    auto ticksUntil = [&start](const std::function<bool()> &done) {
        return start.ticksUntil(done);
    };
    EXPECT_TRUE(start.comesReady());
    // In the operator's style, a first start's points.
    EXPECT_TRUE(ticksUntil([&] {
        return start.window->statusPanes().paneText(MainStatusBar::Frequency) ==
               QStringLiteral("A = 14.025.00     M = USB");
    })) << start.window->statusPanes().paneText(MainStatusBar::Frequency).toStdString();

    // A dial change at the radio, into another band.
    radio.frequencyHz = 21025000;
    EXPECT_TRUE(ticksUntil([&] { return g.Rig().lFrequency == 2102500; }));
    EXPECT_TRUE(spy.waitForCall(QStringLiteral("SetBandRelay(15M,1)")));
    EXPECT_EQ(g.Antennas.rxAntennaDescription(), QStringLiteral("Tribander"));
    EXPECT_EQ(g.Antennas.rotorNumber(), 1);
    EXPECT_TRUE(spy.calls().contains(QStringLiteral("RotorInit(PstRotator)")));

    // A direct tune; then, while a contact is entered, only a parked one.
    radio::RadioControl &control = *start.services->radio;
    control.SetFrequencyDirect(1403000);
    EXPECT_TRUE(ticksUntil([&] { return radio.frequencyHz == 14030000 && radio.modeDigit == 3; }))
        << radio.frequencyHz << " " << radio.modeDigit;
    start.g.focus().setContactInProgress(true);
    control.SetFrequencyDirect(1410000);
    EXPECT_EQ(g.Rig().lParkedFrequency, 1410000);
    start.g.focus().setContactInProgress(false);
    EXPECT_EQ(spy.calls().filter(QStringLiteral("SetBandRelay(15M")).size(), 1);

    // No Radio: the pane no longer shows the frequency of the radio left,
    // however many ticks pass.
    start.window->commandBars().action(1068)->trigger();
    for (int i = 0; i < 3; ++i)
        start.window->tick().Timer1_Timer();
    EXPECT_EQ(start.window->statusPanes().paneText(MainStatusBar::Frequency),
              QStringLiteral("Frequency Waiting..."));

    // Radio B from the toolbar: set up once the retry time has come.
    qint64 steady = 1000;
    TestClockOf(start.window->tick()).on.monotonicSeconds = [&steady] { return steady; };
    start.window->commandBars().action(1065)->trigger();
    EXPECT_EQ(g.Rig().sRadioLetter, QStringLiteral("B"));
    start.window->tick().Timer1_Timer();
    control.server()->GetVersion().waitForFinished();
    EXPECT_TRUE(spy.waitFor(QStringLiteral("GetVersion")));
    EXPECT_FALSE(spy.calls().contains(QStringLiteral("SetSelectedRigNumber(B)")))
        << "not before the retry time";
    steady += 6;
    EXPECT_TRUE(ticksUntil([&] { return g.Rig().bRadioOK; }));
    EXPECT_TRUE(spy.calls().contains(QStringLiteral("SetSelectedRigNumber(B)")));
    start.window->close();
}

namespace {

// The test below on one road to the radio server.
void FollowARadioThatStopsAndAnswersAgain(radio::RadioRoad::Road way)
{
    REQUIRE_CLEAN_SESSION_BUS();
    BusSpy spy(QStringLiteral("org.quorvane.Tavrix"), way);
    ASSERT_TRUE(spy.ready());
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    start.radioA(sim.rigEnd());
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    const Globals &g = start.g;
    const auto pane = [&] { return start.window->statusPanes().paneText(MainStatusBar::Radio); };
    const auto picture = [&] {
        return start.window->statusPanes().panePicture(MainStatusBar::Radio);
    };
    int prompts = 0;
    RadioFake(*start.window).on.rigNotResponding = [&] { ++prompts; };
    ASSERT_TRUE(start.comesReady());
    ASSERT_TRUE(start.ticksUntil([&] {
        return g.Rig().bRadioOK && pane() == QStringLiteral("Rig A Online");
    })) << pane().toStdString();
    const qsizetype levels = radio.received.count("SM0;");
    ASSERT_TRUE(start.ticksUntil([&] { return radio.received.count("SM0;") >= levels + 2; }));
    EXPECT_EQ(spy.calls(QStringLiteral("GetSignalLevel")).isEmpty(), way != radio::RadioRoad::Bus);

    // No retry comes due while the radio is away: only the server's word counts.
    qint64 steady = 1000;
    TestClockOf(start.window->tick()).on.monotonicSeconds = [&steady] { return steady; };
    radio.silent = true;
    ASSERT_TRUE(start.ticksUntil([&] { return !g.Rig().bRadioOK; }));
    EXPECT_NE(pane(), QStringLiteral("Rig A Online"));
    EXPECT_EQ(picture(), PanePicture::Off) << "no green dot beside a fault";
    ASSERT_TRUE(start.ticksUntil([&] { return prompts > 0; })) << "the operator is asked";

    radio.frequencyHz = 7025000;
    radio.silent = false;
    EXPECT_TRUE(start.ticksUntil([&] {
        return pane() == QStringLiteral("Rig A Online") && g.Rig().lFrequency == 702500;
    })) << pane().toStdString();
    EXPECT_EQ(picture(), PanePicture::On);

    // Radio A picked again: set up again, and followed as before.
    start.window->commandBars().action(1064)->trigger();
    steady += 6;
    radio.frequencyHz = 14074000;
    EXPECT_TRUE(start.ticksUntil([&] {
        return pane() == QStringLiteral("Rig A Online") && g.Rig().lFrequency == 1407400;
    })) << pane().toStdString();
    start.window->close();
}

} // namespace

// The radio stops answering, then answers again: the window follows the
// radio server both ways at once, without waiting for a retry, and picking
// the radio again brings it back on line. So it goes on the server's lane and
// on its private socket alone, where the frequency handler's signal-level
// requests reach the radio without crossing the session bus, and on the
// session bus.
TEST(WiredStartup, TheRadioPaneFollowsARadioThatStopsAndAnswersAgain)
{
    for (const radio::RadioRoad::Road way : radio::RadioRoad::All) {
        SCOPED_TRACE(radio::RadioRoad::name(way));
        FollowARadioThatStopsAndAnswersAgain(way);
    }
}

// At exit a radio left in CW is asked for USB when its set-up says so, and
// left alone when it does not.
TEST(WiredStartup, ARadioLeftInCwGoesToUsbAtExitOnlyWhenItsSetUpAsks)
{
    for (const bool switchOff : {true, false}) {
        REQUIRE_CLEAN_SESSION_BUS();
        WiredStart start;
        SimulatedKenwood sim(start.home.path());
        ASSERT_TRUE(sim.ready());
        KenwoodSimulator &radio = sim.radio();
        start.radioA(sim.rigEnd());
        start.g.Settings->save(QStringLiteral("RigA"), QStringLiteral("NoCWOnExitA"),
                               switchOff ? QStringLiteral("True") : QStringLiteral("False"));
        start.window->load();
        ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
        const Globals &g = start.g;
        ASSERT_TRUE(start.comesReady());
        radio.modeDigit = 3; // CW at the radio
        ASSERT_TRUE(start.ticksUntil([&] { return g.Rig().bRadioOK && g.Rig().sMode == "cw"; }))
            << g.Rig().sMode.toStdString();
        start.window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return start.window->isHidden(); }, kWaitMs));
        if (switchOff)
            EXPECT_TRUE(QTest::qWaitFor([&] { return radio.modeDigit == 2; }, kWaitMs));
        else
            EXPECT_FALSE(QTest::qWaitFor([&] { return radio.modeDigit != 3; }, 1500))
                << radio.modeDigit;
    }
}

// After the RTTY window has gone, the mode the radio reports is the mode:
// the window's tuning must not keep turning every frequency report of a
// radio switched to CW back into the RTTY mode the contacts would be logged
// with.
TEST(WiredStartup, TheRadiosCwStaysTheModeOnceTheRttyWindowHasClosed)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    radio.frequencyHz = 14080000; // the RTTY segment of 20 m
    start.radioA(sim.rigEnd());
    // fldigi is not started, and the window looks for it on a port this
    // test holds, where nobody answers.
    const velorin::testing::RefusedPort noFldigi;
    ASSERT_NE(noFldigi.port(), 0);
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("FldigiPort"),
                           qint32(noFldigi.port()));
    velorin::testing::TestDesktopOf(*start.window).on.startProgram = [](const QString &) {
        return false;
    };
    velorin::testing::TestDesktopOf(*start.window).on.startProgramWith =
        [](const QString &, const QStringList &) { return false; };
    ASSERT_TRUE(start.loadsReadyWithNoWindows());
    const Globals &g = start.g;
    // The first report takes the band plan's mode to the radio.
    ASSERT_TRUE(start.ticksUntil([&] { return radio.modeDigit == 6 && g.Rig().bRadioOK; }))
        << radio.modeDigit;

    start.g.UseMMTTY.choose(1);
    radio.received.clear();
    ASSERT_TRUE(start.window->OpenRTTY());
    modes::rtty::Form400 *rtty = modes::rtty::LoadedRttyWindow(start.window->opener());
    ASSERT_TRUE(rtty);
    auto *host = qobject_cast<QMdiSubWindow *>(rtty->parentWidget());
    ASSERT_TRUE(host);
    start.window->activateWindow();
    host->setFocus();
    rtty->activateWindow();
    ASSERT_TRUE(
        start.ticksUntil([&] { return g.Rig().bModemTuning && g.Rig().iModemWindow == 1; }));
    host->close();
    ASSERT_TRUE(start.ticksUntil([&] { return g.Rig().iModemWindow == 0; }));
    // The opening's mode command has reached the radio and polls follow it.
    ASSERT_TRUE(start.ticksUntil([&] {
        const qsizetype sent = radio.received.lastIndexOf("MD6;");
        return sent >= 0 && radio.received.mid(sent).count("FA;") >= 2;
    })) << radio.received.left(600).constData();

    // The operator turns the radio to CW and works on there.
    TavrixProxy *server = start.services->radio->server();
    ASSERT_TRUE(server);
    QSignalSpy modes(server, &TavrixProxy::RigMode);
    QSignalSpy reports(server, &TavrixProxy::NewFrequency);
    radio.modeDigit = 3;
    ASSERT_TRUE(start.ticksUntil([&] {
        return !modes.isEmpty() && modes.last().at(0).toString() == QLatin1String("cw");
    })) << modes.size()
        << " " << g.Rig().sMode.toStdString() << " " << radio.modeDigit;
    const qsizetype seen = reports.size();
    ASSERT_TRUE(start.ticksUntil([&] { return reports.size() >= seen + 3; }));
    EXPECT_EQ(g.Rig().sMode, QStringLiteral("cw"));
    start.window->close();
}

// A voice keyer key with the radio in CW sends the stored CW message and
// plays nothing; with a recording missing it plays nothing either. Neither
// may leave the keyer armed, or the next clip on the same player would key
// the transmitter.
TEST(WiredStartup, AVoiceKeyerKeyThatPlaysNothingLeavesTheTransmitterAlone)
{
    for (const bool cw : {true, false}) {
        SCOPED_TRACE(cw ? "CW at the radio" : "no recording");
        REQUIRE_CLEAN_SESSION_BUS();
        WiredStart start;
        SimulatedKenwood sim(start.home.path());
        ASSERT_TRUE(sim.ready());
        KenwoodSimulator &radio = sim.radio();
        start.radioA(sim.rigEnd());
        start.g.Settings->save(QStringLiteral("RigA"), QStringLiteral("PTTControlA"), 1);
        ASSERT_TRUE(start.loadsReady());
        Globals &g = start.g;
        if (cw) {
            QDir(g.DataPath).mkpath(QStringLiteral("audio"));
            QFile file(g.DataPath + QStringLiteral("/audio/F3.mp3"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("ID3");
        }
        radio.modeDigit = cw ? 3 : 2;
        const QString mode = cw ? QStringLiteral("cw") : QStringLiteral("usb");
        ASSERT_TRUE(start.ticksUntil([&] { return g.Rig().bRadioOK && g.Rig().sMode == mode; }))
            << g.Rig().sMode.toStdString();
        QStringList played;
        velorin::testing::UseTestVoiceOutput(*start.window).on.voicePlay =
            [&played](const QString &file) { played << file; };
        QAction *f3 = start.window->commandBars().action(1155);
        ASSERT_TRUE(f3);
        f3->trigger();
        EXPECT_TRUE(played.isEmpty());
        EXPECT_FALSE(g.Switches->voiceKeyerActive());
        EXPECT_FALSE(f3->isChecked());
        // A clip the operator plays on the window's player.
        start.window->reportVoicePlayback(true);
        EXPECT_FALSE(start.services->radio->bPTT);
        start.window->reportVoicePlayback(false);
        start.window->close();
    }
}

// The bars' two Stop commands end a voice keyer message as Esc does: the
// player stops and the transmitter is let go, even while the player has not
// yet said that it plays.
TEST(WiredStartup, TheBarsStopCommandsEndAVoiceKeyerMessageAndItsTransmit)
{
    for (const int stop : {1163, 1164}) {
        SCOPED_TRACE(stop);
        REQUIRE_CLEAN_SESSION_BUS();
        WiredStart start;
        SimulatedKenwood sim(start.home.path());
        ASSERT_TRUE(sim.ready());
        start.radioA(sim.rigEnd());
        start.g.Settings->save(QStringLiteral("RigA"), QStringLiteral("PTTControlA"), 1);
        ASSERT_TRUE(start.loadsReady());
        Globals &g = start.g;
        QDir(g.DataPath).mkpath(QStringLiteral("audio"));
        QFile file(g.DataPath + QStringLiteral("/audio/F3.mp3"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID3");
        file.close();
        sim.radio().modeDigit = 2;
        ASSERT_TRUE(start.ticksUntil([&] { return g.Rig().bRadioOK && g.Rig().sMode == "usb"; }))
            << g.Rig().sMode.toStdString();
        int stops = 0;
        velorin::testing::TestVoiceOutput &voice =
            velorin::testing::UseTestVoiceOutput(*start.window);
        voice.on.voiceStop = [&stops] { ++stops; };
        radio::RadioControl &radio = *start.services->radio;
        for (const bool begun : {true, false}) {
            start.window->commandBars().action(1155)->trigger();
            ASSERT_TRUE(g.Switches->voiceKeyerActive());
            if (begun) {
                start.window->reportVoicePlayback(true);
                ASSERT_TRUE(radio.bPTT);
            }
            start.window->commandBars().action(stop)->trigger();
            EXPECT_FALSE(radio.bPTT);
            EXPECT_FALSE(g.Switches->voiceKeyerActive());
            EXPECT_FALSE(start.window->voiceMessageUnderway());
            // Nothing is left armed for the player's next sound.
            start.window->reportVoicePlayback(true);
            EXPECT_FALSE(radio.bPTT);
            start.window->reportVoicePlayback(false);
        }
        EXPECT_EQ(stops, 2);
        start.window->close();
    }
}

// The command states' slice B question: its answer changes only with a radio
// set up again or the program's own SmartSDRUseTX, so the refresh the main
// tick makes every ten ticks asks the radio server once, and again only after
// the radio is set up again.
TEST(WiredStartup, TheCommandStatesAskAboutSliceBOncePerRadioSetUp)
{
    REQUIRE_CLEAN_SESSION_BUS();
    BusSpy spy;
    ASSERT_TRUE(spy.ready());
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    start.radioA(sim.rigEnd());
    ASSERT_TRUE(start.loadsReady());
    const Globals &g = start.g;
    qint64 steady = 1000;
    TestClockOf(start.window->tick()).on.monotonicSeconds = [&steady] { return steady; };
    ASSERT_TRUE(start.ticksUntil([&] { return g.Rig().bRadioOK; }));
    const auto questions = [&] { return spy.calls(QStringLiteral("SmartSDRUsingSliceB")).size(); };
    const auto answered = [&] {
        return spy.answered().count(QStringLiteral("SmartSDRUsingSliceB"));
    };
    int refreshes = 0;
    QObject::connect(&start.window->tick(), &MainTick::refreshCommandStates, &start.window->tick(),
                     [&refreshes] { ++refreshes; });
    // Refreshes until the set-up's own changes have been heard and answered;
    // then the next ones, each after the last question's answer, ask nothing.
    const auto settles = [&] {
        const int from = refreshes;
        return start.ticksUntil(
            [&] { return refreshes >= from + 3 && questions() > 0 && answered() == questions(); });
    };
    const auto asksNoMore = [&] {
        const qsizetype asked = questions();
        const int from = refreshes;
        EXPECT_TRUE(start.ticksUntil([&] { return refreshes >= from + 4; }));
        return questions() == asked;
    };
    ASSERT_TRUE(settles());
    const qsizetype first = questions();
    EXPECT_TRUE(asksNoMore()) << questions() - first << " more questions";

    // Radio A picked again: set up again, the answer is asked again, and then
    // no more.
    start.window->commandBars().action(1064)->trigger();
    steady += 6;
    ASSERT_TRUE(start.ticksUntil([&] { return questions() > first && g.Rig().bRadioOK; }));
    ASSERT_TRUE(settles());
    EXPECT_TRUE(asksNoMore()) << questions() << " questions";
    start.window->close();
}

// Without a radio there is nothing to switch back: the exit sends no mode,
// and the mode the program kept (a CW frequency from the Tuner) stays.
TEST(WiredStartup, WithoutARadioTheExitAsksNoModeFromTheServer)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.g.Settings->save(QStringLiteral("RigA"), QStringLiteral("NoCWOnExitA"),
                           QStringLiteral("True"));
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("RigNowOn"),
                           QStringLiteral("A"));
    ASSERT_TRUE(start.loadsReadyWithNoWindows());
    const Globals &g = start.g;
    ASSERT_EQ(g.Rig().sRigModel, QStringLiteral("none"));
    ASSERT_TRUE(g.Rig().bNoCWOnExit);
    ASSERT_TRUE(start.services->radio->server()) << "the radio server runs without a radio";
    start.services->radio->requests().modeKnown(QStringLiteral("cw"));
    start.window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return start.window->isHidden(); }, kWaitMs));
    EXPECT_EQ(g.Rig().sMode, QStringLiteral("cw"));
}

// "Radio Pause" pauses the radio: while nothing may poll it (the FCC data
// conversion holds the radio off), the radio server sends the radio nothing,
// and the polling comes back with the pane.
TEST(WiredStartup, RadioPauseStopsTheServersPollingOfTheRadio)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    start.radioA(sim.rigEnd());
    ASSERT_TRUE(start.loadsReady());
    const auto pane = [&] { return start.window->statusPanes().paneText(MainStatusBar::Radio); };
    ASSERT_TRUE(start.ticksUntil([&] { return pane() == QStringLiteral("Rig A Online"); }))
        << pane().toStdString();

    start.g.RadioServer->setPollingOn(false);
    ASSERT_TRUE(start.ticksUntil([&] { return pane() == QStringLiteral("Radio Pause"); }));
    // The radio's start-up exchange, which the pause does not hold back, is
    // through: its status read is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.radio().received.endsWith("IF;"); }, kWaitMs))
        << sim.radio().received.constData();
    sim.radio().received.clear();
    QElapsedTimer paused;
    paused.start();
    while (paused.elapsed() < 2000) {
        start.window->tick().Timer1_Timer();
        QTest::qWait(100); // a paused server sends nothing that could fence the window
    }
    EXPECT_TRUE(sim.radio().received.isEmpty()) << sim.radio().received.constData();

    start.g.RadioServer->setPollingOn(true);
    EXPECT_TRUE(start.ticksUntil([&] {
        return pane() == QStringLiteral("Rig A Online") && !sim.radio().received.isEmpty();
    })) << pane().toStdString();
    start.window->close();
}

// An outside program (gdbus) watches and drives the radio through External:
// the radio's reports reach it as events, its SetFrequency tunes the radio.
TEST(WiredStartup, ExternalReportsAndTunesTheRadioForOutsidePrograms)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    start.radioA(sim.rigEnd());
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    ASSERT_TRUE(start.comesReady());
    const Globals &g = start.g;
    ASSERT_TRUE(start.ticksUntil([&] { return g.Rig().bRadioOK; }));
    EXPECT_TRUE(g.Externals.present());

    QProcess monitor;
    monitor.start(QStringLiteral("gdbus"),
                  {QStringLiteral("monitor"), QStringLiteral("--session"), QStringLiteral("--dest"),
                   QStringLiteral("org.quorvane.Velorin"), QStringLiteral("--object-path"),
                   QStringLiteral("/External")});
    ASSERT_TRUE(monitor.waitForStarted());
    QByteArray seen;
    radio.frequencyHz = 7025000;
    EXPECT_TRUE(start.ticksUntil([&] {
        seen += monitor.readAllStandardOutput();
        return seen.contains("NewFrequencyExt ('7025000',)");
    })) << seen.toStdString();

    QProcess call;
    call.start(QStringLiteral("gdbus"),
               {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                QStringLiteral("org.quorvane.Velorin"), QStringLiteral("--object-path"),
                QStringLiteral("/External"), QStringLiteral("--method"),
                QStringLiteral("org.quorvane.Velorin.External.SetFrequency"),
                QStringLiteral("14025000")});
    EXPECT_TRUE(start.ticksUntil([&] { return radio.frequencyHz == 14025000; }))
        << radio.frequencyHz;
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(call.readAllStandardOutput().trimmed(), QByteArray("(1,)"));

    // A spot handed in is stored as the program's own kind ("E"), through
    // the rules, and its call becomes the focus call. Its spotter is the
    // outside program's, not the station: its continent is the spotter's.
    start.g.MyCall = QStringLiteral("G4ABC");
    // Its times are the clock's when it comes, not the last tick's minute.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    start.g.UtcTimeText = before.addSecs(-3600).toString(QStringLiteral("HHmm"));
    QProcess spot;
    spot.start(QStringLiteral("gdbus"),
               {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                QStringLiteral("org.quorvane.Velorin"), QStringLiteral("--object-path"),
                QStringLiteral("/External"), QStringLiteral("--method"),
                QStringLiteral("org.quorvane.Velorin.External.SetSpot"), QStringLiteral("K1ABC"),
                QStringLiteral("14085000"), QStringLiteral("W1AW"), QStringLiteral("rtty cq"),
                QStringLiteral("5")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return spot.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(spot.readAllStandardOutput().trimmed(), QByteArray("(0,)"));
    EXPECT_EQ(g.focus().call(), QStringLiteral("K1ABC"));
    const QDateTime after = QDateTime::currentDateTimeUtc();
    {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(
            QStringLiteral("SELECT mode, band, source, priority, \"from\", spottercont, continent, "
                           "webtime, longdate FROM spots WHERE dx = 'K1ABC'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("RTTY"));
        EXPECT_EQ(q.value(1).toInt(), 20);
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("E"));
        EXPECT_EQ(q.value(3).toInt(), 5);
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("W1AW"));
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("NA"));
        EXPECT_EQ(q.value(6).toString(), QStringLiteral("NA"));
        const QString hhmm = q.value(7).toString();
        EXPECT_TRUE(hhmm == before.toString(QStringLiteral("HHmm")) ||
                    hhmm == after.toString(QStringLiteral("HHmm")))
            << hhmm.toStdString();
        const auto month = [](const QDateTime &t) {
            return t.date().year() * 100 + t.date().month();
        };
        const double longdate = q.value(8).toDouble();
        EXPECT_TRUE(longdate == month(before) || longdate == month(after)) << longdate;
    }
    monitor.kill();
    monitor.waitForFinished();
    start.window->close();
}

// A spot alert shows its frequency in the operator's style; a click on it
// tunes the radio there, kHz with two decimals as well as MHz.
TEST(WiredStartup, AClickOnAnAlertsFrequencyTunesTheRadioInTheOperatorsStyle)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    start.radioA(sim.rigEnd());
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    ASSERT_TRUE(start.comesReady());
    ASSERT_TRUE(start.ticksUntil([&] { return start.g.Rig().bRadioOK; }));

    const struct
    {
        qint32 style;
        RadioFrequency frequency;
    } cases[] = {{0, 701234}, {1, 1807500}, {2, 2107400}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        start.g.FrequencyFormat = c.style;
        start.window->hooks.frame->popMessage(
            QStringLiteral("|K1ABC|") + FormatFrequency(c.frequency, c.style) + QLatin1Char('|'));
        PopupWindow *alert = velorin::testing::ShownPopup();
        ASSERT_TRUE(alert);
        QTest::mouseClick(alert, Qt::LeftButton, {}, alert->layout().items.at(3).rect.center());
        EXPECT_TRUE(start.ticksUntil([&] { return radio.frequencyHz == qint64(c.frequency) * 10; }))
            << radio.frequencyHz;
    }
    start.window->close();
}

// Serial ports by COM name, for the program and for the radio server (which
// reads the settings file in the configuration folder of the test's home).
void MapComPorts(WiredStart &start, const QList<QPair<QString, QString>> &ports)
{
    QSettings server(start.home.path() + QStringLiteral("/.config/Quorvane/Velorin.ini"),
                     QSettings::IniFormat);
    for (const auto &[com, device] : ports) {
        start.g.Settings->save(QStringLiteral("Ports"), com, device);
        server.setValue(QStringLiteral("Ports/") + com, device);
    }
    server.sync();
}

// OK of the radio settings sets the current radio up again on its new port;
// Cancel leaves records, settings file and server alone.
TEST(WiredStartup, RadioSettingsOkMovesTheRadioToItsNewPortAndCancelKeepsAll)
{
    REQUIRE_CLEAN_SESSION_BUS();
    // The spy hears the radio server's calls on the session bus only.
    const radio::RadioRoad road(radio::RadioRoad::Bus);
    WiredStart start;
    SimulatedKenwood one(start.home.makeFolder(QStringLiteral("one")));
    SimulatedKenwood two(start.home.makeFolder(QStringLiteral("two")));
    ASSERT_TRUE(one.ready() && two.ready());
    KenwoodSimulator &radio2 = two.radio();
    radio2.frequencyHz = 7010000;
    MapComPorts(start,
                {{QStringLiteral("COM4"), one.rigEnd()}, {QStringLiteral("COM5"), two.rigEnd()}});
    start.radioA(QStringLiteral("COM4:"));
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    Globals &g = start.g;
    auto ticksUntil = [&start](const std::function<bool()> &done) {
        return start.ticksUntil(done);
    };
    EXPECT_TRUE(start.comesReady());
    EXPECT_TRUE(ticksUntil([&] { return g.Rig().lFrequency == 1402500 && g.Rig().bRadioOK; }));

    // Cancel first: nothing changes anywhere.
    BusSpy spy;
    ASSERT_TRUE(spy.ready());
    auto inSettings = [&start](const char *key) {
        return start.g.Settings->get(QStringLiteral("RigA"), QLatin1String(key));
    };
    auto settingsWindow = [&start](const std::function<void(radio::config::Form61 &)> &act) {
        bool seen = false;
        const velorin::testing::ModalAnswer<radio::config::Form61> answer1(
            [&](radio::config::Form61 &shown) {
                radio::config::Form61 *w = &shown;
                seen = start.g.SettingsDialogOpen;
                act(*w);
            });
        start.window->commandBars().action(CommandId::RadioSettings)->trigger();
        return seen;
    };
    EXPECT_TRUE(settingsWindow([](radio::config::Form61 &w) {
        auto *port = w.findChild<QComboBox *>(QStringLiteral("Combo2A"));
        port->setCurrentIndex(port->findText(QStringLiteral("COM5:")));
        w.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    })) << "the main tick rests while the window is open";
    EXPECT_FALSE(g.SettingsDialogOpen);
    EXPECT_EQ(g.Rigs[0].RigPort, QStringLiteral("COM4:"));
    EXPECT_EQ(inSettings("RigPortA"), QStringLiteral("COM4:"));
    start.window->tick().Timer1_Timer();
    start.services->radio->server()->GetVersion().waitForFinished();
    EXPECT_TRUE(spy.waitFor(QStringLiteral("GetVersion")));
    EXPECT_TRUE(spy.calls(QStringLiteral("RigInit")).isEmpty()) << "Cancel sets nothing up";

    // OK: the radio on COM5 is set up, followed, and the record saved.
    EXPECT_TRUE(settingsWindow([](radio::config::Form61 &w) {
        auto *port = w.findChild<QComboBox *>(QStringLiteral("Combo2A"));
        port->setCurrentIndex(port->findText(QStringLiteral("COM5:")));
        w.findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    }));
    EXPECT_TRUE(spy.waitFor(QStringLiteral("RigInit")));
    EXPECT_EQ(g.Rigs[0].RigPort, QStringLiteral("COM5:"));
    EXPECT_EQ(inSettings("RigPortA"), QStringLiteral("COM5:"));
    // The radio on COM5 is tuned to where the station was before the move,
    // and followed there.
    EXPECT_TRUE(ticksUntil([&] { return radio2.frequencyHz == 14025000; })) << radio2.frequencyHz;
    EXPECT_TRUE(ticksUntil([&] { return g.Rig().lFrequency == 1402500 && g.Rig().bRadioOK; }));
    start.window->close();
}

// A station whose radio A is set up, restarted without its radio: the
// current radio is none, but the first-run set-up does not open by itself,
// since the radio's model comes back from where the exit stored it.
TEST(WiredStartup, ARadioSetUpKeepsTheExpressSetupClosedWhenStartedWithoutIt)
{
    REQUIRE_CLEAN_SESSION_BUS();
    std::shared_ptr<TempFolder> home;
    {
        WiredStart first;
        home = first.homeKept;
        ASSERT_TRUE(first.loadsReadyWithoutExpressSetup());
        first.g.MyCall = QStringLiteral("DL1ABC");
        first.g.Rigs[0].CurrentRig = QStringLiteral("TS-2000");
        first.g.ExpressSetupOff = false;
        first.window->close();
    }
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs));

    WiredStart again(home);
    again.g.NoRadio = true;
    again.window->load();
    ASSERT_FALSE(again.window->startupFailed()) << again.trace().toStdString();
    ASSERT_TRUE(again.comesReady());
    EXPECT_EQ(again.g.Rigs[0].CurrentRig, QStringLiteral("TS-2000"));
    EXPECT_EQ(again.g.Rig().sRigModel, QStringLiteral("none"));
    EXPECT_FALSE(again.g.ExpressSetupOff);
    ASSERT_TRUE(again.ticksUntil([&] { return again.window->tick().s.bRigOKPending; }));
    for (int i = 0; i < 3; ++i)
        again.window->tick().Timer1_Timer();
    EXPECT_EQ(again.window->findChild<radio::config::Form63 *>(), nullptr);
    EXPECT_FALSE(again.g.bExpressSetupOpen);
    again.window->close();
}

// The express set-up on a first start: a silent radio brings the port
// question, an answering one the closing page; Done keeps the position and
// radio A and sets it up.
TEST(WiredStartup, ExpressSetupTestsTheRadioAndDoneSetsItUp)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    radio.frequencyHz = 21074000;
    radio.silent = true;
    MapComPorts(start, {{QStringLiteral("COM4"), sim.rigEnd()}});
    start.g.Settings->sync();
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    Globals &g = start.g;
    QStringList help;
    ReplaceTickRequest(start.window->tick(), &MainTick::showHelp,
                       [&help](const QString &topic) { help << topic; });
    EXPECT_TRUE(start.comesReady());
    radio::config::Form63 *w = nullptr;
    EXPECT_TRUE(start.ticksUntil([&] {
        w = start.window->findChild<radio::config::Form63 *>();
        return w != nullptr;
    }));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(g.bExpressSetupOpen);
    QPointer<radio::config::Form63> alive(w);
    auto click = [w](const char *name) {
        w->findChild<QPushButton *>(QLatin1String(name))->click();
    };
    auto choose = [w](const char *list, const char *text) {
        auto *l = w->findChild<QListWidget *>(QLatin1String(list));
        l->setCurrentItem(l->findItems(QLatin1String(text), Qt::MatchExactly).value(0));
    };
    click("Command2");
    // A first start knows no own call: it is entered here.
    w->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("DL1ABC"));
    click("Command2");
    EXPECT_EQ(g.MyCall, QStringLiteral("DL1ABC"));
    click("Command5");
    w->findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(QStringLiteral("48.1"));
    w->findChild<QLineEdit *>(QStringLiteral("Text7"))->setText(QStringLiteral("11.6"));
    click("Command2");
    choose("List1", "Kenwood");
    choose("List2", "TS-2000");
    click("Command2");
    choose("List3", "COM4:");
    click("Command2");
    ASSERT_EQ(w->step(), 10);

    // Silent: the question after the deadline; Cancel stays on the test.
    w->testDeadlineMs = 1500;
    click("Command6");
    QMessageBox *box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            box = w->findChild<QMessageBox *>(QStringLiteral("TestTimeOut"));
            return box && box->isVisible();
        },
        kWaitMs));
    box->button(QMessageBox::Cancel)->click();
    EXPECT_EQ(w->step(), 10);

    // Answering: the frequency arrives within the deadline.
    radio.silent = false;
    w->testDeadlineMs = 20000;
    click("Command6");
    auto *shown = w->findChild<QLineEdit *>(QStringLiteral("Text8"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown->text().isEmpty(); }, 20000));
    EXPECT_EQ(shown->text(), FormatFrequency(2107400, g.FrequencyFormat));
    click("Command2");
    EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("Command3"))->text(),
              QStringLiteral("Done"));
    click("Command3");
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, kWaitMs));
    EXPECT_FALSE(g.bExpressSetupOpen);
    EXPECT_EQ(help, QStringList{"::/Overview.htm"});
    EXPECT_EQ(g.MyLatitude.toString(), QStringLiteral("48.1"));
    EXPECT_EQ(g.Rigs[0].CurrentRig, QStringLiteral("TS-2000"));
    EXPECT_EQ(g.Rigs[0].RigPort, QStringLiteral("COM4:"));
    EXPECT_EQ(g.Rig().sRigModel, QStringLiteral("TS-2000"));
    EXPECT_TRUE(start.ticksUntil([&] { return g.Rig().bRadioOK; }));
    start.window->close();
}

TEST(WiredStartup, TunerDialsEntryAndWheelTuneTheRadioAndFollowIt)
{
    REQUIRE_CLEAN_SESSION_BUS();
    // The spy hears the radio server's calls on the session bus only.
    const radio::RadioRoad road(radio::RadioRoad::Bus);
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    start.radioA(sim.rigEnd());
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    Globals &g = start.g;
    EXPECT_TRUE(start.comesReady());
    ASSERT_TRUE(start.window->OpenTuner());
    auto *tuner = start.window->findChild<radio::tuner::TunerWindow *>();
    ASSERT_NE(tuner, nullptr);
    auto ticksUntil = [&](const std::function<bool()> &done) {
        return start.ticksUntil(done, [tuner] { tuner->tick(); });
    };
    EXPECT_TRUE(ticksUntil([&] { return g.Rig().lFrequency == 1402500 && g.Rig().bRadioOK; }));

    tuner->coverageMouse(3, 200, 60); // segment 2, x 200: 846 kHz
    EXPECT_TRUE(ticksUntil([&] { return radio.frequencyHz == 846000; })) << radio.frequencyHz;

    // A click on the bandspread (20 m, x 300: 14.250 MHz) lights the dial's
    // 20 m segment and tunes the main frequency: a dual-receive request
    // still waiting does not switch the second receiver back on.
    tuner->PlaceCoveragePointer(1402500);
    g.EnableDualReceiver = true;
    WritableRig(g).bTunedOnMain = false;
    WritableRig(g).bDualRxPending = true;
    WritableRig(g).bDualRxOff = false;
    g.DigitalMode->setWindowActive(true);
    BusSpy spy;
    ASSERT_TRUE(spy.ready());
    QTest::mouseClick(tuner->Pic3->viewport(), Qt::LeftButton, {}, QPoint(300, 20));
    EXPECT_EQ(tuner->iDialSegment, 5);
    EXPECT_TRUE(g.Rig().bTunedOnMain);
    EXPECT_FALSE(g.DigitalMode->windowActive());
    EXPECT_TRUE(ticksUntil([&] { return radio.frequencyHz == 14250000; })) << radio.frequencyHz;
    EXPECT_EQ(g.LastBandFrequency[4], 1425000);
    EXPECT_TRUE(ticksUntil([&] { return !g.Rig().bDualRxPending; }));
    EXPECT_TRUE(spy.calls().contains(QStringLiteral("SetRxDual(OFF)")));
    EXPECT_FALSE(spy.calls().contains(QStringLiteral("SetRxDual(on)")));

    tuner->FreqLabel->setText(QStringLiteral("14025."));
    tuner->mainEntry();
    EXPECT_TRUE(ticksUntil([&] { return radio.frequencyHz == 14025000; })) << radio.frequencyHz;

    tuner->wheel(120, false);
    EXPECT_TRUE(ticksUntil([&] { return radio.frequencyHz == 14026000; })) << radio.frequencyHz;
    tuner->wheel(120, true);
    EXPECT_TRUE(ticksUntil([&] { return radio.frequencyHz == 14036000; })) << radio.frequencyHz;

    // A change made at the radio reaches the boxes and the pointer.
    radio.frequencyHz = 7010000;
    EXPECT_TRUE(ticksUntil([&] {
        return tuner->FreqLabel->text() == FormatFrequency(701000, g.FrequencyFormat);
    })) << tuner->FreqLabel->text().toStdString();
    EXPECT_TRUE(tuner->tool(QStringLiteral("pad7"))->isChecked());

    // A mode change at the radio moves the mode pads.
    const struct
    {
        int digit;
        const char *pad;
    } modes[] = {{3, "padCW"}, {1, "padLSBx"}, {5, "padAM"}, {2, "padUSBx"}};
    const QStringList pads = {QStringLiteral("padCW"),   QStringLiteral("padLSBx"),
                              QStringLiteral("padUSBx"), QStringLiteral("padAM"),
                              QStringLiteral("padFM"),   QStringLiteral("padRTTY")};
    for (const auto &m : modes) {
        radio.modeDigit = m.digit;
        EXPECT_TRUE(ticksUntil([&] {
            for (const QString &pad : pads)
                if (tuner->tool(pad)->isChecked() != (pad == QLatin1String(m.pad)))
                    return false;
            return true;
        })) << m.pad
            << " mode " << g.Rig().sMode.toStdString();
    }
    start.window->close();
}

// After CW the operator turns the radio to USB with its knob, picks USB on
// the Tuner and then a split: the radio already reads USB, but USB is still
// the mode asked for, and the split set-up keeps the radio in USB rather than
// taking it back to CW.
TEST(WiredStartup, TheTunersModeTheRadioAlreadyReadsStaysThroughASplit)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    start.radioA(sim.rigEnd());
    ASSERT_TRUE(start.loadsReady());
    Globals &g = start.g;
    ASSERT_TRUE(start.window->OpenTuner());
    auto *tuner = start.window->findChild<radio::tuner::TunerWindow *>();
    ASSERT_NE(tuner, nullptr);
    auto ticksUntil = [&](const std::function<bool()> &done) {
        return start.ticksUntil(done, [tuner] { tuner->tick(); });
    };
    auto click = [tuner](QToolBar *bar, const char *name) {
        QWidget *button = bar->widgetForAction(tuner->tool(QLatin1String(name)));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    ASSERT_TRUE(ticksUntil([&] { return g.Rig().lFrequency == 1402500 && g.Rig().bRadioOK; }));

    click(tuner->padMode, "padCW");
    ASSERT_TRUE(ticksUntil([&] { return radio.modeDigit == 3 || radio.modeDigit == 7; }));
    // The radio has read back in CW: two polls have asked it since.
    radio.received.clear();
    ASSERT_TRUE(ticksUntil([&] { return radio.received.count("IF;") >= 2; }));
    radio.modeDigit = 2; // the knob
    ASSERT_TRUE(ticksUntil([&] { return g.Rig().sMode == QLatin1String("usb"); }));
    click(tuner->padMode, "padUSBx");
    ASSERT_TRUE(ticksUntil([&] { return g.Rig().lPendingFrequency == 0; }));
    radio.received.clear();
    click(tuner->padSplit, "splitP1");
    EXPECT_TRUE(ticksUntil([&] { return radio.split && radio.vfoBHz == 14026000; }))
        << radio.received.constData();
    EXPECT_EQ(radio.modeDigit, 2) << radio.received.constData();
    EXPECT_FALSE(radio.received.contains("MD3;") || radio.received.contains("MD7;"))
        << radio.received.constData();
    start.window->close();
}

// An outside program's split off reaches the radio server: the split ends
// and dual receive goes off.
TEST(WiredStartup, ExternalSplitOffReachesTheRadioServer)
{
    REQUIRE_CLEAN_SESSION_BUS();
    // The spy hears the radio server's calls on the session bus only.
    const radio::RadioRoad road(radio::RadioRoad::Bus);
    WiredStart start;
    ASSERT_TRUE(start.loadsReady());
    BusSpy spy;
    ASSERT_TRUE(spy.ready());
    QProcess call;
    CallExternal(call, QStringLiteral("SetSplitStatus"), {QStringLiteral("OFF")});
    EXPECT_TRUE(spy.waitForCall(QStringLiteral("EndSplitFreq()")));
    EXPECT_TRUE(spy.waitForCall(QStringLiteral("SetRxDual(Off)")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(call.readAllStandardOutput().trimmed(), QByteArray("(0,)"));
    start.window->close();
}

// Without the radio server an outside program's CW, split off, tuning and
// mode are not told as done: each call ends with an error.
TEST(WiredStartup, ExternalRadioCommandsWithoutTheRadioServerFail)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const radio::RadioRoad road(radio::RadioRoad::Bus);
    WiredStart start;
    ASSERT_TRUE(start.loadsReady());
    // As the radio server is let go when it stops.
    start.services->radio->setServer(nullptr);
    const QList<std::pair<QString, QStringList>> calls = {
        {QStringLiteral("SetCWSend"), {QStringLiteral("CQ")}},
        {QStringLiteral("SetSplitStatus"), {QStringLiteral("OFF")}},
        {QStringLiteral("SetSplitStatus"), {QStringLiteral("ON")}},
        {QStringLiteral("SetPTT"), {QStringLiteral("true")}},
        {QStringLiteral("SetFrequency"), {QStringLiteral("14025000")}},
        {QStringLiteral("SetSplitFrequency"), {QStringLiteral("14026000")}},
        {QStringLiteral("SetMode"), {QStringLiteral("usb")}},
    };
    for (const auto &[method, args] : calls) {
        QProcess call;
        CallExternal(call, method, args);
        ASSERT_TRUE(QTest::qWaitFor([&] { return call.state() == QProcess::NotRunning; }, kWaitMs))
            << method.toStdString();
        EXPECT_NE(call.exitCode(), 0) << method.toStdString();
        EXPECT_TRUE(call.readAllStandardError().contains("The radio server is not running."))
            << method.toStdString();
        EXPECT_TRUE(call.readAllStandardOutput().isEmpty()) << method.toStdString();
    }
    // Nothing reached a radio, so the program does not show split or keying.
    EXPECT_FALSE(start.g.Rig().bSplitOn);
    EXPECT_FALSE(start.services->radio->bPTT);
    start.window->close();
}

TEST(WiredStartup, MorseWindowFromItsCommandSendsEachKeyAndSpeedsToTheServer)
{
    REQUIRE_CLEAN_SESSION_BUS();
    // The spy hears the radio server's calls on the session bus only.
    const radio::RadioRoad road(radio::RadioRoad::Bus);
    WiredStart start;
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    EXPECT_TRUE(start.comesReady());
    BusSpy spy;
    ASSERT_TRUE(spy.ready());
    ASSERT_TRUE(start.window->hooks.radio->radioCommand(1033));
    auto *morse = start.window->findChild<radio::morse::MorseWindow *>();
    ASSERT_NE(morse, nullptr);
    // Its activation holds the radio's poll and stamps CW activity two
    // minutes ahead; a click on a status label stamps it now.
    EXPECT_TRUE(spy.waitForCall(QStringLiteral("SetRigHold(true)")));
    radio::RadioControl &control = *start.services->radio;
    EXPECT_GT(QDateTime::currentDateTime().secsTo(control.vCWTimer), 60);
    for (const char *label : {"Label1", "Label2", "Label3", "Label4"}) {
        control.vCWTimer = QDateTime::currentDateTime().addSecs(120);
        auto *l = morse->findChild<QLabel *>(QLatin1String(label));
        ASSERT_NE(l, nullptr) << label;
        QTest::mouseClick(l, Qt::LeftButton);
        EXPECT_LE(std::abs(QDateTime::currentDateTime().secsTo(control.vCWTimer)), 2) << label;
    }
    // The hang countdown: the seconds left while the spots are held, the
    // whole time (greyed) once the hold is released.
    start.g.CWTimeoutDelay = 5;
    auto *hang = morse->findChild<QLabel *>(QStringLiteral("Label4"));
    control.vCWTimer = QDateTime::currentDateTime().addSecs(-2);
    start.g.SpotList->setHold(true);
    morse->tick();
    EXPECT_TRUE(hang->isEnabled());
    EXPECT_EQ(hang->text().toInt(), 3);
    start.g.SpotList->setHold(false);
    morse->tick();
    EXPECT_FALSE(hang->isEnabled());
    start.g.SpotList->setHold(true);
    QTest::keyClick(morse->sendmex, Qt::Key_C);
    QTest::keyClick(morse->sendmex, Qt::Key_Q);
    EXPECT_TRUE(spy.waitForCall(QStringLiteral("SendCW(Q,0)")));
    const QStringList sent = spy.calls(QStringLiteral("SendCW"));
    EXPECT_EQ(sent, QStringList({QStringLiteral("SendCW(C,0)"), QStringLiteral("SendCW(Q,0)")}));
    morse->command(1034)->trigger();
    EXPECT_TRUE(spy.waitForCall(QStringLiteral("SetCWInterval(80)")));
    morse->command(1036)->trigger();
    EXPECT_TRUE(spy.waitForCall(QStringLiteral("SetCWInterval(48)")));
    EXPECT_EQ(start.g.Keying.codeSpeed(), 25);

    // The Tuner command is deferred to the main tick.
    ASSERT_TRUE(start.window->hooks.radio->radioCommand(1025));
    EXPECT_TRUE(start.window->tick().s.bOpenTuner.pending);
    start.window->close();
}

// On the software keyer the Morse window's Hold release sends the held text
// and then the stop "!": the program hears that sending ended and lets the
// spots and the radio go, and the held text goes out with the next text.
TEST(WiredStartup, TheMorseHoldReleaseOnTheSoftwareKeyerEndsSendingAndKeepsTheHeldText)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    start.radioA(sim.rigEnd());
    start.g.Settings->save(QStringLiteral("RigA"), QStringLiteral("CWPortA"),
                           QStringLiteral("LPT1"));
    start.g.Settings->sync();
    ASSERT_TRUE(start.loadsReady());
    radio::RadioControl &control = *start.services->radio;
    ASSERT_TRUE(start.ticksUntil([&] { return start.g.Rig().lFrequency == 1402500; }));
    ASSERT_TRUE(start.window->hooks.radio->radioCommand(1033));
    auto *morse = start.window->findChild<radio::morse::MorseWindow *>();
    ASSERT_NE(morse, nullptr);
    TavrixProxy *rig = control.server();
    ASSERT_NE(rig, nullptr);
    QSignalSpy sending(rig, &TavrixProxy::CWSending);
    start.g.CWTimeoutDelay = 0;
    morse->command(1037)->trigger(); // 30 words a minute
    QWidget *hold = morse->CommandBars1->widgetForAction(morse->command(1032));
    ASSERT_NE(hold, nullptr);

    QTest::mouseClick(hold, Qt::LeftButton);
    ASSERT_TRUE(morse->command(1032)->isChecked());
    morse->sendmex->setFocus();
    QTest::keyClicks(morse->sendmex, QStringLiteral("test"));
    QTest::mouseClick(hold, Qt::LeftButton);
    ASSERT_FALSE(morse->command(1032)->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sending.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(sending.first().at(0).toBool());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return sending.size() >= 2 && !sending.last().at(0).toBool(); }, kWaitMs));
    EXPECT_TRUE(start.ticksUntil([&] { return !control.bCWSending && !start.g.SpotList->hold(); }))
        << "CW sending " << control.bCWSending;

    QTest::keyClick(morse->sendmex, Qt::Key_E);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return morse->sendmex2->toPlainText().contains(QStringLiteral("TEST E")); }, kWaitMs))
        << morse->sendmex2->toPlainText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sending.last().at(0).toBool(); }, kWaitMs));
    start.window->close();
}

// A hold of the spots that no window keeps ends at the next tick, CW sent
// or not, and the clock goes on; a window that keeps its hold stops the
// tick before the clock.
TEST(WiredStartup, SpotHoldEndsAtTheNextTickUnlessAWindowKeepsIt)
{
    REQUIRE_CLEAN_SESSION_BUS();
    // The spy hears the radio server's calls on the session bus only.
    const radio::RadioRoad road(radio::RadioRoad::Bus);
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    BusSpy spy;
    ASSERT_TRUE(spy.ready());
    struct Case
    {
        const char *name;
        bool windowHold; // the Notify Rules window is open
        bool manualHold; // the Telnet window's Hold
        bool released;
    };
    const Case cases[] = {
        {"a hold no window keeps, no CW ever sent", false, false, true},
        {"the Notify Rules window open", true, false, false},
        {"the Telnet window's Hold", false, true, false},
    };
    MainStatusBar &bar = start.window->statusPanes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        spy.clear();
        start.g.SpotList->setHold(true);
        start.g.SpotList->setWindowHold(c.windowHold);
        start.g.SpotList->setManualHold(c.manualHold);
        bar.setPaneText(MainStatusBar::Time, QString());
        start.window->tick().s.vLastSecond = -1;
        start.window->tick().Timer1_Timer();
        EXPECT_EQ(start.g.SpotList->hold(), !c.released);
        EXPECT_EQ(bar.paneText(MainStatusBar::Time).endsWith(QLatin1String(" UTC")), c.released)
            << bar.paneText(MainStatusBar::Time).toStdString();
        if (c.released)
            EXPECT_TRUE(spy.waitForCall(QStringLiteral("SetRigHold(false)")));
        else
            EXPECT_TRUE(spy.calls(QStringLiteral("SetRigHold")).isEmpty());
    }
    start.g.SpotList->setWindowHold(false);
    start.g.SpotList->setManualHold(false);
    start.window->tick().Timer1_Timer();
    EXPECT_FALSE(start.g.SpotList->hold()) << "the window let its hold go";
    start.window->close();
}

// A radio that stops answering is asked about one prompt at a time; left
// unanswered, the prompt leaves no radio current.
TEST(WiredStartup, TheRadioPromptOpensOnceAndItsTimeOutLeavesNoRadio)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    start.window->hooks.radio->rigNotResponding();
    start.window->hooks.radio->rigNotResponding();
    const QList<radio::config::Dialog17 *> prompts =
        start.window->findChildren<radio::config::Dialog17 *>();
    ASSERT_EQ(prompts.size(), 1);
    radio::config::Dialog17 &prompt = *prompts.front();
    prompt.timer()->stop(); // the test drives the count-down
    while (prompt.ticks() <= 150)
        prompt.tick();
    EXPECT_EQ(start.g.Rig().sRadioLetter, QStringLiteral("Z"));
    start.window->close();
}

namespace {

// Radio A on `port` has stopped answering and its retry is due.
void RadioARetryDue(Globals &g, MainTick &tick, const QString &port)
{
    CurrentRadio &rig = WritableRig(g);
    rig.sRadioLetter = QStringLiteral("A");
    rig.sRigModel = QStringLiteral("IC-7300");
    rig.sRigPort = port;
    rig.bRadioOK = false;
    tick.s.lRigRetryAt = 0;
}

// With radio A's retry due, twelve ticks start no set-up and refresh no
// command states: the tick rests.
::testing::AssertionResult TickRestsWithRetryDue(Globals &g, MainTick &tick, const QString &port)
{
    RadioARetryDue(g, tick, port);
    QSignalSpy refreshes(&tick, &MainTick::refreshCommandStates);
    for (int i = 0; i < 12; ++i)
        tick.Timer1_Timer();
    if (tick.s.bRadioIniting)
        return ::testing::AssertionFailure() << "a set-up started behind it";
    if (!refreshes.isEmpty())
        return ::testing::AssertionFailure() << "the command states were refreshed behind it";
    return ::testing::AssertionSuccess();
}

// The next tick starts radio A's due retry, which then ends.
::testing::AssertionResult TickRetriesRadioA(Globals &g, MainTick &tick, const QString &port)
{
    RadioARetryDue(g, tick, port);
    tick.Timer1_Timer();
    if (!tick.s.bRadioIniting)
        return ::testing::AssertionFailure() << "no retry";
    if (!QTest::qWaitFor([&] { return !tick.s.bRadioIniting; }, 5000))
        return ::testing::AssertionFailure() << "the retry did not end";
    return ::testing::AssertionSuccess();
}

} // namespace

// While a not-responding prompt waits for its answer the main tick waits
// too: no radio set-up is retried behind it. Once answered, the tick and
// its retries go on.
TEST(WiredStartup, TheTickWaitsWhileANotRespondingPromptIsOpen)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    radio::RadioControl &control = *start.services->radio;
    MainTick &tick = start.window->tick();
    const TempFolder folder;
    const QString gone = folder.file(QStringLiteral("ttyGone"));
    for (const bool rotor : {false, true}) {
        SCOPED_TRACE(rotor ? "rotor prompt" : "radio prompt");
        QPointer<radio::config::NotRespondingPrompt> prompt;
        if (rotor) {
            control.cmnTavrix_RotorStatus(true, QStringLiteral("Rotor 2 failed."));
            ASSERT_TRUE(start.ticksUntil([&] {
                prompt = start.window->findChild<radio::config::Dialog18 *>();
                return !prompt.isNull();
            }));
        } else {
            start.window->hooks.radio->rigNotResponding();
            prompt = start.window->findChild<radio::config::Dialog17 *>();
        }
        ASSERT_FALSE(prompt.isNull());
        prompt->timer()->stop(); // the test drives the count-down
        EXPECT_TRUE(TickRestsWithRetryDue(start.g, tick, gone)) << "behind the prompt";
        prompt->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        EXPECT_TRUE(TickRetriesRadioA(start.g, tick, gone)) << "once it is answered";
    }
    start.window->close();
}

// The express set-up makes radio A current for its connection test: while
// it is open, shown by the first start's tick or by its command, the tick
// retries no set-up on that port behind it and goes on once it has closed.
TEST(WiredStartup, TheTickWaitsWhileTheExpressSetupIsOpen)
{
    REQUIRE_CLEAN_SESSION_BUS();
    for (const bool byCommand : {false, true}) {
        SCOPED_TRACE(byCommand ? "command" : "first start");
        WiredStart start;
        if (byCommand) {
            ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
        } else {
            start.window->load();
            ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
            ASSERT_TRUE(start.comesReady());
        }
        ReplaceTickRequest(start.window->tick(), &MainTick::showHelp, [](const QString &) {});
        MainTick &tick = start.window->tick();
        QPointer<radio::config::Form63> setup;
        if (byCommand)
            start.window->commandBars().action(CommandId::ExpressSetup)->trigger();
        ASSERT_TRUE(start.ticksUntil([&] {
            setup = start.window->findChild<radio::config::Form63 *>();
            return !setup.isNull() && setup->isVisible();
        }));
        const TempFolder folder;
        const QString gone = folder.file(QStringLiteral("ttyGone"));
        EXPECT_TRUE(TickRestsWithRetryDue(start.g, tick, gone)) << "behind the express set-up";
        setup->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return setup.isNull(); }, kWaitMs));
        EXPECT_FALSE(start.g.bExpressSetupOpen);
        EXPECT_TRUE(TickRetriesRadioA(start.g, tick, gone)) << "once it has closed";
        start.window->close();
    }
}

// The hourly backup offer asks from the tick and waits for the answer: the
// tick retries no radio set-up and does nothing else behind the question,
// and goes on once it is answered.
TEST(WiredStartup, TheTickWaitsWhileItsHourlyBackupQuestionIsOpen)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithNoWindows());
    Globals &g = start.g;
    g.BackupAutoType = 1;
    g.BackupWhenChanges = false;
    g.BackupLogAutoPrompt = 1;
    MainTick &tick = start.window->tick();
    // A second of its own, two hours after the last offer.
    const QDateTime now = QDateTime::currentDateTime().addSecs(10);
    TestClockOf(tick).on.now = [now] { return now; };
    tick.s.LastBackupOffer = now.addSecs(-7200);
    const TempFolder folder;
    const QString gone = folder.file(QStringLiteral("ttyGone"));
    bool asked = false;
    ::testing::AssertionResult behind = ::testing::AssertionFailure() << "not asked";
    const velorin::testing::ModalAnswer<QMessageBox> answer([&](QMessageBox &box) {
        asked = box.text().startsWith(QStringLiteral("Back up logbook"));
        behind = TickRestsWithRetryDue(g, tick, gone);
        box.button(QMessageBox::No)->click();
    });
    tick.Timer1_Timer();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(behind) << "behind the question";
    EXPECT_TRUE(TickRetriesRadioA(g, tick, gone)) << "once it is answered";
    start.window->close();
}

// A rotor that stops answering: the tick asks about it, then the rotors
// are set up again and the band's antenna chooses the rotor anew.
TEST(WiredStartup, ARotorThatStopsAnsweringIsAskedAboutAndSetUpAgain)
{
    REQUIRE_CLEAN_SESSION_BUS();
    // The spy hears the radio server's calls on the session bus only.
    const radio::RadioRoad road(radio::RadioRoad::Bus);
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    BusSpy spy;
    ASSERT_TRUE(spy.ready());
    radio::RadioControl &control = *start.services->radio;
    start.g.Antennas.useRxAntenna(2, 0, QString());
    control.cmnTavrix_RotorStatus(true, QStringLiteral("Rotor 2 failed."));
    QPointer<QDialog> prompt;
    ASSERT_TRUE(start.ticksUntil([&] {
        prompt = start.window->findChild<radio::config::Dialog18 *>();
        return !prompt.isNull();
    }));
    EXPECT_TRUE(spy.calls(QStringLiteral("RotorInit")).isEmpty()) << "not before the answer";
    EXPECT_EQ(start.g.Antennas.rotorNumber(), 2);
    // Later ticks while it is open ask no second time.
    for (int i = 0; i < 3; ++i)
        start.window->tick().Timer1_Timer();
    EXPECT_EQ(start.window->findChildren<radio::config::Dialog18 *>().size(), 1);
    prompt->done(QDialog::Accepted);
    EXPECT_TRUE(spy.waitFor(QStringLiteral("RotorInit")));
    EXPECT_EQ(spy.calls(QStringLiteral("RotorInit")), QStringList{QStringLiteral("RotorInit()")});
    EXPECT_EQ(start.g.Antennas.rotorNumber(), 0);
    EXPECT_FALSE(control.bRotorError);
    start.window->close();
}

// The Instant Web Page's Weather while offline, its question answered Yes:
// the web server hears of the connection before it is asked to dial.
TEST(WiredStartup, TheWeatherConnectTellsTheWebServerBeforeTheDialUp)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    BusSpy web(QStringLiteral("org.quorvane.Nimbrel"));
    ASSERT_TRUE(web.ready());
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    ASSERT_TRUE(web.waitFor(QStringLiteral("DialInternet")));
    start.window->messageBox = [&start](const QString &text, int, int) {
        start.warnings << text;
        return int(QMessageBox::Yes);
    };
    ASSERT_TRUE(start.window->opener().open(QStringLiteral("OpenInstantWebPage")));
    auto *page = start.window->findChild<website::Form7 *>();
    ASSERT_TRUE(page);
    start.window->internet().setOffline(true);
    const qsizetype seen = web.calls().size();
    const auto after = [&] {
        return web.calls().mid(seen).filter(
            QRegularExpression(QStringLiteral("^(SetWebConnectionStatus|DialInternet)\\(")));
    };
    auto *bar = page->findChild<QToolBar *>(QStringLiteral("CommandBars1"));
    ASSERT_TRUE(bar);
    QWidget *weather = bar->widgetForAction(page->command(1028));
    ASSERT_TRUE(weather);
    QTest::mouseClick(weather, Qt::LeftButton);
    ASSERT_TRUE(
        start.warnings.contains(QStringLiteral("Not connected to Web.\r\n\r\nConnect now? ")))
        << start.warnings.join(u'|').toStdString();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return after().contains(QStringLiteral("DialInternet()")); }, 20000))
        << web.calls().mid(seen).join(u' ').toStdString();
    const QStringList calls = after();
    const qsizetype dial = calls.indexOf(QStringLiteral("DialInternet()"));
    ASSERT_GE(dial, 1) << calls.join(u' ').toStdString();
    EXPECT_EQ(calls[dial - 1], QStringLiteral("SetWebConnectionStatus(true)"));
    start.window->close();
}

// Once every server has answered at start, the web server hears of the
// connection before it is asked to dial.
TEST(WiredStartup, TheWebServerHearsOfTheConnectionBeforeTheDialUp)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    BusSpy web(QStringLiteral("org.quorvane.Nimbrel"));
    ASSERT_TRUE(web.ready());
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    ASSERT_TRUE(start.g.ConnectOnStart);
    ASSERT_TRUE(web.waitFor(QStringLiteral("DialInternet")));
    const QStringList calls = web.calls();
    const QStringList toldOrDialled = calls.filter(
        QRegularExpression(QStringLiteral("^(SetWebConnectionStatus|DialInternet)\\(")));
    const qsizetype dial = toldOrDialled.indexOf(QStringLiteral("DialInternet()"));
    ASSERT_GE(dial, 1) << toldOrDialled.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(toldOrDialled[dial - 1], QStringLiteral("SetWebConnectionStatus(true)"));
    start.window->close();
}

// The Radio menu's virtual-port command starts the utility it finds in the
// program's folder, under the very name it was found.
TEST(WiredStartup, TheVirtualPortCommandStartsTheUtilityItFinds)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithNoWindows());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/GetFrequency");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct Removed
    {
        QString path;
        ~Removed() { QDir(path).removeRecursively(); }
    } removed{folder};
    const QString started = start.home.path() + QStringLiteral("/utility-started");
    QFile utility(folder + QStringLiteral("/VelorinVP"));
    ASSERT_TRUE(utility.open(QIODevice::WriteOnly));
    utility.write("#!/bin/sh\ntouch '" + started.toUtf8() + "'\n");
    utility.close();
    utility.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);
    QAction *command = start.window->commandBars().action(1214);
    ASSERT_TRUE(command);
    command->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(started); }, kWaitMs));
    start.window->close();
}
