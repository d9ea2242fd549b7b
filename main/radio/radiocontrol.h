#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "main/core/frequency.h"
#include "main/core/hookmembers.h"
#include "main/core/storedbandplan.h"
#include "main/mainwindow/startuphooks.h"
#include "main/radio/radiowindow.h"
#include "main/radio/rigdesk.h"

class TavrixProxy;
class QTimer;
class QKeyEvent;

namespace velorin {
struct Globals;
class OwnKeyPresses;
} // namespace velorin

namespace velorin::radio {

// A contact a linked program logged, as the log record is made from it.
struct LinkedLogRecord
{
    QString call;
    QString txFrequencyHz; // empty: stored as 0
    QString rxFrequencyHz;
    QString bandSource;
    QString mode;
    QString rstSent, rstReceived;
    QString time, date;
    QString name;
    QString comment, qth, county, iota;
};

// What the radio control asks of the parts built elsewhere.
class RadioControlLinks
{
public:
    virtual ~RadioControlLinks() = default;
    // Makes the contact; returns its result code (1000: call refused),
    // nothing when nothing here logs contacts.
    virtual std::optional<qint32> createLogRecord(const LinkedLogRecord &record) = 0;
    // The phone link: true when the text went to a connected phone.
    virtual bool pushToPhone(const QString &text) = 0;
    // A phone link that wants the radio's S-meter readings.
    virtual bool phoneMeterWanted() = 0;
    // The VoIP link of a remote station.
    virtual void connectVoIP() = 0;
    virtual bool voipLineBusy() = 0;
    virtual void hangUpVoIP() = 0;
    // Speech and pop-ups of the main window; a state message answers false
    // when no pop-up shows it.
    virtual void voicePurge() = 0;
    virtual void speakRigMode(const QString &mode) = 0;
    virtual void speakBearing(qint16 bearing) = 0;
    virtual bool popStateMessage(const QString &text) = 0;
    // The bearing from the station to a call's entity.
    virtual std::optional<double> bearingToCall(const QString &call) = 0;
    // Whether the log window is open.
    virtual bool logWindowOpen() = 0;
    // The open log window's start time: held at this minute for a linked
    // program's focus call, and taken (the hold ends) by its contact as
    // "HHMM", empty when none is held.
    virtual void holdLogStart() = 0;
    virtual QString takeLogStart() = 0;
    // Spot manager grid for the telephone keys: open, and move (1 last,
    // 2 next, 3 previous, 4 first).
    virtual bool spotManagerOpen() = 0;
    virtual void moveSpotGrid(int move) = 0;
    // Context help for the active window (plain F1 with the help key on).
    virtual void contextHelp() = 0;
    // The own spot (Ctrl+S) and the MixW start (Ctrl+M).
    virtual void sendSpot() = 0;
    virtual void runMixW() = 0;
    // The rotor-not-responding prompt; it clears bRotorError when it closes.
    // False when there is none (the error then shows as a state message).
    virtual bool rotorErrorPrompt() = 0;
    // The caption of the active window ("Morse Code" keeps its own speeds).
    virtual QString activeWindowCaption() = 0;
};

// The main window's radio control: the current radio on the shared radio
// server, its events, direct tuning, set-up, keying and rotor ports, radio
// selection, the shared keyboard and the stored messages. Runs on the
// window thread; calls whose answer is not used go out without waiting.
struct KeyHandlers;
class RadioControl;

// The control's key handlers for a window; they pass every key once the
// control is gone.
KeyHandlers KeyHandlersOf(RadioControl *control);

class RadioControl : public QObject
{
    Q_OBJECT

public:
    RadioControl(Globals &g, std::unique_ptr<RadioWindow> window,
                 std::unique_ptr<RadioControlLinks> links);
    ~RadioControl() override;

    // Binds the event sink to the shared server (empty: no server).
    void setServer(std::shared_ptr<TavrixProxy> server);
    TavrixProxy *server() const { return m_rig.get(); }
    // What the windows handed the radio control ask of the current radio.
    RigDesk &requests() { return m_desk; }
    // The operator's own spot, as Ctrl+S sends it, for the windows that offer it.
    void sendOwnSpot() { m_links->sendSpot(); }

    // The spot list database for ResetSpotTested (the global one by default).
    QString spotListPath;

    // --- Current radio ---
    void AssignCurrentRig(const QString &letter);

    // --- Frequency and mode events ---
    void cmnTavrix_NewFrequency(qint32 frequency);
    // A reported frequency as shown: in the RTTY mode on an RTTY segment, or
    // with a modem window open, moved by the RTTY offset.
    qint32 ShownFrequency(qint32 reported);
    // The band plan's mode at a frequency ("RTTY", "CW", ...; "UNK" outside it).
    QString BandPlanMode(qint32 frequency) { return lookupBandPlan(frequency); }
    // The band plan, read at its first use.
    const BandPlanIndex &bandPlan();
    // The current radio's rig-table cell and its CW sideband answer ("N":
    // not the upper sideband); empty without a server or on a failed call.
    QString CurrentRigData(qint16 column);
    QString GetRigCWUSB();
    void cmnTavrix_NewSplitFrequency(qint32 frequency);
    void cmnTavrix_RigFault(qint16 value);
    void cmnTavrix_RigStatus(const QString &value);
    void SetMode();
    void FindMode();
    void SetBw();
    qint16 SetEDSP(qint16 bandwidth, const QString &mode);
    void GetSignalLevel();
    qint16 GetMode();
    qint16 GetCWPitch() const;
    void SignalModeChange(const QString &mode);
    // The text link: a frequency poked as text by another program.
    void SetLinkText(const QString &text);
    QString linkText() const { return m_linkText; }

