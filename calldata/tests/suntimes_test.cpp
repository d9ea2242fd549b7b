/*
 * Checks the sunrise and sunset calculation against published times, then its exact decimal
 * output, polar days and extreme input, and finally the rounding helper. Times come back as
 * decimal hours in the zone given by the offset, and they may be read only when a crossing was
 * found.
 */
#include "calldata/entity/geometry.h"
#include "calldata/entity/suntimes.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace velorin::calldata;

namespace {

struct SunCase
{
    // The offset is in whole hours east of UTC, and the position in whole degrees, north and east
    // positive.
    QDate date;
    int offset, lat, lon;
    int riseMinutes, setMinutes; // NOAA solar calculator, zone time
};

TEST(CalcSunriseSunset, AgreesWithPublishedTimesWithinAMinute)
{
    const SunCase cases[] = {
        {QDate(2024, 6, 21), -5, 41, -74, 4 * 60 + 24, 19 * 60 + 32},
        {QDate(2024, 12, 21), -5, 41, -74, 7 * 60 + 18, 16 * 60 + 31},
        {QDate(2024, 3, 20), 0, 52, 0, 6 * 60 + 2, 18 * 60 + 14},
        {QDate(2023, 9, 1), 10, -34, 151, 6 * 60 + 15, 17 * 60 + 38},
        {QDate(2025, 1, 15), 9, 35, 139, 6 * 60 + 52, 16 * 60 + 55},
        {QDate(2024, 7, 4), 2, 60, 25, 3 * 60 + 6, 21 * 60 + 42},
        {QDate(2024, 11, 1), -3, -23, -46, 5 * 60 + 18, 18 * 60 + 17},
    };
    for (const SunCase &c : cases) {
        const SunTimes t = CalcSunriseSunset(c.date, c.offset, c.lat, c.lon);
        ASSERT_TRUE(t.crossingFound) << c.date.toString().toStdString();
        ASSERT_TRUE(t.sunrise && t.sunset);
        // Hours become minutes, so 4.4 is 264, or 4:24. The 0.01 over a minute leaves room for
        // floating-point error.
        EXPECT_LE(std::abs(*t.sunrise * 60 - c.riseMinutes), 1.01)
            << c.date.toString().toStdString();
        EXPECT_LE(std::abs(*t.sunset * 60 - c.setMinutes), 1.01) << c.date.toString().toStdString();
    }
}

TEST(CalcSunriseSunset, AnswersInShortestDecimalHours)
{
    SunTimes t = CalcSunriseSunset(QDate(2024, 6, 21), -5, 41, -74);
    EXPECT_EQ(PlainNumberText(*t.sunrise), QStringLiteral("4.4"));
    // 19 hours 32 minutes: whole minutes, written with 15 significant digits.
    EXPECT_EQ(PlainNumberText(*t.sunset), QStringLiteral("19.5333333333333"));
    t = CalcSunriseSunset(QDate(2024, 12, 21), -5, 41, -74);
    EXPECT_EQ(PlainNumberText(*t.sunrise), QStringLiteral("7.3"));
    EXPECT_EQ(PlainNumberText(*t.sunset), QStringLiteral("16.5166666666667"));
    t = CalcSunriseSunset(QDate(2024, 3, 20), 0, 52, 0);
    EXPECT_EQ(PlainNumberText(*t.sunrise), QStringLiteral("6.03333333333333"));
    EXPECT_EQ(PlainNumberText(*t.sunset), QStringLiteral("18.2333333333333"));
}

TEST(CalcSunriseSunset, PolarDayAndNightHaveNoCrossing)
{
    const SunTimes summer = CalcSunriseSunset(QDate(2024, 6, 21), 1, 78, 16);
    EXPECT_FALSE(summer.crossingFound);
    // Without a crossing, this flag alone tells endless day from endless night.
    EXPECT_TRUE(summer.upAllDay);
    const SunTimes winter = CalcSunriseSunset(QDate(2024, 12, 21), 1, 78, 16);
    EXPECT_FALSE(winter.crossingFound);
    EXPECT_FALSE(winter.upAllDay);
}

TEST(CalcSunriseSunset, NonsenseInputGivesNoCrash)
{
    EXPECT_FALSE(CalcSunriseSunset(QDate(), 0, 0, 0).crossingFound);
    // The results are not checked; it is enough that these calls return.
    CalcSunriseSunset(QDate(2024, 1, 1), 32767, 90, 100000);
    CalcSunriseSunset(QDate(1500, 1, 1), -32768, -90, -100000);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(5.5), 6);
    EXPECT_EQ(RoundHalfEven(4.5), 4);
    EXPECT_EQ(RoundHalfEven(40.5), 40);
    EXPECT_EQ(RoundHalfEven(41.5), 42);
    EXPECT_EQ(RoundHalfEven(-3.5), -4);
    // Not a number becomes 0.
    EXPECT_EQ(RoundHalfEven(NAN), 0);
}

} // namespace
