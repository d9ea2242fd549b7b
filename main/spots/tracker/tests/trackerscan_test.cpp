#include "main/canvas/canvasscript.h"
#include "main/core/rigwrite.h"
#include "main/mainwindow/tests/fixture.h"
#include "main/radio/frameradiowindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigconnector.h"
#include "main/radio/tests/testradiolinks.h"
#include "main/spots/tracker/dxtracker.h"
#include "main/spots/tracker/tests/testtrackerservices.h"
#include "main/spots/tracker/tests/trackerfixture.h"
#include "main/spots/tracker/trackerlogic.h"
#include "main/spots/tracker/trackerwindows.h"
#include "tavrixproxy.h"
#include "testsupport/kenwoodonpty.h"
#include "testsupport/privatebus.h"
#include "testsupport/savedialogtyping.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSerialPort>
#include <QTest>
#include <functional>
#include <memory>

using namespace velorin;
using namespace velorin::radio;
using namespace velorin::radio::tracker;
using velorin::testing::Scalar;

namespace {

constexpr int Wait = 10000;

// This test program gets a session bus of its own for its whole run: the
// process keeps one session-bus connection, so a bus of one test's own,
// ended with it, would be dead for every later test that starts a server.
[[maybe_unused]] ::testing::Environment *const ownSessionBus =
    ::testing::AddGlobalTestEnvironment(new velorin::testing::ProgramSessionBus);

int Count(const QByteArray &text, const QByteArray &part)
{
    return int(text.count(part));
}

// The main window with the tracker registered as the program does, on a
// radio control of its own; `prepare` sets the window's boxes first.
std::unique_ptr<MDIForm1> TrackerWindow(velorin::testing::MainWindowFixture &f,
                                        const std::function<void(MDIForm1 &)> &prepare = {})
{
    velorin::testing::UseScratchHome(f.tmp);
    f.g.SpotListDb = velorin::testing::MakeSpotList(f.tmp);
    auto w = f.makeWindow();
    f.start(*w, 1);
    if (prepare)
        prepare(*w);
    auto *radio =
        new RadioControl(f.g, RadioWindowOf(*w), std::make_unique<TestRadioControlLinks>());
    RegisterTrackerWindows(*w, f.g, *radio, std::make_shared<TestTrackerServices>());
    return w;
}

} // namespace

