#pragma once

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "main/core/globals.h"

class QSqlDatabase;
class QVariant;

namespace velorin {

// A stored frequency (10 Hz units) as the shared 32-bit type, rounded; text
// that is no number is 0. Nothing beyond 32 bits: cut down it could name a
// band it is not in.
std::optional<RadioFrequency> StoredFrequency10Hz(const QVariant &stored);

// The frequency moved by `steps` (10 Hz units), held inside the 32-bit range
// it is carried in: an offset added to a report near the top would otherwise
// wrap to a negative frequency.
RadioFrequency OffsetFrequency(RadioFrequency frequency, qint64 steps);

// The frequency moved by `steps` for a radio to tune to; none when the sum
// leaves the 32-bit range, so no radio is sent one cut down.
std::optional<RadioFrequency> TuningTarget(RadioFrequency frequency, qint64 steps);

// Display text of a frequency in style 0 (kHz, "14025.00"), 1 (MHz,
// "14.02500") or 2 (points, "14.025.00"); empty below 100.00 kHz and from
// 10 GHz on.
QString FormatFrequency(RadioFrequency frequency, qint32 style);

// The transmit offset (split minus frequency, 10 Hz units) in kHz with
// points by its number of digits: 50 ".50", 500 "5.00", 123456 "1.234.56";
// eight digits or more unchanged. A negative offset keeps its sign in front
// of the digits: -12345 "-123.45".
QString SplitOffsetText(RadioFrequency frequency, RadioFrequency split);

// Stores the frequency into its slot of the per-band memory; frequencies
// outside the remembered bands are dropped.
void RememberBandFrequency(std::array<RadioFrequency, 28> &memory, RadioFrequency frequency);

// Slot index RememberBandFrequency uses, -1 when none.
int BandFrequencySlot(RadioFrequency frequency);

// Band edges by band text ("160M" .. "2M", case matters); 0 for other texts.
RadioFrequency GetBandLowEdge(const QString &band);
RadioFrequency GetBandHighEdge(const QString &band);

// Segments a licence class (0 Novice/Technician .. 4 Other) may not use:
// edges 1/2 are the first segment, 3/4 the second; 0 when there is none.
RadioFrequency GetClassBandEdge1(const QString &band, qint32 licenseClass);
RadioFrequency GetClassBandEdge2(const QString &band, qint32 licenseClass);
RadioFrequency GetClassBandEdge3(const QString &band, qint32 licenseClass);
RadioFrequency GetClassBandEdge4(const QString &band, qint32 licenseClass);

// Band name of a frequency ("160M" .. ".23M", "UNK"). The antenna band is
// the same name except "75M" for the upper part of 80 m.
struct BandOfFrequency
{
    QString band;
    QString antennaBand;
};
BandOfFrequency BandFromFrequency(RadioFrequency frequency);

// The lowest and highest frequency of a band name that `BandFromFrequency`
// gives ("1.25M"); none for other names (the lower part of 80 m only).
std::optional<std::pair<RadioFrequency, RadioFrequency>> FrequencyRangeOfBand(const QString &band);

// The same, keeping the antenna band in the global state.
QString GetBandFromFrequency(Globals &g, RadioFrequency frequency);

// The band plan's segments by lower edge, read once from table BandDetails
// so every frequency report is answered without touching the database.
class BandPlanIndex
{
public:
    struct Segment
    {
        double lowerKhz = 0; // the editor takes fractions of a kHz
        QString mode;        // empty for a segment without a mode
    };

    BandPlanIndex() = default;
    explicit BandPlanIndex(std::vector<Segment> segments);

    // Reads FreqL and Mode of every row; false, with the index left empty,
    // when the table cannot be read.
    bool load(const QSqlDatabase &db);
    bool isEmpty() const { return m_segments.empty(); }

    // Mode of the segment with the highest lower edge at or below the
    // frequency (in whole kHz); "UNK" below 1, below the lowest segment and
    // for a segment without a mode. Upper edges are not tested.
    QString lookup(RadioFrequency frequency) const;
    // The segment holding the frequency (highest lower edge at or below it),
    // null below the lowest one.
    const Segment *segmentAt(RadioFrequency frequency) const;

private:
    std::vector<Segment> m_segments; // ascending lower edge
};

inline QString LookupBandPlan(const BandPlanIndex &plan, RadioFrequency frequency)
{
    return plan.lookup(frequency);
}

} // namespace velorin
