/*
 * Runs the SQL that BuildSpotListQuery produces against a seeded spot list, and checks the filter
 * predicates, the watch scan and the award choice beside it. The fixture adds five spots before
 * each of its tests; calls() then prepares a built query, binds its values and returns the calls
 * found, so most expectations concern rows and their sequence. Filter cases use order code 1,
 * which sorts by call and so fixes the sequence of their expected lists. The tests outside the
 * fixture seed nothing and pass values straight in.
 */
#include <gtest/gtest.h>

#include "main/spots/rules/spotlistquery.h"
#include "main/spots/rules/watchscan.h"
#include "rulefixture.h"

using namespace velorin;
using namespace velorin::spots;

namespace {

class SpotListQueryTest : public ::testing::Test, public fakes::RuleFixture
{
protected:
    void SetUp() override
    {
        // Four spots lie in the Inbox, which is all that a query without a folder is expected to
        // return; QQ4DD sits apart in a folder whose name tests quoting. QQ1AAB contains QQ1AA,
        // which tells a match inside a call from a whole-call match.
        struct Row
        {
            const char *dx;
            // Frequency counts hundredths of a kilohertz: 1402500 is 14025.00 kHz, and 22205000 is
            // 222050.00 kHz in the 1.25 m band.
            int frequency, band, bearing;
            const char *mode, *continent, *spotterCont, *folder;
        } const rows[] = {
            {"QQ1AA", 1402500, 20, 0, "CW", "EU", "NA", "Inbox"},
            {"QQ1AAB", 22205000, 1, 338, "USB", "NA", "EU", "Inbox"},
            {"QQ2BB", 43200000, 1, 360, "RTTY", "AS", "AS", "Inbox"},
            {"QQ3CC", 702500, 40, 90, "LSB", "OC", "EU", "Inbox"},
            {"QQ4DD", 1402600, 20, 180, "CW", "EU", "EU", "It's 100%"},
        };
        // Note and from are built from the call, so sorting by them gives the call order. Priority
        // is the bearing modulo 7: 0, 338, 360 and 90 give 0, 2, 3 and 6 for the Inbox rows, so
        // changing a bearing also moves the priority cases.
        for (const Row &r : rows)
            addSpot({{"dx", r.dx},
                     {"frequency", r.frequency},
                     {"band", r.band},
                     {"dxbearing", r.bearing},
                     {"mode", r.mode},
                     {"continent", r.continent},
                     {"spottercont", r.spotterCont},
                     {"Foldername", r.folder},
                     {"note", QStringLiteral("n%1").arg(r.dx)},
                     {"from", QStringLiteral("F%1").arg(r.dx)},
                     {"keep", r.band == 1 ? 1 : 0},
                     {"priority", r.bearing % 7}});
    }

    // Returns the dx column in result order. EXPECT is used because the ASSERT macros need a
    // function that returns void; a query that fails to run is reported and yields an empty list.
    QStringList calls(const SpotListQuery &q)
    {
        DbConnection c(spotList());
        // Declared after the connection, so it is destroyed before it.
        QSqlQuery query(c.db());
        EXPECT_TRUE(query.prepare(q.sql))
            << query.lastError().text().toStdString() << " " << q.sql.toStdString();
        // Values bind by position, so binds must follow the order of the placeholders in the SQL.
        for (const QVariant &b : q.binds)
            query.addBindValue(b);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        QStringList out;
        while (query.next())
            out << query.value(QStringLiteral("dx")).toString();
        return out;
    }
};

} // namespace

