#include "main/app/spotwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "main/app/stationservices.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/radio/webconnector.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/spotintake.h"
#include "main/spots/spotlookups.h"
#include "main/spots/spotstore.h"
#include "nimbrelproxy.h"

#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace velorin {

namespace {

// The web server's word on the internet connection, as a spot timer may ask
// it: the last answer is given at once and one fresh question goes out, so
// no timer or send waits on the bus.
std::function<bool()> ConnectionStateOf(const std::shared_ptr<NimbrelProxy> &web)
{
    struct State
    {
        bool online = true; // until the server has said otherwise
        bool asking = false;
    };
    auto state = std::make_shared<State>();
    return [web, state] {
        if (!state->asking) {
            state->asking = true;
            auto *watcher = new QDBusPendingCallWatcher(web->ActiveConnection(), web.get());
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                             [state](QDBusPendingCallWatcher *w) {
                                 const QDBusPendingReply<bool> reply = *w;
                                 if (reply.isValid())
                                     state->online = reply.value();
                                 state->asking = false;
                                 w->deleteLater();
                             });
        }
        return state->online;
    };
}

} // namespace

void StartRuleEngine(StationServices &s, Globals &g, const QuickFilterState &filter)
{
    if (s.ruleEngine)
        return;
    QString error;
    if (!spots::MigrateRuleTables(g.SpotListDb, &error))
        TraceAlways(
            QStringLiteral("Notify rules: the spot list could not be brought up to date: ") +
            error);
    spots::FillMissingRuleProfiles(g.SpotListDb);
    spots::RuleEngine::Hooks hooks;
    // The intake stores spots while the spot manager is closed; the rules
    // test them once it is open again.
    hooks.spotManagerLoaded = [&g] { return g.SpotManagerOpen; };
    std::shared_ptr<NimbrelProxy> web = WebServer(s);
    std::shared_ptr<DunmereProxy> tnc = PacketNodeServer(s);
    if (web) {
        hooks.postMessage = [web](const QString &to, const QString &body) {
            web->PostMessage(to, body);
        };
        // The web server queues every request and always reports a
        // connection, so a pass does not wait on the bus to ask.
        hooks.activeConnection = [] { return true; };
    }
    if (tnc)
        hooks.sendTextToTnc = [tnc](const QString &text) { tnc->SendTextToTNC(text); };
    if (calldata::PellumControl *pellum = s.Pellum) {
        hooks.spotterFacts = [pellum](const QString &spotter, const QString &dx) {
            return spots::SpotterFacts{
                pellum->GetQuickPrefixCountry(spotter), pellum->GetQuickPrefixCQZone(spotter),
                pellum->GetQuickPrefixITUZone(spotter), pellum->GetQuickLatitude(spotter),
                pellum->GetQuickLongitude(spotter),     pellum->GetQuickPrefixITUZone(dx)};
        };
        hooks.photo = [pellum](const QString &dx) { return pellum->GetPhoto(dx); };
        hooks.abbreviation = [pellum](const QString &dx) {
            return pellum->GetCountryAbbreviation(dx);
        };
        hooks.dxNewsLater = [pellum](std::function<void(const QString &)> done) {
            pellum->GetDXNewsLater(std::move(done));
        };
    }
    hooks.setFocusCall = [&g](const QString &call) { SetFocusCallSign(g, call); };
    // A failed alert mail is told without waiting (the pump's tick asked for
    // it); the queue is tried again later, so one box stands at a time.
    auto mailBox = std::make_shared<QPointer<QMessageBox>>();
    hooks.mailFailed = [&s, mailBox](const QString &text) {
        if (*mailBox)
            return;
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Velorin"), text,
                                    QMessageBox::Ok, qobject_cast<QWidget *>(s.parent()));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        *mailBox = box;
        box->show();
    };
    // The main window's clean-up, whatever fills it.
    hooks.cleanUpSpots = [&s] { emit s.cleanUpSpots(); };
    // The rules' tracker actions reach the DX Tracker window that is loaded.
    hooks.dxTracker = [&s]() -> spots::DXTrackerMeters * {
        return s.dxTracker ? s.dxTracker() : nullptr;
    };
    hooks.spotManagerToBack = [&s] { emit s.spotManagerToBack(); };
    CheckHooksSet(hooks);
    s.ruleEngine = std::make_unique<spots::RuleEngine>(g, filter, std::move(hooks));
    s.ruleEngine->loadActiveRules();
    // Passes wait for the first list.
    s.ruleEngine->buildSpotListQuery(g.GridIndex);
}

void StartSpotIntake(StationServices &s, Globals &g, const QuickFilterState &filter)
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
    s.spotLookups = std::make_unique<spots::PellumSpotLookups>(
        *s.Pellum,
        [&g] {
            return spots::PellumSpotLookups::Location{g.MyLatitude.toDouble(),
                                                      g.MyLongitude.toDouble()};
        },
        lotwUsers);
    auto store =
        std::make_unique<spots::SpotStore>(g.SpotListDb, g.SpotterDistanceDb, s.bandPlan.get());

    std::shared_ptr<NimbrelProxy> web = WebServer(s);
    std::shared_ptr<DunmereProxy> tnc = PacketNodeServer(s);
    StartRuleEngine(s, g, filter);
    spots::SpotIntake::Hooks hooks;
    spots::RuleEngine *rules = s.ruleEngine.get();
    hooks.applyRules = [rules] { rules->applySpotRules(); };
    hooks.rebuildList = [rules] { rules->listAfterStore(); };
    hooks.sendAlertMail = [rules] { rules->sendAlertMail(); };
    if (web) {
        NimbrelProxy *w = web.get();
        hooks.getWebClusterSpots = [w](const QString &address) { w->GetWebClusterSpots(address); };
        hooks.getSendoraSpots = [w](const QString &address) { w->GetSendoraSpots(address); };
        hooks.activeConnection = ConnectionStateOf(web);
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
    CheckHooksSet(hooks);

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
    if (spots::RuleEngine *rules = s.ruleEngine.get()) {
        out.applyRules = [rules] {
            rules->loadActiveRules();
            rules->applySpotRules();
        };
        out.pushSpotToPhone = [rules](const QString &text) { rules->pushSpotToPhone(text); };
    }
    // The own spot's e-mail heads the alert mail queue; the spot pump sends
    // it once its connection test has answered.
    out.sendAlertMail = [&g](const QString &text) {
        g.AlertMailQueue.prepend(text + QStringLiteral("\r\n"));
        g.AlertMailPending = true;
    };
    if (std::shared_ptr<NimbrelProxy> web = WebServer(s)) {
        out.activeConnection = ConnectionStateOf(web);
        out.telnetSend = [web](const QString &text) { web->TelnetSend(text); };
        out.postMessage = [web](const QString &to, const QString &message) {
            web->PostMessage(to, message);
        };
    }
    if (std::shared_ptr<DunmereProxy> tnc = PacketNodeServer(s))
        out.sendTextToTnc = [tnc](const QString &text) { tnc->SendTextToTNC(text); };
    CheckHooksSet(out);
    return out;
}

} // namespace velorin
