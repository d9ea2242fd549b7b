#pragma once

#include "main/radio/serverconnector.h"

class TavrixProxy;

namespace velorin::radio {

struct BusServerSpec;

// Reaches the radio server Tavrix on the session bus.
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
