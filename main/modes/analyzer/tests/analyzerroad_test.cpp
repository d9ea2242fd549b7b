#include "audioctl/audioctrl.h"
#include "audioctl/audiosettings.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/frequency.h"
#include "main/core/rigwrite.h"
#include "main/mainwindow/tests/fixture.h"
#include "main/modes/analyzer/analyzerwindow.h"
#include "main/modes/analyzer/analyzerwindows.h"
#include "main/radio/frameradiowindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigconnector.h"
#include "main/radio/tests/testradiolinks.h"
#include "main/radio/virtualkeys.h"
#include "main/spots/tracker/dxtracker.h"
#include "main/spots/tracker/tests/testtrackerservices.h"
#include "main/spots/tracker/tests/trackerfixture.h"
#include "main/spots/tracker/trackerwindows.h"
#include "tavrixproxy.h"
#include "testsupport/kenwoodonpty.h"
#include "testsupport/privatebus.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <QTimer>

using namespace velorin;
using namespace velorin::modes::analyzer;
using velorin::testing::Exec;

namespace {

constexpr int Wait = 10000;

// The radio server lives on a bus of this test program's own.
[[maybe_unused]] ::testing::Environment *const analyzerSessionBus =
    ::testing::AddGlobalTestEnvironment(new velorin::testing::ProgramSessionBus);

// A started main window on a scratch home with an empty spot list, and an
// audio control that finds no sound input.
struct StartedFrame
{
    velorin::testing::MainWindowFixture f;
    std::unique_ptr<MDIForm1> w;

    StartedFrame()
    {
        audio::CAudioCtrl::setInputLister([] { return QList<QAudioDevice>{}; });
        audio::audioSettings().resetToStartValues();
        velorin::testing::UseScratchHome(f.tmp);
        w = f.makeWindow();
        f.start(*w, 1);
        f.g.SpotListDb = velorin::testing::MakeSpotList(f.tmp);
    }
    ~StartedFrame() { audio::CAudioCtrl::setInputLister({}); }
};

} // namespace

