#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/radio/busserverlink.h"
#include "main/radio/config/configserver.h"
#include "main/radio/rigconnector.h"
#include "main/radio/serveranswer.h"
#include "main/radio/serverlane.h"
#include "main/radio/tests/radioroad.h"
#include "platform/busserverhost.h"
#include "platform/peerlane.h"
#include "tavrixproxy.h"
#include "testsupport/kenwoodonpty.h"
#include "testsupport/privatebus.h"
#include "testsupport/tempfolder.h"

#include <QDBusInterface>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <atomic>

using namespace velorin::radio;

namespace {

// A window's event sink bound to the shared server.
class Sink : public QObject
{
public:
    explicit Sink(TavrixProxy &server)
    {
        connect(&server, &TavrixProxy::NewFrequency, this,
                [this](int frequency) { frequencies << frequency; });
        connect(&server, qOverload<bool>(&TavrixProxy::TavrixOK), this,
                [this](bool status) { alive << status; });
    }
    QList<int> frequencies;
    QList<bool> alive;
};

bool serverOnBus()
{
    auto *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QStringLiteral("org.quorvane.Tavrix")).value();
}

// The program's trace, in a file of the test's own while it lives.
class TestTrace
{
public:
    TestTrace()
        : m_opened(m_trace.open(dir.file(QStringLiteral("vllog.txt"))) ==
                   velorin::TraceLog::OpenResult::Opened)
    {
        velorin::globals().TraceFile = std::shared_ptr<velorin::TraceLog>(&m_trace, [](auto *) {});
    }
    ~TestTrace() { velorin::globals().TraceFile.reset(); }
    bool opened() const { return m_opened; }
    QString lines() const { return QString::fromUtf8(dir.readFile(QStringLiteral("vllog.txt"))); }

    velorin::testing::TempFolder dir;

private:
    velorin::TraceLog m_trace;
    const bool m_opened;
};

TEST(BusServerLink, AProgramThatNeverTakesItsNameTimesOut)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    const BusServerSpec silent{QStringLiteral("org.quorvane.NeverThere"), QStringLiteral("/x"),
                               QStringLiteral("/bin/true"), 300};
    const auto failure = attachBusServer(silent);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number, CannotCreateServer);
    EXPECT_EQ(failure->source, QStringLiteral("org.quorvane.NeverThere"));
    EXPECT_EQ(failure->description, QStringLiteral("The server did not answer within 300 ms."));
    const BusServerSpec missing{QStringLiteral("org.quorvane.NeverThere"), QStringLiteral("/x"),
                                QString(), 300};
    EXPECT_EQ(attachBusServer(missing)->description,
              QStringLiteral("The server program was not found."));
}

// The side of a server that counts its clients, on a connection and thread of
// its own so that the test's blocking attach is answered.
class FakeServerHost : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorvane.ServerHost")
public Q_SLOTS:
    void Attach() {}
};

// A server started ahead is waited for by its attach, not started a second
// time, whether its name is up before the attach or comes while it waits.
TEST(BusServerLink, AServerStartedAheadIsAttachedWithoutASecondStart)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    for (const int nameAfterMs : {-1, 300}) {
        velorin::testing::TempFolder dir;
        const QString starts = dir.file(QStringLiteral("starts"));
        dir.writeFile(QStringLiteral("server"),
                      "#!/bin/sh\necho started >> '" + starts.toUtf8() + "'\n");
        QFile::setPermissions(dir.file(QStringLiteral("server")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString service = QStringLiteral("org.quorvane.AheadTest%1n%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(nameAfterMs < 0 ? 0 : nameAfterMs);
        const BusServerSpec spec{service, QStringLiteral("/x"), dir.file(QStringLiteral("server")),
                                 5000};
        const auto startCount = [&] { return dir.readFile(QStringLiteral("starts")).count('\n'); };
        startBusServers({spec});
        startBusServers({spec}); // asked twice before its attach: still one start
        ASSERT_TRUE(QTest::qWaitFor([&] { return startCount() == 1; }, 5000));

        QThread thread;
        FakeServerHost host;
        host.moveToThread(&thread);
        thread.start();
        const QString connection = QStringLiteral("ahead-host-") + service;
        QDBusConnection own =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection);
        ASSERT_TRUE(own.registerObject(QStringLiteral("/ServerHost"), &host,
                                       QDBusConnection::ExportAllSlots));
        if (nameAfterMs < 0)
            ASSERT_TRUE(own.registerService(service));
        else
            QTimer::singleShot(nameAfterMs, [&] { own.registerService(service); });

        EXPECT_FALSE(attachBusServer(spec)) << nameAfterMs;
        QTest::qWait(200); // a second start, were one to come: nothing the host does marks it
        EXPECT_EQ(startCount(), 1) << nameAfterMs;

        own.unregisterService(service);
        QDBusConnection::disconnectFromBus(connection);
        thread.quit();
        thread.wait();
    }
}

// A server host whose private socket cannot serve: it names none, or one
// nobody listens on. It counts the attaches that reach it over the bus.
class UnreachablePeerHost : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorvane.ServerHost")
public:
    explicit UnreachablePeerHost(QString address) : m_address(std::move(address)) {}
    std::atomic<int> attaches{0};
public Q_SLOTS:
    void Attach() { ++attaches; }
    QString PeerAddress() { return m_address; }

private:
    const QString m_address;
};

