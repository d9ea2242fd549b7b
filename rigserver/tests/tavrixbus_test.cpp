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

namespace {

// The real Tavrix in a scratch home on a bus of the test's own, watched by
// a connection of the test's.
struct TavrixOnItsOwnBus
{
    PrivateBus privateBus;
    TempFolder home;
    QProcess tavrix;

    ~TavrixOnItsOwnBus()
    {
        tavrix.kill();
        tavrix.waitForFinished();
        QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
    }
    // True once it serves on the bus.
    bool start(bool otherGroup = false)
    {
        if (!privateBus.up())
            return false;
        QDBusConnection bus =
            QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("watcher"));
        if (!bus.isConnected())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), privateBus.address());
        tavrix.setProcessEnvironment(env);
        tavrix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (otherGroup)
            RunInOtherGroup(tavrix);
        tavrix.start(QStringLiteral(TAVRIX_EXE), {});
        return tavrix.waitForStarted() &&
               QTest::qWaitFor(
                   [&] {
                       return bus.interface()
                           ->isServiceRegistered(QStringLiteral("org.quorvane.Tavrix"))
                           .value();
                   },
                   15000);
    }
};

} // namespace

// Tavrix ends with its bus rather than living on where no client can reach it.
TEST(TavrixProgram, EndsWhenItsBusGoesAway)
{
    TavrixOnItsOwnBus run;
    ASSERT_TRUE(run.start());
    QSignalSpy finished(&run.tavrix, &QProcess::finished);
    run.privateBus.end();
    EXPECT_TRUE(finished.wait(15000) || !finished.isEmpty());
}

// The radio server holds the station's passwords too: once it serves, no
// other process of the user can read its memory and a crash leaves no core.
TEST(TavrixProgram, CannotBeReadOrDumped)
{
    TavrixOnItsOwnBus run;
    ASSERT_TRUE(run.start(true));
    EXPECT_TRUE(ProcessUndumpable(run.tavrix.processId()));
    EXPECT_TRUE(ProcessLeavesNoCore(run.tavrix.processId()));
}
