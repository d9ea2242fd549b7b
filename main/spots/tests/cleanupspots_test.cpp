/*
 * Fills scratch spot lists with spots of chosen ages, runs CleanUpSpots at a fixed present and
 * checks which rows are left. CleanUp does this for the age rules: it makes the database, inserts
 * rows named by their position, cleans and reads the survivors back in table order. The fixture
 * tests at the end start from rows stored by SpotStore or inserted without a keep mark. Setup
 * connections sit in blocks of their own, so they are gone before the clean-up works on the same
 * file.
 */
#include "fakelookups.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/cleanupspots.h"
#include "main/spots/clusterspotline.h"
#include "main/spots/spotstore.h"
#include "main/spots/webspots.h"
#include "spotlistfixture.h"
#include "testsupport/tempfolder.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TempFolder;

namespace {

// Counted in minutes, on the same scale as longtime: a spot 90 minutes old is stored as 12999910.
constexpr double kNowSeconds = 13000000;

struct StoredSpot
{
    // Negative for a spot dated ahead of the present: -3 is stored as 13000003.
    double ageMinutes;
    bool keep = false;
};

// A spot list holding the spots in table order; answers the calls left.
QStringList CleanUp(const QList<StoredSpot> &spots, spots::CleanUpLimits limits = {})
{
    // Declared first and so destroyed last, after the connections to the file inside it.
    TempFolder t;
    const QString path = t.file(QStringLiteral("SpotList.db"));
    EXPECT_TRUE(CreateSpotList(path));
    UpdateDatabaseFields(path, QString());
    {
        DbConnection c(path);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("INSERT INTO spots (dx, longtime, keep) VALUES (?, ?, ?)"));
        for (int i = 0; i < spots.size(); ++i) {
            // The name holds the insertion position, so a survivor tells which row it was.
            q.addBindValue(QStringLiteral("S%1").arg(i));
            // Values bind by position, so the calls must keep the order dx, longtime, keep; after
            // exec the binding starts again at the first.
            q.addBindValue(kNowSeconds - spots.at(i).ageMinutes);
            q.addBindValue(spots.at(i).keep ? 1 : 0);
            EXPECT_TRUE(q.exec());
        }
    }
    // The result is the number of rows removed, or -1 on failure, so 0 is a good run too.
    EXPECT_GE(spots::CleanUpSpots(path, limits, kNowSeconds), 0);
    DbConnection c(path);
    QSqlQuery q(QStringLiteral("SELECT dx FROM spots ORDER BY rowid"), c.db());
    QStringList left;
    while (q.next())
        left << q.value(0).toString();
    return left;
}

QList<StoredSpot> Aged(int count, double age)
{
    return QList<StoredSpot>(count, StoredSpot{age});
}

} // namespace

TEST(CleanUpSpots, AgesSpotsOutInTableOrderDownToTheNumberKept)
{
    // 30 old spots keep 25: the first five go.
    QStringList left = CleanUp(Aged(30, 90));
    ASSERT_EQ(left.size(), 25);
    EXPECT_EQ(left.first(), QStringLiteral("S5"));
    // 25 or fewer: nothing goes.
    EXPECT_EQ(CleanUp(Aged(25, 90)).size(), 25);
    // Exactly at the limit stays; a keep mark always stays but counts.
    QList<StoredSpot> mixed = Aged(30, 10);
    // The other 27 spots are 10 minutes old. S0 at 60 is not yet over the age limit, S1 at 61 is.
    mixed[0] = {60};
    mixed[1] = {61};
    mixed[2] = {500, true};
    left = CleanUp(mixed);
    EXPECT_FALSE(left.contains(QStringLiteral("S1")));
    EXPECT_TRUE(left.contains(QStringLiteral("S0")));
    EXPECT_TRUE(left.contains(QStringLiteral("S2")));
    // Three minutes ahead goes, two minutes ahead stays.
    QList<StoredSpot> ahead = Aged(30, 1);
    ahead[3] = {-3};
    ahead[4] = {-2};
    left = CleanUp(ahead);
    EXPECT_FALSE(left.contains(QStringLiteral("S3")));
    EXPECT_TRUE(left.contains(QStringLiteral("S4")));
}

