#pragma once

#include "main/modes/digital/returncutoff.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velorin::modes {
class FldigiRequestQueue;
}

namespace velorin::modes::psk {

// The PSK engine of the PSK window, served by fldigi over XML-RPC. Its
// members are set by role, and what fldigi reports comes back as the
// engine's events (signals). Every request runs off the window thread, one
// at a time, with a short time-out. Filters, views, notches, CW
// and sound devices have no fldigi method: the window keeps them and
// nothing is sent; the CW identification goes through fldigi's CW modem.
class MmvariEngine : public QObject
{
    Q_OBJECT

public:
    explicit MmvariEngine(QObject *parent = nullptr);
    ~MmvariEngine() override;

    // fldigi's server; 127.0.0.1:7362 unless changed.
    void setEndpoint(const QString &host, int port);
    int timeoutMs = 2000;

    // Run switch: on asks fldigi for its name and modems (modesKnown), off
    // drops what waits and ignores replies still on their way.
    void setRunning(bool on);
    bool running() const { return m_running; }
    // fldigi was started for this engine: closing it ends fldigi too.
    void ownEngine() { m_ownEngine = true; }
    // The window closes: off, and an fldigi started for it ends too unless
    // `endOwnEngine` is false (the other modem window goes on with it);
    // `cutOff`: a transmission of fldigi's ends first.
    void close(bool endOwnEngine, bool cutOff);
    bool ownsEngine() const { return m_ownEngine; }
    const QStringList &fldigiModems() const { return m_modems; }

    // Mode and speed (the channel's modem): fldigi's modem of that family
    // at that rate; a rate fldigi lacks leaves the modem (a trace line).
    void setModem(const QString &family, double speed);
    // Carriers: fldigi has one, which both set.
    void setTransmitCarrier(int hertz);
    void setReceiveCarrier(int hertz);
    void setAfc(bool on);
    void setNet(bool on);
    // Text: queue it, empty the queue, return to receive after it.
    void queueText(const QString &text);
    void clearQueue();
    void requestReceive();
    // A CW identification through fldigi's CW modem once fldigi is in
    // receive (at once, or when what it sends now has gone out); then back
    // to the modem it was in. The latest text asked for is sent.
    void sendCwId(const QString &text);
    // The transmit switch; `done` learns whether fldigi took it.
    void setTransmit(bool on, std::function<void(bool accepted)> done = {});

    // Asks fldigi what changed; nothing while a poll is on its way.
    void poll();

    // Requests waiting or on their way (tests).
    bool idle() const;

signals:
    void modesKnown(const QStringList &fldigiModems);
    void transmitState(int state);                                 // event 13
    void speedReported(int channel, double baud);                  // event 15
    void modeReported(const QString &family);                      // event 21
    void transmitCarrierReported(int hertz);                       // event 18
    void receiveCarrierReported(int channel, int hertz);           // event 19
    void netReported(bool on);                                     // event 20
    void characterReceived(int channel, const QString &character); // event 22
    void signalToNoise(int decibels);
    // fldigi's signal quality, 0 to 100 (the level meter).
    void qualityReported(int percent);
    // fldigi stopped answering, or answers again.
    void presenceChanged(bool present);
    // A line for the trace log.
    void trace(const QString &text);
    // Each reply has been handled (tests wait on it).
    void settled();

private:
    using Replies = QList<QByteArray>;
    using Done = std::function<void(const Replies &)>;
    void enqueue(const QList<QByteArray> &requests, Done done = {});
    void hello();
    void pollDone(const Replies &r);
    void setPresent(bool present);
    void startCwId();
    void endCwId();

    QString m_host = QStringLiteral("127.0.0.1");
    int m_port = 7362;
    bool m_running = false;
    bool m_ownEngine = false;
    FldigiRequestQueue *m_requests = nullptr;
    bool m_polling = false;
    bool m_greeted = false;
    QStringList m_modems;
    std::optional<bool> m_present;
    // What fldigi last reported, so events come on changes only.
    std::optional<int> m_state;
    QString m_modem;
    std::optional<int> m_carrier;
    std::optional<bool> m_lock;
    // The CW identification waiting for receive, and the modem to return
    // to while it is sent (empty: none on its way).
    QString m_cwId;
    QString m_cwReturn;
    bool m_cwKeyed = false;
    ReturnCutOff m_returnCutOff;
};

// fldigi's requests for transmit text: plain text as a string, a line
// break as "\n", other control bytes as base64.
QList<QByteArray> TransmitTextRequests(const QString &text);

} // namespace velorin::modes::psk
