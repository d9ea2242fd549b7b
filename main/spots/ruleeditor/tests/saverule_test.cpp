/*
 * Checks that SaveRule writes a rule to the response table column by column and that
 * LoadRuleForEdit reads one back as the editor needs it. A save test fills a RuleRow and a
 * SaveRuleInput, saves over its own connection to the fixture's spot list and then reads the
 * stored columns with row(), so the loader cannot hide a wrong save. Rows that must exist
 * beforehand come from addRule(), whose id is the key for what follows. The last test rebuilds the
 * table without six columns and runs the migration on it.
 */
#include "editorfixture.h"

#include "main/spots/ruleeditor/saverule.h"

using namespace velorin::spots::ruleeditor;

namespace {

// Gives a rule with a name, the 14 condition texts as they stand before an answer, and all
// conditions and actions off, so that a test turns on just what it is about. andOr and state keep
// what RuleRow starts with; the first test relies on that andOr being stored as 1.
RuleRow PlainRule()
{
    RuleRow r;
    r.name = QStringLiteral("DXpedition");
    static const char *const placeholders[] = {"specified characters",
                                               "in a specified range",
                                               "specified characters",
                                               "in a specified range",
                                               "specified characters",
                                               "a specified source",
                                               "a specified DXCC entity",
                                               "a specified continent",
                                               "a number of minutes old",
                                               "worked/confirmed",
                                               "as specified",
                                               "a specified continent",
                                               "a specified band",
                                               "a distance"};
    // The index is also the number in the column name: entry 5, "a specified source", is expected
    // in Condition5 and entry 13 in Condition13. Reordering the list moves the texts to other
    // columns.
    for (int i = 0; i < 14; ++i) {
        r.conditionValues[i] = QLatin1String(placeholders[i]);
        r.conditionUsed[i] = false;
    }
    for (int i = 0; i < 15; ++i)
        r.actionUsed[i] = false;
    return r;
}

} // namespace

class SaveRuleTest : public EditorFixture
{};

TEST_F(SaveRuleTest, NewRuleSavedAtOnce)
{
    RuleRow r = PlainRule();
    r.conditionUsed[0] = true;
    r.actionUsed[2] = true;
    velorin::DbConnection c(spotList());
    QString error;
    SaveRuleInput in;
    // "Notification Off" is not stored as the new rule's profile: Expansion4 comes out as
    // "Normal". The forward text is still the link text, which names no destination, so
    // spotforwardtype stays null.
    in.currentProfile = QStringLiteral("Notification Off");
    in.actionForwardText = QStringLiteral("a selected destination");
    const auto id = SaveRule(c.db(), r, in, &error);
    // The lines below dereference id, so a failed save has to stop the test here.
    ASSERT_TRUE(id) << error.toStdString();
    const QVariantHash v = row(*id);
    EXPECT_EQ(v.value("RuleUsed").toInt(), 1);
    // A new rule starts ticked and takes its own row id as its number.
    EXPECT_EQ(v.value("RuleNumber").toLongLong(), *id);
    EXPECT_EQ(v.value("AndOr").toInt(), 1);
    EXPECT_EQ(v.value("Condition5").toString(), u"a specified source"_qs);
    EXPECT_EQ(v.value("Condition13").toString(), u"a distance"_qs);
    EXPECT_EQ(v.value("MoveFolder").toString(), u"specified folder"_qs);
    EXPECT_EQ(v.value("CopyFolder").toString(), u"specified folder"_qs);
    EXPECT_EQ(v.value("ColorNumber").toInt(), 0);
    EXPECT_EQ(v.value("Age").toInt(), 0);
    EXPECT_TRUE(v.value("spotforwardtype").isNull());
    EXPECT_EQ(v.value("Expansion4").toString(), u"Normal"_qs);
    EXPECT_EQ(v.value("AudioFile").toString(), u""_qs);
    // toString() gives an empty text for null as well, so the check above would pass with either;
    // this one demands an empty text.
    EXPECT_FALSE(v.value("AudioFile").isNull());
}

