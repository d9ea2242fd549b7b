/*
 * Checks the tuner's calculations without a window: reading typed frequencies, placing dial
 * pointers, band memory, toolbar text, layout sizes and wheel travel. Most tests run a table of
 * inputs through one function and print the input when a row fails. Radio frequencies are in units
 * of 10 Hz, while dial functions also use kHz, so 1402500 and 14025 are the same place.
 */
#include "main/radio/tuner/tunerlogic.h"

#include <gtest/gtest.h>

using namespace velorin::radio::tuner;

struct TextCase
{
    const char *text;
    // In 10 Hz units; nullopt means the text must be refused.
    std::optional<qint32> target;
};

TEST(FrequencyText, TheTypedRule)
{
    const TextCase cases[] = {
        {"14", 1400000},
        {"7", 700000},
        {"50", 5000000},
        {"146", std::nullopt},
        {"14025.", 1402500},
        {"14025.5", 1402550},
        {"14025.55", 1402555},
        {"14025.555", std::nullopt},
        {"14.025", std::nullopt},
        {"14.025.", 1402500},
        {"14.025.5", 1402550},
        {"14.025.55", 1402555},
        {"14.025.555", std::nullopt},
        {"7000.00", 700000},
        {"7.000.00", 700000},
        {"7.00000", std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
        {".", std::nullopt},
        {"-1", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"14o25.", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999.", std::nullopt},
        {"21474836.47", 2147483647},
        {"21474837.", std::nullopt},
        {" 14025. ", 1402500},
        {"14.02.55", std::nullopt},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(ParseFrequencyText(QString::fromLatin1(c.text)), c.target) << c.text;
}

// The rule's sum decides what a refused text does to a target still waiting:
// 0 or below takes it back, anything else leaves it.
TEST(FrequencyText, WhatAnEntryAsksOfTheRadio)
{
    using Kind = FrequencyEntry::Kind;
    const struct
    {
        const char *text;
        // Drop and Keep both come with target 0, so only the kind tells them apart.
        Kind kind;
        qint32 target;
    } cases[] = {
        {"14025.", Kind::Tune, 1402500},
        {"14.025.55", Kind::Tune, 1402555},
        {"", Kind::Drop, 0},
        {"0", Kind::Drop, 0},
        {".", Kind::Drop, 0},
        {"-1", Kind::Drop, 0},
        {"00", Kind::Drop, 0},
        {"0.000.", Kind::Drop, 0},
        {"-14025.", Kind::Drop, 0},
        {" 0 ", Kind::Drop, 0},
        {"146", Kind::Keep, 0},
        {"14.025", Kind::Keep, 0},
        {"abc", Kind::Keep, 0},
        {"14o25.", Kind::Keep, 0},
        {"1.2.3.4", Kind::Keep, 0},
        {"99999999999.", Kind::Keep, 0},
        {"-99999999999.", Kind::Keep, 0},
        {"-0.5", Kind::Keep, 0},
    };
    for (const auto &c : cases) {
        const FrequencyEntry e = ReadFrequencyEntry(QString::fromLatin1(c.text));
        EXPECT_EQ(e.kind, c.kind) << c.text;
        EXPECT_EQ(e.target, c.target) << c.text;
    }
}

// A digit of another script (an Arabic keyboard's number row) is no digit
// of a frequency: the entry tunes nowhere instead of to the digits it could
// read.
TEST(FrequencyText, DigitsOfAnotherScriptTuneNothing)
{
    // The foreign digits stand once in the MHz group and once after the last point. With Latin
    // digits both texts would tune.
    for (const QString &text :
         {QStringLiteral(u"\u0661\u0664.025.00"), QStringLiteral(u"14.025.\u0665\u0665")}) {
        EXPECT_EQ(ParseFrequencyText(text), std::nullopt) << text.toStdString();
        EXPECT_EQ(ReadFrequencyEntry(text).kind, FrequencyEntry::Kind::Keep) << text.toStdString();
    }
}

struct CoverageCase
{
    // The input is in 10 Hz units and the expected khz in kHz, rounded.
    qint32 frequency;
    bool ignored;
    int segment;
    int pixel;
    qint32 khz;
};

// The pixel is not limited to the 450 pixel picture: 50 MHz gives 1225 on segment 6. Segment 0
// means no scale holds the frequency. 149 MHz itself is still placed; 10 Hz more is ignored.
TEST(CoverageDial, PointerPlacement)
{
    const CoverageCase cases[] = {
        {0, false, 5, 100, 0},       // 0 Hz: pointer parked on segment 5
        {5000, false, 0, 0, 50},     // 50 kHz: on no scale
        {50000, false, 1, 423, 500}, // 500 kHz: end of segment 1
        {130000, false, 2, 404, 1300},
        {300000, false, 3, 384, 3000},
        {5000000, false, 6, 1225, 50000}, // beyond the picture's end
        {1402550, false, 5, 186, 14026},  // halves to even: 14025.5 -> 14026
        {1402450, false, 5, 186, 14024},
        {1400000, false, 5, 185, 14000},
        {14900000, false, 7, 422, 149000},
        {14900001, true, 0, 0, 0}, // above 149 MHz nothing moves
    };
    for (const CoverageCase &c : cases) {
        const CoveragePlacement p = PlaceOnCoverage(c.frequency);
        EXPECT_EQ(p.ignored, c.ignored) << c.frequency;
        // An ignored placement promises nothing about its other fields.
        if (c.ignored)
            continue;
        EXPECT_EQ(p.segment, c.segment) << c.frequency;
        EXPECT_EQ(p.pixel, c.pixel) << c.frequency;
        EXPECT_EQ(p.khz, c.khz) << c.frequency;
    }
}

// The rows differ in height: the first ends at 40, the second covers 41 to 90 and the last 291 to
// 370. Outside them the segment is 0, and an unknown segment such as 8 gives 0 kHz.
TEST(CoverageDial, RowsAndClickFrequencies)
{
    const std::pair<int, int> rows[] = {{0, 1},   {40, 1},  {41, 2},  {90, 2},
                                        {291, 7}, {370, 7}, {371, 0}, {-1, 0}};
    for (auto [y, segment] : rows)
        EXPECT_EQ(CoverageSegmentOfRow(y), segment) << y;
    EXPECT_EQ(CoverageKhzAt(2, 200), 846);
    EXPECT_EQ(CoverageKhzAt(7, 200), 93500);
    EXPECT_EQ(CoverageKhzAt(1, 200), 277);
    EXPECT_EQ(CoverageKhzAt(8, 200), 0);
}

// left is the pointer's left edge, 2 less than the pixel. 28500 still belongs to 28a, while 28501
// moves to 28b with origin 28450: 28501 - 28450 - 2 is 49.
TEST(BandspreadDial, SegmentsAndEdges)
{
    const std::tuple<qint32, const char *, int> cases[] = {
        {28500, "28a", 548}, {28501, "28b", 49}, {144000, "144a", 48},
        {50470, "50a", 518}, {14250, "14", 298}, {143990, nullptr, 0},
    };
    for (auto [khz, name, left] : cases) {
        const BandspreadSegment *s = BandspreadSegmentForKhz(khz);
        if (!name) {
            EXPECT_EQ(s, nullptr) << khz;
            continue;
        }
        // Must stop the test here, since the next lines read through the pointer.
        ASSERT_NE(s, nullptr) << khz;
        EXPECT_EQ(s->name, QLatin1String(name));
        EXPECT_EQ(khz - s->originKhz - 2, left) << khz;
    }
}

// Slots count from 1 and the array from 0, so slot 11 is m[10]; slot 0 means no slot. The steps
// share m, so their order matters: m[9] must still be 0 when the pad's default is checked.
TEST(BandMemory, SlotsDefaultsAndTheNarrow29MHzSlot)
{
    const std::pair<qint32, int> bySlot[] = {
        {182500, 1},    {1425000, 5},  {2850000, 9},  {2850001, 10},  {2950000, 11},
        {2950100, 12},  {5010000, 13}, {5060000, 14}, {14450000, 21}, {14450001, 22},
        {14790000, 28}, {600000, 0},   {0, 0},
    };
    for (auto [f, slot] : bySlot)
        EXPECT_EQ(BandMemorySlot(f), slot) << f;

    // All zeros, which stands for nothing remembered, so the first target is the segment's
    // default.
    BandMemory m{};
    EXPECT_EQ(SegmentTarget(m, 5), 1400000);
    StoreBandMemory(m, 1425000);
    EXPECT_EQ(SegmentTarget(m, 5), 1425000);
    StoreBandMemory(m, 2950000); // 29.500 lands in slot 11 but is not taken back
    EXPECT_EQ(m[10], 2950000);
    EXPECT_EQ(SegmentTarget(m, 11), 2925000);
    EXPECT_EQ(SegmentTarget(m, 29), 0);
    EXPECT_EQ(BandPadTarget(m, BandPads()[9]), 2870000); // pad285 default
    m[9] = 2890000;
    EXPECT_EQ(BandPadTarget(m, BandPads()[9]), 2890000);
}

// The result has nine numbers whatever comes in. After "1,2" the missing places come out as 2,
// text without numbers gives zeros, and a number too large for its type reads as 0.
TEST(ToolbarStatus, ParsedFormattedAndGarbage)
{
    EXPECT_EQ(FormatToolbarStatus(ParseToolbarStatus(QStringLiteral("1,-1,-1,1,-1,-1,1,-1,-1"))),
              QStringLiteral("1,-1,-1,1,-1,-1,1,-1,-1"));
    EXPECT_EQ(FormatToolbarStatus(ParseToolbarStatus(QStringLiteral("1,2"))),
              QStringLiteral("1,2,2,2,2,2,2,2,2"));
    EXPECT_EQ(FormatToolbarStatus(ParseToolbarStatus(QStringLiteral("x;y"))),
              QStringLiteral("0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(ParseToolbarStatus(QStringLiteral("99999999999999,3"))[0], 0);
}

// The pad row adds 425 to the height at scale 1. At 1.25 the sizes are divided by the scale, as
// 10500 / 1.25 is 8400, except the Large height: 6120, not 5880.
TEST(TunerSizes, ComputedAtTwoScales)
{
    struct Case
    {
        TunerLayout layout;
        bool padRow;
        double scale;
        LayoutSize size;
    };
    const Case cases[] = {
        {TunerLayout::Large, true, 1.0, {10500, 7350}},
        {TunerLayout::Small, true, 1.0, {10600, 1700}},
        {TunerLayout::Meter, true, 1.0, {7300, 2750}},
        {TunerLayout::Large, false, 1.0, {10500, 6925}},
        {TunerLayout::Small, false, 1.0, {10600, 1275}},
        {TunerLayout::Meter, false, 1.0, {7300, 2325}},
        {TunerLayout::Large, true, 1.25, {8400, 6120}},
        {TunerLayout::Small, true, 1.25, {8480, 1360}},
        {TunerLayout::Meter, true, 1.25, {5840, 2200}},
    };
    for (const Case &c : cases) {
        const LayoutSize s = TunerLayoutSize(c.layout, {}, c.padRow, c.scale, 0);
        EXPECT_EQ(s.width, c.size.width) << int(c.layout) << " " << c.scale;
        EXPECT_EQ(s.height, c.size.height) << int(c.layout) << " " << c.scale;
    }
    // A remembered 0 is used as it stands; only sizes never set are computed.
    RememberedSizes r;
    r.meterHeight = 3000;
    r.meterWidth = 0;
    const LayoutSize s = TunerLayoutSize(TunerLayout::Meter, r, true, 1.0, 0);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 3000);
}

TEST(Wheel, WholeNotchesOnlyEachInItsDirection)
{
    // One object serves all the steps, as the remainder carries over: 40 + 80 makes the 120 of a
    // full notch and leaves nothing for the turn back.
    WheelTravel t;
    EXPECT_EQ(t.add(40), 0); // a part notch tunes nothing and is kept
    EXPECT_EQ(t.add(80), 1);
    EXPECT_EQ(t.add(-40), 0);
    EXPECT_EQ(t.add(-80), -1);
    EXPECT_EQ(t.add(-240), -2);
    EXPECT_EQ(WheelStepKhz(14025, 1, false), 14026);
    // The flag makes the step 10 kHz instead of 1.
    EXPECT_EQ(WheelStepKhz(14025, 1, true), 14035);
    EXPECT_EQ(WheelStepKhz(14025, -1, false), 14024);
}
