#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "main/core/globals.h"
#include "main/logbook/createlogrecord.h"

namespace velorin {

// What the link does to the rest of the program.
class FldigiServices
{
public:
    virtual ~FldigiServices() = default;
    // The direct frequency setter of the radio control (10 Hz units).
    virtual void setFrequencyDirect(qint32 frequency) = 0;
    // The current band and mode, as fldigi's frequency falls and as fldigi
    // names its modem.
    virtual void setCurrentBand(const QString &band) = 0;
    virtual void setCurrentMode(const QString &mode) = 0;
    // The mode the mode setter last chose; fldigi is told it after a tune.
    virtual QString setMode() = 0;
    // Where a contact fldigi logged is stored; none leaves it unstored.
    virtual std::optional<LogRecordContext> logContext() = 0;
    // The log window in use empties its entry boxes (LeaveQSOData 2).
    virtual void clearLogWindow() = 0;
    // The logbook's mode for an fldigi modem name ("BPSK31").
    virtual QString logMode(const QString &modem) = 0;
    // A contact fldigi logged that the logbook did not take; `why` names
    // the call and the reason.
    virtual void contactNotStored(const QString &why) = 0;
};

// The fields fldigi's log panel holds, as last read.
struct FldigiFields
{
    QString call, frequency, mode, rstIn, rstOut, timeOn, timeOff, notes, qth, name, state, country;
};

// The link to fldigi over XML-RPC. While the current radio is "fldigi" the
// main tick polls it: focus call, frequency and mode follow fldigi, a call
// or tune made here is sent to fldigi, and a contact fldigi logs is logged
// here too. Every request runs off the window thread with a short time-out,
// and a poll starts only when the last one is done.
class FldigiLink : public QObject
{
    Q_OBJECT
public:
    FldigiLink(Globals &g, std::unique_ptr<FldigiServices> services, QObject *parent = nullptr);
    ~FldigiLink() override;

    // fldigi's server; 127.0.0.1:7362 unless changed (tests).
    void setEndpoint(const QString &host, int port);
    int timeoutMs = 2000;

    // One poll; nothing when the last one still runs.
    void PollFldigi();
    bool polling() const { return m_busy; }

    const FldigiFields &fields() const { return m_fields; }
    QString logbookPath() const { return m_logbookPath; }

signals:
    // A poll has ended (fldigi answered or not).
    void pollDone(bool present);
    // A contact fldigi logged was stored here; its stage code.
    void contactLogged(qint32 stage, const QString &call);
    // fldigi stopped answering, or answers again: once per change.
    void presenceChanged(bool present);

private:
    struct Snapshot;
    struct PushPlan;
    void applySnapshot(const Snapshot &s);
    void watchLogbook(const QString &configDir);
    void logContact();
    void finish(bool present);

    Globals &m_g;
    std::unique_ptr<FldigiServices> m_services;
    QString m_host;
    int m_port = 7362;
    FldigiFields m_fields;
    QString m_changeKey;
    QString m_lastCallSent;
    qint32 m_lastFrequencySeen = 0;
    QString m_logbookPath;
    std::optional<qint64> m_lastLength;
    QStringList m_modems;
    bool m_justLogged = false;
    bool m_busy = false;
    std::optional<bool> m_present;
};

} // namespace velorin
