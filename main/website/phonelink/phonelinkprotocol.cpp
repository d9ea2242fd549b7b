/*
 * Splits the phone's text into pieces, reads tokens, macro requests and numbers out of them, paces
 * pairing attempts and builds the texts that go back out. Only the joiner and the guard keep state
 * between calls; the other functions work from their arguments. The guard reads no clock: callers
 * pass the time in, and every penalty is stored as the moment it ends. Wrong codes, silence and
 * pairings change those moments, while the verdict, the wait and its reason are derived from them
 * on demand.
 */
#include "main/website/phonelink/phonelinkprotocol.h"

#include "main/core/conversions.h"
#include "main/core/textencoders.h"
#include "main/radio/radiorules.h"

#include <QHostAddress>
#include <algorithm>
#include <cmath>
#include <limits>

namespace velorin::phonelink {

// Each "^" closes the piece before it and opens the next, so "^A;1^B" returns "A;1" and keeps "B"
// for a later read or flush. Two "^" in a row give an empty piece. Characters beyond MaxPiece are
// dropped, but the piece still comes out, cut short, at the next "^".
QStringList PieceJoiner::append(const QString &data)
{
    QStringList pieces;
    for (const QChar c : data) {
        if (c == QLatin1Char('^')) {
            if (m_started)
                pieces << m_tail;
            m_tail.clear();
            m_started = true;
            continue;
        }
        // Text before the first "^" belongs to no piece.
        if (m_started && m_tail.size() < MaxPiece)
            m_tail += c;
    }
    return pieces;
}

std::optional<QString> PieceJoiner::flush()
{
    // An opened but empty piece is returned as an empty string, which differs from no piece at
    // all.
    if (!m_started)
        return std::nullopt;
    // Closing the piece means that text arriving after the pause is ignored until another "^"
    // comes.
    m_started = false;
    return std::exchange(m_tail, QString());
}

QString PeerNetwork(const QString &peer)
{
    const QHostAddress address(peer);
    bool v4 = false;
    if (const quint32 ip = address.toIPv4Address(&v4); v4)
        return QHostAddress(ip & 0xFFFFFF00u).toString() + QStringLiteral("/24");
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return peer;
    Q_IPV6ADDR bytes = address.toIPv6Address();
    // Clears the lower 8 of the 16 bytes, leaving the 64-bit prefix.
    std::fill(bytes.c + 8, bytes.c + 16, quint8(0));
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

const PairingGuard::Network *PairingGuard::knownNetwork(const QString &network) const
{
    for (const Network &n : m_known)
        if (n.name == network)
            return &n;
    return nullptr;
}

bool PairingGuard::stopped(const Peer &p, qint64 nowMs) const
{
    // The shared record is recognised by its address, so callers must pass the record itself, not
    // a copy. The count alone does not stop a peer: once the time is over it may try again, but
    // until its record is swept one more wrong code stops it anew.
    return &p != &m_rest && p.wrong >= m_limits.allowed && nowMs < p.until;
}

const PairingGuard::Peer *PairingGuard::find(const QString &peer) const
{
    if (const auto it = m_peers.constFind(peer); it != m_peers.cend())
        return &*it;
    // Once the table is full, an address without a record shares the
    // newcomers'; a known phone is held by its own record only, never the
    // crowd's.
    return m_peers.size() >= MaxPeers && !known(peer) ? &m_rest : nullptr;
}

// The pointer leads into the hash and must not be kept across an insertion or removal there.
PairingGuard::Peer *PairingGuard::own(const QString &peer)
{
    if (const auto it = m_peers.find(peer); it != m_peers.end())
        return &*it;
    if (m_peers.size() >= MaxPeers)
        return nullptr;
    return &m_peers[peer];
}

PairingGuard::Verdict PairingGuard::verdict(const QString &peer, qint64 nowMs) const
{
    // Asked first because a stopped peer also has a wait above zero and would otherwise be
    // reported as merely waiting.
    if (const Peer *p = find(peer); p && stopped(*p, nowMs))
        return Verdict::Stopped;
    return waitMs(peer, nowMs) > 0 ? Verdict::Waiting : Verdict::Open;
}

qint64 PairingGuard::doubled(int times) const
{
    // With a first wait of 1000 ms, 0, 1 and 3 doublings give 1000, 2000 and 8000 ms; 9 would give
    // 512000 and is cut to a limit of 300000. Clamping the shift keeps a long run of failures from
    // overflowing it.
    const qint64 wait = m_limits.firstWaitMs << std::clamp(times, 0, 30);
    return std::min(wait, m_limits.longestWaitMs);
}

qint64 PairingGuard::strangersUntil() const
{
    const qsizetype hourly = std::max(m_limits.hourly, 0);
    // A limit of zero or less leaves strangers waiting without end, and also keeps the index below
    // inside the list.
    if (hourly == 0)
        return std::numeric_limits<qint64>::max();
    // No more than `hourly` in any hour: the oldest of them must have left it.
    if (m_looked.size() >= hourly)
        return std::max(m_doubledUntil, m_looked[m_looked.size() - hourly] + HourMs);
    return m_doubledUntil;
}

int PairingGuard::wrongCodesInHour(qint64 nowMs) const
{
    return int(std::count_if(m_looked.cbegin(), m_looked.cend(),
                             [nowMs](qint64 t) { return nowMs - t < HourMs; }));
}

int PairingGuard::wrongCodes(const QString &peer) const
{
    const Peer *p = find(peer);
    return p ? p->wrong : 0;
}

void PairingGuard::sweep(qint64 nowMs)
{
    // The last test lets the sweep run at once if the caller's clock has gone back, instead of
    // blocking it until the old time is reached again.
    if (m_swept && nowMs - *m_swept < 1000 && nowMs >= *m_swept)
        return;
    m_swept = nowMs;
    const auto over = [nowMs](const Peer &p) { return nowMs - p.until >= HourMs; };
    m_peers.removeIf([&](const auto &p) { return over(p.value()); });
    if (over(m_rest))
        m_rest = {};
}

PairingGuard::Verdict PairingGuard::wrongCode(const QString &peer, qint64 nowMs)
{
    sweep(nowMs);
    ++m_total;
    const QString network = PeerNetwork(peer);
    // Remembered now because the network may be erased below, and this code must still not be
    // charged to the newcomers' record.
    const bool wasKnown = knownNetwork(network) != nullptr;
    if (wasKnown) {
        // The known network waits as a peer would; only a run of wrong
        // codes makes it a stranger's again.
        const auto it = std::find_if(m_known.begin(), m_known.end(),
                                     [&](const Network &n) { return n.name == network; });
        ++it->wrong;
        it->until = std::max(it->until, nowMs + doubled(it->wrong - 1));
        // Erasing ends the use of the iterator, so the count and wait are updated before this.
        if (it->wrong >= m_limits.allowed)
            m_known.erase(it);
    } else {
        m_looked.append(nowMs);
        // At least one time is kept even when the hourly limit is zero. The trimming also bounds
        // the count below, so a burst limit at or above the hourly one never starts the doubling.
        while (m_looked.size() > std::max(m_limits.hourly, 1))
            m_looked.removeFirst();
        // With a burst of 10 and a first wait of 1000 ms, the 11th code within the hour holds
        // strangers for 1 second and the 12th for 2.
        if (const int inHour = wrongCodesInHour(nowMs); inHour > m_limits.burst)
            m_doubledUntil = std::max(m_doubledUntil, nowMs + doubled(inHour - m_limits.burst - 1));
    }
    if (Peer *p = own(peer)) {
        ++p->wrong;
        // With 5 allowed and a first wait of 1000 ms, the first four codes cost 1, 2, 4 and 8
        // seconds and the fifth the full stop.
        const qint64 wait = p->wrong >= m_limits.allowed ? m_limits.stopMs : doubled(p->wrong - 1);
        // Taking the later end means a new penalty never shortens one already running.
        p->until = std::max(p->until, nowMs + wait);
    } else if (!wasKnown) {
        // The newcomers' shared record makes them wait, never stops them.
        ++m_rest.wrong;
        m_rest.until = std::max(m_rest.until, nowMs + doubled(m_rest.wrong - 1));
    }
    return verdict(peer, nowMs);
}

void PairingGuard::silent(const QString &peer, qint64 nowMs)
{
    sweep(nowMs);
    if (known(peer))
        return;
    // Past the table's end silence is not counted: it would hold every newcomer.
    if (Peer *p = own(peer)) {
        // Counted apart from wrong codes, so silence lengthens the wait without bringing the peer
        // nearer to the allowed number.
        ++p->silent;
        p->until = std::max(p->until, nowMs + doubled(p->silent - 1));
    }
}

void PairingGuard::paired(const QString &peer)
{
    m_peers.remove(peer);
    const QString network = PeerNetwork(peer);
    // Removing before prepending moves a network seen again to the front, without a duplicate and
    // with its wrong codes cleared; a fifth network pushes out the oldest.
    m_known.removeIf([&](const Network &n) { return n.name == network; });
    m_known.prepend({network, 0, 0});
    while (m_known.size() > KnownNetworks)
        m_known.removeLast();
}

QStringList PairingGuard::knownNetworks() const
{
    QStringList names;
    for (const Network &n : m_known)
        names << n.name;
    return names;
}

// Appending keeps the newest-first order that knownNetworks gave. Empty and repeated names are
// skipped, and counts and waits start from zero.
void PairingGuard::know(const QStringList &networks)
{
    m_known.clear();
    for (const QString &name : networks)
        if (!name.isEmpty() && !knownNetwork(name) && m_known.size() < KnownNetworks)
            m_known.append({name, 0, 0});
}

void PairingGuard::reset()
{
    m_peers.clear();
    m_rest = {};
    m_looked.clear();
    m_doubledUntil = 0;
    m_known.clear();
    m_total = 0;
}

// Must look at the same records as waitMs, or the reason would not fit the wait. Starting from the
// present leaves expired waits out, and on a tie the record looked at first is named.
PairingGuard::Hold PairingGuard::hold(const QString &peer, qint64 nowMs) const
{
    Hold why = Hold::None;
    qint64 until = nowMs;
    const auto longer = [&](qint64 u, Hold h) {
        if (u > until) {
            until = u;
            why = h;
        }
    };
    if (const Peer *p = find(peer))
        longer(p->until, p == &m_rest ? Hold::Newcomers : Hold::Own);
    if (const Network *n = knownNetwork(PeerNetwork(peer)))
        longer(n->until, Hold::Network);
    else
        longer(strangersUntil(), Hold::Strangers);
    return why;
}

qint64 PairingGuard::waitMs(const QString &peer, qint64 nowMs) const
{
    qint64 until = 0;
    if (const Peer *p = find(peer))
        until = p->until;
    if (const Network *n = knownNetwork(PeerNetwork(peer)))
        until = std::max(until, n->until);
    else
        until = std::max(until, strangersUntil());
    return std::max<qint64>(0, until - nowMs);
}

QChar PieceSeparator(const QString &piece)
{
    return piece.contains(QLatin1Char('|')) ? QLatin1Char('|') : QLatin1Char(';');
}

namespace {

// Where the token field lies: its "1E", its token's start and length, and
// the end of the field (the next separator after the token's start, or the
// piece's end). None without "1E". Reading the token and hiding it both go
// by this one span.
struct TokenField
{
    qsizetype at = 0, start = 0, length = 0, end = 0;
};
std::optional<TokenField> FindTokenField(const QString &piece, QChar separator, qsizetype from = 0)
{
    const qsizetype at = piece.indexOf(QStringLiteral("1E"), from);
    if (at < 0)
        return std::nullopt;
    TokenField f;
    f.at = at;
    // Skips "1E" and one character, whichever it is. In "X;1E=ab#;Y" the token starts at 5, the
    // field ends at 8 and the length is 2, giving "ab": the character just before the end is not
    // part of the token.
    f.start = at + 3;
    const qsizetype next = f.start < piece.size() ? piece.indexOf(separator, f.start) : -1;
    f.end = next < 0 ? piece.size() : next;
    const qsizetype last = next < 0 ? piece.size() - 1 : next - 1;
    // A field too short for a token, such as a bare "1E" at the piece's end, would give a negative
    // length.
    f.length = std::max<qsizetype>(0, last - f.start);
    return f;
}

} // namespace

std::optional<QString> PieceToken(const QString &piece, QChar separator)
{
    const auto field = FindTokenField(piece, separator);
    if (!field || field->length <= 0)
        return std::nullopt;
    return piece.mid(field->start, field->length);
}

QString PieceWithoutToken(const QString &piece, QChar separator)
{
    // A "1E" in an earlier field (a call in CW text) comes before the code's
    // own field: every field that may hold it is left out.
    QString shown;
    qsizetype from = 0;
    while (const auto field = FindTokenField(piece, separator, from)) {
        shown += piece.mid(from, field->at - from);
        // Continues at the separator, which stays in the text: "X;1E=ab#;Y" is shown as "X;;Y".
        // The end always lies past the "1E" just found, so the loop finishes.
        from = field->end;
    }
    return shown + piece.mid(from);
}

MacroRequest ParseMacroArgument(const QString &argument)
{
    MacroRequest r;
    if (argument.startsWith(QLatin1Char('!'))) {
        // The first text found decides; "ROTORSTOP" before "ROTOR".
        if (argument.contains(QStringLiteral("TX")))
            r.kind = MacroRequest::Tx;
        else if (argument.contains(QStringLiteral("RX")))
            r.kind = MacroRequest::Rx;
        else if (argument.contains(QStringLiteral("ROTORSTOP")))
            r.kind = MacroRequest::RotorStop;
        else if (argument.contains(QStringLiteral("ROTOR"))) {
            r.kind = MacroRequest::Rotor;
            const qsizetype colon = argument.indexOf(QLatin1Char(':'));
            // "!ROTOR:270" gives 270.
            r.number = PhoneNumber(colon < 0 ? argument : argument.mid(colon + 1));
        } else if (argument.contains(QStringLiteral("TUNE")))
            r.kind = MacroRequest::Tune;
        else if (argument.contains(QStringLiteral("KEY")))
            r.kind = MacroRequest::Key;
        else if (argument.contains(QStringLiteral("CW"))) {
            r.kind = MacroRequest::CwSpeed;
            // Skips three characters, so the speed is read right only when "CW" directly follows
            // the "!", as in "!CW25".
            r.number = PhoneNumber(argument.mid(3));
        } else if (argument.contains(QStringLiteral("ESC")))
            r.kind = MacroRequest::Escape;
        // A "!" text that matches none of the words stays Nothing and does not fall through to a
        // stored message.
        return r;
    }
    if (argument.startsWith(QLatin1Char('$')))
        r.kind = MacroRequest::Cw;
    else if (argument.startsWith(QLatin1Char('*')))
        r.kind = MacroRequest::RadioCommand;
    else
        r.kind = MacroRequest::StoredMessage;
    return r;
}

std::optional<qint16> PhoneCwElementMs(qint32 wpm)
{
    // Keeps the divisor at 1 or more; a speed of 25 gives 1200 / 24 = 50 ms.
    if (wpm <= 1)
        return std::nullopt;
    return qint16(std::min<qint32>(1200 / (wpm - 1), 32767));
}

QString PhoneCwText(const QString &raw, const QString &myCall, const QString &focusCall)
{
    // The program's own decoding: a "+" is a blank, not the AR prosign.
    QString text = UrlDecode(raw);
    // Runs after the decoding, so a "$" that arrived encoded goes too, wherever it stands.
    text.remove(QLatin1Char('$'));
    text.replace(QStringLiteral("'*"), myCall);
    text.replace(QStringLiteral("'X"), focusCall);
    return text;
}

qint32 PhoneNumber(const QString &field)
{
    const QString n = LeadingNumberText(field);
    if (n.isEmpty())
        return 0;
    // In the default rounding mode a half goes to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    const double v = std::nearbyint(n.toDouble());
    // The bound lies below the largest qint32, so the cast cannot overflow; a larger value becomes
    // 0 rather than the nearest limit.
    if (!std::isfinite(v) || std::abs(v) > 2e9)
        return 0;
    return qint32(v);
}

QString MobileStatusMessage(const PhoneStatus &s)
{
    // One pass: a "%" in the focus call or the mode is no placeholder.
    return QStringLiteral("^OK;F=%1;S=%2;M=%3;O=%4;C=%5;T=%6")
        .arg(QString::number(s.frequency), QString::number(s.split), s.mode,
             QString::number(s.splitOn ? 1 : 0), s.focusCall, QString::number(s.transmit ? 1 : 0));
}

qint32 SMeterScale(qint32 raw, const QString &calibration)
{
    if (const auto scaled = radio::ScaledSMeter(raw, calibration))
        return *scaled;
    // If the fallback calibration gives no result either, the raw reading is returned unscaled.
    return radio::ScaledSMeter(raw, QStringLiteral("128|212")).value_or(raw);
}

QString WebMeterQuery(const QString &low, const QString &high, const QString &avg)
{
    // Readings of 1, 9 and 5 give "L=M1!&H=X9!&A=V5!".
    return QStringLiteral("L=M") + low + QStringLiteral("!&H=X") + high + QStringLiteral("!&A=V") +
           avg + QLatin1Char('!');
}

} // namespace velorin::phonelink
