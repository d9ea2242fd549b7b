/*
 * Checks the tracker's pure calculations with plain numbers, with no window, radio or event loop.
 * Frequencies count in units of 10 Hz, so 1402500 is 14.025 MHz and a half span of 300 is 3 kHz.
 * The first tests cover the mapping between chart rows and frequencies, scale labels and alarm
 * thresholds. The later ones follow a ball from its meter through the scan file text and back, so
 * the writer and the reader must keep agreeing on one format. Each test builds its own input and
 * shares no state, so their order doesn't matter.
 */
#include "main/spots/tracker/trackerlogic.h"

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::radio::tracker;

TEST(TrackerLogic, PointerRowsAboveInsideAndBelowTheChart)
{
    // 14.025 MHz centre, +/- 3 kHz, a chart 201 pixels high.
    const struct
    {
        // A frequency outside the span gives a row near the edge instead of an error: 1 above the
        // chart and 200, the last of 201 rows, below it. Row 0 is left to the exact top edge.
        RadioFrequency f;
        int row;
    } cases[] = {
        {1402650, 50},  // 100.5 - 100.5 * 150 / 300 = 50.25
        {1402801, 1},   // above the chart
        {1402199, 200}, // below it
        {1402500, 100}, // 100.5 rounds to the even 100
        {1402800, 0},   // the top edge itself is inside
    };
    for (const auto &c : cases)
        EXPECT_EQ(PointerRow(c.f, 1402500, 300, 100.5, 201), c.row) << c.f;
}

TEST(TrackerLogic, ThresholdFromTheStopLine)
{
    // A meter canvas of 900 twips (60 pixels).
    EXPECT_EQ(AlarmThreshold(60, 0), 254);
    // The threshold falls linearly from 254 as the stop line moves down: 254 * (60 - 4) / 60 =
    // 237.07, which gives 237. A strip of height 0 gives 0, so the height must be tested before
    // dividing.
    EXPECT_EQ(AlarmThreshold(60, 4), 237);
    EXPECT_EQ(AlarmThreshold(60, 60), 0);
    EXPECT_LE(AlarmThreshold(60, 59), 4);
    EXPECT_EQ(AlarmThreshold(0, 0), 0);
}

TEST(TrackerLogic, FrequencyUnderTheMouse)
{
    // +/- 3 kHz on a chart 300 pixels high.
    EXPECT_EQ(FrequencyAtRow(0, 1402500, 300, 150, 300), 1402800);
    EXPECT_EQ(FrequencyAtRow(150, 1402500, 300, 150, 300), 1402500);
    // Row 75 is halfway between the centre row 150 and the top, so it adds half of the 300 span:
    // 1402500 + 150.
    EXPECT_EQ(FrequencyAtRow(75, 1402500, 300, 150, 300), 1402650);
    EXPECT_EQ(FrequencyAtRow(300, 1402500, 300, 150, 300), 1402200);
    EXPECT_EQ(FrequencyAtRow(10, 1402500, 300, 150, 0), 1402500) << "no chart yet";
}

TEST(TrackerLogic, DrawHeightKeepsBallsOnTheChart)
{
    EXPECT_EQ(DrawHeight(-400, 200), 5);
    EXPECT_EQ(DrawHeight(4.5, 200), 5);
    // A height is pulled in to 195 only once it passes the chart's 200. 197 is still on the chart
    // and stays, although it is larger than 195.
    EXPECT_EQ(DrawHeight(197, 200), 197);
    EXPECT_EQ(DrawHeight(201, 200), 195);
}

