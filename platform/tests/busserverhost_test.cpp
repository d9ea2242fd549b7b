#include "platform/busserverhost.h"
#include "testsupport/privatebus.h"
#include "testsupport/tempfolder.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using velorin::testing::PrivateBus;
using velorin::testing::TempFolder;

namespace {

constexpr int kWaitMs = 10000;

class Served : public QObject
{};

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