TEST_F(SaveRuleTest, ModifyKeepsTickAndNumberAndWritesEveryValue)
{
    // Tick 0 and number 7 differ from what a new rule gets, so a save that treated this row as new
    // would show in both columns.
    const qint64 id = addRule({{"RuleName", "Old"},
                               {"RuleUsed", 0},
                               {"RuleNumber", 7},
                               {"Expansion4", "Contest"},
                               {"spotforwardtype", 2}});
    RuleRow r = PlainRule();
    r.andOr = false;
    r.conditionUsed[8] = true;
    r.conditionValues[8] = QStringLiteral("over 1 hour old");
    r.actionUsed[1] = true;
    r.state.EditAnnounceTone = true;
    r.state.EditAnnouncePopup = true;
    r.state.EditAudioFile = QStringLiteral("/tmp/x.wav");
    velorin::DbConnection c(spotList());
    SaveRuleInput in;
    in.newRule = false;
    in.ruleId = id;
    in.ageText = QStringLiteral("over 1 hour old");
    in.actionForwardText = QStringLiteral("a selected destination");
    in.currentProfile = QStringLiteral("Contest");
    ASSERT_TRUE(SaveRule(c.db(), r, in));
    QVariantHash v = row(id);
    EXPECT_EQ(v.value("RuleUsed").toInt(), 0);
    EXPECT_EQ(v.value("RuleNumber").toInt(), 7);
    EXPECT_EQ(v.value("AndOr").toInt(), 0);
    // ageMinutes is not set yet, so the minutes come from the text: one hour is stored as 60.
    EXPECT_EQ(v.value("Age").toInt(), 60);
    // Tone, pop-up and a sound path together give the single number 13, while tone is also written
    // to a column of its own.
    EXPECT_EQ(v.value("AnnounceType").toInt(), 13);
    EXPECT_EQ(v.value("AnnounceTone").toInt(), 1);
    EXPECT_EQ(v.value("spotforwardtype").toInt(), 2); // untouched link text
    EXPECT_EQ(v.value("RuleName").toString(), u"DXpedition"_qs);

    // Unticking the age condition gives 0 whatever its text; the Spot Age
    // dialog's minutes win over the text.
    r.conditionUsed[8] = false;
    ASSERT_TRUE(SaveRule(c.db(), r, in));
    EXPECT_EQ(row(id).value("Age").toInt(), 0);
    r.conditionUsed[8] = true;
    // ageText still says one hour, so a stored 10 can have come just from here.
    in.ageMinutes = 10;
    in.actionForwardText = QStringLiteral("Ext Pgm");
    // A fresh state drops the tone, pop-up and sound path of the first save, which leaves
    // AnnounceType at 2 for new DX alone.
    r.state = RuleEditState();
    r.state.EditAnnounceNewDX = true;
    ASSERT_TRUE(SaveRule(c.db(), r, in));
    v = row(id);
    EXPECT_EQ(v.value("Age").toInt(), 10);
    EXPECT_EQ(v.value("spotforwardtype").toInt(), 3);
    EXPECT_EQ(v.value("AnnounceType").toInt(), 2);
}

