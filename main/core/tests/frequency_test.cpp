/*
 * Checks the frequency helpers against fixed inputs and results: text formatting, offsets, band
 * memory slots, band and licence class edges, and band and mode lookup. Frequencies are whole
 * numbers in steps of 10 Hz, so 1402500 is 14025.00 kHz. The band plan test alone needs a
 * database, a small SQLite file it builds in a temporary folder and loads into an index before
 * asking for modes.
 */
#include "main/core/frequency.h"

#include "testsupport/tempfolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <limits>

using namespace velorin;

// Style 0 writes kHz with two decimals, style 1 MHz with five, style 2 adds a point between MHz
// and kHz, and 7 stands for an unknown style and gives plain digits. 9999 and 1000000000 lie just
// outside the accepted lengths and give empty text.
TEST(FormatFrequency, ThreeStylesAndLengthLimits)
{
    struct Case
    {
        RadioFrequency f;
        const char *style0, *style1, *style2, *other;
    };
    const Case cases[] = {
        {1402500, "14025.00", "14.02500", "14.025.00", "1402500"},
        {14400000, "144000.00", "144.00000", "144.000.00", "14400000"},
        {135000, "1350.00", "1.35000", "1.350.00", "135000"},
        {50000, "500.00", "50000", "500.00", "50000"},        // five digits
        {180000, "1800.00", "1.80000", "1.800.00", "180000"}, // 160 m lower edge
        {2970000, "29700.00", "29.70000", "29.700.00", "2970000"},
        {999999999, "9999999.99", "9999.99999", "9999.999.99", "999999999"},
        {9999, "", "", "", ""},
        {1000000000, "", "", "", ""},
        {0, "", "", "", ""},
        {-1402500, "-14025.00", "-14.02500", "-14.025.00",
         "-1402500"}, // the sign counts as a digit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(FormatFrequency(c.f, 0), QLatin1String(c.style0));
        EXPECT_EQ(FormatFrequency(c.f, 1), QLatin1String(c.style1));
        EXPECT_EQ(FormatFrequency(c.f, 2), QLatin1String(c.style2));
        EXPECT_EQ(FormatFrequency(c.f, 7), QLatin1String(c.other));
    }
}

// An offset moves a report inside the 32-bit range, held at its ends; a
// tuning target beyond it is no frequency.
TEST(OffsetFrequency, HeldInsideThirtyTwoBits)
{
    constexpr RadioFrequency top = std::numeric_limits<RadioFrequency>::max();
    constexpr RadioFrequency bottom = std::numeric_limits<RadioFrequency>::min();
    const struct
    {
        RadioFrequency f;
        qint64 steps;
        // The result of OffsetFrequency, then that of TuningTarget with 0 standing for no value.
        // From top - 100, a move of 212 overshoots by 112: the first is held at top, the second is
        // empty. From top - 212 it lands exactly on top, and both accept it.
        RadioFrequency shown, tuned;
    } cases[] = {
        {1408000, 212, 1408212, 1408212},
        {1408000, -213, 1407787, 1407787},
        {top - 100, 212, top, 0},
        {top - 212, 212, top, top},
        {bottom + 10, -213, bottom, 0},
        {top - 100, 214748364, top, 0},
        {top, -214748365, top - 214748365, top - 214748365},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OffsetFrequency(c.f, c.steps), c.shown) << c.f << " " << c.steps;
        EXPECT_EQ(TuningTarget(c.f, c.steps).value_or(0), c.tuned) << c.f << " " << c.steps;
    }
}

