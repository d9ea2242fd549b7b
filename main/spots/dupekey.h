#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace velorin::spots {

// The setting "SpotDupeRule": nine flags "1" or "0", each followed by "|".
inline constexpr QLatin1String kDefaultSpotDupeRule("1|0|0|0|0|0|1|0|1|");

struct SpotDupeRule
{
    // Positions 0..8: spotter, note, short notes, frequency, exact, 1 kHz,
    // 10 kHz, time, checking on. Kept as text, as the dialog edits them.
    std::array<QString, 9> flags;

    // A value that is not 18 characters long falls back to the default.
    static SpotDupeRule fromSetting(const QString &value);
    QString toSetting() const;
    bool on(int position) const { return flags[size_t(position)] == QLatin1String("1"); }
};

// Which writer builds the key: cluster lines read flag 8 as the text "1" and
// honour flag 2; web lists and pages read flag 8 as a number and always add
// the whole note.
enum class DupeKeySource { ClusterLine, WebList };

struct DupeKeyParts
{
    QString dxCall;
    QString spotterBase; // the spotter's call up to its first "-"
    QString note;
    QString frequencyDigits; // the frequency in 10 Hz units as decimal digits
    QString timeText;        // "hhmm" as the spot carries it; padded here
};

// Blanks, "'", "|" and "_" removed, lower case.
QString NormaliseDupeKey(const QString &key);

// The duplicate key of a spot. With checking off it is random, so every
// spot is new.
QString SpotDupeKey(const SpotDupeRule &rule, DupeKeySource source, const DupeKeyParts &parts);

// The key of the operator's own local spot: the call, the radio's
// frequency, the own call, the note, the time and "L".
QString LocalSpotDupeKey(const QString &dxCall, qint32 radioFrequency, const QString &myCall,
                         const QString &note, const QString &hhmm);
// The same key for a spot of any source letter ("E" from outside programs).
// Blanks, "'" and "|" removed, lower case.
QString SpotRowDupeKey(const QString &dxCall, qint32 frequency, const QString &from,
                       const QString &note, const QString &hhmm, const QString &source);

} // namespace velorin::spots
