#include "platform/busserverhost.h"
#include "platform/peerlane.h"
#include "testsupport/privatebus.h"
#include "testsupport/tempfolder.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using velorin::testing::PrivateBus;
using velorin::testing::TempFolder;

namespace {

constexpr int kWaitMs = 10000;

// The served object: a lane may carry GetLevel to it, never Other.
class Served : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void GetLevel() { ++levels; }
    void Other() { ++others; }

public:
    int levels = 0;
    int others = 0;
};

struct HostOnBus
{
    explicit HostOnBus(const QString &address)
        : bus(QDBusConnection::connectToBus(address, QStringLiteral("host"))), host(bus)
    {}
    ~HostOnBus() { QDBusConnection::disconnectFromBus(QStringLiteral("host")); }

    QDBusConnection bus;
    Served served;
    platform::BusServerHost host;
};

QDBusMessage hostCall(const char *member)
{
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.quorvane.HostTest"), QLatin1String(platform::BusServerHost::HostPath),
        QLatin1String(platform::BusServerHost::HostInterface), QLatin1String(member));
}

} // namespace

// Each way a server loses its last reason to run ends it.
TEST(BusServerHost, EndsWhenNothingCanReachItAnyMore)
{
    enum Way { ClientLeftBeforeAttachWasServed, NoClientEverCame, BusWentAway };
    for (const Way way : {ClientLeftBeforeAttachWasServed, NoClientEverCame, BusWentAway}) {
        SCOPED_TRACE(int(way));
        PrivateBus privateBus;
        ASSERT_TRUE(privateBus.up());
        HostOnBus server(privateBus.address());
        ASSERT_TRUE(server.bus.isConnected());
        QSignalSpy gone(&server.host, &platform::BusServerHost::lastClientGone);
        QSignalSpy lost(&server.host, &platform::BusServerHost::connectionLost);
        QString error;
        ASSERT_TRUE(server.host.publish(QStringLiteral("org.quorvane.HostTest"),
                                        QStringLiteral("/Served"), &server.served, &error))
            << error.toStdString();
        switch (way) {
        case ClientLeftBeforeAttachWasServed: {
            {
                QDBusConnection client =
                    QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("client"));
                client.call(hostCall("Attach"), QDBus::NoBlock);
                client.interface(); // flushes the call before leaving
            }
            QDBusConnection::disconnectFromBus(QStringLiteral("client"));
            EXPECT_TRUE(gone.wait(kWaitMs) || !gone.isEmpty());
            EXPECT_EQ(server.host.clientCount(), 0);
            break;
        }
        case NoClientEverCame:
            server.host.setFirstClientWait(50);
            EXPECT_TRUE(gone.wait(kWaitMs) || !gone.isEmpty());
            break;
        case BusWentAway:
            privateBus.end();
            EXPECT_TRUE(lost.wait(kWaitMs) || !lost.isEmpty());
            break;
        }
    }
}

// A client that stays holds the server.
TEST(BusServerHost, AnAttachedClientHoldsItUntilRelease)
{
    PrivateBus privateBus;
    ASSERT_TRUE(privateBus.up());
    HostOnBus server(privateBus.address());
    QSignalSpy gone(&server.host, &platform::BusServerHost::lastClientGone);
    QString error;
    ASSERT_TRUE(server.host.publish(QStringLiteral("org.quorvane.HostTest"),
                                    QStringLiteral("/Served"), &server.served, &error));
    QDBusConnection client =
        QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("stays"));
    QDBusPendingCall attach = client.asyncCall(hostCall("Attach"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return attach.isFinished(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.host.clientCount() == 1; }, kWaitMs));
    server.host.setFirstClientWait(10);
    // Replies come in order: once this one is back, so is the still-there check.
    server.bus.interface()->isServiceRegistered(QStringLiteral("org.quorvane.HostTest"));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.host.clientCount(), 1);
    EXPECT_TRUE(gone.isEmpty());
    client.asyncCall(hostCall("Release"));
    EXPECT_TRUE(gone.wait(kWaitMs) || !gone.isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("stays"));
}

