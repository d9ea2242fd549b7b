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

// Wrong pairing codes, counted per peer address and across all peers.
// After each wrong code its peer waits before its next try, the wait
// doubling each time; after `allowed` wrong codes in a row it is stopped
// until the code changes, and a stop is never forgotten. Past a burst of
// `burst` wrong codes from anywhere every peer waits, again doubling, up to
// `longestWaitMs`, so many addresses gain a stranger nothing; the count
// across peers is forgotten after an hour without a wrong code. A
// connection closed without a code makes its peer wait too (never stop it).
// A peer that pairs starts again from nothing. Times are the caller's
// clock, in ms.
class PairingGuard
{
public:
    enum class Verdict { Open, Waiting, Stopped };
    // Peers remembered while they wait; a stopped one is always kept.
    static constexpr qsizetype MaxPeers = 1024;
    static constexpr qint64 ForgetAllMs = 3600 * 1000;

    struct Limits
    {
        int allowed = 5;
        qint64 firstWaitMs = 1000;
        int burst = 10;
        qint64 longestWaitMs = 300 * 1000;
    };

    explicit PairingGuard(const Limits &limits) : m_limits(limits) {}

    Verdict verdict(const QString &peer, qint64 nowMs) const;
    // A wrong code from the peer: what it may do now.
    Verdict wrongCode(const QString &peer, qint64 nowMs);
    // A connection from the peer ended without a code.
    void silent(const QString &peer, qint64 nowMs);
    void paired(const QString &peer) { m_peers.remove(peer); }
    // The code changed: every peer may try it.
    void reset()
    {
        m_peers.clear();
        m_all = {};
    }
    int wrongCodes(const QString &peer) const { return m_peers.value(peer).wrong; }
    // Wrong codes from all peers since the count was last forgotten.
    int wrongCodesFromAll() const { return m_all.wrong; }
    // Every peer waits now, whatever its own record.
    bool everyoneWaits(qint64 nowMs) const { return nowMs < m_all.until; }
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
    struct All
    {
        int wrong = 0;
        qint64 until = 0;
        qint64 last = 0;
    };
    qint64 doubled(int times) const;
    Peer &record(const QString &peer, qint64 nowMs);

    Limits m_limits;
    QHash<QString, Peer> m_peers;
    All m_all;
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
