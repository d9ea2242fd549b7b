#pragma once

#include <QDBusInterface>

#include "main/radio/serverconnector.h"

namespace velorin::radio {

// Reaches the web and telnet server Nimbrel on the session bus.
struct NimbrelServerTraits
{
    using Server = QDBusInterface;
    static QString serverName() { return QStringLiteral("Nimbrel"); }
    static constexpr bool hidesSplash = true;
    static std::shared_ptr<QDBusInterface> create(ConnectorFailure &failure);
};

class WebConnector : public SharedServerConnector<NimbrelServerTraits>
{
public:
    std::shared_ptr<QDBusInterface> clsWeb() const { return server(); }
};

// Reaches the packet-node server Dunmere on the session bus.
struct DunmereServerTraits
{
    using Server = QDBusInterface;
    static QString serverName() { return QStringLiteral("Dunmere"); }
    static constexpr bool hidesSplash = true;
    static std::shared_ptr<QDBusInterface> create(ConnectorFailure &failure);
};

class Connector : public SharedServerConnector<DunmereServerTraits>
{
public:
    std::shared_ptr<QDBusInterface> clsTNC() const { return server(); }
};

} // namespace velorin::radio
