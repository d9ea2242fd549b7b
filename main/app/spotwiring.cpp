#include "main/app/spotwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "main/app/stationservices.h"
#include "main/core/alertqueues.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/storedbandplan.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/programmessage.h"
#include "main/logbook/dbconnection.h"
#include "main/radio/webconnector.h"
#include "main/spots/rules/alertmailer.h"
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

// The rule engine's hooks in the program: the web and packet servers and
// the callsign control (each may be missing), the spot manager's state and
// the main window.
class StationRuleHooks final : public spots::RuleEngine::Hooks
{
public:
    StationRuleHooks(StationServices &s, Globals &g)
        : m_s(s), m_g(g), m_web(WebServer(s)), m_tnc(PacketNodeServer(s)), m_pellum(s.Pellum)
    {}

    // The intake stores spots while the spot manager is closed; the rules
    // test them once it is open again.
    bool spotManagerLoaded() override { return m_s.spotManager.SpotManagerOpen(); }
    // The web server queues every request and always reports a
    // connection, so a pass does not wait on the bus to ask.
    bool activeConnection() override { return m_web != nullptr; }
    void sendTextToTnc(const QString &text) override
    {
        if (m_tnc)
            m_tnc->SendTextToTNC(text);
    }
    void postMessage(const QString &to, const QString &body) override
    {
        if (m_web)
            m_web->PostMessage(to, body);
    }
    spots::SpotterFacts spotterFacts(const QString &spotter, const QString &dx) override
    {
        if (!m_pellum)
            return {};
        return spots::SpotterFacts{
            m_pellum->GetQuickPrefixCountry(spotter), m_pellum->GetQuickPrefixCQZone(spotter),
            m_pellum->GetQuickPrefixITUZone(spotter), m_pellum->GetQuickLatitude(spotter),
            m_pellum->GetQuickLongitude(spotter),     m_pellum->GetQuickPrefixITUZone(dx)};
    }
    QString photo(const QString &dx) override
    {
        return m_pellum ? m_pellum->GetPhoto(dx) : QString();
    }
    QString abbreviation(const QString &dx) override
    {
        return m_pellum ? m_pellum->GetCountryAbbreviation(dx) : QString();
    }
    bool dxNewsLater(std::function<void(const QString &)> done) override
    {
        if (!m_pellum)
            return false;
        m_pellum->GetDXNewsLater(std::move(done));
        return true;
    }
    // The main window's clean-up, whatever fills it.
    void cleanUpSpots() override { emit m_s.cleanUpSpots(); }
    void setFocusCall(const QString &call) override { SetFocusCallSign(m_g, call); }
    // The rules' tracker actions reach the DX Tracker window that is loaded.
    spots::DXTrackerMeters *dxTracker() override
    {
        return m_s.dxTracker ? m_s.dxTracker() : nullptr;
    }
    void spotManagerToBack() override { emit m_s.spotManagerToBack(); }

private:
    StationServices &m_s;
    Globals &m_g;
    const std::shared_ptr<NimbrelProxy> m_web;
    const std::shared_ptr<DunmereProxy> m_tnc;
    calldata::PellumControl *const m_pellum;
};

// The alert mailer's hooks in the program: the web server (which may be
// missing) for the station service's mail, and the main window for the
// operator's warning.
class StationMailerHooks final : public spots::AlertMailer::Hooks
{
public:
    explicit StationMailerHooks(StationServices &s) : m_s(s), m_web(WebServer(s)) {}

    void postMessage(const QString &to, const QString &body) override
    {
        if (m_web)
            m_web->PostMessage(to, body);
    }
    // A failed alert mail is told without waiting (a rule pass or the pump
    // asked for it); the queue is tried again later, so one box stands at
    // a time.
    void mailFailed(const QString &text) override
    {
        if (m_mailBox)
            return;
        auto *box = NewProgramBox(qobject_cast<QWidget *>(m_s.parent()), QMessageBox::NoIcon,
                                  QStringLiteral("Velorin"), text);
        box->setWindowModality(Qt::NonModal);
        m_mailBox = box;
        box->show();
    }

private:
    StationServices &m_s;
    const std::shared_ptr<NimbrelProxy> m_web;
    QPointer<QMessageBox> m_mailBox;
};

