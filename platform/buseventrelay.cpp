/*
 * Turns each signal of a server object into a message and sends it to the bus, the private peers
 * and their lanes. The constructor connects the signals to made-up member numbers, qt_metacall()
 * receives them, and relay() stores each event in m_held. From there sendHeld() passes the list to
 * send(), at once or when the hold or the guard timer ends, so the order of events is kept.
 */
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
    // The class has no Q_OBJECT, so the numbers after QObject's own methods are free. The first
    // signal gets offset + 0, the next offset + 1, each matching its index in m_signals.
    const int memberOffset = QObject::staticMetaObject.methodCount();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        // The connection must be direct: the argument pointers are valid only while the signal is
        // being emitted.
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
    // The base class subtracts its own method count, which leaves the index in m_signals.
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
    LaneMessage event{QString::fromLatin1(method.name()), {}};
    event.arguments.reserve(method.parameterCount());
    // Slot 0 is for a return value, so parameters start at 1. QVariant copies each value, which
    // lets the event wait.
    for (int i = 0; i < method.parameterCount(); ++i)
        event.arguments.append(QVariant(method.parameterMetaType(i), arguments[i + 1]));
    m_held.append(event);
    if (m_holding) {
        // Started by the first waiting event only; restarting it for each one could put off
        // sending without end.
        if (!m_guard.isActive())
            m_guard.start();
        return;
    }
    sendHeld();
}

void BusEventRelay::send(const QList<LaneMessage> &events)
{
    if (events.isEmpty())
        return;
    // Made only when some connection carries them.
    QList<QDBusMessage> messages;
    const auto sendOn = [&](const QDBusConnection &connection) {
        // Built once and reused for every further connection.
        if (messages.isEmpty())
            for (const LaneMessage &event : events) {
                QDBusMessage message =
                    QDBusMessage::createSignal(m_path, m_interface, event.member);
                message.setArguments(event.arguments);
                messages.append(message);
            }
        for (const QDBusMessage &message : std::as_const(messages))
            connection.send(message);
    };
    if (m_onBus)
        sendOn(m_bus);
    for (const QDBusConnection &peer : std::as_const(m_peers)) {
        // A lane that cannot take them leaves them to the connection.
        LaneEnd *lane = m_lanes.value(peer.name());
        if (!lane || !lane->send(events))
            sendOn(peer);
    }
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
    m_lanes.remove(connectionName);
}

void BusEventRelay::addLane(const QString &connectionName, LaneEnd *lane)
{
    m_lanes.insert(connectionName, lane);
}

void BusEventRelay::removeLane(const QString &connectionName)
{
    m_lanes.remove(connectionName);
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
    // The list is emptied before sending, so an event raised meanwhile goes into a fresh one.
    send(std::exchange(m_held, {}));
}

} // namespace platform
