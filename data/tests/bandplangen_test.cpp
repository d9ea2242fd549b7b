/*
 * Tests the readers that turn country-file, deleted-entity and weather text into records, then the
 * generated band plan database, then the upgrade of older databases. The parser tests feed short
 * literal texts and need no file. The GeneratedBandPlan tests run SQL on the database named by
 * VELORIN_BANDPLAN_DB through one read-only connection, so none of them can change what the next
 * one sees. The EntityTableUpgrade tests write only to files in a temporary folder. Most database
 * checks follow the same path: a text key in plink gives a row ID in prefixes, and that row holds
 * the DXCC number, zones and position.
 */
#include "data/bandplangen.h"

#include "testsupport/tempfolder.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>

using namespace velorin::data;

// Override marks come off a key before it is stored: "AA0(4)[7]" is kept as AA0 and
// "KG4<1/2>{NA}~5~" as KG4. A leading "=" sends the key to exactCalls instead of prefixes, so
// "=N2NL/MM(7)" becomes the whole call N2NL/MM.
TEST(CtyCsv, ReadsEntityWithOverridesAndExactCalls)
{
    const auto entities = ParseCtyCsv(QStringLiteral(
        "K,United States,291,NA,5,8,37.60,91.87,5.0,AA K =N2NL/MM(7) AA0(4)[7] KG4<1/2>{NA}~5~;\n"
        "*IT9,Sicily,248,EU,15,28,37.50,-14.00,-1.0,IT9 IB9;\n"));
    ASSERT_EQ(entities.size(), 2u);
    const CtyEntity &k = entities[0];
    EXPECT_EQ(k.dxcc, 291);
    // Zones are text padded to two digits, so the field 5 reads "05". The zone columns of the
    // database have the same form and are compared as strings further down.
    EXPECT_EQ(k.cqZone, QStringLiteral("05"));
    EXPECT_EQ(k.itu, QStringLiteral("08"));
    EXPECT_DOUBLE_EQ(k.longitude, -91.87); // west becomes negative
    EXPECT_DOUBLE_EQ(k.timeOffset, 5.0);
    EXPECT_EQ(k.prefixes, (QStringList{QStringLiteral("AA"), QStringLiteral("K"),
                                       QStringLiteral("AA0"), QStringLiteral("KG4")}));
    EXPECT_EQ(k.exactCalls, QStringList{QStringLiteral("N2NL/MM")});
    EXPECT_FALSE(k.waeOnly);
    // The "*" before the main prefix sets waeOnly and is then dropped, which is why masterPrefix
    // is IT9 and not "*IT9".
    EXPECT_TRUE(entities[1].waeOnly);
    EXPECT_EQ(entities[1].masterPrefix, QStringLiteral("IT9"));
}

// Overrides are kept apart by the kind of key: those of prefixes in prefixOverrides, those of "="
// calls in callOverrides. A key without marks, such as VE or VE9A, gets no entry, so both maps
// hold two although there are three prefixes and three calls.
TEST(CtyCsv, OverridesOfPrefixesAndWholeCalls)
{
    const auto entities = ParseCtyCsv(
        QStringLiteral("VE,Canada,1,NA,5,9,44.35,78.75,5.0,VE VE3(4)[4] VE2[4] =VE2FK[9] "
                       "=VY0X(2)<60.5/90.25>{AF}~6.5~ =VE9A;\n"));
    ASSERT_EQ(entities.size(), 1u);
    const CtyEntity &e = entities[0];
    EXPECT_EQ(e.prefixes, (QStringList{"VE", "VE3", "VE2"}));
    EXPECT_EQ(e.exactCalls, (QStringList{"VE2FK", "VY0X", "VE9A"}));
    ASSERT_EQ(e.prefixOverrides.size(), 2u);
    EXPECT_EQ(e.prefixOverrides.at("VE3").cqZone, QStringLiteral("04"));
    EXPECT_EQ(e.prefixOverrides.at("VE3").itu, QStringLiteral("04"));
    // An override that is not written stays empty and does not take the entity's value. VE2[4]
    // names the ITU zone only, so Canada's CQ zone 5 is not filled in at this stage.
    EXPECT_TRUE(e.prefixOverrides.at("VE2").cqZone.isEmpty());
    EXPECT_EQ(e.prefixOverrides.at("VE2").itu, QStringLiteral("04"));
    ASSERT_EQ(e.callOverrides.size(), 2u);
    const CtyOverrides &x = e.callOverrides.at("VY0X");
    EXPECT_EQ(x.cqZone, QStringLiteral("02"));
    EXPECT_TRUE(x.itu.isEmpty());
    EXPECT_EQ(x.continent, QStringLiteral("AF"));
    // None of the expected numbers is 0, so an override that was not read shows up as a failed
    // comparison through value_or(0).
    EXPECT_DOUBLE_EQ(x.latitude.value_or(0), 60.5);
    EXPECT_DOUBLE_EQ(x.longitude.value_or(0), -90.25); // west becomes negative
    EXPECT_DOUBLE_EQ(x.timeOffset.value_or(0), 6.5);
    EXPECT_EQ(e.callOverrides.at("VE2FK").itu, QStringLiteral("09"));
    EXPECT_TRUE(ReadCtyOverrides(QStringLiteral("VE")).isEmpty());
}

