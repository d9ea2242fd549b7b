#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <optional>

namespace velorin::voip {

// RTP payload types of the audio the link carries.
constexpr int PcmuPayload = 0;
constexpr int PcmaPayload = 8;
constexpr int DefaultEventPayload = 101;

// The audio stream a session description names.
struct SdpMedia
{
    QHostAddress address;  // the c= line (session or media level)
    quint16 port = 0;      // the m=audio line; 0 when none
    QList<int> payloads;   // in the order offered
    int eventPayload = -1; // telephone-event/8000, -1 when not offered
    QList<int> g711;       // the listed types that carry G.711, in order
};

SdpMedia ParseSdp(const QString &sdp);

// The codec and key payloads of one call.
struct SdpChoice
{
    int audioPayload = PcmuPayload;
    int eventPayload = -1; // -1: no keys in this call
};

// Our offer: G.711 mu-law and A-law with telephone-event, from `host`
// (IPv4 or IPv6) and `port`.
QString SdpOffer(const QHostAddress &host, quint16 port);

// The answer to `offer`: the first G.711 law it lists and its
// telephone-event type when it has one; none when no law is shared.
std::optional<QString> SdpAnswer(const SdpMedia &offer, const QHostAddress &host, quint16 port,
                                 SdpChoice *choice);

// What an answer to our offer settled; none when it names no G.711 law
// apart from its keys' payload (audio and keys never share a number).
std::optional<SdpChoice> ChoiceFromAnswer(const SdpMedia &answer);

} // namespace velorin::voip
