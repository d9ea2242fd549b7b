#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::phonelink {

// Cuts the phone's stream into pieces ("^" starts each), joining a piece
// that a read cut in two. A piece counts as whole once the next "^" has
// come, or when `flush` says the stream has paused.
class PieceJoiner
{
public:
    // Bounds what is held for a piece that never ends (garbage).
    static constexpr qsizetype MaxPiece = 4096;

    // The pieces the data completes, in order.
    QStringList append(const QString &data);
    // The piece held back, taken as whole (the stream paused).
    std::optional<QString> flush();
    bool holding() const { return m_started; }

private:
    QString m_tail;
    bool m_started = false; // a "^" opened the held piece
};

// The network a phone is known again by: an IPv4 address's /24, an IPv6
// one's /64 (a phone's address changes within its network); any other
// text stands for itself.
QString PeerNetwork(const QString &peer);

// Wrong pairing codes, counted per peer address and across all peers.
// After each wrong code its peer waits before its next try, the wait
// doubling each time; after `allowed` wrong codes in a row it is stopped
// until the code changes, and a stop is never forgotten. Across peers the
// codes looked at are counted over the last hour: past a burst of `burst`
// every stranger waits, doubling up to `longestWaitMs`, and no more than
// `hourly` are looked at in any hour, so many addresses gain a stranger
// nothing. The network a right code came from is known: the strangers'
// wait does not hold its addresses (their own records still do) until a
// wrong code comes from it, so a stranger there gains at most one code
// per pairing. A pairing does not give the strangers a new hour: the hour
// forgets by itself. A connection that stayed silent, or came again while
// its own wait ran, makes its address wait longer (never stops it). Past
// `MaxPeers` addresses the newcomers share one record, so a crowd of
// addresses waits (and is stopped) as one; a record is forgotten an hour
// after its wait ended. Times are the caller's clock, in ms.
class PairingGuard
{
public:
    enum class Verdict { Open, Waiting, Stopped };
    static constexpr qsizetype MaxPeers = 1024;
    static constexpr qint64 HourMs = 3600 * 1000;
    // Networks the right code came from, the newest kept.
    static constexpr qsizetype KnownNetworks = 4;

    struct Limits
    {
        int allowed = 5;
        qint64 firstWaitMs = 1000;
        int burst = 10;
        qint64 longestWaitMs = 300 * 1000;
        int hourly = 20;
    };

    explicit PairingGuard(const Limits &limits) : m_limits(limits) {}

    Verdict verdict(const QString &peer, qint64 nowMs) const;
    // A wrong code from the peer: what it may do now.
    Verdict wrongCode(const QString &peer, qint64 nowMs);
    // A connection from the peer ended without a code in its time.
    void silent(const QString &peer, qint64 nowMs);
    // A connection from the peer came while it was held; its own wait
    // grows (a wait that is only the strangers' is left as it is).
    void refused(const QString &peer, qint64 nowMs);
    // The right code came from the peer: its address starts again from
    // nothing and its network is known from now on.
    void paired(const QString &peer);
    // The code changed: every peer may try it, no network is known.
    void reset();
    int wrongCodes(const QString &peer) const;
    // Wrong codes from all peers since the code was last set.
    int wrongCodesFromAll() const { return m_total; }
    // Wrong codes looked at within the hour before `nowMs`.
    int wrongCodesInHour(qint64 nowMs) const;
    // Every stranger waits now, whatever its own record.
    bool everyoneWaits(qint64 nowMs) const { return nowMs < strangersUntil(); }
    // The peer is on a network a phone paired from.
    bool known(const QString &peer) const { return m_known.contains(PeerNetwork(peer)); }
    // How long the peer still waits (0 when it may try).
    qint64 waitMs(const QString &peer, qint64 nowMs) const;
    int allowed() const { return m_limits.allowed; }

private:
    struct Peer
    {
        int wrong = 0;
        int silent = 0;
        qint64 until = 0;
    };
    qint64 doubled(int times) const;
    qint64 strangersUntil() const;
    // The peer's own record, or the shared one; none when it has none.
    const Peer *find(const QString &peer) const;
    // The peer's record, made when needed: the shared one once full.
    Peer &record(const QString &peer, qint64 nowMs);
    void waitLonger(Peer &p, qint64 nowMs);

    Limits m_limits;
    QHash<QString, Peer> m_peers;
    Peer m_rest;               // the addresses past MaxPeers
    QList<qint64> m_looked;    // when the last `hourly` wrong codes came
    qint64 m_doubledUntil = 0; // the burst's doubling wait
    qint64 m_swept = 0;
    QStringList m_known; // networks, newest first
    int m_total = 0;
};

// The field separator of a read: "|" when the piece holds one, else ";".
QChar PieceSeparator(const QString &piece);

// The pairing token of a piece: after the first "1E" and one further
// character, up to two characters before the next separator (or the
// next-to-last character of the piece). None when there is none.
std::optional<QString> PieceToken(const QString &piece, QChar separator);
// The piece as the trace shows it: the token field left out.
QString PieceWithoutToken(const QString &piece, QChar separator);

// A "macro" argument: what the phone asks for.
struct MacroRequest
{
    enum Kind {
        StoredMessage, // field 1's number
        Cw,            // "$": CW text
        RadioCommand,  // "*": raw radio command
        Tx,
        Rx,
        RotorStop,
        Rotor,
        Tune,
        Key,
        CwSpeed,
        Escape,
        Nothing
    } kind = Nothing;
    qint32 number = 0; // degrees, words per minute
};
MacroRequest ParseMacroArgument(const QString &argument);

// The CW element time for a "!CW" speed: 1200 / (speed - 1); none for a
// speed of 1 or less.
std::optional<qint16> PhoneCwElementMs(qint32 wpm);

// The CW text of cwmacro and "$": URL-decoded, "$" removed, "'*" the own
// call, "'X" the focus call.
QString PhoneCwText(const QString &raw, const QString &myCall, const QString &focusCall);

// A numeric field: its leading number, rounded (0 without one).
qint32 PhoneNumber(const QString &field);

// The station's state as the phone shows it.
struct PhoneStatus
{
    qint32 frequency = 0, split = 0;
    QString mode;
    bool splitOn = false;
    QString focusCall;
    bool transmit = false;
    bool operator==(const PhoneStatus &) const = default;
};
// "^OK;F=..;S=..;M=..;O=..;C=..;T=..".
QString MobileStatusMessage(const PhoneStatus &s);

// The S-meter scale of the phone and the site with the calibration
// "S9|S40"; a calibration that cannot scale falls back to "128|212".
qint32 SMeterScale(qint32 raw, const QString &calibration);

// The web meter's upload query "L=M..!&H=X..!&A=V..!".
QString WebMeterQuery(const QString &low, const QString &high, const QString &avg);

} // namespace velorin::phonelink
