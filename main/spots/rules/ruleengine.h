#pragma once

#include "main/core/hookmembers.h"
#include "main/spots/rules/dxtrackermeters.h"
#include "main/spots/rules/rulerecord.h"
#include "main/spots/rules/spotalerts.h"
#include "main/spots/rules/spotlistbuilder.h"
#include "main/spots/rules/spotwalk.h"
#include "main/spots/rules/watchscan.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <QSqlDatabase>
#include <atomic>
#include <functional>
#include <memory>

namespace velorin {
struct Globals;
class DbConnection;
} // namespace velorin

namespace velorin::spots {

// The notify rules of the spot manager: loads the active profile, runs rule
// passes off the window thread (one at a time; a pass asked for meanwhile
// runs once the current one ends) and hands their results to the global
// queues, the servers and the radio.
class RuleEngine : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<bool()> spotManagerLoaded; // passes wait while it answers false
        std::function<bool()> activeConnection;
        std::function<void(const QString &line)> sendTextToTnc;
        std::function<void(const QString &address, const QString &body)> postMessage;
        std::function<SpotterFacts(const QString &spotter, const QString &dx)> spotterFacts;
        std::function<QString(const QString &dx)> photo;
        std::function<QString(const QString &dx)> abbreviation;
        // The latest DX news bulletin, handed over later on the window thread.
        std::function<void(std::function<void(const QString &news)> done)> dxNewsLater;
        std::function<void()> cleanUpSpots; // the main window's spot clean-up
        std::function<void(const QString &call)> setFocusCall;
        // The loaded DX Tracker window, or none.
        std::function<DXTrackerMeters *()> dxTracker;
        // Sends the spot manager window to the back (the tracker comes forward).
        std::function<void()> spotManagerToBack;
        // Sends one alert mail by SMTP; "ok" or why it failed. Runs off the
        // window thread.
        std::function<QString(const QString &to, const QString &subject, const QString &body)>
            sendMail;
        std::function<void(const QString &text)> mailFailed; // tells the operator
        using Members = MemberList<&Hooks::spotManagerLoaded, &Hooks::activeConnection,
                                   &Hooks::sendTextToTnc, &Hooks::postMessage, &Hooks::spotterFacts,
                                   &Hooks::photo, &Hooks::abbreviation, &Hooks::dxNewsLater,
                                   &Hooks::cleanUpSpots, &Hooks::setFocusCall, &Hooks::dxTracker,
                                   &Hooks::spotManagerToBack, &Hooks::sendMail, &Hooks::mailFailed>;
        using Optional = MemberList<
            // Empty: the SMTP client of the mail settings.
            &Hooks::sendMail>;
    };

    // The list follows `filter`, which outlives the engine.
    RuleEngine(Globals &g, const QuickFilterState &filter, Hooks hooks, QObject *parent = nullptr);
    ~RuleEngine() override;

    // Reads the rules of CurrentRuleProfile into the active rule table.
    void loadActiveRules();
    const ActiveRuleTable &activeRules() const { return m_rules; }

    // Starts a pass (ApplySpotRules). Returns false when an entry check ended it.
    bool applySpotRules();
    bool running() const { return m_watcher != nullptr || m_newsBusy; }
    // Ends a running pass at its next spot, leaving the spot list as it was.
    void cancel() { m_cancel = true; }

    // The spot list query of the current order and filters, handed on in
    // the builder's `built`; a pass that completes builds it again.
    SpotListQuery buildSpotListQuery(int orderCode) { return m_spotList.build(orderCode); }
    // The list after spots were stored: at once, or with the end of the
    // pass that runs over them.
    void listAfterStore();
    SpotListBuilder &spotList() { return m_spotList; }
    // The window thread's connection to the spot list on which the list
    // query is valid (the award work tables live on it).
    QSqlDatabase spotListConnection() { return m_spotList.connection(); }

    // Hands AlertMailQueue to the mail: through the station service when
    // MailHost names it, else by SMTP off the window thread. The queue keeps
    // what was not sent.
    void sendAlertMail();
    // One phone push for an alert text of "|"-separated fields.
    void pushSpotToPhone(const QString &alert);

    // For tests and the bench: the last pass's outcome.
    const RulePassOutcome &lastOutcome() const { return m_last; }

signals:
    void passFinished(bool completed);
    void alertMailFinished(bool sent);
    // The Awards panel's tab count, after a list built with its filter.
    void awardCounted(const QString &award, const QString &countText);

private:
    void start();
    void finish();
    void apply(const RulePassOutcome &o);
    void applyTracker(const RulePassOutcome &o, DXTrackerMeters *tracker);
    QString bulletinFor();
    bool bulletinWanted() const;
    QString bulletinPath() const;
    bool bulletinStale() const;
    bool storeBulletin(const QString &news);
    bool fetchBulletinFirst();

    Globals &m_g;
    Hooks m_hooks;
    ActiveRuleTable m_rules;
    std::unique_ptr<QFutureWatcher<RulePassOutcome>> m_watcher;
    std::atomic_bool m_cancel{false};
    bool m_again = false;
    bool m_mailBusy = false;
    bool m_newsBusy = false;
    QDateTime m_newsTried; // the last fetch of the bulletin
    SpotListBuilder m_spotList;
    RulePassOutcome m_last;
};

} // namespace velorin::spots