// When the private link to a server cannot be made, the server is attached
// on the session bus instead, and the trace says so and why.
TEST(BusServerLink, AFailedPrivateLinkFallsBackToTheBusWithATraceLine)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    TestTrace trace;
    ASSERT_TRUE(trace.opened());
    struct Case
    {
        QString address;
        QString why; // in the trace line
    };
    const QList<Case> cases = {
        {QString(), QStringLiteral("the server has no private socket")},
        {QStringLiteral("unix:path=") + trace.dir.file(QStringLiteral("nobody/bus")),
         QStringLiteral("")},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString service = QStringLiteral("org.quorvane.PeerTest%1n%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(++n);
        QThread thread;
        UnreachablePeerHost host(c.address);
        host.moveToThread(&thread);
        thread.start();
        QDBusConnection own = QDBusConnection::connectToBus(QDBusConnection::SessionBus, service);
        ASSERT_TRUE(own.registerObject(QStringLiteral("/ServerHost"), &host,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(own.registerService(service));

        BusServerSpec spec{service, QStringLiteral("/x"), QStringLiteral("/bin/true"), 5000};
        spec.peerLink = true;
        std::optional<PeerLink> peer;
        EXPECT_FALSE(attachBusServer(spec, &peer)) << c.address.toStdString();
        EXPECT_FALSE(peer) << c.address.toStdString();
        EXPECT_EQ(host.attaches.load(), 1) << c.address.toStdString();
        const QString lines = trace.lines();
        EXPECT_TRUE(lines.contains(QStringLiteral("No private link to ") + service +
                                   QStringLiteral(" (") + c.why))
            << lines.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("its calls and events go over the session bus")));

        own.unregisterService(service);
        QDBusConnection::disconnectFromBus(service);
        thread.quit();
        thread.wait();
    }
}

