#include "busspy.h"
#include "main/core/rigwrite.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/widgets/heldkeys.h"
#include "main/logbook/logbookschema.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/commands/maincommands.h"
#include "main/mainwindow/commands/tests/testcommandports.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/tests/fixture.h"
#include "main/mainwindow/tests/ticktesting.h"
#include "main/radio/config/antennagrids.h"
#include "main/radio/ddelink.h"
#include "main/radio/frameradiowindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/radiorules.h"
#include "main/radio/rigconnector.h"
#include "main/radio/tests/testradiolinks.h"
#include "rigserver/tests/radiosimulators.h"
#include "tavrixproxy.h"
#include "testsupport/dialogescape.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"
#include "testsupport/privatebus.h"
#include "testsupport/ptypair.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QLabel>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QSerialPort>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <limits>

using namespace velorin;
using velorin::testing::TestClockOf;
using namespace velorin::radio;
using velorin::testing::MainWindowFixture;
using velorin::testing::TestLogCommandPorts;
using velorin::testing::TestRadioCommandPorts;

namespace {

constexpr int Wait = 8000;

// Every test program here gets a session bus of its own: another program's
// calls to its radio server must never meet this program's radio or bus spy.
[[maybe_unused]] ::testing::Environment *const ownSessionBus =
    ::testing::AddGlobalTestEnvironment(new velorin::testing::ProgramSessionBus);

// The main window with its radio control on a real radio server, a radio
// simulator on a pseudo-terminal and a spy on the calls the server gets.
class RadioControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
        qputenv("HOME", f.tmp.path().toUtf8());
        w = f.makeWindow();
        f.start(*w, 1);
        f.g.AntennasDb = f.tmp.file(QStringLiteral("Antennas.db"));
        ASSERT_TRUE(CreateAntennas(f.g.AntennasDb, nullptr));
        w->messageBox = [this](const QString &text, int, int) {
            boxes << text;
            return int(QMessageBox::Ok);
        };
        w->noticeBox = [this](const QString &text, int) { boxes << text; };
        connector = std::make_unique<RigConnector>();
        ASSERT_TRUE(connector->clsTavrix()) << "tavrix did not start";
        auto made = std::make_unique<TestRadioControlLinks>();
        links = made.get();
        radio = new RadioControl(f.g, RadioWindowOf(*w), std::move(made));
        radio->setServer(connector->clsTavrix());
        RadioFake(*w).on.radioCommand = [this](int id) { return radio->radioCommand(id); };
        pty = std::make_unique<velorin::testing::PtyPair>(f.tmp.path());
        ASSERT_TRUE(pty->ready());
        far.setPortName(pty->farEnd());
        ASSERT_TRUE(far.open(QIODevice::ReadWrite));
        rig = std::make_unique<KenwoodSimulator>(&far);
        spy = std::make_unique<BusSpy>();
        ASSERT_TRUE(spy->ready()) << "dbus-monitor did not start";
    }
    void TearDown() override
    {
        if (radio && radio->server())
            radio->server()->CloseRig().waitForFinished();
    }

    // Every call so far has reached the server and the spy; then forgets them.
    void settle()
    {
        radio->server()->GetVersion().waitForFinished();
        EXPECT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
        spy->clear();
    }

    // Radio A: a TS-2000 on the pseudo-terminal.
    void configureRadioA()
    {
        RigSetup &a = f.g.Rigs[0];
        a.CurrentRig = QStringLiteral("TS-2000");
        a.CurrentRigManufacturer = 2;
        a.RigPort = pty->rigEnd();
        a.RigBaud = QStringLiteral("9600");
        a.RigParity = QStringLiteral("N");
        a.RigData = QStringLiteral("8");
        a.RigStop = QStringLiteral("1");
        a.RigHandshaking = QStringLiteral("11");
        a.CWLine = QStringLiteral("dtr");
        a.RigAddress = QStringLiteral("01");
        radio->AssignCurrentRig(QStringLiteral("A"));
    }

    // Sets the radio up and waits until it reports.
    void startRadio()
    {
        configureRadioA();
        ASSERT_EQ(radio->SetUpRig(), 1);
        radio->server()->TavrixOK();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return f.g.Rig().bRadioOK && f.g.Rig().bServerReady && f.g.Rig().lFrequency > 0;
            },
            Wait));
    }

    void sql(const QString &statement)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("t"));
        db.setDatabaseName(f.g.AntennasDb);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
        q.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("t"));
    }

    // The spy hears the calls on the session bus only.
    RadioRoad road{RadioRoad::Bus};
    MainWindowFixture f;
    std::unique_ptr<MDIForm1> w;
    std::unique_ptr<RigConnector> connector;
    RadioControl *radio = nullptr;
    TestRadioControlLinks *links = nullptr;
    std::unique_ptr<velorin::testing::PtyPair> pty;
    QSerialPort far;
    std::unique_ptr<KenwoodSimulator> rig;
    std::unique_ptr<BusSpy> spy;
    QStringList boxes;
};

} // namespace