// A line that cannot be read gives one message and no entity. The newline at the end does not
// count as a second, empty line.
TEST(CtyCsv, ReportsUnreadableLine)
{
    QStringList errors;
    const auto entities = ParseCtyCsv(QStringLiteral("garbage line\n"), &errors);
    EXPECT_TRUE(entities.empty());
    EXPECT_EQ(errors.size(), 1);
}

// The whole calls of the second text are merged into entities already read from the first. AF7DQ
// stands in both and is kept once; AL4US and KL2YE follow it in file order. The plain prefixes K
// and IT9 in the lists do not end up among the exact calls.
TEST(CtyDat, AddsTheWholeCallsTheCsvFormLeavesOut)
{
    auto entities =
        ParseCtyCsv(QStringLiteral("K,United States,291,NA,5,8,37.60,91.87,5.0,K =AF7DQ(3)[6];\n"
                                   "*IT9,Sicily,248,EU,15,28,37.50,-14.00,-1.0,IT9;\n"));
    QStringList errors;
    AddCtyDatWholeCalls(
        entities,
        QStringLiteral("United States:            05:  08:  NA:   37.60:    91.87:     "
                       "5.0:  K:\n    K,=AF7DQ(3)[6],=AL4US(4)[8],\n    "
                       "=KL2YE;\nSicily:  15:  28:  EU:   37.50:   -14.00:    "
                       "-1.0:  *IT9:\n    IT9,=IT9XYZ/P;\n"),
        &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(entities[0].exactCalls, (QStringList{QStringLiteral("AF7DQ"), QStringLiteral("AL4US"),
                                                   QStringLiteral("KL2YE")}));
    EXPECT_EQ(entities[1].exactCalls, QStringList{QStringLiteral("IT9XYZ/P")});

    // The error list was empty up to here, so the size of 1 comes from this call alone: an entity
    // with no counterpart among those passed in is reported.
    AddCtyDatWholeCalls(entities, QStringLiteral("Nowhere: 1: 1: EU: 0: 0: 0: ZZ9:\n ZZ9;\n"),
                        &errors);
    EXPECT_EQ(errors.size(), 1);
}

TEST(DeletedEntities, PatternsAndDates)
{
    struct Case
    {
        const char *pattern;
        QStringList expected;
    };
    // A bracket may mix single characters and ranges: "[02-9]" means 0 and then 2 to 9, nine keys
    // without 4W1. The pattern with a parenthesis gives no key at all.
    const Case cases[] = {
        {"4W[02-9]", {"4W0", "4W2", "4W3", "4W4", "4W5", "4W6", "4W7", "4W8", "4W9"}},
        {"D[AC]", {"DA", "DC"}},
        {"KS4", {"KS4"}},
        {"7J1(O)", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandPrefixPattern(QLatin1String(c.pattern)), c.expected) << c.pattern;

    // One line ends in CR LF and the other in LF, and both must be read.
    const auto del = ParseDeletedEntities(QStringLiteral(
        "DM DT Y[2-9]|German Democratic Republic|EU|-1|52N|7E|28|14|229|D|1973/09/17-1990/10/02\r\n"
        "CN2|Tangier|AF|0|35.79N|5.80W|37|33|264|D|-1960/06/30\n"));
    ASSERT_EQ(del.size(), 2u);
    EXPECT_EQ(del[0].dxcc, 229);
    EXPECT_EQ(del[0].beginDate, QDate(1973, 9, 17));
    EXPECT_EQ(del[0].endDate, QDate(1990, 10, 2));
    // The zones stand the other way round than in the CTY lines: 28, the first of the two, is the
    // ITU zone and 14 the CQ zone.
    EXPECT_EQ(del[0].cqZone, QStringLiteral("14"));
    EXPECT_EQ(del[0].itu, QStringLiteral("28"));
    // DM and DT count one each and Y[2-9] expands to eight, Y2 to Y9: 1 + 1 + 8 = 10.
    EXPECT_EQ(del[0].retiredPrefixes.size(), 10);
    EXPECT_DOUBLE_EQ(del[1].longitude, -5.80);
    // A range that starts with "-" has an end but no beginning, and this is kept as an invalid
    // QDate.
    EXPECT_FALSE(del[1].beginDate.isValid());
    EXPECT_EQ(RetiredBeforeYear(QDate(1960, 6, 30)), QStringLiteral("1960"));
    // An end on the last day of a year counts towards the next one, so 1949/12/31 gives 1950,
    // while an end in mid-year such as 1960/06/30 keeps its own year.
    EXPECT_EQ(RetiredBeforeYear(QDate(1949, 12, 31)), QStringLiteral("1950"));
    EXPECT_EQ(EntityDateText(QDate(2010, 10, 10)), QStringLiteral("10/10/2010"));
}

// The connection is kept under the name "gen" in Qt's own list and not in a member, so the static
// helper and the tests each fetch it by that name. Every handle to it is local to a function.
class GeneratedBandPlan : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen"));
        db.setDatabaseName(QStringLiteral(VELORIN_BANDPLAN_DB));
        // Options count only when set before open(). Read-only also keeps SQLite from creating an
        // empty file when the path does not exist, so a wrong path fails at open() and not later
        // in the queries.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
    }
    // Qt wants no handle or query of a connection alive when it is removed. That holds here
    // because the set-up and the tests keep theirs in local variables.
    static void TearDownTestSuite() { QSqlDatabase::removeDatabase(QStringLiteral("gen")); }

    // Gives the first column of the first row. A statement that fails and a result without rows
    // both return an invalid QVariant, which toInt() reads as 0 and toString() as an empty string.
    static QVariant value(const QString &sql, const QVariant &bound = {})
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("gen")));
        q.prepare(sql);
        // The default argument is an invalid QVariant and means that the statement has no
        // placeholder to fill.
        if (bound.isValid())
            q.addBindValue(bound);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }
};

