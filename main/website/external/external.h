#pragma once

#include "main/core/hookmembers.h"

#include <QDBusContext>
#include <QDBusError>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace velorin {
struct Globals;
struct LogRecordRequest;
} // namespace velorin

namespace velorin::external {

// What External reaches in the running program; each may stay empty (the
// member then does nothing or reports the facility missing).
struct ExternalPorts
{
    // Radio (10 Hz units).
    std::function<void(qint32)> setFrequencyOnly, setSplitFrequencyOnly, setSplitDirect;
    std::function<void()> endSplit;
    std::function<void(const QString &)> setRxDual;
    std::function<void()> sendMode; // sends the pending mode to the radio
    // Makes radio "A".."D" or "Z" current and sets it up.
    std::function<void(const QString &letter)> makeRadioCurrent;
    std::function<void(qint16 elementMs)> setCWInterval;
    std::function<void(const QString &)> sendCW;
    std::function<void(bool)> setPTT;
    std::function<bool()> ptt;
    std::function<qint32()> cwBuffer;
    std::function<void(qint16 degrees)> turnRotor;
    // Cluster links.
    std::function<void(const QString &)> telnetSend, packetSend;
    // Speech.
    std::function<bool()> speechAvailable;
    std::function<void(const QString &)> speak;
    std::function<void()> purge;
    // The main window.
    std::function<QWidget *()> mainWindow;
    // Logbook: the callsign control's prefix facts; after a stored contact
    // (the log window's refresh; false when it failed).
    // Stores a contact (the log window's own road); its stage, 7 stored.
    std::function<qint32(LogRecordRequest &)> createLogRecord;
    // Spots: stores and runs the rules; the status code.
    std::function<qint32(const QString &dx, qint32 frequency, const QString &from,
                         const QString &note, qint32 priority)>
        setSpot;
    using Members =
        MemberList<&ExternalPorts::setFrequencyOnly, &ExternalPorts::setSplitFrequencyOnly,
                   &ExternalPorts::setSplitDirect, &ExternalPorts::endSplit,
                   &ExternalPorts::setRxDual, &ExternalPorts::sendMode,
                   &ExternalPorts::makeRadioCurrent, &ExternalPorts::setCWInterval,
                   &ExternalPorts::sendCW, &ExternalPorts::setPTT, &ExternalPorts::ptt,
                   &ExternalPorts::cwBuffer, &ExternalPorts::turnRotor, &ExternalPorts::telnetSend,
                   &ExternalPorts::packetSend, &ExternalPorts::speechAvailable,
                   &ExternalPorts::speak, &ExternalPorts::purge, &ExternalPorts::mainWindow,
                   &ExternalPorts::createLogRecord, &ExternalPorts::setSpot>;
};

// The automation object outside programs drive Velorin through: radio,
// keying, rotor, cluster links, speech, window, clocks, logbook and spots,
// with events of the program's changes. Every object shares the program's
// state; each keeps its own last-reported values.
class External : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorvane.Velorin.External")
    Q_PROPERTY(bool CheckCloseOK READ CheckCloseOK)

public:
    // `held`: an outside program holds this object (spot lines and deletion
    // notices go through such objects first).
    // `runTimer`: the 500 ms S-meter tick shared by the host's objects, which
    // hand on spot lines, focus calls and deletion notices right after the
    // event that brought them (none: the object runs its own tick for all).
    External(Globals &g, std::shared_ptr<const ExternalPorts> ports, QTimer *timerForExt, bool held,
             QObject *parent = nullptr, QTimer *runTimer = nullptr);
    ~External() override;

    bool CheckCloseOK() const { return m_closeOK; }
    bool held() const { return m_held; }
    // Whether this object's tick delivers the program-wide spot lines and
    // deletion notice now (the host decides; default: yes).
    void setDeliveryRule(std::function<bool()> rule) { m_delivers = std::move(rule); }

