#include "platform/buseventrelay.h"

#include <QVariant>
#include <utility>

namespace platform {

BusEventRelay::BusEventRelay(QObject &server, QDBusConnection bus, QString objectPath,
                             QString interface)
    : m_bus(std::move(bus)), m_path(std::move(objectPath)), m_interface(std::move(interface))
{
    m_guard.setSingleShot(true);
    m_guard.setInterval(GuardMs);
    QObject::connect(&m_guard, &QTimer::timeout, this, [this] { sendHeld(); });
    // Only the server class's own signals: QObject's are no events.
    const QMetaObject *meta = server.metaObject();
    const int memberOffset = QObject::staticMetaObject.methodCount();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        QMetaObject::connect(&server, i, this, memberOffset + int(m_signals.size()),
                             Qt::DirectConnection);
        m_signals.append(method);
    }
}

BusEventRelay::~BusEventRelay()
{
    sendHeld();
}

int BusEventRelay::qt_metacall(QMetaObject::Call call, int id, void **arguments)
{
    id = QObject::qt_metacall(call, id, arguments);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (id < m_signals.size())
        relay(id, arguments);
    return -1;
}

void BusEventRelay::relay(int signal, void **arguments)
{
    const QMetaMethod &method = m_signals.at(signal);
    QDBusMessage message =
        QDBusMessage::createSignal(m_path, m_interface, QString::fromLatin1(method.name()));
    QList<QVariant> values;
    values.reserve(method.parameterCount());
    for (int i = 0; i < method.parameterCount(); ++i)
        values.append(QVariant(method.parameterMetaType(i), arguments[i + 1]));
    message.setArguments(values);
    if (m_holding) {
        m_held.append(message);
        if (!m_guard.isActive())
            m_guard.start();
        return;
    }
    sendHeld();
    send(message);
}

void BusEventRelay::send(const QDBusMessage &message)
{
    if (m_onBus)
        m_bus.send(message);
    for (const QDBusConnection &peer : std::as_const(m_peers))
        peer.send(message);
}

void BusEventRelay::setOnBus(bool onBus)
{
    m_onBus = onBus;
}

void BusEventRelay::addPeer(const QDBusConnection &peer)
{
    m_peers.append(peer);
}

void BusEventRelay::removePeer(const QString &connectionName)
{
    m_peers.removeIf(
        [&connectionName](const QDBusConnection &c) { return c.name() == connectionName; });
}

void BusEventRelay::hold()
{
    m_holding = true;
}

void BusEventRelay::stopHolding()
{
    m_holding = false;
}

void BusEventRelay::sendHeld()
{
    m_guard.stop();
    const QList<QDBusMessage> held = std::exchange(m_held, {});
    for (const QDBusMessage &message : held)
        send(message);
}

} // namespace platform
