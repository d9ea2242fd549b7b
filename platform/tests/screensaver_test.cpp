#include "platform/screensaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's screen-saver service on the test's own bus.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    std::atomic<int> active{0};

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        ++active;
        return ++m_next;
    }
    void UnInhibit(uint cookie)
    {
        if (cookie == m_next)
            --active;
    }

private:
    uint m_next = 0;
};

} // namespace

TEST(ScreenSaverInhibitor, InhibitsForItsLifetimeOnly)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    // A second connection plays the desktop, so the calls really cross the bus.
    QDBusConnection desktop =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-desktop"));
    // It answers from a thread of its own while the caller blocks.
    QThread thread;
    FakeScreenSaver saver;
    saver.moveToThread(&thread);
    thread.start();
    ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                       QDBusConnection::ExportAllSlots));
    if (!desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
        GTEST_SKIP() << "the bus already has a screen saver";
    {
        velorin::platform::ScreenSaverInhibitor inhibitor(QStringLiteral("Velorin"),
                                                          QStringLiteral("test"));
        EXPECT_TRUE(inhibitor.isActive());
        EXPECT_EQ(saver.active.load(), 1);
    }
    EXPECT_EQ(saver.active.load(), 0);
    desktop.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-desktop"));
    thread.quit();
    thread.wait();
}

TEST(ScreenSaverInhibitor, NoDesktopMeansNothingToRelease)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() &&
        bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ScreenSaver")))
        GTEST_SKIP() << "a screen saver answers on this bus";
    velorin::platform::ScreenSaverInhibitor inhibitor(QStringLiteral("Velorin"),
                                                      QStringLiteral("test"));
    EXPECT_FALSE(inhibitor.isActive());
}

#include "screensaver_test.moc"
