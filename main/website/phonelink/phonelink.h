#pragma once

#include "main/core/phonelinkstate.h"
#include "main/website/phonelink/phonelinkprotocol.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace velorin {
struct Globals;
}

namespace velorin::phonelink {

// What the phone link reaches in the program.
class PhoneLinkPorts
{
public:
    virtual ~PhoneLinkPorts() = default;
    // Radio (10 Hz units).
    virtual void setFrequencyDirect(qint32 frequency) = 0;
    // A split from the phone leaves the second receiver off.
    virtual void setSplitFrequencyDirect(qint32 frequency) = 0;
    virtual void endSplit() = 0;
    virtual void setPTT(bool on) = 0;
    virtual bool ptt() = 0;
    virtual void radioSelect(const QString &letter) = 0;
    virtual bool rigComm(bool on) = 0; // false: the link did not come up
    virtual void setUpRig() = 0;
    virtual void retune() = 0; // re-tune to the current frequency with the pending mode
    // `rotor`: the radio server's code of the rotor.
    virtual void rotorStop(qint16 rotor) = 0;
    virtual void rotorAzimuth(qint16 rotor, qint16 degrees) = 0;
    virtual void keyDown() = 0;
    virtual void keyUp() = 0;
    virtual void sendCW(const QString &text) = 0;
    virtual void setCWInterval(qint16 elementMs) = 0;
    virtual void sendRadioCommand(const QString &command) = 0;
    // The number as the phone sent it: the main window refuses one out of range.
    virtual void sendStoredMessage(qint32 message) = 0;
    virtual void getSyncLog(const QString &type) = 0;
    // The main window's state pop-up; the SIP agent's line 0 hang-up.
    virtual void popState(const QString &text) = 0;
    virtual void hangUpVoip() = 0;
    // The site: a queued request (disconnect notice), an S-meter upload
    // (the web server confirms it), an account field, the public address
    // (asynchronous).
    virtual void postMessage(const QString &address) = 0;
    virtual void postMeter(const QString &address) = 0;
    // A field the phone finds the station by: sent once more unless the
    // site answers exactly "OK".
    virtual void sendSiteField(const QString &field, const QString &value) = 0;
    // The S-meter field: sent once, its answer not looked at (the next
    // reading follows within seconds).
    virtual void sendMeterField(const QString &field, const QString &value) = 0;
    virtual void publicAddress(std::function<void(const QString &)> done) = 0;
    virtual QString siteHost() = 0;
    virtual QString accountCall() = 0;
    virtual QString siteStatusText() = 0;
    // The radio's S-meter window since the last upload; emptied after it.
    virtual void meterWindow(QString &lowest, QString &highest, QString &average) = 0;
    virtual void clearMeterWindow() = 0;
    // True when a radio set-up uses the "Velorin VP" interface.
    virtual bool viaVirtualPort() = 0;
    // The main window has been activated once: the ticks work from then on.
    virtual bool mainWindowActivated() = 0;
    // A line for the operator in the main window's status line.
    virtual void statusLine(const QString &text) = 0;
};

// What one connection may cost the window thread, and what strangers get.
struct PhoneLinkLimits
{
    qint64 bytesPerTurn = 16 * 1024; // read and handled per turn of the event loop
    // Connections held at once before they pair; a newer one takes the
    // place of the oldest once it has had `graceMs` to send its code (at
    // once past eight times as many), so strangers cannot hold the door
    // shut. What a connection sent is read before it makes room, and
    // making room is not held against its address.
    int unpaired = 8;
    int graceMs = 250;
    int pairingMs = 3000; // for the pairing code to come
    // A peer that sent a wrong code waits this long before its next try,
    // twice as long after each further one, and is stopped after this
    // many in a row, for a day (or until the code changes).
    qint64 wrongCodeWaitMs = 1000;
    int wrongCodes = 5;
    qint64 wrongCodesStopMs = 24 * PairingGuard::HourMs;
    // Wrong codes from all peers within an hour before every stranger
    // waits, and the most looked at in any hour.
    int wrongCodeBurst = 10;
    qint64 longestWaitMs = 300 * 1000;
    int wrongCodesHourly = 20;
    // Connections refused or closed unpaired are counted, and told (trace
    // and status line) once per this time on the pairing clock, not one by
    // one; the last ones at most this long after the first of them.
    int summaryMs = 60 * 1000;

    PairingGuard::Limits pairing() const
    {
        return {wrongCodes,    wrongCodeWaitMs,  wrongCodeBurst,
                longestWaitMs, wrongCodesHourly, wrongCodesStopMs};
    }
};

// The clock the pairing guard counts its waits on (ms, never jumps);
// replaceable in tests.
class PairingClock
{
public:
    virtual ~PairingClock() = default;
    virtual qint64 nowMs() const;
};

// The phone app's link: a TCP server that serves one paired phone at a
// time, its command protocol, and the status push to the phone and the
// site's S-meter every 100 ms. It listens on every local address unless the
// operator chose another. A connection is served only after a piece that
// carries the pairing code; a wrong code or silence closes it, and its peer
// is slowed down and then stopped, all strangers after a burst; a phone on
// a network it paired from before is not held with them (PairingGuard).
class PhoneLink : public QObject, public PhoneLinkState
{
    Q_OBJECT
public:
    PhoneLink(Globals &g, std::unique_ptr<PhoneLinkPorts> ports, QObject *parent = nullptr);
    // Calls nothing in the program, which may have gone before: the
    // program's closing lets the phone go (close).
    ~PhoneLink() override;

    // The program closes: the served phone lets go of the transmitter, every
    // connection sees its end and nothing listens or ticks any more.
    void close();