// The intake's hooks in the program: the rule engine, the web and packet
// servers (either may be missing) and the callsign control.
class StationIntakeHooks final : public spots::SpotIntake::Hooks
{
public:
    StationIntakeHooks(Globals &g, spots::RuleEngine &rules, spots::AlertMailer &mailer,
                       calldata::PellumControl &pellum, std::shared_ptr<NimbrelProxy> web,
                       DunmereProxy *tnc)
        : m_g(g), m_rules(rules), m_mailer(mailer), m_pellum(pellum), m_web(std::move(web)),
          m_tnc(tnc), m_online(m_web ? ConnectionStateOf(m_web) : std::function<bool()>())
    {}

    void applyRules() override { m_rules.applySpotRules(); }
    void rebuildList() override { m_rules.listAfterStore(); }
    void getWebClusterSpots(const QString &address) override
    {
        if (m_web)
            m_web->GetWebClusterSpots(address);
    }
    void getSendoraSpots(const QString &address) override
    {
        if (m_web)
            m_web->GetSendoraSpots(address);
    }
    bool activeConnection() override { return m_online && m_online(); }
    void startConnectionTest() override
    {
        if (!m_web)
            return;
        m_web->SetWebConnectionStatus(true);
        m_web->TestWebConnection(m_g.PingHost, m_g.PingPort, m_g.PingLength, m_g.PingRequest);
    }
    void setWebConnectionStatus(bool connected) override
    {
        if (m_web)
            m_web->SetWebConnectionStatus(connected);
        m_pellum.SetWebConnectionStatus(connected);
    }
    void tncHold(bool hold) override
    {
        if (m_tnc)
            m_tnc->TNCHold(hold);
    }
    void sendAlertMail() override { m_mailer.send(); }

private:
    Globals &m_g;
    spots::RuleEngine &m_rules;
    spots::AlertMailer &m_mailer;
    calldata::PellumControl &m_pellum;
    const std::shared_ptr<NimbrelProxy> m_web;
    DunmereProxy *const m_tnc;
    const std::function<bool()> m_online;
};

// What an own spot reaches in the program, as the station is when it is
// sent: the Send DX Spot dialog, the servers and the rule engine (each may
// be missing), the callsign control and the spot list.
class StationSendSpotServices final : public spots::SendSpotServices
{
public:
    StationSendSpotServices(StationServices &s, Globals &g)
        : m_g(g), m_queues(s.alertQueues), m_dialog(s.sendSpotDialog), m_pellum(s.Pellum),
          m_lookups(s.spotLookups.get()), m_bandPlan(s.bandPlan.get()),
          m_spotListPath(g.SpotListDb), m_rules(s.ruleEngine.get()), m_web(WebServer(s)),
          m_tnc(PacketNodeServer(s)),
          m_online(m_web ? ConnectionStateOf(m_web) : std::function<bool()>())
    {}