TEST_F(SpotListQueryTest, EveryOrderCodeSortsTheList)
{
    struct Case
    {
        // Ten times a code reverses its sort, as with 1 and 10 or 400 and 4000.
        int code;
        const char *name;
        // Rows with equal keys have a fixed sequence too: code 8 puts the kept rows first and,
        // among equals, the later added one first; code 80 is its exact mirror.
        QStringList order;
    } const cases[] = {
        {0, "as received", {"QQ3CC", "QQ2BB", "QQ1AAB", "QQ1AA"}},
        {1, "by DX Call", {"QQ1AA", "QQ1AAB", "QQ2BB", "QQ3CC"}},
        {10, "by DX Call", {"QQ3CC", "QQ2BB", "QQ1AAB", "QQ1AA"}},
        {2, "by DX Frequency", {"QQ3CC", "QQ1AA", "QQ1AAB", "QQ2BB"}},
        {20, "by DX Frequency", {"QQ2BB", "QQ1AAB", "QQ1AA", "QQ3CC"}},
        {3, "by Note", {"QQ1AA", "QQ1AAB", "QQ2BB", "QQ3CC"}},
        {70, "by From Call", {"QQ3CC", "QQ2BB", "QQ1AAB", "QQ1AA"}},
        {8, "by Sticky", {"QQ2BB", "QQ1AAB", "QQ3CC", "QQ1AA"}},
        {80, "by Sticky", {"QQ1AA", "QQ3CC", "QQ1AAB", "QQ2BB"}},
        {9, "by Priority", {"QQ1AA", "QQ1AAB", "QQ2BB", "QQ3CC"}},
        {90, "by Priority", {"QQ3CC", "QQ2BB", "QQ1AAB", "QQ1AA"}},
        {400, "by DX Bearing", {"QQ1AA", "QQ3CC", "QQ1AAB", "QQ2BB"}},
        {4000, "by DX Bearing", {"QQ2BB", "QQ1AAB", "QQ3CC", "QQ1AA"}},
        {600, "by DX Continent", {"QQ2BB", "QQ1AA", "QQ1AAB", "QQ3CC"}},
        {12345, "", {}},
    };
    for (const Case &c : cases) {
        const SpotListQuery q = BuildSpotListQuery(c.code, {});
        EXPECT_EQ(q.orderName, QLatin1String(c.name)) << c.code;
        const QStringList got = calls(q);
        // An unknown code still lists the four Inbox spots, but promises no order, so only their
        // number is compared.
        if (c.code == 12345)
            EXPECT_EQ(got.size(), 4);
        else
            EXPECT_EQ(got, c.order) << c.code;
    }
}

