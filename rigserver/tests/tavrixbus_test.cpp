#include "testsupport/privatebus.h"
#include "testsupport/processdump.h"
#include "testsupport/tempfolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using velorin::testing::PrivateBus;
using velorin::testing::ProcessLeavesNoCore;
using velorin::testing::ProcessUndumpable;
using velorin::testing::RunInOtherGroup;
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

// The radio server holds the station's passwords too: once it serves, no
// other process of the user can read its memory and a crash leaves no core.
TEST(TavrixProgram, CannotBeReadOrDumped)
{
    PrivateBus privateBus;
    ASSERT_TRUE(privateBus.up());
    QDBusConnection bus =
        QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("dumpwatcher"));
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
        RunInOtherGroup(tavrix);
        tavrix.start(QStringLiteral(TAVRIX_EXE), {});
        ASSERT_TRUE(tavrix.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return bus.interface()
                    ->isServiceRegistered(QStringLiteral("org.quorvane.Tavrix"))
                    .value();
            },
            15000));
        EXPECT_TRUE(ProcessUndumpable(tavrix.processId()));
        EXPECT_TRUE(ProcessLeavesNoCore(tavrix.processId()));
        tavrix.kill();
        tavrix.waitForFinished();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("dumpwatcher"));
}
