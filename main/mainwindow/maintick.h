#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "main/core/globals.h"
#include "main/core/timezones.h"
#include "main/mainwindow/startuphooks.h"

namespace velorin {

class InternetState;
class MainStatusBar;

// What the tick asks of the main window.
class MainTickLinks
{
public:
    virtual ~MainTickLinks() = default;
    // One step of the reopening; false when no window was left to open.
    virtual bool reopenStep() = 0;
    virtual void closeSplash() = 0;
    // A warning box titled "Velorin"; the tick goes on without waiting for
    // its OK.
    virtual void warn(const QString &text) = 0;
    // The caption and the form name of the window the operator works in.
    virtual QString activeCaption() = 0;
    virtual QString activeFormName() = 0;
};

// The tick's clocks; replaceable in tests.
class TickClock
{
public:
    virtual ~TickClock() = default;
    virtual QDateTime now() const;
    // The second of now(), without the local date and time worked out: most
    // ticks fall within the second of the last.
    virtual qint64 epochSecond() const;
    // Seconds on a clock that never jumps (midnight, clock changes); the
    // radio retry time is counted on it.
    virtual qint64 monotonicSeconds() const;
};

// The frequency pane's text for the current radio, the frequencies in the
// operator's style.
QString FrequencyPaneText(RadioFrequency frequency, bool splitOn, RadioFrequency split,
                          const QString &mode, int style);

// The main window's tick: the panes, the radio retry, the clock step, the
// deferred opens, the start-up completion and the reopening of last run's
// windows, one step each when its condition holds.
class MainTick : public QObject
{
    Q_OBJECT

public:
    // The tick's own variables.
    struct State
    {
        bool bNoTimer = true;
        bool bWasActivated = false;
        bool bRadioIniting = false;
        bool bRigFault = false;
        // The fldigi link finds fldigi silent: the radio pane says so.
        bool bFldigiSilent = false;
        qint64 lRigRetryAt = 0; // on monotonicSeconds
        int vRigRetryCount = 0; // failed set-ups in a row
        // Ticks in a row with a radio chosen that neither sets it up nor
        // has it online; a failed set-up starts them again, or the ticks
        // that wait out the retry delay would bring the question after two
        // failures.
        int vRigIdleCount = 0;
        bool bRemote = false;
        bool bRigOK = false, bWebOK = false, bTNCOK = false;
        bool bRigOKPending = false;
        bool bServersConfirmed = false;
        bool bStartupPending = false;
        bool ReopenPending = false;
        // A reopened window is being built: a tick its construction lets run
        // does not open the next one.
        bool bWindowLoading = false;
        bool bStartLogEdit = false;
        // Connection states the status panes show.
        bool bTelnetOpen = false;
        qint64 vLastSecond = -1;
        std::optional<int> lastUtcOffsetSeconds; // the local offset the clock last saw
        int lLastFlashSecond = 0;
        bool bExpressDone = false;
        bool bSpokeHour = false, bSpokeHalfHour = false, bPropagationShown = false;
        RadioFrequency lLastSpokenFreq = 0, lLastSpokenSplit = 0;
        QString sLastActiveCaption, sLastActiveValue, sLastSpokenRig;
        // The focus call last shown in the caption and passed on.
        QString sLastFocusCall;
        QDateTime LastBackupOffer;
        // Deferred opens: flag and tick counter.
        struct Request
        {
            bool pending = false;
            int ticks = 0;
        };
        Request bOpenMap, bOpenRTTY, bOpenTuner, bOpenLog, bOpenInstant, bOpenDXSM;
        // MixW starts on the next tick.
        Request bRunMixW;
        int commandStateTicks = 0;
    };

    MainTick(Globals &g, InternetState &internet, MainStatusBar &bar, const StartupHooks &hooks,
             std::unique_ptr<MainTickLinks> links);

