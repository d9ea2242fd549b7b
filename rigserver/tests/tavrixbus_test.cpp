#include "testsupport/privatebus.h"
#include "testsupport/tempfolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using velorin::testing::PrivateBus;
using velorin::testing::TempFolder;

// Tavrix ends with its bus rather than living on where no client can reach it.
TEST(TavrixProgram, EndsWhenItsBusGoesAway)
{
    PrivateBus privateBus;
    ASSERT_TRUE(privateBus.up());
    QDBusConnection bus =
        QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("watcher"));
    ASSERT_TRUE(bus.isConnected());
    {
        TempFolder home;
        QProcess tavrix;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), privateBus.address());
        tavrix.setProcessEnvironment(env);
        tavrix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tavrix.start(QStringLiteral(TAVRIX_EXE), {});
        ASSERT_TRUE(tavrix.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return bus.interface()
                    ->isServiceRegistered(QStringLiteral("org.quorvane.Tavrix"))
                    .value();
            },
            15000));
        QSignalSpy finished(&tavrix, &QProcess::finished);
        privateBus.end();
        EXPECT_TRUE(finished.wait(15000) || !finished.isEmpty());
        tavrix.kill();
        tavrix.waitForFinished();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
}
