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
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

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
        // The tracking switch answers a variant holding a 16-bit 0.
        QDBusMessage track = QDBusMessage::createMethodCall(QString(), QStringLiteral("/clsTavrix"),
                                                            QStringLiteral("org.quorvane.Tavrix"),
                                                            QStringLiteral("SetTrackRotor"));
        track << false;
        const QDBusMessage switched = peer.call(track, QDBus::Block, 5000);
        EXPECT_EQ(switched.type(), QDBusMessage::ReplyMessage)
            << switched.errorMessage().toStdString();
        const QVariant held = switched.arguments().value(0).value<QDBusVariant>().variant();
        EXPECT_EQ(held.typeId(), QMetaType::Short) << held.typeName();
        EXPECT_EQ(held.value<qint16>(), 0);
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

namespace {

// A socket file at `path`; listening while the answer lives, else left
// behind as a killed server leaves it (nobody answers it).
std::shared_ptr<int> SocketFile(const QString &path, bool listening)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    ::memcpy(where.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0 ||
        (listening && ::listen(fd, 4) != 0))
        return {};
    if (!listening) {
        ::close(fd);
        return std::make_shared<int>(-1);
    }
    return std::shared_ptr<int>(new int(fd), [](int *f) {
        ::close(*f);
        delete f;
    });
}

} // namespace

// A killed Tavrix leaves its folder with two dead sockets; the next start
// sweeps it, and every folder of that kind whose sockets nobody answers.
// What is not plainly a dead server's stays: another name, something else
// inside, a link in a folder's place, a socket a live server answers.
TEST(TavrixProgram, AStartSweepsTheFoldersKilledServersLeft)
{
    TavrixOnItsOwnBus run;
    ASSERT_TRUE(run.start());
    const QDir runtime(run.home.file(QStringLiteral("run")));
    const auto folders = [&] {
        return runtime.entryList({QStringLiteral("tavrix-*")},
                                 QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    };
    ASSERT_EQ(folders().size(), 1);
    const QString killed = runtime.filePath(folders().first());
    QSignalSpy finished(&run.tavrix, &QProcess::finished);
    run.tavrix.kill();
    ASSERT_TRUE(finished.wait(5000) || !finished.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(killed + QStringLiteral("/bus")));
    ASSERT_TRUE(QFileInfo::exists(killed + QStringLiteral("/lane")));

    // Another dead one, and those that stay.
    ASSERT_TRUE(runtime.mkdir(QStringLiteral("tavrix-Dead01")));
    ASSERT_TRUE(SocketFile(runtime.filePath(QStringLiteral("tavrix-Dead01/bus")), false));
    ASSERT_TRUE(runtime.mkdir(QStringLiteral("tavrix-Live01")));
    const auto live = SocketFile(runtime.filePath(QStringLiteral("tavrix-Live01/lane")), true);
    ASSERT_TRUE(live);
    ASSERT_TRUE(runtime.mkdir(QStringLiteral("tavrix-Notes1")));
    ASSERT_TRUE(SocketFile(runtime.filePath(QStringLiteral("tavrix-Notes1/bus")), false));
    run.home.writeFile(QStringLiteral("run/tavrix-Notes1/notes"), "mine");
    ASSERT_TRUE(runtime.mkdir(QStringLiteral("other-Dead01")));
    ASSERT_TRUE(SocketFile(runtime.filePath(QStringLiteral("other-Dead01/bus")), false));
    run.home.makeFolder(QStringLiteral("elsewhere"));
    ASSERT_TRUE(SocketFile(run.home.file(QStringLiteral("elsewhere/bus")), false));
    ASSERT_TRUE(QFile::link(run.home.file(QStringLiteral("elsewhere")),
                            runtime.filePath(QStringLiteral("tavrix-Link01"))));
    QStringList stay = {QStringLiteral("tavrix-Live01"), QStringLiteral("tavrix-Notes1"),
                        QStringLiteral("other-Dead01"), QStringLiteral("tavrix-Link01")};
    if (::getuid() == 0) {
        ASSERT_TRUE(runtime.mkdir(QStringLiteral("tavrix-Other1")));
        ASSERT_TRUE(SocketFile(runtime.filePath(QStringLiteral("tavrix-Other1/bus")), false));
        ASSERT_EQ(
            ::chown(
                QFile::encodeName(runtime.filePath(QStringLiteral("tavrix-Other1"))).constData(),
                65534, 65534),
            0);
        stay << QStringLiteral("tavrix-Other1");
    }

    // A minute and more ago, as a killed server's folder is (a folder of
    // one that is starting is left alone in its first minute).
    const timeval before[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    for (const QString &name : folders())
        ASSERT_EQ(::utimes(QFile::encodeName(runtime.filePath(name)).constData(), before), 0)
            << name.toStdString();
    ASSERT_TRUE(run.start());
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(runtime.filePath(QStringLiteral("tavrix-Dead01"))));
    for (const QString &name : stay)
        EXPECT_TRUE(QFileInfo(runtime.filePath(name)).exists() ||
                    QFileInfo(runtime.filePath(name)).isSymLink())
            << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(run.home.file(QStringLiteral("elsewhere/bus"))));
    // The new server's own folder, beside those that stay.
    EXPECT_EQ(folders().size(), stay.filter(QStringLiteral("tavrix-")).size() + 1)
        << folders().join(' ').toStdString();
}