    // The window's links and the clock; a test may put its own in their place.
    MainTickLinks &links() { return *m_links; }
    std::unique_ptr<MainTickLinks> replaceLinks(std::unique_ptr<MainTickLinks> links);
    TickClock &clock() { return *m_clock; }
    void setClock(std::unique_ptr<TickClock> clock);

    State s;

    static qint64 SteadySeconds();

    // The timer handler.
    void Timer1_Timer();
    // A step of the start (its completion, the reopening of last run's
    // windows) can run now: the next tick need not wait for the timer.
    bool startStepWaiting() const;
    // The packet-node server has answered: the TNC's port is to open once
    // the station is ready.
    void packetNodeAnswered() { m_tncPortPending = true; }
    bool tncPortPending() const { return m_tncPortPending; }
    // The web server has finished the dial-up or connection step: the
    // station is ready whatever the step found.
    void dialUpDone();

signals:
    // Opens a window by its opener's name.
    void openWindow(const QString &opener);
    // Opens the help at a topic (express set-up closed without Done).
    void showHelp(const QString &topic);
    // Closes the loaded label designer (labels for a Dymo printer are not
    // laid out there).
    void closeLabelDesigner();
    // Starts the MixW program (a deferred request of the bars).
    void runMixW();
    // Refreshes the command bars' states (once a second).
    void refreshCommandStates();
    // What the web server is to take the internet connection for (before
    // the program goes online at start).
    void webConnectionStatus(bool connected);

private:
    void MainTickBody();
    bool expressSetupStep();
    bool expressSettingsAllow() const;
    void deferredOpens();
    void bandSpotterFocus();
    void radioPane();
    void startRigSetUp();
    void rigSetUpDone(const QString &iface, const QString &letter, int result);
    void armRigRetry();
    void frequencyPane();
    void spokenSteps();
    void speak(const QString &text);
    bool rigStatusSpoken() const;
    void clockStep(const QDateTime &now);
    void packetNodeStep();
    void focusCallStep();
    QString setting(const QString &key, const QString &def = {}) const;
    qint32 logPreferred() const;
    void radioStep(RadioTickStep step);
    void radioConfirmation();
    void startupCompletion();
    void serversConfirmed();

    Globals &m_g;
    InternetState &m_internet;
    MainStatusBar &m_bar;
    const StartupHooks &m_hooks;
    std::unique_ptr<MainTickLinks> m_links;
    std::unique_ptr<TickClock> m_clock;
    // The settings the tick read, by key as spelled here, until the store
    // changes: no look-up in the file every tick.
    mutable QHash<QString, QString> m_settingCache;
    mutable quint64 m_settingRevision = 0;
    mutable const SettingsStore *m_settingStore = nullptr;
    struct ExpressSettings
    {
        const SettingsStore *store;
        quint64 revision;
        bool allow;
    };
    mutable std::optional<ExpressSettings> m_express;
    // A step is waiting on the operator in a box of its own.
    bool m_inTick = false;
    // The clock panes' texts for the minute (UTC), the local offset and the
    // local-time choice they were made for.
    struct ClockPanes
    {
        struct Key
        {
            qint64 minute;
            int offset;
            bool local;
            bool operator==(const Key &) const = default;
        };
        Key key;
        QString time, date;
    };
    std::optional<ClockPanes> m_clockPanes;
    // The radio set-up's steps queued to the event loop go with the tick.
    QObject m_steps;
    bool m_rigSetUpQueued = false;
    bool m_tncPortPending = false;
    // The frequency pane's text and what it was made from: the tick makes
    // it again only when the radio's values or the format changed.
    struct FrequencyPane
    {
        qint32 frequency = 0;
        bool splitOn = false;
        qint32 split = 0;
        QString mode;
        int style = 0;
        QString text;
        bool sameSource(const FrequencyPane &o) const
        {
            return frequency == o.frequency && splitOn == o.splitOn && split == o.split &&
                   mode == o.mode && style == o.style;
        }
    };
    FrequencyPane m_frequencyPane;
};

} // namespace velorin