// An Attach served after the last client has gone (queued behind its Release)
// is refused: the program is ending, so the caller must start a new one.
TEST(BusServerHost, AnAttachAfterTheEndIsRefused)
{
    PrivateBus privateBus;
    ASSERT_TRUE(privateBus.up());
    HostOnBus server(privateBus.address());
    QSignalSpy gone(&server.host, &platform::BusServerHost::lastClientGone);
    QString error;
    ASSERT_TRUE(server.host.publish(QStringLiteral("org.quorvane.HostTest"),
                                    QStringLiteral("/Served"), &server.served, &error));
    server.host.Close();
    ASSERT_EQ(gone.count(), 1);
    QDBusConnection client =
        QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("late"));
    QDBusPendingCall attach = client.asyncCall(hostCall("Attach"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return attach.isFinished(); }, kWaitMs));
    EXPECT_TRUE(attach.isError());
    EXPECT_EQ(attach.error().name(), QLatin1String(platform::BusServerHost::EndingError));
    EXPECT_EQ(server.host.clientCount(), 0);
    EXPECT_EQ(gone.count(), 1) << "the end is told once";
    QDBusConnection::disconnectFromBus(QStringLiteral("late"));
}

// A client on the private socket holds the server beside those on the bus
// until it lets go or hangs up; the host tells when the first bus client
// comes and the last one goes, as the events go on the bus only meanwhile.
TEST(BusServerHost, APeerOnThePrivateSocketHoldsItUntilItLetsGoOrHangsUp)
{
    enum Way { Releases, HangsUp };
    for (const Way way : {Releases, HangsUp}) {
        SCOPED_TRACE(way == Releases ? "releases" : "hangs up");
        PrivateBus privateBus;
        ASSERT_TRUE(privateBus.up());
        TempFolder runtime;
        HostOnBus server(privateBus.address());
        QSignalSpy gone(&server.host, &platform::BusServerHost::lastClientGone);
        QSignalSpy peers(&server.host, &platform::BusServerHost::peerConnected);
        QSignalSpy busClients(&server.host, &platform::BusServerHost::busClientsChanged);
        QString error;
        ASSERT_TRUE(server.host.listenForPeers(runtime.path(), QStringLiteral("/Served"),
                                               &server.served, &error))
            << error.toStdString();
        ASSERT_TRUE(server.host.publish(QStringLiteral("org.quorvane.HostTest"),
                                        QStringLiteral("/Served"), &server.served, &error));
        const QString address = server.host.peerAddress();
        ASSERT_TRUE(address.startsWith(QStringLiteral("unix:path=") + runtime.path() +
                                       QStringLiteral("/tavrix-")))
            << address.toStdString();

        QDBusConnection onBus =
            QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("on-bus"));
        QDBusPendingCall busAttach = onBus.asyncCall(hostCall("Attach"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return busAttach.isFinished(); }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !busClients.isEmpty(); }, kWaitMs));
        EXPECT_TRUE(busClients.last().value(0).toBool());

        QDBusConnection peer = QDBusConnection::connectToPeer(address, QStringLiteral("peer"));
        ASSERT_TRUE(peer.isConnected()) << peer.lastError().message().toStdString();
        QDBusMessage call = hostCall("Attach");
        QDBusPendingCall peerAttach = peer.asyncCall(QDBusMessage::createMethodCall(
            QString(), call.path(), call.interface(), call.member()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return peerAttach.isFinished(); }, kWaitMs));
        EXPECT_FALSE(peerAttach.isError()) << peerAttach.error().message().toStdString();
        EXPECT_EQ(peers.count(), 1);
        EXPECT_EQ(server.host.clientCount(), 2);
        EXPECT_EQ(server.host.busClientCount(), 1);

        if (way == Releases)
            peer.asyncCall(QDBusMessage::createMethodCall(QString(), call.path(), call.interface(),
                                                          QStringLiteral("Release")));
        else {
            peer = QDBusConnection(QString()); // the last hold on the connection
            QDBusConnection::disconnectFromPeer(QStringLiteral("peer"));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.host.clientCount() == 1; }, kWaitMs));
        EXPECT_TRUE(gone.isEmpty()) << "the bus client still holds it";

        onBus.asyncCall(hostCall("Release"));
        EXPECT_TRUE(gone.wait(kWaitMs) || !gone.isEmpty());
        EXPECT_FALSE(busClients.last().value(0).toBool());
        QDBusConnection::disconnectFromPeer(QStringLiteral("peer"));
        QDBusConnection::disconnectFromBus(QStringLiteral("on-bus"));
    }
}

namespace {

QByteArray frameOf(const QList<platform::LaneMessage> &messages)
{
    return platform::EncodeLaneFrame(messages).value_or(QByteArray());
}

// A host serving Served with GetLevel on its lane, and a peer of this user
// attached on its private socket, given a lane token.
struct HostWithLane
{
    HostWithLane() : server(privateBus.address())
    {
        server.host.setLaneRequests({QStringLiteral("GetLevel")});
        QString error;
        listening = privateBus.up() &&
                    server.host.listenForPeers(runtime.path(), QStringLiteral("/Served"),
                                               &server.served, &error) &&
                    server.host.publish(QStringLiteral("org.quorvane.HostTest"),
                                        QStringLiteral("/Served"), &server.served, &error);
    }
    ~HostWithLane() { QDBusConnection::disconnectFromPeer(QStringLiteral("lane-peer")); }

