#include "main/app/stationservices.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/radio/rigconnector.h"
#include "main/radio/webconnector.h"

namespace velorin {

StationServices::StationServices(QObject *window) : QObject(window)
{
    setObjectName(QStringLiteral("StationServices"));
}

// The connectors go first: each server is released by its last holder.
StationServices::~StationServices()
{
    cctTNC.reset();
    cctWeb.reset();
    cctTavrix.reset();
}

} // namespace velorin