    // --- Direct tuning ---
    void SetFrequencyDirect(qint32 frequency);
    // A frequency held back while a contact ran belongs to the call that
    // waited with it: once the log window has asked about that call, it goes.
    void DropParkedFrequency();
    void SetFrequencyOnly(qint32 frequency);
    void SetSplitFrequencyDirect(qint32 frequency);
    // The same with the second receiver left off, whatever the setting says
    // (a phone works the split on one receiver).
    void SetSplitFrequencyOneReceiver(qint32 frequency);
    void SetSplitFrequencyOnly(qint32 frequency);
    qint16 HandleSplitKey(qint16 keyCode, qint16 shift);
    void ApplyCommandTuning();
    qint16 CheckForDualRX();
    bool bRetuneRequested = false;

    // --- Radio server set-up ---
    qint16 SetUpRig();
    // What CW keying takes of the station settings (own call, sidetone, the
    // set-up's and the fast CW interval, Farnsworth spacing): at every
    // set-up, and when no radio is chosen, so CW keys all the same.
    void PassCwSettings();
    // The current radio's CW pitch to the server (after a good set-up).
    void SendPassiveCwPitch();
    // The server has confirmed the chosen radio: its CW pitch and PTT port.
    void RadioConfirmed();
    // Asks the server for the radio's mode; the answer comes as its event.
    void RequestMode();

    // --- Keying, PTT, WinKeyer and rotor ports ---
    void SetCWPort();
    void SetWinKeyerPort();
    void SetPTTPort();
    bool SetRotorPort(qint16 rotor);
    bool SetRigComm(bool on);
    void RigKeyDown();
    void RigKeyUp();
    void SetPTT(bool transmit);
    void ToneOff();
    void cmnTavrix_NewCWSpeed(qint32 speed);
    bool bPTT = false;

    // --- Radio selection and toolbar ---
    void RadioSelect(const QString &radio);
    void UpdateRigToolbar(const QString &letter);
    void SetRXFreqOffset(qint32 hz);
    void setTXFreqOffset(qint32 hz);
    // The toolbar's command ids 1064..1068; true when the id was one of them.
    bool radioCommand(int commandId);
    QString sVoIPExtension;

    // --- Radio server events ---
    void cmnTavrix_CWDone();
    void cmnTavrix_NewCWBuffer(qint32 count);
    void cmnTavrix_NewCWPitch(qint16 pitch);
    void cmnTavrix_SendMacro(qint32 which);
    void cmnTavrix_RigSplit(qint16 value);
    void cmnTavrix_RigSignalStrength(qint16 value);
    void cmnTavrix_RigMode(const QString &mode);
    void cmnTavrix_TavrixOK(bool status);
    void cmnTavrix_RigCheckEXETimeout();
    void cmnTavrix_RotorPosition(qint16 bearing);
    void cmnTavrix_RotorStatus(bool fault, const QString &message);
    void cmnTavrix_CWCharacterSent(const QString &cw);
    void cmnTavrix_CWSending(bool keyDown);
    void cmnTavrix_NewLogRecordPlus(const QStringList &fields);
    void cmnTavrix_NewLogRecordPlusSplit(const QStringList &fields);
    void cmnTavrix_NewDXFocus(const QString &call);
    void cmnTavrix_MixWClosed();
    void cmnTavrix_MixWMode(const QString &mode);
    void cmnTavrix_TelnetState(const QString &state);
    void cmnTavrix_TAPIControl(const QString &message);
    void cmnTavrix_WinKeyerStatus(qint32 status);
    void cmnTavrix_RigStatusAfterInit(bool status);
    void ApplyNewDXFocus(const QString &call);
    void ResetSpotTested(const QString &call);
    // One of the main tick's radio steps.
    void mainTickStep(RadioTickStep step);

    qint32 lCWBufferCount = 0;
    // The radio's CW pitch as the server last reported it (its code, 300 Hz
    // plus 3 Hz a step); none since the radio was chosen.
    std::optional<qint16> iCWPitch;
    bool bCWSending = false;
    // The tick waits to release the spot hold after CW (cleared when the
    // Morse window is activated).
    bool bCWOffWaiting = false;
    bool bGotNewDXFocus = false;
    QString sNewDXFocusCall;
    QString sRadioBeforeMixW;
    QString sLastRigMode;
    bool bModeToSpeak = false;
    QString sSplitAnnounced;
    qint16 iRotorBearing = 0;
    bool bRotorError = false;
    QString sRotorMessage;
    bool bTelephoneCW = false;
    QString sMeterRaw, sMeterScaled;
    QString sMeterMin, sMeterMax, sMeterAverage;
    qint32 lMeterCount = 0;
    // Wide enough for a window the poster never empties (the station offline).
    qint64 iMeterSum = 0;
    QString sLiveDXCall;
    // The last CW activity; the hang time left counts from it (HangSecondsLeft).
    QDateTime vCWTimer;

