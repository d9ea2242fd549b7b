/*
 * Pins the quick-log rules by calling them with literal inputs and comparing the answers, with no
 * window involved. The layout tests share one numbering of styles, 1 to 4, which fixes both the
 * direction of the window and whether its labels show. The other tests cover default reports per
 * mode, the band lists, the clock texts and the reading of numbers. Each test builds its own data,
 * so they can run in any order.
 */
#include "main/core/globals.h"
#include "main/logcompanions/quicklog/quicklogrules.h"

#include <gtest/gtest.h>

namespace velorin::quicklog {
namespace {

TEST(QuickLogRules, LayoutsPlaceTheBoxesAndSizeTheWindow)
{
    struct Case
    {
        qint16 style;
        int width, height;
        bool labels;
        QPoint call, save, report;
    };
    // Sizes and places are in twips, 1440 to the inch, so a width of 1680 is 112 pixels at 96 dpi.
    // Styles 1 and 2 are the tall windows, 3 and 4 the wide ones; the odd styles show labels.
    const Case cases[] = {
        {1, 1680, 4545, true, {120, 281}, {875, 3700}, {120, 3720}},
        {2, 1680, 2880, false, {120, 45}, {875, 2025}, {120, 2040}},
        {3, 7395, 1080, true, {120, 285}, {6585, 285}, {6000, 285}},
        {4, 7395, 825, false, {120, 85}, {6585, 45}, {6000, 85}},
    };
    for (const Case &c : cases) {
        const std::optional<QuickLogArrangement> a = ArrangementFor(c.style);
        // The assertion leaves the test on an empty optional, so the dereferences below it are
        // reached only with a value.
        ASSERT_TRUE(a) << c.style;
        EXPECT_EQ(a->widthTwips, c.width) << c.style;
        EXPECT_EQ(a->baseHeightTwips, c.height) << c.style;
        EXPECT_EQ(a->labels, c.labels) << c.style;
        // A missing key would give the point (0, 0), which no case expects, so a misspelt or
        // dropped box fails here too.
        EXPECT_EQ(a->places.value(QStringLiteral("Calltext")), c.call) << c.style;
        EXPECT_EQ(a->places.value(QStringLiteral("Command1")), c.save) << c.style;
        EXPECT_EQ(a->places.value(QStringLiteral("My_RSTtext")), c.report) << c.style;
        // Hidden labels stay where they were.
        EXPECT_EQ(a->places.contains(QStringLiteral("Label1")), c.labels) << c.style;
    }
    EXPECT_EQ(ArrangementFor(3)->places.value(QStringLiteral("Label4")), QPoint(3720, 45));
    EXPECT_EQ(ArrangementFor(1)->places.value(QStringLiteral("Label5")), QPoint(120, 2323));
    EXPECT_FALSE(ArrangementFor(0));
    EXPECT_FALSE(ArrangementFor(5));
}

TEST(QuickLogRules, LayoutToolsKeepTheOtherChoice)
{
    struct Case
    {
        qint16 style;
        const char *tool;
        bool labelsChecked;
        qint16 after;
    };
    // The flag is the label state wanted after the click: style 1 with labels off becomes 2. The
    // direction tools work from the flag alone, so even the unknown style 7 becomes 2, while the
    // labels tool needs a known style and leaves 7 as it is.
    const Case cases[] = {
        {1, "mnuHorizontal", true, 3}, {2, "mnuHorizontal", false, 4}, {3, "mnuVertical", true, 1},
        {4, "mnuVertical", false, 2},  {1, "mnuLabels", false, 2},     {2, "mnuLabels", true, 1},
        {3, "mnuLabels", false, 4},    {4, "mnuLabels", true, 3},      {7, "mnuLabels", true, 7},
        {7, "mnuVertical", false, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LayoutAfterTool(c.style, QLatin1String(c.tool), c.labelsChecked), c.after)
            << c.style << " " << c.tool;
    const auto marks = MarksFor(3);
    ASSERT_TRUE(marks);
    EXPECT_TRUE(marks->horizontal && marks->labels && !marks->vertical);
    EXPECT_FALSE(MarksFor(2)->labels);
    EXPECT_FALSE(MarksFor(9));
}

TEST(QuickLogRules, ModesTakeTheirDefaultReports)
{
    Globals g;
    g.RstCwSent = g.RstCwReceived = QStringLiteral("599");
    // Sent and received differ only for phone, so this pair is the one that shows a swap of the
    // two.
    g.RstPhoneSent = QStringLiteral("57");
    g.RstPhoneReceived = QStringLiteral("58");
    g.RstLsbSent = g.RstLsbReceived = QStringLiteral("55");
    g.RstRttySent = g.RstRttyReceived = QStringLiteral("579");
    g.RstAmFmSent = g.RstAmFmReceived = QStringLiteral("59");
    using P = std::pair<QString, QString>;
    EXPECT_EQ(QuickLogDefaultReports(g, QStringLiteral("USB")), P("57", "58"));
    // The lower-case name checks that letter case does not matter, and that LSB has its own pair
    // apart from USB.
    EXPECT_EQ(QuickLogDefaultReports(g, QStringLiteral("lsb")), P("55", "55"));
    EXPECT_EQ(QuickLogDefaultReports(g, QStringLiteral("RTTY")), P("579", "579"));
    EXPECT_EQ(QuickLogDefaultReports(g, QStringLiteral("FM")), P("59", "59"));
    EXPECT_EQ(QuickLogDefaultReports(g, QStringLiteral("AM")), P("59", "59"));
    // Every other mode, FT8 and PSK among them, takes the CW pair.
    EXPECT_EQ(QuickLogDefaultReports(g, QStringLiteral("FT8")), P("599", "599"));
    EXPECT_EQ(QuickLogDefaultReports(g, QString()), P("599", "599"));
}

TEST(QuickLogRules, TheTwinListsSatelliteAndNoTwelveMetres)
{
    const QStringList inside = QuickLogBands(false);
    const QStringList outside = QuickLogBands(true);
    EXPECT_EQ(inside.size(), 14);
    EXPECT_EQ(outside.size(), 14);
    EXPECT_TRUE(inside.contains(QStringLiteral("12M")));
    EXPECT_FALSE(inside.contains(QStringLiteral("SAT")));
    EXPECT_FALSE(outside.contains(QStringLiteral("12M")));
    // Taking everything from index 12 pins the order of the last two entries and that nothing
    // follows them.
    EXPECT_EQ(outside.mid(12), QStringList({QStringLiteral("SAT"), QStringLiteral("UNK")}));
}

TEST(QuickLogRules, ClockTextsAndMinutes)
{
    EXPECT_EQ(ClockDigits(0), QStringLiteral("0000"));
    // The clock is a whole number read as hhmm: 905 is 09:05 and 5 is 00:05, hence the padding to
    // four digits.
    EXPECT_EQ(ClockDigits(905), QStringLiteral("0905"));
    EXPECT_EQ(ClockDigits(2359), QStringLiteral("2359"));
    EXPECT_EQ(ClockMinute(QStringLiteral("16 Dec 2026"), 905),
              QDateTime(QDate(2026, 12, 16), QTime(9, 5), Qt::UTC));
    EXPECT_EQ(ClockMinute(QStringLiteral("1 Jan 2027"), 5),
              QDateTime(QDate(2027, 1, 1), QTime(0, 5), Qt::UTC));
    EXPECT_FALSE(ClockMinute(QStringLiteral("Smarch 2026"), 905).isValid());
    // Hour 24 and minute 60 are both out of range, so the result is an invalid date-time and not a
    // rolled-over one.
    EXPECT_FALSE(ClockMinute(QStringLiteral("16 Dec 2026"), 2460).isValid());

    // The offset of -5 must have no effect while UTC is shown, and the blank after the year must
    // not reach the date text.
    const ClockFace utc = ClockFaceFor(QStringLiteral("16 Dec 2026 "), 5, false, -5);
    EXPECT_EQ(utc.time, QStringLiteral("0005 UTC"));
    EXPECT_EQ(utc.date, QStringLiteral("16 Dec 2026"));
    // Five hours west of UTC the local day is the one before.
    const ClockFace local = ClockFaceFor(QStringLiteral("16 Dec 2026"), 305, true, -5);
    EXPECT_EQ(local.time, QStringLiteral("2205 LOC"));
    EXPECT_EQ(local.date, QStringLiteral("15 Dec 2026"));
}

TEST(QuickLogRules, SignedLeadingNumbers)
{
    EXPECT_DOUBLE_EQ(SignedLeadingNumber(QStringLiteral("-33.5")), -33.5);
    // Reading skips the leading blank and stops at the first character that cannot belong to the
    // number.
    EXPECT_DOUBLE_EQ(SignedLeadingNumber(QStringLiteral(" 51.2N")), 51.2);
    EXPECT_DOUBLE_EQ(SignedLeadingNumber(QStringLiteral("+7")), 7);
    EXPECT_DOUBLE_EQ(SignedLeadingNumber(QStringLiteral("north")), 0);
    EXPECT_DOUBLE_EQ(SignedLeadingNumber(QString()), 0);
}

} // namespace
} // namespace velorin::quicklog
