#pragma once

#include "main/radio/serverconnector.h"

class TavrixProxy;

namespace velorin::radio {

struct BusServerSpec;

// "bus": the program reaches the radio server through the session bus daemon
// only, never on the server's private socket; "peer": on the private socket
// without the lane beside it.
constexpr const char *RadioRoadVariable = "VELORIN_RADIO_ROAD";

// Reaches the radio server Tavrix: on its private socket, found through the
// session bus, or on the session bus itself.
struct TavrixServerTraits
{
    using Server = TavrixProxy;
    static QString serverName() { return QStringLiteral("Tavrix"); }
    static constexpr bool hidesSplash = false;
    static BusServerSpec spec();
    static std::shared_ptr<TavrixProxy> create(ConnectorFailure &failure);
};

// Every window that talks to the radio holds one; all share one server.
class RigConnector : public SharedServerConnector<TavrixServerTraits>
{
public:
    std::shared_ptr<TavrixProxy> clsTavrix() const { return server(); }
};

} // namespace velorin::radio