TEST(TrackerLogic, ScaleRowsOfEverySpan)
{
    auto labels = [](qint32 span, int h) {
        QStringList out;
        for (const ScaleRow &r : FrequencyScaleRows(span, h))
            out << r.label;
        return out;
    };
    EXPECT_EQ(labels(100, 200), (QStringList{"+0.5", "  0", "-0.5"}));
    EXPECT_EQ(labels(300, 300), (QStringList{"+2", "+1", "  0", "-1", "-2"}));
    // Labels are in kHz for narrow spans and in MHz for wide ones: a half span of 300000 is 3 MHz,
    // and its rows read +2.0 to -2.0.
    EXPECT_EQ(labels(300000, 300), (QStringList{"+2.0", "+1.0", "  0", "-1.0", "-2.0"}));
    const QStringList wide = labels(1500000, 300);
    EXPECT_FALSE(wide.contains(QStringLiteral("  0"))) << "no row at the centre";
    EXPECT_EQ(wide.first(), QStringLiteral("+13.0"));
    EXPECT_EQ(wide.last(), QStringLiteral("-13.0"));
    EXPECT_TRUE(labels(1234, 300).isEmpty()) << "a span not in the table has no scale";
    // +0.5 kHz is 50 of the 100 units between centre and top, so on a chart 200 high it lies 50
    // rows above row 100.
    EXPECT_EQ(FrequencyScaleRows(100, 200).first().y, 50);
}

TEST(TrackerLogic, BeaconBandFollowsTheBandPlanNotTheDigits)
{
    const struct
    {
        RadioFrequency f;
        // Offsets count back one per higher band and wrap from 0 to 17. 1.82 MHz and 144 MHz begin
        // with the digits of 18 and 14 MHz, yet must give no offset.
        int offset; // -1: none
    } cases[] = {{1410000, 0}, {1811000, 17}, {2115000, 16},  {2493000, 15}, {2820000, 14},
                 {182000, -1}, {701000, -1},  {14400000, -1}, {1810000, 17}};
    for (const auto &c : cases) {
        const auto o = BeaconBandOffset(c.f);
        EXPECT_EQ(o ? *o : -1, c.offset) << c.f;
    }
}

TEST(TrackerLogic, LabelsThatNameAStation)
{
    EXPECT_TRUE(LabelNamesStation(QStringLiteral("DL1ABC")));
    EXPECT_TRUE(LabelNamesStation(QStringLiteral("local spot"))) << "the test is case-sensitive";
    // "x Spectrum" shows that the word disqualifies a label even when it isn't at the start.
    for (const char *other : {"", "Local Spot", "Tracker Click", "Spectrum Analyzer", "x Spectrum"})
        EXPECT_FALSE(LabelNamesStation(QLatin1String(other))) << other;
}

TEST(TrackerLogic, SpanIndexesAndTools)
{
    EXPECT_EQ(*HalfSpanOfIndex(1), 100);
    EXPECT_EQ(*HalfSpanOfIndex(10), 1500000);
    // Indexes run from 1 to 10. Outside them the result is empty, and an unknown span gives a null
    // row, so callers must test before dereferencing.
    EXPECT_FALSE(HalfSpanOfIndex(0));
    EXPECT_FALSE(HalfSpanOfIndex(11));
    EXPECT_STREQ(SpanRowOf(10000)->tool, "pu100K");
    EXPECT_EQ(SpanRowOf(10000)->command, 1030);
    EXPECT_EQ(SpanRowOf(555), nullptr);
}

TEST(TrackerLogic, BallTextAlwaysCarriesTheSplit)
{
    Meter m;
    m.frequency = 1420000;
    m.split = 1420500;
    // The label holds the format's own separators and is written unescaped. That stays readable
    // because it comes last, so the reader can take everything after the first $ as label.
    m.label = QStringLiteral("a$b|c:d");
    EXPECT_EQ(BallText(1420000, 300, 100.25, m),
              QStringLiteral("1420000.300;100.25:1420000|1420500$a$b|c:d"));
    // A split of 0 means none is set, and the frequency is written in its place.
    m.split = 0;
    EXPECT_EQ(BallText(1420000, 300, 100, m),
              QStringLiteral("1420000.300;100:1420000|1420000$a$b|c:d"));
}

namespace {

canvas::CanvasObject Ball(int kind, const QString &text,
                          const QString &attributes = QStringLiteral("FillColor=RGB(1,2,3)"))
{
    canvas::CanvasObject o;
    o.kind = kind;
    o.name = QStringLiteral("Ball1");
    o.text = text;
    o.attributes = attributes;
    return o;
}

} // namespace

