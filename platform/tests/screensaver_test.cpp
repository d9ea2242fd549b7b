/*
 * Checks that an inhibitor holds its request from construction to destruction, and that it stays
 * inactive when no screen saver answers. Both cases skip themselves when the session bus does not
 * suit them.
 */
#include "platform/screensaver.h"
#include "testsupport/screensaverpeer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

TEST(ScreenSaverInhibitor, InhibitsForItsLifetimeOnly)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    // A second connection plays the desktop, so the calls really cross the bus.
    velorin::testing::ScreenSaverPeer desktop;
    if (!desktop.ready())
        GTEST_SKIP() << "the bus already has a screen saver";
    // Declared outside the block, so the same cookie can be looked up after the destructor has
    // run.
    uint cookie = 0;
    {
        velorin::platform::ScreenSaverInhibitor inhibitor(QStringLiteral("Velorin"),
                                                          QStringLiteral("test"));
        EXPECT_TRUE(inhibitor.isActive());
        cookie = inhibitor.cookie();
        EXPECT_TRUE(desktop.holds(cookie));
    }
    EXPECT_FALSE(desktop.holds(cookie));
}

TEST(ScreenSaverInhibitor, NoDesktopMeansNothingToRelease)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first because only a connected bus has an interface to ask. With no
    // bus at all the test still runs, and the inhibitor must be inactive.
    if (bus.isConnected() &&
        bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ScreenSaver")))
        GTEST_SKIP() << "a screen saver answers on this bus";
    velorin::platform::ScreenSaverInhibitor inhibitor(QStringLiteral("Velorin"),
                                                      QStringLiteral("test"));
    EXPECT_FALSE(inhibitor.isActive());
}
