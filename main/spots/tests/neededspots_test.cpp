/*
 * Fills a logbook, a spot list and a band plan, SQLite files in a temporary folder, and checks
 * which spots an award filter still lists as needed. Before each test the fixture writes a few
 * contacts and spots whose overlaps tell the filters apart. A test opens the spot list, has
 * CheckSpotsNeeded build a query on that connection, and runs the query there too. Results are
 * compared as sorted call signs and as the text that counts what is confirmed.
 */
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/neededspots.h"
#include "testsupport/tempfolder.h"

using namespace velorin;
using namespace velorin::spots;

namespace {

class NeededSpotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateEmptyLogbook(logbook()));
        ASSERT_TRUE(CreateSpotList(spotList()));
        UpdateDatabaseFields(spotList(), QString());
        // SSB and FM share the award class PHONE, and the names stand in capitals although the log
        // also holds a contact as ssb.
        exec(bandPlan(), QStringLiteral("CREATE TABLE modes (short TEXT, awardname TEXT)"));
        for (const auto &[mode, award] :
             {std::pair{"CW", "CW"}, {"SSB", "PHONE"}, {"FM", "PHONE"}, {"RTTY", "RTTY"}})
            exec(bandPlan(), QStringLiteral("INSERT INTO modes VALUES (?, ?)"),
                 {QLatin1String(mode), QLatin1String(award)});
        // The log "Joe's": Japan confirmed on 20 m CW, South Africa on 15 m SSB,
        // Australia worked but not confirmed; Maryland and zone 25 confirmed.
        const QVariantList contacts[] = {
            // The current log whatever the letter case of the stored name.
            {"JOE'S", "20M", "CW", 339, "", "25", "Y"},
            // Marks and mode an import stored in small letters.
            {"Joe's", "15m", "ssb", 462, "", "38", "y"},
            {"Joe's", "20M", "CW", 150, "", "30", "N"},
            {"Joe's", "40M", "SSB", 291, "MD", "05", "Y"},
            {"Other", "20M", "CW", 224, "", "15", "Y"},
        };
        // The confirmed contact with 224 belongs to the log Other, so a filter for Joe's must
        // still list OH2BH, which has the same number.
        for (const QVariantList &c : contacts)
            exec(logbook(),
                 QStringLiteral("INSERT INTO MainLog (log_name, band, mode, dxcc, state, cqzone, "
                                "qsl_received) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 c);
        const QVariantList spots[] = {
            {"JA1ABC", 339, 20, "CW", "Inbox", "", "25"},
            {"JA1XYZ", 339, 15, "CW", "Inbox", "", "25"},
            {"ZS6ABC", 462, 15, "SSB", "Inbox", "", "38"},
            {"VK3XYZ", 150, 20, "CW", "Inbox", "", "30"},
            {"OH2BH", 224, 40, "CW", "Inbox", "", "15"},
            {"W1AW", 291, 40, "SSB", "Inbox", "CT", "05"},
            {"K3LR", 291, 20, "SSB", "Inbox", "MD", "05"},
            {"EA8XYZ", 0, 20, "CW", "Watch", "", "33"},
        };
        // JA1ABC and JA1XYZ differ in band alone, so the second shows whether a chosen band is
        // applied. EA8XYZ has the unconfirmed zone 33 but lies in the folder Watch; it would turn
        // up under WAZ if the folder were ignored.
        for (const QVariantList &s : spots)
            exec(spotList(),
                 QStringLiteral("INSERT INTO spots (dx, dxccnumber, band, mode, FolderName, state, "
                                "zone) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 s);
    }
    QString logbook() const { return tmp.file(QStringLiteral("Logbook.db")); }
    QString spotList() const { return tmp.file(QStringLiteral("SpotList.db")); }
    QString bandPlan() const { return tmp.file(QStringLiteral("BandPlan.db")); }
    // Values are bound in list order to the question marks. The ASSERT macros need a function
    // returning void, and on failure they return from exec, not from its caller.
    void exec(const QString &path, const QString &sql, const QVariantList &values = {})
    {
        DbConnection c(path, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.prepare(sql));
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }
    // The calls the filter's query lists.
    QStringList needed(const NeededSpotQuery &query, QSqlDatabase db)
    {
        // EXPECT is used because ASSERT cannot leave a function that returns a value. The ordering
        // is added to the filter's text, so that text must not end with an ORDER BY of its own.
        QSqlQuery q(db);
        EXPECT_TRUE(q.prepare(query.sql + QStringLiteral(" ORDER BY dx")));
        for (const QVariant &v : query.binds)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        QStringList out;
        while (q.next())
            out << q.value(2).toString();
        return out;
    }

    velorin::testing::TempFolder tmp;
};

// The numbers are positions in the band array, not metres: the cases below use 7 for 15 m, and 3
// and 5 for 40 and 20 m. With an empty list no band is set, and the bands count together.
AwardFilterOptions Options(bool mixed, bool phone, bool cw,
                           std::initializer_list<int> bandIndexes = {})
{
    AwardFilterOptions o;
    o.mixed = mixed;
    o.phone = phone;
    o.cw = cw;
    for (int i : bandIndexes)
        o.bands[size_t(i)] = true;
    return o;
}

} // namespace

TEST_F(NeededSpotsTest, EachAwardListsTheSpotsNotYetConfirmed)
{
    DbConnection spots(spotList());
    // The folder is given with its count, while the spots are stored under plain Inbox, so the (8)
    // has to be dropped before any spot matches.
    const NeededSpotContext context{logbook(), QStringLiteral("Joe's"), QStringLiteral("Inbox (8)"),
                                    bandPlan()};
    struct Case
    {
        const char *name;
        Award award;
        AwardFilterOptions options;
        QStringList calls;
        const char *count;
    };
    // Under DXCC mixed, Joe's has 339, 462 and 291 confirmed, hence 3, and 150 is marked N; spots
    // with 224 and 150 remain. Under WAZ the zones 25, 38 and 05 are confirmed, so 15 and 30
    // remain. Under WAS the spots without a state are left out and MD is confirmed, so CT remains.
    // In the phone case the confirmation on 40 m also covers K3LR on 20 m, as the chosen bands are
    // taken together.
    const Case cases[] = {
        {"DXCC mixed",
         Award::DXCC,
         Options(true, false, false),
         {"OH2BH", "VK3XYZ"},
         "3 confirmed (active + deleted)"},
        // 15 m: only South Africa is confirmed there.
        {"DXCC on 15 m",
         Award::DXCC,
         Options(true, false, false, {7}),
         {"JA1XYZ"},
         "1 confirmed (active + deleted)"},
        // CW: Japan confirmed on CW, so only the other CW spots are needed.
        {"DXCC CW",
         Award::DXCC,
         Options(false, false, true),
         {"OH2BH", "VK3XYZ"},
         "1 confirmed (active + deleted)"},
        // Phone on 20 and 40 m: the United States is confirmed on 40 m phone.
        {"DXCC phone on 20 and 40 m",
         Award::DXCC,
         Options(false, true, false, {3, 5}),
         {},
         "1 confirmed (active + deleted)"},
        {"WAS", Award::WAS, Options(true, false, false), {"W1AW"}, "1 confirmed"},
        {"WAZ", Award::WAZ, Options(true, false, false), {"OH2BH", "VK3XYZ"}, "3 confirmed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NeededSpotQuery q = CheckSpotsNeeded(spots.db(), c.award, c.options, context);
        ASSERT_TRUE(q.ok) << q.error.toStdString();
        EXPECT_EQ(needed(q, spots.db()), c.calls);
        EXPECT_EQ(q.countText, QLatin1String(c.count));
    }
}

// A filter that cannot be built says so and leaves no work table behind
// that a list could show as needed.
TEST_F(NeededSpotsTest, AFailureIsReportedAndLeavesNoStaleWorkTable)
{
    DbConnection spots(spotList());
    NeededSpotContext context{logbook(), QStringLiteral("Joe's"), QStringLiteral("Inbox"),
                              bandPlan()};
    // This run has to succeed first, so that a work table left over from it would be found after
    // the second run, whose logbook path names a folder the test does not create.
    ASSERT_TRUE(CheckSpotsNeeded(spots.db(), Award::DXCC, Options(true, false, false), context).ok);
    context.logbookPath = tmp.file(QStringLiteral("missing/Logbook.db"));
    const NeededSpotQuery failed =
        CheckSpotsNeeded(spots.db(), Award::DXCC, Options(true, false, false), context);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    // Temporary tables are visible to their own connection alone, so the count must be asked on
    // the one the filter ran on.
    QSqlQuery q(spots.db());
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE name = 'work'")) &&
        q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(FolderFromNodeText(QStringLiteral("My Folder (12)")), QStringLiteral("My Folder"));
    EXPECT_EQ(FolderFromNodeText(QStringLiteral(" Inbox ")), QStringLiteral(" Inbox "));
    // Only a trailing count goes: brackets of the name itself stay.
    EXPECT_EQ(FolderFromNodeText(QStringLiteral("My (DX)")), QStringLiteral("My (DX)"));
    EXPECT_EQ(FolderFromNodeText(QStringLiteral("My (DX) (3)")), QStringLiteral("My (DX)"));
}

// A state an import stored in small letters confirms the spot's state, and
// counts once however many spellings the log holds.
TEST_F(NeededSpotsTest, KeyValuesMatchLetterCaseAside)
{
    // With MD from the fixture there are now three spellings but two states, hence the count 2,
    // and CT of W1AW is no longer needed.
    for (const char *state : {"ct", "Ct"})
        exec(logbook(),
             QStringLiteral("INSERT INTO MainLog (log_name, band, mode, dxcc, state, cqzone, "
                            "qsl_received) VALUES ('Joe''s', '20M', 'CW', 291, ?, '05', 'Y')"),
             {QLatin1String(state)});
    DbConnection spots(spotList());
    const NeededSpotContext context{logbook(), QStringLiteral("Joe's"), QStringLiteral("Inbox"),
                                    bandPlan()};
    const NeededSpotQuery q =
        CheckSpotsNeeded(spots.db(), Award::WAS, Options(true, false, false), context);
    ASSERT_TRUE(q.ok) << q.error.toStdString();
    EXPECT_EQ(needed(q, spots.db()), QStringList());
    EXPECT_EQ(q.countText, QStringLiteral("2 confirmed"));

    // A spot's mode in small letters is of its mode class as the log's is.
    exec(spotList(), QStringLiteral("INSERT INTO spots (dx, dxccnumber, band, mode, FolderName) "
                                    "VALUES ('OH0XX', 224, 20, 'cw', 'Inbox')"));
    // OH0XX shares the unconfirmed 224 with OH2BH. It is listed because its cw finds the CW row of
    // the modes table.
    const NeededSpotQuery cw =
        CheckSpotsNeeded(spots.db(), Award::DXCC, Options(false, false, true), context);
    ASSERT_TRUE(cw.ok) << cw.error.toStdString();
    EXPECT_EQ(needed(cw, spots.db()), (QStringList{QStringLiteral("OH0XX"), QStringLiteral("OH2BH"),
                                                   QStringLiteral("VK3XYZ")}));
}
