#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "main/core/globals.h"
#include "main/core/hookmembers.h"
#include "main/core/timezones.h"
#include "main/mainwindow/startuphooks.h"

namespace velorin {

class MainStatusBar;

// The frequency pane's text for the current radio.
QString FrequencyPaneText(RadioFrequency frequency, bool splitOn, RadioFrequency split,
                          const QString &mode, int style = 0);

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
        int vRigRetryCount = 0;
        bool bRemote = false;
        bool bRigOK = false, bWebOK = false, bTNCOK = false;
        bool bRigOKPending = false;
        bool bServersConfirmed = false;
        bool bStartupPending = false;
        bool ReopenPending = false;
        bool bStartLogEdit = false;
        // Connection states the status panes show.
        bool bTelnetOpen = false;
        bool bTNCPortOnline = false;
        bool bNodeConnected = false;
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

    MainTick(Globals &g, MainStatusBar &bar, const StartupHooks &hooks);

    State s;

    // Opens a window by its opener's name.
    std::function<void(const QString &opener)> openWindow;
    // One step of the reopening; false when no window was left to open.
    std::function<bool()> reopenStep;
    std::function<void()> closeSplash;
    // A warning the operator confirms (a message box titled "Velorin").
    std::function<void(const QString &text)> warn;
    // Opens the help at a topic (express set-up closed without Done).
    std::function<void(const QString &topic)> showHelp;
    // Closes the loaded label designer (labels for a Dymo printer are not
    // laid out there).
    std::function<void()> closeLabelDesigner;
    // Starts the MixW program (a deferred request of the bars).
    std::function<void()> runMixW;
    // Refreshes the command bars' states (once a second).
    std::function<void()> refreshCommandStates;
    // The caption and the form name of the window the operator works in.
    std::function<QString()> activeCaption;
    std::function<QString()> activeFormName;
    // The clock (replaceable in tests).
    std::function<QDateTime()> now = [] { return CurrentLocalDateTime(); };
    // Seconds on a clock that never jumps (midnight, clock changes); the
    // radio retry time is counted on it.
    std::function<qint64()> monotonicSeconds = SteadySeconds;
    using Members =
        MemberList<&MainTick::openWindow, &MainTick::reopenStep, &MainTick::closeSplash,
                   &MainTick::warn, &MainTick::showHelp, &MainTick::closeLabelDesigner,
                   &MainTick::runMixW, &MainTick::refreshCommandStates, &MainTick::activeCaption,
                   &MainTick::activeFormName, &MainTick::now, &MainTick::monotonicSeconds>;
    static qint64 SteadySeconds();

    // The timer handler.
    void Timer1_Timer();
    // A step of the start (its completion, the reopening of last run's
    // windows) can run now: the next tick need not wait for the timer.
    bool startStepWaiting() const;

signals:
    // What the web server is to take the internet connection for (before
    // the program goes online at start).
    void webConnectionStatus(bool connected);

private:
    void MainTickBody();
    bool expressSetupStep();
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
    void showLogUpdate();
    void radioConfirmation();
    void startupCompletion();
    void serversConfirmed();

    Globals &m_g;
    MainStatusBar &m_bar;
    const StartupHooks &m_hooks;
    // The settings the tick read, by key as spelled here, until the store
    // changes: no look-up in the file every tick.
    mutable QHash<QString, QString> m_settingCache;
    mutable quint64 m_settingRevision = 0;
    mutable const SettingsStore *m_settingStore = nullptr;
    // The radio set-up's steps queued to the event loop go with the tick.
    QObject m_steps;
    bool m_rigSetUpQueued = false;
};

} // namespace velorin
