/*
 * Checks the rules for logging styles at two levels. The plain tests call functions that need no
 * database: name checks, conversion of default values, building the field table and locking its
 * cells. The fixture tests run against a logbook file created for each test, where they write
 * style rows, read them back and compare the stored columns, including which ones stay null. Two
 * rules link the levels: a default typed as text is stored in a converted form, and the built-in
 * all-fields style is both the source for new styles and the fallback for logs whose style is
 * deleted.
 */
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/logcompanions/logstyle/logstylerecord.h"
#include "testsupport/tempfolder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

// A null problem text means the name is accepted. Blanks pass because the name is not trimmed
// before the empty check, and an accented letter is refused like punctuation, so only unaccented
// letters count.
TEST(StyleNameRules, LettersDigitsAndBlanksOnly)
{
    const QString punctuation = QStringLiteral("Style name must not contain punctuation marks.");
    const struct
    {
        const char *name;
        QString problem;
    } cases[] = {
        {"Contest 2", {}},          {"   ", {}}, // blanks only are a name
        {"all fields", {}},         {"", QStringLiteral("Please enter a new style name.")},
        {"Contest-2", punctuation}, {"Contest_2", punctuation},
        {"O'Brien", punctuation},   {"Caf\xc3\xa9", punctuation},
    };
    // fromUtf8 turns the two bytes c3 a9 into one accented letter. A hex escape swallows all hex
    // digits that follow it, so text added after such a byte needs its own string literal.
    for (const auto &c : cases)
        EXPECT_EQ(StyleNameProblem(QString::fromUtf8(c.name)), c.problem) << c.name;
}

// Field names match in any case, and so does the word yes, but nothing shorter counts: "y" is
// stored as 0. An empty comment converts to one blank rather than an empty text.
TEST(StyleDefaults, ExportFlagAndYlAreYesOrNo)
{
    EXPECT_EQ(StoredDefault(QStringLiteral("export_flag"), QStringLiteral("YES")), QVariant(1));
    EXPECT_EQ(StoredDefault(QStringLiteral("Export_Flag"), QStringLiteral("y")), QVariant(0));
    EXPECT_EQ(StoredDefault(QStringLiteral("YL"), QStringLiteral("yes")), QVariant(1));
    EXPECT_EQ(StoredDefault(QStringLiteral("Comment"), QString()), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(StoredDefault(QStringLiteral("mode"), QStringLiteral("CW")),
              QVariant(QStringLiteral("CW")));
    EXPECT_EQ(ShownDefault(QStringLiteral("export_flag"), QVariant(1)), QStringLiteral("Yes"));
    // A null value reads as No, so a style that never set the flag shows the same text as one that
    // stores 0.
    EXPECT_EQ(ShownDefault(QStringLiteral("export_flag"), QVariant()), QStringLiteral("No"));
    EXPECT_EQ(ShownDefault(QStringLiteral("yl"), QVariant(true)), QStringLiteral("Yes"));
}

TEST(StyleTable, RowsFollowTheGridWithTheCommentLast)
{
    // The last number is the column's place in the view and the flag before it says whether the
    // grid shows it. Sorting by place gives Date, Call, Export?, date_time, Photo; date_time gets
    // no row, which leaves four plus the closing Comment row.
    const QList<GridColumnInfo> columns{
        {QStringLiteral("Call"), QStringLiteral("call"), true, 1},
        {QStringLiteral("date_time"), QString(), true, 3},
        {QStringLiteral("Date"), QString(), true, 0},
        {QStringLiteral("Export?"), QStringLiteral("export_flag"), false, 2},
        {QStringLiteral("Photo"), QString(), true, 4},
    };
    // Keys are in lower case and built from the field name plus show, line or dupe. The comment
    // alone also takes its grid flag from here, under gridcommentshow; the other rows take theirs
    // from the column.
    const QVariantMap row{{"callshow", true},        {"callline", 2},           {"calldupe", true},
                          {"date_startshow", false}, {"export_flag", 1},        {"comment", "hi"},
                          {"commentshow", true},     {"gridcommentshow", false}};
    const QList<StyleFieldRow> t = BuildStyleTable(columns, row);
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t[0].caption, QStringLiteral("Date"));
    EXPECT_EQ(t[0].field, QStringLiteral("Date_Start"));
    // The index is the position in the list passed in, not the place in the view: Date comes first
    // in the table but is entry 2 of the input.
    EXPECT_EQ(t[0].index, 2);
    EXPECT_EQ(t[1].caption, QStringLiteral("Call"));
    EXPECT_TRUE(t[1].edit);
    EXPECT_EQ(t[1].line, 2);
    EXPECT_TRUE(t[1].dupe);
    EXPECT_EQ(t[2].defaultText, QStringLiteral("Yes"));
    EXPECT_FALSE(t[2].grid);
    EXPECT_TRUE(t[3].field.isEmpty()); // Photo: no field, no values
    EXPECT_FALSE(t[3].edit);
    EXPECT_EQ(t[4].caption, QStringLiteral("Comment"));
    EXPECT_EQ(t[4].index, kCommentRowIndex);
    EXPECT_EQ(t[4].defaultText, QStringLiteral("hi"));
    EXPECT_TRUE(t[4].edit);
    EXPECT_FALSE(t[4].grid);
}

