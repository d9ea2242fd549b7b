#include "main/radio/rigconnector.h"

#include "main/radio/busserverlink.h"
#include "tavrixproxy.h"

namespace velorin::radio {

BusServerSpec TavrixServerTraits::spec()
{
    return {QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("/clsTavrix"),
            findServerProgram(QStringLiteral("tavrix"), QStringLiteral("rigserver"),
                              QStringLiteral(VELORIN_TAVRIX_BUILT_PATH))};
}

std::shared_ptr<TavrixProxy> TavrixServerTraits::create(ConnectorFailure &failure)
{
    const BusServerSpec spec = TavrixServerTraits::spec();
    return createBusServer<TavrixProxy>(
        spec,
        [&spec](QDBusConnection bus) {
            return new TavrixProxy(spec.service, spec.objectPath, bus);
        },
        failure);
}

} // namespace velorin::radio
