/*
 * Checks the rule pass from the stored rule to its effect: which rules load, when their conditions
 * match, and what their actions leave in the spot list and in the returned outcome. Most tests
 * follow one path: add rules, add spots, run a pass, then compare stored columns or outcome texts.
 * Table-driven tests empty the rule and spot tables before each case, so that one case cannot
 * colour the next, while logbook rows and folders stay. Spots are walked newest first, so the
 * order in which a test adds them is part of what it checks. The last test needs no database and
 * describes a rule table built by hand.
 */
#include <gtest/gtest.h>

#include "main/spots/rules/ruledescription.h"
#include "main/spots/rules/spotfolders.h"
#include "main/spots/rules/workedcheck.h"
#include "rulefixture.h"

using namespace velorin;
using namespace velorin::spots;

namespace {

using V = QVariantHash;
// The name as stored in the Foldername column, where new spots of the fixture start.
const QString kInbox = QStringLiteral("Inbox");

// GoogleTest builds a new object for each TEST_F, so every test starts with fresh databases and
// with its rule and spot counters at 0.
class RulesTest : public ::testing::Test, public fakes::RuleFixture
{};

} // namespace

TEST_F(RulesTest, OnlyTheActiveProfileLoadsAtItsPlaceInRuleNumberOrder)
{
    // Sorted by number the five rules are b, "no profile", c, d and a, which take rows 0 to 4.
    // Loading "Test" fills only the rows of b and d and leaves the others empty in place, so a row
    // number means the same rule whichever profile is loaded.
    addRule({{"RuleName", "a"}, {"RuleNumber", 5}}, QStringLiteral("Other"));
    addRule({{"RuleName", "b"}, {"RuleNumber", 1}});
    addRule({{"RuleName", "c"}, {"RuleNumber", 3}}, QStringLiteral("test")); // case differs
    addRule({{"RuleName", "d"}, {"RuleNumber", 4}});
    insert(spotList(), QStringLiteral("response"), {{"RuleName", "no profile"}, {"RuleNumber", 2}});
    DbConnection c(spotList());
    const ActiveRuleTable t = LoadActiveRules(c.db(), QStringLiteral("Test"));
    ASSERT_EQ(t.upperRow(), 5);
    EXPECT_EQ(t.columns, rcol::Count);
    EXPECT_EQ(t.cell(0, rcol::RuleName).toString(), QStringLiteral("b"));
    EXPECT_EQ(t.cell(3, rcol::RuleName).toString(), QStringLiteral("d"));
    EXPECT_EQ(t.cell(3, rcol::RuleNumber).toInt(), 3); // the row, not the stored number
    // Row 1 has no profile, row 2 belongs to "test", which is not "Test", row 4 belongs to
    // "Other", and row 5 lies after the last rule.
    for (int empty : {1, 2, 4, 5})
        EXPECT_FALSE(t.cell(empty, rcol::RuleUsed).isValid()) << empty;
    // A profile without a single rule still gets the full number of rows; only an empty response
    // table counts as having no rules, and a pass over that completes as well.
    EXPECT_TRUE(LoadActiveRules(c.db(), QStringLiteral("Notification Off")).upperRow() == 5);

    exec(spotList(), QStringLiteral("DELETE FROM response"));
    const ActiveRuleTable none = LoadActiveRules(c.db(), QStringLiteral("Test"));
    EXPECT_TRUE(none.noRules());
    EXPECT_TRUE(fakes::RuleFixture::pass().completed);
}

TEST_F(RulesTest, RulesWithoutAProfileJoinNormalAndLoadUnderIt)
{
    // Rule numbers 1, 2 and 3 land in rows 0, 1 and 2. The rule with a NULL profile and the one
    // with an empty profile are both moved to "Normal", while the "Contest" rule keeps its name
    // and leaves row 0 empty.
    addRule({{"RuleName", "named"}, {"RuleNumber", 1}}, QStringLiteral("Contest"));
    insert(spotList(), QStringLiteral("response"), {{"RuleName", "null"}, {"RuleNumber", 2}});
    insert(spotList(), QStringLiteral("response"),
           {{"RuleName", "empty"}, {"RuleNumber", 3}, {"Expansion4", ""}});
    // The result is the number of rules changed, so 0 means nothing was left to fill, and -1
    // further down stands for a spot list that cannot be used.
    EXPECT_EQ(FillMissingRuleProfiles(spotList()), 2);
    EXPECT_EQ(FillMissingRuleProfiles(spotList()), 0) << "a second run changes nothing";
    DbConnection c(spotList());
    const ActiveRuleTable normal = LoadActiveRules(c.db(), QStringLiteral("Normal"));
    EXPECT_EQ(normal.cell(1, rcol::RuleName).toString(), QStringLiteral("null"));
    EXPECT_EQ(normal.cell(2, rcol::RuleName).toString(), QStringLiteral("empty"));
    EXPECT_FALSE(normal.cell(0, rcol::RuleName).isValid()) << "another profile's rule stays out";
    EXPECT_EQ(FillMissingRuleProfiles(QStringLiteral("/nonexistent/SpotList.db")), -1);
}

