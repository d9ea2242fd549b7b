#pragma once

#include "main/core/globals.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <variant>

namespace velorin::spots {

// A cluster spot line ("DX de W3LPL:  14025.0  JA1ABC  cq  1234Z FN20") as
// DXSpider, AR-Cluster and CC Cluster nodes and skimmers send it, and as the
// packet-node server rewrites its listings.
struct ClusterSpot
{
    QString spotter; // as written, node suffix included ("DL8LAS-#")
    QString dxCall;
    RadioFrequency frequency = 0; // 0 outside 1 MHz .. 10 GHz
    QString frequencyText;        // kHz as the node wrote it
    QString note;                 // blanks collapsed
    QString timeText;             // "hhmm"
    QDate date;                   // the spot's UTC date
    QString dateText;             // "5 Jan" from a dated line, else "05 Jan"
    QString tail;                 // what follows the time: a date, a locator or nothing
};

// The highest frequency a cluster line can carry, in kHz: 10 GHz. A
// number at or above it is a garbled line, not a frequency.
constexpr double kHighestClusterKHz = 10'000'000.0;

// Why a line is not taken. NotASpot lines (talk, WWV, announcements, node
// prompts) are skipped quietly; Garbled lines are traced.
struct LineRejected
{
    bool garbled = false;
    QString reason;
};

// The complete lines of text that arrives in pieces: `text` goes on after
// what came before without its line end, each line ended by CR, LF or CR LF
// is taken without its end (blank ones are dropped), and the rest waits in
// `pending` for its end.
QStringList TakeLines(QString &pending, const QString &text);

// Longest line taken; nodes send about 80 characters.
inline constexpr qsizetype kMaxClusterLineLength = 512;

// Reads one line (its CR and LF may still be on it). The spot's date comes
// from a date after the time ("17-Dec-2026") or from the UTC clock: a spot
// stamped late in the evening and read in the first hour after midnight
// belongs to the day before.
std::variant<ClusterSpot, LineRejected> ParseClusterSpotLine(const QString &line,
                                                             const QDateTime &utcNow);

// The kHz text of a spot as 10 Hz units: read as a number, so "14025.50"
// and "14025.5" are the same. 0 outside 1000 kHz .. 10 GHz or when it is no
// number; nothing when the point stands third ("14.025", a MHz figure).
std::optional<RadioFrequency> ClusterFrequency(const QString &kilohertz);

} // namespace velorin::spots
