#include "main/radio/rigconnector.h"

#include "main/radio/busserverlink.h"
#include "tavrixproxy.h"

namespace velorin::radio {

BusServerSpec TavrixServerTraits::spec()
{
    BusServerSpec spec{QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("/clsTavrix"),
                       findServerProgram(QStringLiteral("tavrix"), QStringLiteral("rigserver"),
                                         QStringLiteral(VELORIN_TAVRIX_BUILT_PATH))};
    // The radio's traffic of every poll skips the bus daemon, and its events
    // and signal-level requests the bus threads too; RadioRoadVariable set to
    // "bus" keeps it on the bus, where dbus-monitor can watch it, and "peer"
    // on the private connection without the lane.
    const QString road = qEnvironmentVariable(RadioRoadVariable);
    spec.peerLink = road != QLatin1String("bus");
    spec.lane = spec.peerLink && road != QLatin1String("peer");
    return spec;
}

std::shared_ptr<TavrixProxy> TavrixServerTraits::create(ConnectorFailure &failure)
{
    const BusServerSpec spec = TavrixServerTraits::spec();
    return createBusServer<TavrixProxy>(
        spec,
        [&spec](QDBusConnection bus, const QString &service) {
            return new TavrixProxy(service, spec.objectPath, bus);
        },
        failure);
}

} // namespace velorin::radio
