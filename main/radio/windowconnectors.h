#pragma once

#include <QFlags>
#include <QObject>
#include <memory>

namespace velorin::radio {

class RigConnector;
class WebConnector;
class Connector;

// The shared servers a window works with.
enum class SharedServer { Tavrix = 0x1, Nimbrel = 0x2, Dunmere = 0x4 };
Q_DECLARE_FLAGS(SharedServers, SharedServer)

// A window's connectors, held for as long as the window lives (a child of
// it): a server that could not be created at start is tried again, and its
// error box shown again, when such a window opens.
class WindowConnectors : public QObject
{
public:
    WindowConnectors(QObject &window, SharedServers servers);
    ~WindowConnectors() override;

private:
    std::unique_ptr<RigConnector> m_rig;
    std::unique_ptr<WebConnector> m_web;
    std::unique_ptr<Connector> m_packetNode;
};

// Gives `window` its connectors; answers them (owned by the window).
WindowConnectors *HoldServers(QObject &window, SharedServers servers);

} // namespace velorin::radio

Q_DECLARE_OPERATORS_FOR_FLAGS(velorin::radio::SharedServers)