TEST_F(GeneratedBandPlan, OneCurrentEntityPerDxccOfTheCtyFile)
{
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM prefixes WHERE End_Date = '' AND use")).toInt(),
        340);
    // The count above takes only rows with use set; this one takes the numbers of all current
    // rows, including those made for keys with values of their own. Equal results mean that such
    // rows bring in no DXCC number of their own.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT DXCC) FROM prefixes WHERE End_Date = ''"))
                  .toInt(),
              340);
}

// Looks each key up in plink and follows the link to a row of prefixes. A text can have several
// links, so the order by rowid matters: the first one decides.
TEST_F(GeneratedBandPlan, SampleEntitiesResolveThroughPlink)
{
    struct Sample
    {
        const char *key;
        int dxcc;
        const char *cq;
        const char *itu;
        const char *cont;
        bool own = false; // the key's own row (its overrides), not the entity's
    };
    // Overrides are laid over the entity's values. VE2 changes only the ITU zone, to 04, and keeps
    // Canada's CQ zone 05. VE2FK ends with 05 and 09, exactly Canada's values, so it leads to the
    // entity's row and own stays false.
    const Sample samples[] = {
        {"K", 291, "05", "08", "NA"},
        {"DL", 230, "14", "28", "EU"},
        {"VK9N", 189, "32", "60", "OC"},
        {"3Y/B", 24, "38", "67", "AF"},
        {"KH6", 110, "31", "61", "OC"},
        {"3Y0J", 24, "38", "67", "AF"},
        {"VE3", 1, "04", "04", "NA", true},
        {"VA3", 1, "04", "04", "NA", true},
        {"VE2", 1, "05", "04", "NA", true},
        {"VE", 1, "05", "09", "NA"},
        {"K0", 291, "04", "07", "NA", true},
        {"W0", 291, "04", "07", "NA", true},
        {"W6", 291, "03", "06", "NA", true},
        {"UA9", 15, "17", "30", "AS"},
        {"UA9H", 15, "18", "31", "AS", true},
        {"UA0", 15, "19", "33", "AS", true},
        {"VK6", 150, "29", "58", "OC", true},
        {"VK", 150, "30", "59", "OC"},
        // The WAE lines' values: Sicily's position, African Italy's zones.
        {"IT9", 248, "15", "28", "EU", true},
        {"IG9", 248, "33", "37", "AF", true},
        // Whole calls: "=AH6ES/0(4)[7]", "=R0FK(40)[75]"; "=VE2FK[9]" sets
        // Canada's own zones over those of VE2.
        {"AH6ES/0", 291, "04", "07", "NA", true},
        {"R0FK", 15, "40", "75", "AS", true},
        {"VE2FK", 1, "05", "09", "NA"},
    };
    for (const Sample &s : samples) {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("gen")));
        q.prepare(QStringLiteral("SELECT p.DXCC, p.CQ_Zone, p.ITU_Zone, p.Continent, p.ID, p.use "
                                 "FROM plink l JOIN prefixes p ON p.ID = l.plink WHERE l.prefix = "
                                 "? ORDER BY l.rowid"));
        q.addBindValue(QLatin1String(s.key));
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(q.next()) << s.key;
        EXPECT_EQ(q.value(0).toInt(), s.dxcc) << s.key;
        EXPECT_EQ(q.value(1).toString(), QLatin1String(s.cq)) << s.key;
        EXPECT_EQ(q.value(2).toString(), QLatin1String(s.itu)) << s.key;
        EXPECT_EQ(q.value(3).toString(), QLatin1String(s.cont)) << s.key;
        // The entity's main row has its DXCC number as ID, so a different ID marks a row made for
        // keys with values of their own. The next check holds use to match: set on the main row,
        // clear on the others.
        EXPECT_EQ(q.value(4).toInt() != s.dxcc, s.own) << s.key;
        EXPECT_EQ(q.value(5).toBool(), !s.own) << s.key;
    }
}