TEST_F(RulesTest, OlderTablesMoveToTheFixedLayoutKeepingTheirRows)
{
    const QString old = tmp.file(QStringLiteral("Old.db"));
    // Only CreateSpotList runs here, without the migration the fixture does for its own file, so
    // the tables still have the older columns Profile, Active and name used below.
    ASSERT_TRUE(CreateSpotList(old));
    // The doubled quote is SQL for a single one. Quote and percent sign are there to show that
    // names and texts with special characters come through the migration unchanged.
    exec(old, QStringLiteral("INSERT INTO response (Profile, RuleName, Active) VALUES "
                             "('Contest', 'It''s 50%', 1)"));
    exec(old, QStringLiteral("INSERT INTO folders (name, count) VALUES ('My ''DX'' %', 4)"));
    QString error;
    ASSERT_TRUE(MigrateRuleTables(old, &error)) << error.toStdString();
    ASSERT_TRUE(MigrateRuleTables(old, &error)); // a second run changes nothing
    DbConnection c(old);
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM response")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.record().count(), 71);
    // The rcol numbers count from 1 and the fields of a record from 0, hence the minus one. The
    // position is checked as well as the name, because code that reads a rule by column number
    // depends on it.
    EXPECT_EQ(q.record().fieldName(rcol::Expansion4 - 1), QStringLiteral("Expansion4"));
    EXPECT_EQ(q.record().fieldName(rcol::AnnounceDestination - 1),
              QStringLiteral("AnnounceDestination"));
    EXPECT_EQ(q.value(QStringLiteral("Expansion4")).toString(), QStringLiteral("Contest"));
    EXPECT_EQ(q.value(QStringLiteral("RuleName")).toString(), QStringLiteral("It's 50%"));
    // The old row had no rule number of its own; the migration gives it the value of ID1.
    EXPECT_EQ(q.value(QStringLiteral("RuleNumber")), q.value(QStringLiteral("ID1")));
    EXPECT_EQ(column(QStringLiteral("SELECT 1")).size(), 1);
    // In rowid order the old folder comes first with its count of 4, and the six others follow it.
    // They were therefore added by the migration, after the old row.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT foldername, count FROM folders ORDER BY rowid")));
    QStringList folders;
    while (q.next())
        folders << q.value(0).toString() + '|' + q.value(1).toString();
    EXPECT_EQ(folders.first(), QStringLiteral("My 'DX' %|4"));
    EXPECT_EQ(folders.size(), 7);
    EXPECT_TRUE(IsUnderInboxFolder(c.db(), kInbox));
    EXPECT_FALSE(IsUnderInboxFolder(c.db(), QStringLiteral("Deleted Spots")));
    EXPECT_FALSE(IsUnderBandEdgesFolder(c.db(), QStringLiteral("Nowhere")));
}

TEST_F(RulesTest, AndStopsAtTheFirstFailureOrPassesOnAnyAndNoConditionMatches)
{
    // `rule` holds only what differs from the defaults of addRule(): RuleUsed 1 and AndOr 1,
    // meaning that the conditions are joined by "and". The spot is QQ1AA in EU, so "QQ1*" and "EU"
    // pass while "QQ2*", "X*" and "NA" fail.
    struct Case
    {
        const char *what;
        V rule;
        bool highlighted;
    } const cases[] = {
        {"and both",
         {{"Used0", 1}, {"Condition0", "QQ1*"}, {"Used7", 1}, {"Condition7", "EU"}},
         true},
        {"and one fails",
         {{"Used0", 1}, {"Condition0", "QQ2*"}, {"Used7", 1}, {"Condition7", "EU"}},
         false},
        {"or one passes",
         {{"AndOr", 0}, {"Used0", 1}, {"Condition0", "QQ1*"}, {"Used7", 1}, {"Condition7", "NA"}},
         true},
        {"or none passes",
         {{"AndOr", 0}, {"Used0", 1}, {"Condition0", "X*"}, {"Used7", 1}, {"Condition7", "NA"}},
         false},
        {"no condition", {}, true},
        {"switched off", {{"RuleUsed", 0}}, false},
        {"junk flags", {{"RuleUsed", "junk"}, {"AndOr", QVariant()}}, false},
        {"no number", {{"RuleUsed", "nan"}}, false},
        {"no finite number", {{"RuleUsed", "-inf"}}, false},
    };
    for (const Case &c : cases) {
        exec(spotList(), QStringLiteral("DELETE FROM response"));
        exec(spotList(), QStringLiteral("DELETE FROM spots"));
        V rule = c.rule;
        // The highlight serves as the visible sign of a match: usecolor is set if the rule matched
        // and stays off if it did not.
        rule.insert("Action0", 1);
        rule.insert("ColorNumber", 255);
        addRule(rule);
        const qint64 id = addSpot({});
        const RulePassOutcome out = fakes::RuleFixture::pass();
        ASSERT_TRUE(out.completed) << out.error.toStdString();
        EXPECT_EQ(value(id, "usecolor").toBool(), c.highlighted) << c.what;
        // The spot counts as tested even if no rule matched it or the only rule was switched off,
        // so a later pass does not take it for a new one.
        EXPECT_TRUE(value(id, "tested").toBool()) << c.what;
    }
}

// An empty time window or spot time reads as 0000, as any text without a
// number does: the empty window is the whole day (of the local storing time,
// as it names no UTC).
TEST_F(RulesTest, TimeWindowsReadEmptyTextsAsMidnight)
{
    // An empty webtime is 0000. That lies inside "0000 to 0100", outside "0100 to 0200", and
    // inside "2200 to 0200", because a window whose start is later than its end runs past
    // midnight. With webtime 1400 the window from 1300 to 1500 matches and the one from 1500 to
    // 1600 does not.
    struct Case
    {
        const char *window, *webtime;
        bool highlighted;
    } const cases[] = {
        {"between 0000 and 2359 UTC", "", true},
        {"between 0000 and 0100 UTC", "", true},
        {"between 0100 and 0200 UTC", "", false},
        {"between 2200 and 0200 UTC", "", true},
        {"", "1400", true},
        {"between 1300 and 1500 UTC", "1400", true},
        {"between 1500 and 1600 UTC", "1400", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.window) + " at '" + c.webtime + "'");
        exec(spotList(), QStringLiteral("DELETE FROM response"));
        exec(spotList(), QStringLiteral("DELETE FROM spots"));
        addRule({{"Used3", 1},
                 {"Condition3", QString::fromLatin1(c.window)},
                 {"Action0", 1},
                 {"ColorNumber", 255}});
        // The two times differ on purpose: a window that names UTC is compared with webtime, one
        // that does not with the time in datehere, here 15:05.
        const qint64 id = addSpot(
            {{"webtime", QString::fromLatin1(c.webtime)}, {"datehere", "2026-12-17 15:05:00"}});
        const RulePassOutcome out = fakes::RuleFixture::pass();
        ASSERT_TRUE(out.completed) << out.error.toStdString();
        EXPECT_EQ(value(id, "usecolor").toBool(), c.highlighted);
    }
}