TEST_F(RadioControlTest, SetUpRigHandsTheServerTheRadioAndItsOptions)
{
    configureRadioA();
    f.g.contestSerial().set(7);
    f.g.SerialLength = 3;
    f.g.LPTControlParms = QStringLiteral("OFF|1|LPT1:");
    WritableRig(f.g).sRigAddress = QStringLiteral("5E");
    WritableRig(f.g).sRigPort = pty->rigEnd() + QStringLiteral(": used");
    EXPECT_EQ(radio->SetUpRig(), 1);
    EXPECT_EQ(f.g.Rig().sRigPort, pty->rigEnd()) << "the port list's marker is cleaned off";
    EXPECT_TRUE(spy->waitFor(QStringLiteral("SetBandRelay")));
    const QStringList calls = spy->calls();
    for (const QString &call :
         {QStringLiteral("SetSerialNumber(007)"), QStringLiteral("SetRigAddress(94)"),
          QStringLiteral("Set(org.quorvane.Tavrix,PortNo,") + pty->rigEnd() + QLatin1Char(')'),
          QStringLiteral("Set(org.quorvane.Tavrix,PortParams,9600,N,8,1)"),
          QStringLiteral("RigInit(2,TS-2000)"), QStringLiteral("SetBandRelay(,0)")})
        EXPECT_TRUE(calls.contains(call)) << call.toStdString() << "\n"
                                          << calls.join('\n').toStdString();
    EXPECT_TRUE(spy->calls(QStringLiteral("ControlParallelInit")).isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(RadioControlTest, SetUpRigEdgeCases)
{
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        qint16 result; // -1: whatever the server answers
        QStringList present, absent;
        QString box;
    };
    const QString port = pty->rigEnd();
    const QString portSet = QStringLiteral("Set(org.quorvane.Tavrix,PortNo,") + port + ')';
    const Case cases[] = {
        {"no maker: radio Z",
         [this] { WritableRig(f.g).iRigManufacturer = 0; },
         0,
         {QStringLiteral("CloseRig()")},
         {QStringLiteral("RigInit(2,TS-2000)")},
         {}},
        {"network radio",
         [this] {
             WritableRig(f.g).sRigPort = QStringLiteral("Remote IP");
             WritableRig(f.g).sRadioPort = QStringLiteral("4532");
             WritableRig(f.g).sRadioIP = QStringLiteral("127.0.0.1");
         },
         -1,
         {QStringLiteral("InitRadioSocket(4532,127.0.0.1)")},
         {QStringLiteral("GetNumberSerialPorts()"), portSet},
         {}},
        {"TNC on the radio's port",
         [this, port] { f.g.TNCPort.choose(port); },
         1,
         {portSet},
         {},
         QStringLiteral("TNC on port ") + port +
             QStringLiteral(" disconnected due to port conflict with radio.")},
        {"rotor on the radio's port",
         [this, port] {
             f.g.Antennas.setRotorPort(port);
             f.g.Antennas.enableRotor(true);
         },
         1,
         {portSet},
         {},
         QStringLiteral("Rotor on port ") + port +
             QStringLiteral(" disconnected due to port conflict with radio.")},
        {"a port that no longer exists",
         [this] { WritableRig(f.g).sRigPort = f.tmp.file(QStringLiteral("gone")); },
         0,
         {},
         {QStringLiteral("RigInit(2,TS-2000)")},
         {}},
        {"relay on",
         [this] { f.g.LPTControlParms = QStringLiteral("ON|2|LPT2:"); },
         1,
         {QStringLiteral("ControlParallelInit(LPT2:)"), QStringLiteral("SetBandRelay(,2)")},
         {},
         {}},
        {"address 00",
         [this] { WritableRig(f.g).sRigAddress = QStringLiteral("00"); },
         1,
         {},
         {QStringLiteral("SetRigAddress(0)")},
         {}},
        {"radio port keying",
         [this] {
             WritableRig(f.g).sCWPort = QStringLiteral("Radio Port");
             WritableRig(f.g).sRigHandshaking = QStringLiteral("01");
         },
         1,
         {QStringLiteral("CWSame(true)"), QStringLiteral("SetCWLine(dtr)")},
         {},
         {}},
        {"radio's own keyer",
         [this] {
             WritableRig(f.g).sWinKeyer = QStringLiteral("K3");
             WritableRig(f.g).sCWPort = QStringLiteral("COM2");
         },
         1,
         {QStringLiteral("SetCWKeyer(2)"), QStringLiteral("CWSerialInit(x,1200,N,2)")},
         {QStringLiteral("SetCWLine(dtr)")},
         {}},
        // A keying port the lists offer by its device path keys like a COM port.
        {"keying on a device path",
         [this] {
             WritableRig(f.g).sCWPort = QStringLiteral("/dev/ttyUSB7:");
             WritableRig(f.g).sCWLine = QStringLiteral("rts");
         },
         1,
         {QStringLiteral("CWSerialInit(/dev/ttyUSB7:,1200,N,2)"), QStringLiteral("SetCWLine(rts)")},
         {QStringLiteral("CWSerialInit(none,1200,N,2)")},
         {}},
        // An interface that needs no port is opened without one.
        {"Ham Radio Deluxe on a port that is not there",
         [this] {
             WritableRig(f.g).sRigModel = QStringLiteral("Ham Radio Deluxe");
             WritableRig(f.g).sRigPort = f.tmp.file(QStringLiteral("gone"));
         },
         -1,
         {QStringLiteral("RigInit(2,Ham Radio Deluxe)")},
         {QStringLiteral("Set(org.quorvane.Tavrix,PortNo,") + f.tmp.file(QStringLiteral("gone")) +
              ')',
          QStringLiteral("Set(org.quorvane.Tavrix,PortParams,9600,N,8,1)")},
         {}},
        {"Pegasus path without its trailing slash",
         [this] {
             WritableRig(f.g).sRigModel = QStringLiteral("Pegasus");
             f.g.TenTecPath = QStringLiteral("/opt/pegasus/");
         },
         -1,
         {QStringLiteral("SetTenTecControlPath(/opt/pegasus)")},
         {},
         {}},
        {"Pegasus path ending in a backslash",
         [this] {
             WritableRig(f.g).sRigModel = QStringLiteral("Pegasus");
             f.g.TenTecPath = QStringLiteral("c:\\pegasus\\");
         },
         -1,
         {QStringLiteral("SetTenTecControlPath(c:\\pegasus\\)")},
         {},
         {}},
        // An OmniRig name of neither instance opens nothing; the relay is
        // still set up.
        {"OmniRig of no instance",
         [this] {
             WritableRig(f.g).iRigManufacturer = 10;
             WritableRig(f.g).sRigModel = QStringLiteral("Omni-Rig 3");
         },
         -1,
         {QStringLiteral("SetBandRelay(,0)")},
         {QStringLiteral("OmniInit(1)"), QStringLiteral("OmniInit(2)"),
          QStringLiteral("RigInit(10,Omni-Rig 3)")},
         {}},
        // The keyer chosen for the radio before does not stay on.
        {"a keying line after the radio's own keyer",
         [this] { WritableRig(f.g).sCWPort = QStringLiteral("COM2"); },
         1,
         {QStringLiteral("SetCWKeyer(0)"), QStringLiteral("CWSerialInit(COM2,1200,N,2)")},
         {QStringLiteral("SetCWKeyer(2)")},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        configureRadioA();
        f.g.TNCPort.release();
        f.g.Antennas.setRotorPort(QStringLiteral("none"));
        f.g.LPTControlParms = QStringLiteral("OFF|1|LPT1:");
        WritableRig(f.g).bServerReady = true;
        boxes.clear();
        c.prepare();
        settle();
        const qint16 result = radio->SetUpRig();
        if (c.result >= 0) {
            EXPECT_EQ(result, c.result);
        }
        radio->server()->GetVersion().waitForFinished(); // every call has reached the server
        EXPECT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
        const QStringList calls = spy->calls();
        for (const QString &call : c.present)
            EXPECT_TRUE(calls.contains(call)) << call.toStdString() << "\n"
                                              << calls.join('\n').toStdString();
        for (const QString &call : c.absent)
            EXPECT_FALSE(calls.contains(call)) << call.toStdString();
        EXPECT_EQ(boxes.value(0), c.box);
        if (c.result == 0) {
            EXPECT_EQ(f.g.Rig().sRadioLetter, QStringLiteral("Z"));
        }
        if (c.box.startsWith(QLatin1String("TNC"))) {
            EXPECT_TRUE(f.g.TNCPort.none());
            // Let go for this run: the exit stores the operator's port.
            EXPECT_EQ(
                SettingFieldValue(*GlobalSettingKey(QStringLiteral("TNCPort")), f.g).toString(),
                port);
        }
    }
    EXPECT_FALSE(f.g.Antennas.rotorEnabled());
}

// A WinKeyer is taken on any port the radio settings offer for it, as the
// radio's own port is: a device the server's list leaves out, or a COM name
// the settings map to a device. A port that is not there gets no keyer.
TEST_F(RadioControlTest, AWinKeyerIsFoundOnEveryPortTheListsOffer)
{
    velorin::testing::PtyPair keyer(f.tmp.makeFolder(QStringLiteral("keyer")));
    ASSERT_TRUE(keyer.ready());
    // The server reads the COM names from the settings file of this home.
    QSettings serverSettings(f.tmp.path() + QStringLiteral("/.config/Quorvane/Velorin.ini"),
                             QSettings::IniFormat);
    serverSettings.setValue(QStringLiteral("Ports/COM3"), keyer.rigEnd());
    serverSettings.sync();
    const struct
    {
        const char *name;
        QString port;
        bool found;
    } cases[] = {
        {"a device the server's list leaves out", keyer.rigEnd() + QLatin1Char(':'), true},
        {"a COM name the settings map", QStringLiteral("COM3:"), true},
        {"a COM name nothing maps", QStringLiteral("COM9:"), false},
        {"a device that is gone", f.tmp.file(QStringLiteral("gone")) + QLatin1Char(':'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        configureRadioA();
        WritableRig(f.g).sWinKeyer = QStringLiteral("ON=1;");
        WritableRig(f.g).sCWPort = c.port;
        settle();
        ASSERT_EQ(radio->SetUpRig(), 1);
        radio->server()->GetVersion().waitForFinished();
        ASSERT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
        const QStringList calls = spy->calls();
        const QString init =
            QStringLiteral("CWSerialInit(") + c.port + QStringLiteral(",1200,N,1)");
        EXPECT_EQ(calls.contains(init), c.found) << calls.join('\n').toStdString();
        EXPECT_EQ(calls.contains(QStringLiteral("SetCWKeyer(1)")), c.found);
        EXPECT_EQ(calls.contains(QStringLiteral("SetCWWinKeyer(ON=1;)")), c.found);
    }
}

// The CW interval handed to the server is the message interval of the first
// set-up, also when that set-up found no radio to select.
TEST_F(RadioControlTest, TheFirstSetUpFixesTheCwIntervalEvenWithoutARadio)
{
    f.g.Keying.setSlowMessageInterval(50);
    configureRadioA();
    WritableRig(f.g).iRigManufacturer = 0;
    EXPECT_EQ(radio->SetUpRig(), 0);
    QTest::keyClick(w.get(), Qt::Key_F10, Qt::AltModifier);
    ASSERT_NE(f.g.Keying.fKeyCodeSlowInterval(), 50) << "Alt+F10 raises the message interval";
    configureRadioA();
    settle();
    ASSERT_EQ(radio->SetUpRig(), 1);
    radio->server()->GetVersion().waitForFinished();
    ASSERT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
    EXPECT_EQ(spy->calls(QStringLiteral("SetCWInterval")),
              QStringList{QStringLiteral("SetCWInterval(50)")});
}

// A radio that answered and then lost its port (the cable pulled, the adapter
// unplugged) stays chosen and answers again once the port is back; a radio
// whose port fails before it ever answered is a wrong set-up and goes to none.
TEST_F(RadioControlTest, ALostRadioStaysChosenAndIsFoundAgain)
{
    startRadio();
    // The server cannot open the port again.
    radio->cmnTavrix_RigStatusAfterInit(false);
    EXPECT_EQ(boxes, QStringList());
    EXPECT_EQ(f.g.Rig().sRadioLetter, QStringLiteral("A"));
    EXPECT_EQ(w->statusPanes().paneText(MainStatusBar::Radio), QStringLiteral("Rig Fault"));

    // The port has gone altogether.
    far.close();
    rig.reset();
    pty.reset();
    QFile::remove(f.tmp.file(QStringLiteral("ttyA")));
    settle();
    EXPECT_EQ(radio->SetUpRig(), 0);
    radio->server()->GetVersion().waitForFinished();    // its events have come in
    ASSERT_TRUE(velorin::testing::DrainPostedEvents()); // and have run
    EXPECT_EQ(boxes, QStringList());
    EXPECT_EQ(f.g.Rig().sRadioLetter, QStringLiteral("A"));
    EXPECT_EQ(f.g.Rig().sRigModel, QStringLiteral("TS-2000"));
    EXPECT_FALSE(f.g.Rig().bRadioOK);

    // It is back: the next retry finds it.
    pty = std::make_unique<velorin::testing::PtyPair>(f.tmp.path());
    ASSERT_TRUE(pty->ready());
    far.setPortName(pty->farEnd());
    ASSERT_TRUE(far.open(QIODevice::ReadWrite));
    rig = std::make_unique<KenwoodSimulator>(&far);
    WritableRig(f.g).lFrequency = 0;
    ASSERT_EQ(radio->SetUpRig(), 1);
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return f.g.Rig().bRadioOK && f.g.Rig().lFrequency > 0; }, Wait));

    // Chosen anew and failing before any answer: a wrong set-up, told once.
    for (const bool portListed : {true, false}) {
        SCOPED_TRACE(portListed ? "port the server cannot open" : "no such port");
        configureRadioA();
        boxes.clear();
        if (portListed) {
            f.g.RigRetryStopped = true;
            radio->cmnTavrix_RigStatusAfterInit(false);
            EXPECT_EQ(boxes.size(), 1);
            EXPECT_FALSE(f.g.RigRetryStopped);
        } else {
            WritableRig(f.g).sRigPort = f.tmp.file(QStringLiteral("gone"));
            EXPECT_EQ(radio->SetUpRig(), 0);
        }
        EXPECT_EQ(f.g.Rig().sRadioLetter, QStringLiteral("Z"));
    }
}

TEST_F(RadioControlTest, FollowsTheRadioAndCarriesOutAPendingRequestOnce)
{
    f.g.LPTControlParms = QStringLiteral("ON|1|LPT1:");
    startRadio();
    EXPECT_EQ(f.g.Rig().lFrequency, 1402500);
    EXPECT_EQ(f.g.Rig().sBand, QStringLiteral("20M"));

    // A dial change at the radio.
    settle();
    rig->frequencyHz = 21025000;
    EXPECT_TRUE(QTest::qWaitFor([this] { return f.g.Rig().lFrequency == 2102500; }, Wait));
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetBandRelay(15M,1)")));

    // A pending request goes to the radio once, not again on its echo.
    radio->requests().tune(2103000);
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->frequencyHz == 21030000; }, Wait));
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return f.g.Rig().lLastReportedFrequency == 2103000; }, Wait));
    QSignalSpy reports(radio->server(), &TavrixProxy::NewFrequency);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports.size() >= 3; }, Wait));
    EXPECT_EQ(spy->calls(QStringLiteral("SetFreq")),
              QStringList{QStringLiteral("SetFreq(2103000)")});
    EXPECT_EQ(spy->calls().filter(QStringLiteral("SetBandRelay(15M")).size(), 1) << "once per band";

    // Nothing of a report of nothing.
    radio->cmnTavrix_NewFrequency(0);
    radio->cmnTavrix_NewFrequency(-5);
    EXPECT_EQ(f.g.Rig().lFrequency, 2103000);
}

