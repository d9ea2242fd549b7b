#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "main/website/voip/lineopener.h"
#include "main/website/voip/sdpmedia.h"
#include "main/website/voip/sipcallers.h"

namespace velorin::voip {

class RtpAudio;

// The station's SIP user agent: one line, digest registration, calls in
// and out with G.711 audio, the phone's keys. sofia-sip runs inside the
// program's own event loop (its GLib root); nothing waits. The session
// descriptions and the Contact are our own: each call's Contact and media
// address are the ones the peer reaches us on.
// How a call on the line ended.
enum class CallEnd { Disconnected, Lost, Failed };
// A call that was up and ended by nobody's BYE (the session timed out, the
// transport failed) was lost; one that never came up and was refused failed.
CallEnd EndOfCall(bool wasUp, bool hungUpHere, bool byeFromPeer, int status);

class SipAgent : public QObject, public LineOpener
{
    Q_OBJECT
public:
    // The agent's error codes the program shows (ShowVoIPError's table).
    enum Error {
        NoError = 0,
        NotEnabled = 10,
        PortTaken = 11,
        InvalidUri = 22,
        CodecNotSupported = 23,
        RegisterFailed = 26,
        LineNotValid = 29,
        LineBusy = 30,
        LineNotOpen = 31,
        InvalidValue = 33,
        NotInVoiceSession = 34
    };

    explicit SipAgent(QObject *parent = nullptr);
    ~SipAgent() override;

    // Who may call, and so where the agent listens; before initialize().
    void setCallers(const CallerPolicy &callers);
    const CallerPolicy &callers() const { return m_callers; }
    // The address the agent would listen on now: towards the registrar or
    // the allowed callers, else the LAN address.
    QHostAddress listenAddress() const;
    // Where it listens; null while it does not run.
    QHostAddress boundAddress() const { return m_bound; }

    // Runs the agent on the SIP port (UDP and TCP) of the listen address;
    // false with PortTaken when another program holds it, InvalidValue for a
    // port outside 1..65535. A running agent whose listen address changed
    // starts again there; one that stays takes the account given (its next
    // registration is the new one's).
    bool initialize(const QString &lanAddress, int port, const QString &extension,
                    const QString &password, const QString &domain);
    // The agent has line 0; its media port stays on the address the agent
    // listens on, and one already open there is kept.
    bool openLine(int line, quint16 mediaPort) override;
    bool registerAccount(int expiresSeconds);
    // Keep-alives on the way to the registrar every `seconds`, so that a
    // router between keeps the station reachable for incoming calls.
    bool setKeepAlive(int seconds);
    // The microphone's level stays where the operator set it.
    bool disableAutomaticGain();
    // Hiss between words goes out as silence.
    bool enableNoiseCancellation();
    // Calls an extension (on the domain) or a whole "sip:" address.
    bool dial(const QString &target, int inDevice, int outDevice);
    // Answers the call waiting on the line.
    bool answer(int inDevice, int outDevice);
    void hangUp();
    bool lineBusy() const;
    // Line 0 is open and free: a call can be placed on it.
    bool lineUsable() const;
    // Switch 1 mutes what goes to the far end, switch 2 what comes from it;
    // false (NotInVoiceSession) while no call is on the line.
    bool switchLine(int which, bool on);
    bool running() const;
    int lastError() const override { return m_error; }
    quint16 sipPort() const { return m_sipPort; }
    quint16 mediaPort() const;
    RtpAudio *audio() const { return m_audio; }
    // The computer's address on its network (the first non-loopback IPv4).
    static QString localAddress();

    // Handlers of the SIP stack's events (called by the stack's callback).
    struct Native;

signals:
    void tryingToRegister();
    void registered();
    void reregistered();
    void registrationFailed(const QString &reason);
    void incomingCall(const QString &callId, const QString &caller);
    void connected(const QString &peerAddress);
    void callDisconnected(int line);
    void connectionLost();
    // The far end alerts its user (started), until the call comes up or ends.
    void ringing(const QString &id, bool started);
    // A request outside any call, e.g. a peer's SIP MESSAGE: its text and source.
    void diagnosticMessage(const QString &message, const QString &address, quint16 port);
    void dtmf(const QString &digit);
    // A call we placed ended before it came up (503, 408 after no answer).
    void callFailed(const QString &target, int status, const QString &reason);

private:
    void stopStack();
    // The next hop towards a registrar given by name; empty otherwise.
    QString registrarHop() const;
    // The far end's answer to our offer: where its media goes, what it took.
    // False when the answer settles no audio law: the call is then ended.
    bool takeAnswer(const QString &sdp);
    void refuseAnswer();
    // The 200 that takes the call's INVITE, with our session description.
    void acceptWith(const QString &sdp, bool overTcp);
    // A new offer inside the call: answered with the media as it stands,
    // moved where the offer says.
    void answerAgain(const QString &offer, bool overTcp);
    void retargetAudio(const SdpMedia &media, const std::optional<SdpChoice> &choice);
    void startAudio();
    friend struct Native;

    std::unique_ptr<Native> m_n;
    RtpAudio *m_audio;
    QString m_lan, m_extension, m_password, m_domain;
    QString m_dialled; // the target of the call we placed
    quint16 m_sipPort = 0;
    CallerPolicy m_callers;
    QHostAddress m_bound;
    int m_error = NoError;
    bool m_lineOpen = false;
    bool m_registeredOnce = false;
    int m_in = -1, m_out = -1;
    QHostAddress m_peer;
    quint16 m_peerPort = 0;
    int m_audioPayload = 0, m_eventPayload = -1;
};

} // namespace velorin::voip
