#pragma once

#include "main/spots/rules/rulerecord.h"
#include "main/spots/rules/spotalerts.h"
#include "main/spots/rules/spotlistquery.h"
#include "main/spots/rules/spotwalk.h"

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

namespace velorin {
struct Globals;
}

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
        std::function<QString()> dxNews; // the latest DX news bulletin
        std::function<void()> cleanUpSpots;
        std::function<void(const QString &call)> setFocusCall;
        std::function<void(const TrackerMark &mark)> trackerSetMe;
        // Sends one alert mail by SMTP; "ok" or why it failed. Runs off the
        // window thread.
        std::function<QString(const QString &to, const QString &subject, const QString &body)>
            sendMail;
        std::function<void(const QString &text)> mailFailed; // tells the operator
    };

    RuleEngine(Globals &g, Hooks hooks, QObject *parent = nullptr);
    ~RuleEngine() override;

    // Reads the rules of CurrentRuleProfile into the active rule table.
    void loadActiveRules();
    const ActiveRuleTable &activeRules() const { return m_rules; }

    // Starts a pass (ApplySpotRules). Returns false when an entry check ended it.
    bool applySpotRules();
    bool running() const { return m_watcher != nullptr; }
    // Ends a running pass at its next spot, leaving the spot list as it was.
    void cancel() { m_cancel = true; }

    // The spot list query of the current order and filters; the result is
    // kept in SpotListQuery and GridIndex.
    SpotListQuery buildSpotListQuery(int orderCode);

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

private:
    void start();
    void finish();
    void apply(const RulePassOutcome &o);
    QString bulletinFor();

    Globals &m_g;
    Hooks m_hooks;
    ActiveRuleTable m_rules;
    std::unique_ptr<QFutureWatcher<RulePassOutcome>> m_watcher;
    std::atomic_bool m_cancel{false};
    bool m_again = false;
    bool m_mailBusy = false;
    RulePassOutcome m_last;
};

} // namespace velorin::spots
