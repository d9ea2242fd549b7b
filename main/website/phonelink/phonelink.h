#pragma once

#include "main/core/hookmembers.h"
#include "main/core/phonelinkstate.h"
#include "main/website/phonelink/phonelinkprotocol.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <functional>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace velorin {
struct Globals;
}

namespace velorin::phonelink {

// What the phone link reaches in the program; each may stay empty.
struct PhoneLinkPorts
{
    // Radio (10 Hz units).
    std::function<void(qint32)> setFrequencyDirect, setSplitFrequencyDirect;
    std::function<void()> endSplit;
    std::function<void(bool)> setPTT;
    std::function<bool()> ptt;
    std::function<void(const QString &letter)> radioSelect;
    std::function<bool(bool on)> rigComm; // false: the link did not come up
    std::function<void()> setUpRig;
    std::function<void()> retune; // re-tune to the current frequency with the pending mode
    std::function<void()> rotorStop;
    std::function<void(qint16 degrees)> rotorAzimuth;
    std::function<void()> keyDown, keyUp;
    std::function<void(const QString &text)> sendCW;
    std::function<void(qint16 elementMs)> setCWInterval;
    std::function<void(const QString &command)> sendRadioCommand;
    std::function<void(qint16 message)> sendStoredMessage;
    std::function<void(const QString &type)> getSyncLog;
    // The main window's state pop-up; the SIP agent's line 0 hang-up.
    std::function<void(const QString &text)> popState;
    std::function<void()> hangUpVoip;
    // The site: a queued request (disconnect notice, S-meter upload), an
    // account field, the public address (asynchronous).
    std::function<void(const QString &address)> postMessage;
    std::function<void(const QString &field, const QString &value)> sendSiteField;
    std::function<void(std::function<void(const QString &)> done)> publicAddress;
    std::function<QString()> siteHost, accountCall, siteStatusText;
    // The radio's S-meter window since the last upload; emptied after it.
    std::function<void(QString &lowest, QString &highest, QString &average)> meterWindow;
    std::function<void()> clearMeterWindow;
    // True when a radio set-up uses the "Velorin VP" interface.
    std::function<bool()> viaVirtualPort;
    using Members = MemberList<
        &PhoneLinkPorts::setFrequencyDirect, &PhoneLinkPorts::setSplitFrequencyDirect,
        &PhoneLinkPorts::endSplit, &PhoneLinkPorts::setPTT, &PhoneLinkPorts::ptt,
        &PhoneLinkPorts::radioSelect, &PhoneLinkPorts::rigComm, &PhoneLinkPorts::setUpRig,
        &PhoneLinkPorts::retune, &PhoneLinkPorts::rotorStop, &PhoneLinkPorts::rotorAzimuth,
        &PhoneLinkPorts::keyDown, &PhoneLinkPorts::keyUp, &PhoneLinkPorts::sendCW,
        &PhoneLinkPorts::setCWInterval, &PhoneLinkPorts::sendRadioCommand,
        &PhoneLinkPorts::sendStoredMessage, &PhoneLinkPorts::getSyncLog, &PhoneLinkPorts::popState,
        &PhoneLinkPorts::hangUpVoip, &PhoneLinkPorts::postMessage, &PhoneLinkPorts::sendSiteField,
        &PhoneLinkPorts::publicAddress, &PhoneLinkPorts::siteHost, &PhoneLinkPorts::accountCall,
        &PhoneLinkPorts::siteStatusText, &PhoneLinkPorts::meterWindow,
        &PhoneLinkPorts::clearMeterWindow, &PhoneLinkPorts::viaVirtualPort>;
};

// What one connection may cost the window thread.
struct PhoneLinkLimits
{
    qint64 bytesPerTurn = 16 * 1024; // read and handled per turn of the event loop
    int unpaired = 8;                // connections held at once before they pair
    int pairingMs = 10000;           // for the pairing code to come
};

// The phone app's link: a TCP server that serves one paired phone at a
// time, its command protocol, and the status push to the phone and the
// site's S-meter every 100 ms. A connection is served only after a piece
// that carries the pairing code; a wrong code closes it.
class PhoneLink : public QObject, public PhoneLinkState
{
    Q_OBJECT
public:
    PhoneLink(Globals &g, PhoneLinkPorts ports, QObject *parent = nullptr);
    ~PhoneLink() override;

    // Listens on the port (0: setting MobilePort), unless a phone is served
    // (its connection keeps the listener), and publishes the station's
    // addresses.
    void SetMobile(quint16 port = 0);
    // 1 while the server listens or serves a phone, else 0.
    qint32 GetMobileStatus() const override;
    bool connected() const;
    // Writes a message to the served phone; false when none is served.
    bool Send(const QString &text);
    // The phone's "^S=" meter is wanted (connected, not stopped).
    bool meterWanted() const { return connected() && !m_meterStopped; }
    quint16 port() const;
    QHostAddress listenAddress() const;
    // One tick of the 100 ms timer (public for tests).
    void tick();
    void setLimits(const PhoneLinkLimits &limits) { m_limits = limits; }
    // Connections that have not paired yet.
    int unpairedCount() const;

signals:
    void pieceHandled(const QString &command);
    void servedChanged(bool connected);

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void flush(QTcpSocket *socket);
    void handlePieces(QTcpSocket *socket, const QStringList &pieces);
    bool pairs(const QString &piece) const;
    void serve(QTcpSocket *socket);
    void dropped(QTcpSocket *socket);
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
    PhoneLinkPorts m_p;
    QTcpServer *m_server;
    QTimer *m_timer3;
    bool m_asleep = false; // the tick stopped itself: nothing to send
    QPointer<QTcpSocket> m_served;
    QHash<QTcpSocket *, PieceJoiner> m_joiners;
    QHash<QTcpSocket *, QTimer *> m_flushTimers;
    bool m_connected = false;
    bool m_tune = false;
    bool m_keyDown = false;
    bool m_meterStopped = false;
    qint32 m_hold = 0;
    PhoneStatus m_snapshot;
    qint32 m_meterTicks = 0;
    PhoneLinkLimits m_limits;
};

// The address the server listens on: loopback unless "MobileListenAddress"
// names one ("any" for every address).
QHostAddress PhoneListenAddress(const QString &setting);

} // namespace velorin::phonelink
