// sofia-sip and GLib first: their headers use names Qt turns into keywords.
#include <sofia-sip/msg_addr.h>
#include <sofia-sip/msg_header.h>
#include <sofia-sip/nua.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/su_glib.h>
#include <sofia-sip/su_tag_io.h>

#include "main/website/voip/sipagent.h"

#include "main/core/tracelog.h"
#include "main/website/voip/rtpaudio.h"
#include "main/website/voip/sdpmedia.h"
#include "main/website/voip/sipcallers.h"
#include "main/website/voip/sipcontact.h"

#include <QNetworkInterface>
#include <QUdpSocket>
#include <netinet/in.h>
#include <utility>

namespace velorin::voip {

struct SipAgent::Native
{
    su_root_t *root = nullptr;
    nua_t *nua = nullptr;
    nua_handle_t *reg = nullptr;
    nua_handle_t *call = nullptr;
    bool incoming = false;
    bool ready = false;
    bool shutdownDone = false;
    bool regAuthTried = false;
    bool callAuthTried = false;
    bool hungUp = false;        // the operator ended the call
    bool answerRefused = false; // the peer's answer shares no audio law with us
    bool byeFromPeer = false;   // the far end ended the call
    bool answerInAck = false;   // our offer again went out; its answer comes with the ACK
    QString ringingId;          // the call whose far end rings, while it does
    QString offer;              // the caller's session description
    QHostAddress callerSource;  // where the caller's INVITE came from
    bool callerTcp = false;