    // Attaches the peer and asks for a lane: its path and token.
    QStringList openLane()
    {
        peer =
            QDBusConnection::connectToPeer(server.host.peerAddress(), QStringLiteral("lane-peer"));
        const auto onPeer = [](const char *member) {
            QDBusMessage call = hostCall(member);
            return QDBusMessage::createMethodCall(QString(), call.path(), call.interface(),
                                                  call.member());
        };
        QDBusPendingCall attach = peer.asyncCall(onPeer("Attach"));
        if (!QTest::qWaitFor([&] { return attach.isFinished(); }, kWaitMs) || attach.isError())
            return {};
        return askLane();
    }
    // The attached peer asks for a lane again.
    QStringList askLane()
    {
        QDBusMessage call = hostCall("OpenLane");
        QDBusPendingReply<QStringList> lane = peer.asyncCall(QDBusMessage::createMethodCall(
            QString(), call.path(), call.interface(), call.member()));
        if (!QTest::qWaitFor([&] { return lane.isFinished(); }, kWaitMs) || lane.isError())
            return {};
        return lane.value();
    }

    PrivateBus privateBus;
    TempFolder runtime;
    HostOnBus server;
    QDBusConnection peer{QString()};
    bool listening = false;
};

// A raw client of the lane, speaking frames byte by byte.
struct RawLaneClient
{
    explicit RawLaneClient(const QString &path) { socket.connectToServer(path); }
    bool say(const QByteArray &bytes)
    {
        return socket.waitForConnected(kWaitMs) && socket.write(bytes) == bytes.size() &&
               socket.waitForBytesWritten(kWaitMs);
    }
    // The host's answer to a hello: "Taken", or nothing when it refused.
    QString answer()
    {
        if (!QTest::qWaitFor(
                [&] {
                    return socket.bytesAvailable() > 0 ||
                           socket.state() != QLocalSocket::ConnectedState;
                },
                kWaitMs))
            return QStringLiteral("(neither an answer nor a close)");
        const platform::LaneFrameRead read = platform::ReadLaneFrame(socket.readAll());
        return read.outcome == platform::LaneFrameRead::Complete && read.messages.size() == 1
                   ? read.messages.first().member
                   : QString();
    }
    QLocalSocket socket;
};

} // namespace

// A lane carries the requests its host named to the served object, in the
// window thread; a frame that cannot be read or asks for anything else is
// dropped with the reason said, and the lane reads on after it. A hello
// without the token of an attached peer gets no lane.
TEST(BusServerHost, ALaneCarriesTheNamedRequestsAndDropsBadFrames)
{
    HostWithLane h;
    ASSERT_TRUE(h.listening);
    QSignalSpy trouble(&h.server.host, &platform::BusServerHost::laneTrouble);
    QSignalSpy opened(&h.server.host, &platform::BusServerHost::laneOpened);
    const QStringList lane = h.openLane();
    ASSERT_EQ(lane.size(), 3) << lane.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(lane[0], h.server.host.lanePath());
    EXPECT_EQ(lane[2], QStringLiteral("GetLevel"));

    RawLaneClient stranger(lane[0]);
    ASSERT_TRUE(stranger.say(
        frameOf({{QLatin1String(platform::LaneHello), {QStringLiteral("0123456789abcdef")}}})));
    EXPECT_EQ(stranger.answer(), QString());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return stranger.socket.state() == QLocalSocket::UnconnectedState; }, kWaitMs));
    EXPECT_TRUE(opened.isEmpty());

    RawLaneClient client(lane[0]);
    ASSERT_TRUE(client.say(frameOf({{QLatin1String(platform::LaneHello), {lane[1]}}})));
    EXPECT_EQ(client.answer(), QLatin1String(platform::LaneTaken));
    ASSERT_EQ(opened.count(), 1);

    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString why; // in the trouble said
    };
    const QList<Case> cases = {
        {"too short for its messages", QByteArray::fromHex("000000020000"),
         QStringLiteral("a frame of 2 bytes that does not read as messages")},
        {"an unknown argument type",
         QByteArray::fromHex("0000000c00000001000000020041"
                             "01") +
             "Z",
         QStringLiteral("does not read as messages")},
        {"an unknown member", frameOf({{QStringLiteral("Nothing"), {}}}),
         QStringLiteral("Nothing() is not taken on this lane")},
        {"a member not named for the lane", frameOf({{QStringLiteral("Other"), {}}}),
         QStringLiteral("Other() is not taken on this lane")},
        {"other arguments", frameOf({{QStringLiteral("GetLevel"), {qint32(5)}}}),
         QStringLiteral("no GetLevel(int) here")},
    };
    int levels = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        trouble.clear();
        ASSERT_TRUE(client.say(c.bytes + frameOf({{QStringLiteral("GetLevel"), {}}})));
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.server.served.levels == levels + 1; }, kWaitMs));
        ++levels;
        ASSERT_EQ(trouble.count(), 1);
        EXPECT_TRUE(trouble.first().value(0).toString().contains(c.why))
            << trouble.first().value(0).toString().toStdString();
    }
    EXPECT_EQ(h.server.served.others, 0);
    EXPECT_EQ(client.socket.state(), QLocalSocket::ConnectedState);

    // The lane dies with the private connection it belongs to.
    QSignalSpy closed(&h.server.host, &platform::BusServerHost::laneClosed);
    h.peer = QDBusConnection(QString());
    QDBusConnection::disconnectFromPeer(QStringLiteral("lane-peer"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return client.socket.state() == QLocalSocket::UnconnectedState; }, kWaitMs));
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.first().value(0).toString(), opened.first().value(0).toString());
}

