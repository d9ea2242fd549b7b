/*
 * Gives a window a child object that holds one connector for each server flag asked for; the
 * others stay null.
 */
#include "main/radio/windowconnectors.h"

#include "main/radio/rigconnector.h"
#include "main/radio/webconnector.h"

namespace velorin::radio {

WindowConnectors::WindowConnectors(QObject &window, SharedServers servers) : QObject(&window)
{
    setObjectName(QStringLiteral("WindowConnectors"));
    if (servers.testFlag(SharedServer::Tavrix))
        m_rig = std::make_unique<RigConnector>();
    if (servers.testFlag(SharedServer::Nimbrel))
        m_web = std::make_unique<WebConnector>();
    if (servers.testFlag(SharedServer::Dunmere))
        m_packetNode = std::make_unique<Connector>();
}

// Defined here because the unique pointers need the complete connector types, which the header
// only declares.
WindowConnectors::~WindowConnectors() = default;

WindowConnectors *HoldServers(QObject &window, SharedServers servers)
{
    // A second call for the same window adds another set and does not replace the first.
    return new WindowConnectors(window, servers);
}

} // namespace velorin::radio