// In these cases band flag 6 is 20 m and 13 is 1.25 m, continent flag 2 is EU and 4 is AS, and
// bearing flags go round from north at 0 through east at 2 to north-west at 7. North wraps past
// 360, so 338 belongs to it and not to north-west.
TEST_F(SpotListQueryTest, QuickFiltersFoldersAndWatchText)
{
    struct Case
    {
        const char *what;
        // Changes a default filter, so a case states just what differs. A chained assignment sets
        // the quickFilterOn switch together with the flags that depend on it.
        std::function<void(SpotListFilter &)> set;
        QStringList found;
    } const cases[] = {
        {"no filter", [](SpotListFilter &) {}, {"QQ1AA", "QQ1AAB", "QQ2BB", "QQ3CC"}},
        {"flags ignored while off",
         [](SpotListFilter &f) { f.bands[6] = true; },
         {"QQ1AA", "QQ1AAB", "QQ2BB", "QQ3CC"}},
        {"20 m", [](SpotListFilter &f) { f.quickFilterOn = f.bands[6] = true; }, {"QQ1AA"}},
        {"1.25 m, not 70 cm",
         [](SpotListFilter &f) { f.quickFilterOn = f.bands[13] = true; },
         {"QQ1AAB"}},
        {"current band",
         [](SpotListFilter &f) {
             // The 1.25 m flag is set as well, yet only the 40 m spot is expected: a known radio
             // band overrides the band flags.
             f.quickFilterOn = f.currentBandOnly = f.bands[13] = true;
             f.currentRadioBand = QStringLiteral("40M");
         },
         {"QQ3CC"}},
        // Spots of 1.25 m and of 70 cm both carry band 1.
        {"current band 1.25 m, not 70 cm",
         [](SpotListFilter &f) {
             f.quickFilterOn = f.currentBandOnly = true;
             f.currentRadioBand = QStringLiteral("1.25M");
         },
         {"QQ1AAB"}},
        {"current band 70 cm, not 1.25 m",
         [](SpotListFilter &f) {
             f.quickFilterOn = f.currentBandOnly = true;
             f.currentRadioBand = QStringLiteral(".7M");
         },
         {"QQ2BB"}},
        {"current band unknown falls back",
         [](SpotListFilter &f) {
             // UNK names no band, so the 20 m flag decides instead.
             f.quickFilterOn = f.currentBandOnly = f.bands[6] = true;
             f.currentRadioBand = QStringLiteral("UNK");
         },
         {"QQ1AA"}},
        {"phone", [](SpotListFilter &f) { f.quickFilterOn = f.phone = true; }, {"QQ1AAB", "QQ3CC"}},
        {"cw or rtty",
         [](SpotListFilter &f) { f.quickFilterOn = f.cw = f.rtty = true; },
         {"QQ1AA", "QQ2BB"}},
        {"dx in EU or AS",
         [](SpotListFilter &f) { f.quickFilterOn = f.dxContinents[2] = f.dxContinents[4] = true; },
         {"QQ1AA", "QQ2BB"}},
        {"spotter in EU",
         [](SpotListFilter &f) { f.quickFilterOn = f.spotterContinents[2] = true; },
         {"QQ1AAB", "QQ3CC"}},
        {"north takes 0, 338 and 360",
         [](SpotListFilter &f) { f.quickFilterOn = f.bearings[0] = true; },
         {"QQ1AA", "QQ1AAB", "QQ2BB"}},
        {"east", [](SpotListFilter &f) { f.quickFilterOn = f.bearings[2] = true; }, {"QQ3CC"}},
        {"north-west ends below 338",
         [](SpotListFilter &f) { f.quickFilterOn = f.bearings[7] = true; },
         {}},
        {"watch one call matches inside",
         [](SpotListFilter &f) {
             // A single entry matches any part of a call and ignores case.
             f.quickFilterOn = true;
             f.watchList = QStringLiteral("qq1aa");
         },
         {"QQ1AA", "QQ1AAB"}},
        {"watch list takes whole calls",
         [](SpotListFilter &f) {
             // Several entries, split at commas or semicolons, must each equal a whole call, so
             // QQ1AA no longer finds QQ1AAB. The quote in the last entry would break the statement
             // if it were pasted in unescaped.
             f.quickFilterOn = true;
             f.watchList = QStringLiteral("QQ1AA, qq3cc;X'1%");
         },
         {"QQ1AA", "QQ3CC"}},
        {"watch mode does not filter",
         [](SpotListFilter &f) {
             f.quickFilterOn = f.watchMode = true;
             f.watchList = QStringLiteral("QQ1AA");
         },
         {"QQ1AA", "QQ1AAB", "QQ2BB", "QQ3CC"}},
        {"folder with a quote and percent",
         [](SpotListFilter &f) { f.folder = QStringLiteral(" It's 100% "); },
         {"QQ4DD"}},
    };
    for (const Case &c : cases) {
        SpotListFilter f;
        c.set(f);
        EXPECT_EQ(calls(BuildSpotListQuery(1, f)), c.found) << c.what;
    }
}

// The predicates read the flags alone and answer true although quickFilterOn is off. Resetting f
// before each flag keeps an earlier one from causing the answer.
TEST(QuickFilterTests, AnyFlagOfItsGroup)
{
    SpotListFilter f;
    EXPECT_FALSE(IsBandOrModeFilterActive(f) || IsContinentFilterActive(f) ||
                 IsBearingFilterActive(f));
    f.bands[2] = true; // 75 m
    EXPECT_TRUE(IsBandOrModeFilterActive(f));
    f = {};
    f.bands[13] = true; // 1.25 m
    EXPECT_TRUE(IsBandOrModeFilterActive(f));
    f = {};
    f.rtty = true;
    EXPECT_TRUE(IsBandOrModeFilterActive(f));
    f = {};
    f.spotterContinents[6] = true;
    EXPECT_TRUE(IsContinentFilterActive(f));
    f = {};
    f.bearings[5] = true;
    EXPECT_TRUE(IsBearingFilterActive(f));
}