// A split asked for again at the frequency of a split ended since (a tune
// from the history, Ctrl+Home) is set up again at the next report; one the
// radio already runs is met and leaves nothing queued.
TEST_F(RadioControlTest, ASplitAskedForAgainAfterItsEndIsSetUpAgain)
{
    startRadio();
    settle();
    radio->requests().tuneSplit(1403000);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetSplitFreq(1403000,false,false)")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->split && rig->vfoBHz == 14030000; }, Wait));
    EXPECT_EQ(f.g.Rig().lPendingSplit, 0);

    radio->requests().tuneSplit(1403000);
    EXPECT_TRUE(QTest::qWaitFor([this] { return f.g.Rig().lPendingSplit == 0; }, Wait))
        << "a split the radio runs is met";

    radio->requests().endSplit();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !rig->split && !f.g.Rig().bSplitOn; }, Wait));
    ASSERT_EQ(f.g.Rig().lSplitFrequency, 1403000);
    settle();
    radio->requests().tuneSplit(1403000);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetSplitFreq(1403000,false,false)")))
        << spy->calls().join('\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->split && f.g.Rig().bSplitOn; }, Wait));
    EXPECT_EQ(f.g.Rig().lPendingSplit, 0);
}

// A radio reporting at every poll: each frequency report still asks the
// server for the signal level, but waits for no answer nobody reads, so no
// reply crosses the bus for it. The main tick's request for the mode crosses
// the bus only for the radios whose server answers it (their mode is the
// one last written), also without a reply.
TEST_F(RadioControlTest, ReportsAskTheServerWithoutAnswersNobodyReads)
{
    startRadio();
    settle();
    QSignalSpy reports(radio->server(), &TavrixProxy::NewFrequency);
    for (int tick = 0; tick < 3; ++tick)
        radio->RequestMode(); // as the main tick asks
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() >= 4; }, Wait));
    const QString polled = f.g.Rig().sRigModel;
    for (const char *model : {"KWM380", "fldigi"}) {
        WritableRig(f.g).sRigModel = QLatin1String(model);
        radio->RequestMode();
    }
    WritableRig(f.g).sRigModel = polled;
    // A call that is answered: once its reply is seen, so would theirs be.
    radio->server()->GetVersion().waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return spy->answered().contains(QStringLiteral("GetVersion")); }, Wait))
        << "the spy hears replies";
    const QStringList answered = spy->answered();
    EXPECT_GE(spy->calls(QStringLiteral("GetSignalLevel")).size(), 3);
    EXPECT_EQ(spy->calls(QStringLiteral("GetMode")).size(), 2) << "only for the two radios";
    EXPECT_EQ(answered.count(QStringLiteral("GetSignalLevel")), 0);
    EXPECT_EQ(answered.count(QStringLiteral("GetMode")), 0);
}

// Outside programs learn of the radio through a 1 ms timer. Every poll
// reports the mode and the split; a report that changes nothing they follow
// wakes nothing, one that changes the mode, the split or the frequency does.
TEST_F(RadioControlTest, AReportThatChangesNothingWakesNoOutsideProgramTimer)
{
    QSignalSpy ticks(radio, &RadioControl::externalChange);
    const auto poll = [&](const QString &mode, qint16 split) {
        radio->cmnTavrix_RigMode(mode);
        radio->cmnTavrix_RigSplit(split);
    };
    // A tick that is due comes; one that is not was never started.
    const auto told = [&](qsizetype n) {
        return QTest::qWaitFor([&] { return ticks.size() == n; });
    };
    auto *timer = radio->findChild<QTimer *>(QStringLiteral("TimerForExt"));
    ASSERT_TRUE(timer);
    const auto quiet = [&](qsizetype n) { return !timer->isActive() && ticks.size() == n; };
    poll(QStringLiteral("USB"), 0);
    ASSERT_TRUE(told(1)) << "the first report is told";
    for (int i = 0; i < 3; ++i)
        poll(QStringLiteral("USB"), 0);
    EXPECT_TRUE(quiet(1)) << "unchanged reports wake nothing";
    poll(QStringLiteral("CW"), 0);
    EXPECT_TRUE(told(2));
    poll(QStringLiteral("CW"), 1);
    EXPECT_TRUE(told(3));
    poll(QStringLiteral("CW"), 1);
    EXPECT_TRUE(quiet(3));
}

// The spectrum window's choice of a receiver is heard at the radio's next
// frequency report: when the split keys turned the display to receiver B
// meanwhile, dual receive goes on again, once. Without a choice, or after
// the window chose receiver B itself, a report leaves dual receive alone.
TEST_F(RadioControlTest, TheSpectrumWindowsReceiverChoiceReappliesDualReceiveOnce)
{
    startRadio();
    f.g.EnableDualReceiver = true;
    WritableRig(f.g).bTunedOnMain = false;
    settle();
    const auto dualCallsAfterReport = [this] {
        radio->cmnTavrix_NewFrequency(f.g.Rig().lFrequency);
        radio->server()->GetVersion().waitForFinished();
        EXPECT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
        const QStringList calls = spy->calls(QStringLiteral("SetRxDual"));
        spy->clear();
        return calls;
    };
    const QStringList none;
    const QStringList on{QStringLiteral("SetRxDual(on)")};

    f.g.SpectrumRx->setOnReceiverA(false); // the split keys alone
    EXPECT_EQ(dualCallsAfterReport(), none);

    f.g.SpectrumRx->select(true);
    f.g.SpectrumRx->setOnReceiverA(false);
    EXPECT_EQ(dualCallsAfterReport(), on);
    EXPECT_EQ(dualCallsAfterReport(), none) << "once";

    f.g.SpectrumRx->select(false);
    EXPECT_EQ(dualCallsAfterReport(), none);

    f.g.SpectrumRx->select(true); // and the display stays on receiver A
    EXPECT_EQ(dualCallsAfterReport(), none);
    f.g.SpectrumRx->setOnReceiverA(false);
    EXPECT_EQ(dualCallsAfterReport(), none) << "the choice was spent by the report";
    f.g.SpectrumRx->setOnReceiverA(true);
}

