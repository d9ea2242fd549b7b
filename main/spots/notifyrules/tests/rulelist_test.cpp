/*
 * Exercises the rule list commands, their saving to the rule table, and the text that describes a
 * rule. The database tests put rules or spots in through the fixture, run a function on a
 * connection to its spot list, then read the table back as cells joined with a bar, so B|0|Test is
 * name, number and profile. The other tests build their rows in memory. Steps within a test build
 * on each other, so a step added in between changes the expected values after it.
 */
#include "main/spots/notifyrules/ruledescriptionview.h"
#include "main/spots/notifyrules/rulelist.h"
#include "main/spots/rules/rulerecord.h"
#include "main/spots/tests/rulefixture.h"

#include <gtest/gtest.h>

using namespace velorin::spots;
using namespace velorin::spots::notifyrules;

namespace {

// rows() opens a connection for one read and hands the rows back by value. loaded() also sets the
// loaded flag, because SaveProfileRules leaves the table alone for a list without it.
class RuleListTest : public ::testing::Test, public fakes::RuleFixture
{
protected:
    QVector<RuleRow> rows(const QString &profile)
    {
        velorin::DbConnection c(spotList());
        return ReadProfileRows(c.db(), profile);
    }
    RuleListData loaded(const QString &profile)
    {
        RuleListData list;
        list.rows = rows(profile);
        list.loaded = true;
        return list;
    }
};

// Cells are addressed by column index, so each key must lie between 0 and rcol::Count. Columns not
// named keep their default value.
RuleRow Rule(const QHash<int, QVariant> &cells)
{
    RuleRow row(rcol::Count + 1);
    for (auto it = cells.begin(); it != cells.end(); ++it)
        row[it.key()] = it.value();
    return row;
}

} // namespace