    // The 500 ms tick and the change tick (public for tests).
    void runTick();
    void changeTick();
    // Spot lines, the focus call and a deletion notice, when they changed.
    void deliver();
    // The S-meter reading, to a held object or once a program has called.
    void meterTick();
    bool called() const { return m_called; }

public slots:
    qint32 VelorinIsClosing();
    bool SetExternalReadyToClose(bool CloseOK);
    qint32 GetVelorinMainhWnd();
    QString GetVelorinVersion();
    QString GetVelorinCaption();
    qint32 SetFocusCall(const QString &callsign);
    qint32 SetVoiceSpeak(const QString &Text);
    qint32 SetVoicePurge();
    qint32 SetLogRecord(const QString &callsign, const QString &tx_hz, const QString &rx_hz,
                        const QString &Band, const QString &mode, const QString &rst_s,
                        const QString &rst_r, const QString &time_start, const QString &date_start,
                        const QString &Name, const QString &city, const QString &State,
                        const QString &country, const QString &my_call);
    QString GetErrorDescription(qint32 errnum);
    qint32 SetFrequency(const QString &freq_hz);
    QString GetFrequencyA();
    QString GetFrequencyB();
    QString GetVelorinMode();
    QString GetVelorinSMeter();
    qint32 SetSplitFrequency(const QString &freq_hz);
    qint32 SetSplitStatus(const QString &On_Off);
    qint32 SetMode(const QString &mode);
    qint32 SetRadioState(const QString &radio_on);
    qint32 SetCWSend(const QString &cw_characters);
    qint32 SetCWSpeed(qint32 WPM);
    qint32 GetLogCount();
    qint32 GetLogQSOCount(const QString &logname);
    QString GetLogNames(qint32 logindex);
    QString GetLogCurrentName();
    qint32 GetLogFieldCount();
    QString GetLogFieldNames(qint32 fieldindex);
    QString GetLogQSOData(const QString &logname, qint32 qsoindex, qint32 fieldindex);
    void RunTimer() {}
    qint32 SetVelorinWindowState(qint32 windowstate);
    QString GetCurrentRadio();
    qint32 SetLogQSOData(const QString &logname, qint32 qsoindex, qint32 fieldindex,
                         const QString &logdata);
    qint32 SetSpot(const QString &dx, const QString &freq_hz, const QString &from,
                   const QString &note, qint32 priority);
    qint32 GetLogFieldIndex(const QString &fieldname);
    qint32 SetLogCurrent(const QString &logname);
    qint32 SetLogDeleteRecord(const QString &logname, qint32 qsoindex);
    qint32 SetTelnetUnformattedSend(const QString &telnetdata);
    bool GetTelnetConnected();
    qint32 SetPacketUnformattedSend(const QString &packetdata);
    bool GetPacketConnected();
    QString GetUTCTime();
    QString GetUTCDate();
    QString GetUTCOffset();
    bool GetDaylightTimeNow();
    qint32 GetCWBuffer();
    QDBusVariant SetPTT(bool On_Off);
    bool GetPtt();
    qint32 SetRotorDirection(qint16 Where);
    void ExtTimerTic() {}
    void setVPFrequency();

signals:
    void NewFrequencyExt(const QString &freq_hz);
    void NewSplitFrequencyExt(const QString &freq_hz);
    void NewModeExt(const QString &mode);
    void NewSpotExt(const QString &spot);
    void NewSplitState(const QString &On_Off);
    void NewFocusCall(const QString &callsign);
    void LogRecordDeleted(const QString &logname, const QString &callsign, const QString &rx_hz,
                          const QString &time_start, const QString &date_start);
    void VelorinClosing();
    void VelorinWantsToClose();
    void NewSMeter(qint16 level);

protected:
    // Calls from the bus arrive as queued calls: the first one marks a caller.
    bool event(QEvent *e) override;

private:
    // An automation error for the calling program (a trace line in process).
    void fail(const QString &text, QDBusError::ErrorType type = QDBusError::Failed);
    bool reportFrequency();
    // Longer than the logbook's call column.
    bool callTooLong(const QString &call);
    // The size of a text column of the logbook's contacts; 0 when unread.
    int columnSize(const QString &column);
    // The count the statement selects from the logbook; 0 and an error when unread.
    qint32 logbookCount(const QString &sql, const QVariantList &bound);
    // Hz text to the setter in 10 Hz units: 1 taken, 0 while shutting down.
    qint32 tune(const QString &freq_hz, const std::function<void(qint32)> &setter);

    Globals &m_g;
    std::shared_ptr<const ExternalPorts> m_p;
    bool m_held;
    bool m_live = false;
    QHash<QString, int> m_columnSizes; // by column, of the logbook below
    QString m_columnSizesOf;
    // A program on the bus has called this object: the S-meter reading is
    // broadcast only then (or to a held object), not to nobody every tick.
    bool m_called = false;
    bool m_closeOK = false;
    QString m_radioBeforeOff;
    qint32 m_lastFrequency = 0;
    qint32 m_lastSplitFrequency = 0;
    QString m_lastMode;
    bool m_lastSplitOn = false;
    QString m_lastFocusCall;
    QTimer *m_run = nullptr;
    std::function<bool()> m_delivers;
};

} // namespace velorin::external