TEST_F(RulesTest, StopEndsTheRuleLoopAndRepaintRetestsTestedSpots)
{
    // Both rules match the spot. The first one also stops the loop, so its colour 1 stays; without
    // the stop the second rule would paint over it with 2.
    addRule({{"Action0", 1}, {"ColorNumber", 1}, {"Action10", 1}});
    addRule({{"Action0", 1}, {"ColorNumber", 2}});
    const qint64 stopped = addSpot({});
    ASSERT_TRUE(fakes::RuleFixture::pass().completed);
    EXPECT_EQ(value(stopped, "color").toInt(), 1);
    EXPECT_TRUE(value(stopped, "age60").toBool());
    EXPECT_EQ(fakes::RuleFixture::pass().visited, 0); // left out of later walks

    exec(spotList(), QStringLiteral("DELETE FROM response"));
    // A tested spot meets the rules again only once a repaint rule matched.
    addRule({{"Used0", 1}, {"Condition0", "NEW"}, {"Action14", 1}});
    addRule({{"Action0", 1}, {"ColorNumber", 7}, {"Action13", 1}, {"priority", 9}});
    // The old spot has to be added first. The walk goes from newest to oldest, so NEW is met
    // first, its repaint rule matches, and only then does the walk reach OLD and test it again.
    const qint64 old = addSpot({{"dx", "OLD"}, {"tested", 1}});
    const qint64 fresh = addSpot({{"dx", "NEW"}});
    const RulePassOutcome out = fakes::RuleFixture::pass();
    ASSERT_TRUE(out.completed);
    EXPECT_EQ(value(fresh, "color").toInt(), 7);
    EXPECT_EQ(value(fresh, "priority").toInt(), 9);
    EXPECT_EQ(value(old, "color").toInt(), 7);    // the highlight acts on a re-test
    EXPECT_EQ(value(old, "priority").toInt(), 0); // other actions do not
}

TEST_F(RulesTest, AgeRulesSetTheirFlagsAndRunAgainUntilTheHourHasPassed)
{
    // Both spots are stored as tested, which keeps them from ordinary rules but not from age
    // rules. At 14:30 the first is 12 minutes old and reaches the limits 5 and 10, while the
    // second is 2 minutes old and reaches neither.
    addRule({{"Used8", 1}, {"Age", 5}, {"Action1", 1}, {"AnnounceCall", 1}});
    addRule({{"Used8", 1}, {"Age", 10}, {"Action13", 1}, {"priority", 3}});
    const qint64 aged = addSpot({{"webtime", "1418"}, {"tested", 1}}); // 12 minutes
    const qint64 young = addSpot({{"dx", "QQ2BB"}, {"webtime", "1428"}, {"tested", 1}});
    RulePassOutcome out = fakes::RuleFixture::pass();
    ASSERT_TRUE(out.completed);
    EXPECT_TRUE(value(aged, "age5").toBool());
    EXPECT_TRUE(value(aged, "age10").toBool());
    EXPECT_FALSE(value(aged, "age15").toBool());
    // On a tested spot an age rule carries out its other actions too, unlike the re-test after a
    // repaint, where only the highlight acts.
    EXPECT_EQ(value(aged, "priority").toInt(), 3);
    EXPECT_EQ(out.announce, QStringLiteral("QQ1AA"));
    EXPECT_FALSE(value(young, "age5").toBool());
    out = fakes::RuleFixture::pass();
    EXPECT_EQ(out.announce, QStringLiteral("QQ1AA")); // flags still open: it runs again
}

// A threshold or bound beyond 64 bits, or one whose low 32 bits name another
// threshold, keeps its size: no spot is that old, none lies above it.
TEST_F(RulesTest, HugeAgesAndFrequencyBoundsKeepTheirSize)
{
    // `passes` tells whether the rule matched, seen by the priority it sets, and `age5` whether
    // the flag was stored. They differ for the frequency rules: the spot is 12 minutes old there
    // as well, but the flag is set by an age rule that matched, not by the clock alone.
    struct Case
    {
        const char *what;
        V rule;
        bool passes;
        bool age5;
    } const cases[] = {
        {"age 5", {{"Used8", 1}, {"Age", 5}}, true, true},
        {"age 2^32 + 5", {{"Used8", 1}, {"Age", 4294967301LL}}, false, false},
        {"age beyond 64 bits", {{"Used8", 1}, {"Age", 1e30}}, false, false},
        {"range", {{"Used1", 1}, {"Condition1", "14.000.00 to 14.350.00"}}, true, false},
        {"lower bound beyond 64 bits",
         {{"Used1", 1}, {"Condition1", "99999999999999999999 to 14.350.00"}},
         false,
         false},
        {"upper bound alone beyond 64 bits",
         {{"Used1", 1}, {"Condition1", "99999999999999999999"}},
         true,
         false},
    };
    // Worked through: 4294967301 is 2^32 + 5, whose low 32 bits are 5, so a shortened limit would
    // match the 12-minute-old spot. "14.000.00 to 14.350.00" stands for 1400000 to 1435000, and
    // 1402500 lies inside. A single number is an upper bound, so a huge one lets the spot through,
    // while a huge lower bound lets none through.
    for (const Case &c : cases) {
        exec(spotList(), QStringLiteral("DELETE FROM response"));
        exec(spotList(), QStringLiteral("DELETE FROM spots"));
        V rule = c.rule;
        rule.insert("Action13", 1);
        rule.insert("priority", 3);
        addRule(rule);
        const qint64 id = addSpot({{"webtime", "1418"}}); // 12 minutes
        const RulePassOutcome out = fakes::RuleFixture::pass();
        ASSERT_TRUE(out.completed) << out.error.toStdString();
        EXPECT_EQ(value(id, "priority").toInt(), c.passes ? 3 : 0) << c.what;
        EXPECT_EQ(value(id, "age5").toBool(), c.age5) << c.what;
    }
}

