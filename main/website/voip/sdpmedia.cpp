/*
 * Reads a peer's session description into the address, port and payload numbers of its audio
 * stream, and writes the descriptions sent back. ParseSdp does the reading; SdpAnswer and
 * ChoiceFromAnswer pass its result through Choose, so a call settles its codec by the same rule
 * whichever side offered. Offers and answers are both written by Describe. No state is kept
 * between calls, and SdpChoice holds payload numbers only, so the caller takes the media address
 * and port from SdpMedia.
 */
#include "main/website/voip/sdpmedia.h"

#include <QRegularExpression>
#include <QStringList>

namespace velorin::voip {

namespace {

QString AddressLine(const QHostAddress &host)
{
    const bool v6 = host.protocol() == QAbstractSocket::IPv6Protocol;
    return (v6 ? QStringLiteral("IN IP6 ") : QStringLiteral("IN IP4 ")) + host.toString();
}

// The order of `audio` becomes the order of preference on the m= line: {0, 8} with event 101 ends
// it in "RTP/AVP 0 8 101". A negative `event` leaves out both its number and its attributes.
QString Describe(const QHostAddress &host, quint16 port, const QList<int> &audio, int event)
{
    QString types;
    for (const int t : audio)
        types += QLatin1Char(' ') + QString::number(t);
    if (event >= 0)
        types += QLatin1Char(' ') + QString::number(event);
    // The first arg() fills both %1 places, so the o= and c= lines name the same address.
    QString s = QStringLiteral("v=0\r\no=- 0 0 %1\r\ns=Velorin\r\nc=%1\r\nt=0 0\r\n"
                               "m=audio %2 RTP/AVP%3\r\n")
                    .arg(AddressLine(host))
                    .arg(port)
                    .arg(types);
    for (const int t : audio)
        s += QStringLiteral("a=rtpmap:%1 %2/8000\r\n")
                 .arg(t)
                 .arg(t == PcmaPayload ? QStringLiteral("PCMA") : QStringLiteral("PCMU"));
    if (event >= 0)
        s += QStringLiteral("a=rtpmap:%1 telephone-event/8000\r\na=fmtp:%1 0-15\r\n").arg(event);
    s += QStringLiteral("a=ptime:20\r\na=sendrecv\r\n");
    return s;
}

} // namespace

SdpMedia ParseSdp(const QString &sdp)
{
    SdpMedia m;
    // Two flags, because a c= line before any m= holds for the session, while one under a stream
    // other than the chosen audio must be ignored.
    bool inAudio = false, sawMedia = false;
    QHostAddress session;
    QHash<int, QString> names;
    const QStringList lines = sdp.split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("m="))) {
            sawMedia = true;
            inAudio = false;
            const QStringList f = line.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (m.port == 0 && f.size() >= 3 && f[0] == QLatin1String("audio")) {
                inAudio = true;
                // "port" or "port/count"; a port past 65535 names no stream.
                bool ok = false;
                const uint port = f[1].section(QLatin1Char('/'), 0, 0).toUInt(&ok);
                // "49170/2" gives 49170; "70000" gives 0, which SdpAnswer refuses.
                m.port = ok && port <= 65535 ? quint16(port) : 0;
                for (int i = 3; i < f.size(); ++i) {
                    bool ok = false;
                    const int t = f[i].toInt(&ok);
                    if (ok && t >= 0 && t < 128)
                        m.payloads << t;
                }
            }
        } else if (line.startsWith(QLatin1String("c="))) {
            const QStringList f = line.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (f.size() >= 3 && f[0] == QLatin1String("IN")) {
                // A host name in place of a numeric address leaves this null, and the session's
                // address then stands in for it.
                const QHostAddress a(f[2].section(QLatin1Char('/'), 0, 0));
                if (!sawMedia)
                    session = a;
                else if (inAudio)
                    m.address = a;
            }
        } else if (inAudio && line.startsWith(QLatin1String("a=rtpmap:"))) {
            const QString v = line.mid(9);
            // "101 telephone-event/8000" is kept as 101 with its name in lower case, which the
            // comparisons below rely on.
            names.insert(v.section(QLatin1Char(' '), 0, 0).toInt(),
                         v.section(QLatin1Char(' '), 1).toLower());
        }
    }
    if (m.address.isNull())
        m.address = session;
    // Only numbers listed on the m= line count; an rtpmap for any other is passed over.
    for (const int t : m.payloads)
        if (names.value(t).startsWith(QLatin1String("telephone-event/8000"))) {
            m.eventPayload = t;
            break;
        }
    // The G.711 types keep their static meaning unless an rtpmap gives
    // them another one.
    QList<int> g711;
    for (const int t : m.payloads) {
        const QString name = names.value(t);
        if ((t == PcmuPayload && (name.isEmpty() || name.startsWith(QLatin1String("pcmu/8000")))) ||
            (t == PcmaPayload && (name.isEmpty() || name.startsWith(QLatin1String("pcma/8000")))))
            g711 << t;
    }
    m.g711 = g711;
    return m;
}

namespace {

// The first G.711 law listed, and the keys' type when it is another one:
// two codecs never share a payload number.
SdpChoice Choose(const SdpMedia &m)
{
    SdpChoice c;
    c.audioPayload = m.g711.isEmpty() ? -1 : m.g711.first();
    c.eventPayload = m.eventPayload != c.audioPayload ? m.eventPayload : -1;
    return c;
}

} // namespace

QString SdpOffer(const QHostAddress &host, quint16 port)
{
    return Describe(host, port, {PcmuPayload, PcmaPayload}, DefaultEventPayload);
}

// `choice` may be null, and is written only when an answer is returned.
std::optional<QString> SdpAnswer(const SdpMedia &offer, const QHostAddress &host, quint16 port,
                                 SdpChoice *choice)
{
    const SdpChoice c = Choose(offer);
    if (c.audioPayload < 0 || offer.port == 0)
        return std::nullopt;
    if (choice)
        *choice = c;
    // The keys' number is the one the offer used, not our default.
    return Describe(host, port, {c.audioPayload}, c.eventPayload);
}

// The peer's order decides: an answer listing "8 0" settles on A-law, though our offer puts mu-law
// first.
std::optional<SdpChoice> ChoiceFromAnswer(const SdpMedia &answer)
{
    const SdpChoice c = Choose(answer);
    if (c.audioPayload < 0)
        return std::nullopt;
    return c;
}

} // namespace velorin::voip
