#pragma once

#include "main/radio/serverconnector.h"

class NimbrelProxy;
class DunmereProxy;

namespace velorin::radio {

struct BusServerSpec;

// Reaches the web and telnet server Nimbrel on the session bus.
struct NimbrelServerTraits
{
    using Server = NimbrelProxy;
    static QString serverName() { return QStringLiteral("Nimbrel"); }
    static constexpr bool hidesSplash = true;
    static BusServerSpec spec();
    static std::shared_ptr<NimbrelProxy> create(ConnectorFailure &failure);
};

class WebConnector : public SharedServerConnector<NimbrelServerTraits>
{
public:
    std::shared_ptr<NimbrelProxy> clsWeb() const { return server(); }
};

// Reaches the packet-node server Dunmere on the session bus.
struct DunmereServerTraits
{
    using Server = DunmereProxy;
    static QString serverName() { return QStringLiteral("Dunmere"); }
    static constexpr bool hidesSplash = true;
    static BusServerSpec spec();
    static std::shared_ptr<DunmereProxy> create(ConnectorFailure &failure);
};

class Connector : public SharedServerConnector<DunmereServerTraits>
{
public:
    std::shared_ptr<DunmereProxy> clsTNC() const { return server(); }
};

} // namespace velorin::radio