    // Listens on the port (0: setting MobilePort), unless a phone is served
    // (its connection keeps the listener), and publishes the station's
    // addresses.
    void SetMobile(qint32 port = 0);
    // 1 while the server listens or serves a phone, else 0.
    qint32 GetMobileStatus() const override;
    bool connected() const;
    // Writes a message to the served phone; false when none is served.
    bool Send(const QString &text);
    // The phone's "^S=" meter is wanted (connected, not stopped).
    bool meterWanted() const { return connected() && !m_meterStopped; }
    quint16 port() const;
    QHostAddress listenAddress() const;
    // The address a phone reaches the station on, as stored in MobileIP.
    QString publishedAddress() const;
    // One tick of the 100 ms timer (public for tests).
    void tick();
    void setLimits(const PhoneLinkLimits &limits);
    // The site has acknowledged an S-meter upload: the next one goes early.
    void meterUploadAcknowledged() { m_meterAcknowledged = true; }
    bool meterAcknowledged() const { return m_meterAcknowledged; }
    // Connections that have not paired yet.
    int unpairedCount() const;
    // Whether a peer may try a pairing code now.
    PairingGuard::Verdict pairingVerdict(const QHostAddress &peer);
    // How long the peer still waits before it may (0: it may now).
    qint64 pairingWaitMs(const QHostAddress &peer);
    // Wrong pairing codes looked at since the code was set.
    int wrongCodesLookedAt() { return guard().wrongCodesFromAll(); }
    void setClock(std::unique_ptr<PairingClock> clock);

signals:
    void pieceHandled(const QString &command);
    void servedChanged(bool connected);

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void flush(QTcpSocket *socket);
    void handlePieces(QTcpSocket *socket, const QStringList &pieces);
    bool pairs(const QString &piece) const;
    QString pairingCode() const;
    // The guard, started again when the code has changed since it counted
    // (with the networks known before when the link starts).
    PairingGuard &guard();
    // The known networks go with the link's settings.
    void keepKnownNetworks();
    // A stranger refused at the door while every newcomer waits: the
    // operator is told once for each hold.
    void tellIfFirstPairingsHeld(const QString &peer);
    // A wrong code from the socket's peer: closed, the peer told and slowed.
    void refuseCode(QTcpSocket *socket);
    // A connection that sent no code in time.
    void closeSilent(QTcpSocket *socket);
    // What the connection sent and the link has not looked at yet, taken
    // as whole: it pairs or is refused now if it can.
    void hearOut(QTcpSocket *socket);
    bool waitsToPair(const QTcpSocket *socket) const;
    // Closes the oldest connections waiting to pair beyond `most`: only
    // those that have had their grace unless `now`. Each is heard out
    // first.
    void makeRoom(int most, bool now);
    // A connection closed at once: its peer waits or is stopped.
    void refuse(QTcpSocket *socket);
    // Counted for the next summary.
    enum class Closed { Refused, MadeRoom, Silent };
    void count(Closed why);
    void summarise();
    void serve(QTcpSocket *socket);
    void dropped(QTcpSocket *socket);
    // Transmitter off and the key up, as the served phone may have left them.
    void letGoOfTransmitter();
    void handle(const QStringList &fields);
    void mobile(const QStringList &fields);
    void macro(const QStringList &fields);
    void sync(const QStringList &fields);
    void sendCwText(const QString &raw);
    void key(bool down);
    PhoneStatus current() const;
    void webMeter();
    void publish(const QString &field, const QString &value);

    Globals &m_g;
    const std::unique_ptr<PhoneLinkPorts> m_p;
    QTcpServer *m_server;
    QTimer *m_timer3;
    QTimer *m_trim;        // the oldest waiting connections make room
    bool m_asleep = false; // the tick stopped itself: nothing to send
    QPointer<QTcpSocket> m_served;
    QHash<QTcpSocket *, PieceJoiner> m_joiners;
    QHash<QTcpSocket *, QTimer *> m_flushTimers;
    struct Waiting
    {
        QTcpSocket *socket;
        qint64 since; // ms on m_clock
    };
    QList<Waiting> m_unpaired; // oldest first
    void forget(QTcpSocket *socket);
    bool m_connected = false;
    bool m_tune = false;
    bool m_keyDown = false;
    bool m_meterStopped = false;
    qint32 m_hold = 0;
    PhoneStatus m_snapshot;
    qint32 m_meterTicks = 0;
    bool m_meterAcknowledged = false;
    PhoneLinkLimits m_limits;
    PairingGuard m_guard{m_limits.pairing()};
    std::optional<QString> m_guardCode; // none until the guard first counts
    qint64 m_heldToldUntil = 0;         // on m_pairingClock
    QElapsedTimer m_clock;              // the grace of waiting connections
    std::unique_ptr<PairingClock> m_pairingClock;
    QTimer *m_summary;
    int m_closed[3] = {0, 0, 0};         // by Closed, since the last summary
    std::optional<qint64> m_summaryFrom; // on m_pairingClock
};

// The address the server listens on for setting MobileListenAddress: every
// local address when empty, this computer only for "loopback", else the
// address named. None for a text that names no address.
std::optional<QHostAddress> PhoneListenAddress(const QString &setting);

// The address a phone on the LAN reaches for a server listening on
// `listening`: the address itself, or for every address the first of
// `local` (the station's own, in interface order) that is neither loopback
// nor link-local, IPv4 before IPv6; loopback when there is none.
QHostAddress PhoneReachableAddress(const QHostAddress &listening, const QList<QHostAddress> &local);

} // namespace velorin::phonelink
