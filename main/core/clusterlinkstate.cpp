/*
 * Holds the link states and signals real changes only.
 */
#include "main/core/clusterlinkstate.h"

namespace velorin {

ClusterLinkState::ClusterLinkState(QObject *parent) : QObject(parent) {}

ClusterLinkState::~ClusterLinkState() = default;

void ClusterLinkState::setPacketNodeConnected(bool connected)
{
    if (connected == m_packetNodeConnected)
        return;
    // Stored before the signal goes out, so a directly connected slot that reads the state back
    // sees the new value.
    m_packetNodeConnected = connected;
    emit packetNodeConnectedChanged(connected);
}

void ClusterLinkState::setTelnetConnected(bool connected)
{
    if (connected == m_telnetConnected)
        return;
    m_telnetConnected = connected;
    emit telnetConnectedChanged(connected);
}

} // namespace velorin