// A lock depends on caption and column together: column 2 is open for Mode but locked for Call,
// and Photo is locked in column 4 while its column 3 stays open.
TEST(StyleCells, RulesLockTheCellsTheyName)
{
    EXPECT_TRUE(StyleCellEditable(QStringLiteral("Mode"), 2));
    EXPECT_FALSE(StyleCellEditable(QStringLiteral("Call"), 2));
    EXPECT_FALSE(StyleCellEditable(QStringLiteral("DXCC Band"), 3));
    EXPECT_FALSE(StyleCellEditable(QStringLiteral("Photo"), 4));
    EXPECT_TRUE(StyleCellEditable(QStringLiteral("Photo"), 3));
    EXPECT_TRUE(StyleCellEditable(QStringLiteral("Ten Ten"), 5));
    EXPECT_FALSE(StyleCellEditable(QStringLiteral("Ten Ten"), 6));
    EXPECT_TRUE(StyleCellEditable(QStringLiteral("TX Pwr"), 6));
}

// GoogleTest builds a new fixture object for each test, so rows written by one test are not seen
// by another.
class StyleRowsTest : public ::testing::Test
{
protected:
    // The path has to be set before the logbook is created. A fatal failure here makes GoogleTest
    // skip the test body.
    void SetUp() override
    {
        path = tmp.file(QStringLiteral("Logbook.db"));
        ASSERT_TRUE(CreateEmptyLogbook(path));
    }

    QVariant value(const QString &sql, const QVariantList &binds = {}) const
    {
        return Scalar(path, sql, binds);
    }

    // A failed ASSERT leaves only this helper, so the calling test goes on after the failure is
    // recorded. ASSERT also requires the function to return void.
    void exec(const QString &sql, const QVariantList &binds = {}) const
    {
        ASSERT_TRUE(RunStatement(path, sql, binds)) << sql.toStdString();
    }

    TempFolder tmp;
    QString path;
};

TEST_F(StyleRowsTest, NewStyleIsACopyOfAllFields)
{
    QString error;
    ASSERT_TRUE(StartNewStyleRow(path, &error)) << error.toStdString();
    // A second start replaces the first copy.
    ASSERT_TRUE(StartNewStyleRow(path, &error)) << error.toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM LogConfig WHERE style_name = ?"), {kNewStyle}),
        QVariant(1));
    // The style name is the one column that must differ. It is taken out of both maps, and
    // comparing what remains covers each other column without naming it, so columns added to the
    // table later are checked too.
    const QVariantMap all = *FindStyleRow(path, kAllFieldsStyle);
    QVariantMap copy = *FindStyleRow(path, kNewStyle);
    EXPECT_EQ(copy.take(QStringLiteral("style_name")), QVariant(kNewStyle));
    QVariantMap rest = all;
    rest.remove(QStringLiteral("style_name"));
    EXPECT_EQ(copy, rest);
    ASSERT_TRUE(DropNewStyleRows(path, &error));
    EXPECT_FALSE(FindStyleRow(path, kNewStyle));
}