TEST_F(GeneratedBandPlan, ExactCallsAndPositionsAndRetiredLinks)
{
    // VK9N is written with VK9 prefixes and whole calls; positions are east positive.
    EXPECT_EQ(
        value(QStringLiteral("SELECT plink FROM plink WHERE prefix = ?"), QStringLiteral("AX9YL"))
            .toInt(),
        189);
    EXPECT_LT(value(QStringLiteral("SELECT Longitude FROM prefixes WHERE ID = 291")).toDouble(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Time_Offset FROM prefixes WHERE ID = 291")).toDouble(),
              5.0);
    // DT belongs to the German Democratic Republic, which ended on 1990/10/02. An end within the
    // year gives that same year, as with RetiredBeforeYear above.
    EXPECT_EQ(
        value(QStringLiteral("SELECT Before FROM plinkold WHERE prefix = ?"), QStringLiteral("DT"))
            .toString(),
        QStringLiteral("1990"));
    // Dates are stored as text with the month first and no zero padding, so 2 October 1990 is
    // 10/2/1990. Comparing such strings tells equal from unequal but not earlier from later.
    EXPECT_EQ(value(QStringLiteral("SELECT End_Date FROM prefixes WHERE ID = 229")).toString(),
              QStringLiteral("10/2/1990"));
    EXPECT_EQ(value(QStringLiteral("SELECT Country FROM DXCCA WHERE DXCC = 230")).toString(),
              QStringLiteral("Fed. Rep. of Germany"));
}

// The begin date of a current entity comes from the deleted entities that held its prefixes
// before. It is compared as text, and an empty string means that no date could be drawn from them.
TEST_F(GeneratedBandPlan, CurrentEntitiesBeginWhenTheDeletedHolderOfTheirPrefixEnded)
{
    struct Case
    {
        int dxcc;
        const char *begin;
    } cases[] = {
        {503, "1/1/1993"},   // Czech Republic after Czechoslovakia
        {504, "1/1/1993"},   // Slovak Republic
        {517, "10/10/2010"}, // Curacao after the Netherlands Antilles' one
        {163, "9/16/1975"},  // Papua New Guinea after Papua and New Guinea
        {230, ""},           // the Federal Republic has prefixes old Germany never had
        {291, ""},           // the United States: no deleted entity held "K"
        {223, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(QStringLiteral("SELECT Begin_Date FROM prefixes WHERE ID = ?"), c.dxcc)
                      .toString(),
                  QLatin1String(c.begin))
            << c.dxcc;
    // Only the entities that took up every prefix of deleted ones have a date.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM prefixes WHERE End_Date = '' AND "
                                   "Begin_Date <> ''"))
                  .toInt(),
              5);
}

