/*
 * Checks how zone rules become the program's offset, daylight flag and UTC clock text. A
 * CTimeZoneInfo is built from a Qt zone, UpdateTimeData carries its state at a given moment into a
 * Globals, and UpdateUtcTime fills the clock fields from a moment of its own. The moments are
 * passed in and each case has a fresh Globals, so neither the clock nor an earlier case decides;
 * the year 0 check alone uses today's date. The expected changes rest on the zone data installed
 * on the machine.
 */
#include "main/core/timezones.h"

#include "main/core/globals.h"

#include <gtest/gtest.h>

using namespace velorin;

namespace {

// Noon is the default, for cases where the season matters and not the hour.
QDateTime utc(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

} // namespace

TEST(UpdateTimeData, DaylightDecisionAndOffset)
{
    struct Case
    {
        const char *zone;
        QDateTime now;
        bool daylight;
        double offset;
        const char *name; // empty: not checked
    };
    // The two London rows of 29 March stand on either side of 01:00 UTC, when the clocks go
    // forward: 00:30 still has offset 0 and 01:30 has 1. Sydney has its daylight time in January,
    // so a rule tied to the northern summer would fail there.
    const Case cases[] = {
        {"America/Los_Angeles", utc(2026, 7, 1), true, -7, "Pacific Daylight Time"},
        {"America/Los_Angeles", utc(2026, 1, 15), false, -8, "Pacific Standard Time"},
        {"America/Phoenix", utc(2026, 7, 1), false, -7, ""},  // no daylight time
        {"Asia/Kolkata", utc(2026, 7, 1), false, 5.5, ""},    // half-hour offset
        {"Australia/Sydney", utc(2026, 1, 15), true, 11, ""}, // southern summer
        {"Australia/Sydney", utc(2026, 7, 15), false, 10, ""},
        {"Europe/London", utc(2026, 12, 31, 23, 59), false, 0, ""},
        {"Europe/London", utc(2026, 3, 29, 0, 30), false, 0, ""}, // an hour before the change
        {"Europe/London", utc(2026, 3, 29, 1, 30), true, 1, ""},
        // Summer time kept as the zone's standard, winter as negative daylight.
        {"Europe/Dublin", utc(2026, 7, 1), true, 1, "Irish Standard Time"},
        {"Europe/Dublin", utc(2026, 1, 15), false, 0, "Greenwich Mean Time"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.now.toString(Qt::ISODate).toStdString());
        const CTimeZoneInfo zone{QTimeZone(c.zone)};
        // An invalid zone leaves the globals untouched, so a machine without this zone stops here
        // and does not fail on each value.
        ASSERT_TRUE(zone.isValid());
        Globals g;
        UpdateTimeData(g, zone, c.now);
        EXPECT_EQ(g.TimeZone.daylightNow(), c.daylight);
        EXPECT_DOUBLE_EQ(g.TimeZone.utcOffsetHours(), c.offset);
        if (*c.name) {
            EXPECT_EQ(g.TimeZone.name(), QLatin1String(c.name));
        }
    }
}

TEST(CTimeZoneInfo, TableZonesAndOtherZones)
{
    const CTimeZoneInfo pacific{QTimeZone("America/Los_Angeles")};
    EXPECT_EQ(pacific.TimeZoneID(), 4);
    // Biases are minutes to add to local time to get UTC, so west is positive. In summer the
    // daylight bias joins in: 480 - 60 = 420, seven hours behind UTC.
    EXPECT_EQ(pacific.Bias(), 480);
    EXPECT_EQ(pacific.StandardBias(), 0);
    EXPECT_EQ(pacific.DaylightBias(), -60);
    EXPECT_TRUE(pacific.SupportDaylight());
    EXPECT_TRUE(pacific.DisplayName().startsWith(QStringLiteral("(UTC-08:00)")));
    // The call takes the year by reference and may write to it, hence a variable and not a number.
    qint16 year = 2024;
    // The result is the wall clock time of the change, merely marked as UTC: 2:00 in Los Angeles,
    // not the 10:00 UTC of that moment.
    EXPECT_EQ(pacific.DaylightStartDate(year), QDateTime(QDate(2024, 3, 10), QTime(2, 0), Qt::UTC));
    EXPECT_EQ(pacific.StandardStartDate(year), QDateTime(QDate(2024, 11, 3), QTime(2, 0), Qt::UTC));
    // Year 0 stands for the current year, which is written back to the variable.
    year = 0;
    pacific.DaylightStartDate(year);
    EXPECT_EQ(year, QDate::currentDate().year());

    // Names differ from the table, but the zone's key still finds it.
    const CTimeZoneInfo london{QTimeZone("Europe/London")};
    EXPECT_EQ(london.TimeZoneID(), 2);
    // Winter is the standard time also where the zone files call it daylight.
    const CTimeZoneInfo dublin{QTimeZone("Europe/Dublin")};
    EXPECT_EQ(dublin.Bias(), 0);
    EXPECT_EQ(dublin.DaylightBias(), -60);
    EXPECT_TRUE(dublin.SupportDaylight());
    year = 2024;
    EXPECT_EQ(dublin.DaylightStartDate(year), QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC));
    // Each change is given in the time that is ending: 1:00 winter time in March, 2:00 summer time
    // in October.
    EXPECT_EQ(dublin.StandardStartDate(year), QDateTime(QDate(2024, 10, 27), QTime(2, 0), Qt::UTC));

