#include "platform/screensaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's screen-saver service on the test's own bus.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Other test programs on the same bus may inhibit too: track cookies.
    bool holds(uint cookie) const
    {
        QMutexLocker lock(&m_mutex);
        return m_active.contains(cookie);
    }

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        QMutexLocker lock(&m_mutex);
        m_active.insert(++m_next);
        return m_next;
    }
    void UnInhibit(uint cookie)
    {
        QMutexLocker lock(&m_mutex);
        m_active.remove(cookie);
    }

private:
    mutable QMutex m_mutex;
    QSet<uint> m_active;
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
    uint cookie = 0;
    {
        velorin::platform::ScreenSaverInhibitor inhibitor(QStringLiteral("Velorin"),
                                                          QStringLiteral("test"));
        EXPECT_TRUE(inhibitor.isActive());
        cookie = inhibitor.cookie();
        EXPECT_TRUE(saver.holds(cookie));
    }
    EXPECT_FALSE(saver.holds(cookie));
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