// A split set directly switches the second receiver as the setting says; a
// split from the phone leaves it off and the setting as it was.
TEST_F(RadioControlTest, ASplitFromThePhoneLeavesTheSecondReceiverOff)
{
    startRadio();
    f.g.EnableDualReceiver = true;
    settle();
    struct Case
    {
        const char *what;
        void (RadioControl::*split)(qint32);
        QString dual;
    };
    const Case cases[] = {
        {"direct", &RadioControl::SetSplitFrequencyDirect, QStringLiteral("SetRxDual(On)")},
        {"from the phone", &RadioControl::SetSplitFrequencyOneReceiver,
         QStringLiteral("SetRxDual(Off)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        spy->clear();
        (radio->*c.split)(1402500);
        radio->server()->GetVersion().waitForFinished();
        EXPECT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
        EXPECT_EQ(spy->calls(QStringLiteral("SetRxDual")), QStringList{c.dual});
        EXPECT_TRUE(f.g.EnableDualReceiver);
        EXPECT_TRUE(f.g.Rig().bSplitOn);
    }
}

// While a modem window tunes, the radio's own frequency needs no command; a
// frequency another window queued still reaches the radio.
TEST_F(RadioControlTest, AModemWindowsTuningLetsOtherWindowsRequestsThrough)
{
    startRadio();
    f.g.RTTYMode = QStringLiteral("FSK");
    f.g.RTTYOffset = 0;
    WritableRig(f.g).iModemWindow = 1;
    WritableRig(f.g).bModeHold = true;
    WritableRig(f.g).bModemTuning = true;
    const struct
    {
        qint32 pending, radioHz;
        bool sent;
    } cases[] = {{1402500, 14025000, false}, {1407000, 14070000, true}};
    for (const auto &c : cases) {
        settle();
        radio->requests().tune(c.pending);
        EXPECT_TRUE(QTest::qWaitFor([this] { return f.g.Rig().lPendingFrequency == 0; }, Wait))
            << c.pending;
        EXPECT_TRUE(QTest::qWaitFor([&] { return rig->frequencyHz == c.radioHz; }, Wait))
            << c.pending << " radio at " << rig->frequencyHz;
        radio->server()->GetVersion().waitForFinished();
        EXPECT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
        EXPECT_EQ(spy->calls(QStringLiteral("SetFreq")).size(), c.sent ? 1 : 0) << c.pending;
        EXPECT_TRUE(f.g.Rig().bModemTuning);
    }
}

// While a modem window is open both the main and the split report carry the
// audio offset in whole 10 Hz steps, rounded down (a negative offset one
// step further); without one the report is taken as it comes. A report
// near the top of the 32-bit range stays at the top, never wraps negative.
TEST_F(RadioControlTest, ModemWindowReportsCarryTheOffsetRoundedDown)
{
    startRadio();
    constexpr qint32 top = std::numeric_limits<qint32>::max();
    const struct
    {
        qint32 modemWindow, offsetHz, reported, stored, splitStored;
    } cases[] = {
        {1, 2125, 1408000, 1408212, 1408312},  {1, 2129, 1408000, 1408212, 1408312},
        {1, -2125, 1408000, 1407787, 1407887}, {1, -2120, 1408000, 1407788, 1407888},
        {0, 2125, 1408000, 1408000, 1408100},  {1, 2125, top - 200, top, top},
        {1, top, top - 100, top, top},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offsetHz << " " << c.reported);
        WritableRig(f.g).iModemWindow = c.modemWindow;
        f.g.RTTYOffset = c.offsetHz;
        radio->cmnTavrix_NewFrequency(c.reported);
        EXPECT_EQ(f.g.Rig().lFrequency, c.stored);
        radio->cmnTavrix_NewSplitFrequency(c.reported + 100);
        EXPECT_EQ(f.g.Rig().lSplitFrequency, c.splitStored);
    }
}

TEST_F(RadioControlTest, DirectTuningTakesTheBandPlanModeOrParksWhileLogging)
{
    startRadio();
    QTest::qWait(0);
    // The band plan for these tests: CW from 14000 kHz, RTTY from 14070.4 kHz,
    // USB from 14150 kHz.
    f.g.Tables->tellSaved(StoredTable::BandPlan);
    f.g.BandPlanDb = f.tmp.file(QStringLiteral("BandPlan.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("p"));
        db.setDatabaseName(f.g.BandPlanDb);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE BandDetails (FreqL DOUBLE, Mode TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO BandDetails VALUES (7000, 'CW'), (7125, 'LSB'), (14000, 'CW'), "
            "(14070.4, 'RTTY'), (14150, 'USB')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("p"));
    // The first tuning reaches the radio itself.
    radio->SetFrequencyDirect(1403000);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return rig->frequencyHz == 14030000 && rig->modeDigit == 3; }, Wait))
        << rig->frequencyHz << " mode " << rig->modeDigit;
    // An edge with a fraction of a kHz starts its segment there, not at
    // the nearest whole kHz.
    const std::pair<qint32, const char *> cases[] = {
        {1420000, "USB"}, {720000, "LSB"}, {1407010, "CW"}, {1407100, "RTTY"}};
    for (const auto &[frequency, mode] : cases) {
        settle();
        radio->SetFrequencyDirect(frequency);
        EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetFreq(%1)").arg(frequency)));
        EXPECT_TRUE(spy->calls().contains(QStringLiteral("SetMode(%1)").arg(QLatin1String(mode))))
            << spy->calls().join('\n').toStdString();
        EXPECT_EQ(f.g.Rig().sMode, QLatin1String(mode));
    }
    // Outside the band plan the radio keeps its mode.
    settle();
    radio->SetFrequencyDirect(5000);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetFreq(5000)")));
    EXPECT_TRUE(spy->calls(QStringLiteral("SetMode")).filter(QStringLiteral("UNK")).isEmpty());

    f.g.focus().setContactInProgress(true);
    settle();
    radio->SetFrequencyDirect(1410000);
    EXPECT_EQ(f.g.Rig().lParkedFrequency, 1410000);
    radio->server()->GetVersion().waitForFinished();
    EXPECT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
    EXPECT_TRUE(spy->calls(QStringLiteral("SetFreq")).isEmpty());
    // Tuning from the active band spotter goes out at once.
    f.g.BandSpotters.setActive(true);
    radio->SetFrequencyDirect(1410000);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetFreq(1410000)")));
}

TEST_F(RadioControlTest, ArrowAndSplitKeysQueueTheirSteps)
{
    WritableRig(f.g).lFrequency = 1402500;
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        qint32 pending;
    };
    const Case cases[] = {{Qt::Key_Left, Qt::NoModifier, 1402400},
                          {Qt::Key_Left, Qt::ShiftModifier, 1401500},
                          {Qt::Key_Right, Qt::NoModifier, 1402600},
                          {Qt::Key_Plus, Qt::KeypadModifier, 1402501},
                          {Qt::Key_Minus, Qt::ShiftModifier | Qt::KeypadModifier, 1402490}};
    for (const Case &c : cases) {
        WritableRig(f.g).lPendingFrequency = 0;
        QTest::keyClick(w.get(), c.key, c.mods);
        EXPECT_EQ(f.g.Rig().lPendingFrequency, c.pending) << c.key;
    }
    EXPECT_EQ(radio->HandleSplitKey(9, 0), 1) << "other keys (Tab) stay the window's";
    // Without a second receiver a Ctrl step goes out at once.
    WritableRig(f.g).lSplitFrequency = 1403000;
    settle();
    QTest::keyClick(w.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetSplitFreq(1403100,false,false)")));
    EXPECT_TRUE(f.g.Rig().bSplitOn);
    // At the top of the frequency range the step is taken and goes nowhere.
    WritableRig(f.g).lSplitFrequency = std::numeric_limits<qint32>::max() - 5;
    settle();
    QTest::keyClick(w.get(), Qt::Key_Right, Qt::ControlModifier);
    radio->server()->GetVersion().waitForFinished();
    EXPECT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
    EXPECT_TRUE(spy->calls(QStringLiteral("SetSplitFreq")).isEmpty())
        << spy->calls().join('\n').toStdString();
    QTest::keyClick(w.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(f.g.Rig().bEndSplitPending);
}

TEST_F(RadioControlTest, FunctionKeysMessagesVoiceKeyerAndSpeeds)
{
    QStringList played;
    int stops = 0;
    velorin::testing::TestVoiceOutput &output = velorin::testing::UseTestVoiceOutput(*w);
    output.on.voicePlay = [&played](const QString &file) { played << file; };
    output.on.voiceStop = [&stops] { ++stops; };
    f.g.HelpIsF1 = true;
    f.g.Keying.setMessageIntervals(40, 50);
    f.g.CWMessage1 = QStringLiteral("qsl de '*");
    // Alt+F10 three times raises the message speed step by step.
    for (qint16 expected : {46, 43, 40}) {
        QTest::keyClick(w.get(), Qt::Key_F10, Qt::AltModifier);
        EXPECT_EQ(f.g.Keying.fKeyCodeSlowInterval(), expected);
    }
    QTest::keyClick(w.get(), Qt::Key_F9, Qt::AltModifier);
    EXPECT_EQ(f.g.Keying.fKeyCodeSlowInterval(), 43);

    // F3 in CW sends message 3 at the message speed to the chosen radio; a
    // TS-2000 without a keyer of its own keys it from text (KY).
    // The radio's own mode is the one the keys go by.
    const auto radioMode = [this](int digit, const char *mode) {
        rig->modeDigit = digit;
        return QTest::qWaitFor([&] { return f.g.Rig().sMode.toLower() == QLatin1String(mode); },
                               Wait);
    };
    rig->modeDigit = 3;
    startRadio();
    ASSERT_TRUE(radioMode(3, "cw"));
    settle();
    QTest::keyClick(w.get(), Qt::Key_F3);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SendCW(qsl de '* ,0)")));
    EXPECT_TRUE(spy->calls().contains(QStringLiteral("SetCWInterval(43)")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->received.contains("KY QSL DE"); }, Wait))
        << rig->received.toStdString();
    EXPECT_TRUE(played.isEmpty());
    // Held down, the key sends its message once: the presses the window
    // system repeats send nothing more.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w.get(), &repeat);
    }
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(spy->calls(QStringLiteral("SendCW")).size(), 1);

    // An empty message is not sent; it says so once, however often pressed.
    f.g.CWMessage2.clear();
    QTest::keyClick(w.get(), Qt::Key_F4);
    QTest::keyClick(w.get(), Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !boxes.isEmpty(); }, Wait));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents()); // a second box would be queued

    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("F4 sent no CW: its message is empty")))
        << boxes.value(0).toStdString();
    EXPECT_EQ(spy->calls(QStringLiteral("SendCW")).size(), 1);

    // In USB a missing recording plays nothing and says so once; F3.mp3 plays.
    boxes.clear();
    ASSERT_TRUE(radioMode(2, "usb"));
    QTest::keyClick(w.get(), Qt::Key_F3);
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_TRUE(played.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !boxes.isEmpty(); }, Wait));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents()); // a second box would be queued

    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.value(0).startsWith(
        QStringLiteral("F3 played nothing: no voice message is recorded for it")))
        << boxes.value(0).toStdString();
    f.tmp.makeFolder(QStringLiteral("audio"));
    QFile voice(f.tmp.file(QStringLiteral("audio/F3.mp3")));
    ASSERT_TRUE(voice.open(QIODevice::WriteOnly));
    voice.write("ID3");
    voice.close();
    QTest::keyClick(w.get(), Qt::Key_F3);
    EXPECT_EQ(played, QStringList{voice.fileName()});
    // F1 as the help key asks for the page once, and in a phone mode it
    // still plays message 1's recording, once. The window hands its stored
    // messages to the radio control as the program wires them.
    QObject::connect(w.get(), &MDIForm1::sendCwMacro, radio,
                     [this](qint16 message, qint16 shift) { radio->SendCWMacro(message, shift); });
    QObject::connect(w.get(), &MDIForm1::playVoiceMacro, radio,
                     [this](qint16 message) { radio->playVoice(message); });
    int helps = 0;
    links->on.contextHelp = [&helps] { ++helps; };
    QFile first(f.tmp.file(QStringLiteral("audio/F1.mp3")));
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write("ID3");
    first.close();
    QTest::keyClick(w.get(), Qt::Key_F1);
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(played, (QStringList{voice.fileName(), first.fileName()}));
    links->on.contextHelp = nullptr;
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_GE(stops, 1) << "Esc stops the voice keyer";

    // F1 with the help key on sends nothing; Ctrl+F4 stays the window's.
    ASSERT_TRUE(radioMode(3, "cw"));
    settle();
    links->on.contextHelp = [&helps] { ++helps; };
    QTest::keyClick(w.get(), Qt::Key_F1);
    EXPECT_EQ(helps, 2);
    links->on.contextHelp = nullptr;
    EXPECT_EQ(played.size(), 2);
    qint16 code = 0x73;
    EXPECT_EQ(radio->HandleFunctionKey(code, 2), 1);
    radio->server()->GetVersion().waitForFinished();
    EXPECT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
    EXPECT_TRUE(spy->calls(QStringLiteral("SendCW")).isEmpty());
    EXPECT_EQ(spy->calls(QStringLiteral("SetCWInterval")).size(), 1) << "the speeds still go";

    // A radio that cannot key CW by command, with no keying line: F3 and
    // the code key say why, once.
    radio->server()->CloseRig().waitForFinished();
    f.g.Rigs[0].CurrentRig = QStringLiteral("TS-570");
    radio->AssignCurrentRig(QStringLiteral("A"));
    ASSERT_EQ(radio->SetUpRig(), 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return f.g.Rig().bRadioOK; }, Wait));
    settle();
    boxes.clear();
    for (qint16 key : {qint16(0x72), qint16(0x7A), qint16(0x72)}) {
        code = key;
        radio->HandleMessageKey(code, 0);
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return !boxes.isEmpty(); }, Wait));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents()); // a second box would be queued

    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("cannot key CW by command")))
        << boxes[0].toStdString();
    EXPECT_TRUE(spy->calls(QStringLiteral("SendCW")).isEmpty());

    // Without a radio the CW keys and the code key say that no radio is chosen.
    WritableRig(f.g).sRigModel = QStringLiteral("none");
    boxes.clear();
    for (qint16 key : {qint16(0x72), qint16(0x7A)}) {
        code = key;
        radio->HandleMessageKey(code, 0);
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return !boxes.isEmpty(); }, Wait));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents()); // a second box would be queued

    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("F3 sent no CW: no radio is chosen")))
        << boxes[0].toStdString();
    EXPECT_TRUE(spy->calls(QStringLiteral("SendCW")).isEmpty());
}

// The Esc that closed a dialog over the main window comes up in it: it stops
// no CW and purges no voice queue there; the window's own Esc does.
TEST_F(RadioControlTest, AnEscThatClosedADialogIsNoEscOfTheMainWindow)
{
    int purges = 0;
    links->on.voicePurge = [&purges] { ++purges; };
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Velorin"), QStringLiteral("Done."),
                    QMessageBox::Ok, w.get());
    box.setObjectName(QStringLiteral("notice"));
    ASSERT_TRUE(velorin::testing::EscClosesTheDialogOpenedBy(*w, QStringLiteral("notice"),
                                                             [&box] { box.exec(); }));
    EXPECT_EQ(purges, 0);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(purges, 1);
}