TEST_F(RulesTest, WorkedKeysAgainstTheLogbook)
{
    // Fills a complete log row for QQ1AA, confirmed by nobody, on 20M in CW in the log "Main",
    // which is the current log of input(). Each call below changes only the fields that its cases
    // need.
    auto logged = [this](const V &fields) {
        V v = {{"call", "QQ1AA"},        {"dxcc", 230},       {"wpx_prefix", "QQ1"},
               {"gridsquare", "JO31ab"}, {"cqzone", "14"},    {"qsl_received", "N"},
               {"log_name", "Main"},     {"tx_power", "100"}, {"mode", "CW"},
               {"band", "20M"}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            v.insert(it.key(), it.value());
        insert(logbook(), QStringLiteral("MainLog"), v);
    };
    // QQ1AA is logged once, on 20M. The cases with `*` and an untouched spot ask about this row,
    // so a spot on band 40 finds no contact of that call on its band.
    logged({});
    logged({{"call", "QQ3CC"},
            {"dxcc", 5},
            {"qsl_received", "Y"},
            {"log_name", "Other"},
            {"tx_power", "5"},
            {"band", "40M"}});
    // The current log whatever the letter case of the stored log name.
    logged({{"call", "QQ9ZZ"}, {"dxcc", 7}, {"log_name", "MAIN"}});
    // A call an import stored in small letters.
    logged({{"call", "qq5ee"}});
    // Marks, band and mode an import stored in small letters.
    logged({{"call", "QQ6FF"}, {"qsl_received", "y"}, {"band", "15m"}, {"mode", "cw"}});
    // A prefix an import stored in small letters.
    logged({{"call", "QQ8GG"}, {"wpx_prefix", "qq8"}});
    // `key` is the text of WorkedKey: a number and, after a space, the call to ask for, where `*`
    // takes the call of the spot. `spot` overrides the default spot QQ1AA on band 20 with entity
    // 230. `pass` is whether the rule matches, which for some keys means that a contact was found
    // and for others that none was: for QQ1AA, which is logged, "64 *" passes and "0 *" fails.
    struct Case
    {
        const char *key;
        V spot;
        bool pass;
    } const cases[] = {
        {"18", {{"dxccnumber", 230}}, false},
        {"18", {{"dxccnumber", 7}}, false},
        {"64", {}, false}, // names no call: fails without asking
        {"64 *", {}, true},
        {"64 *", {{"dx", "QQ5EE"}}, true},
        {"0 *", {}, false},
        {"67 *", {}, false}, // not confirmed
        {"64 QQ1AA", {{"dx", "QQ7ZZ"}}, false},
        {"16", {}, false},                 // entity 230 worked
        {"16", {{"dxccnumber", 5}}, true}, // entity 5 only in another log
        {"80", {{"dxccnumber", 5}}, false},
        {"82", {{"dxccnumber", 5}}, false},
        {"256", {{"zone", "4"}}, true}, // zone 4 is not 14
        {"320", {{"zone", "14"}}, true},
        {"576", {{"prefix", "QQ1"}}, true},
        {"576", {{"prefix", "QQ8"}}, true},
        {"576", {{"prefix", "QQ4"}}, false},
        {"2112", {{"dxgrid", "JO31cd"}}, true}, // four characters of both
        {"2112", {{"dxgrid", "JO32"}}, false},
        {"2112 *", {{"dxgrid", ""}}, true}, // no grid: the call is asked
        {"88 *", {{"band", 40}}, false},
        {"88 *", {}, true},
        {"68 *", {{"mode", "CW"}}, true},
        {"192 *", {}, false},            // QRP only
        {"32 *", {{"band", 40}}, false}, // worked in the mode group already
        {"4160 *", {{"lotwok", "Y"}}, true},
        {"4160 *", {{"lotwok", "N"}}, false},
        {"67 *", {{"dx", "QQ6FF"}}, true},
        {"72 *", {{"dx", "QQ6FF"}, {"band", 15}}, true},
        {"68 *", {{"dx", "QQ6FF"}}, true},
        {"9 junk", {}, false},
        // A fractional key rounds half to even, as the rule editor shows it:
        // 66, worked in the current log, not 67, confirmed.
        {"66.5 *", {}, true},
    };
    // Rules and spots are renewed for each case, but the log rows above stay, so adding a row
    // there can change the result of any case.
    for (const Case &c : cases) {
        exec(spotList(), QStringLiteral("DELETE FROM response"));
        exec(spotList(), QStringLiteral("DELETE FROM spots"));
        addRule({{"Used9", 1}, {"WorkedKey", c.key}, {"Action0", 1}});
        const qint64 id = addSpot(c.spot);
        ASSERT_TRUE(fakes::RuleFixture::pass().completed);
        EXPECT_EQ(value(id, "usecolor").toBool(), c.pass) << c.key;
    }
}

TEST_F(RulesTest, ANoMatchAfterAWorkedCheckTakesBackTheHighlight)
{
    // With an empty logbook this key passes and the spot is highlighted. Once QQ1AA is logged the
    // same key fails, and the failure has to clear the colour set by the first pass, not merely
    // leave the spot alone.
    addRule({{"Used9", 1}, {"WorkedKey", "0 *"}, {"Action0", 1}, {"ColorNumber", 99}});
    const qint64 id = addSpot({});
    ASSERT_TRUE(fakes::RuleFixture::pass().completed);
    EXPECT_TRUE(value(id, "usecolor").toBool());
    insert(logbook(), QStringLiteral("MainLog"), {{"call", "QQ1AA"}, {"log_name", "Main"}});
    // Without this reset the spot would still count as tested, and the second pass would not put
    // it to the rule again.
    exec(spotList(), QStringLiteral("UPDATE spots SET tested = 0"));
    ASSERT_TRUE(fakes::RuleFixture::pass().completed);
    EXPECT_FALSE(value(id, "usecolor").toBool());
}

TEST_F(RulesTest, BulletinNamesWholeCallsOnly)
{
    // QQ1AA is only the beginning of QQ1AAB, and QQ2BB is followed by a slash, which belongs to
    // the call, so neither is named. The full stop after QQ3CC does end a call.
    const QString bulletin = QStringLiteral("QQ1AAB is QRV, also QQ2BB/P and QQ3CC.");
    EXPECT_FALSE(BulletinNamesCall(bulletin, QStringLiteral("QQ1AA")));
    EXPECT_TRUE(BulletinNamesCall(bulletin, QStringLiteral("QQ3CC")));
    EXPECT_FALSE(BulletinNamesCall(bulletin, QStringLiteral("QQ2BB")));
    addRule({{"Used9", 1}, {"WorkedKey", "1024 *"}, {"Action0", 1}});
    const qint64 named = addSpot({{"dx", "QQ3CC"}});
    const qint64 other = addSpot({{"dx", "QQ1AA"}});
    // Taken after addRule(), since input() loads the rules at once; the bulletin is then set by
    // hand, as it comes from the caller and not from the database.
    RulePassInput in = input();
    in.bulletin = bulletin;
    ASSERT_TRUE(fakes::RuleFixture::pass(in).completed);
    EXPECT_TRUE(value(named, "usecolor").toBool());
    EXPECT_FALSE(value(other, "usecolor").toBool());
}

TEST_F(RulesTest, VoiceAnnouncementsAndPopupsOncePerCall)
{
    addRule({{"Action1", 1},
             {"AnnounceCall", 1},
             {"AnnounceFrequency", 1},
             {"AnnounceBand", 1},
             {"AnnounceType", 9},
             {"AnnounceDestination", 1}});
    // Walked newest first; QQ1A is inside QQ1AB, said before it.
    addSpot({{"dx", "QQ2A"}, {"frequency", 702500}});
    // This call is never spoken, because its letters are already in the announcement of QQ1AB, yet
    // the spot gets its voice mark like the others.
    const qint64 inside = addSpot({{"dx", "QQ1A"}});
    addSpot({{"dx", "QQ1AB"}});
    const qint64 again = addSpot({{"dx", "QQ1AB"}});
    const RulePassOutcome out = fakes::RuleFixture::pass();
    ASSERT_TRUE(out.completed);
    // QQ2A was stored with the default band 20 but is announced with 40: the band in the text
    // follows the frequency 702500, not the band column.
    EXPECT_EQ(out.announce, QStringLiteral("|QQ1AB [14.025  !20 |QQ2A [7.025  !40 "));
    EXPECT_EQ(out.popups, QStringLiteral("|QQ1AB|14025|QQ2A|7025|"));
    EXPECT_EQ(out.announceDestination, 1);
    EXPECT_TRUE(value(again, "voice").toBool());
    EXPECT_TRUE(value(inside, "voice").toBool());

    exec(spotList(), QStringLiteral("DELETE FROM spots"));
    for (int i = 0; i < 11; ++i)
        addSpot({{"dx", QStringLiteral("QQ%1X").arg(i)}});
    const RulePassOutcome many = fakes::RuleFixture::pass();
    // Eleven calls, none of them part of another, give one leading bar, then call and frequency
    // with a bar each for nine spots, then "Plus more" with its bar: 1 + 18 + 1 = 20.
    EXPECT_EQ(many.popups.count('|'), 1 + 2 * 9 + 1);
    EXPECT_TRUE(many.popups.endsWith(QStringLiteral("Plus more|")));
}

// A typed rule column read past its type (colours, pin style and where the
// announcements play: 32 bits; priority: 16) marks the spot with nothing and
// plays locally, not with the number's low bits.
TEST_F(RulesTest, NumbersPastTheirRuleColumnsReadAsUnset)
{
    // The large values are chosen so that their low bits would look valid: 4294967551 is 2^32 +
    // 255, -4294967041 is -2^32 + 255, 4294967298 is 2^32 + 2 and 65541 is 65536 + 5. If a number
    // were cut down to its column instead of being read as unset, the spot would show 255, 2 or 5
    // rather than 0.
    const struct
    {
        const char *column;
        QVariant stored;
        const char *spotColumn; // null: where the pass plays its announcements
        qint64 expected;
    } cases[] = {
        {"ColorNumber", 255, "color", 255},
        {"ColorNumber", 4294967551LL, "color", 0},
        {"ForeColorNumber", -4294967041LL, "forecolor", 0},
        {"PinStyle", 4294967298LL, "pinstyle", 0},
        {"priority", 7, "priority", 7},
        {"priority", 65541, "priority", 0},
        {"AnnounceDestination", 1, nullptr, 1},
        {"AnnounceDestination", QVariant(), nullptr, 0},
        {"AnnounceDestination", 4294967297LL, nullptr, 0},  // 2^32 + 1
        {"AnnounceDestination", -4294967295LL, nullptr, 0}, // -2^32 + 1
        {"AnnounceDestination", 1e30, nullptr, 0},
    };
    for (const auto &c : cases) {
        exec(spotList(), QStringLiteral("DELETE FROM response"));
        exec(spotList(), QStringLiteral("DELETE FROM spots"));
        // Highlight, announcement and priority are switched on together, so whichever column a
        // case sets, the action that uses it runs.
        addRule({{"Action0", 1},
                 {"Action1", 1},
                 {"AnnounceCall", 1},
                 {"Action13", 1},
                 {QLatin1String(c.column), c.stored}});
        const qint64 id = addSpot({{"dx", "QQ1AA"}});
        const RulePassOutcome out = fakes::RuleFixture::pass();
        ASSERT_TRUE(out.completed) << out.error.toStdString();
        // The -99 stands for a destination the pass left unset. No case expects it, so an unset
        // destination fails the test instead of passing as 0.
        const qint64 read = c.spotColumn ? value(id, QLatin1String(c.spotColumn)).toLongLong()
                                         : qint64(out.announceDestination.value_or(-99));
        EXPECT_EQ(read, c.expected) << c.column << " " << c.stored.toString().toStdString();
    }
}

TEST_F(RulesTest, DeleteMoveCopyAndTheInboxCount)
{
    // The quotes in the folder name would end an SQL text early if it were pasted into a statement
    // unescaped, so moving, copying and counting are tested with them.
    insert(spotList(), QStringLiteral("folders"),
           {{"foldername", "Rare 'DX'"}, {"parent", "Spot Folders"}, {"count", 5}});
    exec(spotList(), QStringLiteral("UPDATE folders SET count = 2 WHERE foldername = 'Inbox'"));
    // This rule both deletes and moves. The delete wins: the spot ends in "Deleted Spots", and its
    // keep mark is taken away, although it was stored with keep set.
    addRule({{"Used0", 1},
             {"Condition0", "DEL*"},
             {"Action2", 1},
             {"Action8", 1},
             {"MoveFolder", "Rare 'DX'"}});
    // The copy+move rule comes last: no later rule marks the spot again.
    addRule({{"Used0", 1}, {"Condition0", "QQ*"}, {"Action9", 1}, {"CopyFolder", "Rare 'DX'"}});
    addRule({{"Used0", 1},
             {"Condition0", "QQ*"},
             {"Action7", 1},
             {"Action9", 1},
             {"CopyFolder", "Rare 'DX'"},
             {"Action8", 1},
             {"MoveFolder", "Rare 'DX'"}});
    const qint64 del = addSpot({{"dx", "DEL1X"}, {"keep", 1}});
    // Second spot added, so its index is "key2"; the query for the copy further down depends on
    // that. The index of a copy begins with that key and two underscores, which are escaped there
    // because LIKE takes a bare underscore for any character.
    const qint64 moved = addSpot({{"dx", "QQ1AA"}});
    addSpot({{"dx", "ZZ1ZZ"}});
    const RulePassOutcome out = fakes::RuleFixture::pass();
    ASSERT_TRUE(out.completed) << out.error.toStdString();
    EXPECT_EQ(value(del, "Foldername").toString(), QStringLiteral("Deleted Spots"));
    EXPECT_FALSE(value(del, "keep").toBool());
    EXPECT_EQ(value(moved, "Foldername").toString(), QStringLiteral("Rare 'DX'"));
    // One copy, made by the first rule before the keep; it is tested and aged, not mailed or
    // tuned.
    EXPECT_EQ(column(QStringLiteral("SELECT dx, Foldername, keep, tested, age60 FROM spots WHERE "
                                    "\"index\" LIKE 'key2\\_\\_%' ESCAPE '\\'")),
              QStringList{QStringLiteral("QQ1AA|Rare 'DX'|0|1|1")});
    EXPECT_TRUE(value(moved, "keep").toBool());
    EXPECT_TRUE(out.folderCountsChanged);
    // Three new spots, one deleted and one moved: one more in the Inbox.
    EXPECT_EQ(out.newInboxSpots, 1 + 2);
    EXPECT_EQ(column(QStringLiteral("SELECT count FROM folders WHERE foldername = 'Inbox'")),
              QStringList{QStringLiteral("1")}); // never beyond what the Inbox holds
    // The stored 5 of the target is more than the 1 spot counted there.
    EXPECT_EQ(column(QStringLiteral("SELECT count FROM folders WHERE foldername = 'Rare ''DX'''")),
              QStringList{QStringLiteral("1")});
}

// Every action a rule takes after its copy is stored, on a new spot's visit
// and on an age-triggered one, with that rule the last one that matches.
TEST_F(RulesTest, ActionsAfterACopyAreStored)
{
    // `aged` chooses the kind of visit: a new spot matched by its call, or a tested one matched by
    // its age. The action is merged into the rule that copies, and `expected` is compared as text,
    // so a priority of 4 is written "4".
    struct Case
    {
        const char *name;
        bool aged;
        V action;
        const char *column;
        QString expected;
    };
    const QList<Case> cases = {
        {"move", false, {{"Action8", 1}, {"MoveFolder", "Rare"}}, "Foldername", "Rare"},
        {"priority", false, {{"Action13", 1}, {"priority", 4}}, "priority", "4"},
        {"move on age", true, {{"Action8", 1}, {"MoveFolder", "Rare"}}, "Foldername", "Rare"},
        {"priority on age", true, {{"Action13", 1}, {"priority", 4}}, "priority", "4"},
    };
    // Added once, before the loop, because the cases clear only spots and rules; the move and the
    // copy both need this folder as their target.
    insert(spotList(), QStringLiteral("folders"),
           {{"foldername", "Rare"}, {"parent", "Spot Folders"}, {"count", 0}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(spotList(), QStringLiteral("DELETE FROM spots"));
        exec(spotList(), QStringLiteral("DELETE FROM response"));
        addRule({{"Used0", 1}, {"Condition0", "ZZ*"}, {"Action7", 1}}); // matches nothing
        V rule = {{"Action9", 1}, {"CopyFolder", "Rare"}};
        if (c.aged)
            rule.insert({{"Used8", 1}, {"Age", 5}});
        else
            rule.insert({{"Used0", 1}, {"Condition0", "QQ*"}});
        rule.insert(c.action);
        addRule(rule);
        // 30 minutes old; an aged visit comes to a spot tested before.
        const qint64 id = addSpot({{"tested", c.aged ? 1 : 0}});
        const RulePassOutcome out = fakes::RuleFixture::pass();
        ASSERT_TRUE(out.completed) << out.error.toStdString();
        EXPECT_EQ(value(id, QString::fromLatin1(c.column)).toString(), c.expected);
        // The spot itself is left out of the count, since in the move cases it lies in Rare too
        // and would be taken for a second copy.
        EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM spots WHERE Foldername = 'Rare' "
                                        "AND id <> %1")
                             .arg(id)),
                  QStringList{QStringLiteral("1")})
            << "one copy";
    }
}