// A number field given a text that names no number keeps no value.
TEST_F(StyleRowsTest, ANumberFieldTakesNoTextThatIsNoNumber)
{
    const QString name = QStringLiteral("Numbers");
    QString error;
    ASSERT_TRUE(EnsureStyleRow(path, name, &error)) << error.toStdString();
    for (const char *text : {"291abc", "nan", "inf", "-inf"}) {
        StyleFieldRow dxcc;
        dxcc.caption = QStringLiteral("DXCC Num");
        dxcc.field = QStringLiteral("dxcc");
        dxcc.defaultText = QLatin1String(text);
        ASSERT_TRUE(WriteStyleRow(path, name, {dxcc}, StyleLookSettings{}, &error))
            << error.toStdString();
        EXPECT_TRUE(FindStyleRow(path, name)->value("dxcc").isNull()) << text;
    }
}

TEST_F(StyleRowsTest, WritesTheTableAndTheLookInOneRow)
{
    // The apostrophes check that the name reaches the database intact. StyleNameProblem would
    // refuse this name, but the row functions do not apply that rule.
    const QString name = QStringLiteral("O'Hara's");
    QString error;
    ASSERT_TRUE(EnsureStyleRow(path, name, &error)) << error.toStdString();
    QList<StyleFieldRow> table;
    StyleFieldRow mode;
    mode.caption = QStringLiteral("Mode");
    mode.field = QStringLiteral("mode");
    mode.defaultText = QStringLiteral("CW");
    mode.edit = true;
    mode.line = 3;
    mode.dupe = true;
    StyleFieldRow exportFlag;
    exportFlag.caption = QStringLiteral("Export?");
    exportFlag.field = QStringLiteral("export_flag");
    exportFlag.defaultText = QStringLiteral("YES");
    StyleFieldRow dxcc; // a number field given letters keeps its value
    dxcc.caption = QStringLiteral("DXCC Num");
    dxcc.field = QStringLiteral("dxcc");
    dxcc.defaultText = QStringLiteral("291abc");
    StyleFieldRow comment;
    comment.caption = comment.field = QStringLiteral("Comment");
    comment.index = kCommentRowIndex;
    comment.grid = true;
    // Later steps change rows by position: table[1] is the export flag and table[3] the comment,
    // so a row added here must go at the end or those indexes must change.
    table << mode << exportFlag << dxcc << comment;
    StyleLookSettings look;
    look.editColor = 0x00FF00;
    look.labelAbove = true;
    look.flagView = true;
    look.gridFore = 0x80;
    ASSERT_TRUE(WriteStyleRow(path, name, table, look, &error)) << error.toStdString();
    const QVariantMap row = *FindStyleRow(path, name);
    EXPECT_EQ(row.value("mode").toString(), QStringLiteral("CW"));
    EXPECT_EQ(row.value("modeshow").toInt(), 1);
    EXPECT_EQ(row.value("modeline").toInt(), 3);
    EXPECT_EQ(row.value("modedupe").toInt(), 1);
    EXPECT_EQ(row.value("export_flag").toInt(), 1);
    EXPECT_TRUE(row.value("dxcc").isNull());
    EXPECT_TRUE(row.value("comment").isNull()); // empty stays empty
    EXPECT_EQ(row.value("gridcommentshow").toInt(), 1);
    EXPECT_EQ(row.value("editcolor").toInt(), 0x00FF00);
    EXPECT_EQ(row.value("labelabove").toInt(), 1);
    EXPECT_EQ(row.value("flagview").toInt(), 1);
    // The look never sets this one. toInt reads a null as 0, and the isNull check near the end of
    // the test shows that the column really is null.
    EXPECT_EQ(row.value("imageview").toInt(), 0);
    EXPECT_EQ(row.value("gridfore").toInt(), 0x80);
    // "y" is no "yes".
    table[1].defaultText = QStringLiteral("y");
    ASSERT_TRUE(WriteStyleRow(path, name, table, look, &error));
    EXPECT_EQ(FindStyleRow(path, name)->value("export_flag").toInt(), 0);
    // A comment that held text and is emptied is stored as one blank.
    table[3].defaultText = QStringLiteral("tnx");
    ASSERT_TRUE(WriteStyleRow(path, name, table, look, &error));
    // The result depends on what the row already holds: the same empty text left the column null
    // on the first write, but gives one blank now that "tnx" is stored.
    table[3].defaultText.clear();
    ASSERT_TRUE(WriteStyleRow(path, name, table, look, &error));
    EXPECT_EQ(FindStyleRow(path, name)->value("comment").toString(), QStringLiteral(" "));
    // The empty cells of a style stay empty when nothing gives them a value:
    // no line is no line 0, and an unset label place stays unset.
    const QVariantMap before = *FindStyleRow(path, name);
    for (StyleFieldRow &r : table)
        r.line.reset();
    look.labelAbove.reset();
    ASSERT_TRUE(WriteStyleRow(path, name, table, look, &error));
    const QVariantMap after = *FindStyleRow(path, name);
    EXPECT_TRUE(after.value("modeline").isNull());
    EXPECT_TRUE(after.value("export_flagline").isNull());
    EXPECT_TRUE(after.value("labelabove").isNull());
    EXPECT_TRUE(after.value("imageview").isNull());
    EXPECT_EQ(after.value("editcolor"), before.value("editcolor"));
    // A style without a row is not written.
    EXPECT_FALSE(WriteStyleRow(path, QStringLiteral("Nowhere"), table, look, &error));
}