TEST_F(RadioControlTest, F11TurnsTheRotorOrTellsTheBearing)
{
    struct Case
    {
        Qt::KeyboardModifiers mods;
        QString box;
    };
    f.g.focus().setBearingDegrees(10);
    for (const Case &c :
         {Case{Qt::NoModifier, QStringLiteral("Rotor not found. 10 degrees.")},
          Case{Qt::ControlModifier, QStringLiteral("Rotor not found. 190 degrees LP.")},
          Case{Qt::AltModifier, QStringLiteral("Rotor not found.  STOP")}}) {
        boxes.clear();
        QTest::keyClick(w.get(), Qt::Key_F11, c.mods);
        EXPECT_EQ(boxes, QStringList{c.box});
    }
    f.g.Antennas.useRxAntenna(1, 30, QString());
    f.g.Antennas.setCurrentRotorCode(3);
    f.g.focus().setCall(QStringLiteral("JA1ABC"));
    links->on.bearingToCall = [](const QString &) { return std::optional<double>(10.7); };
    QList<qint16> said;
    SpeechFake(*w).on.speakSetBearing = [&said](qint16 degrees) { said << degrees; };
    // A rotor that cannot be used (its port taken by a radio) is not turned.
    f.g.Antennas.enableRotor(false);
    settle();
    QTest::keyClick(w.get(), Qt::Key_F11);
    radio->server()->GetVersion().waitForFinished();
    ASSERT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
    EXPECT_TRUE(spy->calls(QStringLiteral("SetRotorAzimuth")).isEmpty())
        << spy->calls().join(' ').toStdString();
    EXPECT_TRUE(said.isEmpty());
    // A usable one turns as the map tracks, and the bearing is said.
    f.g.Antennas.enableRotor(true);
    f.g.Map.setTrackRotor(true);
    QTest::keyClick(w.get(), Qt::Key_F11);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetRotorAzimuth(3,340)")));
    EXPECT_TRUE(spy->calls().contains(QStringLiteral("SetTrackRotor(true)")))
        << spy->calls().join(' ').toStdString();
    QTest::keyClick(w.get(), Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetRotorAzimuth(3,160)")));
    EXPECT_EQ(said, (QList<qint16>{340, 160}));
    QTest::keyClick(w.get(), Qt::Key_F11, Qt::AltModifier);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetRotorStop(3)")));
}

// An offset that takes the heading past the 16-bit range turns nothing, on
// either path; the stop still goes out.
TEST_F(RadioControlTest, F11WithAHeadingPastTheRangeTurnsNothing)
{
    struct Case
    {
        double bearing;
        qint16 offset;
    };
    // The second one's heading, 32768, would go out as -32768.
    for (const Case &c : {Case{10.7, -32760}, Case{360.0, -32768}}) {
        f.g.Antennas.useRxAntenna(1, c.offset, QString());
        f.g.Antennas.setCurrentRotorCode(3);
        f.g.Antennas.enableRotor(true);
        f.g.focus().setCall(QStringLiteral("JA1ABC"));
        links->on.bearingToCall = [&c](const QString &) {
            return std::optional<double>(c.bearing);
        };
        settle();
        QTest::keyClick(w.get(), Qt::Key_F11);
        QTest::keyClick(w.get(), Qt::Key_F11, Qt::ControlModifier);
        QTest::keyClick(w.get(), Qt::Key_F11, Qt::AltModifier);
        ASSERT_TRUE(spy->waitForCall(QStringLiteral("SetRotorStop(3)")));
        EXPECT_TRUE(spy->calls(QStringLiteral("SetRotorAzimuth")).isEmpty())
            << c.offset << ": " << spy->calls().join(' ').toStdString();
        EXPECT_EQ(f.g.focus().bearingDegrees(), qint16(c.bearing));
    }
}

// The pitch the radio reports when it goes into CW is the one the spectrum
// window draws; a radio chosen again has reported none yet.
TEST_F(RadioControlTest, TheRadiosReportedCwPitchIsKeptForItsChoice)
{
    rig->pitchHz = 700;
    startRadio();
    rig->modeDigit = 3;
    ASSERT_TRUE(QTest::qWaitFor([this] { return radio->iCWPitch == qint16(133); }, Wait))
        << radio->iCWPitch.value_or(-1);
    radio->AssignCurrentRig(QStringLiteral("A"));
    EXPECT_FALSE(radio->iCWPitch);
}

// A set-up key held down chooses its radio once: the presses the window
// system repeats while it is down set nothing up again.
TEST_F(RadioControlTest, AHeldSetupKeySetsTheRadioUpOnce)
{
    const HeldKeyGuard heldKeys; // as the program runs
    configureRadioA();
    f.g.Rigs[1].CurrentRig = QStringLiteral("none");
    radio->AssignCurrentRig(QStringLiteral("B"));
    settle();
    velorin::testing::HoldKey(w.get(), Qt::Key_F1, Qt::ControlModifier, 3);
    radio->server()->GetVersion().waitForFinished();
    ASSERT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
    EXPECT_EQ(f.g.Rig().sRadioLetter, QStringLiteral("A"));
    EXPECT_EQ(spy->calls(QStringLiteral("RigInit")).size(), 1)
        << spy->calls().join('\n').toStdString();
}

// The help key held down asks for the page once.
TEST_F(RadioControlTest, AHeldHelpKeyAsksForThePageOnce)
{
    const HeldKeyGuard heldKeys; // as the program runs
    f.g.HelpIsF1 = true;
    int helps = 0;
    links->on.contextHelp = [&helps] { ++helps; };
    velorin::testing::HoldKey(w.get(), Qt::Key_F1, Qt::NoModifier, 3);
    EXPECT_EQ(helps, 1);
}

TEST_F(RadioControlTest, RadioToolbarSelectsAndShowsTheSetups)
{
    f.g.Rigs[0].CurrentRig = QStringLiteral("TS-2000");
    f.g.Rigs[1].CurrentRig = QStringLiteral("IC-7300");
    f.g.Rigs[1].RigPort = QStringLiteral("/dev/ttyUSB1");
    f.g.Rigs[2].CurrentRig = QStringLiteral("none");
    f.g.Rigs[3].CurrentRig = QStringLiteral("none");
    qint64 steady = 500;
    TestClockOf(w->tick()).on.monotonicSeconds = [&steady] { return steady; };
    CommandBars &bars = w->commandBars();
    // The waiting dialog put the radio before offline: a new choice is tried.
    f.g.RigRetryStopped = true;
    bars.action(1065)->trigger();
    EXPECT_FALSE(f.g.RigRetryStopped);
    EXPECT_EQ(f.g.Rig().sRadioLetter, QStringLiteral("B"));
    EXPECT_EQ(f.g.Rig().sRigModel, QStringLiteral("IC-7300"));
    EXPECT_EQ(w->statusPanes().paneText(MainStatusBar::Radio), QStringLiteral("Rig B Waiting..."));
    EXPECT_EQ(w->tick().s.lRigRetryAt, 505);
    const bool checked[] = {false, true, false, false, false};
    const bool enabled[] = {true, true, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bars.action(1064 + i)->isChecked(), checked[i]) << 1064 + i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bars.action(1064 + i)->isEnabled(), enabled[i]) << 1064 + i;

    bars.action(1068)->trigger();
    EXPECT_EQ(f.g.Rig().sRigModel, QStringLiteral("none"));
    EXPECT_TRUE(bars.action(1068)->isChecked());
    EXPECT_FALSE(bars.action(1065)->isChecked());

    radio->RadioSelect(QStringLiteral("Q"));
    EXPECT_EQ(f.g.Rig().sRadioLetter, QStringLiteral("Z")) << "no such radio";
    // A letter of no set-up leaves the radio in use open and chosen.
    bars.action(1065)->trigger();
    settle();
    radio->RadioSelect(QStringLiteral("Q"));
    settle();
    EXPECT_TRUE(spy->calls(QStringLiteral("CloseRig")).isEmpty());
    EXPECT_EQ(f.g.Rig().sRadioLetter, QStringLiteral("B"));
    EXPECT_TRUE(bars.action(1065)->isChecked());
    radio->UpdateRigToolbar(QStringLiteral("a"));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(bars.action(1064 + i)->isChecked());
}

