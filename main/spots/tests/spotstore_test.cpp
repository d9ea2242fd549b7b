#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "fakelookups.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/spotstore.h"
#include "main/spots/spotterdata.h"
#include "main/spots/webspots.h"
#include "spotlistfixture.h"
#include "testsupport/tempfolder.h"

using namespace velorin;
using namespace velorin::spots;

namespace {

const QDateTime kStoreNow(QDate(2026, 12, 17), QTime(14, 5), Qt::UTC);

class SpotStoreTest : public fakes::SpotListFixture
{
protected:
    QString spotters() const { return tmp.file(QStringLiteral("SpotterDistance.db")); }

    IncomingSpot line(const QString &text, const QString &rule = QString())
    {
        const auto parsed = ParseClusterSpotLine(text, kStoreNow);
        return ClusterIncomingSpot(std::get<ClusterSpot>(parsed), QStringLiteral("Telnet"),
                                   SpotDupeRule::fromSetting(rule), kStoreNow.date());
    }

    // Rows as "dx|from|webtime|FolderName|tested|keep" in id order.
    QStringList
    rows(const QString &columns = QStringLiteral("dx, \"from\", webtime, FolderName, tested, keep"),
         const QString &table = QStringLiteral("spots"))
    {
        return fakes::SpotRows(spotList(), columns, table);
    }

    fakes::FakeLookups lookups;
    SpotStoreOptions options;
};

} // namespace

TEST_F(SpotStoreTest, ANewerDuplicateReplacesTheRowAsANewSpotAndAnOlderOneIsDropped)
{
    SpotStore store(spotList(), spotters());
    ASSERT_TRUE(store.open());
    StoreOutcome out = store.store({line(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC cq 1200Z")),
                                    line(QStringLiteral("DX de K1TTT: 14025.0 JA1ABC cq 1201Z"))},
                                   lookups, options);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.stored, 2);
    // The operator moves the first to a folder and keeps it; the rules mark it.
    {
        DbConnection c(spotList());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE spots SET FolderName = 'Watch', tested = 1, keep "
                                          "= 1 WHERE dx = 'JA1ABC' AND webtime = '1200'")));
    }
    out =
        store.store({line(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC cq 1159Z")), // older: dropped
                     line(QStringLiteral("DX de K1TTT: 14025.0 JA1ABC cq 1201Z")), // same: dropped
                     line(QStringLiteral("DX de W3LPL-2: 14026.0 JA1ABC qsx 1210Z"))}, // newer
                    lookups, options);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.stored, 1);
    EXPECT_EQ(out.replaced, 1);
    EXPECT_EQ(out.dropped, 2);
    // K1TTT's callbook gives no distance ("?"), W3LPL's does (no mark).
    // A new spot is stored not sticky (an empty mark would spare it from the clean-up).
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("JA1ABC|?K1TTT|1201|Inbox|0|0"),
                                   QStringLiteral("JA1ABC|W3LPL|1210|Inbox|0|0")}));
}