// The text shows split minus frequency in 10 Hz steps, and its length decides the points: 1402505
// - 1402500 is 5 and stays "5", 50 becomes ".50", 12345 becomes "123.45" and 123456 becomes
// "1.234.56". At eight digits the points are dropped.
TEST(SplitOffsetText, PointsByDigitsWithTheSignInFront)
{
    const struct
    {
        RadioFrequency frequency, split;
        const char *text;
    } cases[] = {
        {1402500, 1402500, "0"},         {1402500, 1402505, "5"},
        {1402500, 1402550, ".50"},       {1402500, 1403000, "5.00"},
        {1402500, 1403500, "10.00"},     {1402500, 1414845, "123.45"},
        {100000, 223456, "1.234.56"},    {100000, 1334567, "12.345.67"},
        {100000, 12445678, "12345678"},  {1402500, 1402495, "-5"},
        {1402500, 1402450, "-.50"},      {1402500, 1402000, "-5.00"},
        {1402500, 1401500, "-10.00"},    {1402500, 1390155, "-123.45"},
        {1334567, 100000, "-12.345.67"}, {12445678, 100000, "-12345678"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitOffsetText(c.frequency, c.split), QLatin1String(c.text))
            << c.frequency << " " << c.split;
}

// On 10 m and 6 m one band fills several slots. The boundaries are not alike: 28.5 MHz exactly
// (2850000) is still slot 8 and one step more is slot 9, while 29.5 MHz exactly (2950000) already
// opens slot 11, as 50.5 MHz opens slot 13.
TEST(RememberBandFrequency, SlotsAndHalfMegahertzSplits)
{
    struct Case
    {
        RadioFrequency f;
        // -1 means no slot, and then the memory must stay untouched.
        int slot;
    };
    const Case cases[] = {
        {182000, 0},   {355000, 1},   {702500, 2},   {1012000, 3},  {1402500, 4},   {1807000, 5},
        {2100000, 6},  {2490000, 7},  {2850000, 8},  {2850001, 9},  {2949999, 10},  {2950000, 11},
        {5049999, 12}, {5050000, 13}, {5300000, 18}, {5350000, 19}, {14420000, 20}, {1500000, -1},
        {0, -1},       {-350000, -1}, {533050, -1}, // 5 MHz is not remembered
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(BandFrequencySlot(c.f), c.slot);
        // Zeroed for each row, so a write to a wrong slot among the 21 compared shows as a nonzero
        // entry.
        std::array<RadioFrequency, 28> memory{};
        RememberBandFrequency(memory, c.f);
        for (int i = 0; i < 21; ++i)
            EXPECT_EQ(memory[size_t(i)], i == c.slot ? c.f : 0) << "slot " << i;
    }
}

// Band texts match by exact letter case: "20m" gives 0, as do an unlisted band and an empty text.
// 533050 is 5330.50 kHz.
TEST(BandEdges, ExactBandTextsOnly)
{
    EXPECT_EQ(GetBandLowEdge(QStringLiteral("20M")), 1400000);
    EXPECT_EQ(GetBandHighEdge(QStringLiteral("20M")), 1435000);
    EXPECT_EQ(GetBandLowEdge(QStringLiteral("60M")), 533050);
    EXPECT_EQ(GetBandHighEdge(QStringLiteral("2M")), 14800000);
    EXPECT_EQ(GetBandLowEdge(QStringLiteral("20m")), 0);
    EXPECT_EQ(GetBandHighEdge(QStringLiteral("4M")), 0);
    EXPECT_EQ(GetBandLowEdge(QString()), 0);
}

TEST(BandEdges, LicenceClassSegments)
{
    struct Case
    {
        const char *band;
        qint32 cls;
        // The 80M rows read as two low and high pairs: class 0 has 3500 to 3525 kHz and 3600 to
        // 4000 kHz. On 10M the first pair is 0 and the second is set, so a zero first edge does
        // not mean the band has no segment.
        RadioFrequency e1, e2, e3, e4;
    };
    const Case cases[] = {
        {"80M", 0, 350000, 352500, 360000, 400000},
        {"80M", 2, 350000, 352500, 360000, 370000},
        {"40M", 1, 700000, 702500, 712500, 717500},
        {"40M", 2, 700000, 702500, 0, 0},
        {"20M", 0, 1400000, 1435000, 0, 0},
        {"20M", 1, 1400000, 1402500, 1415000, 1422500},
        {"12M", 0, 2489000, 2499000, 2489000, 0},
        {"10M", 0, 0, 0, 2850000, 2970000},
        {"160M", 1, 0, 0, 0, 0},
        {"6M", 0, 0, 0, 0, 0},
        {"80M", 3, 0, 0, 0, 0},
        {"80M", 4, 0, 0, 0, 0},
        {"80m", 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.band) + " class " + std::to_string(c.cls));
        const QString band = QLatin1String(c.band);
        EXPECT_EQ(GetClassBandEdge1(band, c.cls), c.e1);
        EXPECT_EQ(GetClassBandEdge2(band, c.cls), c.e2);
        EXPECT_EQ(GetClassBandEdge3(band, c.cls), c.e3);
        EXPECT_EQ(GetClassBandEdge4(band, c.cls), c.e4);
    }
}