    static void callback(nua_event_t event, int status, char const *phrase, nua_t *,
                         nua_magic_t *magic, nua_handle_t *nh, nua_hmagic_t *, sip_t const *sip,
                         tagi_t tags[]);
};

namespace {

// What the agent takes: calls (with the reliable provisional answers and
// session refreshes the stack offers in Supported) and messages.
constexpr char AgentMethods[] = "INVITE, ACK, BYE, CANCEL, OPTIONS, PRACK, UPDATE, MESSAGE";
constexpr char AgentName[] = "Velorin";

QString Text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

QString Body(sip_t const *sip)
{
    if (!sip || !sip->sip_payload || !sip->sip_payload->pl_data)
        return {};
    return QString::fromUtf8(sip->sip_payload->pl_data, qsizetype(sip->sip_payload->pl_len));
}

// Where a request came from: the packet's source. Never its Via, which the
// sender writes itself.
QHostAddress CallerAddress(nua_t *nua, quint16 *port = nullptr)
{
    QHostAddress from;
    if (msg_t *request = nua_current_request(nua))
        if (su_addrinfo_t *source = msg_addrinfo(request); source && source->ai_addr) {
            from.setAddress(reinterpret_cast<const sockaddr *>(source->ai_addr));
            if (port)
                *port =
                    source->ai_addr->sa_family == AF_INET6
                        ? ntohs(reinterpret_cast<const sockaddr_in6 *>(source->ai_addr)->sin6_port)
                        : ntohs(reinterpret_cast<const sockaddr_in *>(source->ai_addr)->sin_port);
        }
    return from;
}

QString CallId(sip_t const *sip)
{
    return sip && sip->sip_call_id ? Text(sip->sip_call_id->i_id) : QString();
}

// A peer's text goes into the trace on one line and bounded.
QString TraceText(const QString &text)
{
    return text.simplified().left(200);
}

bool OverTcp(sip_t const *sip)
{
    return sip && sip->sip_via && sip->sip_via->v_protocol &&
           Text(sip->sip_via->v_protocol).endsWith(QLatin1String("TCP"), Qt::CaseInsensitive);
}

// "Digest:"realm":user:password" for the challenge in the answer.
QString AuthFor(sip_t const *sip, const QString &user, const QString &password)
{
    msg_auth_t const *challenge =
        sip ? (sip->sip_www_authenticate ? sip->sip_www_authenticate : sip->sip_proxy_authenticate)
            : nullptr;
    if (!challenge)
        return {};
    const char *realm = msg_params_find(challenge->au_params, "realm=");
    return Text(challenge->au_scheme) + QLatin1Char(':') + Text(realm) + QLatin1Char(':') + user +
           QLatin1Char(':') + password;
}

// The one check every request that acts or is shown passes: the caller
// must be one of the station's peers. A refused request is answered 403 and
// traced with its source and sender (`what`: "call", "message").
bool Admitted(const CallerPolicy &callers, nua_t *nua, nua_handle_t *nh, sip_t const *sip,
              const char *what)
{
    const QHostAddress source = CallerAddress(nua);
    const QString fromUser = sip && sip->sip_from && sip->sip_from->a_url
                                 ? Text(sip->sip_from->a_url->url_user)
                                 : QString();
    if (CallerAllowed(callers, source, fromUser))
        return true;
    DebugTrace(QStringLiteral("VoIP ") + QLatin1String(what) + QStringLiteral(" refused from ") +
               source.toString() + QStringLiteral(" (") + TraceText(fromUser) +
               QStringLiteral("): not one of the station's peers."));
    nua_respond(nh, SIP_403_FORBIDDEN, NUTAG_WITH_THIS(nua), TAG_END());
    return false;
}

} // namespace

CallEnd EndOfCall(bool wasUp, bool hungUpHere, bool byeFromPeer, int status)
{
    if (wasUp)
        return hungUpHere || byeFromPeer ? CallEnd::Disconnected : CallEnd::Lost;
    return status >= 300 ? CallEnd::Failed : CallEnd::Disconnected;
}

void SipAgent::Native::callback(nua_event_t event, int status, char const *phrase, nua_t *nua,
                                nua_magic_t *magic, nua_handle_t *nh, nua_hmagic_t *,
                                sip_t const *sip, tagi_t tags[])
{
    auto *agent = static_cast<SipAgent *>(magic);
    Native &n = *agent->m_n;
    switch (event) {
    case nua_r_register:
    case nua_r_unregister:
        if (status < 200) {
            emit agent->tryingToRegister();
        } else if ((status == 401 || status == 407) && !n.regAuthTried) {
            n.regAuthTried = true;
            const QByteArray auth = AuthFor(sip, agent->m_extension, agent->m_password).toUtf8();
            nua_authenticate(nh, NUTAG_AUTH(auth.constData()), TAG_END());
        } else if (status >= 200 && status < 300) {
            n.regAuthTried = false;
            if (agent->m_registeredOnce)
                emit agent->reregistered();
            else
                emit agent->registered();
            agent->m_registeredOnce = true;
        } else {
            n.regAuthTried = false;
            agent->m_error = RegisterFailed;
            emit agent->registrationFailed(QString::number(status) + QLatin1Char(' ') +
                                           Text(phrase));
        }
        break;
    case nua_i_invite: {
        // Only the station's own peers get its radio's audio and keys.
        const QHostAddress source = CallerAddress(nua);
        if (nh != n.call && !Admitted(agent->m_callers, nua, nh, sip, "call")) {
            nua_handle_destroy(nh);
            break;
        }
        if (nh == n.call) {
            // The call's own peer offers its session again (a refresh, a
            // hold taken back): no second call, nothing for the operator.
            agent->answerAgain(Body(sip), OverTcp(sip));
            break;
        }
        if (n.call && n.call != nh) {
            // One line: a second call is turned away and the first stays.
            DebugTrace(QStringLiteral("Incoming call ignored, line is busy."));
            nua_respond(nh, SIP_486_BUSY_HERE, TAG_END());
            nua_handle_destroy(nh);
            break;
        }
        n.call = nh;
        n.incoming = true;
        n.hungUp = false;
        n.offer = Body(sip);
        n.callerTcp = OverTcp(sip);
        n.callerSource = source;
        if (sip && sip->sip_contact && sip->sip_contact->m_url) {
            // Our BYE goes to the caller's Contact; on IPv6 by way of a hop.
            const url_t *c = sip->sip_contact->m_url;
            const QString target = QStringLiteral("sip:") + Text(c->url_host) +
                                   (c->url_port ? QLatin1Char(':') + Text(c->url_port) : QString());
            const QByteArray hop = Ipv6NextHop(SipUriAddress(target), SipUriPort(target)).toUtf8();
            if (!hop.isEmpty())
                nua_set_hparams(nh, NUTAG_PROXY(hop.constData()), TAG_END());
        }
        QString caller;
        if (sip && sip->sip_from && sip->sip_from->a_url)
            caller = Text(sip->sip_from->a_url->url_user) + QLatin1Char('@') +
                     Text(sip->sip_from->a_url->url_host);
        emit agent->incomingCall(CallId(sip), caller);
        break;
    }
    case nua_r_invite:
        if ((status == 401 || status == 407) && !n.callAuthTried) {
            n.callAuthTried = true;
            const QByteArray auth = AuthFor(sip, agent->m_extension, agent->m_password).toUtf8();
            nua_authenticate(nh, NUTAG_AUTH(auth.constData()), TAG_END());
        } else if ((status == 180 || status == 183) && nh == n.call && n.ringingId.isEmpty()) {
            n.ringingId = CallId(sip);
            emit agent->ringing(n.ringingId, true);
        } else if (status >= 200 && status < 300 && nh == n.call) {
            agent->takeAnswer(Body(sip));
        }
        if (status >= 200 && nh == n.call && !n.ringingId.isEmpty())
            emit agent->ringing(std::exchange(n.ringingId, QString()), false);
        break;
    case nua_i_bye:
        if (nh == n.call)
            n.byeFromPeer = true;
        break;
    case nua_i_message: {
        // The stack leaves MESSAGE to us (NUTAG_APPL_METHOD): a stranger's
        // text is neither taken nor shown. One inside the call comes on the
        // call's handle, which stays.
        quint16 port = 0;
        const QHostAddress source = CallerAddress(nua, &port);
        const bool admitted = Admitted(agent->m_callers, nua, nh, sip, "message");
        if (admitted)
            nua_respond(nh, SIP_200_OK, NUTAG_WITH_THIS(nua), TAG_END());
        if (nh != n.call && nh != n.reg)
            nua_handle_destroy(nh);
        if (admitted)
            emit agent->diagnosticMessage(TraceText(Body(sip)), source.toString(), port);
        break;
    }
    case nua_i_ack:
        if (nh == n.call && std::exchange(n.answerInAck, false)) {
            // The answer to the offer we made again: a law it settles moves
            // the media, anything else leaves the call as it was.
            const SdpMedia media = ParseSdp(Body(sip));
            agent->retargetAudio(media, ChoiceFromAnswer(media));
            break;
        }
        // A caller that offered nothing answers our offer in its ACK.
        if (nh == n.call && n.incoming && agent->m_peerPort == 0) {
            // Not up yet: the call's coming up ends it, as for a refused
            // answer to our own offer.
            if (agent->takeAnswer(Body(sip)) && n.ready)
                agent->startAudio();
            else if (n.ready)
                agent->refuseAnswer();
        }
        break;
    case nua_i_state: {
        int state = nua_callstate_init;
        tl_gets(tags, NUTAG_CALLSTATE_REF(state), TAG_END());
        if (nh != n.call)
            break;
        if (state == nua_callstate_ready && !n.ready) {
            n.ready = true;
            if (n.answerRefused) {
                agent->refuseAnswer();
                break;
            }
            agent->startAudio();
            emit agent->connected(agent->m_peer.toString());
        } else if (state == nua_callstate_terminated) {
            agent->m_audio->stop();
            const bool wasUp = n.ready;
            const bool ours = !n.incoming && !n.hungUp;
            const CallEnd end = EndOfCall(wasUp, n.hungUp, n.byeFromPeer, status);
            if (!n.ringingId.isEmpty())
                emit agent->ringing(std::exchange(n.ringingId, QString()), false);
            n.byeFromPeer = false;
            n.ready = false;
            n.call = nullptr;
            n.incoming = false;
            n.callAuthTried = false;
            n.hungUp = false;
            n.answerRefused = false;
            n.answerInAck = false;
            n.offer.clear();
            nua_handle_destroy(nh);
            if (end == CallEnd::Lost) {
                emit agent->connectionLost();
                break;
            }
            emit agent->callDisconnected(0);
            if (end == CallEnd::Failed) {
                DebugTrace(QStringLiteral("VoIP call ended: ") + QString::number(status) +
                           QLatin1Char(' ') + Text(phrase));
                if (ours)
                    emit agent->callFailed(agent->m_dialled, status, Text(phrase));
            }
        }
        break;
    }
    case nua_r_shutdown:
        if (status >= 200)
            n.shutdownDone = true;
        break;
    default:
        break;
    }
}

SipAgent::SipAgent(QObject *parent)
    : QObject(parent), m_n(std::make_unique<Native>()), m_audio(new RtpAudio(this))
{
    su_init();
    m_n->root = su_glib_root_create(nullptr);
    if (m_n->root)
        g_source_attach(su_glib_root_gsource(m_n->root), nullptr);
    connect(m_audio, &RtpAudio::dtmf, this, &SipAgent::dtmf);
}

SipAgent::~SipAgent()
{
    m_audio->stop();
    stopStack();
    if (m_n->root)
        su_root_destroy(m_n->root);
}

void SipAgent::stopStack()
{
    if (!m_n->nua)
        return;
    // The stack says goodbye to its peers before it goes; bounded.
    m_n->shutdownDone = false;
    nua_shutdown(m_n->nua);
    for (int i = 0; i < 100 && !m_n->shutdownDone; ++i)
        su_root_step(m_n->root, 10);
    nua_destroy(m_n->nua);
    m_n->nua = nullptr;
    m_n->reg = nullptr;
    m_n->call = nullptr;
    m_n->ready = false;
    m_n->incoming = false;
    m_registeredOnce = false;
    m_sipPort = 0;
    m_bound.clear();
}

void SipAgent::setCallers(const CallerPolicy &callers)
{
    m_callers = callers;
}

QHostAddress SipAgent::listenAddress() const
{
    const QHostAddress towards = ListenAddress(m_callers).local;
    return towards.isNull() ? QHostAddress(m_lan.isEmpty() ? localAddress() : m_lan) : towards;
}

QString SipAgent::registrarHop() const
{
    // A registrar given by name goes to the address we listen towards, not
    // to whichever one the stack's own look-up picks.
    const ListenRoute route = ListenAddress(m_callers);
    if (!m_callers.registrar || route.peer.isNull() ||
        !QHostAddress(SipDomainHost(m_domain)).isNull())
        return {};
    const QString h = route.peer.protocol() == QAbstractSocket::IPv6Protocol
                          ? QLatin1Char('[') + route.peer.toString() + QLatin1Char(']')
                          : route.peer.toString();
    const QString port = m_domain.section(QLatin1Char(']'), -1).section(QLatin1Char(':'), 1, 1);
    return QStringLiteral("sip:") + h + QLatin1Char(':') +
           (port.isEmpty() ? QStringLiteral("5060") : port) + QStringLiteral(";maddr=") +
           route.peer.toString();
}

QString SipAgent::localAddress()
{
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

bool SipAgent::running() const
{
    return m_n->nua != nullptr;
}

bool SipAgent::initialize(const QString &lanAddress, int port, const QString &extension,
                          const QString &password, const QString &domain)
{
    m_error = NoError;
    // A port outside the 16-bit range is refused, not cut to its low bits
    // (0 would listen wherever the system chose).
    if (port < 1 || port > 65535) {
        m_error = InvalidValue;
        return false;
    }
    const auto sipPort = quint16(port);
    const bool otherAccount = extension != m_extension || domain != m_domain;
    m_lan = lanAddress;
    m_extension = extension;
    m_password = password;
    m_domain = domain;
    if (!m_n->root) {
        m_error = NotEnabled;
        return false;
    }
    const QHostAddress listen = listenAddress();
    if (m_n->nua) {
        if (m_sipPort == sipPort && m_bound == listen) {
            // Still here: the next registration is the new account's.
            if (otherAccount && m_n->reg) {
                nua_handle_destroy(std::exchange(m_n->reg, nullptr));
                m_registeredOnce = false;
            }
            return true;
        }
        stopStack(); // the way to the registrar changed
    }
    {
        // Another softphone on the port: say so before the stack tries.
        QUdpSocket probe;
        if (!probe.bind(listen, sipPort, QAbstractSocket::DontShareAddress)) {
            m_error = PortTaken;
            return false;
        }
    }
    // Only where the registrar (or the allowed callers) reach us, not on
    // every network the computer is on.
    const QString host = listen.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + listen.toString() + QLatin1Char(']')
                             : listen.toString();
    const QByteArray url =
        (QStringLiteral("sip:") + host + QLatin1Char(':') + QString::number(sipPort)).toUtf8();
    const QByteArray user =
        SipUserPart(extension.isEmpty() ? ContactUserFallback : extension).toUtf8();
    // Offer and answer are ours (ParseSdp, SdpAnswer): the stack's own
    // negotiation dropped the keys' payload from its answers.
    // Only the methods of calls and messages: the stack itself refuses any
    // other (405, 501 for one it does not know) before a handle exists,
    // so no transfer or subscription of a stranger's gets its NOTIFYs.
    // The answers name the program, not the stack and its version.
    m_n->nua = nua_create(
        m_n->root, &Native::callback, this, NUTAG_URL(url.constData()), NUTAG_MEDIA_ENABLE(0),
        NUTAG_M_USERNAME(user.constData()), NUTAG_AUTOANSWER(0), SIPTAG_ALLOW_STR(AgentMethods),
        SIPTAG_USER_AGENT_STR(AgentName), NUTAG_APPL_METHOD("MESSAGE"), TAG_END());
    if (!m_n->nua) {
        m_error = PortTaken;
        return false;
    }
    m_sipPort = sipPort;
    m_bound = listen;
    DebugTrace(QStringLiteral("VoIP listens on ") + listen.toString());
    return true;
}

bool SipAgent::openLine(int line, quint16 mediaPort)
{
    if (line != 0) {
        m_error = LineNotValid;
        return false;
    }
    if (!m_n->nua) {
        m_lineOpen = false;
        m_error = LineNotOpen;
        return false;
    }
    // The media port stands on the address the agent listens on, and moves with it.
    if ((m_audio->port() == 0 || m_audio->address() != m_bound) &&
        !m_audio->bind(m_bound, mediaPort)) {
        m_lineOpen = false;
        m_error = PortTaken;
        return false;
    }
    m_lineOpen = true;
    return true;
}

quint16 SipAgent::mediaPort() const
{
    return m_audio->port();
}

bool SipAgent::registerAccount(int expiresSeconds)
{
    if (!m_n->nua || m_extension.isEmpty() || m_domain.isEmpty()) {
        m_error = RegisterFailed;
        return false;
    }
    const QByteArray aor =
        (QStringLiteral("sip:") + SipUserPart(m_extension) + QLatin1Char('@') + m_domain).toUtf8();
    const QByteArray registrar = (QStringLiteral("sip:") + m_domain).toUtf8();
    const QByteArray expires = QByteArray::number(expiresSeconds);
    if (!m_n->reg)
        m_n->reg = nua_handle(m_n->nua, nullptr, SIPTAG_TO_STR(aor.constData()),
                              SIPTAG_FROM_STR(aor.constData()), TAG_END());
    if (!m_n->reg) {
        m_error = RegisterFailed;
        return false;
    }
    m_n->regAuthTried = false;
    if (const QByteArray hop = registrarHop().toUtf8(); !hop.isEmpty())
        nua_set_hparams(m_n->reg, NUTAG_PROXY(hop.constData()), TAG_END());
    const QByteArray contact = ContactHeader(m_extension, m_bound, m_sipPort, false).toUtf8();
    nua_register(m_n->reg, NUTAG_REGISTRAR(registrar.constData()),
                 SIPTAG_CONTACT_STR(contact.constData()), SIPTAG_EXPIRES_STR(expires.constData()),
                 TAG_END());
    emit tryingToRegister();
    return true;
}

bool SipAgent::setKeepAlive(int seconds)
{
    if (!m_n->nua || seconds <= 0) {
        m_error = InvalidValue;
        return false;
    }
    nua_set_params(m_n->nua, NUTAG_KEEPALIVE(unsigned(seconds) * 1000u), TAG_END());
    return true;
}

bool SipAgent::disableAutomaticGain()
{
    if (!m_n->nua) {
        m_error = NotEnabled;
        return false;
    }
    // Nothing on the send path changes the level by itself: the operator's
    // input level is the only gain (RtpAudio::setInputLevel).
    return true;
}

bool SipAgent::enableNoiseCancellation()
{
    if (!m_n->nua) {
        m_error = NotEnabled;
        return false;
    }
    m_audio->setNoiseCancellation(true);
    return true;
}

void SipAgent::startAudio()
{
    const QHostAddress signalling = m_n->incoming ? m_n->callerSource : SipUriAddress(m_dialled);
    m_audio->start({m_peer, m_peerPort, signalling}, m_in, m_out, m_audioPayload, m_eventPayload);
}

bool SipAgent::takeAnswer(const QString &sdp)
{
    const SdpMedia answer = ParseSdp(sdp);
    const std::optional<SdpChoice> choice = ChoiceFromAnswer(answer);
    m_n->answerRefused = !choice;
    if (!choice) {
        // Nothing is sent to, or taken from, a stream no law was agreed for.
        m_peer.clear();
        m_peerPort = 0;
        return false;
    }
    m_peer = answer.address;
    m_peerPort = answer.port;
    m_audioPayload = choice->audioPayload;
    m_eventPayload = choice->eventPayload;
    return true;
}

void SipAgent::refuseAnswer()
{
    DebugTrace(QStringLiteral("VoIP call ended: the answer shares no audio law with us."));
    const bool ours = !m_n->incoming;
    hangUp();
    if (ours)
        emit callFailed(m_dialled, 488, QStringLiteral("Not Acceptable Here"));
}

bool SipAgent::dial(const QString &target, int inDevice, int outDevice)
{
    if (!m_n->nua || !m_lineOpen) {
        m_error = LineNotOpen;
        return false;
    }
    if (m_n->call) {
        m_error = LineBusy;
        return false;
    }
    const QString uri =
        target.startsWith(QLatin1String("sip:"))
            ? target
            : QStringLiteral("sip:") + SipUserPart(target) + QLatin1Char('@') + m_domain;
    const QByteArray to = uri.toUtf8();
    const QByteArray from =
        (QStringLiteral("sip:") + SipUserPart(m_extension) + QLatin1Char('@') + m_domain).toUtf8();
    // The stack sends from the one address it listens on.
    const QHostAddress local = m_bound;
    const QByteArray contact =
        ContactHeader(m_extension, local, m_sipPort,
                      uri.contains(QLatin1String(";transport=tcp"), Qt::CaseInsensitive))
            .toUtf8();
    const QByteArray body = SdpOffer(local, m_audio->port()).toUtf8();
    m_in = inDevice;
    m_out = outDevice;
    m_n->call = nua_handle(m_n->nua, nullptr, SIPTAG_TO_STR(to.constData()),
                           SIPTAG_FROM_STR(from.constData()), TAG_END());
    if (!m_n->call) {
        m_error = InvalidUri;
        return false;
    }
    QString next = target.startsWith(QLatin1String("sip:")) ? QString() : registrarHop();
    if (next.isEmpty())
        next = Ipv6NextHop(SipUriAddress(uri), SipUriPort(uri));
    const QByteArray hop = next.toUtf8();
    if (!hop.isEmpty())
        nua_set_hparams(m_n->call, NUTAG_PROXY(hop.constData()), TAG_END());
    m_n->incoming = false;
    m_n->callAuthTried = false;
    m_n->hungUp = false;
    m_n->answerRefused = false;
    m_dialled = target;
    m_peer.clear();
    m_peerPort = 0;
    nua_invite(m_n->call, SIPTAG_CONTACT_STR(contact.constData()),
               SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(body.constData()),
               TAG_END());
    return true;
}

bool SipAgent::answer(int inDevice, int outDevice)
{
    if (!m_n->call || !m_n->incoming || m_n->ready) {
        m_error = LineNotOpen;
        return false;
    }
    m_in = inDevice;
    m_out = outDevice;
    const QHostAddress local = m_bound;
    const quint16 port = m_audio->port();
    QString body;
    SdpChoice choice;
    m_peer.clear();
    m_peerPort = 0;
    if (m_n->offer.trimmed().isEmpty()) {
        body = SdpOffer(local, port); // its answer comes with the ACK
    } else {
        const SdpMedia offer = ParseSdp(m_n->offer);
        const std::optional<QString> answer = SdpAnswer(offer, local, port, &choice);
        if (!answer) {
            nua_respond(m_n->call, SIP_488_NOT_ACCEPTABLE, TAG_END());
            m_error = CodecNotSupported;
            return false;
        }
        body = *answer;
        m_peer = offer.address;
        m_peerPort = offer.port;
    }
    m_audioPayload = choice.audioPayload;
    m_eventPayload = choice.eventPayload;
    acceptWith(body, m_n->callerTcp);
    return true;
}

void SipAgent::acceptWith(const QString &sdp, bool overTcp)
{
    const QByteArray contact = ContactHeader(m_extension, m_bound, m_sipPort, overTcp).toUtf8();
    const QByteArray body = sdp.toUtf8();
    nua_respond(m_n->call, SIP_200_OK, SIPTAG_CONTACT_STR(contact.constData()),
                SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(body.constData()),
                TAG_END());
}

void SipAgent::answerAgain(const QString &offerText, bool overTcp)
{
    if (!m_n->ready) {
        // Our own offer is still open.
        nua_respond(m_n->call, SIP_491_REQUEST_PENDING, TAG_END());
        return;
    }
    if (offerText.trimmed().isEmpty()) {
        m_n->answerInAck = true;
        acceptWith(SdpOffer(m_bound, m_audio->port()), overTcp);
        return;
    }
    const SdpMedia offer = ParseSdp(offerText);
    SdpChoice choice;
    const std::optional<QString> answer = SdpAnswer(offer, m_bound, m_audio->port(), &choice);
    if (!answer) {
        // The call goes on as it was agreed.
        nua_respond(m_n->call, SIP_488_NOT_ACCEPTABLE, TAG_END());
        return;
    }
    retargetAudio(offer, choice);
    acceptWith(*answer, overTcp);
}

void SipAgent::retargetAudio(const SdpMedia &media, const std::optional<SdpChoice> &choice)
{
    if (!choice)
        return;
    if (media.address == m_peer && media.port == m_peerPort &&
        choice->audioPayload == m_audioPayload && choice->eventPayload == m_eventPayload)
        return;
    m_peer = media.address;
    m_peerPort = media.port;
    m_audioPayload = choice->audioPayload;
    m_eventPayload = choice->eventPayload;
    startAudio();
}

void SipAgent::hangUp()
{
    nua_handle_t *call = m_n->call;
    if (!call)
        return;
    m_n->hungUp = true;
    if (m_n->ready)
        nua_bye(call, TAG_END());
    else if (m_n->incoming)
        nua_respond(call, SIP_486_BUSY_HERE, TAG_END());
    else
        nua_cancel(call, TAG_END());
}

bool SipAgent::lineBusy() const
{
    return m_n->call != nullptr;
}

bool SipAgent::lineUsable() const
{
    return m_n->nua && m_lineOpen && !m_n->call;
}

bool SipAgent::switchLine(int which, bool on)
{
    if (!m_n->call) {
        m_error = NotInVoiceSession;
        return false;
    }
    if (which == 1)
        m_audio->setInputMuted(on);
    else
        m_audio->setOutputMuted(on);
    return true;
}

} // namespace velorin::voip
