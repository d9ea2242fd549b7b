#include "main/app/spotwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "main/app/stationservices.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/radio/webconnector.h"
#include "main/spots/spotintake.h"
#include "main/spots/spotlookups.h"
#include "main/spots/spotstore.h"
#include "nimbrelproxy.h"

#include <QFileInfo>

namespace velorin {

void StartSpotIntake(StationServices &s, Globals &g)
{
    if (s.spotIntake || !s.Pellum)
        return;
    s.bandPlan = std::make_unique<BandPlanIndex>();
    {
        DbConnection c(g.BandPlanDb);
        if (!c.isOpen() || !s.bandPlan->load(c.db()))
            TraceAlways(QStringLiteral("Spot modes: the band plan could not be read"));
    }
    const QString lotwUsers =
        QFileInfo(g.SpotListDb).absolutePath() + QStringLiteral("/LoTWUsers.db");
    s.spotLookups = std::make_unique<spots::PellumSpotLookups>(*s.Pellum, g.MyLatitude.toDouble(),
                                                               g.MyLongitude.toDouble(), lotwUsers);
    auto store =
        std::make_unique<spots::SpotStore>(g.SpotListDb, g.SpotterDistanceDb, s.bandPlan.get());

    std::shared_ptr<NimbrelProxy> web = s.cctWeb ? s.cctWeb->clsWeb() : nullptr;
    std::shared_ptr<DunmereProxy> tnc = s.cctTNC ? s.cctTNC->clsTNC() : nullptr;
    spots::SpotIntake::Hooks hooks;
    if (web) {
        NimbrelProxy *w = web.get();
        hooks.getWebClusterSpots = [w](const QString &address) { w->GetWebClusterSpots(address); };
        hooks.getSendoraSpots = [w](const QString &address) { w->GetSendoraSpots(address); };
        hooks.activeConnection = [w] {
            QDBusPendingReply<bool> reply = w->ActiveConnection();
            reply.waitForFinished();
            return reply.isValid() && reply.value();
        };
        hooks.startConnectionTest = [w, &g] {
            w->SetWebConnectionStatus(true);
            w->TestWebConnection(g.PingHost, g.PingPort, g.PingLength, g.PingRequest);
        };
    }
    calldata::PellumControl *pellum = s.Pellum;
    hooks.setWebConnectionStatus = [w = web.get(), pellum](bool connected) {
        if (w)
            w->SetWebConnectionStatus(connected);
        pellum->SetWebConnectionStatus(connected);
    };
    if (tnc)
        hooks.tncHold = [t = tnc.get()](bool hold) { t->TNCHold(hold); };

    s.spotIntake =
        std::make_unique<spots::SpotIntake>(g, std::move(store), *s.spotLookups, std::move(hooks));
    spots::SpotIntake *intake = s.spotIntake.get();
    if (web) {
        NimbrelProxy *w = web.get();
        QObject::connect(w, &NimbrelProxy::TelnetDXSpot, intake, &spots::SpotIntake::TelnetDXSpot);
        QObject::connect(w, &NimbrelProxy::TelnetData, intake, &spots::SpotIntake::TelnetData);
        QObject::connect(w, &NimbrelProxy::WebData, intake, &spots::SpotIntake::WebData);
        QObject::connect(w, &NimbrelProxy::PingSuccess, intake, &spots::SpotIntake::PingSuccess);
        QObject::connect(w, &NimbrelProxy::WebResponse, intake, &spots::SpotIntake::WebResponse);
    }
    if (tnc) {
        DunmereProxy *t = tnc.get();
        QObject::connect(t, &DunmereProxy::DXFromNode, intake, &spots::SpotIntake::DXFromNode);
        QObject::connect(t, &DunmereProxy::ShowDXFromNode, intake,
                         &spots::SpotIntake::ShowDXFromNode);
        QObject::connect(t, &DunmereProxy::RawDataFromNode, intake,
                         &spots::SpotIntake::RawDataFromNode);
    }
}

spots::SendSpotServices SendSpotServicesFor(StationServices &s, Globals &g)
{
    spots::SendSpotServices out;
    out.dialog = s.sendSpotDialog;
    out.pellum = s.Pellum;
    out.lookups = s.spotLookups.get();
    out.bandPlan = s.bandPlan.get();
    out.spotListPath = g.SpotListDb;
    out.setFocusCall = [&g](const QString &call) { SetFocusCallSign(g, call); };
    if (std::shared_ptr<NimbrelProxy> web = s.cctWeb ? s.cctWeb->clsWeb() : nullptr) {
        out.activeConnection = [web] {
            QDBusPendingReply<bool> reply = web->ActiveConnection();
            reply.waitForFinished();
            return reply.isValid() && reply.value();
        };
        out.telnetSend = [web](const QString &text) { web->TelnetSend(text); };
        out.postMessage = [web](const QString &to, const QString &message) {
            web->PostMessage(to, message);
        };
    }
    if (std::shared_ptr<DunmereProxy> tnc = s.cctTNC ? s.cctTNC->clsTNC() : nullptr)
        out.sendTextToTnc = [tnc](const QString &text) { tnc->SendTextToTNC(text); };
    return out;
}

} // namespace velorin