// Keys of one entity with the same values must link to the same row and not to copies of it, so
// COUNT(DISTINCT plink) over the eight keys has to be 1.
TEST_F(GeneratedBandPlan, KeysWithValuesOfTheirOwnShareOneRowPerEntityAndValues)
{
    // One row per entity and set of values: the tenth call area's prefixes share one.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT plink) FROM plink WHERE prefix IN "
                                   "('K0', 'KA0', 'N0', 'NZ0', 'W0', 'WZ0', 'AA0', 'AK0')"))
                  .toInt(),
              1);
    // A shared row can carry only one key in its prefix column. CF3 leads to the row that bears
    // VE3.
    EXPECT_EQ(value(QStringLiteral("SELECT prefix FROM prefixes WHERE ID = (SELECT plink FROM "
                                   "plink WHERE prefix = 'CF3')"))
                  .toString(),
              QStringLiteral("VE3"));
}

// The "!" in plink.inactive marks a key that stands for one whole call and not for the calls that
// begin with it. COALESCE makes NULL and empty text the same, so an unmarked prefix reads as an
// empty string.
TEST_F(GeneratedBandPlan, WholeCallsAreExactOnlyAndDesignatorKeysExist)
{
    const QString mark =
        QStringLiteral("SELECT COALESCE(inactive, '') FROM plink WHERE prefix = ?");
    EXPECT_EQ(value(mark, QStringLiteral("AX9YL")).toString(), QStringLiteral("!"));
    EXPECT_EQ(value(mark, QStringLiteral("K")).toString(), QString());
    EXPECT_EQ(value(mark, QStringLiteral("VK9N")).toString(), QString());
    const QString link = QStringLiteral("SELECT plink FROM plink WHERE prefix = ?");
    // These keys share FR, and only the letter after the slash tells the three entities apart.
    EXPECT_EQ(value(link, QStringLiteral("FR/T")).toInt(), 276);
    EXPECT_EQ(value(link, QStringLiteral("FR/G")).toInt(), 99);
    EXPECT_EQ(value(link, QStringLiteral("FR/J")).toInt(), 124);
}

// The same text can be a whole call of one entity and a prefix of another, and then has two links.
// A lookup that takes the first row by rowid must meet the whole call first, so the order in which
// rows are written is part of the data.
TEST_F(GeneratedBandPlan, WholeCallRowsComeBeforePrefixRowsOfTheSameText)
{
    // Joins the link and its mark into one string per row: link 281 with "!" gives "281!", a
    // prefix link gives just "21". A key without links gives an empty list.
    const auto rows = [](const char *key) {
        QStringList out;
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("gen")));
        q.prepare(QStringLiteral("SELECT plink, COALESCE(inactive, '') FROM plink WHERE prefix = ? "
                                 "ORDER BY rowid"));
        q.addBindValue(QLatin1String(key));
        q.exec();
        while (q.next())
            out << q.value(0).toString() + q.value(1).toString();
        return out;
    };
    // "=EF6" of Spain and the prefix EF6 of the Balearic Islands.
    EXPECT_EQ(rows("EF6"), (QStringList{"281!", "21"}));
    EXPECT_EQ(rows("WH7K"), (QStringList{"110!", "138"}));
    // Whole calls that only cty.dat lists.
    for (const char *call : {"AL4US", "KL2YE", "KH7RC", "KH7Z", "NP2Z"}) {
        EXPECT_EQ(rows(call).size(), 1) << call;
        // In SQL, joining with NULL gives NULL, so a link without its mark would read as an empty
        // string. "291!" therefore proves the number and the mark at once.
        EXPECT_EQ(value(QStringLiteral("SELECT p.DXCC || l.inactive FROM plink l JOIN prefixes p "
                                       "ON p.ID = l.plink WHERE l.prefix = ?"),
                        QLatin1String(call))
                      .toString(),
                  QStringLiteral("291!"))
            << call;
    }
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM plink WHERE inactive = '!'")).toInt(),
              19000);
    // A main prefix the file's prefixes give to another entity is no key:
    // IS8 calls are Italy's, not Sardinia's.
    EXPECT_EQ(rows("IS"), QStringList());
    EXPECT_EQ(rows("R1FJ"), QStringList());
    EXPECT_EQ(rows("3Y/B"), QStringList{"24"});
}

