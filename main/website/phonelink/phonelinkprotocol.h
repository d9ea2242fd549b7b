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
// doubling each time up to `longestWaitMs`; after `allowed` wrong codes in a
// row it is stopped for `stopMs` (or until the code changes). Across peers
// the strangers' codes looked at are counted over the last hour: past a
// burst of `burst` every stranger waits, doubling up to `longestWaitMs`, and
// no more than `hourly` are looked at in any hour, so many addresses gain a
// stranger nothing. The network a right code came from is known: the
// strangers' wait does not hold its addresses (their own records still do).
// A wrong code from a known network makes that network's addresses wait, as
// one peer's wrong code makes the peer wait, and only `allowed` of them in a
// row make it a stranger's again: one stray code does not undo what a right
// one proved, and a stranger there gains at most `allowed` codes per
// pairing. A pairing does not give the strangers a new hour: the hour
// forgets by itself. A connection that stayed silent makes its address wait
// longer; one refused while its address waits costs it nothing more. Past
// `MaxPeers` addresses the newcomers' wrong codes share one record, which
// makes them wait but never stops them, and their silence is not counted:
// a crowd cannot shut the door on every newcomer. Every record is
// forgotten an hour after its wait or stop ended, by a sweep that runs
// whenever a peer is looked at. Times are the caller's clock, in ms.
class PairingGuard
{
public:
    enum class Verdict { Open, Waiting, Stopped };
    // Why a peer waits: its own record, its known network's, the newcomers'
    // shared one, or the strangers' (everyone not known).
    enum class Hold { None, Own, Network, Newcomers, Strangers };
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
        qint64 stopMs = 24 * HourMs;
    };

    explicit PairingGuard(const Limits &limits) : m_limits(limits) {}

    Verdict verdict(const QString &peer, qint64 nowMs) const;
    // A wrong code from the peer: what it may do now.
    Verdict wrongCode(const QString &peer, qint64 nowMs);
    // A connection from the peer ended without a code in its time.
    void silent(const QString &peer, qint64 nowMs);
    // Forgets the records whose wait or stop ended an hour ago; at most once
    // a second, whatever comes to the door.
    void sweep(qint64 nowMs);
    // The right code came from the peer: its address starts again from
    // nothing and its network is known from now on.
    void paired(const QString &peer);
    // The code changed: every peer may try it, no network is known.
    void reset();
    int wrongCodes(const QString &peer) const;
    // Wrong codes from all peers since the code was last set.
    int wrongCodesFromAll() const { return m_total; }
    // Strangers' wrong codes looked at within the hour before `nowMs`.
    int wrongCodesInHour(qint64 nowMs) const;
    // Every stranger waits now, whatever its own record.
    bool everyoneWaits(qint64 nowMs) const { return nowMs < strangersUntil(); }
    // The peer is on a network a phone paired from.
    bool known(const QString &peer) const { return knownNetwork(PeerNetwork(peer)) != nullptr; }
    // The known networks, newest first; `know` takes them back (a restart).
    QStringList knownNetworks() const;
    void know(const QStringList &networks);
    // How long the peer still waits (0 when it may try), and the longest
    // of what holds it.
    qint64 waitMs(const QString &peer, qint64 nowMs) const;
    Hold hold(const QString &peer, qint64 nowMs) const;
    // Addresses with a record of their own.
    qsizetype recorded() const { return m_peers.size(); }
    int allowed() const { return m_limits.allowed; }

private:
    struct Peer
    {
        int wrong = 0;
        int silent = 0;
        qint64 until = 0; // its wait, or its stop, ends
    };
    struct Network
    {
        QString name;
        int wrong = 0; // in a row since its last right code
        qint64 until = 0;
    };
    qint64 doubled(int times) const;
    qint64 strangersUntil() const;
    const Network *knownNetwork(const QString &network) const;
    bool stopped(const Peer &p, qint64 nowMs) const;
    // The peer's own record, or the newcomers' shared one; none when it has
    // none.
    const Peer *find(const QString &peer) const;
    // The peer's own record, made when there is room; none when the table
    // is full.
    Peer *own(const QString &peer);

    Limits m_limits;
    QHash<QString, Peer> m_peers;
    Peer m_rest;               // the newcomers past MaxPeers: waits, never stops
    QList<qint64> m_looked;    // when the strangers' last `hourly` wrong codes came
    qint64 m_doubledUntil = 0; // the burst's doubling wait
    std::optional<qint64> m_swept;
    QList<Network> m_known; // newest first
    int m_total = 0;
};

// The field separator of a read: "|" when the piece holds one, else ";".
QChar PieceSeparator(const QString &piece);

// The pairing token of a piece: after the first "1E" and one further
// character, up to two characters before the next separator (or the
// next-to-last character of the piece). None when there is none.
std::optional<QString> PieceToken(const QString &piece, QChar separator);
// The piece as the trace shows it: every field that may be the token field
// (from each "1E" to the next separator) left out.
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
