#include "main/app/stationservices.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/frequency.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigconnector.h"
#include "main/radio/webconnector.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/spotintake.h"
#include "main/spots/spotlookups.h"

namespace velorin {

TavrixProxy *RigServer(const StationServices *services)
{
    return services->radio ? services->radio->server() : nullptr;
}

std::shared_ptr<NimbrelProxy> WebServer(const StationServices &services)
{
    return services.cctWeb ? services.cctWeb->clsWeb() : nullptr;
}

std::shared_ptr<DunmereProxy> PacketNodeServer(const StationServices &services)
{
    return services.cctTNC ? services.cctTNC->clsTNC() : nullptr;
}

StationServices::StationServices(QObject *window) : QObject(window)
{
    setObjectName(QStringLiteral("StationServices"));
}

void StationServices::refreshLatestContacts(const QString &logbookPath)
{
    latestContacts = ReadLatestContacts(logbookPath);
}

// The spot intake goes first, as it is bound to the servers; then the
// connectors: each server is released by its last holder.
StationServices::~StationServices()
{
    spotIntake.reset();
    cctTNC.reset();
    cctWeb.reset();
    cctTavrix.reset();
}

std::function<bool(QKeyEvent &)> RadioKeyPress(const StationServices *services)
{
    return [services](QKeyEvent &e) { return services->radio && services->radio->keyPressed(e); };
}

std::function<bool(QKeyEvent &)> RadioKeyRelease(const StationServices *services)
{
    return [services](QKeyEvent &e) { return services->radio && services->radio->keyReleased(e); };
}

} // namespace velorin
