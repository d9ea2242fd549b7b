#pragma once

#include "main/spots/rules/dxtrackermeters.h"
#include "main/spots/rules/loadedrules.h"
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
class AlertQueues;
class DbConnection;
} // namespace velorin

namespace velorin::spots {

// The notify rules of the spot manager: loads the active profile, runs rule
// passes off the window thread (one at a time; a pass asked for meanwhile
// runs once the current one ends) and hands their results to the alert
// queues, the servers and the radio.
class RuleEngine : public QObject, public LoadedRules
{
    Q_OBJECT

public:
    class Hooks
    {
    public:
        virtual ~Hooks() = default;
        virtual bool spotManagerLoaded() = 0; // passes wait while it answers false
        virtual bool activeConnection() = 0;
        virtual void sendTextToTnc(const QString &line) = 0;
        virtual void postMessage(const QString &address, const QString &body) = 0;
        virtual SpotterFacts spotterFacts(const QString &spotter, const QString &dx) = 0;
        virtual QString photo(const QString &dx) = 0;
        virtual QString abbreviation(const QString &dx) = 0;
        // The latest DX news bulletin, handed over later on the window
        // thread; false (and `done` never called) without a news service.
        virtual bool dxNewsLater(std::function<void(const QString &news)> done) = 0;
        virtual void cleanUpSpots() = 0; // the main window's spot clean-up
        virtual void setFocusCall(const QString &call) = 0;
        // The loaded DX Tracker window, or none.
        virtual DXTrackerMeters *dxTracker() = 0;
        // Sends the spot manager window to the back (the tracker comes forward).
        virtual void spotManagerToBack() = 0;
    };

    // The list follows `filter`; the alerts go to `queues`. Both outlive
    // the engine.
    RuleEngine(Globals &g, const QuickFilterState &filter, AlertQueues &queues,
               std::unique_ptr<Hooks> hooks, QObject *parent = nullptr);
    ~RuleEngine() override;

    // Reads the rules of CurrentRuleProfile into the active rule table;
    // the reason when they could not be read, else empty.
    QString loadActiveRules();
    const ActiveRuleTable &activeRules() const { return m_rules; }
    // Once read, an empty rule table is a loaded one too: pages then go on
    // with no rule to match.
    bool rulesLoaded() const override { return m_rulesRead; }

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

    // One phone push for an alert text of "|"-separated fields.
    void pushSpotToPhone(const QString &alert);

    // For tests and the bench: the last pass's outcome.
    const RulePassOutcome &lastOutcome() const { return m_last; }

signals:
    void passFinished(bool completed, bool heldBack);
    // The Awards panel's tab count, after a list built with its filter.
    void awardCounted(const QString &award, const QString &countText);
    // Cluster lines a pass chose for outside programs.
    void externalSpotLines(const QString &lines);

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
    AlertQueues &m_queues;
    const std::unique_ptr<Hooks> m_hooks;
    ActiveRuleTable m_rules;
    bool m_rulesRead = false;
    std::unique_ptr<QFutureWatcher<RulePassOutcome>> m_watcher;
    std::atomic_bool m_cancel{false};
    bool m_again = false;
    bool m_newsBusy = false;
    QDateTime m_newsTried; // the last fetch of the bulletin
    QString m_unsavedNews; // a fetched bulletin its file could not keep
    SpotListBuilder m_spotList;
    RulePassOutcome m_last;
};

} // namespace velorin::spots