// The lane takes this user's processes only, by the credentials of the
// socket: another user's process that reached it, with a valid token, gets
// nothing, and the token still opens the lane for this user.
TEST(BusServerHost, ALaneClientOfAnotherUserIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can run a process of another user";
    HostWithLane h;
    ASSERT_TRUE(h.listening);
    QSignalSpy trouble(&h.server.host, &platform::BusServerHost::laneTrouble);
    QSignalSpy opened(&h.server.host, &platform::BusServerHost::laneOpened);
    const QStringList lane = h.openLane();
    ASSERT_EQ(lane.size(), 3);
    // Only this test opens the folders to others: the host never does.
    for (const QString &folder : {h.runtime.path(), QFileInfo(lane[0]).absolutePath()})
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(lane[0], QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ReadOther | QFile::WriteOther));

    const QByteArray hello = frameOf({{QLatin1String(platform::LaneHello), {lane[1]}}});
    const QByteArray path = QFile::encodeName(lane[0]);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Nobody's process: 0 when the host hung up on it, 1 when it was
        // answered, 2 when it never reached the socket.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        ::memcpy(where.sun_path, path.constData(), size_t(path.size()));
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0)
            ::_exit(2);
        if (::write(fd, hello.constData(), size_t(hello.size())) != hello.size())
            ::_exit(0);
        pollfd wait{fd, POLLIN, 0};
        char byte = 0;
        if (::poll(&wait, 1, 5000) != 1)
            ::_exit(1);
        ::_exit(::read(fd, &byte, 1) > 0 ? 1 : 0);
    }
    int status = -1;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, kWaitMs));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: never reached the socket";
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_FALSE(trouble.isEmpty());
    EXPECT_EQ(trouble.first().value(0).toString(),
              QStringLiteral("A lane client of uid 65534 was refused."));

    RawLaneClient mine(lane[0]);
    ASSERT_TRUE(mine.say(hello));
    EXPECT_EQ(mine.answer(), QLatin1String(platform::LaneTaken));
    EXPECT_EQ(opened.count(), 1);
}

namespace {

QByteArray helloFrame(const QString &token)
{
    return frameOf({{QLatin1String(platform::LaneHello), {token}}});
}

bool closedSoon(QLocalSocket &socket)
{
    return QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; },
                           kWaitMs);
}

} // namespace