TEST_F(GeneratedBandPlan, BandPlanAndModes)
{
    // A row holds from its FreqL up to the FreqL of the next row. The mode of a frequency is thus
    // that of the highest FreqL not above it, found by sorting downwards and taking one row.
    EXPECT_EQ(
        value(QStringLiteral(
                  "SELECT Mode FROM BandDetails WHERE FreqL <= ? ORDER BY FreqL DESC LIMIT 1"),
              14080)
            .toString(),
        QStringLiteral("RTTY"));
    // 160 m as the US band plan has it: data at the bottom, then CW.
    for (const auto &[khz, mode] :
         {std::pair{1805, "RTTY"}, {1810, "CW"}, {1840, "CW"}, {1849, "CW"}, {1900, "LSB"}})
        EXPECT_EQ(value(QStringLiteral("SELECT Mode FROM BandDetails WHERE FreqL <= ? "
                                       "ORDER BY FreqL DESC LIMIT 1"),
                        khz)
                      .toString(),
                  QLatin1String(mode))
            << khz;
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BandDetails WHERE ignore")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT adifmode FROM modes WHERE short = 'USB'")).toString(),
              QStringLiteral("SSB"));
}

// Text between commas becomes place, state and country; with two parts the state stays empty. The
// section with "location = None" has no position and is left out, so three sections give two
// stations.
TEST(WeatherLists, StationsKeepPlaceStateAndCountry)
{
    const QString text = QStringLiteral(
        "# comment\n[kbos]\ndescription = Boston Logan International, MA, United States\n"
        "location = (0.7394378, -1.2394747)\n\n[aggg]\ndescription = unknown station in Solomon "
        "Islands\nlocation = None\n\n[aggh]\ndescription = Honiara / Henderson, Solomon Islands\n"
        "location = (-0.1643518, 2.7933995)\n");
    const auto stations = velorin::data::ParseWeatherStations(text);
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0].location, QStringLiteral("KBOS"));
    EXPECT_EQ(stations[0].place, QStringLiteral("Boston Logan International"));
    EXPECT_EQ(stations[0].state, QStringLiteral("MA"));
    // The file gives radians and the record degrees: 0.7394378 × 180 / π is about 42.367, and
    // -1.2394747 gives about -71.017, with west negative.
    EXPECT_NEAR(stations[0].latitude, 42.367, 0.001);
    EXPECT_NEAR(stations[0].longitude, -71.017, 0.001);
    EXPECT_EQ(stations[1].place, QStringLiteral("Honiara / Henderson"));
    EXPECT_TRUE(stations[1].state.isEmpty());
    EXPECT_EQ(stations[1].country, QStringLiteral("Solomon Islands"));
}

TEST(WeatherLists, ZipCentroidsKeepWestLongitudesPositive)
{
    const QString text = QStringLiteral(
        "[02134]\ncentroid = (0.7392, -1.2414)\n[96910]\ncentroid = (0.2340, 2.5269)\n"
        "[bad]\ncentroid = (1, 1)\n");
    const auto zips = velorin::data::ParseZipCentroids(text);
    ASSERT_EQ(zips.size(), 1u); // east of Greenwich and malformed codes are left out
    // The code is kept as a number, so the leading zero of 02134 is gone.
    EXPECT_EQ(zips[0].zip, 2134);
    EXPECT_EQ(zips[0].latitude, QStringLiteral("42.3530"));
    // The sign is the reverse of that of the stations: -1.2414 radians becomes 71.1270, west
    // positive, stored as text with four decimals.
    EXPECT_EQ(zips[0].longitude, QStringLiteral("71.1270"));
}