TEST(TrackerLogic, ScanFileBallsReadBack)
{
    // The number before the ! is the chart height at saving, which lets rows be rescaled to the
    // present chart. The third ball lacks it, so its stored row 50 is ignored. The fourth has an
    // empty split part and separators inside its label.
    const QList<canvas::CanvasObject> objects = {
        Ball(canvas::KindEllipse, QStringLiteral("4000!705000.300;100:705100|705600$DL1ABC")),
        Ball(canvas::KindRectangle, QStringLiteral("4000!705000.300;120:704900$Local Spot"),
             QStringLiteral("ForeColor=RGB(0,0,0);FillColor=RGB( 10, 20, 30)")),
        Ball(canvas::KindEllipse, QStringLiteral("705000.300;50:705000")),
        Ball(canvas::KindEllipse, QStringLiteral("4000!705000.300;50:705000|$x:y$z|w!v")),
    };
    const ScanRead r = ReadScanObjects(objects, 6000, 150, std::nullopt);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.meters.size(), 4);
    EXPECT_EQ(r.center, 705000);
    EXPECT_EQ(r.halfSpan, 300);
    EXPECT_DOUBLE_EQ(r.meters[0].y, 150) << "100 of 4000 twips is 150 of 6000";
    EXPECT_EQ(r.meters[0].split, 705600);
    EXPECT_FALSE(r.meters[0].square);
    EXPECT_EQ(r.meters[0].red, 1);
    EXPECT_EQ(r.meters[1].split, 704900) << "without a split part the split is the frequency";
    EXPECT_TRUE(r.meters[1].square);
    EXPECT_EQ(r.meters[1].blue, 30);
    EXPECT_EQ(r.meters[2].label, QString()) << "no label";
    EXPECT_DOUBLE_EQ(r.meters[2].y, 150) << "no height: the row follows from the frequency";
    EXPECT_EQ(r.meters[3].label, QStringLiteral("x:y$z|w!v"));
    EXPECT_EQ(r.meters[3].split, 705000);

    // Here: moved so the file's centre lies on the radio's frequency.
    const ScanRead here = ReadScanObjects(objects.mid(0, 1), 6000, 150, 1410000);
    ASSERT_TRUE(here.ok);
    EXPECT_EQ(here.center, 1410000);
    // The shift is 1410000 - 705000 = 705000. It applies to frequency and split alike, so the ball
    // stays 100 above the centre and its split 500 above the ball.
    EXPECT_EQ(here.meters[0].frequency, 1410100);
    EXPECT_EQ(here.meters[0].split, 1410600);
}

TEST(TrackerLogic, ForeignScanFilesAreRefusedWithTheReason)
{
    const struct
    {
        const char *what;
        int kind;
        const char *text;
    } cases[] = {
        {"no fields", canvas::KindEllipse, "hello"},
        {"no frequency", canvas::KindEllipse, "4000!705000.300;100:$x"},
        {"huge frequency", canvas::KindEllipse, "4000!705000.300;100:99999999999$x"},
        {"zero span", canvas::KindEllipse, "4000!705000.0;100:705000$x"},
        {"negative split", canvas::KindEllipse, "4000!705000.300;100:705000|-5$x"},
        {"text object", canvas::KindText, "4000!705000.300;100:705000$x"},
        {"centre not a number", canvas::KindEllipse, "4000!abc.300;100:705000$x"},
    };
    for (const auto &c : cases) {
        const ScanRead r =
            ReadScanObjects({Ball(c.kind, QLatin1String(c.text))}, 6000, 150, std::nullopt);
        EXPECT_FALSE(r.ok) << c.what;
        // A refused file yields no meters at all, and the error counts balls from 1.
        EXPECT_TRUE(r.meters.isEmpty()) << c.what;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Ball 1:"))) << c.what;
    }
    // An unknown span is read; moved out of range, a file is refused.
    EXPECT_TRUE(
        ReadScanObjects({Ball(canvas::KindEllipse, QStringLiteral("4000!705000.1234;1:705000"))},
                        6000, 150, std::nullopt)
            .ok);
    // The shift of 2100000000 - 100 would take the ball to 4099999900, beyond a signed 32-bit
    // number, so the range must be checked after moving as well as on reading.
    EXPECT_FALSE(
        ReadScanObjects({Ball(canvas::KindEllipse, QStringLiteral("4000!100.300;1:2000000000$x"))},
                        6000, 150, 2100000000)
            .ok);
}

