/*
 * Converts, formats and classifies radio frequencies held as whole numbers of 10 Hz, so 1420000 is
 * 14.2 MHz. Bands, edges and licence segments come from fixed tables searched from the top, where
 * the first matching row decides. The band plan is read from a database instead: load() fills a
 * sorted index, and lookup() finds a frequency's mode in it.
 */
#include "main/core/frequency.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>

namespace velorin {

// Adds in 64 bits and then clamps, so a step past either end stops at the limit of RadioFrequency
// instead of wrapping.
RadioFrequency OffsetFrequency(RadioFrequency frequency, qint64 steps)
{
    return RadioFrequency(std::clamp<qint64>(qint64(frequency) + steps,
                                             std::numeric_limits<RadioFrequency>::min(),
                                             std::numeric_limits<RadioFrequency>::max()));
}

std::optional<RadioFrequency> TuningTarget(RadioFrequency frequency, qint64 steps)
{
    const qint64 target = qint64(frequency) + steps;
    // A clamped result differs from the true sum, which shows that the target does not fit; the
    // caller then gets no target rather than the limit.
    if (OffsetFrequency(frequency, steps) != target)
        return std::nullopt;
    return RadioFrequency(target);
}

std::optional<RadioFrequency> StoredFrequency10Hz(const QVariant &stored)
{
    bool ok = false;
    const double f = std::nearbyint(stored.toDouble(&ok));
    // A value that does not convert to a number counts as 0, while a number out of range gives no
    // value at all.
    if (!ok)
        return 0;
    // The negated test also catches NaN, which fails every comparison; casting NaN or an
    // out-of-range double to an integer would be undefined.
    if (!(f >= std::numeric_limits<RadioFrequency>::min() &&
          f <= std::numeric_limits<RadioFrequency>::max()))
        return std::nullopt;
    return RadioFrequency(f);
}

QString SplitOffsetText(RadioFrequency frequency, RadioFrequency split)
{
    // Example: 1420000 with split 1420500 gives 500, three digits, shown as "5.00" in kHz; split
    // 1419500 gives "-5.00". An offset of 150000 becomes "1.500.00".
    const qint64 offset = qint64(split) - qint64(frequency);
    const QString digits = QString::number(offset < 0 ? -offset : offset);
    const qsizetype n = digits.size();
    QString text = digits;
    if (n == 2)
        text = QLatin1Char('.') + digits;
    else if (n >= 3 && n <= 5)
        text = digits.left(n - 2) + QLatin1Char('.') + digits.right(2);
    else if (n == 6 || n == 7)
        text = digits.left(n - 5) + QLatin1Char('.') + digits.mid(n - 5, 3) + QLatin1Char('.') +
               digits.right(2);
    return offset < 0 ? QLatin1Char('-') + text : text;
}

// 1420000 reads "14200.00" in style 0, "14.20000" in style 1, "14.200.00" in style 2 and "1420000"
// in any other: `first` follows the MHz, `second` the kHz.
QString FormatFrequency(RadioFrequency frequency, qint32 style)
{
    QString first;
    QString second;
    const QString point = QStringLiteral(".");
    switch (style) {
    case 0:
        second = point;
        break;
    case 1:
        first = point;
        break;
    case 2:
        first = second = point;
        break;
    default:
        break;
    }
    const QString digits = QString::number(frequency);
    const qsizetype n = digits.size();
    // Five digits are below 1 MHz, so there is no place for `first`: 53000 gives "530.00" in style
    // 0.
    if (n == 5)
        return digits.left(3) + second + digits.right(2);
    if (n >= 6 && n <= 9) // 10 digits would be 10 GHz and above
        return digits.left(n - 5) + first + digits.mid(n - 5, 3) + second + digits.right(2);
    return {};
}

namespace {

// Slots: 160, 80, 40, 30, 20, 17, 15, 12 m, then lower/upper halves of 28,
// 29, 50, 51, 52 and 53 MHz, then 144 MHz.
constexpr int kSingleSlotMhz[] = {1, 3, 7, 10, 14, 18, 21, 24};
// The order fixes the slot numbers: position i takes slots 8 + 2i and 9 + 2i, so 28 MHz has 8 and
// 9, and 53 MHz has 18 and 19.
constexpr int kHalfSlotMhz[] = {28, 29, 50, 51, 52, 53};

} // namespace

// Matches the whole MHz, not the band edges: 1499999 still gives 14 and slot 4. 5050000 is 50 MHz,
// position 2, upper half, so 8 + 4 + 1 = 13.
int BandFrequencySlot(RadioFrequency frequency)
{
    const qint32 mhz = frequency / 100000;
    for (int i = 0; i < 8; ++i)
        if (mhz == kSingleSlotMhz[i])
            return i;
    for (int i = 0; i < 6; ++i) {
        const qint32 m = kHalfSlotMhz[i];
        if (mhz != m)
            continue;
        const qint32 half = m * 100000 + 50000;
        // 28.500.00 itself belongs to the lower half, x.500.00 above 28 MHz to the upper.
        const bool upper = m == 28 ? frequency > half : frequency >= half;
        return 8 + 2 * i + (upper ? 1 : 0);
    }
    if (mhz == 144)
        return 20;
    return -1;
}

void RememberBandFrequency(std::array<RadioFrequency, 28> &memory, RadioFrequency frequency)
{
    const int slot = BandFrequencySlot(frequency);
    // The highest slot is 20, within the 28 places; -1 has to be caught before the cast, which
    // would turn it into a huge index.
    if (slot >= 0)
        memory[static_cast<size_t>(slot)] = frequency;
}

namespace {

struct BandEdges
{
    const char *band;
    RadioFrequency low;
    RadioFrequency high;
};

// 60M is narrower here than in kBandRanges (533050 to 540350 against 525000 to 540700), so a
// frequency that BandFromFrequency calls 60M may lie outside these edges.
constexpr BandEdges kBandEdges[] = {
    {"160M", 180000, 200000},  {"80M", 350000, 400000},   {"60M", 533050, 540350},
    {"40M", 700000, 730000},   {"30M", 1010000, 1015000}, {"20M", 1400000, 1435000},
    {"17M", 1806800, 1816800}, {"15M", 2100000, 2145000}, {"12M", 2489000, 2499000},
    {"10M", 2800000, 2970000}, {"6M", 5000000, 5400000},  {"2M", 14400000, 14800000},
};

// Names match exactly, so "20m" finds nothing and the edge functions answer 0.
const BandEdges *findBand(const QString &band)
{
    for (const BandEdges &e : kBandEdges)
        if (band == QLatin1String(e.band))
            return &e;
    return nullptr;
}

// Per band: class 0, 1 and 2, each {first start, first end, second start, second end}.
struct ClassSegments
{
    const char *band;
    RadioFrequency edges[3][4];
};

// A pair of zeros is an unused segment. Both pairs need a look: 10M has its only segment in the
// second.
constexpr ClassSegments kClassSegments[] = {
    {"160M", {{180000, 200000, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {"80M",
     {{350000, 352500, 360000, 400000},
      {350000, 352500, 360000, 380000},
      {350000, 352500, 360000, 370000}}},
    {"60M", {{533050, 540350, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {"40M",
     {{700000, 702500, 712500, 730000}, {700000, 702500, 712500, 717500}, {700000, 702500, 0, 0}}},
    {"30M", {{1010000, 1015000, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {"20M",
     {{1400000, 1435000, 0, 0},
      {1400000, 1402500, 1415000, 1422500},
      {1400000, 1402500, 1415000, 1417500}}},
    {"17M", {{1806800, 1816800, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {"15M",
     {{2100000, 2102500, 2120000, 2145000},
      {2100000, 2102500, 2120000, 2127500},
      {2100000, 2102500, 2120000, 2122500}}},
    // Class 0's second 12 m segment ends at 0: the first already covers the band.
    {"12M", {{2489000, 2499000, 2489000, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {"10M", {{0, 0, 2850000, 2970000}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
};

// The class is checked because it indexes three rows; `which` is not, and must be 0 to 3. Class 1
// on "20M" with `which` 2 gives 1415000. A band without a row, such as 6M, gives 0, the same as an
// unused segment.
RadioFrequency classEdge(const QString &band, qint32 licenseClass, int which)
{
    if (licenseClass < 0 || licenseClass > 2)
        return 0;
    for (const ClassSegments &s : kClassSegments)
        if (band == QLatin1String(s.band))
            return s.edges[licenseClass][which];
    return 0;
}

} // namespace

RadioFrequency GetBandLowEdge(const QString &band)
{
    const BandEdges *e = findBand(band);
    return e ? e->low : 0;
}

RadioFrequency GetBandHighEdge(const QString &band)
{
    const BandEdges *e = findBand(band);
    return e ? e->high : 0;
}

RadioFrequency GetClassBandEdge1(const QString &band, qint32 licenseClass)
{
    return classEdge(band, licenseClass, 0);
}

RadioFrequency GetClassBandEdge2(const QString &band, qint32 licenseClass)
{
    return classEdge(band, licenseClass, 1);
}

RadioFrequency GetClassBandEdge3(const QString &band, qint32 licenseClass)
{
    return classEdge(band, licenseClass, 2);
}

RadioFrequency GetClassBandEdge4(const QString &band, qint32 licenseClass)
{
    return classEdge(band, licenseClass, 3);
}

namespace {

// The antenna name differs from the band only in the upper part of 80M, where it is "75M".
struct BandRange
{
    RadioFrequency low;
    RadioFrequency high;
    const char *band;
    const char *antenna;
};

// Tested in order; 60 m comes last although it lies between 80 and 40 m.
constexpr BandRange kBandRanges[] = {
    {180000, 200000, "160M", "160M"},       {350000, 375000, "80M", "80M"},
    {375000, 400000, "80M", "75M"},         {700000, 730000, "40M", "40M"},
    {1010000, 1015000, "30M", "30M"},       {1400000, 1435000, "20M", "20M"},
    {1806800, 1816800, "17M", "17M"},       {2100000, 2145000, "15M", "15M"},
    {2489000, 2499000, "12M", "12M"},       {2800000, 2970000, "10M", "10M"},
    {5000000, 5400000, "6M", "6M"},         {7000000, 7050000, "4M", "4M"},
    {14400000, 14800000, "2M", "2M"},       {22200000, 22500000, "1.25M", "1.25M"},
    {42000000, 45000000, ".7M", ".7M"},     {90200000, 92800000, ".33M", ".33M"},
    {127000000, 130000000, ".23M", ".23M"}, {525000, 540700, "60M", "60M"},
};

} // namespace

BandOfFrequency BandFromFrequency(RadioFrequency frequency)
{
    // Both ends count and the first row wins: 375000 gets antenna "80M" and 375001 gets "75M",
    // both in band "80M".
    for (const BandRange &r : kBandRanges)
        if (frequency >= r.low && frequency <= r.high)
            return {QLatin1String(r.band), QLatin1String(r.antenna)};
    return {QStringLiteral("UNK"), QStringLiteral("UNK")};
}

std::optional<std::pair<RadioFrequency, RadioFrequency>> FrequencyRangeOfBand(const QString &band)
{
    for (const BandRange &r : kBandRanges)
        if (band == QLatin1String(r.band))
            return std::pair{r.low, r.high};
    return std::nullopt;
}

QString GetBandFromFrequency(Globals &g, RadioFrequency frequency)
{
    BandOfFrequency result = BandFromFrequency(frequency);
    // A side effect of asking: each call hands the antenna band to `g`, even "UNK".
    // BandFromFrequency gives the same answer without it.
    g.Antennas.setAntennaBand(result.antennaBand);
    return result.band;
}

BandPlanIndex::BandPlanIndex(std::vector<Segment> segments) : m_segments(std::move(segments))
{
    // The binary search in segmentAt needs this order. Segments with equal lower edges keep their
    // given order, and the search then picks the last of them.
    std::stable_sort(m_segments.begin(), m_segments.end(),
                     [](const Segment &a, const Segment &b) { return a.lowerKhz < b.lowerKhz; });
}

bool BandPlanIndex::load(const QSqlDatabase &db)
{
    // Cleared first, so a failed query leaves an empty index, for which lookup answers "UNK",
    // rather than the old plan.
    m_segments.clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The rows may come in any order, since the constructor used below sorts them.
    if (!query.exec(QStringLiteral("SELECT FreqL, Mode FROM BandDetails")))
        return false;
    std::vector<Segment> segments;
    while (query.next())
        segments.push_back({query.value(0).toDouble(), query.value(1).toString()});
    *this = BandPlanIndex(std::move(segments));
    return true;
}

const BandPlanIndex::Segment *BandPlanIndex::segmentAt(RadioFrequency frequency) const
{
    // Whole kHz, rounded down: 1407050 becomes 14070. With lower edges 14000 and 14070 the search
    // stops behind the second, and the step back returns it. A segment reaches to the next one's
    // start, and the last has no upper end.
    const qint32 khz = frequency / 100;
    // Last segment whose lower edge is <= the frequency.
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), khz,
                               [](qint32 value, const Segment &s) { return value < s.lowerKhz; });
    // Below the first segment there is nothing to step back to.
    if (it == m_segments.begin())
        return nullptr;
    return &*std::prev(it);
}

QString BandPlanIndex::lookup(RadioFrequency frequency) const
{
    const QString unknown = QStringLiteral("UNK");
    if (frequency < 1)
        return unknown;
    const Segment *segment = segmentAt(frequency);
    // A segment with an empty mode reads as unknown, like a frequency below the first segment.
    return !segment || segment->mode.isEmpty() ? unknown : segment->mode;
}

} // namespace velorin