TEST_F(GeneratedBandPlan, EntityFlagsAndLinkIds)
{
    // Spain is in use; Canal Zone has an end date.
    EXPECT_EQ(value(QStringLiteral("SELECT prefix || deleted || use FROM prefixes WHERE ID = 281"))
                  .toString(),
              QStringLiteral("EA01"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT deleted FROM prefixes WHERE Country = 'Canal Zone'")).toInt(),
        1);
    // Counts the rows that break a rule. A main row must show its master prefix and have use 1,
    // and in each row deleted must agree with End_Date being filled; SQLite gives 0 or 1 for that
    // comparison, so it can be set against the flag directly.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM prefixes WHERE (ID = DXCC AND "
                                   "(prefix <> master_prefix OR use <> 1)) OR deleted <> "
                                   "(End_Date <> '')"))
                  .toInt(),
              0);
    // The rows of prefixes with values of their own share their entity's
    // number and name and do not stand for it in entity lists.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM prefixes o JOIN prefixes m ON m.ID = "
                                   "o.DXCC WHERE o.ID <> o.DXCC AND (o.use OR o.Country <> "
                                   "m.Country OR o.master_prefix <> m.master_prefix)"))
                  .toInt(),
              0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM plink WHERE id IS NULL")).toInt(), 0);
    // MIN over an empty table is NULL and reads as 0, so this also requires plinkold to have rows.
    EXPECT_GT(value(QStringLiteral("SELECT MIN(id) FROM plinkold")).toInt(), 0);
}

namespace {

// Turns each row into one string with "|" between the cells; a NULL gives an empty cell. When the
// statement fails, the error text is the only element, so it appears in the output of the failed
// comparison. Statements without a result, such as UPDATE, run and give an empty list.
QStringList Rows(QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {q.lastError().text()};
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

TEST(EntityTableUpgrade, OlderBandPlanGainsColumnsAndKeyedLinksInRowOrder)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.path() + QStringLiteral("/BandPlan.db");
    {
        // The handle lives in an inner block so that it is gone before removeDatabase below, as Qt
        // requires.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        // End_Date appears in three forms: empty, a date and NULL. Only the date may count as an
        // end. The view and the index depend on tables that are about to change and must not get
        // in the way.
        for (const char *sql :
             {"CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix VARCHAR(20), DXCC "
              "SMALLINT, Country VARCHAR(60), End_Date VARCHAR(12))",
              "CREATE VIEW DXCCA AS SELECT * FROM prefixes",
              "INSERT INTO prefixes VALUES (281, 'EA', 281, 'Spain', '')",
              "INSERT INTO prefixes VALUES (43, 'KZ5', 43, 'Canal Zone', '9/30/1979')",
              "INSERT INTO prefixes VALUES (7, 'ZA', 7, 'Albania', NULL)",
              "CREATE TABLE plink (prefix VARCHAR(30) NOT NULL, plink SMALLINT, inactive "
              "VARCHAR(1))",
              "CREATE INDEX plink_prefix ON plink (prefix)",
              "INSERT INTO plink VALUES ('EA', 281, NULL)",
              "INSERT INTO plink VALUES ('AM', 281, NULL)",
              "INSERT INTO plink VALUES ('EF6XX', 281, '!')",
              "CREATE TABLE plinkold (prefix VARCHAR(30) NOT NULL, plink SMALLINT, Before "
              "VARCHAR(4))",
              "INSERT INTO plinkold VALUES ('KZ5', 43, '1980')"})
            ASSERT_TRUE(QSqlQuery(db).exec(QLatin1String(sql))) << sql;
        bool changed = false;
        QString error;
        ASSERT_TRUE(UpgradeEntityTables(db, &changed, &error)) << error.toStdString();
        EXPECT_TRUE(changed);
        // The new prefix column takes its value from master_prefix, and deleted from End_Date,
        // with NULL read as not ended. The new use flag is 1 even for the ended Canal Zone.
        EXPECT_EQ(
            Rows(db, QStringLiteral("SELECT ID, prefix, deleted, use FROM prefixes ORDER BY ID")),
            (QStringList{"7|ZA|0|1", "43|KZ5|1|1", "281|EA|0|1"}));
        // The ids follow the order in which the links were written. Lookups take the first link by
        // rowid, so a changed order could change their answer.
        EXPECT_EQ(Rows(db, QStringLiteral(
                               "SELECT id, prefix, plink, inactive FROM plink ORDER BY rowid")),
                  (QStringList{"1|EA|281|", "2|AM|281|", "3|EF6XX|281|!"}));
        EXPECT_EQ(Rows(db, QStringLiteral("SELECT id, prefix, Before FROM plinkold")),
                  QStringList{"1|KZ5|1980"});
        // The view was defined with SELECT * before the column existed, and must show it now.
        EXPECT_EQ(Rows(db, QStringLiteral("SELECT COUNT(*) FROM DXCCA WHERE use")),
                  QStringList{"3"});
        EXPECT_EQ(Rows(db, QStringLiteral("SELECT flag1, flag2, flag3 FROM prefixes WHERE ID = 7")),
                  QStringList{"0|0|0"});
        // A second start finds nothing to do and keeps an edited flag.
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("UPDATE prefixes SET use = 0 WHERE ID = 7")));
        // changed is still true from the first call, so the check below also proves that the
        // function itself sets it to false.
        ASSERT_TRUE(UpgradeEntityTables(db, &changed, &error));
        EXPECT_FALSE(changed);
        EXPECT_EQ(Rows(db, QStringLiteral("SELECT use FROM prefixes WHERE ID = 7")),
                  QStringList{"0"});
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
}

