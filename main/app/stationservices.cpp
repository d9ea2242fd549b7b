#include "main/app/stationservices.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/logbook/export/grids/golistpicker.h"
#include "main/logbook/netlogrecord.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/mainwindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigconnector.h"
#include "main/radio/webconnector.h"
#include "main/spots/rules/alertmailer.h"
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

StationServices::StationServices(QObject *window, AlertQueues &queues)
    : QObject(window), alertQueues(queues), goList(std::make_unique<PlatformGoList>())
{
    setObjectName(QStringLiteral("StationServices"));
}

calldata::PellumControl *StationServices::windowCallsignControl(QObject *owner) const
{
    return Pellum ? new calldata::PellumControl(pellumEnvironment, owner) : nullptr;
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

LogRecordContext StationLogRecordContext(StationServices &services, MDIForm1 &window, Globals &g)
{
    LogRecordContext c{g, g.Log.path(), g.BandPlanDb};
    if (calldata::PellumControl *p = services.Pellum)
        c.prefixFacts = [p](const QString &call) { return PellumPrefixFacts(*p, call); };
    StationServices *s = &services;
    MDIForm1 *w = &window;
    c.stored = [s, w, &g](qint64 id) {
        s->refreshLatestContacts(g.Log.path());
        // An open log window shows the contact at once.
        if (Form23 *log = LiveLogWindow(*w))
            log->grid()->resyncTo(id);
        // The web log gets what the record builder itself stored; the
        // station's own entries (name, rig, notes) stay with the log window.
        NetLogRecord r = ReadNetLogRecord(g.Log.path(), id);
        if (r.id == 0)
            return;
        r.call = r.call.toUpper();
        r.name.clear();
        r.email.clear();
        r.url.clear();
        r.transmitter.clear();
        r.power.clear();
        r.txAntenna.clear();
        r.comment.clear();
        r.changeCode = QStringLiteral("1");
        w->hooks.web->putNetLog(r);
    };
    return c;
}

bool RadioKeyPressed(const StationServices &services, QKeyEvent &event)
{
    return services.radio && services.radio->keyPressed(event);
}

bool RadioKeyReleased(const StationServices &services, QKeyEvent &event)
{
    return services.radio && services.radio->keyReleased(event);
}

std::function<bool(QKeyEvent &)> RadioKeyPress(const StationServices *services)
{
    return [services](QKeyEvent &e) { return RadioKeyPressed(*services, e); };
}

std::function<bool(QKeyEvent &)> RadioKeyRelease(const StationServices *services)
{
    return [services](QKeyEvent &e) { return RadioKeyReleased(*services, e); };
}

} // namespace velorin