TEST_F(SaveRuleTest, MissingRowIsReportedAndNothingChanges)
{
    const qint64 other = addRule({{"RuleName", "Other"}, {"Expansion4", "Contest"}});
    velorin::DbConnection c(spotList());
    SaveRuleInput in;
    in.newRule = false;
    // The table holds one row, so this id matches nothing. The save must fail with a message and
    // not fall back to inserting, which would make ruleCount() 2.
    in.ruleId = other + 100;
    QString error;
    EXPECT_FALSE(SaveRule(c.db(), PlainRule(), in, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(row(other).value("RuleName").toString(), u"Other"_qs);
    EXPECT_EQ(ruleCount(), 1);
    EXPECT_FALSE(LoadRuleForEdit(c.db(), other + 100));
}

TEST_F(SaveRuleTest, LoadReadsNullsAndAnnounceType)
{
    // AnnounceType 6 has new DX in it but not tone, while AnnounceTone says 1: the two disagree,
    // which shows the one the loader goes by. AndOr and CopyFolder are not given at all.
    const qint64 id = addRule({{"RuleName", "R"},
                               {"AnnounceType", 6},
                               {"AnnounceTone", 1},
                               {"AnnounceDestination", QVariant()},
                               {"AudioFile", QVariant()},
                               {"Used0", 1},
                               {"Action14", 1},
                               {"MoveFolder", "Rare"},
                               {"priority", 7}});
    velorin::DbConnection c(spotList());
    const auto r = LoadRuleForEdit(c.db(), id);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->state.EditAnnounceTone); // AnnounceType wins
    EXPECT_TRUE(r->state.EditAnnounceNewDX);
    EXPECT_FALSE(r->state.EditAnnouncePopup);
    // A null number opens as 0 and a null path as an empty text. A folder that was not given opens
    // as "specified folder", the text SaveRule stores for a new rule.
    EXPECT_EQ(r->state.EditAnnounceDestination, 0);
    EXPECT_EQ(r->state.EditAudioFile, QString());
    EXPECT_EQ(r->state.EditMoveFolder, u"Rare"_qs);
    EXPECT_EQ(r->state.EditCopyFolder, u"specified folder"_qs);
    EXPECT_EQ(r->state.EditPriority, 7);
    EXPECT_FALSE(r->andOr); // Null reads as Or
    EXPECT_EQ(r->conditionUsed[0], QVariant(true));
    EXPECT_EQ(r->actionUsed[14], QVariant(true));
}

// A number past its column's size opens as nothing set, not as the small
// value its low bits make (which a save would then store as the rule's).
TEST_F(SaveRuleTest, NumbersPastTheirColumnsOpenAsZero)
{
    // Each reader widens its field to qint64, so one table serves fields of different types. The
    // readers capture nothing, which lets them be plain function pointers.
    struct Case
    {
        const char *column;
        QVariant stored;
        qint64 (*read)(const RuleEditState &);
        qint64 opened;
    } const cases[] = {
        {"priority", 7, [](const RuleEditState &s) { return qint64(s.EditPriority); }, 7},
        {"priority", 65541, [](const RuleEditState &s) { return qint64(s.EditPriority); }, 0},
        {"ColorNumber", 4294967551LL,
         [](const RuleEditState &s) { return qint64(s.EditColorNumber); }, 0},
        {"ForeColorNumber", 255,
         [](const RuleEditState &s) { return qint64(s.EditForeColorNumber); }, 255},
        {"ForeColorNumber", -4294967041LL,
         [](const RuleEditState &s) { return qint64(s.EditForeColorNumber); }, 0},
        {"PinStyle", 4294967298LL, [](const RuleEditState &s) { return qint64(s.EditPinStyle); },
         0},
        {"AnnounceDestination", 4294967297LL,
         [](const RuleEditState &s) { return qint64(s.EditAnnounceDestination); }, 0},
        {"AnnounceType", 65538, [](const RuleEditState &s) { return qint64(s.EditAnnounceNewDX); },
         0},
        {"AnnounceType", 2, [](const RuleEditState &s) { return qint64(s.EditAnnounceNewDX); }, 1},
    };
    velorin::DbConnection c(spotList());
    // The large values would look plausible if cut: 65541 is 65536 + 5 and would open as priority
    // 5; 4294967551 is 2^32 + 255 and -4294967041 is 255 - 2^32, both 255 in their low 32 bits.
    // AnnounceType 65538 is 65536 + 2 and would switch new DX on.
    for (const Case &k : cases) {
        const qint64 id = addRule({{"RuleName", "R"}, {QLatin1String(k.column), k.stored}});
        const auto r = LoadRuleForEdit(c.db(), id);
        ASSERT_TRUE(r) << k.column;
        EXPECT_EQ(k.read(r->state), k.opened)
            << k.column << " " << k.stored.toString().toStdString();
    }
}

TEST_F(SaveRuleTest, OlderTablesGetTheLaterConditionsLinkTexts)
{
    // A table from before conditions 11 to 13: rebuilt at start-up.
    exec(spotList(), QStringLiteral("DROP TABLE response"));
    // The columns come from the current layout less six names, so the old table follows the layout
    // when other columns are added.
    QStringList defs;
    for (const auto &col : velorin::spots::ResponseLayout()) {
        const QString name = QLatin1String(col.name);
        static const QStringList later = {u"Condition11"_qs, u"Used11"_qs,      u"Condition12"_qs,
                                          u"Used12"_qs,      u"Condition13"_qs, u"Used13"_qs};
        if (later.contains(name))
            continue;
        defs << name + QLatin1Char(' ') + QLatin1String(col.type);
    }
    exec(spotList(), QStringLiteral("CREATE TABLE response (%1)").arg(defs.join(',')));
    const qint64 id = addRule({{"RuleName", "Old"}, {"AnnounceDestination", 1}});
    // The second pass finds the columns already there and has to succeed as well, leaving the row
    // as it is.
    for (int pass = 0; pass < 2; ++pass)
        ASSERT_TRUE(velorin::spots::MigrateRuleTables(spotList()));
    const QVariantHash v = row(id);
    // The row is older than these columns, so the texts come from the migration. For condition 13
    // it is "a specified distance", not the "a distance" that PlainRule carries.
    EXPECT_EQ(v.value("Condition11").toString(), u"a specified continent"_qs);
    EXPECT_EQ(v.value("Condition12").toString(), u"a specified band"_qs);
    EXPECT_EQ(v.value("Condition13").toString(), u"a specified distance"_qs);
    EXPECT_EQ(v.value("AnnounceDestination").toInt(), 1);
}