// The tracker on a real radio server and a radio on a pseudo-terminal: three
// bins scanned in turn at a dwell time of 1 s, the split bin putting the
// radio into split and the next simplex bin ending it once; then a signal on
// bin 2 alarms once, stops the scan and stores one alarm spot for the rules.
TEST(TrackerOnTheRadio, ScansThreeBinsSplitsAndAlarmsOnce)
{
    velorin::testing::MainWindowFixture f;
    velorin::testing::UseScratchHome(f.tmp);
    auto w = f.makeWindow();
    f.start(*w, 1);
    f.g.SpotListDb = velorin::testing::MakeSpotList(f.tmp);
    f.g.MyCall = QStringLiteral("W1XYZ");

    RigConnector connector;
    ASSERT_TRUE(connector.clsTavrix()) << "tavrix did not start";
    auto *radio =
        new RadioControl(f.g, RadioWindowOf(*w), std::make_unique<TestRadioControlLinks>());
    radio->setServer(connector.clsTavrix());
    velorin::testing::KenwoodOnPty kenwood(f.tmp.path());
    ASSERT_TRUE(kenwood.ready());
    KenwoodSimulator &rig = kenwood.radio();
    RigSetup &a = f.g.Rigs[0];
    kenwood.describe(a);
    a.SignalLevelMeterOn = true;
    radio->AssignCurrentRig(QStringLiteral("A"));
    ASSERT_EQ(radio->SetUpRig(), 1);
    radio->server()->TavrixOK();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.g.Rig().bRadioOK && f.g.Rig().bServerReady && f.g.Rig().lFrequency > 0; },
        Wait));

    int rulePasses = 0;
    auto services = std::make_shared<TestTrackerServices>();
    services->on.applyRules = [&] { ++rulePasses; };
    RegisterTrackerWindows(*w, f.g, *radio, services);
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenDXTracker")));
    Form57 *tracker = LoadedTracker(w->opener());
    ASSERT_TRUE(tracker);
    velorin::testing::Settle();
    tracker->activate();

    // Three bins from a scan file, the second one split.
    Meter m1, m2, m3;
    m1.frequency = m1.split = 1402000;
    m2.frequency = 1403000;
    m2.split = 1403500;
    m3.frequency = m3.split = 1404000;
    for (Meter *m : {&m1, &m2, &m3})
        m->y = ChartRow(m->frequency, 1403000, 3000, 100);
    f.tmp.makeFolder(QStringLiteral("scans"));
    const QString file = f.tmp.file(QStringLiteral("scans/three.sca"));
    ASSERT_TRUE(canvas::WriteFileAtomically(
        file, canvas::WriteCanvasScript(ScanFileObjects({m1, m2, m3}, 1403000, 3000, 30, 200)),
        nullptr));
    ASSERT_TRUE(tracker->LoadScanFile(file, false));
    ASSERT_EQ(tracker->meters().size(), 3);
    EXPECT_EQ(tracker->iDwellTime, 100);
    tracker->tool(QStringLiteral("mnuRulesAdd"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.frequencyHz == 14020000; }, Wait));

    rig.received.clear();
    tracker->execute(1024);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.frequencyHz == 14030000; }, Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.split && rig.vfoBHz == 14035000; }, Wait))
        << "the split bin puts the radio into split";
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.frequencyHz == 14040000; }, Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.split; }, Wait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.frequencyHz == 14020000; }, Wait));
    // The scan's next bin: a second end of the split would have gone out by now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.frequencyHz == 14030000; }, Wait));
    EXPECT_EQ(Count(rig.received, "FT0;"), 1) << "ended once: " << rig.received.toStdString();
    EXPECT_TRUE(tracker->bScanning);
    EXPECT_EQ(Scalar(f.g.SpotListDb, QStringLiteral("SELECT count(*) FROM spots")).toInt(), 0);

    // A signal on bin 2: its alarm stops the scan there. The bins dwell
    // long enough for the radio to report each one and read its level.
    tracker->execute(1045);
    rig.signalAt.insert(14030000, 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tracker->GetAlarmStatus(2); }, 3 * Wait));
    EXPECT_FALSE(tracker->bScanning);
    EXPECT_EQ(tracker->iScanPosition, 2);
    EXPECT_GT(tracker->meters()[1].level, 237);
    // Readings of the level go on for longer than a bin's dwell: a scan that
    // went on would have left bin 2 meanwhile.
    const int readings = Count(rig.received, "SM");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Count(rig.received, "SM") >= readings + 8; }, 3 * Wait));
    EXPECT_FALSE(tracker->GetAlarmStatus(1));
    EXPECT_FALSE(tracker->GetAlarmStatus(3));
    EXPECT_EQ(rig.frequencyHz, 14030000) << "the scan stayed on the alarm";
    EXPECT_EQ(Scalar(f.g.SpotListDb, QStringLiteral("SELECT count(*) FROM spots")).toInt(), 1);
    EXPECT_EQ(Scalar(f.g.SpotListDb,
                     QStringLiteral("SELECT dx || '/' || source || '/' || foldername || '/' || "
                                    "frequency || '/' || tested FROM spots"))
                  .toString(),
              QStringLiteral("Sig Alarm/L/Inbox/1403000/0"));
    EXPECT_EQ(rulePasses, 1);

    tracker->close();
    radio->server()->CloseRig().waitForFinished();
}