// The Radio menu and the Rig bar both show the choices: each follows the
// choice, whichever of them the operator pressed.
TEST_F(RadioControlTest, BothBarsOfTheRadioChoicesShowTheChoice)
{
    f.g.Rigs[0].CurrentRig = QStringLiteral("TS-2000");
    f.g.Rigs[1].CurrentRig = QStringLiteral("IC-7300");
    f.g.Rigs[2].CurrentRig = QStringLiteral("none");
    f.g.Rigs[3].CurrentRig = QStringLiteral("none");
    CommandBars &bars = w->commandBars();
    QToolBar *rigBar = bars.toolBar(9);
    ASSERT_NE(rigBar, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const auto showsOnEveryBar = [&bars](const bool(&checked)[5], const bool(&enabled)[4]) {
        for (int i = 0; i < 5; ++i) {
            const QList<QAction *> shown = bars.actions(1064 + i);
            EXPECT_EQ(shown.size(), 2) << 1064 + i;
            for (const QAction *a : shown) {
                EXPECT_EQ(a->isChecked(), checked[i]) << a->objectName().toStdString();
                if (i < 4)
                    EXPECT_EQ(a->isEnabled(), enabled[i]) << a->objectName().toStdString();
            }
        }
    };
    QWidget *rigB = rigBar->widgetForAction(bars.actionNamed(QStringLiteral("rigB")));
    ASSERT_NE(rigB, nullptr);
    QTest::mouseClick(rigB, Qt::LeftButton);
    EXPECT_EQ(f.g.Rig().sRadioLetter, QStringLiteral("B"));
    showsOnEveryBar({false, true, false, false, false}, {true, true, false, false});

    bars.action(1068)->trigger();
    EXPECT_EQ(f.g.Rig().sRadioLetter, QStringLiteral("Z"));
    showsOnEveryBar({false, false, false, false, true}, {true, true, false, false});
}

TEST_F(RadioControlTest, UnreadableAnswersAreAFaultThePaneExplainsUntilTheRadioAnswers)
{
    QLabel *radioPane = w->statusPanes().pane(MainStatusBar::Radio);
    ASSERT_NE(radioPane, nullptr);
    radio->cmnTavrix_RigFault(0);
    EXPECT_TRUE(radioPane->toolTip().isEmpty());
    for (int i = 0; i < 3; ++i) {
        radio->cmnTavrix_RigFault(3);
        EXPECT_FALSE(f.g.Rig().bRadioOK);
        EXPECT_EQ(w->statusPanes().paneText(MainStatusBar::Radio), QStringLiteral("Rig Fault"));
        EXPECT_TRUE(radioPane->toolTip().contains(QStringLiteral("cannot be read")));
    }
    EXPECT_EQ(boxes, QStringList());
    radio->cmnTavrix_RigFault(0);
    EXPECT_TRUE(f.g.Rig().bRadioOK);
    EXPECT_TRUE(radioPane->toolTip().isEmpty());
    // Each fault with its own reason.
    radio->cmnTavrix_RigFault(3);
    radio->cmnTavrix_RigFault(2);
    EXPECT_TRUE(radioPane->toolTip().contains(QStringLiteral("does not answer")));
    radio->cmnTavrix_RigFault(1);
    EXPECT_TRUE(radioPane->toolTip().contains(QStringLiteral("radio chosen")));
}

TEST_F(RadioControlTest, ServerEventsKeepTheStateAndRefuseNonsense)
{
    // The status byte.
    radio->cmnTavrix_RigStatus(QStringLiteral("3"));
    EXPECT_TRUE(f.g.Rig().bSplitOn);
    EXPECT_FALSE(f.g.Rig().bDualRxOff);
    radio->cmnTavrix_RigStatus(QStringLiteral("0"));
    EXPECT_TRUE(f.g.Rig().bSplitOn);
    EXPECT_TRUE(f.g.Rig().bDualRxOff);

    // A CW speed of 0, or one beyond the 16 bits the speed is kept in, from
    // the server sends no interval and keeps the speed.
    settle();
    const qint16 speedBefore = f.g.Keying.codeSpeed();
    radio->cmnTavrix_NewCWSpeed(0);
    radio->cmnTavrix_NewCWSpeed(70000);
    EXPECT_EQ(f.g.Keying.codeSpeed(), speedBefore);
    radio->cmnTavrix_NewCWSpeed(25);
    EXPECT_TRUE(spy->waitFor(QStringLiteral("SetCWInterval")));
    EXPECT_EQ(spy->calls(QStringLiteral("SetCWInterval")),
              QStringList{QStringLiteral("SetCWInterval(48)")});

    // Phone pushes: CW progress and the scaled S-meter; a calibration that
    // cannot scale falls back to "128|212".
    QStringList pushed;
    links->on.pushToPhone = [&pushed](const QString &text) {
        pushed << text;
        return true;
    };
    radio->cmnTavrix_CWCharacterSent(QStringLiteral("CQ"));
    f.g.SMeterCalibrationMobile = QStringLiteral("128|212");
    EXPECT_EQ(f.g.RadioServer->phoneMeter(), 0);
    radio->cmnTavrix_RigSignalStrength(150);
    EXPECT_EQ(f.g.RadioServer->phoneMeter(), 150); // what the phone meter's calibration reads
    f.g.SMeterCalibrationMobile = QStringLiteral("0|0");
    radio->cmnTavrix_RigSignalStrength(150);
    f.g.SMeterCalibrationMobile = QStringLiteral("abc");
    radio->cmnTavrix_RigSignalStrength(20);
    EXPECT_EQ(pushed, (QStringList{QStringLiteral("^C=CQ|2|"), QStringLiteral("^S=149"),
                                   QStringLiteral("^S=149"), QStringLiteral("^S=20")}));
    // Without the phone link the last reading stays.
    links->on.pushToPhone = nullptr;
    radio->cmnTavrix_RigSignalStrength(60);
    EXPECT_EQ(f.g.RadioServer->phoneMeter(), 20);

    // The focus call of a linked program waits for the next tick; only the
    // last one counts.
    radio->cmnTavrix_NewDXFocus(QStringLiteral("DL1AB"));
    radio->cmnTavrix_NewDXFocus(QStringLiteral("G4XYZ"));
    EXPECT_NE(f.g.focus().call(), QStringLiteral("G4XYZ"));
    radio->mainTickStep(RadioTickStep::NewDXFocus);
    EXPECT_EQ(f.g.focus().call(), QStringLiteral("G4XYZ"));

    // A fault schedules the retry on the steady clock.
    TestClockOf(w->tick()).on.monotonicSeconds = [] { return qint64(86399); };
    radio->cmnTavrix_RigFault(1);
    EXPECT_EQ(w->tick().s.lRigRetryAt, 86404);
    EXPECT_EQ(w->statusPanes().paneText(MainStatusBar::Radio), QStringLiteral("Rig Fault"));

    // CW keying holds spots and polling until a while after it stopped.
    const auto cwTick = [this] {
        radio->mainTickStep(RadioTickStep::CwHoldStart);
        radio->mainTickStep(RadioTickStep::CwHoldRelease);
    };
    settle();
    f.g.CWTimeoutDelay = 1;
    radio->cmnTavrix_CWSending(true);
    EXPECT_TRUE(f.g.SpotList->hold());
    radio->cmnTavrix_CWSending(false);
    QWidget morse;
    morse.setObjectName(QStringLiteral("Form2"));
    morse.show();
    QApplication::setActiveWindow(&morse);
    ASSERT_EQ(w->activeFormName(), QStringLiteral("Form2"));
    radio->vCWTimer = QDateTime::currentDateTime();
    cwTick();
    EXPECT_TRUE(f.g.SpotList->hold()) << "not before the delay while in the Morse window";
    radio->vCWTimer = QDateTime::currentDateTime().addSecs(-5);
    cwTick();
    EXPECT_FALSE(f.g.SpotList->hold());
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetRigHold(false)")));
    EXPECT_TRUE(spy->calls().contains(QStringLiteral("SetRigHold(true)")));
    // The Morse window's activation holds for two minutes; elsewhere the
    // hold ends at once, unless a window keeps the spots held.
    morse.hide();
    QApplication::setActiveWindow(w.get());
    for (const bool windowHold : {true, false}) {
        f.g.SpotList->setHold(true);
        f.g.SpotList->setWindowHold(windowHold);
        radio->vCWTimer = QDateTime::currentDateTime().addSecs(120);
        cwTick();
        EXPECT_EQ(f.g.SpotList->hold(), windowHold);
    }

    // A rotor fault is told once by the next tick.
    QStringList popped;
    links->on.popStateMessage = [&popped](const QString &text) { popped << text; };
    radio->cmnTavrix_RotorStatus(true, QStringLiteral("no answer"));
    radio->mainTickStep(RadioTickStep::Rotor);
    radio->mainTickStep(RadioTickStep::Rotor);
    EXPECT_EQ(popped, QStringList{QStringLiteral("Rotor error: no answer")});

    // The text link sets the frequency without tuning.
    settle();
    radio->SetLinkText(QStringLiteral("1402500"));
    EXPECT_EQ(f.g.Rig().lFrequency, 1402500);
    radio->SetLinkText(QStringLiteral("abc"));
    EXPECT_EQ(f.g.Rig().lFrequency, 0);
}

// The station web site's meter window: its lowest, highest and average
// reading, the server's meter switched on by the first reading ever. A
// window never posted (the station offline) still averages its readings.
TEST_F(RadioControlTest, TheWebMeterWindowKeepsItsLowestHighestAndAverage)
{
    settle();
    f.g.SMeter.include(true);
    struct Case
    {
        const char *name;
        bool newWindow; // as the poster leaves it
        qint16 reading;
        int readings;
        const char *lowest, *highest, *average;
    } cases[] = {
        {"the first reading", false, 40, 1, "40", "40", "40"},
        {"a second reading", false, 60, 1, "40", "60", "50"},
        // A window starts at the 8-bit meter's top: a higher reading is no lowest.
        {"hours of the highest reading", true, 32767, 70000, "255", "32767", "32767"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.newWindow) {
            radio->sMeterMin = QStringLiteral("255");
            radio->sMeterMax = QStringLiteral("0");
            radio->sMeterAverage = QStringLiteral("0");
            radio->lMeterCount = 0;
            radio->iMeterSum = 0;
        }
        for (int i = 0; i < c.readings; ++i)
            radio->cmnTavrix_RigSignalStrength(c.reading);
        EXPECT_EQ(radio->sMeterMin, QLatin1String(c.lowest));
        EXPECT_EQ(radio->sMeterMax, QLatin1String(c.highest));
        EXPECT_EQ(radio->sMeterAverage, QLatin1String(c.average));
        EXPECT_EQ(f.g.RadioServer->webMeter(), c.reading);
    }
    // The bus keeps the order: every call before this one has been heard.
    radio->server()->GetVersion().waitForFinished();
    ASSERT_TRUE(spy->waitFor(QStringLiteral("GetVersion")));
    EXPECT_EQ(spy->calls(QStringLiteral("SetSignalMeterOn")),
              QStringList{QStringLiteral("SetSignalMeterOn(true)")});
}

// While the spot manager owes its grid a refresh, a band change of the
// radio leaves the antennas alone; the band relay still follows.
TEST_F(RadioControlTest, BandFollowingWaitsForThePendingSpotGridRefresh)
{
    sql(QStringLiteral("INSERT INTO bands VALUES ('20R', '1'), ('15R', '2'), ('40R', '3')"));
    sql(QStringLiteral("INSERT INTO antennas (Number, Description, Rotor, \"Offset\") VALUES "
                       "(1, 'Yagi', 0, 0), (2, 'Vertical', 0, 0), (3, 'Dipole', 0, 0)"));
    f.g.LPTControlParms = QStringLiteral("ON|1|LPT1:");
    startRadio();
    ASSERT_EQ(f.g.Rig().sBand, QStringLiteral("20M"));
    settle();
    radio->InitRadioRotorAntennas(QStringLiteral("20M"));
    ASSERT_EQ(f.g.Antennas.rxAntennaDescription(), QStringLiteral("Yagi"));

    f.g.SpotList->setGridRefreshOwed(true);
    rig->frequencyHz = 21025000;
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetBandRelay(15M,1)")));
    EXPECT_EQ(f.g.Rig().sBand, QStringLiteral("15M"));
    EXPECT_EQ(f.g.Antennas.rxAntennaDescription(), QStringLiteral("Yagi"));

    f.g.SpotList->setGridRefreshOwed(false);
    rig->frequencyHz = 7025000;
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetBandRelay(40M,1)")));
    EXPECT_EQ(f.g.Antennas.rxAntennaDescription(), QStringLiteral("Dipole"));
}

// The "ARSWIN is not running." box of a band change is told once: the
// radio's next reports on the same band do not ask again.
TEST_F(RadioControlTest, ARotorBoxOfABandChangeIsShownOnce)
{
    sql(QStringLiteral("INSERT INTO bands VALUES ('15R', '1')"));
    sql(QStringLiteral("INSERT INTO antennas (Number, Description, Rotor, \"Offset\") VALUES "
                       "(1, 'Beam', 1, 0)"));
    sql(QStringLiteral("INSERT INTO rotors (Number, Description, StopBearing, Port) VALUES "
                       "(1, 'ARSWIN', 0, 'none')"));
    startRadio();
    settle();
    const QString arswin = QStringLiteral("ARSWIN is not running.");
    QSignalSpy reports(radio->server(), &TavrixProxy::NewFrequency);
    rig->frequencyHz = 21025000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.contains(arswin); }, Wait));
    const qsizetype after = reports.size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports.size() >= after + 3; }, Wait));
    EXPECT_EQ(boxes.count(arswin), 1);
    EXPECT_FALSE(f.g.Antennas.rotorReady(0));
}