TEST(CleanUpSpots, EveryYearCountsAs365Days)
{
    const QDateTime common(QDate(2023, 12, 31), QTime(10, 0), Qt::UTC);
    const QDateTime leap(QDate(2024, 12, 31), QTime(10, 0), Qt::UTC);
    const QDateTime nextDay(QDate(2025, 1, 1), QTime(10, 0), Qt::UTC);
    // A year adds 525600 minutes and a day of the year 1440, so day 365 of 2023 and day 1 of 2024
    // lie one day apart.
    EXPECT_EQ(spots::PresentLongTime(QDateTime(QDate(2024, 1, 1), QTime(10, 0), Qt::UTC)) -
                  spots::PresentLongTime(common),
              1440);
    // Day 366 of 2024 lands on the same value as day 1 of 2025, so the two compare as equal.
    EXPECT_EQ(spots::PresentLongTime(nextDay) - spots::PresentLongTime(leap), 0);
}

TEST(CleanUpSpots, AMissingDatabaseIsReportedAndChangesNothing)
{
    TempFolder t;
    QString error;
    EXPECT_EQ(spots::CleanUpSpots(t.file(QStringLiteral("none.db")), {}, kNowSeconds, &error), -1);
    EXPECT_FALSE(error.isEmpty());
}

// A spot list made as the program makes it at its start.
using CleanUpStoredSpots = spots::fakes::SpotListFixture;

TEST_F(CleanUpStoredSpots, SpotsTheClusterStoredAgeOutWithoutARulesPass)
{
    // As the pump stores them; no rules pass marks them before the clean-up.
    const QDateTime heard(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC);
    QList<spots::IncomingSpot> lines;
    // Each call differs, so no two spots share a dupe key and all 30 rows are stored.
    for (int i = 0; i < 30; ++i) {
        const auto parsed = spots::ParseClusterSpotLine(
            QStringLiteral("DX de W3LPL: 14025.0 QQ%1ABC cq 1200Z").arg(i), heard);
        lines << spots::ClusterIncomingSpot(
            std::get<spots::ClusterSpot>(parsed), QStringLiteral("Telnet"),
            spots::SpotDupeRule::fromSetting(QString()), heard.date());
    }
    {
        spots::SpotStore store(spotList(), QString());
        ASSERT_TRUE(store.open());
        spots::fakes::FakeLookups lookups;
        ASSERT_TRUE(store.store(lines, lookups, spots::SpotStoreOptions()).ok);
    }
    // Two hours on, every spot is 120 minutes old, and 30 less the 25 kept makes 5.
    EXPECT_EQ(spots::CleanUpSpots(spotList(), {}, spots::PresentLongTime(heard.addSecs(2 * 3600))),
              5);
    EXPECT_EQ(rows(QStringLiteral("dx")).size(), 25);
}

TEST_F(CleanUpStoredSpots, SpotsLeftUnmarkedByAnEarlierRunAgeOutAfterTheStart)
{
    {
        DbConnection c(spotList());
        QSqlQuery q(c.db());
        // NULL equals neither 0 nor 1 in SQL, so a plain comparison with keep would pass these
        // rows over.
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO spots (dx, longtime, keep) VALUES "
                                              "('S%1', %2, NULL)")
                                   .arg(i)
                                   .arg(kNowSeconds - 90, 0, 'f', 0)));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE spots SET keep = 1 WHERE dx = 'S0'")));
    }
    // The start-up's field check.
    UpdateDatabaseFields(spotList(), QString());
    // S0 stays by its mark but counts towards the 25, so five unmarked rows go and S0 is still the
    // first.
    EXPECT_EQ(spots::CleanUpSpots(spotList(), {}, kNowSeconds), 5);
    EXPECT_EQ(rows(QStringLiteral("dx, keep")).first(), QStringLiteral("S0|1"));
}
