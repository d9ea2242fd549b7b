#pragma once

#include "main/core/assignchanged.h"

#include <QObject>

namespace velorin {

// The links to the DX clusters: the packet node over the TNC and the telnet
// node. Readers follow each link's state by its signal; only the windows and
// the TNC's answers that see a link come and go set it.
class ClusterLinkState : public QObject
{
    Q_OBJECT

public:
    explicit ClusterLinkState(QObject *parent = nullptr) : QObject(parent) {}

    bool packetNodeConnected() const { return m_packetNodeConnected; }
    void setPacketNodeConnected(bool connected)
    {
        if (AssignChanged(m_packetNodeConnected, connected))
            emit packetNodeConnectedChanged(connected);
    }

    // The TNC has answered on its serial port (its command prompt came);
    // the node behind it may still be unconnected.
    bool tncConnected() const { return m_tncConnected; }
    void setTncConnected(bool connected)
    {
        if (AssignChanged(m_tncConnected, connected))
            emit tncConnectedChanged(connected);
    }

    bool telnetConnected() const { return m_telnetConnected; }
    void setTelnetConnected(bool connected)
    {
        if (AssignChanged(m_telnetConnected, connected))
            emit telnetConnectedChanged(connected);
    }

signals:
    void packetNodeConnectedChanged(bool connected);
    void tncConnectedChanged(bool connected);
    void telnetConnectedChanged(bool connected);

private:
    bool m_packetNodeConnected = false;
    bool m_tncConnected = false;
    bool m_telnetConnected = false;
};

} // namespace velorin
