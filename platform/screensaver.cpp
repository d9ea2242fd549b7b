/*
 * Holds a D-Bus inhibit for the object's lifetime: the constructor asks for it and keeps the
 * cookie, release() hands the cookie back over the same connection, and the destructor calls
 * release().
 */
#include "platform/screensaver.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace velorin::platform {

namespace {
// Bounds Inhibit and UnInhibit separately; both block the calling thread.
constexpr int CallTimeoutMs = 2000;
}

ScreenSaverInhibitor::ScreenSaverInhibitor(const QString &application, const QString &reason,
                                           QDBusConnection bus)
    : m_bus(std::move(bus))
{
    // When nobody owns the service name, no Inhibit is sent and the cookie stays 0, which stands
    // for no inhibit.
    if (!m_bus.isConnected() || !m_bus.interface() ||
        !m_bus.interface()->isServiceRegistered(QString::fromLatin1(Service)))
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                       QString::fromLatin1(Interface), QStringLiteral("Inhibit"));
    call << application << reason;
    const QDBusReply<uint> reply = m_bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.isValid())
        m_cookie = reply.value();
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

void ScreenSaverInhibitor::release()
{
    if (m_cookie == 0)
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                       QString::fromLatin1(Interface), QStringLiteral("UnInhibit"));
    call << m_cookie;
    m_bus.call(call, QDBus::Block, CallTimeoutMs);
    // Cleared whatever the reply was, so a second release() or the destructor sends nothing.
    m_cookie = 0;
}

} // namespace velorin::platform
