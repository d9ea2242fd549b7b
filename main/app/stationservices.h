#pragma once

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/backgroundpasses.h"
#include "main/core/hookmembers.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/latestcontacts.h"
#include "main/spots/manager/spotmanagerpresence.h"
#include "main/spots/rules/quickfilterstate.h"
#include "main/spots/sendspot.h"

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DunmereProxy;
class NimbrelProxy;
class QKeyEvent;
class TavrixProxy;

namespace velorin::radio {
class RigConnector;
class WebConnector;
class Connector;
class RadioControl;
class DdeLink;
} // namespace velorin::radio

namespace velorin::spots {
class AlertMailer;
class DXTrackerMeters;
class RuleEngine;
class SpotIntake;
class SpotLookups;
} // namespace velorin::spots

namespace velorin {

class AlertQueues;
class GoListLibrary;
class StoredBandPlan;
class MDIForm1;
struct Globals;

// What the main window holds of the subsystems for its lifetime: the three
// server connectors, the callsign control and the outcome of the database
// preparation. A child of the main window, so it goes with it.
class StationServices : public QObject
{
    Q_OBJECT

public:
    // The alerts go to `queues`, which outlive the services.
    StationServices(QObject *window, AlertQueues &queues);
    ~StationServices() override;

    AlertQueues &alertQueues;
    // The spot quick filter of the program, read and changed by the spot
    // windows and the alert pop-ups. Declared first of what is held here so
    // the rules that read it go before it.
    QuickFilterState quickFilter;
    spots::manager::SpotManagerPresence spotManager;

    std::unique_ptr<radio::RigConnector> cctTavrix;
    std::unique_ptr<radio::WebConnector> cctWeb;
    std::unique_ptr<radio::Connector> cctTNC;
    // The main window's callsign control; the windows that keep their own
    // (whose Stop must not silence the others) get one from
    // windowCallsignControl.
    calldata::PellumControl *Pellum = nullptr;
    // Where the main window's control found its folders.
    calldata::PellumEnvironment pellumEnvironment;
    // The QSL manager list the log window's and QSO Edit's look-ups ask.
    std::unique_ptr<GoListLibrary> goList;
    // A callsign control of a window's own, going with `owner`; it shares
    // the main window's settings. None before the main window's starts.
    calldata::PellumControl *windowCallsignControl(QObject *owner) const;
    // The main window's radio control and its text link (children of the
    // window).
    radio::RadioControl *radio = nullptr;
    radio::DdeLink *ddeLink = nullptr;
    // The spot intake, bound to the servers' events on first activation.
    std::unique_ptr<StoredBandPlan> bandPlan;
    std::unique_ptr<spots::SpotLookups> spotLookups;
    // The notify rules, run after each stored batch, and the sender of
    // their alert mail.
    std::unique_ptr<spots::AlertMailer> alertMailer;
    std::unique_ptr<spots::RuleEngine> ruleEngine;
    std::unique_ptr<spots::SpotIntake> spotIntake;
    // The loaded DX Tracker window (inside or outside), or none.
    std::function<spots::DXTrackerMeters *()> dxTracker;
    // The Send DX Spot dialog, shown modally; nothing on Cancel.
    std::function<std::optional<spots::OwnSpotEntry>()> sendSpotDialog;
    // The log check the database preparation ran (stage 8 reports it).
    bool logCheckPassed = true;
    // The main window's list of the newest contacts, renewed after each save.
    QList<LatestContact> latestContacts;
    void refreshLatestContacts(const QString &logbookPath);
    // Stores a contact logged by a linked program or a modem window; a
    // failure is shown with the call that was not stored. Answers the stage.
    std::function<qint32(LogRecordRequest &)> createLogRecord;
    // The log window's side panel of a name ("alPanelNotes") for the log
    // sidebar, handed in by the log window that shows the sidebar.
    std::function<QWidget *(const QString &panel)> createSidePanel;
    // The logbook's repair passes on workers (they use nothing held here),
    // stopped and waited for when the services end.
    BackgroundPasses repairPasses;
    // The hooks the wiring sets (the connectors and controls come with the
    // start-up stages).
    using Members =
        MemberList<&StationServices::dxTracker, &StationServices::sendSpotDialog,
                   &StationServices::createLogRecord, &StationServices::createSidePanel>;
    using Optional = MemberList<
        // Handed in by the log window that shows the outside sidebar.
        &StationServices::createSidePanel>;

signals:
    // The open DX Spot Manager goes behind the other windows (a rule tuned to
    // a spot the DX Tracker shows).
    void spotManagerToBack();
    // The main window's spot clean-up (its start-up hook), also asked at the
    // end of a rule pass.
    void cleanUpSpots();
    // The packet-node connector and the callsign control came up, the
    // servers are about to be greeted, the web work stopped: the station
    // web binds to each server once it exists.
    void packetNodeStarted();
    void greetingServers();
    void callsignControlStarted();
    void webWorkStopped();
};

// Where a contact from a modem window, fldigi, a linked program or an
// outside program is stored: the logbook with the callsign control's facts;
// once stored, the newest contacts and an open log window follow, and the
// station-site web log receives it.
LogRecordContext StationLogRecordContext(StationServices &services, MDIForm1 &window, Globals &g);

// The radio server behind the radio control; none while either is missing.
TavrixProxy *RigServer(const StationServices *services);
// The web and packet-node servers of the connectors; none while a connector
// or its server is missing.
std::shared_ptr<NimbrelProxy> WebServer(const StationServices &services);
std::shared_ptr<DunmereProxy> PacketNodeServer(const StationServices &services);

// A port of a window or link that runs `call` (a member, or a function taking
// the object first) with the port's arguments on the radio control, or on
// its server; while there is none it does nothing.
template <typename Call> auto OnRadio(const StationServices *services, Call call)
{
    return [services, call](auto &&...args) {
        if (radio::RadioControl *r = services->radio)
            std::invoke(call, *r, std::forward<decltype(args)>(args)...);
    };
}
template <typename Call> auto OnRigServer(const StationServices *services, Call call)
{
    return [services, call](auto &&...args) {
        if (TavrixProxy *r = RigServer(services))
            std::invoke(call, *r, std::forward<decltype(args)>(args)...);
    };
}

// A window's key handlers that hand the keys to the radio control; false
// while none runs.
bool RadioKeyPressed(const StationServices &services, QKeyEvent &event);
bool RadioKeyReleased(const StationServices &services, QKeyEvent &event);
std::function<bool(QKeyEvent &)> RadioKeyPress(const StationServices *services);
std::function<bool(QKeyEvent &)> RadioKeyRelease(const StationServices *services);

} // namespace velorin