// A radio whose port fails before it ever answered goes to none while the
// warning is still on screen: the server's event does not wait for the OK.
TEST_F(RadioControlTest, ARadioThatCannotStartIsSetToNoneBehindItsWarning)
{
    configureRadioA();
    // A path that is there but is no serial port: the server's open fails.
    f.tmp.writeFile(QStringLiteral("notaport"), QByteArray());
    WritableRig(f.g).sRigPort = f.tmp.file(QStringLiteral("notaport"));
    w->noticeBox = f.windowNotice;
    w->show();
    QString letterWhileShown;
    velorin::testing::ModalAnswer<QMessageBox> answer(
        [](QMessageBox &box) { return box.text().contains(QStringLiteral("can't initialize")); },
        [&](QMessageBox &box) {
            letterWhileShown = f.g.Rig().sRadioLetter;
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Velorin"));
            box.button(QMessageBox::Ok)->click();
        });
    EXPECT_EQ(radio->SetUpRig(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.answered(); }, Wait));
    EXPECT_EQ(letterWhileShown, QStringLiteral("Z"));
    EXPECT_EQ(f.g.Rig().sRigPort, QStringLiteral("none"));
}

TEST_F(RadioControlTest, AntennasAndRotorFollowTheBand)
{
    sql(QStringLiteral("INSERT INTO bands VALUES ('20R', '1'), ('20T', '2'), ('15T', '2'), "
                       "('40R', '3'), ('10R', '4'), ('17R', '5')"));
    sql(QStringLiteral("INSERT INTO antennas (Number, Description, Rotor, \"Offset\") VALUES "
                       "(1, 'Yagi', 1, 20), (2, NULL, 0, 0), (3, 'Dipole', 9, 0), "
                       "(4, 'Loop', 7, 0), (5, 'Beam', 2, 0)"));
    sql(QStringLiteral("INSERT INTO rotors (Number, Description, StopBearing, Port) VALUES "
                       "(1, 'PstRotator', 180, 'none'), (7, 'Yaesu', 0, 'none'), "
                       "(2, 'Yaesu', 90, '/dev/ttyS9')"));
    f.g.Rigs[3].RigPort = QStringLiteral("/dev/ttyS9");

    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("20M")), 1);
    const AntennaRotorState &a = f.g.Antennas;
    EXPECT_EQ(a.rxAntennaDescription(), QStringLiteral("Yagi"));
    EXPECT_EQ(a.txAntennaDescription(), QStringLiteral("Not specified"));
    EXPECT_EQ(a.antennaOffset(), 20);
    EXPECT_EQ(a.rotorStopBearing(), 180);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("RotorInit(PstRotator)")));

    // Only a transmit antenna: no rotor work.
    f.g.Antennas.setCurrentRotorCode(5);
    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("15M")), 0);
    EXPECT_EQ(a.txAntennaDescription(), QStringLiteral("Not specified"));
    EXPECT_EQ(a.currentRotorCode(), 5);
    // A rotor missing from the table, or numbered above 4, turns nothing.
    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("40M")), 9);
    EXPECT_EQ(a.currentRotorCode(), 0);
    f.g.Antennas.setCurrentRotorCode(5);
    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("10M")), 7);
    EXPECT_EQ(a.currentRotorCode(), 0);
    // A serial rotor on the port of radios B and D is refused, each radio named.
    f.g.Rigs[1].RigPort = QStringLiteral("/dev/ttyS9:");
    QStringList spoken;
    SpeechFake(*w).on.speakDialog = [&spoken](const QString &text, bool, bool) { spoken << text; };
    boxes.clear();
    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("17M")), 0);
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("Rotor on port /dev/ttyS9 disconnected due to "
                                                 "port conflict with radio B."),
                                  QStringLiteral("Rotor on port /dev/ttyS9 disconnected due to "
                                                 "port conflict with radio D.")}));
    EXPECT_EQ(spoken, boxes);
    EXPECT_EQ(a.currentRotorCode(), 0);
    EXPECT_FALSE(f.g.Antennas.rotorEnabled());
}

// A rotor is enabled only when the radio server took it: with the server
// gone (its calls answered by an error) neither a serial rotor nor a
// PstRotator counts as enabled.
TEST_F(RadioControlTest, ARotorTheServerDidNotTakeIsNotEnabled)
{
    sql(QStringLiteral("INSERT INTO bands VALUES ('20R', '1'), ('15R', '2')"));
    sql(QStringLiteral("INSERT INTO antennas (Number, Description, Rotor, \"Offset\") VALUES "
                       "(1, 'Yagi', 2, 0), (2, 'Beam', 1, 0)"));
    sql(QStringLiteral("INSERT INTO rotors (Number, Description, StopBearing, Port, Baud, "
                       "Parity, Stop) VALUES (1, 'PstRotator', 0, 'none', NULL, NULL, NULL), "
                       "(2, 'Yaesu', 0, '%1', '9600', 'N', 1)")
            .arg(f.tmp.file(QStringLiteral("rotor"))));
    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("20M")), 2);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetRotorPortNumber(2)")));
    EXPECT_TRUE(f.g.Antennas.rotorEnabled());

    radio->setServer(std::make_shared<TavrixProxy>(QStringLiteral("org.quorvane.NoSuchServer"),
                                                   QStringLiteral("/"),
                                                   QDBusConnection::sessionBus()));
    for (const QString &band : {QStringLiteral("20M"), QStringLiteral("15M")}) {
        SCOPED_TRACE(band.toStdString());
        f.g.Antennas.setCurrentRotorCode(0);
        f.g.Antennas.enableRotor(true);
        radio->InitRadioRotorAntennas(band);
        EXPECT_FALSE(f.g.Antennas.rotorEnabled());
    }
}

// A number too big for its field is not read as a smaller one: a rotor
// 65537 is no rotor 1, an offset 40000 leaves the offset as it was.
TEST_F(RadioControlTest, AntennaNumbersOutsideTheirFieldAreNotTaken)
{
    sql(QStringLiteral("INSERT INTO bands VALUES ('20R', '1'), ('15R', '2'), ('10R', '70001')"));
    sql(QStringLiteral("INSERT INTO antennas (Number, Description, Rotor, \"Offset\") VALUES "
                       "(1, 'Yagi', 65537, 40000), (2, 'Beam', 0, 30), (70001, 'Wire', 0, 10)"));
    sql(QStringLiteral("INSERT INTO rotors (Number, Description, StopBearing, Port) VALUES "
                       "(1, 'PstRotator', 180, 'none')"));
    const AntennaRotorState &a = f.g.Antennas;
    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("15M")), 0);
    EXPECT_EQ(a.antennaOffset(), 30);
    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("20M")), 0);
    EXPECT_EQ(a.rxAntennaDescription(), QStringLiteral("Yagi"));
    EXPECT_EQ(a.antennaOffset(), 30);
    EXPECT_FALSE(a.rotorEnabled());
    EXPECT_EQ(a.rotorStopBearing(), 0);
    // A preferred antenna number that does not fit names no antenna.
    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("10M")), 0);
    EXPECT_EQ(a.rxAntennaDescription(), QString());
}

// The antenna's trace names the rotor number the band change takes, in
// whole decimal, whatever the table holds.
TEST_F(RadioControlTest, TheAntennaTraceNamesTheRotorTaken)
{
    sql(QStringLiteral("INSERT INTO bands VALUES ('20R', '1'), ('15R', '2'), ('10R', '3'), "
                       "('40R', '9'), ('40T', '4')"));
    sql(QStringLiteral("INSERT INTO antennas (Number, Description, Rotor, \"Offset\") VALUES "
                       "(1, 'Yagi', 2.6, 0), (2, 'Beam', NULL, 0), (3, 'Wire', 65537, 0), "
                       "(4, 'Loop', '7', 0)"));
    const struct
    {
        const char *band, *trace;
    } cases[] = {
        {"20M", "RX Ant init: current rotor # is 3"},
        {"15M", "RX Ant init: current rotor # is 0"},
        {"10M", "RX Ant init: current rotor # is 0"},
        {"40M", "TX Ant init: current rotor # is 7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.band);
        velorin::testing::TraceCapture trace;
        const qint16 rotor = radio->InitRadioRotorAntennas(QLatin1String(c.band));
        EXPECT_EQ(trace.linesStartingWith({QLatin1String("RX Ant"), QLatin1String("TX Ant")}),
                  QStringList{QLatin1String(c.trace)});
        EXPECT_TRUE(QLatin1String(c.trace).endsWith(QString::number(rotor)));
    }
}

// A second PstRotator instance is reached at its own address and port; the
// first instance's pair, which the settings save writes back, stays its own.
TEST_F(RadioControlTest, ASecondPstRotatorUsesItsOwnAddressAndKeepsTheFirsts)
{
    sql(QStringLiteral("INSERT INTO bands VALUES ('20R', '1')"));
    sql(QStringLiteral("INSERT INTO antennas (Number, Description, Rotor, \"Offset\") VALUES "
                       "(1, 'Yagi', 2, 0)"));
    sql(QStringLiteral("INSERT INTO rotors (Number, Description, StopBearing, Port) VALUES "
                       "(2, 'PstRotator2', 0, 'none')"));
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("RotorPstRotatorIP1"),
                       QStringLiteral("192.0.2.2"));
    f.g.RotorPstRotatorIP = QStringLiteral("192.0.2.1");
    f.g.RotorPstRotatorPort = 12040;
    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("20M")), 2);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("InitRotor(12041,192.0.2.2)")))
        << spy->calls().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("RotorInit(PstRotator2)")));
    EXPECT_EQ(f.g.RotorPstRotatorIP, QStringLiteral("192.0.2.1"));
    EXPECT_EQ(f.g.RotorPstRotatorPort, 12040);
}