// The moved spot comes last with its frequency text written anew, whether
// it was the newest, already the oldest or the only spot; every other spot
// keeps its key.
// A key of 0 or below stands for no spot in the grid, its drags and commands.
TEST_F(RulesTest, EndOfListPutsTheMovedSpotLastWithKeysAboveNought)
{
    // `calls` and `keys` run from oldest to newest, `after` from newest to oldest, so its last
    // entry is the new key of LAST.
    struct Case
    {
        const char *name;
        QStringList calls;   // in the order received
        QList<qint64> keys;  // their keys as stored
        QList<qint64> after; // the keys newest first once LAST has moved
    };
    // Normally LAST takes the lowest key less one: with 7, 8 and 9 it gets 6. If that would not be
    // above 0, the keys are moved up together. With 1, 5 and 9 the shift is 9 - 1 + 2 = 10: the
    // others go from 1 and 9 to 11 and 19, and LAST gets 0 + 10 = 10. The order stays as it was
    // and no key is 0 or below.
    const QList<Case> cases = {
        {"newest of three", {"A1A", "C1C", "LAST"}, {7, 8, 9}, {8, 7, 6}},
        {"middle of three", {"A1A", "LAST", "C1C"}, {7, 8, 9}, {9, 7, 6}},
        {"already the oldest", {"LAST", "A1A", "C1C"}, {7, 8, 9}, {9, 8, 7}},
        {"the only spot", {"LAST"}, {7}, {7}},
        {"newest, the oldest keyed 1", {"A1A", "C1C", "LAST"}, {1, 2, 3}, {6, 5, 4}},
        {"middle, the oldest keyed 1", {"A1A", "LAST", "C1C"}, {1, 5, 9}, {19, 11, 10}},
        {"oldest keyed 0", {"LAST", "A1A"}, {0, 4}, {10, 5}},
        {"only spot keyed 0", {"LAST"}, {0}, {1}},
    };
    addRule({{"Used0", 1}, {"Condition0", "LAST"}, {"Action11", 1}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(spotList(), QStringLiteral("DELETE FROM spots"));
        for (qsizetype i = 0; i < c.calls.size(); ++i) {
            const QString &call = c.calls.at(i);
            // The key is given outright instead of being left to the database. "stale" shows whose
            // frequency text is rewritten: only LAST gets a new one, 702530 becoming 7025.30.
            addSpot({{"id", c.keys.at(i)},
                     {"dx", call},
                     {"frequency", call == QLatin1String("LAST") ? 702530 : 1402500},
                     {"freqstr", "stale"}});
        }
        ASSERT_TRUE(fakes::RuleFixture::pass().completed);
        QStringList expected;
        qsizetype k = 0;
        // Walks the calls from newest to oldest and gives each one except LAST the next key of
        // `after`, which leaves the last key for LAST itself.
        for (auto it = c.calls.crbegin(); it != c.calls.crend(); ++it)
            if (*it != QLatin1String("LAST"))
                expected << QStringLiteral("%1|%2|stale").arg(c.after.at(k++)).arg(*it);
        expected << QStringLiteral("%1|LAST|7025.30").arg(c.after.at(k));
        EXPECT_EQ(column(QStringLiteral("SELECT id, dx, freqstr FROM spots ORDER BY id DESC")),
                  expected);
    }
}

TEST_F(RulesTest, MailPhoneTuneForwardAndUploadMarks)
{
    // The first rule forwards with type 4, which ends in `uploads`, the second with type 3, which
    // ends in `externalText`. Only the first tunes the radio, so the tuning result must name
    // QQ1AA.
    addRule({{"RuleName", "Mail me"},
             {"Used0", 1},
             {"Condition0", "QQ1*"},
             {"Action3", 1},
             {"Action4", 1},
             {"Action5", 1},
             {"Action6", 1},
             {"spotforwardtype", 4}});
    addRule({{"RuleName", "Second"},
             {"Used0", 1},
             {"Condition0", "QQ2*"},
             {"Action3", 1},
             {"Action4", 1},
             {"Action0", 1},
             {"ColorNumber", 255},
             {"ForeColorNumber", 1},
             {"Action6", 1},
             {"spotforwardtype", 3}});
    addSpot({{"dx", "QQ1AA"}, {"note", "UP 2 <5>"}, {"webtime", "0934"}});
    addSpot({{"dx", "QQ2BB"}, {"from", "QQ9ZZ-#"}, {"source", "L"}});
    RulePassInput in = input();
    in.externalPresent = true;
    in.spotDestination = 16; // own spots never page
    const RulePassOutcome out = fakes::RuleFixture::pass(in);
    ASSERT_TRUE(out.completed) << out.error.toStdString();
    // QQ2BB comes first because it was added last. The time 0934 loses its leading zero in the
    // mail but keeps it in the phone text.
    EXPECT_EQ(out.mailLines,
              QStringLiteral("QQ2BB on 14025.00 at 1400 UTC 17 Dec From: QQ9ZZ-# cq Source: L "
                             "Rule: Second\r\nQQ1AA on 14025.00 at 934 UTC 17 Dec From: QQ9ZZ UP "
                             "2 <5> Source: Telnet Rule: Mail me\r\n"));
    EXPECT_TRUE(out.alertMailPending);
    // The frequency is in hertz here, 1402500 x 10 = 14025000, and the note is encoded for a web
    // address: blanks become plus signs, and the angle brackets %3C and %3E.
    EXPECT_EQ(out.phoneText.split('|').mid(0, 9),
              (QStringList{"QQ1AA", "14025000", "CW", "0934", "UP+2+%3C5%3E", "Mail me", "0",
                           "16777215", "1"}));
    EXPECT_EQ(out.tuneFrequency, 1402500);
    EXPECT_EQ(out.tuneCall, QStringLiteral("QQ1AA"));
    EXPECT_EQ(out.externalText,
              QStringLiteral("DX de QQ9ZZ-#:   14025.0  QQ2BB        cq                            "
                             " 1400Z\r\n"));
    ASSERT_EQ(out.uploads.size(), 1);
    EXPECT_EQ(out.uploads.first().dx, QStringLiteral("QQ1AA"));
    // "UP 2" in the note is stored as 2 in qsx. The marks for mail, phone and tuning read 0 after
    // the pass; what remains to be done is handed over in the outcome.
    EXPECT_EQ(column(QStringLiteral("SELECT dx, qsx, email, page, tune FROM spots ORDER BY id")),
              (QStringList{"QQ1AA|2|0|0|0", "QQ2BB||0|0|0"}));
}

// The rule text sent to the phone names what the pass tested and did: a
// flag that is no True stays out of it.
TEST_F(RulesTest, ThePhoneDescriptionLeavesOutFlagsThatAreNoTrue)
{
    // The flag is used for a condition and for an action alike. Neither the IOTA condition nor the
    // announcement may appear in the text, which leaves one condition line and one action line.
    for (const QVariant flag : {QVariant("nan"), QVariant("abc"), QVariant(0)}) {
        exec(spotList(), QStringLiteral("DELETE FROM response"));
        exec(spotList(), QStringLiteral("DELETE FROM spots"));
        addRule({{"RuleName", "Phone"},
                 {"Used0", 1},
                 {"Condition0", "QQ1*"},
                 {"Used2", flag},
                 {"Condition2", "IOTA"},
                 {"Action4", 1},
                 {"Action1", flag}});
        addSpot({});
        const RulePassOutcome out = fakes::RuleFixture::pass();
        ASSERT_TRUE(out.completed) << out.error.toStdString();
        // Field 9 follows the nine fields checked in the test before. Its line ends are a
        // backslash and the letter n, two characters, not real line breaks.
        EXPECT_EQ(out.phoneText.split('|').value(9),
                  QStringLiteral("Where the DX callsign contains QQ1*\\nSend this Spot my "
                                 "iPhone\\n"))
            << flag.toString().toStdString();
    }
}

TEST_F(RulesTest, ASpotForwardedToThePacketNodeIsOneLine)
{
    addRule({{"RuleName", "Forward"},
             {"Used0", 1},
             {"Condition0", "QQ1*"},
             {"Action6", 1},
             {"spotforwardtype", 1}});
    // A carriage return sent to the node would end the line and turn the rest of the note into a
    // command of its own. Control characters are therefore dropped, and "cq" and "BYE" run
    // together while the blank before "up" stays.
    addSpot({{"dx", "QQ1AA"}, {"note", "cq\rBYE\x03 up"}});
    RulePassInput in = input();
    in.packetConnected = true;
    const RulePassOutcome out = fakes::RuleFixture::pass(in);
    ASSERT_TRUE(out.completed) << out.error.toStdString();
    EXPECT_EQ(out.packetLines, QStringList{QStringLiteral("DX QQ1AA 14025.0 cqBYE up")});
}

// A row the walk changed is written once with every column the pass sets; a
// row it left as it was is not written, however many rules matched it. A
// stored form other than a whole number is written as before.
TEST_F(RulesTest, OnlyTheRowsTheWalkChangedAreWritten)
{
    const QStringList written = {"Foldername", "keep",     "tested", "age5",  "age10",
                                 "age15",      "age30",    "age60",  "color", "forecolor",
                                 "usecolor",   "pinstyle", "voice",  "tune",  "email",
                                 "page",       "priority", "qsx"};
    exec(spotList(), QStringLiteral("CREATE TABLE written (id INTEGER, col TEXT)"));
    // An UPDATE OF trigger fires when a statement names the column, even if the value stays the
    // same. The helper table thus records which columns were written, and how often, rather than
    // which values changed.
    for (const QString &col : written)
        exec(spotList(), QStringLiteral("CREATE TRIGGER written_%1 AFTER UPDATE OF %1 ON spots "
                                        "BEGIN INSERT INTO written VALUES (new.id, '%1'); END")
                             .arg(col));
    addRule({{"Used8", 1}, {"Age", 5}, {"Action0", 1}, {"ColorNumber", 5}});
    addRule({{"Action0", 1}, {"ColorNumber", 7}, {"Action7", 1}, {"Action13", 1}, {"priority", 9}});
    V stored;
    // Takes the 16 columns from keep to priority, leaving out Foldername and qsx at the ends. They
    // are stored as whole numbers because any other form would by itself be a reason to write the
    // row.
    for (const QString &col : written.mid(1, 16))
        stored.insert(col, 0);
    stored.insert(QStringLiteral("qsx"), QVariant());
    // Tested, aged five minutes and highlighted already: the age rule
    // matches again and changes nothing.
    V same = stored;
    same.insert({{"tested", 1}, {"age5", 1}, {"color", 5}, {"usecolor", 1}, {"webtime", "1418"}});
    const qint64 unchanged = addSpot(same);
    V fresh = stored;
    // Two minutes old, so the age rule passes it by and only the second rule acts. The text
    // "False" in voice must come back as an integer once the row is written.
    fresh.insert({{"dx", "QQ2BB"}, {"webtime", "1428"}, {"voice", "False"}});
    const qint64 changed = addSpot(fresh);
    ASSERT_TRUE(fakes::RuleFixture::pass().completed);
    // The changed row in one write of every column the pass sets.
    QStringList changedColumns;
    for (const QString &col : written)
        changedColumns << QString::number(changed) + QLatin1Char('|') + col;
    // The query sorts by id and column name, so the expected list needs the same order. Exactly
    // one entry per column means one write, and no entry for the first spot means it was not
    // written at all.
    changedColumns.sort();
    EXPECT_EQ(column(QStringLiteral("SELECT id, col FROM written ORDER BY id, col")),
              changedColumns);
    EXPECT_EQ(
        column(QStringLiteral("SELECT id, Foldername, keep, tested, age5, age10, color, "
                              "usecolor, priority, typeof(voice), qsx FROM spots ORDER BY id")),
        (QStringList{QStringLiteral("%1|Inbox|0|1|1|0|5|1|0|integer|").arg(unchanged),
                     QStringLiteral("%1|Inbox|1|1|0|0|7|1|9|integer|").arg(changed)}));
}

TEST(RuleDescription, LinesJoinedByAndOrAndTheActionsAfter)
{
    ActiveRuleTable t;
    t.columns = rcol::Count;
    // Columns count from 1, so the row needs one more slot than there are columns and slot 0 stays
    // unused.
    QVector<QVariant> row(rcol::Count + 1);
    row[rcol::AndOr] = false;
    row[rcol::conditionUsed(0)] = true;
    row[rcol::conditionValue(0)] = QStringLiteral("QQ1*");
    row[rcol::conditionUsed(13)] = true;
    row[rcol::conditionValue(13)] = QStringLiteral(">500");
    row[rcol::action(0)] = true;
    row[rcol::action(6)] = true;
    // Type 0 has no destination name, which is why the expected text has only blanks after
    // "Forward this Spot to".
    row[rcol::SpotForwardType] = 0;
    row[rcol::action(8)] = true;
    row[rcol::MoveFolder] = QStringLiteral("Rare");
    // An empty row follows the rule, as the tables that LoadActiveRules() returns also end in one.
    t.rows = {row, {}};
    EXPECT_EQ(DescribeRule(t, 0, true),
              QStringLiteral("Where the DX callsign contains QQ1*\\n    Or Where the Spotter "
                             "distance (km) is >500\\nHighlight this Spot in the spot list with a "
                             "color\\n    And Forward this Spot to     And Move this Spot to "
                             "Rare\\n"));
}