    const CTimeZoneInfo sydney{QTimeZone("Australia/Sydney")};
    // -2 means that the table has no such zone; the display name is then empty, but the biases
    // still come from the Qt zone.
    EXPECT_EQ(sydney.TimeZoneID(), -2);
    EXPECT_TRUE(sydney.DisplayName().isEmpty());
    EXPECT_EQ(sydney.Bias(), -600);

    // Tokyo is far from the zone chosen next, so names or biases left over from it would show.
    CTimeZoneInfo chosen{QTimeZone("Asia/Tokyo")};
    chosen.setTimeZoneID(11); // Eastern, daylight number: same zone
    EXPECT_EQ(chosen.StandardShortName(), QStringLiteral("Eastern Standard Time"));
    EXPECT_EQ(chosen.DaylightShortName(), QStringLiteral("Eastern Daylight Time"));
    EXPECT_EQ(chosen.Bias(), 300);
    chosen.setTimeZoneID(40); // no such zone: unchanged
    EXPECT_EQ(chosen.Bias(), 300);
}

TEST(UpdateTimeData, UnknownZoneKeepsTheGlobals)
{
    const CTimeZoneInfo zone{QTimeZone("Nowhere/Nothing")};
    EXPECT_FALSE(zone.isValid());
    EXPECT_FALSE(zone.errorText().isEmpty());
    Globals g;
    // Both calls describe the same state, 420 minutes west being -7 hours, and all of it must
    // outlast the failed update.
    g.TimeZone.useOffset(-7);
    g.TimeZone.take({.name = QStringLiteral("before"), .bias = 420});
    UpdateTimeData(g, zone, utc(2026, 7, 1));
    EXPECT_EQ(g.TimeZone.utcOffsetHours(), -7);
    EXPECT_EQ(g.TimeZone.name(), QStringLiteral("before"));
}

TEST(UtcTime, MidnightAndYearChange)
{
    struct Case
    {
        QDateTime local;
        double offset;
        const char *text;
        // The four digits read as a number, so leading zeros go: "0030" is 30 and "0905" is 905.
        qint32 number;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 31), QTime(17, 30)), -7, "0030", 30}, // next day, next year
        {QDateTime(QDate(2027, 1, 1), QTime(0, 15)), 1, "2315", 2315},   // back into last year
        {QDateTime(QDate(2026, 6, 1), QTime(23, 59, 59)), 0, "2359", 2359},
        {QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 5.5, "1830", 1830},
        {QDateTime(QDate(2026, 6, 1), QTime(9, 5)), 0, "0905", 905},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The moment itself decides, not an offset kept from earlier.
        Globals g;
        // Set an hour wrong on purpose: if it were used, the first case would give 2330 and not
        // 0030.
        g.TimeZone.useOffset(c.offset + 1);
        UpdateUtcTime(
            g, QDateTime(c.local.date(), c.local.time(), Qt::OffsetFromUTC, int(c.offset * 3600)));
        EXPECT_EQ(g.UtcTimeText, QLatin1String(c.text));
        EXPECT_EQ(g.UtcTimeNumber, c.number);
    }
}

TEST(DateHelpers, ZoneTableAndSmallConversions)
{
    EXPECT_EQ(ZoneIdFromName(QStringLiteral("Pacific Standard Time")), 4);
    // The lookup minds letter case, and a name it does not find gives -2.
    EXPECT_EQ(ZoneIdFromName(QStringLiteral("pacific standard time")), -2);
    EXPECT_EQ(ZoneKeyFromId(15), QStringLiteral("US Mountain Standard Time"));
    EXPECT_EQ(ZoneKeyFromId(1), QString());
    EXPECT_EQ(ZoneKeyFromId(16), QString());

    EXPECT_EQ(UnixSecondsToDate(0), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    // These dates carry no UTC mark, yet their fields count as UTC, so the result is the same on a
    // machine in any zone.
    EXPECT_EQ(DateToUnixSeconds(QDateTime(QDate(1970, 1, 2), QTime(0, 0))), 86400);
    EXPECT_EQ(DateToUnixSeconds(QDateTime(QDate(2038, 1, 19), QTime(3, 14, 7))), 2147483647);
    // One second past the largest signed 32-bit value gives 0 and does not wrap to a negative
    // number.
    EXPECT_EQ(DateToUnixSeconds(QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8))), 0);
}
