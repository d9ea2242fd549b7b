#pragma once

#include "main/spots/sendspot.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velorin::radio {
class RigConnector;
class WebConnector;
class Connector;
class RadioControl;
class DdeLink;
} // namespace velorin::radio

namespace velorin::calldata {
class PellumControl;
}

namespace velorin::spots {
class SpotIntake;
class SpotLookups;
} // namespace velorin::spots

namespace velorin {

class BandPlanIndex;

// What the main window holds of the subsystems for its lifetime: the three
// server connectors, the callsign control and the outcome of the database
// preparation. A child of the main window, so it goes with it.
class StationServices : public QObject
{
    Q_OBJECT

public:
    explicit StationServices(QObject *window);
    ~StationServices() override;

    std::unique_ptr<radio::RigConnector> cctTavrix;
    std::unique_ptr<radio::WebConnector> cctWeb;
    std::unique_ptr<radio::Connector> cctTNC;
    calldata::PellumControl *Pellum = nullptr;
    // The main window's radio control and its text link (children of the
    // window).
    radio::RadioControl *radio = nullptr;
    radio::DdeLink *ddeLink = nullptr;
    // The spot intake, bound to the servers' events on first activation.
    std::unique_ptr<BandPlanIndex> bandPlan;
    std::unique_ptr<spots::SpotLookups> spotLookups;
    std::unique_ptr<spots::SpotIntake> spotIntake;
    // The Send DX Spot dialog, shown modally; nothing on Cancel.
    std::function<std::optional<spots::OwnSpotEntry>()> sendSpotDialog;
    // The log check the database preparation ran (stage 8 reports it).
    bool logCheckPassed = true;
};

} // namespace velorin
