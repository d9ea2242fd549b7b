#include "platform/busserverhost.h"
#include "testsupport/privatebus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <gtest/gtest.h>

using velorin::testing::PrivateBus;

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