TEST(TrackerLogic, ScanFileObjectsWriteEverything)
{
    Meter m;
    m.frequency = 1420000;
    m.split = 1420500;
    m.y = 40;
    m.label = QStringLiteral("K1AA");
    m.square = true;
    m.red = 10;
    m.green = 0;
    m.blue = 255;
    const auto objects = ScanFileObjects({m}, 1420100, 300, 20, 200);
    ASSERT_EQ(objects.size(), 1);
    // Older readers of scan files look for the blank after "RGB(" and each comma.
    EXPECT_EQ(objects[0].attributes,
              QStringLiteral("FillColor=RGB( 10, 0, 255);ForeColor=RGB(0,0,0);Transparent=1;"
                             "ObjectBorder=0;Mask=0"));
    // The chart's 200 pixels are stored as 3000 twips, 15 to a pixel, while the row 40 stays in
    // pixels.
    EXPECT_EQ(objects[0].text, QStringLiteral("3000!1420100.300;40:1420000|1420500$K1AA"));
    EXPECT_EQ(objects[0].kind, canvas::KindRectangle);
    EXPECT_EQ(objects[0].left, 31);
    EXPECT_EQ(objects[0].top, 35);
    const ScanRead back = ReadScanObjects(objects, 3000, 100, std::nullopt);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.meters[0].split, 1420500);
    EXPECT_EQ(back.meters[0].label, QStringLiteral("K1AA"));
    EXPECT_TRUE(back.meters[0].square);
    EXPECT_EQ(back.meters[0].blue, 255);
}

TEST(TrackerLogic, MeterBarTexts)
{
    Meter m;
    m.red = 1;
    m.green = 2;
    m.blue = 3;
    // The bar's left edge is its position times the pitch, 2 * 20 = 40, and the strip's height
    // passes through as the last number.
    EXPECT_EQ(MeterBarPlacement(2, 20, 60), QStringLiteral("40,0,10,60"));
    EXPECT_EQ(MeterBarSpecification(10, m, false),
              QStringLiteral("1,10,0,255,0,1,2,3,228,228,228"));
    // The flag changes only the last colour triple; the meter's own 1,2,3 stays.
    EXPECT_EQ(MeterBarSpecification(10, m, true), QStringLiteral("1,10,0,255,0,1,2,3,255,255,0"));
}

TEST(TrackerLogic, SUnitLabelsSkipRowsOnALowStrip)
{
    const struct
    {
        // The strip holds eight rows, and the step doubles until the labels fit: 60 / 8 = 7.5
        // pixels a row, so 16-pixel text needs step 4 (30 pixels), while 14-pixel text fits at
        // step 2 (15). It stops at 8, however low the strip.
        int height, text, step;
    } cases[] = {{160, 16, 1}, {128, 16, 1}, {127, 16, 2}, {60, 16, 4},
                 {60, 14, 2},  {30, 16, 8},  {5, 16, 8}};
    for (const auto &c : cases)
        EXPECT_EQ(SUnitLabelStep(c.height, c.text), c.step) << c.height << " " << c.text;
    // The default of 132 clears the 128 pixels that 16-pixel text needs for step 1; a strip
    // already higher keeps its height.
    EXPECT_EQ(DefaultMeterStripHeight(60, 16), 132);
    EXPECT_EQ(DefaultMeterStripHeight(200, 16), 200);
}