// When the lane beside a private link cannot be opened, the private link
// carries everything, and the trace says so and why: a server that offers
// no lane, and one whose lane nobody listens on.
TEST(BusServerLink, AFailedLaneLeavesThePrivateLinkWithATraceLine)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    TestTrace trace;
    ASSERT_TRUE(trace.opened());
    // Why each failed, as the trace gives it: no lane offered, then a lane
    // nobody listens on.
    const QStringList whys = {QStringLiteral("This server has no lane."),
                              QStringLiteral("QLocalSocket::connectToServer")};
    for (int n = 0; n < whys.size(); ++n) {
        SCOPED_TRACE(whys[n].toStdString());
        const struct
        {
            bool offersLane;
            QString why;
        } c{n > 0, whys[n]};
        const QString service = QStringLiteral("org.quorvane.LaneTest%1n%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(n);
        // The host serves from a thread of its own while the attach waits.
        QThread thread;
        thread.start();
        QObject context;
        context.moveToThread(&thread);
        std::unique_ptr<QObject> served;
        std::unique_ptr<::platform::BusServerHost> host;
        bool published = false;
        std::atomic<bool> peerGone = false;
        QMetaObject::invokeMethod(
            &context,
            [&] {
                served = std::make_unique<QObject>();
                host = std::make_unique<::platform::BusServerHost>(
                    QDBusConnection::connectToBus(QDBusConnection::SessionBus, service));
                QObject::connect(host.get(), &::platform::BusServerHost::peerGone, &context,
                                 [&] { peerGone = true; });
                if (c.offersLane)
                    host->setLaneRequests({QStringLiteral("GetSignalLevel")});
                QString error;
                published = host->listenForPeers(trace.dir.path(), QStringLiteral("/x"),
                                                 served.get(), &error) &&
                            host->publish(service, QStringLiteral("/x"), served.get(), &error);
                // Nobody listens there any more.
                if (c.offersLane)
                    QFile::remove(host->lanePath());
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(published);

        BusServerSpec spec{service, QStringLiteral("/x"), QStringLiteral("/bin/true"), 5000};
        spec.peerLink = true;
        spec.lane = true;
        std::optional<PeerLink> peer;
        EXPECT_FALSE(attachBusServer(spec, &peer));
        ASSERT_TRUE(peer);
        EXPECT_TRUE(peer->connection.isConnected());
        EXPECT_FALSE(peer->lane);
        const QString lines = trace.lines();
        EXPECT_TRUE(
            lines.contains(QStringLiteral("No lane to ") + service + QStringLiteral(" (") + c.why))
            << lines.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("): its events go over its private link.")));

        QDBusConnection::disconnectFromPeer(peer->connection.name());
        peer.reset();
        // The host goes once it has heard the link end, as a server does:
        // Qt's peer server torn down under a hang-up still on its way to
        // the host crashes now and then.
        EXPECT_TRUE(QTest::qWaitFor([&] { return peerGone.load(); }, 5000));
        QMetaObject::invokeMethod(
            &context,
            [&] {
                host.reset();
                served.reset();
                QDBusConnection::disconnectFromBus(service);
            },
            Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
}

// Takes the radio server's name on a bus of its own and answers nothing: its
// object lives on a thread that never runs.
class SilentTavrix : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    QStringList GetRigCatalogue() { return {}; }
    qint16 GetRigNumber() { return 0; }
};

// A configuration window facing a server that hangs waits a short bound, not
// Qt's 25 seconds per call, and finds an empty catalogue.
TEST(TavrixConfig, AHungServerGivesAnEmptyCatalogueSoon)
{
    velorin::testing::PrivateBus bus;
    ASSERT_TRUE(bus.up());
    QThread stopped;
    SilentTavrix silent;
    silent.moveToThread(&stopped);
    QDBusConnection own = QDBusConnection::connectToBus(bus.address(), QStringLiteral("hung"));
    ASSERT_TRUE(own.registerService(QStringLiteral("org.quorvane.Tavrix")));
    ASSERT_TRUE(
        own.registerObject(QStringLiteral("/clsTavrix"), &silent, QDBusConnection::ExportAllSlots));
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("me"));
    TavrixProxy proxy(QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("/clsTavrix"), client);
    const auto config = velorin::radio::config::MakeTavrixConfigServer(&proxy);
    EXPECT_TRUE(config->manufacturers().isEmpty());
    EXPECT_TRUE(config->models(1).isEmpty());
    EXPECT_EQ(config->rigData(1, 1), QString()); // asked once: no second wait
    QDBusConnection::disconnectFromBus(QStringLiteral("me"));
    QDBusConnection::disconnectFromBus(QStringLiteral("hung"));
}

// An outside program on the session bus: it holds the server there and
// hears its frequency reports.
class Outsider
{
public:
    Outsider()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("outsider"))),
          m_server(QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("/clsTavrix"), m_bus),
          m_sink(m_server)
    {}
    ~Outsider()
    {
        m_bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("/ServerHost"),
            QStringLiteral("org.quorvane.ServerHost"), QStringLiteral("Release")));
        QDBusConnection::disconnectFromBus(QStringLiteral("outsider"));
    }
    bool attach()
    {
        return m_bus
                   .call(QDBusMessage::createMethodCall(
                       QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("/ServerHost"),
                       QStringLiteral("org.quorvane.ServerHost"), QStringLiteral("Attach")))
                   .type() == QDBusMessage::ReplyMessage;
    }
    TavrixProxy &server() { return m_server; }
    const QList<int> &frequencies() const { return m_sink.frequencies; }

private:
    QDBusConnection m_bus;
    TavrixProxy m_server;
    Sink m_sink;
};

