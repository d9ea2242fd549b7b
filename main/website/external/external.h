#pragma once

#include <QDBusContext>
#include <QDBusError>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QWidget;

namespace velorin {
class DbConnection;
struct Globals;
struct LogRecordRequest;
} // namespace velorin

namespace velorin::external {

class ExternalHost;

// What External reaches in the running program; a facility missing there
// does nothing or answers empty (no PTT, an empty CW buffer, no window).
class ExternalPorts
{
public:
    virtual ~ExternalPorts() = default;
    // Radio (10 Hz units).
    virtual void setFrequencyOnly(qint32 frequency) = 0;
    virtual void setSplitFrequencyOnly(qint32 frequency) = 0;
    virtual void setSplitDirect(qint32 frequency) = 0;
    // The radio server is there to take a command handed to it directly.
    virtual bool radioServerRunning() = 0;
    virtual void endSplit() = 0;
    virtual void setRxDual(const QString &on) = 0;
    virtual void sendMode() = 0; // sends the pending mode to the radio
    // Makes radio "A".."D" or "Z" current and sets it up.
    virtual void makeRadioCurrent(const QString &letter) = 0;
    virtual void setCWInterval(qint16 elementMs) = 0;
    virtual void sendCW(const QString &text) = 0;
    virtual void setPTT(bool on) = 0;
    virtual bool ptt() = 0;
    virtual qint32 cwBuffer() = 0;
    // The rotor turned now, to a heading.
    virtual void turnRotor(qint16 degrees) = 0;
    // Cluster links.
    virtual void telnetSend(const QString &text) = 0;
    virtual void packetSend(const QString &text) = 0;
    // The TNC answered on its port.
    virtual bool packetConnected() = 0;
    // Speech.
    virtual bool speechAvailable() = 0;
    virtual void speak(const QString &text) = 0;
    virtual void purge() = 0;
    // The main window.
    virtual QWidget *mainWindow() = 0;
    // Stores a contact (the log window's own road); its stage, 7 stored.
    virtual qint32 createLogRecord(LogRecordRequest &request) = 0;
    // An open log window lists the call's contacts (its grid, or its
    // history tree when that is what it shows).
    virtual void listCallInLog(const QString &call) = 0;
    // An open log window lets go of a deleted contact's call (the focus, and
    // its entry when that showed the contact), as after its own deletes.
    virtual void forgetDeletedCall(const QString &call, qint64 id) = 0;
    // Spots: stores and runs the rules; the status code.
    virtual qint32 setSpot(const QString &dx, qint32 frequency, const QString &from,
                           const QString &note, qint32 priority) = 0;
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
    External(Globals &g, std::shared_ptr<ExternalPorts> ports, QTimer *timerForExt, bool held,
             QObject *parent = nullptr, QTimer *runTimer = nullptr);
    ~External() override;

    bool CheckCloseOK() const { return m_closeOK; }
    // The object ends: VelorinClosing goes out once, while the object can
    // still reach its program (before it leaves the bus).
    void close();
    bool held() const { return m_held; }
    // The host whose own object this is: its tick delivers the program-wide
    // deletion notice only while the host holds no other (without a host:
    // always).
    void setDeliveryHost(const ExternalHost *host) { m_host = host; }

    // The 500 ms tick and the change tick (public for tests).
    void runTick();
    void changeTick();
    // The focus call and a deletion notice, when they changed.
    void deliver();
    // Cluster lines the spot rules hand to outside programs.
    void sendSpotLines(const QString &lines);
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
    // False (and the call fails) while the radio server is not there.
    bool radioServerTakes();
    void readClockOnce();
    bool reportFrequency();
    // Longer than the logbook's call column.
    bool callTooLong(const QString &call);
    // The size of a text column of the logbook's contacts; 0 when unread.
    int columnSize(const QString &column);
    // The count of a selection, read from its last row: a selection without
    // rows has none, and is an error as an unread logbook is.
    std::optional<qint32> rowsCounted(const QString &sql, const QVariantList &bound);
    // MainLog's fields; none and an error when the logbook cannot be read.
    QStringList readableFields(const DbConnection &c);
    // Hz text to the setter in 10 Hz units: 1 taken, 0 while shutting down.
    qint32 tune(const QString &freq_hz, void (ExternalPorts::*setter)(qint32));

    Globals &m_g;
    std::shared_ptr<ExternalPorts> m_p;
    bool m_held;
    bool m_live = false;
    QHash<QString, int> m_columnSizes; // by column, of the logbook below
    QString m_columnSizesOf;
    // A program on the bus has called this object: the S-meter reading is
    // broadcast only then (or to a held object), not to nobody every tick.
    bool m_called = false;
    bool m_closeOK = false;
    bool m_closed = false;
    QString m_radioBeforeOff;
    qint32 m_lastFrequency = 0;
    qint32 m_lastSplitFrequency = 0;
    QString m_lastMode;
    bool m_lastSplitOn = false;
    QString m_lastFocusCall;
    QTimer *m_run = nullptr;
    QPointer<QTimer> m_changeTimer; // the main window's, whose interval the trace names
    const ExternalHost *m_host = nullptr;
};

} // namespace velorin::external