// A wrong Hello and the right one in the same write: the lane is refused at
// the first and nothing after it is read, so no lane is registered that is
// already on its way out; the right token still opens a lane of its own,
// which carries requests and closes with its connection.
TEST(BusServerHost, ARefusedLaneIsReadNoFurther)
{
    HostWithLane h;
    ASSERT_TRUE(h.listening);
    QSignalSpy trouble(&h.server.host, &platform::BusServerHost::laneTrouble);
    QSignalSpy opened(&h.server.host, &platform::BusServerHost::laneOpened);
    QSignalSpy closed(&h.server.host, &platform::BusServerHost::laneClosed);
    const QStringList lane = h.openLane();
    ASSERT_EQ(lane.size(), 3);
    {
        RawLaneClient both(lane[0]);
        ASSERT_TRUE(both.say(helloFrame(QStringLiteral("0123456789abcdef")) + helloFrame(lane[1]) +
                             frameOf({{QStringLiteral("GetLevel"), {}}})));
        EXPECT_EQ(both.answer(), QString());
        EXPECT_TRUE(closedSoon(both.socket));
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(h.server.served.levels, 0);
    EXPECT_EQ(h.server.host.waitingLaneCount(), 0);
    ASSERT_FALSE(trouble.isEmpty());
    EXPECT_TRUE(trouble.first().value(0).toString().contains("no valid token"));

    RawLaneClient client(lane[0]);
    ASSERT_TRUE(client.say(helloFrame(lane[1])));
    EXPECT_EQ(client.answer(), QLatin1String(platform::LaneTaken));
    ASSERT_EQ(opened.count(), 1);
    ASSERT_TRUE(client.say(frameOf({{QStringLiteral("GetLevel"), {}}})));
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.server.served.levels == 1; }, kWaitMs));
    h.peer = QDBusConnection(QString());
    QDBusConnection::disconnectFromPeer(QStringLiteral("lane-peer"));
    EXPECT_TRUE(closedSoon(client.socket));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }, kWaitMs));
}

// What a lane may cost the host is bounded: a lane that never says Hello is
// closed after its wait, only so many wait at once, a peer that keeps asking
// for lanes holds one token (its newest), and a frame that states a length
// over the limit (4 GiB here) closes the lane instead of being skipped.
TEST(BusServerHost, WhatALaneMayCostIsBounded)
{
    HostWithLane h;
    ASSERT_TRUE(h.listening);
    QSignalSpy trouble(&h.server.host, &platform::BusServerHost::laneTrouble);
    QSignalSpy opened(&h.server.host, &platform::BusServerHost::laneOpened);
    QSignalSpy closed(&h.server.host, &platform::BusServerHost::laneClosed);
    const QStringList first = h.openLane();
    ASSERT_EQ(first.size(), 3);

    // A silent lane is closed once its wait is over.
    h.server.host.setLaneHelloWait(200);
    {
        RawLaneClient silent(first[0]);
        ASSERT_TRUE(silent.socket.waitForConnected(kWaitMs));
        EXPECT_TRUE(closedSoon(silent.socket));
    }
    EXPECT_TRUE(std::any_of(trouble.cbegin(), trouble.cend(), [](const QList<QVariant> &t) {
        return t.value(0).toString().contains("said no Hello in 200 ms");
    }));
    // Sixteen wait at once; the next is refused.
    h.server.host.setLaneHelloWait(600000);
    {
        std::vector<std::unique_ptr<RawLaneClient>> silent;
        for (int i = 0; i < 17; ++i) {
            silent.push_back(std::make_unique<RawLaneClient>(first[0]));
            ASSERT_TRUE(silent.back()->socket.waitForConnected(kWaitMs)) << i;
        }
        EXPECT_TRUE(closedSoon(silent.back()->socket));
        EXPECT_EQ(h.server.host.waitingLaneCount(), 16);
        EXPECT_TRUE(std::any_of(trouble.cbegin(), trouble.cend(), [](const QList<QVariant> &t) {
            return t.value(0).toString().contains("16 lanes wait");
        }));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.server.host.waitingLaneCount() == 0; }, kWaitMs));

    // A peer that keeps asking holds its newest token only.
    QStringList last;
    for (int i = 0; i < 100; ++i)
        last = h.askLane();
    ASSERT_EQ(last.size(), 3);
    EXPECT_EQ(h.server.host.laneTokenCount(), 1);
    {
        RawLaneClient old(first[0]);
        ASSERT_TRUE(old.say(helloFrame(first[1])));
        EXPECT_EQ(old.answer(), QString());
        EXPECT_TRUE(closedSoon(old.socket));
    }
    RawLaneClient client(last[0]);
    ASSERT_TRUE(client.say(helloFrame(last[1])));
    EXPECT_EQ(client.answer(), QLatin1String(platform::LaneTaken));
    ASSERT_EQ(opened.count(), 1);

    // A stated length of 4 GiB: the lane is closed, nothing after it read.
    trouble.clear();
    QByteArray huge(4, '\0');
    qToBigEndian(quint32(0xFFFFFFFFu), huge.data());
    ASSERT_TRUE(client.say(huge + frameOf({{QStringLiteral("GetLevel"), {}}})));
    EXPECT_TRUE(closedSoon(client.socket));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }, kWaitMs));
    EXPECT_EQ(h.server.served.levels, 0);
    ASSERT_FALSE(trouble.isEmpty());
    EXPECT_TRUE(trouble.first().value(0).toString().contains("over the limit of 65536"))
        << trouble.first().value(0).toString().toStdString();
}

#include "busserverhost_test.moc"
