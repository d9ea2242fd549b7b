#include "testsupport/privatebus.h"
#include "testsupport/processdump.h"
#include "testsupport/tempfolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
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
        home.makeFolder(QStringLiteral("run"));
        QFile::setPermissions(home.file(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.file(QStringLiteral("run")));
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

// A call to one of Tavrix's objects on `connection` (no service on a
// private one).
QDBusMessage CallTavrix(const QDBusConnection &connection, const QString &service,
                        const QString &path, const QString &interface, const QString &member)
{
    return connection.call(QDBusMessage::createMethodCall(service, path, interface, member),
                           QDBus::Block, 5000);
}

// Beside its name on the bus Tavrix serves on a socket of its own, in a
// folder only its user can enter: a client there attaches and calls it
// without the bus daemon, and once that client hangs up, the server, held
// by no one else, ends and takes its folder with it.
TEST(TavrixProgram, ServesItsUserOnAPrivateSocketUntilTheLastPeerHangsUp)
{
    TavrixOnItsOwnBus run;
    ASSERT_TRUE(run.start());
    QDBusConnection bus(QStringLiteral("watcher"));
    const QDBusMessage address =
        CallTavrix(bus, QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("/ServerHost"),
                   QStringLiteral("org.quorvane.ServerHost"), QStringLiteral("PeerAddress"));
    ASSERT_EQ(address.type(), QDBusMessage::ReplyMessage) << address.errorMessage().toStdString();
    const QString where = address.arguments().value(0).toString();
    ASSERT_TRUE(
        where.startsWith(QStringLiteral("unix:path=") + run.home.file(QStringLiteral("run"))))
        << where.toStdString();
    const QFileInfo socket(where.mid(int(qstrlen("unix:path="))));
    const QFile::Permissions folder = QFileInfo(socket.path()).permissions();
    EXPECT_EQ(folder & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                        QFile::ExeOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    {
        QDBusConnection peer = QDBusConnection::connectToPeer(where, QStringLiteral("peer"));
        ASSERT_TRUE(peer.isConnected()) << peer.lastError().message().toStdString();
        EXPECT_EQ(CallTavrix(peer, QString(), QStringLiteral("/ServerHost"),
                             QStringLiteral("org.quorvane.ServerHost"), QStringLiteral("Attach"))
                      .type(),
                  QDBusMessage::ReplyMessage);
        const QDBusMessage version =
            CallTavrix(peer, QString(), QStringLiteral("/clsTavrix"),
                       QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("GetVersion"));
        EXPECT_EQ(version.arguments().value(0).toString(), QStringLiteral("4.10.0"))
            << version.errorMessage().toStdString();
    }
    QSignalSpy finished(&run.tavrix, &QProcess::finished);
    QDBusConnection::disconnectFromPeer(QStringLiteral("peer"));
    EXPECT_TRUE(finished.wait(5000) || !finished.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(socket.path()));
}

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