TEST_F(RuleListTest, SaveWritesTheListOrderInOneTransactionAndKeepsOtherProfiles)
{
    addRule({{"RuleName", "A"}});
    addRule({{"RuleName", "Other"}}, QStringLiteral("Contest"));
    addRule({{"RuleName", "B"}});
    RuleListData list = loaded(QStringLiteral("Test"));
    ASSERT_EQ(list.count(), 2);
    MoveRule(list, 1, -1);
    {
        velorin::DbConnection c(spotList());
        QString error;
        ASSERT_TRUE(SaveProfileRules(c.db(), QStringLiteral("Test"), list, &error))
            << error.toStdString();
    }
    // The saved rows come after Other in ID1 order although A was added first, and their numbers
    // follow the list: B gets 0 and A gets 1.
    EXPECT_EQ(column("SELECT RuleName, RuleNumber, Expansion4 FROM response ORDER BY ID1"),
              (QStringList{"Other|2|Contest", "B|0|Test", "A|1|Test"}));

    // A refused row leaves the stored rules as they were.
    exec(spotList(), "CREATE TRIGGER refuse BEFORE INSERT ON response WHEN NEW.RuleName = 'boom' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The bad name goes in the second row, so the row before it can be inserted ahead of the
    // refusal. In SQLite RAISE(ABORT) undoes just the failing statement, so the save itself must
    // roll back the rest for B and A to survive.
    list.rows[1][rcol::RuleName] = QStringLiteral("boom");
    velorin::DbConnection c(spotList());
    QString error;
    EXPECT_FALSE(SaveProfileRules(c.db(), QStringLiteral("Test"), list, &error));
    EXPECT_TRUE(error.contains("refused")) << error.toStdString();
    EXPECT_EQ(column("SELECT RuleName FROM response WHERE Expansion4 = 'Test' ORDER BY ID1"),
              (QStringList{"B", "A"}));
}

TEST_F(RuleListTest, SaveLeavesTheTableAloneForAnotherProfilesCopyOrNoCopy)
{
    addRule({{"RuleName", "A"}});
    const RuleListData list = loaded(QStringLiteral("Test"));
    velorin::DbConnection c(spotList());
    // These rows belong to Test, so saving them as Contest succeeds without writing, as does a
    // default list whose loaded flag is not set. A result of true therefore does not mean that the
    // table changed.
    EXPECT_TRUE(SaveProfileRules(c.db(), QStringLiteral("Contest"), list));
    EXPECT_TRUE(SaveProfileRules(c.db(), QStringLiteral("Test"), RuleListData()));
    EXPECT_EQ(column("SELECT RuleName, Expansion4 FROM response"), QStringList{"A|Test"});
    // The last rule removed: the profile's rows go.
    RuleListData none;
    none.loaded = true;
    EXPECT_TRUE(SaveProfileRules(c.db(), QStringLiteral("Test"), none));
    EXPECT_TRUE(column("SELECT RuleName FROM response").isEmpty());
}

TEST(RuleListNames, NewRuleNameIsOneAboveTheLargestNumber)
{
    // The number is read after the text New Rule # wherever that stands in a name, and the largest
    // counts: 3 and 7 give 8. No digits, or a negative number, gives 1. Fractions round first, so
    // 2.5 becomes 2 and gives 3, while 3.5 becomes 4 and gives 5. The result stops at 32767.
    const struct
    {
        QStringList names;
        QString expected;
    } cases[] = {
        {{"New Rule #3", "My New Rule #7", "Beacons"}, "New Rule #8"},
        {{"New Rule #"}, "New Rule #1"},
        {{}, "New Rule #1"},
        {{"Beacons"}, "New Rule #1"},
        {{"New Rule # 12"}, "New Rule #13"},
        {{"New Rule #1 2"}, "New Rule #13"}, // blanks inside the number too
        {{"New Rule # 2 3rd try"}, "New Rule #24"},
        {{"New Rule #.5"}, "New Rule #1"},
        {{"New Rule #-5"}, "New Rule #1"},
        {{"New Rule #2.5"}, "New Rule #3"}, // halves to even
        {{"New Rule #3.5x"}, "New Rule #5"},
        {{"New Rule #99999"}, "New Rule #32767"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextNewRuleName(c.names), c.expected) << c.names.join(',').toStdString();
}

TEST(RuleListCommands, CopyRemoveAndMoveKeepRuleNumbers)
{
    RuleListData list;
    list.loaded = true;
    for (int r = 0; r < 3; ++r)
        list.rows << Rule({{rcol::RuleName, QStringLiteral("R%1").arg(r)}, {rcol::RuleNumber, r}});
    auto state = [&list] {
        QStringList out;
        for (int r = 0; r < list.count(); ++r)
            out << list.name(r) + ":" + list.cell(r, rcol::RuleNumber).toString();
        return out.join(' ');
    };
    CopyRule(list, 0);
    EXPECT_EQ(state(), "R0:0 Copy of R0:1 R1:2 R2:3");
    CopyRule(list, 1);
    EXPECT_EQ(state(), "R0:0 Copy of R0:1 Copy of Copy of R0:2 R1:3 R2:4");
    // After a removal, the rows from that place on are expected to carry their new index plus one.
    // Here the row now at index 1 has 2; when index 0 is removed further down, the new first row
    // has 1, not 0.
    RemoveRule(list, 1);
    EXPECT_EQ(state(), "R0:0 Copy of Copy of R0:2 R1:3 R2:4");
    // A move gives the two swapped rows their indexes as numbers. R2 lands at index 2 and R1 at 3,
    // while the row above keeps its 2, so two rows can share a number.
    MoveRule(list, 3, -1);
    EXPECT_EQ(state(), "R0:0 Copy of Copy of R0:2 R2:2 R1:3");
    RemoveRule(list, 0);
    EXPECT_EQ(state(), "Copy of Copy of R0:1 R2:2 R1:3");
    MoveRule(list, 0, 1); // the rows around the pair keep their numbers
    EXPECT_EQ(state(), "R2:0 Copy of Copy of R0:1 R1:3");
    MoveRule(list, 2, 1); // past the end: nothing
    EXPECT_EQ(state(), "R2:0 Copy of Copy of R0:1 R1:3");
}

TEST_F(RuleListTest, ClearRuleEffectsSparesDeletedSpotsAndDoubleUnderscoreKeys)
{
    const QVariantHash marked = {{"color", 255},  {"forecolor", 9}, {"pinstyle", 1}, {"hide", 1},
                                 {"usecolor", 1}, {"tune", 1},      {"voice", 1},    {"page", 1},
                                 {"email", 1},    {"priority", 5},  {"keep", 1},     {"tested", 1},
                                 {"age5", 1},     {"age60", 1}};
    auto with = [&marked](QVariantHash extra) {
        QVariantHash v = marked;
        v.insert(extra);
        return v;
    };
    const qint64 inbox = addSpot(with({{"index", "a_b"}}));
    const qint64 deleted = addSpot(with({{"Foldername", "Deleted Spots"}}));
    const qint64 kept = addSpot(with({{"index", "x__y"}}));
    exec(spotList(), "UPDATE folders SET count = 7");
    velorin::DbConnection c(spotList());
    // Starts as the opposite of the expected answer, so the check below proves that the call sets
    // it.
    bool noSpots = true;
    QString error;
    ASSERT_TRUE(ClearRuleEffects(c.db(), &noSpots, &error)) << error.toStdString();
    EXPECT_FALSE(noSpots);
    const QString fields = "color, forecolor, pinstyle, hide, usecolor, tune, voice, page, "
                           "email, priority, keep, tested, age5, age60";
    auto row = [&](qint64 id) {
        return column(QStringLiteral("SELECT %1 FROM spots WHERE id = %2").arg(fields).arg(id));
    };
    EXPECT_EQ(row(inbox), QStringList{"0|0|0|0|0|0|0|0|0|0|0|0|0|0"});
    // The first eleven columns are cleared here too. The last three, tested, age5 and age60, keep
    // their 1 when the folder is Deleted Spots or the key holds two underscores in a row, as x__y
    // does and a_b does not.
    EXPECT_EQ(row(deleted), QStringList{"0|0|0|0|0|0|0|0|0|0|0|1|1|1"});
    EXPECT_EQ(row(kept), QStringList{"0|0|0|0|0|0|0|0|0|0|0|1|1|1"});
    EXPECT_EQ(column("SELECT DISTINCT count FROM folders"), QStringList{"0"});

    exec(spotList(), "DELETE FROM spots");
    ASSERT_TRUE(ClearRuleEffects(c.db(), &noSpots, &error));
    EXPECT_TRUE(noSpots);
}

TEST_F(RuleListTest, ProfilesAreListedRenamedCopiedAndRemovedExactly)
{
    addRule({{"RuleName", "A"}}, "Contest");
    addRule({{"RuleName", "B"}}, "contest");
    addRule({{"RuleName", "C"}}, "");
    addRule({{"RuleName", "D"}}, "Contest");
    velorin::DbConnection c(spotList());
    // Names that differ in case are separate profiles, duplicates are listed once, and the empty
    // profile is left out.
    EXPECT_EQ(ProfileNames(c.db()), (QStringList{"Contest", "contest"}));
    EXPECT_TRUE(ProfileInUse(c.db(), "contest"));
    EXPECT_FALSE(ProfileInUse(c.db(), "CONTEST"));
    QString error;
    // The copy is read back under the new name DX, so it holds both A and D. The delete then takes
    // just B, and C, which has no profile, stays.
    ASSERT_TRUE(RenameProfile(c.db(), "Contest", "DX", &error));
    ASSERT_TRUE(CopyProfile(c.db(), ReadProfileRows(c.db(), "DX"), "Copy of DX", &error));
    ASSERT_TRUE(DeleteProfile(c.db(), "contest", &error));
    EXPECT_EQ(column("SELECT RuleName, Expansion4 FROM response ORDER BY ID1"),
              (QStringList{"A|DX", "C|", "D|DX", "A|Copy of DX", "D|Copy of DX"}));
}

TEST(RuleDescriptionView, LinesForConditionsJoinsAndActions)
{
    // Lines come in index order: condition 12 precedes 13 in the second case although it is given
    // later. AndOr picks the word between conditions, while actions are joined with And even where
    // it is false. A used flag holding a null value counts as off.
    const struct
    {
        QHash<int, QVariant> cells;
        bool km;
        QStringList lines;
    } cases[] = {
        {{{rcol::conditionValue(0), "VP8*"},
          {rcol::conditionUsed(0), true},
          {rcol::conditionValue(2), "IOTA"},
          {rcol::conditionUsed(2), true},
          {rcol::AndOr, false},
          {rcol::action(0), true},
          {rcol::action(1), true}},
         false,
         {"Where the DX callsign contains VP8*", "    Or Where the Spot Note contains IOTA",
          "Highlight this Spot in the spot list with a color",
          "    And Make a voice announcement"}},
        {{{rcol::conditionValue(13), ">500"},
          {rcol::conditionUsed(13), true},
          {rcol::conditionValue(12), "/20/"},
          {rcol::conditionUsed(12), true},
          {rcol::AndOr, true},
          {rcol::action(6), true},
          {rcol::SpotForwardType, 4},
          {rcol::action(14), true}},
         true,
         {"Where the DX is on /20/", "    And Where the Spotter distance (km) is >500",
          "Forward this Spot to Sendora", "    And Repaint entire spot list"}},
        {{{rcol::conditionUsed(8), true},
          {rcol::conditionValue(8), "5"},
          {rcol::action(6), true},
          {rcol::action(8), true},
          {rcol::MoveFolder, "<DX> & Co"}},
         false,
         {"Where the Spot is 5", "Forward this Spot to a selected destination",
          "    And Move this Spot to <DX> & Co"}},
        {{{rcol::conditionUsed(9), true}, {rcol::conditionValue(9), "worked/confirmed"}},
         false,
         {"Where the DX Callsign/Entity has/hasn't been worked/confirmed"}},
        {{{rcol::conditionUsed(1), QVariant()}}, false, {}},
    };
    for (const auto &c : cases) {
        QString expected;
        // The indent of a joined line is real spaces, which white-space:pre keeps. Escaping lets a
        // folder name with angle brackets show as typed.
        for (const QString &line : c.lines)
            expected += "<div style=\"white-space:pre\">" + line.toHtmlEscaped() + "</div>";
        EXPECT_EQ(RuleDescriptionHtml(Rule(c.cells), c.km), expected);
    }
}