// With tracing on, the tracker's load says which of its shipped files it
// missed, in the information box; with tracing off, or the files there, it
// says nothing. A missing cursor file leaves the pointer over a ball as it is.
TEST(TrackerLoad, TracingNamesTheFilesItMissed)
{
    velorin::testing::MainWindowFixture f;
    QStringList boxes;
    // Told in a box that waits for no answer: the load may run in the main tick.
    auto w = TrackerWindow(f, [&boxes](MDIForm1 &window) {
        window.noticeBox = [&boxes](const QString &text, int icon) {
            boxes << QStringLiteral("%1 %2").arg(text).arg(icon);
        };
    });
    const QString info = QStringLiteral(" %1").arg(int(QMessageBox::Information));
    struct Case
    {
        bool devel, files;
        QStringList boxes;
    };
    const Case cases[] = {
        {true,
         false,
         {QStringLiteral("File comb3.wav not found in audio folder.") + info,
          QStringLiteral("File hand.cur not found in Velorin folder.") + info}},
        {false, false, {}},
        {true, true, {}},
    };
    for (const Case &c : cases) {
        f.g.Devel = c.devel;
        if (c.files) {
            f.tmp.makeFolder(QStringLiteral("audio"));
            f.tmp.makeFolder(QStringLiteral("html"));
            for (const char *name : {"audio/comb3.wav", "audio/xcomb3.wav", "html/hand.cur"}) {
                QFile file(f.tmp.file(QLatin1String(name)));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        boxes.clear();
        ASSERT_TRUE(w->opener().open(QStringLiteral("OpenDXTracker")));
        Form57 *tracker = LoadedTracker(w->opener());
        ASSERT_TRUE(tracker);
        velorin::testing::Settle();
        EXPECT_EQ(boxes, c.boxes) << c.devel << c.files;
        EXPECT_EQ(tracker->bHandCursor, c.files);

        // The pointer over a ball, as the canvas hears it move.
        tracker->activate();
        tracker->SetMe(0, 0, 255, false, f.g.Rig().lFrequency, QStringLiteral("K1AA"), 0);
        QWidget *view = tracker->Pic1->viewport();
        const QPoint at(tracker->Pic1->ObjectLeft(1) + 5, tracker->Pic1->ObjectTop(1) + 5);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        EXPECT_FALSE(tracker->Pic1->toolTip().isEmpty()) << "the move reached the ball";
        EXPECT_EQ(view->cursor().shape(), c.files ? Qt::PointingHandCursor : Qt::ArrowCursor);
        tracker->close();
        velorin::testing::Settle();
    }
}

// Save As with a name typed without its extension: the scan it would replace
// is named in the question before it is overwritten, and No keeps it.
TEST(TrackerScanFile, SaveAsAsksBeforeReplacingTheScanOfTheNameTyped)
{
    velorin::testing::MainWindowFixture f;
    auto w = TrackerWindow(f);
    w->messageBox = [](const QString &, int, int) { return int(QMessageBox::Ok); };
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenDXTracker")));
    Form57 *tracker = LoadedTracker(w->opener());
    ASSERT_TRUE(tracker);
    velorin::testing::Settle();
    tracker->SetMe(0, 0, 255, false, f.g.Rig().lFrequency, QStringLiteral("K1AA"), 0);
    f.tmp.makeFolder(QStringLiteral("scans"));
    const QString old = f.tmp.file(QStringLiteral("scans/club.sca"));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const velorin::testing::SaveDialogTyping typing(QStringLiteral("club"), QMessageBox::No);
    tracker->tool(QStringLiteral("puSaveAs"))->trigger();
    const QStringList &questions = typing.questions();
    ASSERT_EQ(questions.size(), 1) << questions.join('|').toStdString();
    EXPECT_TRUE(questions.first().contains(QLatin1String("club.sca")))
        << questions.first().toStdString();
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
    tracker->close();
    velorin::testing::Settle();
}

// Open with the name typed without its extension, as Save As takes it: the
// scan of that name is opened and names the window.
TEST(TrackerScanFile, OpenFindsTheScanOfTheNameTypedWithoutItsExtension)
{
    velorin::testing::MainWindowFixture f;
    auto w = TrackerWindow(f);
    QStringList messages;
    w->messageBox = [&messages](const QString &text, int, int) {
        messages << text;
        return int(QMessageBox::Ok);
    };
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenDXTracker")));
    Form57 *tracker = LoadedTracker(w->opener());
    ASSERT_TRUE(tracker);
    velorin::testing::Settle();
    WritableRig(f.g).lFrequency = 1402500;
    tracker->activate();
    tracker->SetMe(0, 0, 255, false, f.g.Rig().lFrequency, QStringLiteral("K1AA"), 0);
    tracker->SetMe(0, 255, 0, true, f.g.Rig().lFrequency + 50, QStringLiteral("K2BB"), 0);
    f.tmp.makeFolder(QStringLiteral("scans"));
    {
        const velorin::testing::SaveDialogTyping typing(QStringLiteral("club"), QMessageBox::Yes);
        tracker->tool(QStringLiteral("puSaveAs"))->trigger();
    }
    ASSERT_TRUE(QFile::exists(f.tmp.file(QStringLiteral("scans/club.sca"))));
    tracker->ResetMe();
    ASSERT_TRUE(tracker->meters().isEmpty());
    {
        const velorin::testing::SaveDialogTyping typing(QStringLiteral("club"), QMessageBox::Ok);
        tracker->tool(QStringLiteral("puLoad"))->trigger();
    }
    EXPECT_EQ(tracker->sScanFile, f.tmp.file(QStringLiteral("scans/club.sca")));
    EXPECT_EQ(tracker->windowTitle(), QStringLiteral("DX Tracker (club)"));
    ASSERT_EQ(tracker->meters().size(), 2);
    EXPECT_EQ(tracker->meters()[1].label, QStringLiteral("K2BB"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    tracker->close();
    velorin::testing::Settle();
}
