/*
 * Checks that ParseMainLogDateTime reads the accepted text forms as UTC and returns an invalid
 * time for the rest.
 */
#include "main/logbook/mainlogdates.h"

#include <gtest/gtest.h>

using namespace velorin;

// Every form a stored time has taken reads as the same UTC moment.
TEST(MainLogDates, EveryStoredFormReadsAsItsUtcMoment)
{
    const QDateTime at(QDate(2015, 1, 1), QTime(1, 38, 11), Qt::UTC);
    // The form without seconds means 01:38:00, hence 11 seconds less; 03:38:11 at +02:00 is
    // 01:38:11 in UTC.
    const std::pair<const char *, QDateTime> cases[] = {
        {"2015-01-01T01:38:11Z", at},
        {"2015-01-01 01:38:11", at},
        {"2015-01-01T01:38:11", at},
        {" 2015-01-01T01:38:11Z ", at},
        {"2015-01-01T03:38:11+02:00", at},
        {"2015-01-01T01:38:11.250Z", at.addMSecs(250)},
        {"2015-01-01T01:38Z", at.addSecs(-11)},
        {"2015-01-01", QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC)},
    };
    for (const auto &[text, moment] : cases) {
        const QDateTime read = ParseMainLogDateTime(QString::fromLatin1(text));
        EXPECT_EQ(read, moment) << text;
        // QDateTime equality compares moments only, so a local time could pass the line above.
        EXPECT_EQ(read.timeSpec(), Qt::UTC) << text;
    }
    for (const char *bad : {"", "2015-13-01T00:00:00Z", "yesterday", "2015-01-01T25:00:00Z"})
        EXPECT_FALSE(ParseMainLogDateTime(QString::fromLatin1(bad)).isValid()) << bad;
}
