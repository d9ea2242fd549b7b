#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <algorithm>
#include <memory>

namespace velorin::testing {

// The desktop's screen saver on the session bus, on a connection and a
// thread of its own (the program's inhibit call blocks while it waits for
// the answer). It keeps the inhibits it was asked for, by the caller's
// connection: other programs on a shared bus may inhibit too.
class ScreenSaverPeer
{
public:
    ScreenSaverPeer()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection))
    {
        if (!m_bus.isConnected() || m_bus.interface()->isServiceRegistered(kService))
            return;
        m_object = std::make_unique<Saver>(*this);
        m_object->moveToThread(&m_thread);
        m_thread.start();
        m_ready = m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                              m_object.get()) &&
                  m_bus.registerService(kService);
    }
    ~ScreenSaverPeer()
    {
        if (m_bus.isConnected()) {
            m_bus.unregisterService(kService);
            m_bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        }
        QDBusConnection::disconnectFromBus(kConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ScreenSaverPeer(const ScreenSaverPeer &) = delete;
    ScreenSaverPeer &operator=(const ScreenSaverPeer &) = delete;

    // False when the bus has a screen saver already (or no bus answers).
    bool ready() const { return m_ready; }
    bool holds(uint cookie) const
    {
        QMutexLocker lock(&m_mutex);
        return m_active.contains(cookie);
    }
    // The inhibits held for one connection (its unique bus name).
    qsizetype inhibitsOf(const QString &caller) const
    {
        QMutexLocker lock(&m_mutex);
        return std::count(m_active.cbegin(), m_active.cend(), caller);
    }

private:
    static inline const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString kConnection = QStringLiteral("screen-saver-peer");

    class Saver final : public QDBusVirtualObject
    {
    public:
        explicit Saver(ScreenSaverPeer &peer) : m_peer(peer) {}
        QString introspect(const QString &) const override { return {}; }
        bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
        {
            if (message.interface() != kService)
                return false;
            QMutexLocker lock(&m_peer.m_mutex);
            if (message.member() == QLatin1String("Inhibit")) {
                m_peer.m_active.insert(++m_peer.m_next, message.service());
                connection.send(message.createReply(QVariant::fromValue(m_peer.m_next)));
                return true;
            }
            if (message.member() == QLatin1String("UnInhibit")) {
                m_peer.m_active.remove(message.arguments().value(0).toUInt());
                connection.send(message.createReply());
                return true;
            }
            return false;
        }

    private:
        ScreenSaverPeer &m_peer;
    };

    QDBusConnection m_bus;
    QThread m_thread;
    std::unique_ptr<Saver> m_object;
    mutable QMutex m_mutex;
    QHash<uint, QString> m_active; // cookie -> caller
    uint m_next = 0;
    bool m_ready = false;
};

} // namespace velorin::testing