    // --- Keyboard and messages ---
    qint16 HandleFunctionKey(qint16 &keyCode, qint16 shift);
    qint16 HandleGlobalKey(qint16 &keyCode, qint16 shift);
    qint16 HandleMessageKey(qint16 &keyCode, qint16 shift);
    // Whether CW sent now reaches a keyer (the radio server's answer for the
    // chosen radio: its WinKeyer, keying line or own keyer).
    bool cwKeyerReady() const;
    qint16 SendCWMacro(qint16 message, qint16 shift);
    // Voice message `message`, or why it plays nothing.
    void playVoice(qint16 message);
    // A window's key events through the shared handlers; true when used.
    bool keyPressed(const QKeyEvent &event);
    // A key press through the function-key handler alone, for the windows
    // that hand their keys to it without the split keys; true when used.
    bool functionKeyPressed(const QKeyEvent &event);
    bool keyReleased(const QKeyEvent &event);
    // The main window's message and log items (F1..F9 with or without Shift,
    // F12), for a window whose keys stop at its own canvas and so never
    // reach the main window; true when used.
    bool messageItemKey(const QKeyEvent &event);
    // The stored CW text of message 1..10, empty otherwise.
    QString storedMessage(qint16 message) const;

    // --- Antennas and rotor by band ---
    qint16 InitRadioRotorAntennas(const QString &band);

    // The main window's own radio state.
    bool bFirstReport = true;
    bool bDualRxRecheckOwed = false; // the spectrum window chose a receiver
    QString sLastBand;
    // The 1 ms timer through which outside programs learn of changes.
    QTimer *TimerForExt() const { return m_timerForExt; }

signals:
    // A change of frequency, split or mode for outside programs.
    void externalChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void splitFrequencyDirect(qint32 frequency, bool dualReceiver);
    bool activated() const;
    void enableTimerForExt();
    QString lookupBandPlan(qint32 frequency);
    qint32 rttyOffsetSteps() const;
    void ApplyPendingRadioRequests();
    void followBand(qint32 frequency, bool switchRelay);
    void scheduleRetry();
    void releaseCwHold();
    void rotorTickStep();
    void selectSetup(const QString &letter, const QString &traceText);
    void warn(const QString &text);
    void portConflict(const QString &text);
    // A serial port the server's list leaves out that is there all the same.
    bool unlistedSerialPortThere(const QString &port);
    void logRecord(const QStringList &fields, bool split);
    void rotorTowardsFocus(qint16 shift, qint16 &result);
    void changeMessageSpeed(bool raise);
    void sendEscape();
    void stopVoice();
    // Why a message key sent nothing; each reason is told once a radio
    // set-up, after the key's handling (never inside a server event).
    enum class MessageRefusal { NoRadio, RadioSilent, NoKeyer, EmptyMessage, NoRecording };
    void tellRefusal(MessageRefusal reason, qint16 message);
    bool refusedCw(qint16 message, const QString &text);
    QString setting(const QString &key, const QString &def = {}) const;

    Globals &m_g;
    RigDesk m_desk{m_g};
    const std::unique_ptr<RadioWindow> m_window;
    RadioWindow &m_w = *m_window;
    const std::unique_ptr<RadioControlLinks> m_links;
    // The keys that went down in the main window, for its key-up commands.
    OwnKeyPresses *m_ownKeys = nullptr;
    std::shared_ptr<TavrixProxy> m_rig;
    QTimer *m_timerForExt = nullptr;
    // What outside programs were told at the timer's last tick: a report
    // that changes none of it wakes nothing.
    struct ExternalView
    {
        qint32 frequency = 0;
        qint32 splitFrequency = 0;
        bool splitOn = false;
        QString mode;
        bool operator==(const ExternalView &) const = default;
    };
    ExternalView externalView() const;
    void enableTimerForExtOnChange();
    std::optional<ExternalView> m_externalSeen;
    StoredBandPlan *m_plan = nullptr;
    QString m_linkText = QStringLiteral("xVL_CAT");
    // The radio communication last asked of the server; none when its own
    // state is not known (at start and after a set-up).
    std::optional<bool> m_lastRigComm;
    int m_faultsInARow = 0;
    // The radio chosen last has answered at least once: a port that fails
    // later is a lost cable, not a wrong set-up.
    bool m_answeredSinceChosen = false;
    // The radio answered (a report or the server's "rig OK").
    void radioAnswers();
    bool m_applyingPending = false;
    QList<MessageRefusal> m_refusalsTold; // since the radio was assigned
};

} // namespace velorin::radio