// The window on a real radio server with a radio on a pseudo-terminal: it
// opens from the View menu, follows the radio's reports, tunes it by click,
// splits it from its popup, follows the sub VFO, labels the stored spots and
// hands entries to the DX Tracker.
TEST(SpectrumOnTheRadio, FollowsTunesAndSplitsARadio)
{
    StartedFrame frame;
    auto &f = frame.f;
    auto &w = frame.w;
    f.g.Spectrum.showView(QStringLiteral("waterfall"));
    f.g.SpectrumMono = false;

    radio::RigConnector connector;
    ASSERT_TRUE(connector.clsTavrix()) << "tavrix did not start";
    auto *radio = new radio::RadioControl(f.g, RadioWindowOf(*w),
                                          std::make_unique<radio::TestRadioControlLinks>());
    radio->setServer(connector.clsTavrix());
    velorin::testing::KenwoodOnPty kenwood(f.tmp.path());
    ASSERT_TRUE(kenwood.ready());
    KenwoodSimulator &rig = kenwood.radio();
    kenwood.describe(f.g.Rigs[0]);
    radio->AssignCurrentRig(QStringLiteral("A"));
    ASSERT_EQ(radio->SetUpRig(), 1);
    radio->server()->TavrixOK();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.g.Rig().bRadioOK && f.g.Rig().bServerReady && f.g.Rig().lFrequency > 0; },
        Wait));

    // Spots around the radio's frequency: one shown, one hidden, one deleted.
    const qint32 start = f.g.Rig().lFrequency;
    auto addSpot = [&](qint32 frequency, const char *dx, const char *folder, int hide) {
        Exec(f.g.SpotListDb,
             QStringLiteral("INSERT INTO spots (dx, dxcc, frequency, webtime, note, foldername, "
                            "hide) VALUES (?, 'Japan', ?, '1234', 'cq', ?, ?)"),
             {QLatin1String(dx), frequency, QLatin1String(folder), hide});
    };
    addSpot(start + 50, "JA1ABC", "Inbox", 0);
    addSpot(start + 60, "K1HID", "Inbox", 1);
    addSpot(start + 70, "W1DEL", "Deleted Spots", 0);

    radio::tracker::RegisterTrackerWindows(*w, f.g, *radio,
                                           std::make_shared<radio::tracker::TestTrackerServices>());
    RegisterSpectrumWindow(*w, f.g, *radio);
    w->executeCommand(1026);
    auto *spectrum = FormContent<Form1>(w->opener().loadedForm(QStringLiteral("Form1")));
    ASSERT_TRUE(spectrum) << "the View command opened no spectrum window";
    spectrum->activate();

    // A report fills the read-out and, with it, the spot labels.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return spectrum->MainFrequency->text() == FormatFrequency(start, f.g.FrequencyFormat);
        },
        Wait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spectrum->Pic1->ObjectCount() == 1; }, Wait));
    EXPECT_TRUE(spectrum->Pic1->ObjectName(1).startsWith(QStringLiteral("JA1ABC ")));

    // A click on the waterfall tunes the radio by the offset under it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.g.Rig().lPendingFrequency == 0; }, Wait));
    QTest::mouseClick(spectrum->Audio1, Qt::LeftButton, {}, QPoint(100, 163));
    const qint32 tuned =
        start + AudioFrequencyFromY(163 * 15, QStringLiteral("usb"), spectrum->geometry) / 10;
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.frequencyHz == qint64(tuned) * 10; }, Wait))
        << rig.frequencyHz;
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.g.Rig().lFrequency == tuned; }, Wait));

    // "Split +5" reaches the radio at its next report and stays on, whatever
    // split state the radio reported meanwhile; the line is red (5 kHz is
    // off the picture).
    spectrum->tool(QStringLiteral("puUSBSplit5"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rig.split && rig.vfoBHz == (qint64(tuned) + 500) * 10; }, Wait))
        << rig.vfoBHz;
    const qsizetype reports = rig.received.count("IF;");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.received.count("IF;") > reports + 3; }, Wait));
    EXPECT_TRUE(rig.split) << "the split was ended again";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return spectrum->tool(QStringLiteral("spl"))->isChecked(); }, Wait));
    EXPECT_NE(audio::audioSettings().linePosition.load(), 0);
    EXPECT_EQ(audio::audioSettings().lineColour(), qRgb(255, 0, 0));

    // Rx B: the display follows the sub VFO; the step moves it, and its
    // read-out follows.
    spectrum->toolClick(QStringLiteral("rxb"));
    EXPECT_TRUE(spectrum->tool(QStringLiteral("rxb"))->isChecked());
    spectrum->toolClick(QStringLiteral("up"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.vfoBHz == (qint64(tuned) + 700) * 10; }, Wait))
        << rig.vfoBHz;
    EXPECT_EQ(rig.frequencyHz, qint64(tuned) * 10);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return spectrum->SplitFrequency->text() ==
                   FormatFrequency(tuned + 700, f.g.FrequencyFormat);
        },
        Wait));

    // The split keys turn the display back to receiver A.
    radio->HandleSplitKey(radio::VK::Home, radio::ShiftMask::Ctrl);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return spectrum->tool(QStringLiteral("rxa"))->isChecked(); }, Wait));

    // The main window minimized: the display freezes, restored: it runs.
    w->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([] { return audio::audioSettings().frozen.load(); }, Wait));
    w->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([] { return !audio::audioSettings().frozen.load(); }, Wait));

    // Space and a double click put entries on an open DX Tracker.
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenDXTracker")));
    auto *tracker = radio::tracker::LoadedTracker(w->opener());
    ASSERT_TRUE(tracker);
    velorin::testing::Settle();
    tracker->activate();
    const int before = int(tracker->meters().size());
    QTest::keyClick(spectrum, Qt::Key_Space);
    spectrum->Audio1_DblClick();
    ASSERT_EQ(tracker->meters().size(), before + 2);
    EXPECT_EQ(tracker->meters().last().label, QStringLiteral("Spectrum Analyzer"));
    EXPECT_EQ(tracker->meters()[before].label, QStringLiteral("Spectrum Analyzer"));

    tracker->close();

    // The pitch the radio reports as it goes into CW (700 Hz, code 133) is
    // the one drawn, not the set-up's 600 Hz.
    ASSERT_EQ(spectrum->iCWPitch, 100);
    rig.pitchHz = 700;
    rig.modeDigit = 3;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spectrum->iCWPitch == 133; }, Wait))
        << spectrum->iCWPitch;

    w->opener().closeForm(QStringLiteral("Form1"));
    radio->server()->CloseRig().waitForFinished();
}

// Opened from the View menu of a frame whose child window is maximized:
// that child returns to its normal size, so the new window is not hidden
// behind it. "Who Is Here?" asks under its own name and tunes nothing when
// declined.
TEST(SpectrumInTheFrame, RestoresAMaximizedChildAndAsksWhoIsHereUnderItsName)
{
    // The windows hold the radio server as the main window does.
    radio::RigConnector connector;
    ASSERT_TRUE(connector.clsTavrix()) << "tavrix did not start";
    StartedFrame frame;
    auto &f = frame.f;
    auto &w = frame.w;
    WritableRig(f.g).lFrequency = 1402000;
    Exec(f.g.SpotListDb,
         QStringLiteral("INSERT INTO spots (dx, dxcc, frequency, webtime, note, foldername, hide) "
                        "VALUES ('JA1ABC', 'Japan', 1402150, '1234', 'cq', 'Inbox', 0)"));
    auto *radio = new radio::RadioControl(f.g, RadioWindowOf(*w),
                                          std::make_unique<radio::TestRadioControlLinks>());
    RegisterSpectrumWindow(*w, f.g, *radio);

    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenMap")));
    QWidget *mapHost = w->opener().loadedForm(QStringLiteral("Form8"));
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(mapHost));
    mapHost->showMaximized();
    ASSERT_TRUE(mapHost->isMaximized());

    w->executeCommand(1026);
    auto *spectrum = FormContent<Form1>(w->opener().loadedForm(QStringLiteral("Form1")));
    ASSERT_TRUE(spectrum) << "the View command opened no spectrum window";
    EXPECT_FALSE(mapHost->isMaximized());
    EXPECT_FALSE(w->opener().loadedForm(QStringLiteral("Form1"))->isMaximized());
    spectrum->activate();

    QString title, text;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    answer.start();
    const qint32 before = f.g.Rig().lFrequency;
    spectrum->toolClick(QStringLiteral("puCWWIH"));
    answer.stop();
    EXPECT_EQ(title, QStringLiteral("Who Is Here?"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("JA1ABC up 1500 at 1234 UTC")))
        << text.toStdString();
    EXPECT_EQ(f.g.Rig().lFrequency, before);
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.join(u'|').toStdString();

    w->opener().closeForm(QStringLiteral("Form1"));
}