// A third PstRotator instance whose address was never stored is reached on
// this computer, as the settings window shows it, not at the first's address.
TEST_F(RadioControlTest, AnUnstoredPstRotatorAddressIsThisComputers)
{
    sql(QStringLiteral("INSERT INTO bands VALUES ('20R', '1')"));
    sql(QStringLiteral("INSERT INTO antennas (Number, Description, Rotor, \"Offset\") VALUES "
                       "(1, 'Yagi', 3, 0)"));
    sql(QStringLiteral("INSERT INTO rotors (Number, Description, StopBearing, Port) VALUES "
                       "(3, 'PstRotator3', 0, 'none')"));
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MobileIP"),
                       QStringLiteral("192.0.2.9"));
    f.g.RotorPstRotatorIP = QStringLiteral("192.0.2.1");
    EXPECT_EQ(radio->InitRadioRotorAntennas(QStringLiteral("20M")), 3);
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("InitRotor(12042,192.0.2.9)")))
        << spy->calls().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(PstRotatorDefaultAddress(QStringLiteral(" ")), QStringLiteral("127.0.0.1"));
}

// The 70 cm rows the antenna set-up writes are the ones the band change
// looks up; rows an earlier version wrote as "0.7R" are found too.
TEST_F(RadioControlTest, SeventyCentimetresFindTheirAntennas)
{
    QString error;
    ASSERT_TRUE(config::SeedAntennas(f.g.AntennasDb, &error)) << error.toStdString();
    sql(QStringLiteral("UPDATE antennas SET Description = 'Collinear' WHERE Number = 1"));
    radio->InitRadioRotorAntennas(QStringLiteral(".7M"));
    EXPECT_EQ(f.g.Antennas.rxAntennaDescription(), QStringLiteral("Collinear"));
    EXPECT_EQ(f.g.Antennas.txAntennaDescription(), QStringLiteral("Collinear"));
    sql(QStringLiteral("UPDATE bands SET Band = '0.7R', Preferred = '2' WHERE Band = '.7R'"));
    sql(QStringLiteral("UPDATE antennas SET Description = 'Yagi' WHERE Number = 2"));
    radio->InitRadioRotorAntennas(QStringLiteral(".7M"));
    EXPECT_EQ(f.g.Antennas.rxAntennaDescription(), QStringLiteral("Yagi"));
    EXPECT_EQ(f.g.Antennas.txAntennaDescription(), QStringLiteral("Collinear"));
}

TEST_F(RadioControlTest, LinkedProgramContactsAndTheTextLink)
{
    QList<LinkedLogRecord> records;
    links->on.createLogRecord = [&records](const LinkedLogRecord &r) {
        records << r;
        return 1;
    };
    radio->cmnTavrix_NewLogRecordPlusSplit(
        {QStringLiteral("DL1AB"), QStringLiteral("1402500"), QStringLiteral("1403000"),
         QStringLiteral("CW"), QStringLiteral("599"), QStringLiteral("579"), QStringLiteral("Hans"),
         QString(), QStringLiteral("Berlin"), QString(), QString(), QStringLiteral("EU-001"),
         QStringLiteral("1234")});
    radio->cmnTavrix_NewLogRecordPlus({QStringLiteral("G4XYZ"), QStringLiteral("1402500"),
                                       QStringLiteral("USB"), QStringLiteral("59"),
                                       QStringLiteral("57"), QString(), QString(), QString(),
                                       QString(), QString(), QString(), QStringLiteral("1200")});
    radio->cmnTavrix_NewLogRecordPlus({QStringLiteral("too"), QStringLiteral("few")});
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].rxFrequencyHz, QStringLiteral("14025000"));
    EXPECT_EQ(records[0].txFrequencyHz, QStringLiteral("14030000")) << "the split is kept";
    EXPECT_EQ(records[0].mode, QStringLiteral("CW"));
    EXPECT_EQ(records[0].qth, QStringLiteral("Berlin"));
    EXPECT_EQ(records[0].iota, QStringLiteral("EU-001"));
    EXPECT_EQ(records[0].time, QStringLiteral("1234"));
    EXPECT_EQ(records[1].txFrequencyHz, QString());
    EXPECT_EQ(records[1].rstReceived, QStringLiteral("57"));
    EXPECT_EQ(f.g.focus().call(), QStringLiteral("G4XYZ"));

    // Another program pokes a frequency as text over the bus.
    DdeLink link;
    QObject::connect(&link, &DdeLink::linkTextSet,
                     [this](const QString &text) { radio->SetLinkText(text); });
    ASSERT_TRUE(link.publish());
    QDBusMessage poke = QDBusMessage::createMethodCall(
        QDBusConnection::sessionBus().baseService(), QStringLiteral("/DDELink"),
        QStringLiteral("org.quorvane.Velorin.DDELink"), QStringLiteral("SetLinkText"));
    poke << QStringLiteral("1402500");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(poke);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(f.g.Rig().lFrequency, 1402500);
    EXPECT_EQ(link.LinkText(), QStringLiteral("1402500"));
    // A number no frequency can be is no frequency, as a text is none.
    QDBusMessage nonsense = QDBusMessage::createMethodCall(
        QDBusConnection::sessionBus().baseService(), QStringLiteral("/DDELink"),
        QStringLiteral("org.quorvane.Velorin.DDELink"), QStringLiteral("SetLinkText"));
    nonsense << QStringLiteral("99999999999");
    EXPECT_NE(QDBusConnection::sessionBus().call(nonsense).type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(f.g.Rig().lFrequency, 0);
}

// The text link moves the frequency when another program pokes a new text;
// the text it poked before, poked again, leaves the radio's later frequency.
TEST_F(RadioControlTest, TheTextLinkTakesAChangedTextOnly)
{
    DdeLink link;
    QObject::connect(&link, &DdeLink::linkTextSet,
                     [this](const QString &text) { radio->SetLinkText(text); });
    ASSERT_TRUE(link.publish());
    EXPECT_EQ(link.LinkText(), QStringLiteral("xVL_CAT"));
    const auto poke = [](const QString &text) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QDBusConnection::sessionBus().baseService(), QStringLiteral("/DDELink"),
            QStringLiteral("org.quorvane.Velorin.DDELink"), QStringLiteral("SetLinkText"));
        call << text;
        return QDBusConnection::sessionBus().call(call).type() != QDBusMessage::ErrorMessage;
    };
    struct Step
    {
        const char *text;
        qint32 radioBefore; // the frequency the radio has moved to first (0: none)
        qint32 expected;
    };
    const Step steps[] = {
        {"1402500", 0, 1402500},       {"1402500", 1403000, 1403000}, // the same text again
        {"1402510", 0, 1402510},       {"xVL_CAT", 0, 0},
        {"xVL_CAT", 2107400, 2107400},
    };
    for (const Step &s : steps) {
        if (s.radioBefore > 0)
            WritableRig(f.g).lFrequency = s.radioBefore;
        ASSERT_TRUE(poke(QLatin1String(s.text))) << s.text;
        EXPECT_EQ(f.g.Rig().lFrequency, s.expected) << s.text;
        EXPECT_EQ(link.LinkText(), QLatin1String(s.text));
    }
}

TEST_F(RadioControlTest, BarCommandsTuneSplitSwitchModesAndKeyTheRadio)
{
    f.g.Rigs[0].PTTControl = 1;
    startRadio();
    MainCommandPorts ports;
    auto radioPorts = std::make_unique<TestRadioCommandPorts>();
    radioPorts->on.rigRequests = [this]() -> RigRequests & { return radio->requests(); };
    radioPorts->on.applyPending = [this] { radio->ApplyCommandTuning(); };
    radioPorts->on.setPTT = [this](bool on) { radio->SetPTT(on); };
    radioPorts->on.pttOn = [this] { return radio->bPTT; };
    radioPorts->on.radioSelect = [this](const QString &l) { radio->RadioSelect(l); };
    ports.radio = std::move(radioPorts);
    ports.log = std::make_unique<TestLogCommandPorts>();
    AddMainCommands(*w, f.g, std::move(ports));
    CommandBars &bars = w->commandBars();

    // A band button with an empty memory goes to the band's default.
    bars.action(1105)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->frequencyHz == 7000000; }, Wait))
        << rig->frequencyHz;
    // After the radio reported 14.025 MHz, 20 m goes back there.
    rig->frequencyHz = 14025000;
    EXPECT_TRUE(QTest::qWaitFor([this] { return f.g.Rig().lFrequency == 1402500; }, Wait));
    bars.action(1109)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->frequencyHz == 21000000; }, Wait));
    bars.action(1107)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->frequencyHz == 14025000; }, Wait))
        << rig->frequencyHz;
    EXPECT_TRUE(QTest::qWaitFor([this] { return f.g.Rig().lFrequency == 1402500; }, Wait));

    // Split 5 kHz up, then down; the end of split comes before a band change.
    settle();
    bars.action(1136)->trigger();
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetSplitFreq(1403000,false,false)")))
        << spy->calls().join('\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->split && rig->vfoBHz == 14030000; }, Wait));
    f.g.Switches->setSplitDown(true);
    settle();
    bars.action(1134)->trigger();
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetSplitFreq(1402400,false,false)")));
    settle();
    bars.action(1105)->trigger();
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetFreq(700000)")));
    const QStringList calls = spy->calls();
    EXPECT_LT(calls.indexOf(QStringLiteral("EndSplitFreq()")),
              calls.indexOf(QStringLiteral("SetFreq(700000)")))
        << calls.join('\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !rig->split; }, Wait));

    // A split asked for without a frequency switches split on where the
    // second VFO stands.
    settle();
    radio->requests().tuneSplit(1);
    radio->ApplyCommandTuning();
    EXPECT_TRUE(spy->waitForCall(QStringLiteral("SetSplitFreq(0,false,false)")))
        << spy->calls().join('\n').toStdString();
    EXPECT_EQ(f.g.Rig().lPendingSplit, 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->split; }, Wait));
    // A split report the server sent before the radio switched may come
    // between; the record follows the radio's own report.
    EXPECT_TRUE(QTest::qWaitFor([this] { return f.g.Rig().bSplitOn; }, Wait));
    radio->requests().endSplit();
    radio->ApplyCommandTuning();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !rig->split; }, Wait));

    // A mode button re-tunes in the new mode.
    bars.action(1124)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->modeDigit == 3; }, Wait)) << rig->modeDigit;
    bars.action(1127)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->modeDigit == 1; }, Wait)) << rig->modeDigit;

    // PTT on and off.
    bars.action(1213)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig->transmitting; }, Wait));
    bars.action(1213)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !rig->transmitting; }, Wait));
}
