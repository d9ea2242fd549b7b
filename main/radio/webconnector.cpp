/*
 * Describes how to reach two bus servers and creates their proxies. Each traits type supplies a
 * spec with service name, object path and program, and its create function passes that spec
 * through one shared template. The connector classes in the header are built on these traits.
 */
#include "main/radio/webconnector.h"

#include "dunmereproxy.h"
#include "main/radio/busserverlink.h"
#include "nimbrelproxy.h"

namespace velorin::radio {

namespace {

BusServerSpec NetServerSpec(const QString &service, const QString &objectPath,
                            const QString &program, const QString &builtPath)
{
    return {service, objectPath,
            findServerProgram(program, QStringLiteral("netservers"), builtPath)};
}

// The factory borrows the spec by reference and may be used only while this call runs: the callers
// pass a temporary that ends with the call.
template <typename Proxy>
std::shared_ptr<Proxy> createNetServer(const BusServerSpec &spec, ConnectorFailure &failure)
{
    return createBusServer<Proxy>(
        spec,
        [&spec](QDBusConnection bus, const QString &service) {
            return new Proxy(service, spec.objectPath, bus);
        },
        failure);
}

} // namespace

BusServerSpec NimbrelServerTraits::spec()
{
    // The built path macro must be a string literal, since QStringLiteral accepts nothing else.
    return NetServerSpec(QStringLiteral("org.quorvane.Nimbrel"), QStringLiteral("/clsWeb"),
                         QStringLiteral("nimbrel"), QStringLiteral(VELORIN_NIMBREL_BUILT_PATH));
}

std::shared_ptr<NimbrelProxy> NimbrelServerTraits::create(ConnectorFailure &failure)
{
    return createNetServer<NimbrelProxy>(spec(), failure);
}

BusServerSpec DunmereServerTraits::spec()
{
    return NetServerSpec(QStringLiteral("org.quorvane.Dunmere"), QStringLiteral("/clsTNC"),
                         QStringLiteral("dunmere"), QStringLiteral(VELORIN_DUNMERE_BUILT_PATH));
}

std::shared_ptr<DunmereProxy> DunmereServerTraits::create(ConnectorFailure &failure)
{
    return createNetServer<DunmereProxy>(spec(), failure);
}

} // namespace velorin::radio