    std::optional<spots::OwnSpotEntry> dialog() override
    {
        return m_dialog ? m_dialog() : std::nullopt;
    }
    bool activeConnection() override { return m_online && m_online(); }
    void telnetSend(const QString &text) override
    {
        if (m_web)
            m_web->TelnetSend(text);
    }
    void postMessage(const QString &to, const QString &message) override
    {
        if (m_web)
            m_web->PostMessage(to, message);
    }
    void sendTextToTnc(const QString &text) override
    {
        if (m_tnc)
            m_tnc->SendTextToTNC(text);
    }
    // The own spot's e-mail heads the alert mail queue; the spot pump sends
    // it once its connection test has answered.
    void sendAlertMail(const QString &text) override
    {
        m_queues.queueMailFirst(text + QStringLiteral("\r\n"));
        m_queues.sendMailAfterTest();
    }
    void pushSpotToPhone(const QString &text) override
    {
        if (m_rules)
            m_rules->pushSpotToPhone(text);
    }
    void applyRules() override
    {
        if (!m_rules)
            return;
        m_rules->loadActiveRules();
        m_rules->applySpotRules();
    }
    void setFocusCall(const QString &call) override { SetFocusCallSign(m_g, call); }
    calldata::PellumControl *pellum() override { return m_pellum; }
    spots::SpotLookups *lookups() override { return m_lookups; }
    const BandPlanIndex *bandPlan() override { return m_bandPlan ? &m_bandPlan->index() : nullptr; }
    QString spotListPath() override { return m_spotListPath; }

private:
    Globals &m_g;
    AlertQueues &m_queues;
    const std::function<std::optional<spots::OwnSpotEntry>()> m_dialog;
    calldata::PellumControl *const m_pellum;
    spots::SpotLookups *const m_lookups;
    StoredBandPlan *const m_bandPlan;
    const QString m_spotListPath;
    spots::RuleEngine *const m_rules;
    const std::shared_ptr<NimbrelProxy> m_web;
    const std::shared_ptr<DunmereProxy> m_tnc;
    const std::function<bool()> m_online;
};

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
    s.alertMailer = std::make_unique<spots::AlertMailer>(g, s.alertQueues,
                                                         std::make_unique<StationMailerHooks>(s));
    s.ruleEngine = std::make_unique<spots::RuleEngine>(g, filter, s.alertQueues,
                                                       std::make_unique<StationRuleHooks>(s, g));
    s.ruleEngine->loadActiveRules();
    // Passes wait for the first list.
    s.ruleEngine->buildSpotListQuery(g.SpotGrid.order());
}

void StartSpotIntake(StationServices &s, Globals &g, const QuickFilterState &filter,
                     InternetState &internet)
{
    if (s.spotIntake || !s.Pellum)
        return;
    s.bandPlan = std::make_unique<StoredBandPlan>(g);
    const QString lotwUsers =
        QFileInfo(g.SpotListDb).absolutePath() + QStringLiteral("/LoTWUsers.db");
    s.spotLookups = std::make_unique<spots::PellumSpotLookups>(
        *s.Pellum,
        [&g] {
            return spots::PellumSpotLookups::Location{g.MyLatitude.toDouble(),
                                                      g.MyLongitude.toDouble()};
        },
        lotwUsers, g.ShowBio);
    auto store =
        std::make_unique<spots::SpotStore>(g.SpotListDb, g.SpotterDistanceDb, s.bandPlan.get());

    std::shared_ptr<NimbrelProxy> web = WebServer(s);
    std::shared_ptr<DunmereProxy> tnc = PacketNodeServer(s);
    StartRuleEngine(s, g, filter);

    s.spotIntake = std::make_unique<spots::SpotIntake>(
        g, internet, std::move(store), *s.spotLookups, *s.ruleEngine,
        std::make_unique<StationIntakeHooks>(g, *s.ruleEngine, *s.alertMailer, *s.Pellum, web,
                                             tnc.get()));
    spots::SpotIntake *intake = s.spotIntake.get();
    QObject::connect(&s.alertQueues, &AlertQueues::mailWaiting, intake,
                     &spots::SpotIntake::mailWaiting);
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

std::shared_ptr<spots::SendSpotServices> SendSpotServicesFor(StationServices &s, Globals &g)
{
    return std::make_shared<StationSendSpotServices>(s, g);
}

std::shared_ptr<spots::SpotSending> SpotSendingOf(StationServices &s, Globals &g)
{
    class StationSpotSending final : public spots::SpotSending
    {
    public:
        StationSpotSending(StationServices &s, Globals &g) : m_s(s), m_g(g) {}
        std::shared_ptr<spots::SendSpotServices> sendSpotServices() override
        {
            return SendSpotServicesFor(m_s, m_g);
        }

    private:
        StationServices &m_s;
        Globals &m_g;
    };
    return std::make_shared<StationSpotSending>(s, g);
}

} // namespace velorin