// Starts Tavrix through two connectors, calls members and receives its
// events in two sinks, on the server's private socket and on the session
// bus; an outside program reaches it on the session bus either way. The last
// connector ends the server. One test, so parallel test processes never
// share the server.
TEST(TavrixOnTheBus, TwoWindowsShareTheServerAndBothSinksGetEveryEvent)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    // The server's logs go to a documents folder of the test's own.
    velorin::testing::TempFolder home;
    home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Logs"));
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");

    for (const RadioRoad::Road way : RadioRoad::All) {
        SCOPED_TRACE(RadioRoad::name(way));
        const RadioRoad road(way);
        {
            RigConnector mainWindow;
            RigConnector tuner;
            ASSERT_TRUE(mainWindow.clsTavrix()) << "tavrix did not start";
            EXPECT_EQ(mainWindow.clsTavrix().get(), tuner.clsTavrix().get());
            EXPECT_EQ(RigConnector::connectorCount(), 2);
            TavrixProxy &server = *mainWindow.clsTavrix();
            EXPECT_EQ(server.connection().name() == QDBusConnection::sessionBus().name(),
                      way == RadioRoad::Bus);
            EXPECT_EQ(ServerLane::of(server) != nullptr, way == RadioRoad::Lane);

            Sink first(server);
            Sink second(server);
            Outsider outsider;
            EXPECT_EQ(outsider.server().GetVersion().value(), QStringLiteral("4.10.0"));
            ASSERT_TRUE(outsider.attach());
            EXPECT_EQ(server.TavrixOK().value(), 0);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !first.alive.isEmpty() && !second.alive.isEmpty(); }, 5000));
            EXPECT_EQ(server.SetDevel(false).value(), 1);

            EXPECT_EQ(server.GetVersion().value(), QStringLiteral("4.10.0"));
            EXPECT_EQ(server.GetRigSize().value(), 64);
            EXPECT_EQ(server.GetRigData(57, 1).value(), QStringLiteral("Velorin VP"));
            EXPECT_EQ(server.GetRigModel(1, 20).value(), QStringLiteral("FTdx1200"));
            EXPECT_EQ(server.GetRigArrayPosBeforeInit(11, QStringLiteral("Velorin VP")).value(),
                      57);

            // A configuration window reads the catalogue in one call; its answers
            // are the server's own, cell by cell.
            const auto config = velorin::radio::config::MakeTavrixConfigServer(&server);
            const QStringList makers = config->manufacturers();
            ASSERT_EQ(makers.size(), server.GetNumberOfManufacturers().value());
            for (int maker = 1; maker <= makers.size(); ++maker) {
                EXPECT_EQ(makers[maker - 1], server.GetRigManufacturer(qint16(maker)).value());
                const QStringList models = config->models(maker);
                ASSERT_EQ(models.size(), server.GetRigNumberModels(qint16(maker)).value()) << maker;
                for (int model = 1; model <= models.size(); ++model) {
                    const QString name = models[model - 1];
                    EXPECT_EQ(name, server.GetRigModel(qint16(maker), qint16(model)).value());
                    EXPECT_EQ(config->arrayPos(maker, name),
                              server.GetRigArrayPosBeforeInit(qint16(maker), name).value())
                        << name.toStdString();
                    EXPECT_EQ(config->defaultAddress(name),
                              server.GetRigDefaultAddress(name).value());
                }
            }
            for (int row = 1; row <= 64; ++row)
                for (int column = 1; column <= 15; ++column)
                    EXPECT_EQ(config->rigData(row, column),
                              server.GetRigData(qint16(row), qint16(column)).value());
            EXPECT_EQ(config->defaults(38).baud, server.GetRigDefaultBaud(38).value());
            EXPECT_EQ(config->defaults(38).stop, server.GetRigDefaultStop(38).value());
            EXPECT_EQ(config->parallelPorts(), QStringList{QStringLiteral("LPT1:")});

            EXPECT_EQ(server.SetFreq(1402500).value(), 1);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return first.frequencies.contains(1402500) &&
                           second.frequencies.contains(1402500) &&
                           outsider.frequencies().contains(1402500);
                },
                5000));

            // Nonsense is answered, and the server goes on serving.
            EXPECT_EQ(server.GetRigData(-1, 99).value(), QString());
            EXPECT_EQ(server.RigInit(77, QStringLiteral("no rig")).value(), 0);
            EXPECT_EQ(server.SetSelectedRigNumber(QDBusVariant(QStringLiteral("Q"))).value(), 1);
            EXPECT_EQ(server.SetFreq(0).value(), 0);
            server.setPortNo(home.file(QStringLiteral("no-device")));
            EXPECT_EQ(server.RigInit(2, QStringLiteral("TS-590S")).value(), 0);
            EXPECT_EQ(server.portNo(), home.file(QStringLiteral("no-device")));
            EXPECT_TRUE(server.RigComm(true).value().variant().toBool());
            EXPECT_EQ(server.GetRigNumber().value(), 9);
            auto shutDown = server.ShutDownRig();
            shutDown.waitForFinished();
            EXPECT_TRUE(shutDown.isValid()) << shutDown.error().message().toStdString();
            outsider.server().GetVersion().waitForFinished();
        }
        EXPECT_EQ(RigConnector::connectorCount(), 0);
        // Released by its last client, the server ends.
        EXPECT_TRUE(QTest::qWaitFor([] { return !serverOnBus(); }, 5000));
    }
    const QString logs = home.path() + QStringLiteral("/Documents/Quorvane/Velorin/Logs");
    EXPECT_TRUE(QFile::exists(logs + QStringLiteral("/riglog.txt")));
    EXPECT_TRUE(QFile::exists(logs + QStringLiteral("/rclog.txt")));

    // A server left from an earlier run closes when a new main program asks.
    QProcess leftover;
    leftover.start(QStringLiteral(TAVRIX_PROGRAM), {});
    ASSERT_TRUE(leftover.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor(serverOnBus, 5000));
    closeLeftoverServer(QStringLiteral("org.quorvane.Tavrix"));
    EXPECT_TRUE(leftover.waitForFinished(5000));
    EXPECT_EQ(leftover.exitCode(), 0);
    EXPECT_FALSE(serverOnBus());
}