TEST(WatchScan, FindsEachWatchedCallOnceInListOrder)
{
    const QList<WatchRow> list = {{"QQ3ZZ", "1200", "17 Dec", "W1", "a", 702500},
                                  {"QQ1XX", "1201", "17 Dec", "W2", "b", 1402500},
                                  {"qq1xx", "1202", "17 Dec", "W3", "c", 1402600}};
    // Results follow the watch text, not the rows, so QQ1XX precedes QQ3ZZ. Two rows match qq1xx
    // regardless of case, but the first one, at 1201, is the only one reported; QQ2YY has no row,
    // which leaves two found.
    const WatchAlerts all = ScanWatchList(list, QStringLiteral("qq1xx, QQ2YY;QQ3ZZ"), 7, 0);
    EXPECT_EQ(all.found, 2);
    // Popups keep the spelling of the watch text, while the mail uses that of the row.
    EXPECT_EQ(all.popups, QStringLiteral("|qq1xx|14025.00|QQ3ZZ|7025.00|"));
    EXPECT_EQ(all.mail, QStringLiteral("Velorin Watch found:\r\n\r\nQQ1XX on 14025.00 at 1201 UTC "
                                       "17 Dec From: W2 Note: b\r\n\r\nQQ3ZZ on 7025.00 at 1200 "
                                       "UTC 17 Dec From: W1 Note: a\r\n"));
    EXPECT_EQ(all.announce, QStringLiteral("|"));
    EXPECT_TRUE(all.mailPending);
    const WatchAlerts mailOnly = ScanWatchList(list, QStringLiteral("QQ3ZZ"), 2, 0);
    EXPECT_TRUE(mailOnly.popups.isEmpty() && mailOnly.announce.isEmpty());
    // The blank entries left by trailing commas must not match a row.
    EXPECT_EQ(ScanWatchList(list, QStringLiteral("QQ9AA,,"), 7, 0).found, 0);
}

// The award select narrows the list without quickFilterOn. It would let QQ4DD through, but the
// folder condition still applies.
TEST_F(SpotListQueryTest, TheAwardPanelsNeededSpotQueryLeadsWithItsOwnValues)
{
    SpotListFilter f;
    f.awardSelect = QStringLiteral("SELECT DISTINCT dx, \"index\" FROM spots WHERE spots.dx <> ?");
    f.awardBinds = {QStringLiteral("QQ1AA")};
    const SpotListQuery q = BuildSpotListQuery(1, f);
    // The award's placeholder comes first in the SQL; with its value elsewhere, the values would
    // shift to the wrong placeholders.
    EXPECT_EQ(q.binds.first(), QVariant(QStringLiteral("QQ1AA")));
    EXPECT_EQ(calls(q), (QStringList{"QQ1AAB", "QQ2BB", "QQ3CC"}));
    EXPECT_FALSE(q.spotterFilter.contains(QLatin1String("<>"))); // the band spotter's own

    struct Case
    {
        const char *what;
        bool onTop;
        const char *award;
        bool mixed, cw;
        // Empty unless the panel is on top, its tab names an award and a mode option is on.
        std::optional<Award> listed;
    } const cases[] = {
        {"WAZ tab, CW on", true, "WAZ", false, true, Award::WAZ},
        {"County tab, Mixed on", true, "County", true, false, Award::County},
        {"no mode option on", true, "DXCC", false, false, std::nullopt},
        {"another panel on top", false, "DXCC", true, false, std::nullopt},
        {"a tab that is no award", true, "Notes", true, false, std::nullopt},
    };
    for (const Case &c : cases) {
        AwardPanelFilter panel;
        panel.onTop = c.onTop;
        panel.award = QLatin1String(c.award);
        panel.options.mixed = c.mixed;
        panel.options.cw = c.cw;
        EXPECT_EQ(ListedAward(panel), c.listed) << c.what;
    }
}