TEST_F(StyleRowsTest, DeletingMovesItsLogsToAllFields)
{
    QString error;
    ASSERT_TRUE(EnsureStyleRow(path, QStringLiteral("Contest"), &error));
    for (const char *log : {"Field Day", "Sprint", "Test"})
        exec(QStringLiteral("INSERT INTO LogList (Log_Name, log_style) VALUES (?, ?)"),
             {QLatin1String(log), QStringLiteral("Contest")});
    // The lower-case spelling must still count as the deleted style, otherwise this log would keep
    // naming a style that has no row.
    exec(QStringLiteral("UPDATE LogList SET log_style = 'contest' WHERE Log_Name = 'Test'"));
    // A log with another style, to show that the deletion moves only the logs that used the
    // deleted one.
    exec(QStringLiteral("INSERT INTO LogList (Log_Name, log_style) VALUES ('Other', 'Ragchew')"));
    ASSERT_TRUE(DeleteStyleRow(path, QStringLiteral("Contest"), &error)) << error.toStdString();
    EXPECT_FALSE(FindStyleRow(path, QStringLiteral("Contest")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LogList WHERE log_style = ?"),
                    {kAllFieldsStyle}),
              QVariant(4)); // Main and the three
    EXPECT_EQ(value(QStringLiteral("SELECT log_style FROM LogList WHERE Log_Name = 'Other'")),
              QVariant(QStringLiteral("Ragchew")));
    // The built-in style stays, in any spelling.
    EXPECT_FALSE(DeleteStyleRow(path, QStringLiteral("all fields"), &error));
    // The message carries the built-in spelling, not the lower-case one passed in.
    EXPECT_EQ(error, QStringLiteral("'All Fields' style cannot be deleted."));
    EXPECT_TRUE(FindStyleRow(path, kAllFieldsStyle));
}

} // namespace
} // namespace velorin::testing