// The server's events as one client heard them over the bus: which, and when.
struct Heard
{
    char event; // 'F' frequency, 'B' split frequency, 'S' signal strength
    qint64 ms;
    int frame = -1; // which of the lane's frames brought it (none off the lane)
};

// A TS-2000 on a pty polled by Tavrix over the bus, heard by a client that
// asks for the signal level at each frequency report, as the main window does.
class PolledOverTheBus
{
public:
    explicit PolledOverTheBus(RadioRoad::Road road = RadioRoad::Lane)
        : m_road(road), m_station(m_home.path())
    {
        m_home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Logs"));
        qputenv("HOME", m_home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
        m_clock.start();
    }

    bool start()
    {
        if (!m_station.ready() || !m_connector.clsTavrix())
            return false;
        TavrixProxy &server = *m_connector.clsTavrix();
        // Counted once the frame's events have reached the receivers.
        if (ServerLane *lane = ServerLane::of(server))
            QObject::connect(&lane->end(), &::platform::LaneEnd::arrived, &m_context,
                             [this] { ++m_frames; });
        const auto hear = [this](char event) {
            heard.append({event, m_clock.elapsed(),
                          ServerLane::of(*m_connector.clsTavrix()) ? m_frames : -1});
        };
        QObject::connect(&server, &TavrixProxy::NewFrequency, &m_context, [hear, &server] {
            hear('F');
            askWithoutAnswer(server, QStringLiteral("GetSignalLevel"));
        });
        QObject::connect(&server, &TavrixProxy::NewSplitFrequency, &m_context,
                         [hear] { hear('B'); });
        QObject::connect(&server, &TavrixProxy::RigSignalStrength, &m_context,
                         [hear] { hear('S'); });
        server.SetSignalMeterOn(true).waitForFinished();
        server.setPortNo(m_station.rigEnd());
        server.setPortParams(QStringLiteral("9600,N,8,1"));
        return server.RigInit(2, QStringLiteral("TS-2000")).value() == 1;
    }

    qsizetype count(char event) const
    {
        return std::count_if(heard.cbegin(), heard.cend(),
                             [event](const Heard &h) { return h.event == event; });
    }

    KenwoodSimulator &radio() { return m_station.radio(); }
    TavrixProxy &server() { return *m_connector.clsTavrix(); }
    QList<Heard> heard;

private:
    const RadioRoad m_road;
    velorin::testing::TempFolder m_home;
    velorin::testing::KenwoodOnPty m_station;
    RigConnector m_connector;
    QObject m_context;
    QElapsedTimer m_clock;
    int m_frames = 0;
};

// A slow radio answers each of the poll's questions a while apart; the
// client still hears the reports of each poll, in order, and all of one poll
// at once, so that its threads and the bus wake once for them, on the
// server's private socket as on the session bus.
TEST(TavrixOnTheBus, ThePollsReportsArriveTogetherInOrder)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    for (const RadioRoad::Road way : RadioRoad::All) {
        SCOPED_TRACE(RadioRoad::name(way));
        PolledOverTheBus station(way);
        constexpr int answerDelayMs = 60;
        station.radio().answerDelayMs = answerDelayMs;
        ASSERT_TRUE(station.start()) << "tavrix or the pty did not start";
        ASSERT_TRUE(QTest::qWaitFor([&] { return station.count('S') >= 5; }, 20000));

        // A poll's reports, from its frequency on; the polls before the first
        // signal-level request have no signal strength.
        QList<QList<Heard>> polls;
        for (const Heard &h : std::as_const(station.heard)) {
            if (h.event == 'F')
                polls.append(QList<Heard>());
            if (!polls.isEmpty())
                polls.last().append(h);
        }
        while (!polls.isEmpty() && polls.first().last().event != 'S')
            polls.removeFirst();
        polls.removeLast(); // perhaps still coming
        ASSERT_GE(polls.size(), 3);
        for (const QList<Heard> &poll : std::as_const(polls)) {
            EXPECT_EQ(poll.last().event, 'S') << "poll at " << poll.first().ms << " ms";
            // Each answer came a delay after its question: heard one by one,
            // the signal strength would come at least two delays after the
            // frequency. Anything sooner was held for the poll, however
            // loaded the machine.
            EXPECT_LT(poll.last().ms - poll.first().ms, 2 * answerDelayMs)
                << "poll at " << poll.first().ms << " ms";
            // On the lane the frequency reports come in one frame of their
            // own, the signal strength asked for at the first after them.
            for (const Heard &h : poll) {
                if (way != RadioRoad::Lane)
                    EXPECT_EQ(h.frame, -1);
                else if (h.event == 'S')
                    EXPECT_EQ(h.frame, poll.first().frame + 1) << "poll at " << poll.first().ms;
                else
                    EXPECT_EQ(h.frame, poll.first().frame)
                        << h.event << " of the poll at " << poll.first().ms << " ms";
            }
        }
        if (way == RadioRoad::Lane) {
            for (qsizetype i = 1; i < polls.size(); ++i)
                EXPECT_GT(polls[i].first().frame, polls[i - 1].first().frame);
        }

        // A member's echo between polls is not held for a poll.
        const qsizetype before = station.heard.size();
        EXPECT_EQ(station.server().SetFreq(1402600).value(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return station.heard.size() > before; }, 5000));
        station.server().CloseRig().waitForFinished();
    }
}