TEST(EntityTableUpgrade, EarlierBandPlanGainsTheShippedRowsOfEveryKeyWithZonesOfItsOwn)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.path() + QStringLiteral("/BandPlan.db");
    const QString shipped = QStringLiteral(VELORIN_BANDPLAN_DB);
    ASSERT_TRUE(QFile::copy(shipped, path));
    // One line per link, in id order, so that the lists can be compared place by place. The row ID
    // is not part of the text: an upgrade may number the added rows differently. A link to a
    // missing row drops out of the join and shortens the list.
    const QString keyZones = QStringLiteral(
        "SELECT l.prefix || ' ' || p.DXCC || ' ' || p.CQ_Zone || ' ' || p.ITU_Zone || ' ' || "
        "p.Continent || ' ' || p.Latitude FROM plink l JOIN prefixes p ON p.ID = l.plink "
        "ORDER BY l.id");
    QStringList expected, earlier, upgraded;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        expected = Rows(db, keyZones);
        EXPECT_EQ(Rows(db, QStringLiteral("PRAGMA user_version")), QStringList{"1"});
        // What the earlier release wrote: every key leads to its number's row.
        Rows(db, QStringLiteral("UPDATE plink SET plink = (SELECT DXCC FROM prefixes WHERE ID = "
                                "plink) WHERE plink >= 1001"));
        // Must come after the UPDATE, which reads the DXCC number from these very rows; the other
        // way round the links would become NULL.
        Rows(db, QStringLiteral("DELETE FROM prefixes WHERE ID >= 1001"));
        Rows(db, QStringLiteral("PRAGMA user_version = 0"));
        earlier = Rows(db, keyZones);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
    // Checks the set-up: if the lists were equal, nothing would have been taken away and the
    // comparison after the upgrade would prove nothing.
    ASSERT_NE(earlier, expected);

    bool changed = false;
    QString error;
    ASSERT_TRUE(AddKeyRowsFromShipped(path, shipped, &changed, &error)) << error.toStdString();
    EXPECT_TRUE(changed);
    ASSERT_TRUE(AddKeyRowsFromShipped(path, shipped, &changed, &error)) << error.toStdString();
    EXPECT_FALSE(changed); // once
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("upgraded"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        upgraded = Rows(db, keyZones);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("upgraded"));
    // Has to stop the test on failure, because the loop below uses positions of expected to index
    // upgraded.
    ASSERT_EQ(upgraded.size(), expected.size());
    QStringList wrong;
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (upgraded[i] != expected[i])
            wrong << upgraded[i] + QStringLiteral(" instead of ") + expected[i];
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << ":\n"
                                 << wrong.mid(0, 20).join(QLatin1Char('\n')).toStdString();

    EXPECT_FALSE(
        AddKeyRowsFromShipped(dir.path() + QStringLiteral("/none.db"), shipped, &changed, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(EntityTableUpgrade, FileWithoutEntityTablesIsReportedAndLeftAlone)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.path() + QStringLiteral("/BandPlan.db");
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bad"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        // A valid SQLite file that has a table, but none of those the upgrade works on.
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE modes (short TEXT)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bad"));
    QString error;
    EXPECT_FALSE(UpgradeEntityTables(path, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(UpgradeEntityTables(dir.path() + QStringLiteral("/none.db"), nullptr, &error));
    // SQLite creates a missing file on an ordinary open, so this makes sure that the refused
    // upgrade leaves no empty database behind.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/none.db")));
}
