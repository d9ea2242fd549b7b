#include "main/radio/webconnector.h"

#include "main/radio/busserverlink.h"

namespace velorin::radio {

namespace {

std::shared_ptr<QDBusInterface> createNamedServer(const QString &name, const QString &program,
                                                  const QString &folder, ConnectorFailure &failure)
{
    const QString service = QStringLiteral("org.quorvane.") + name;
    const BusServerSpec spec{service, QStringLiteral("/cls") + name,
                             findServerProgram(program, folder, QString())};
    return createBusServer<QDBusInterface>(
        spec,
        [&spec](QDBusConnection bus) {
            return new QDBusInterface(spec.service, spec.objectPath, spec.service, bus);
        },
        failure);
}

} // namespace

std::shared_ptr<QDBusInterface> NimbrelServerTraits::create(ConnectorFailure &failure)
{
    return createNamedServer(QStringLiteral("Nimbrel"), QStringLiteral("nimbrel"),
                             QStringLiteral("netservers"), failure);
}

std::shared_ptr<QDBusInterface> DunmereServerTraits::create(ConnectorFailure &failure)
{
    return createNamedServer(QStringLiteral("Dunmere"), QStringLiteral("dunmere"),
                             QStringLiteral("netservers"), failure);
}

} // namespace velorin::radio