// A radio that answers the frequency and then falls silent leaves each
// exchange unfinished: its frequency still reaches the client, poll after
// poll.
TEST(TavrixOnTheBus, AReportOfAnExchangeThatNeverEndsStillArrives)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    PolledOverTheBus station;
    ASSERT_TRUE(station.start()) << "tavrix or the pty did not start";
    ASSERT_TRUE(QTest::qWaitFor([&] { return station.count('S') >= 1; }, 20000));
    station.radio().answersOnlyFrequency = true;
    const qsizetype frequencies = station.count('F');
    const qsizetype strengths = station.count('S');
    EXPECT_TRUE(QTest::qWaitFor([&] { return station.count('F') >= frequencies + 2; }, 20000));
    EXPECT_LE(station.count('S'), strengths + 1); // one perhaps answered already
    station.server().CloseRig().waitForFinished();
}

QByteArray frameOf(const QList<::platform::LaneMessage> &events)
{
    return ::platform::EncodeLaneFrame(events).value_or(QByteArray());
}

// The radio server's events on the lane reach the proxy's receivers as its
// own signals, in the order sent; a frame that cannot be read, or an event
// the proxy has not, is dropped with a trace line and nothing made up from
// it, and the frames after it still arrive. The signal-level request goes
// on the lane, other requests do not.
TEST(ServerLane, BadFramesAreDroppedAndTheEventsAfterThemArriveInOrder)
{
    TestTrace trace;
    ASSERT_TRUE(trace.opened());
    velorin::testing::PrivateBus bus;
    ASSERT_TRUE(bus.up());
    QDBusConnection connection =
        QDBusConnection::connectToBus(bus.address(), QStringLiteral("lane-proxy"));

    QLocalServer tavrix;
    ASSERT_TRUE(tavrix.listen(trace.dir.file(QStringLiteral("lane"))));
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(tavrix.fullServerName());
    ASSERT_TRUE(socket->waitForConnected(5000));
    ASSERT_TRUE(tavrix.waitForNewConnection(5000));
    QLocalSocket *far = tavrix.nextPendingConnection();
    {
        TavrixProxy proxy(QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("/clsTavrix"),
                          connection);
        new ServerLane(proxy, std::move(socket), {QStringLiteral("GetSignalLevel")},
                       QStringLiteral("org.quorvane.Tavrix"));
        ASSERT_TRUE(ServerLane::of(proxy));
        QStringList heard;
        QObject::connect(&proxy, &TavrixProxy::NewFrequency,
                         [&](int hz) { heard << QStringLiteral("F%1").arg(hz); });
        QObject::connect(&proxy, &TavrixProxy::RigSignalStrength,
                         [&](short level) { heard << QStringLiteral("S%1").arg(level); });
        QObject::connect(&proxy, &TavrixProxy::RigMode,
                         [&](const QString &mode) { heard << QStringLiteral("M") + mode; });

        QByteArray cut = frameOf({{QStringLiteral("NewFrequency"), {qint32(1)}},
                                  {QStringLiteral("RigMode"), {QStringLiteral("CW")}}});
        cut.chop(1);
        qToBigEndian(quint32(cut.size() - 4), cut.data());
        struct Case
        {
            const char *what;
            QByteArray bytes;
            QString why; // in the trace line
        };
        const QList<Case> cases = {
            {"a frame cut short", cut, QStringLiteral("does not read as messages")},
            {"an unknown event", frameOf({{QStringLiteral("NoSuchEvent"), {qint32(2)}}}),
             QStringLiteral("no NoSuchEvent(int) here")},
            {"other arguments", frameOf({{QStringLiteral("NewFrequency"), {QStringLiteral("2")}}}),
             QStringLiteral("no NewFrequency(QString) here")},
        };
        int n = 0;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            heard.clear();
            ++n;
            far->write(c.bytes + frameOf({{QStringLiteral("NewFrequency"), {qint32(1402500 + n)}},
                                          {QStringLiteral("RigMode"), {QStringLiteral("USB")}},
                                          {QStringLiteral("RigSignalStrength"),
                                           {QVariant::fromValue(qint16(n))}}}));
            ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() >= 3; }, 5000))
                << trace.lines().toStdString();
            EXPECT_EQ(heard, (QStringList{QStringLiteral("F%1").arg(1402500 + n),
                                          QStringLiteral("MUSB"), QStringLiteral("S%1").arg(n)}));
            const QString lines = trace.lines();
            EXPECT_TRUE(
                lines.contains(QStringLiteral("Dropped on the lane of org.quorvane.Tavrix: ")))
                << lines.toStdString();
            EXPECT_TRUE(lines.contains(c.why)) << lines.toStdString();
        }

        askWithoutAnswer(proxy, QStringLiteral("GetMode"));
        askWithoutAnswer(proxy, QStringLiteral("GetSignalLevel"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return ::platform::ReadLaneFrame(far->peek(far->bytesAvailable())).outcome ==
                       ::platform::LaneFrameRead::Complete;
            },
            5000));
        QTest::qWait(100); // a second frame, were one to come: nothing answers to fence it
        const ::platform::LaneFrameRead asked = ::platform::ReadLaneFrame(far->readAll());
        EXPECT_EQ(asked.outcome, ::platform::LaneFrameRead::Complete);
        EXPECT_EQ(asked.messages,
                  (QList<::platform::LaneMessage>{{QStringLiteral("GetSignalLevel"), {}}}));

        // A frame that states a length over the limit ends the lane: what
        // follows is not read, and the requests go the other way.
        heard.clear();
        QByteArray oversized(4, '\0');
        qToBigEndian(quint32(0xFFFFFFFFu), oversized.data());
        far->write(oversized + frameOf({{QStringLiteral("NewFrequency"), {qint32(7)}}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ServerLane::of(proxy); }, 5000));
        EXPECT_TRUE(trace.lines().contains(QStringLiteral("over the limit of 65536: the lane is "
                                                          "closed")))
            << trace.lines().toStdString();
        EXPECT_TRUE(heard.isEmpty());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("lane-proxy"));
}

} // namespace

#include "tavrixbus_test.moc"
