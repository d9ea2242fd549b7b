#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "platform/peerlane.h"

namespace platform {

// Puts every signal of a server object on the bus as the signal of its
// interface, in place of its adaptor's own relay (switch that off). Events
// raised while held wait and then go out together, in the order raised: a
// receiver's bus thread, the bus and the receiver's window thread then wake
// once for the lot instead of once each. Nothing waits longer than the
// guard, and an event raised while not holding first sends those waiting.
// Besides the bus, each event goes to every private peer connection; on the
// bus only while someone there holds the server, so that the bus daemon is
// not woken for events only peers hear. A peer with a lane gets them there
// instead, those sent together in one frame.
class BusEventRelay : public QObject
{
public:
    static constexpr int GuardMs = 250;

    BusEventRelay(QObject &server, QDBusConnection bus, QString objectPath, QString interface);
    // What still waits goes out: the server ends, its clients hear it all.
    ~BusEventRelay() override;

    // Events raised from now on wait.
    void hold();
    // Events raised from now on go at once; those waiting still wait.
    void stopHolding();
    // Those waiting go now.
    void sendHeld();

    // Whether events go on the bus (they do until told otherwise).
    void setOnBus(bool onBus);
    void addPeer(const QDBusConnection &peer);
    void removePeer(const QString &connectionName);
    // The peer's events go on its lane while the lane lives.
    void addLane(const QString &connectionName, LaneEnd *lane);
    void removeLane(const QString &connectionName);

    // Each signal of the server lands here as a member of this object.
    int qt_metacall(QMetaObject::Call call, int id, void **arguments) override;

private:
    void relay(int signal, void **arguments);
    void send(const QList<LaneMessage> &events);

    QDBusConnection m_bus;
    const QString m_path;
    const QString m_interface;
    QList<QMetaMethod> m_signals;
    QList<LaneMessage> m_held;
    QList<QDBusConnection> m_peers;
    QHash<QString, QPointer<LaneEnd>> m_lanes;
    QTimer m_guard;
    bool m_holding = false;
    bool m_onBus = true;
};

} // namespace platform
