/*
 * Runs the real Nimbrel and Dunmere server programs on the session bus and checks their life from
 * first use to exit. Each bus test skips without a bus, moves HOME to a scratch folder and makes
 * sure no server is left over, then lets connectors or the traits start one. Since a server ends
 * in its own time, its leaving the bus is polled for up to 5 seconds rather than checked once. The
 * last test needs no bus and checks only where server programs are searched for.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "dunmereproxy.h"
#include "main/radio/busserverlink.h"
#include "main/radio/webconnector.h"
#include "nimbrelproxy.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

using namespace velorin::radio;

namespace {

bool onBus(const char *service)
{
    // The interface is null without a bus connection, which then counts as not registered.
    auto *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QLatin1String(service)).value();
}

// Logs and settings of the started servers go to a home of the test's own.
void useScratchHome(const velorin::testing::TempFolder &home)
{
    home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Logs"));
    home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
    // Must be set before the first connector: a started server inherits the environment of that
    // moment.
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
}

// Two windows share one Nimbrel started on first use; the last connector to
// go releases it and the server ends. The same for Dunmere.
TEST(NetServersOnTheBus, ConnectorsShareOneServerAndTheLastReleasesIt)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    useScratchHome(home);
    // A server left from elsewhere would be reused and spoil the checks on starting and ending.
    ASSERT_FALSE(onBus("org.quorvane.Nimbrel"));
    ASSERT_FALSE(onBus("org.quorvane.Dunmere"));
    {
        // Held by pointer so that it can go before mainWindow does.
        auto spots = std::make_unique<WebConnector>();
        ASSERT_TRUE(spots->clsWeb()) << "nimbrel did not start";
        WebConnector mainWindow;
        EXPECT_EQ(spots->clsWeb().get(), mainWindow.clsWeb().get());
        EXPECT_EQ(WebConnector::connectorCount(), 2);
        NimbrelProxy &web = *mainWindow.clsWeb();
        // The text signature picks the signal with a bool from the call of the same name without
        // arguments. The spy is set up before the call so that the signal cannot be missed.
        QSignalSpy ready(&web, SIGNAL(NimbrelOK(bool)));
        EXPECT_EQ(web.GetVersion().value(), QStringLiteral("0.1.0"));
        // The call itself returns 0; the result the test wants arrives later as the signal's
        // `true`.
        EXPECT_EQ(web.NimbrelOK().value(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() == 1; }, 5000));
        EXPECT_TRUE(ready.at(0).at(0).toBool());

        // One window goes: the other still reaches the server.
        spots.reset();
        EXPECT_EQ(WebConnector::connectorCount(), 1);
        // Anything its going queued, then a call after it on the same connection:
        // a shutdown asked for on the way would have been served first.
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        // Calls on one connection are served in order, so an answer here shows that no shutdown
        // went ahead of it.
        EXPECT_EQ(web.GetVersion().value(), QStringLiteral("0.1.0"));
        EXPECT_TRUE(onBus("org.quorvane.Nimbrel"));

        Connector tncWindow;
        Connector mainTnc;
        ASSERT_TRUE(tncWindow.clsTNC()) << "dunmere did not start";
        EXPECT_EQ(tncWindow.clsTNC().get(), mainTnc.clsTNC().get());
        DunmereProxy &tnc = *mainTnc.clsTNC();
        QSignalSpy ok(&tnc, SIGNAL(DunmereOK(bool)));
        EXPECT_EQ(tnc.GetTNCData(2, 1).value(), QStringLiteral("KPC-2"));
        // Waits only for the call to finish; the outcome is read from the signal the spy counts.
        tnc.CheckDunmereOK().waitForFinished();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ok.count() == 1; }, 5000));
    }
    // The counts drop with the destructors and can be checked at once, unlike the bus names below.
    EXPECT_EQ(WebConnector::connectorCount(), 0);
    EXPECT_EQ(Connector::connectorCount(), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !onBus("org.quorvane.Nimbrel"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !onBus("org.quorvane.Dunmere"); }, 5000));
    const QString logs = home.path() + QStringLiteral("/Documents/Quorvane/Velorin/Logs");
    // The logs lie under the scratch home, which shows that the servers took the HOME set above.
    EXPECT_TRUE(QFile::exists(logs + QStringLiteral("/weblog.txt")));
    EXPECT_TRUE(QFile::exists(logs + QStringLiteral("/tnclog.txt")));
}

// A window opening just as the last one lets the server go (the server is
// ending, its name still on the bus) gets a server of its own, no error.
TEST(NetServersOnTheBus, AServerAskedForAsTheLastClientLetsGoComesUpAgain)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    useScratchHome(home);
    ASSERT_FALSE(onBus("org.quorvane.Nimbrel"));
    // The overlap depends on timing, so five rounds give it more chances to occur.
    for (int round = 0; round < 5; ++round) {
        ConnectorFailure failure;
        std::shared_ptr<NimbrelProxy> first = NimbrelServerTraits::create(failure);
        ASSERT_TRUE(first) << failure.description.toStdString();
        ASSERT_EQ(first->GetVersion().value(), QStringLiteral("0.1.0"));
        // Drops the only reference; the next line asks again without waiting for the name to leave
        // the bus.
        first.reset();
        std::shared_ptr<NimbrelProxy> next = NimbrelServerTraits::create(failure);
        ASSERT_TRUE(next) << round << ": " << failure.description.toStdString();
        // `failure` is shared by both creations, so 0 means that neither reported an error.
        EXPECT_EQ(failure.number, 0);
        EXPECT_EQ(next->GetVersion().value(), QStringLiteral("0.1.0")) << round;
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return !onBus("org.quorvane.Nimbrel"); }, 5000));
}

TEST(ServerProgram, AServerFolderNamedByTheEnvironmentIsTheOnlyPlaceSearched)
{
    velorin::testing::TempFolder folder;
    folder.writeFile(QStringLiteral("nimbrel"), "#!/bin/sh\n");
    // The execute permission is what sets this file apart from the dunmere one below.
    QFile::setPermissions(folder.file(QStringLiteral("nimbrel")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    folder.writeFile(QStringLiteral("dunmere"), "not a program");
    qputenv("VELORIN_SERVER_FOLDER", folder.path().toUtf8());
    EXPECT_EQ(findServerProgram(QStringLiteral("nimbrel"), QStringLiteral("netservers"),
                                QStringLiteral("/bin/true")),
              QFileInfo(folder.file(QStringLiteral("nimbrel"))).canonicalFilePath());
    // The file exists but cannot be executed, and the built path given as the last argument is not
    // used in its place.
    EXPECT_EQ(findServerProgram(QStringLiteral("dunmere"), QStringLiteral("netservers"),
                                QStringLiteral("/bin/true")),
              QString());
    EXPECT_EQ(findServerProgram(QStringLiteral("sh"), QString(), QString()), QString())
        << "not taken from the PATH either";
    qunsetenv("VELORIN_SERVER_FOLDER");
    // With the variable gone the built path counts again. Both sides are canonical, so where /bin
    // links to /usr/bin each gives /usr/bin/true.
    EXPECT_EQ(findServerProgram(QStringLiteral("nimbrel"), QStringLiteral("netservers"),
                                QStringLiteral("/bin/true")),
              QFileInfo(QStringLiteral("/bin/true")).canonicalFilePath());
}

} // namespace