// The window takes the focus for its refresh only while it is still the one
// worked in: a window brought forward right after its activation stays the
// active one through the refresh ticks that follow.
TEST(SpectrumInTheFrame, LeavesTheActivationToAWindowBroughtForward)
{
    radio::RigConnector connector;
    ASSERT_TRUE(connector.clsTavrix()) << "tavrix did not start";
    StartedFrame frame;
    auto &f = frame.f;
    auto &w = frame.w;
    auto *radio = new radio::RadioControl(f.g, RadioWindowOf(*w),
                                          std::make_unique<radio::TestRadioControlLinks>());
    RegisterSpectrumWindow(*w, f.g, *radio);
    auto *area = w->findChild<QMdiArea *>();
    ASSERT_TRUE(area);
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }, Wait));

    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenMap")));
    auto *mapHost = qobject_cast<QMdiSubWindow *>(w->opener().loadedForm(QStringLiteral("Form8")));
    ASSERT_TRUE(mapHost);
    w->executeCommand(1026);
    auto *spectrumHost =
        qobject_cast<QMdiSubWindow *>(w->opener().loadedForm(QStringLiteral("Form1")));
    ASSERT_TRUE(spectrumHost) << "the View command opened no spectrum window";
    auto *spectrum = FormContent<Form1>(spectrumHost);
    ASSERT_TRUE(spectrum);

    for (int round = 0; round < 3; ++round) {
        // The analyzer is activated and, before its next tick, the map is
        // brought forward.
        area->setActiveSubWindow(spectrumHost);
        ASSERT_EQ(area->activeSubWindow(), spectrumHost);
        area->setActiveSubWindow(mapHost);
        ASSERT_EQ(area->activeSubWindow(), mapHost);
        for (int tick = 0; tick < 2; ++tick) {
            const qint32 counter = spectrum->ResetCounter;
            ASSERT_TRUE(QTest::qWaitFor([&] { return spectrum->ResetCounter != counter; }, Wait));
        }
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        EXPECT_EQ(area->activeSubWindow(), mapHost) << "round " << round;
    }

    // A new sound input chosen meanwhile takes no focus either.
    f.g.Spectrum.chooseDevice(f.g.Spectrum.device() + 1);
    for (int tick = 0; tick < 2; ++tick) {
        const qint32 counter = spectrum->ResetCounter;
        ASSERT_TRUE(QTest::qWaitFor([&] { return spectrum->ResetCounter != counter; }, Wait));
    }
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(area->activeSubWindow(), mapHost) << "after a new input";

    // Worked in, the window still takes the focus for its keys.
    area->setActiveSubWindow(spectrumHost);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == spectrum->findChild<QLineEdit *>("Text1"); },
        Wait));
    EXPECT_EQ(area->activeSubWindow(), spectrumHost);
    w->opener().closeForm(QStringLiteral("Form1"));
}

// Alt and a letter of the window's commands runs the command in the main
// window as well, where the letter also opens one of its menus.
TEST(SpectrumInTheFrame, AltLettersRunTheWindowsCommandsBeforeTheMenus)
{
    radio::RigConnector connector;
    ASSERT_TRUE(connector.clsTavrix()) << "tavrix did not start";
    StartedFrame frame;
    auto &f = frame.f;
    auto &w = frame.w;
    auto *radio = new radio::RadioControl(f.g, RadioWindowOf(*w),
                                          std::make_unique<radio::TestRadioControlLinks>());
    RegisterSpectrumWindow(*w, f.g, *radio);
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }, Wait));
    w->executeCommand(1026);
    auto *spectrum = FormContent<Form1>(w->opener().loadedForm(QStringLiteral("Form1")));
    ASSERT_TRUE(spectrum);
    spectrum->Text1->setFocus();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::focusWidget() == spectrum->Text1; }, Wait));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(f.g.Spectrum.view(), QStringLiteral("amplitude"));
    // "&Live" and "&Window" are menus of the main window too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(f.g.Spectrum.view(), QStringLiteral("waterfall"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The window itself holds the focus after one of its popups.
    spectrum->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == spectrum; }, Wait));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(f.g.Spectrum.view(), QStringLiteral("waterfall"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "on the window";
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    w->opener().closeForm(QStringLiteral("Form1"));
}