// Both band edges are inclusive: 180000 is 160M and 179999 is UNK, 400000 is 80M and 400001 is
// UNK.
TEST(BandFromFrequency, EdgesBelongToTheBand)
{
    struct Case
    {
        RadioFrequency f;
        const char *band;
        // The antenna band the lookup leaves in Globals. It parts from the band above 3750 kHz:
        // 375000 gives 80M for both, 375001 gives 80M with antenna 75M.
        const char *antenna;
    };
    const Case cases[] = {
        {180000, "160M", "160M"}, {179999, "UNK", "UNK"},   {200001, "UNK", "UNK"},
        {375000, "80M", "80M"},   {375001, "80M", "75M"},   {400000, "80M", "75M"},
        {400001, "UNK", "UNK"},   {525000, "60M", "60M"},   {540700, "60M", "60M"},
        {540701, "UNK", "UNK"},   {1806800, "17M", "17M"},  {1806799, "UNK", "UNK"},
        {14400000, "2M", "2M"},   {43200000, ".7M", ".7M"}, {129600000, ".23M", ".23M"},
        {0, "UNK", "UNK"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.f);
        // New for each row, because the lookup writes the antenna band into it and an earlier
        // row's value could otherwise pass for this one's.
        Globals g;
        EXPECT_EQ(GetBandFromFrequency(g, c.f), QLatin1String(c.band));
        EXPECT_EQ(g.Antennas.antennaBand(), QLatin1String(c.antenna));
    }
}

TEST(LookupBandPlan, SeeksTheSegmentAtOrBelowInKilohertz)
{
    velorin::testing::TempFolder folder;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bp"));
        db.setDatabaseName(folder.file(QStringLiteral("BandPlan.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE BandDetails (Band DOUBLE, FreqL DOUBLE, FreqH DOUBLE, Mode TEXT)")));
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO BandDetails VALUES (?, ?, ?, ?)")));
        // The rows are not in order of frequency, so a right answer cannot depend on the order of
        // insertion.
        const struct
        {
            double low, high;
            QVariant mode;
        } rows[] = {{14070, 14099, QStringLiteral("RTTY")},
                    {14000, 14069, QStringLiteral("CW")},
                    {14150, 14350, QStringLiteral("USB")},
                    {14100, 14101, QVariant()},
                    {14120.4, 14121, QStringLiteral("PSK")}};
        for (const auto &r : rows) {
            // Values bind by position and must follow the column order. SQLite keeps text that is
            // no number as text, so "20M" survives in a DOUBLE column.
            q.addBindValue(QStringLiteral("20M"));
            q.addBindValue(r.low);
            q.addBindValue(r.high);
            // An empty QVariant is stored as NULL, which gives the 14100 segment no mode.
            q.addBindValue(r.mode);
            ASSERT_TRUE(q.exec());
        }
        BandPlanIndex plan;
        ASSERT_TRUE(plan.load(db));
        // The frequency is cut to whole kHz and the segment with the highest lower edge not above
        // it answers. 1410050 becomes 14100, whose mode is NULL, hence UNK. 1412099 becomes 14120,
        // below the 14120.4 edge, so it falls back to that same segment; 1412100 becomes 14121 and
        // reaches PSK.
        const struct
        {
            RadioFrequency f;
            const char *mode;
        } cases[] = {
            {1402500, "CW"},
            {1406999, "CW"},
            {1407000, "RTTY"},
            {1410050, "UNK"},
            {1412500, "PSK"},
            {1420000, "USB"},
            {1500000, "USB"}, // upper edge not tested
            {1399999, "UNK"},
            {0, "UNK"},
            {-5, "UNK"},
            // A lower edge with a fraction is compared as it is stored, with
            // the frequency's whole kHz.
            {1412030, "UNK"},
            {1412099, "UNK"},
            {1412100, "PSK"},
        };
        for (const auto &c : cases)
            EXPECT_EQ(LookupBandPlan(plan, c.f), QLatin1String(c.mode)) << c.f;

        BandPlanIndex broken;
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE BandDetails")));
        // Without its table the load reports failure, and the index must still answer lookups with
        // UNK.
        EXPECT_FALSE(broken.load(db));
        EXPECT_EQ(broken.lookup(1402500), QStringLiteral("UNK"));
        db.close();
    }
    // Comes after the inner block, when db and q are gone: Qt warns about removing a connection
    // still in use, and queries on it stop working.
    QSqlDatabase::removeDatabase(QStringLiteral("bp"));
}
