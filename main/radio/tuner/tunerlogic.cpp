/*
 * Does the tuner's arithmetic without touching a widget: typed text becomes a target in 10 Hz
 * units, frequencies become dial pixels and back, and band steps pick a remembered or default
 * frequency. The dial, segment and pad tables are function-local statics, built on first use and
 * handed out by reference, so pointers into them stay valid between calls. Band memory and wheel
 * travel belong to the caller. Segment indexes, memory slots and pad slots share one numbering
 * from 1 to 28, so a change to one table has to be carried through the others.
 */
#include "main/radio/tuner/tunerlogic.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace velorin::radio::tuner {

namespace {

constexpr double MaxFrequency = std::numeric_limits<qint32>::max();

// Round half to even, as the radio's frequency arithmetic does.
qint64 RoundEven(double value)
{
    // By default nearbyint rounds to the nearest even number: 2.5 gives 2 and 3.5 gives 4, where
    // lround would give 3 and 4.
    return static_cast<qint64>(std::nearbyint(value));
}

// Only 0 to 9: a digit of another script reads as the letter it is to the
// number conversion.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

std::optional<qint32> Accept(double value)
{
    // The limit is tested before the casts, because converting a double too large for the integer
    // type is undefined. It is a whole number, so rounding cannot push an accepted value past it.
    if (!std::isfinite(value) || value > MaxFrequency)
        return std::nullopt;
    const qint64 rounded = RoundEven(value);
    if (rounded <= 0)
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

// The sum the typed rule works out, before it is stored as a target; none
// where the rule gives no target. Each part's value is LeadingValue's, so
// signs and stray characters count as the rule counts them.
std::optional<double> TypedRuleSum(const QString &s)
{
    const auto val = [](QStringView x) { return LeadingValue(x.toString()); };
    const qsizetype points = s.count(u'.');
    // Without a point the text is whole MHz: "14" gives 14 * 100000 = 1400000, while "145" has a
    // third character and gives nothing.
    if (points == 0)
        return s.size() <= 2 ? std::optional<double>(val(s) * 100000.0) : std::nullopt;
    const qsizetype p = s.indexOf(u'.') + 1; // the point's position, from 1
    const QStringView head = QStringView(s).left(p);
    const QStringView rest = QStringView(s).mid(p);
    // With one point the head is kHz, however short: "14025.5" gives 1402500 + 5 * 10 = 1402550,
    // and "14.5" is 14.5 kHz, or 1450.
    if (points == 1) {
        switch (rest.size()) {
        case 0:
            return val(head) * 100.0;
        case 1:
            return val(head) * 100.0 + val(rest) * 10.0;
        case 2:
            return val(head) * 100.0 + val(rest);
        default:
            return std::nullopt;
        }
    }
    // The rest includes the second point: three kHz digits, that point and up to two more digits
    // make 4 to 6 characters.
    if (points != 2 || rest.size() < 4 || rest.size() > 6)
        return std::nullopt;
    // "14.025.55" gives 1400000 + 25 * 100 = 1402500 here and 1402555 once the fraction is added.
    double sum = val(head) * 100000.0 + val(rest.left(3)) * 100.0;
    const QStringView fraction = QStringView(s).mid(s.indexOf(u'.', p) + 1);
    if (rest.size() == 5)
        sum += val(fraction) * 10.0;
    else if (rest.size() == 6)
        sum += val(fraction);
    return sum;
}

} // namespace

std::optional<qint32> ParseFrequencyText(const QString &text)
{
    const QString s = text.trimmed();
    for (QChar c : s)
        if (!IsDigit(c) && c != u'.')
            return std::nullopt; // letters, signs, inner blanks
    // Whole digits before the first point; a second point only after three
    // kilohertz digits.
    const qsizetype p = s.indexOf(u'.');
    // Position 0 is a leading point, as in ".5". In "14.025." the points are at 2 and 6, four
    // apart. Text without a point has p = -1 and passes.
    if (p == 0 || (s.count(u'.') == 2 && s.indexOf(u'.', p + 1) != p + 4))
        return std::nullopt;
    const std::optional<double> sum = TypedRuleSum(s);
    return sum ? Accept(*sum) : std::nullopt;
}

FrequencyEntry ReadFrequencyEntry(const QString &text)
{
    if (const std::optional<qint32> target = ParseFrequencyText(text))
        return {FrequencyEntry::Kind::Tune, *target};
    // A sum too large for the 32-bit target stores nothing.
    const std::optional<double> sum = TypedRuleSum(text.trimmed());
    // The strict reading has refused the text, so the looser sum decides: "-1" gives -100000 and
    // drops the waiting target, while a sum above 0, or none, keeps it.
    if (sum && std::isfinite(*sum) && *sum >= std::numeric_limits<qint32>::min() &&
        RoundEven(*sum) <= 0)
        return {FrequencyEntry::Kind::Drop, 0};
    return {};
}

const std::array<CoverageScale, 7> &CoverageScales()
{
    // Ordered by upper limit, because PlaceOnCoverage takes the first scale that holds the
    // frequency. Scales run on past their limits: the third reaches 1080 + 5 * 450 = 3330 kHz at
    // pixel 450 but is given nothing above 3000.
    static const std::array<CoverageScale, 7> scales{{
        {77, 1, 500, 1, 21, 450, 10},
        {402, 2.2222, 1300, 1, 71, 449, 10},
        {1080, 5, 3000, 1, 121, 449, 10},
        {2020, 20, 10000, 9, 171, 442, 10},
        {9375, 25, 20000, 1, 221, 450, 10},
        {19375, 25, 50000, 1, 271, 449, 10},
        {43500, 250, std::numeric_limits<int>::max(), 0, 318, 450, 14},
    }};
    return scales;
}

int CoverageSegmentOfRow(int y)
{
    if (y < 0 || y > DialHeight)
        return 0;
    // The rows end at 40, 90, 140 and so on to 290, so y = 95 gives 3. What is left, 291 to 370,
    // is segment 7.
    for (int n = 1; n <= 6; ++n)
        if (y <= DialRowPitch * n - DialMargin)
            return n;
    return 7;
}

int CoverageSegmentOfBand(int bandCode)
{
    switch (bandCode) {
    case 160:
        return 3;
    case 80:
    case 40:
        return 4;
    case 30:
    case 20:
        return 5;
    default:
        return 7;
    }
}

qint32 CoverageKhzAt(int segment, int x)
{
    if (segment < 1 || segment > 7)
        return 0;
    const CoverageScale &s = CoverageScales()[size_t(segment - 1)];
    // Pixel 186 of segment 5 is 9375 + 25 * 186 = 14025 kHz.
    return qint32(RoundEven(s.startKhz + s.khzPerPixel * x));
}

CoveragePlacement PlaceOnCoverage(qint32 frequency)
{
    CoveragePlacement p;
    if (frequency > 14900000) {
        p.ignored = true;
        return p;
    }
    // Halves go to the even kHz: 1402450 gives 14024 and 1402550 gives 14026.
    p.khz = qint32(RoundEven(frequency / 100.0));
    if (p.khz < 1) {
        p.zero = true;
        p.segment = 5;
        p.pixel = 100;
        return p;
    }
    // From 1 to 99 kHz segment and pixel stay 0, but khz is filled in for the caller.
    if (p.khz < 100)
        return p;
    const auto &scales = CoverageScales();
    for (int n = 1; n <= 7; ++n) {
        const CoverageScale &s = scales[size_t(n - 1)];
        if (p.khz <= s.upperKhz) {
            p.segment = n;
            // The reverse of CoverageKhzAt: 14025 kHz lies at (14025 - 9375) / 25 = 186. The break
            // is needed because the limits of the later scales hold the frequency as well.
            p.pixel = int(RoundEven((p.khz - s.startKhz) / s.khzPerPixel));
            break;
        }
    }
    return p;
}

const std::array<BandspreadSegment, 28> &BandspreadSegments()
{
    static const std::array<BandspreadSegment, 28> segments = [] {
        // 28b to 28d start about 50 kHz before the range placed on them: 28b is drawn from 28450
        // but holds 28501 to 29000, so no kHz belongs to two segments. Band codes have to stay
        // unique, since the lookup by code returns the first match.
        std::array<BandspreadSegment, 28> t{{
            {1, "1", 160, 1450, 1450, 2050, "pad1", 180000},
            {2, "3", 80, 3450, 3450, 4050, "pad35", 350000},
            {3, "7", 40, 6950, 6950, 7550, "pad7", 700000},
            {4, "10", 30, 9950, 9950, 10600, "pad10", 1010000},
            {5, "14", 20, 13950, 13950, 14600, "pad14", 1400000},
            {6, "18", 17, 17950, 17950, 18600, "pad18", 1806800},
            {7, "21", 15, 20950, 20950, 21600, "pad21", 2100000},
            {8, "24", 12, 24450, 24450, 25050, "pad245", 2489000},
            {9, "28a", 100, 27950, 27950, 28500, "pad28", 2800000},
            {10, "28b", 105, 28450, 28501, 29000, "pad285", 2875000},
            {11, "28c", 110, 28950, 29001, 29500, "", 2925000},
            {12, "28d", 115, 29450, 29501, 30000, "", 2960000},
        }};
        // Six and two metres: eight 500 kHz segments each, "a" to "h"; the
        // first takes frequencies from `firstLow`, the others 50 kHz in.
        const auto eight = [&t](size_t at, const char *band, int code, qint32 origin,
                                qint32 firstLow, const char *pad, qint32 frequency) {
            // For six metres k = 0 holds 49950 to 50499 and k = 1 holds 50500 to 50999, without a
            // gap. Indexes run from 13 to 20 and codes from 116 to 123.
            for (int k = 0; k < 8; ++k)
                t[at + size_t(k)] = {int(at) + 1 + k,
                                     QLatin1String(band) + QChar(u'a' + k),
                                     code + k,
                                     origin + 500 * k,
                                     k == 0 ? firstLow : origin + 50 + 500 * k,
                                     origin + 549 + 500 * k,
                                     QLatin1String(pad),
                                     frequency + 50000 * k};
        };
        eight(12, "50", 116, 49950, 49950, "pad29", 5000500);
        eight(20, "144", 124, 143950, 143999, "pad295", 14400500);
        return t;
    }();
    return segments;
}

const BandspreadSegment *BandspreadSegmentForKhz(qint32 khz)
{
    for (const BandspreadSegment &s : BandspreadSegments())
        if (khz >= s.lowKhz && khz <= s.highKhz)
            return &s;
    return nullptr;
}

const BandspreadSegment *BandspreadSegmentForCode(int bandCode)
{
    for (const BandspreadSegment &s : BandspreadSegments())
        if (s.bandCode == bandCode)
            return &s;
    return nullptr;
}

const BandspreadSegment *BandspreadSegmentByIndex(int index)
{
    if (index < 1 || index > 28)
        return nullptr;
    return &BandspreadSegments()[size_t(index - 1)];
}

int BandMemorySlot(qint32 frequency)
{
    if (frequency <= 0)
        return 0;
    const qint32 mhz = frequency / 100000;
    static constexpr qint32 single[] = {1, 3, 7, 10, 14, 18, 21, 24};
    for (int i = 0; i < 8; ++i)
        if (mhz == single[i])
            return i + 1;
    static constexpr qint32 halves[] = {28, 29, 50, 51, 52, 53, 144, 145, 146, 147};
    for (int i = 0; i < 10; ++i) {
        if (mhz != halves[i])
            continue;
        // Exactly on the half is still the lower slot: 2850000 gives 9 and 2850001 gives 10. 50
        // MHz has i = 2 and so starts at 13, the index of segment 50a.
        const qint32 half = mhz * 100000 + 50000;
        return 9 + 2 * i + (frequency <= half ? 0 : 1);
    }
    return 0;
}

void StoreBandMemory(BandMemory &memory, qint32 frequency)
{
    if (const int slot = BandMemorySlot(frequency))
        memory[size_t(slot - 1)] = frequency;
}

qint32 SegmentTarget(const BandMemory &memory, int index)
{
    const BandspreadSegment *s = BandspreadSegmentByIndex(index);
    // Has to come before the memory is read, as index - 1 is the array position.
    if (!s)
        return 0;
    const qint32 stored = memory[size_t(index - 1)];
    if (index == 11) // only a value inside 29.000 to 29.500 is taken
        return stored >= 2900000 && stored < 2950000 ? stored : s->defaultFrequency;
    // A stored 0 is an empty slot.
    return stored != 0 ? stored : s->defaultFrequency;
}

const std::array<BandPad, 12> &BandPads()
{
    // Slots 13 and 21 are the first segments of six and two metres. Pads have defaults of their
    // own: pad285 goes to 2870000, segment 28b to 2875000.
    static const std::array<BandPad, 12> pads{{
        {"pad1", "1.8", "160 meters", 1, 180000},
        {"pad35", "3.5", "80 meters", 2, 350000},
        {"pad7", "7", "40 meters", 3, 700000},
        {"pad10", "10", "30 meters", 4, 1010000},
        {"pad14", "14", "20 meters", 5, 1400000},
        {"pad18", "18", "17 meters", 6, 1806800},
        {"pad21", "21", "15 meters", 7, 2100000},
        {"pad245", "24.5", "12 meters", 8, 2489000},
        {"pad28", "28", "10 meters", 9, 2800000},
        {"pad285", "28.5", "10 Meters", 10, 2870000},
        {"pad29", "6", "6 meters", 13, 5010000},
        {"pad295", "2", "2 meters", 21, 14410000},
    }};
    return pads;
}

qint32 BandPadTarget(const BandMemory &memory, const BandPad &pad)
{
    const qint32 stored = memory[size_t(pad.slot - 1)];
    return stored != 0 ? stored : pad.defaultFrequency;
}

ToolbarStatus ParseToolbarStatus(const QString &text)
{
    ToolbarStatus status{};
    QString rest = text;
    for (int &value : status) {
        const double v = LeadingValue(rest);
        // Bounded before the cast so that an int can hold it; a million or more reads as 0.
        value = std::abs(v) < 1e6 ? int(v) : 0;
        // Without a further comma the text is left as it is, so "1,2" fills the array with one 1
        // and eight 2s.
        const qsizetype comma = rest.indexOf(u',');
        if (comma >= 0)
            rest = rest.mid(comma + 1);
    }
    return status;
}

QString FormatToolbarStatus(const ToolbarStatus &status)
{
    QStringList parts;
    for (int v : status)
        parts << QString::number(v);
    return parts.join(u',');
}

LayoutSize TunerLayoutSize(TunerLayout layout, const RememberedSizes &r, bool padRowShown,
                           double screenScale, qint32 captionAllowance)
{
    const double s = screenScale > 0 ? screenScale : 1.0;
    const qint32 x = padRowShown ? 0 : 425;
    auto scaled = [s](double twips) { return qint32(std::lround(twips / s)); };
    switch (layout) {
    case TunerLayout::Large:
        // Width and height fall back separately, 0 meaning none remembered. At scale 1 with no
        // allowance the defaults are 10500 by 1200 + 6150 = 7350, or 6925 without the pad row.
        return {r.largeWidth ? r.largeWidth : scaled(10500),
                r.largeHeight ? r.largeHeight : captionAllowance + 1200 + scaled(6150 - x)};
    case TunerLayout::Small:
        return {r.smallWidth ? r.smallWidth : scaled(10600),
                r.smallHeight ? r.smallHeight : captionAllowance + scaled(1700 - x)};
    case TunerLayout::Meter:
        // The meter layout goes by the height alone: with one remembered, both values are taken.
        if (r.meterHeight)
            return {r.meterWidth, r.meterHeight};
        return {scaled(7300), captionAllowance + scaled(2750 - x)};
    }
    return {0, 0};
}

int WheelTravel::add(int delta)
{
    const qint64 total = qint64(remainder) + delta;
    // Division truncates towards zero and the remainder keeps its sign: two deltas of 80 give 0
    // and then 1 with 40 left, two of -80 give 0 and then -1 with -40 left.
    const int notches = int(total / 120);
    remainder = int(total % 120);
    return notches;
}

qint32 WheelStepKhz(qint32 pointerKhz, int notches, bool shift)
{
    return pointerKhz + notches * (shift ? 10 : 1);
}

BeaconNeighbours BeaconNeighboursOf(const QString &slotText)
{
    const int slot = slotText.trimmed().toInt();
    // Slot 1 gives 18 and 2, slot 18 gives 17 and 1.
    return {qint16(slot == 1 ? 18 : slot - 1), qint16(slot == 18 ? 1 : slot + 1)};
}

} // namespace velorin::radio::tuner
