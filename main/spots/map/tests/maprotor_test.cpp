#include "main/canvas/canvascontrol.h"
#include "main/mainwindow/tests/fixture.h"
#include "main/mainwindow/tests/startupfakes.h"
#include "main/radio/frameradiowindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigconnector.h"
#include "main/radio/tests/testradiolinks.h"
#include "main/spots/map/circlemap.h"
#include "main/spots/map/mapwindows.h"
#include "main/spots/rules/quickfilterstate.h"
#include "main/spots/tracker/tests/trackerfixture.h"
#include "rigserver/tests/radiosimulators.h"
#include "tavrixproxy.h"
#include "testsupport/privatebus.h"
#include "testsupport/ptypair.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTest>

using namespace velorin;
using namespace velorin::radio;

namespace {

// This test program gets a session bus of its own for its whole run: the
// process keeps one session-bus connection, so a bus of one test's own,
// ended with it, would be dead for every later test that starts a server.
[[maybe_unused]] ::testing::Environment *const ownSessionBus =
    ::testing::AddGlobalTestEnvironment(new velorin::testing::ProgramSessionBus);

// The map windows' services as the tests set them; an empty one answers no
// beacons and hands on no beacon changes.
struct TestMapServices final : map::MapServices
{
    struct
    {
        std::function<int()> beaconSlots;
        std::function<QString(int slot, int item)> beaconData;
        std::function<void(QObject *receiver, std::function<void(const QString &call)> changed)>
            onBeaconChange;
    } on;
    int beaconSlots() override { return on.beaconSlots ? on.beaconSlots() : 0; }
    QString beaconData(int slot, int item) override
    {
        return on.beaconData ? on.beaconData(slot, item) : QString();
    }
    void onBeaconChange(QObject *receiver,
                        std::function<void(const QString &call)> changed) override
    {
        if (on.onBeaconChange)
            on.onBeaconChange(receiver, std::move(changed));
    }
};

} // namespace

// The map on a real radio server with a GS-232 rotor on a pseudo-terminal:
// Go DX turns the rotor, Stop stops it, and a position the server reports
// moves only the needles.
TEST(MapOnTheRadioServer, TurnsStopsAndShowsTheRotor)
{
    QuickFilterState filter; // outlives the window
    velorin::testing::MainWindowFixture f;
    velorin::testing::UseScratchHome(f.tmp);
    auto w = f.makeWindow();
    f.start(*w, 1);
    f.g.SpotListDb = velorin::testing::MakeSpotList(f.tmp);
    QDir().mkpath(f.g.DataPath + QStringLiteral("/Maps"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIN_SHIPPED_MAPS "/MAPPER.PNT"),
                            f.g.DataPath + QStringLiteral("/Maps/MAPPER.PNT")));
    f.g.MyLatitude = QStringLiteral("40");
    f.g.MyLongitude = QStringLiteral("-75");

    RigConnector connector;
    ASSERT_TRUE(connector.clsTavrix()) << "tavrix did not start";
    auto *radio =
        new RadioControl(f.g, RadioWindowOf(*w), std::make_unique<TestRadioControlLinks>());
    radio->setServer(connector.clsTavrix());
    velorin::testing::PtyPair pty(f.tmp.path());
    ASSERT_TRUE(pty.ready());
    QSerialPort far;
    far.setPortName(pty.farEnd());
    ASSERT_TRUE(far.open(QIODevice::ReadWrite));
    Gs232Simulator rotor(far, 'B');
    TavrixProxy *rig = radio->server();
    rig->SetRotorPortNumber(1).waitForFinished();
    auto port =
        rig->RotorPortInit(pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"), 1, QString());
    port.waitForFinished();
    ASSERT_EQ(port.value(), 1);
    auto init = rig->RotorInit(QStringLiteral("Yaesu 'B'"));
    init.waitForFinished();
    const qint16 code = init.value();
    ASSERT_GT(code, 0);
    f.g.Antennas.enableRotor(true);
    f.g.Antennas.useRxAntenna(1, f.g.Antennas.antennaOffset(), QString());
    f.g.Antennas.rotorOpened(0, 1);
    f.g.Antennas.setCurrentRotorCode(code);

    map::RegisterMapWindows(*w, f.g, *radio, filter, std::make_shared<TestMapServices>());
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenMap")));
    auto *m = FormContent<map::Form8>(w->opener().loadedForm(QStringLiteral("Form8")));
    ASSERT_TRUE(m);
    m->Timer1->stop();

    QList<qint16> announced;
    SpeechFake(*w).on.speakSetBearing = [&](qint16 d) { announced << d; };
    f.g.focus().setExactBearing(90);
    m->execute(1022);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rotor.azimuth == 90; }, 10000))
        << rotor.received.toStdString();
    EXPECT_EQ(announced, QList<qint16>{90}); // the bearing is announced as the rotor is sent
    EXPECT_EQ(m->rotorTarget(), 90);
    EXPECT_DOUBLE_EQ(m->Pic1->GaugeValue("gauMeter"), 105);
    EXPECT_DOUBLE_EQ(m->Pic1->GaugeValue("gauMeter1"), 75);

    rotor.received.clear();
    m->execute(1023);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rotor.received.contains("S\r"); }, 10000))
        << rotor.received.toStdString();

    // A report from the server: the needles move, the rotor is not sent anywhere.
    rotor.received.clear();
    emit rig->RotorPosition(200);
    EXPECT_DOUBLE_EQ(m->Pic1->GaugeValue("gauMeter"), 215);
    EXPECT_DOUBLE_EQ(m->Pic1->GaugeValue("gauMeter1"), 185);
    // A stop sent after it on the same road to the rotor comes after
    // anything the report had sent.
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    m->execute(1023);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rotor.received.contains("S\r"); }, 10000))
        << rotor.received.toStdString();
    EXPECT_FALSE(rotor.received.contains("M")) << rotor.received.toStdString();
    w->opener().closeAll();
}

// The detail map opens in from the left and a tenth of the main window down
// when no place of its own is stored, and where it was left after that.
TEST(DetailMapWindow, OpensAtItsDefaultPlaceThenWhereItWasLeft)
{
    QuickFilterState filter; // outlives the window
    velorin::testing::MainWindowFixture f;
    velorin::testing::UseScratchHome(f.tmp);
    auto w = f.makeWindow();
    f.start(*w, 1);
    auto *radio =
        new RadioControl(f.g, RadioWindowOf(*w), std::make_unique<TestRadioControlLinks>());
    map::RegisterMapWindows(*w, f.g, *radio, filter, std::make_shared<TestMapServices>());
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenDetailMap")));
    QWidget *host = w->opener().loadedForm(QStringLiteral("Form19"));
    ASSERT_TRUE(host);
    ASSERT_GT(f.g.MainWindowHeight, 0);
    EXPECT_EQ(host->pos(), QPoint(500 / 15, f.g.MainWindowHeight / 10 / 15));
    host->move(60, 70);
    w->opener().closeAll();
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenDetailMap")));
    host = w->opener().loadedForm(QStringLiteral("Form19"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->pos(), QPoint(60, 70));
    w->opener().closeAll();
}