TEST_F(SpotStoreTest, RowFieldsLookupsAndSpotterBookkeeping)
{
    SpotStore store(spotList(), spotters());
    options.myCall = QStringLiteral("K1TTT");
    options.kilometres = true;
    options.countyLookup = true;
    StoreOutcome out = store.store(
        {line(QStringLiteral("DX de W3LPL-#: 21074.0 K1ABC RTTY  eu-005 FN42>JO01 1234Z")),
         line(QStringLiteral("DX de K1TTT: 28074.0 ZS6ABC ft8 1235Z")),
         line(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC cq 1236Z"))},
        lookups, options);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(
        rows(QStringLiteral("dx, \"from\", dxcc, dxccnumber, continent, band, mode, dxgrid, "
                            "IOTA, source, lotwok, spottercont, dxdistance, state, county, "
                            "zone, prefix, freqstr, priority")),
        (QStringList{
            // W3LPL is new to the spotter table: the callbook locates it
            // (1, 2), so the spot shows no mark.
            QStringLiteral(
                "K1ABC|W3LPL|United "
                "States|291|NA|15|RTTY|JO01|EU-005|Telnet|N|NA|5|MD|Howard|05|K1A|21074.00|0"),
            // K1TTT is the own call: no mark even without a location; its
            // prefix's place (42, -71) counts.
            QStringLiteral(
                "ZS6ABC|K1TTT|South Africa|462|AF|10|UNK|||Telnet|N|NA|181|||38|ZS6|28074.00|0"),
            QStringLiteral(
                "JA1ABC|W3LPL|Japan|339|AS|20|UNK|||Telnet|Y|NA|5|||25|JA1|14025.00|0")}));
    DbConnection c(spotters());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT call, scoreother, scoreweb, distance FROM spotterdata ORDER BY call")));
    QStringList counted;
    while (q.next())
        counted << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() +
                       QLatin1Char('|') + q.value(2).toString() + QLatin1Char('|') +
                       q.value(3).toString();
    EXPECT_EQ(counted,
              (QStringList{QStringLiteral("K1TTT|1|0|0"), QStringLiteral("W3LPL|2|0|300")}));
}

TEST_F(SpotStoreTest, SpotterDistanceFollowsTheStationsLocationAndTheSpottersOwnPlace)
{
    SpotStore store(spotList(), spotters());
    // Before the set-up the station has no location: (0, 0).
    ASSERT_TRUE(store
                    .store({line(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC cq 1200Z")),
                            line(QStringLiteral("DX de K1TTT: 14026.0 JA2ABC cq 1200Z"))},
                           lookups, options)
                    .ok);
    // The operator sets the location; the next spots count from there.
    lookups.homeLatitude = 40;
    lookups.homeLongitude = -70;
    ASSERT_TRUE(store
                    .store({line(QStringLiteral("DX de W3LPL: 7010.0 ZS6ABC cq 1201Z")),
                            line(QStringLiteral("DX de K1TTT: 7011.0 ZS6ABD cq 1201Z")),
                            line(QStringLiteral("DX de W3LPL-1: 7012.0 ZS6ABE cq 1202Z"))},
                           lookups, options)
                    .ok);
    EXPECT_EQ(rows(QStringLiteral("dx, \"from\", dxdistance")),
              (QStringList{// W3LPL at (1, 2), K1TTT unlocated at its prefix (42, -71).
                           QStringLiteral("JA1ABC|W3LPL|3"), QStringLiteral("JA2ABC|?K1TTT|113"),
                           QStringLiteral("ZS6ABC|W3LPL|111"), QStringLiteral("ZS6ABD|?K1TTT|3"),
                           QStringLiteral("ZS6ABE|W3LPL|111")}));
}

TEST_F(SpotStoreTest, WebSpotsAreStagedOncePerKeyTheNewerLineWinning)
{
    SpotStore store(spotList(), QString());
    QList<IncomingSpot> spots;
    for (int minute : {5, 9, 7}) {
        IncomingSpot s;
        s.origin = SpotOrigin::WebList;
        s.dxCall = QStringLiteral("JA1ABC");
        s.spotter = QStringLiteral("W3LPL-2");
        s.frequency = 1402500;
        s.timeText = QStringLiteral("120%1").arg(minute);
        s.dateText = QStringLiteral("17 dec");
        s.longTime = minute;
        s.source = QStringLiteral("DX Summit");
        s.key = QStringLiteral("ja1abcw3lpl");
        spots << s;
    }
    const StoreOutcome out = store.store(spots, lookups, options);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.stored, 1);
    // The web list keeps the spotter's suffix and marks it in front; blank
    // grid and IOTA are a single blank.
    EXPECT_EQ(rows(QStringLiteral("webtime, \"from\", webdate, dxgrid, IOTA")),
              QStringList{QStringLiteral("1209|~W3LPL-2|17 Dec| | ")});
    EXPECT_EQ(rows(QStringLiteral("webtime, IOTA"), QStringLiteral("tempspot")),
              QStringList{QStringLiteral("1209| ")});
}

TEST_F(SpotStoreTest, AMissingDatabaseIsReportedAndAFailedBatchLeavesNothing)
{
    SpotStore missing(tmp.file(QStringLiteral("nowhere/SpotList.db")), QString());
    QString error;
    EXPECT_FALSE(missing.open(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing")));
    const StoreOutcome none = missing.store(
        {line(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC cq 1200Z"))}, lookups, options);
    EXPECT_FALSE(none.ok);

    SpotStore store(spotList(), QString());
    ASSERT_TRUE(store.open());
    {
        DbConnection c(spotList());
        QSqlQuery q(c.db());
        // A trigger that refuses the second row makes the batch fail half-way.
        ASSERT_TRUE(
            q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON spots WHEN NEW.dx = "
                                  "'ZS6ABC' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    const StoreOutcome out =
        store.store({line(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC cq 1200Z")),
                     line(QStringLiteral("DX de W3LPL: 14025.0 ZS6ABC cq 1200Z"))},
                    lookups, options);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(rows().isEmpty());
    // The next batch is stored: the failure is not carried over to it.
    const StoreOutcome next =
        store.store({line(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC cq 1200Z")),
                     line(QStringLiteral("DX de K1TTT: 14025.0 JA1ABC cq 1201Z"))},
                    lookups, options);
    EXPECT_TRUE(next.ok) << next.error.toStdString();
    EXPECT_EQ(next.stored, 2);
    EXPECT_EQ(rows().size(), 2);
}

// Without automatic updating a cluster line's new spotter is added at
// distance 0: the Spotter Distance dialog counts it as new and its Start
// run takes it up.
TEST_F(SpotStoreTest, ASpotterAddedWithoutItsLocationCountsAsNew)
{
    options.spotterAuto = false;
    {
        SpotStore store(spotList(), spotters());
        const StoreOutcome out = store.store(
            {line(QStringLiteral("DX de W3LPL-2: 14025.0 JA1ABC cq 1200Z"))}, lookups, options);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
    }
    SpotterDatabase dialogs(spotters());
    ASSERT_TRUE(dialogs.isOpen());
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.unlocatedCount(), 1);
    EXPECT_EQ(dialogs.toDoCount(false), 1);
    ASSERT_EQ(dialogs.rowsToUpdate(false).size(), 1);
    EXPECT_EQ(dialogs.rowsToUpdate(false).first().call, QStringLiteral("W3LPL"));
}
