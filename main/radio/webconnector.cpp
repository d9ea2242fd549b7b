#include "main/radio/webconnector.h"

#include "dunmereproxy.h"
#include "main/radio/busserverlink.h"
#include "nimbrelproxy.h"

namespace velorin::radio {

namespace {

template <typename Proxy>
std::shared_ptr<Proxy> createNetServer(const QString &service, const QString &objectPath,
                                       const QString &program, const QString &builtPath,
                                       ConnectorFailure &failure)
{
    const BusServerSpec spec{service, objectPath,
                             findServerProgram(program, QStringLiteral("netservers"), builtPath)};
    return createBusServer<Proxy>(
        spec,
        [&spec](QDBusConnection bus) { return new Proxy(spec.service, spec.objectPath, bus); },
        failure);
}

} // namespace

std::shared_ptr<NimbrelProxy> NimbrelServerTraits::create(ConnectorFailure &failure)
{
    return createNetServer<NimbrelProxy>(QStringLiteral("org.quorvane.Nimbrel"),
                                         QStringLiteral("/clsWeb"), QStringLiteral("nimbrel"),
                                         QStringLiteral(VELORIN_NIMBREL_BUILT_PATH), failure);
}

std::shared_ptr<DunmereProxy> DunmereServerTraits::create(ConnectorFailure &failure)
{
    return createNetServer<DunmereProxy>(QStringLiteral("org.quorvane.Dunmere"),
                                         QStringLiteral("/clsTNC"), QStringLiteral("dunmere"),
                                         QStringLiteral(VELORIN_DUNMERE_BUILT_PATH), failure);
}

} // namespace velorin::radio
