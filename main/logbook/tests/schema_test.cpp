/*
 * Runs the schema functions against real SQLite files and checks what they leave behind: columns,
 * rows, indexes, trace lines and return values. Each test builds its files in a TempFolder of its
 * own, so no database passes from one test to another. The older layouts come from MakeOldLogbook
 * or from short CREATE TABLE statements. A typical test takes a snapshot with Dump or Schema, runs
 * the upgrade, and compares, often after a second run that must change nothing. The process-wide
 * state the tests touch is the globals, which the trace test sets and puts back, and a named Qt
 * connection, which the locked spot list test removes again.
 */
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/logbook/tests/dbtestutil.h"
#include "testsupport/tempfolder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::Column;
using velorin::testing::Exec;
using velorin::testing::Scalar;

namespace {

// A logbook of an older layout: no YL, live_audio, notes, styles' view
// flags; state and qsl_address of other sizes.
void MakeOldLogbook(const QString &path)
{
    // ASSERT_TRUE leaves just this helper, not the calling test, so after a failure here the test
    // still runs on and its later checks fail too. The rows are chosen for the copy a resize
    // makes: one has a NULL address and a comment with a quote in it. The column order matters as
    // well, since a later test finds state at index 3.
    ASSERT_TRUE(Exec(
        path,
        {
            QStringLiteral(
                "CREATE TABLE MainLog (id INTEGER PRIMARY KEY AUTOINCREMENT, log_name VARCHAR(50), "
                "call VARCHAR(20), state VARCHAR(30), qsl_address VARCHAR(100), qsl_sent "
                "VARCHAR(10), "
                "qsl_received VARCHAR(10), amplifier VARCHAR(50), comment LONGTEXT)"),
            QStringLiteral("CREATE TABLE LogList (Log_Name VARCHAR(50), Comment VARCHAR(255), "
                           "log_style VARCHAR(50))"),
            QStringLiteral("CREATE TABLE LogConfig (style_name VARCHAR(50), qsl_sent VARCHAR(10), "
                           "qsl_received VARCHAR(10))"),
            QStringLiteral(
                "INSERT INTO MainLog (log_name, call, state, qsl_address, comment) VALUES "
                "('Main', 'K1ABC', 'CT', '1 Main St', 'first'), ('DX', 'DL1XYZ', 'BY', NULL, "
                "'it''s')"),
            QStringLiteral("INSERT INTO LogList (Log_Name) VALUES ('Main'), ('DX')"),
        }));
}

// Gives one text line per contact, such as "2|DX|DL1XYZ|BY|-|it's" for the second row of the old
// logbook. Columns are read by name, so a column that moves to the end does not change the result,
// while a lost or altered value does. In SQLite, joining with NULL gives NULL; qsl_address alone
// is guarded, so a NULL in another of these columns blanks the whole line.
QString Dump(const QString &path)
{
    return Column(path, QStringLiteral(
                            "SELECT id || '|' || log_name || '|' || call || '|' || state || '|' || "
                            "IFNULL(qsl_address, '-') || '|' || comment FROM MainLog ORDER BY id"))
        .join(QLatin1Char('\n'));
}

// Joins the stored SQL of the tables, indexes and views. Sorting by name keeps the text
// independent of the order in which they were made, so two equal results mean the same
// definitions.
QString Schema(const QString &path)
{
    return Column(path, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"))
        .join(QLatin1Char('\n'));
}

} // namespace

// Runs the three start steps twice over one old logbook. The first run must add what is missing
// without touching the rows; the second must find nothing to do.
TEST(LogbookUpgrade, OlderLogbookGainsColumnsAndKeepsRowsAndSecondRunChangesNothing)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Logbook.db"));
    MakeOldLogbook(path);
    const QString before = Dump(path);

    UpdateLogbookFields(path);
    CreateAward(path);
    CreateTextTable(path);

    // Dump names its columns, so the added ones stay out of the comparison and just the old values
    // count.
    EXPECT_EQ(Dump(path), before);
    // Gives the names as the table declares them. The contains() checks below respect case, so a
    // column added as "yl" would not pass for "YL".
    const auto names = [&](const char *table) {
        QStringList out;
        for (const ColumnInfo &c : TableColumns(path, QLatin1String(table)))
            out << c.name;
        return out;
    };
    for (const char *c : {"live_audio", "YL"})
        EXPECT_TRUE(names("MainLog").contains(QLatin1String(c))) << c;
    for (const char *c : {"Notes", "Notes1", "Notes2", "MixWPath", "LogCall", "LogName", "AllLogs",
                          "NotesLab", "Notes1Lab", "Notes2Lab"})
        EXPECT_TRUE(names("LogList").contains(QLatin1String(c))) << c;
    for (const char *c :
         {"ImageView", "FlagView", "AudioView", "GridOdd", "YL", "YLShow", "YLLine"})
        EXPECT_TRUE(names("LogConfig").contains(QLatin1String(c))) << c;
    // Resized columns keep their values and go to the end.
    const QList<ColumnInfo> mainLog = TableColumns(path, QStringLiteral("MainLog"));
    // state began as the fourth column. Being last now shows it was written anew, and after
    // live_audio and YL were appended, since a later addition would stand behind it.
    EXPECT_EQ(mainLog.last().name, QStringLiteral("state"));
    EXPECT_EQ(DeclaredSize(mainLog.last().declaration), 3);
    // The declared size went from 30 to 3, and the value has to come through the copy.
    EXPECT_EQ(
        Scalar(path, QStringLiteral("SELECT state FROM MainLog WHERE call = 'DL1XYZ'")).toString(),
        QStringLiteral("BY"));
    // The award table appears now with its log_name: the award windows
    // store and read it in this run already.
    EXPECT_TRUE(names("AwardLink").contains(QStringLiteral("log_name")));

    // Both snapshots are taken after the first run, because that run is expected to change the
    // schema. From here on a difference can come only from the second run.
    const QString schema = Schema(path);
    const QString rows = Dump(path);
    UpdateLogbookFields(path);
    CreateAward(path);
    CreateTextTable(path);
    EXPECT_EQ(Schema(path), schema);
    EXPECT_EQ(Dump(path), rows);
    // The resize uses a work table called temp; one left behind would show here.
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'temp'"))
                  .toInt(),
              0);
}

// The built-in style written over with line 0 everywhere gets its built-in
// arrangement back; a style with real lines, or another style, is left alone.
TEST(LogbookUpgrade, BuiltInStyleWithEveryLineZeroGetsItsArrangementBack)
{
    // The style name is matched without regard to case, as the second row shows. That row also
    // leaves his_nameLine unset and is still restored, so a line that is not given does not count
    // as a real one. A single line above 0, such as bandLine = 2, is enough to keep the style as
    // it is.
    const struct
    {
        const char *style;
        const char *setLines;
        bool restored;
    } cases[] = {
        {"All Fields", "callLine = 0, bandLine = 0, his_nameLine = 0", true},
        {"all fields", "callLine = 0, bandLine = 0", true},
        {"All Fields", "callLine = 0, bandLine = 2", false},
        {"All Fields", "", false}, // as shipped: no line given
        {"Contest", "callLine = 0, bandLine = 0", false},
    };
    // A new folder and logbook for each case, so a style restored in one case cannot affect the
    // next.
    for (const auto &c : cases) {
        velorin::testing::TempFolder dir;
        const QString path = dir.file(QStringLiteral("Logbook.db"));
        ASSERT_TRUE(CreateEmptyLogbook(path));
        // There is no WHERE, so the new name reaches every row of LogConfig and the case does not
        // depend on how many styles a new logbook holds.
        QStringList statements{
            QStringLiteral("UPDATE LogConfig SET style_name = '%1'").arg(QLatin1String(c.style))};
        // An empty setLines adds no statement; "UPDATE LogConfig SET" with nothing after it would
        // be a syntax error and fail the Exec.
        if (*c.setLines)
            statements << QStringLiteral("UPDATE LogConfig SET %1").arg(QLatin1String(c.setLines));
        ASSERT_TRUE(Exec(path, statements));
        // Read before the upgrade, because the cases that are left alone are judged against this
        // value. It is 0 where the case set it and whatever the new logbook holds where it did
        // not.
        const QVariant call = Scalar(path, QStringLiteral("SELECT callLine FROM LogConfig"));
        UpdateLogbookFields(path);
        const QVariant after = Scalar(path, QStringLiteral("SELECT callLine FROM LogConfig"));
        const QVariant band = Scalar(path, QStringLiteral("SELECT bandLine FROM LogConfig"));
        if (c.restored) {
            // Restored means the line columns are NULL again, not some other number: the built-in
            // arrangement is the state with no line given.
            EXPECT_TRUE(after.isNull() && band.isNull()) << c.style << ": " << c.setLines;
        } else {
            EXPECT_EQ(after, call) << c.style << ": " << c.setLines;
        }
    }
}

// The return value answers "was a column added", not "is the column there": an existing column
// gives false just as a missing table or a missing file does. A caller cannot tell these apart
// from the result alone.
TEST(LogbookUpgrade, AddTableFieldReportsOnlyRealAdditions)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("x.db"));
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE TABLE t (a VARCHAR(10))")}));
    EXPECT_TRUE(AddTableField(path, QStringLiteral("t"), QStringLiteral("b"), TypeText, 20));
    // SQLite compares table and column names without regard to case, so "T" and "B" name the
    // column just made. Comparing with case here would lead to an ALTER TABLE that SQLite refuses
    // as a duplicate.
    EXPECT_FALSE(AddTableField(path, QStringLiteral("T"), QStringLiteral("B"), TypeText, 20));
    EXPECT_FALSE(AddTableField(path, QStringLiteral("missing"), QStringLiteral("b"), TypeLong, 0));
    EXPECT_FALSE(AddTableField(dir.file(QStringLiteral("none.db")), QStringLiteral("t"),
                               QStringLiteral("c"), TypeLong, 0));
    // The size argument ends up in the declaration, and the refused calls in between left both the
    // size and the last place of the column as they were.
    EXPECT_EQ(DeclaredSize(TableColumns(path, QStringLiteral("t")).last().declaration), 20);
}

// An upgrade is one transaction: nothing shows before its end, and a step
// that fails (a column change the table refuses) leaves the others.
TEST(LogbookUpgrade, UpgradeRunIsOneTransactionAndFailedStepLeavesOthers)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("x.db"));
    // The view over b is what makes the resize below fail, while additions to the same table still
    // work.
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE TABLE t (a VARCHAR(10), b VARCHAR(10))"),
                            QStringLiteral("CREATE VIEW tv AS SELECT b FROM t")}));
    {
        // The inner block is the transaction: it is stored when this object goes out of scope. The
        // final checks therefore have to stand after the closing brace.
        SchemaUpgrade u(path);
        EXPECT_TRUE(u.addField(QStringLiteral("t"), QStringLiteral("c"), TypeLong, 0));
        // A column a view reads cannot be dropped, so it cannot be resized.
        EXPECT_FALSE(u.alterField(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("TEXT"),
                                  QStringLiteral("40")));
        // Comes after the failed step on purpose. It succeeds only if that failure undid its own
        // work and left the surrounding transaction usable.
        EXPECT_TRUE(u.addField(QStringLiteral("t"), QStringLiteral("d"), TypeText, 5));
        // Reads the file apart from the running upgrade and so sees the stored state, still a and
        // b, although c and d have already been reported as added.
        EXPECT_EQ(TableColumns(path, QStringLiteral("t")).size(), 2);
    }
    const QList<ColumnInfo> after = TableColumns(path, QStringLiteral("t"));
    ASSERT_EQ(after.size(), 4);
    // b keeps its place at index 1 and its size of 10. A resize that had gone through would have
    // moved it to the end, behind c and d.
    EXPECT_EQ(after[1].name, QStringLiteral("b"));
    EXPECT_EQ(DeclaredSize(after[1].declaration), 10);
    EXPECT_EQ(after[3].name, QStringLiteral("d"));
}

// Calls AddTableField for a column that already exists, at one position on either side of the
// limit. With 75 columns counted from 0, position 10 stays where it is, while 69 is moved to index
// 74 and declared INTEGER.
TEST(LogbookUpgrade, AnnounceDestinationBeyondPosition63MovesToEndWithValues)
{
    velorin::testing::TempFolder dir;
    for (const int position : {10, 69}) {
        const QString path = dir.file(QStringLiteral("rules%1.db").arg(position));
        QStringList cols;
        // The filler columns take their number from their position, so c10 or c69 is the one
        // missing. c0 is there in both rounds, which the INSERT below needs.
        for (int i = 0; i < 75; ++i)
            cols << (i == position ? QStringLiteral("AnnounceDestination VARCHAR(20)")
                                   : QStringLiteral("c%1 INTEGER").arg(i));
        ASSERT_TRUE(Exec(
            path,
            {QStringLiteral("CREATE TABLE response (%1)").arg(cols.join(QLatin1Char(','))),
             QStringLiteral("INSERT INTO response (AnnounceDestination, c0) VALUES ('3', 1)")}));
        // The result is not checked here: the column exists in both rounds, and what counts is
        // where it stands afterwards.
        AddTableField(path, QStringLiteral("response"), QStringLiteral("AnnounceDestination"),
                      TypeLong, 0);
        const QList<ColumnInfo> after = TableColumns(path, QStringLiteral("response"));
        // Still 75: the column was moved, not added a second time beside the old one.
        ASSERT_EQ(after.size(), 75);
        if (position >= 63) {
            EXPECT_EQ(after.last().name, QStringLiteral("AnnounceDestination"));
            EXPECT_EQ(after.last().declaration, QStringLiteral("INTEGER"));
        } else {
            EXPECT_EQ(after[position].name, QStringLiteral("AnnounceDestination"));
        }
        // Stored as the text '3' and read back as a number, so the check holds for the unchanged
        // VARCHAR column as well as for the new INTEGER one.
        EXPECT_EQ(Scalar(path, QStringLiteral("SELECT AnnounceDestination FROM response")).toInt(),
                  3);
    }
}

// A start over a rule table already in today's layout (the rule columns,
// then the later additions with AnnounceDestination last, beyond position
// 63) leaves it as it is: a rebuild of the table at every start cost a sync
// to disk before the main window could show.
TEST(LogbookUpgrade, AStartOverTodaysRuleTableRebuildsNothing)
{
    velorin::testing::TempFolder dir;
    const QString spots = dir.file(QStringLiteral("SpotList.db"));
    QStringList cols;
    // c0 to c61 fill positions 0 to 61, so the first run puts its additions right behind them.
    for (int i = 0; i < 62; ++i)
        cols << QStringLiteral("c%1 INTEGER").arg(i);
    ASSERT_TRUE(Exec(spots, {QStringLiteral("CREATE TABLE response (%1)").arg(cols.join(u',')),
                             QStringLiteral("CREATE TABLE spots (dx VARCHAR(20))"),
                             QStringLiteral("CREATE TABLE tempspot (dx VARCHAR(20))"),
                             QStringLiteral("INSERT INTO response (c0) VALUES (1)")}));
    // The first start adds the missing columns and brings the table to today's layout; the
    // measured start is the second one further down.
    FillNewConditions(spots, UpdateDatabaseFields(spots, QString()));
    ASSERT_TRUE(Exec(spots, {QStringLiteral("UPDATE response SET AnnounceDestination = 5")}));
    const QList<ColumnInfo> layout = TableColumns(spots, QStringLiteral("response"));
    // At least 64 columns with AnnounceDestination last puts it at index 63 or later, the range in
    // which the previous test sees a move. Without this the test could pass without reaching the
    // case it is about.
    ASSERT_GE(layout.size(), 64);
    ASSERT_EQ(layout.last().name, QStringLiteral("AnnounceDestination"));
    // SQLite raises schema_version whenever the schema changes, so an equal number after the next
    // start proves that no table was altered, dropped or made. Comparing columns alone would miss
    // a rebuild that ends in the same layout.
    const int version = Scalar(spots, QStringLiteral("PRAGMA schema_version")).toInt();

    FillNewConditions(spots, UpdateDatabaseFields(spots, QString()));

    EXPECT_EQ(Scalar(spots, QStringLiteral("PRAGMA schema_version")).toInt(), version);
    EXPECT_EQ(TableColumns(spots, QStringLiteral("response")).size(), layout.size());
    EXPECT_EQ(Scalar(spots, QStringLiteral("SELECT AnnounceDestination FROM response")).toInt(), 5);
}

// The flags of DatabaseFieldsResult carry the news from the first step to the second:
// FillNewConditions writes its default text just for conditions whose column was added in this
// run.
TEST(LogbookUpgrade, SpotListAdditionsReportNewConditionsAndFillRules)
{
    velorin::testing::TempFolder dir;
    const QString spots = dir.file(QStringLiteral("SpotList.db"));
    const QString logbook = dir.file(QStringLiteral("Logbook.db"));
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    ASSERT_TRUE(Exec(
        spots,
        {QStringLiteral("CREATE TABLE response (id INTEGER, Condition11 VARCHAR(50))"),
         QStringLiteral("CREATE TABLE spots (dx VARCHAR(20))"),
         QStringLiteral("CREATE TABLE tempspot (dx VARCHAR(20))"),
         QStringLiteral("INSERT INTO response (id, Condition11) VALUES (1, 'EU'), (2, NULL)")}));
    // Condition11 is already in the table, so its flag stays false while 12 and 13 are added and
    // reported.
    const DatabaseFieldsResult r = UpdateDatabaseFields(spots, logbook);
    EXPECT_FALSE(r.condition11Added);
    EXPECT_TRUE(r.condition12Added);
    EXPECT_TRUE(r.condition13Added);
    ASSERT_TRUE(FillNewConditions(spots, r));
    // Row 2 shows the rule: its Condition11 is NULL and stays so, shown as "-", because that
    // column is not new. Filling by "is NULL" instead of by the flag would change a rule that was
    // left without a continent.
    EXPECT_EQ(Column(spots, QStringLiteral("SELECT IFNULL(Condition11,'-') || '/' || Condition12 "
                                           "|| '/' || Condition13 FROM response ORDER BY id")),
              (QStringList{QStringLiteral("EU/a specified band/a specified distance"),
                           QStringLiteral("-/a specified band/a specified distance")}));
    // dx, the eleven upgrade fields and the sixteen new rule marks (qsx is
    // one of the eleven).
    EXPECT_EQ(TableColumns(spots, QStringLiteral("spots")).size(), 28);
    // dx and 21 additions, six fewer than spots gets.
    EXPECT_EQ(TableColumns(spots, QStringLiteral("tempspot")).size(), 22);
    // A second start reports nothing new, which keeps FillNewConditions from writing its defaults
    // over conditions set since.
    EXPECT_FALSE(UpdateDatabaseFields(spots, logbook).condition12Added);
}

// Another program reading the rules holds the spot list while the program
// starts: the additions cannot be stored, so no new condition is filled and
// the start goes on; the next start adds and fills them.
TEST(LogbookUpgrade, SpotListAdditionsThatCannotBeStoredReportNoNewCondition)
{
    velorin::testing::TempFolder dir;
    const QString spots = dir.file(QStringLiteral("SpotList.db"));
    const QString logbook = dir.file(QStringLiteral("Logbook.db"));
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    ASSERT_TRUE(Exec(spots, {QStringLiteral("CREATE TABLE response (id INTEGER)"),
                             QStringLiteral("CREATE TABLE spots (dx VARCHAR(20))"),
                             QStringLiteral("CREATE TABLE tempspot (dx VARCHAR(20))"),
                             QStringLiteral("INSERT INTO response (id) VALUES (1)")}));
    // Declared outside the block because the result is checked after the reader has let go.
    DatabaseFieldsResult r;
    {
        // The block ends the life of the query and the connection handle before removeDatabase,
        // which Qt requires: removing a connection still in use gives a warning and leaves its
        // queries unusable.
        QSqlDatabase reader =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        reader.setDatabaseName(spots);
        ASSERT_TRUE(reader.open());
        ASSERT_TRUE(reader.transaction());
        QSqlQuery q(reader);
        // Opening a transaction does not lock the file yet. Stepping to the first row does, and
        // the unfinished SELECT holds the read lock while the upgrade tries to store its changes.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT id FROM response")) && q.next());
        r = UpdateDatabaseFields(spots, logbook);
        // The statement has to be finished before the rollback, so that the read lock is really
        // given up for the second attempt.
        q.finish();
        reader.rollback();
        reader.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    // The flags tell what was stored, not what was tried. A flag left true here would send
    // FillNewConditions to a column that does not exist.
    EXPECT_FALSE(r.condition11Added || r.condition12Added || r.condition13Added);
    // With no flag set there is nothing to fill, and that counts as success, so the start can go
    // on.
    EXPECT_TRUE(FillNewConditions(spots, r));

    r = UpdateDatabaseFields(spots, logbook);
    EXPECT_TRUE(r.condition11Added && r.condition12Added && r.condition13Added);
    ASSERT_TRUE(FillNewConditions(spots, r));
    EXPECT_EQ(Column(spots, QStringLiteral("SELECT Condition11 FROM response")),
              QStringList{QStringLiteral("a specified continent")});
}

TEST(LogTemp, MirrorsMainLogAndKeepsIds)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Logbook.db"));
    ASSERT_TRUE(CreateEmptyLogbook(path));
    // The extra column makes MainLog differ from the LogTemp a new logbook comes with, and row 7
    // stands for leftovers that the rebuild must clear.
    ASSERT_TRUE(Exec(path, {QStringLiteral("ALTER TABLE MainLog ADD COLUMN extra VARCHAR(5)"),
                            QStringLiteral("INSERT INTO LogTemp (id, call) VALUES (7, 'OLD')")}));
    ASSERT_TRUE(RecreateLogTemp(path));
    QStringList main, temp;
    for (const ColumnInfo &c : TableColumns(path, QStringLiteral("MainLog")))
        main << c.name;
    for (const ColumnInfo &c : TableColumns(path, QStringLiteral("LogTemp")))
        temp << c.name;
    // Names and order both have to agree: the "INSERT INTO LogTemp SELECT * FROM MainLog" below
    // pairs the columns by position, so a different order would put values in the wrong fields.
    EXPECT_EQ(temp, main);
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT COUNT(*) FROM LogTemp")).toInt(), 0);
    ASSERT_TRUE(Exec(path, {QStringLiteral("INSERT INTO MainLog (call) VALUES ('K1ABC')"),
                            QStringLiteral("INSERT INTO LogTemp SELECT * FROM MainLog")}));
    // LogTemp must take the id it is given and not number the row itself, so that a row there can
    // be traced back to its contact.
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT id FROM LogTemp")),
              Scalar(path, QStringLiteral("SELECT id FROM MainLog")));
}

TEST(LogTemp, TableInUseKeepsOldRows)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Logbook.db"));
    ASSERT_TRUE(CreateEmptyLogbook(path));
    ASSERT_TRUE(Exec(path, {QStringLiteral("INSERT INTO LogTemp (id, call) VALUES (7, 'OLD')")}));
    {
        // A write lock held elsewhere: the rebuild must leave the table alone.
        DbConnection writer(path);
        QSqlQuery w(writer.db());
        // BEGIN IMMEDIATE takes the write lock at once, without a writing statement. A plain BEGIN
        // would lock nothing yet, and the rebuild would succeed.
        ASSERT_TRUE(w.exec(QStringLiteral("BEGIN IMMEDIATE")));
        EXPECT_FALSE(RecreateLogTemp(path));
        w.exec(QStringLiteral("ROLLBACK"));
    }
    // The old row is still there, so a rebuild that cannot finish does not leave the table dropped
    // or emptied.
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT call FROM LogTemp WHERE id = 7")).toString(),
              QStringLiteral("OLD"));
}

TEST(AwardTables, ExistingTablesAreLeftAloneWhateverTheirCaseAndColumns)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Logbook.db"));
    MakeOldLogbook(path);
    // The table differs from the expected one in the case of its name and has a single column. The
    // match has to ignore case, and a table that is found gets no columns added.
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE TABLE awardlink (AwardRef INTEGER)"),
                            QStringLiteral("INSERT INTO awardlink VALUES (5)")}));
    CreateAward(path);
    CreateTextTable(path);
    EXPECT_EQ(TableColumns(path, QStringLiteral("AwardLink")).size(), 1);
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT AwardRef FROM AwardLink")).toInt(), 5);
    // Finding AwardLink does not end the work early: the other tables are still made when they are
    // missing.
    for (const char *t : {"work", "work1", "works", "works1", "LogText"})
        EXPECT_FALSE(TableColumns(path, QLatin1String(t)).isEmpty()) << t;
    // An empty call is stored like any other text.
    EXPECT_TRUE(Exec(
        path,
        {QStringLiteral("INSERT INTO LogText (Call, Log_name, Text) VALUES ('', 'Main', 'x')")}));
}

// With tracing on, the trace tells each table as made and, at the next
// start, as found.
TEST(AwardTables, TraceTellsEachTableMadeThenFound)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Logbook.db"));
    MakeOldLogbook(path);
    auto trace = std::make_shared<TraceLog>();
    // Checked before the globals are touched, so a trace file that cannot be opened ends the test
    // without leaving tracing switched on for the tests after it.
    ASSERT_EQ(trace->open(dir.file(QStringLiteral("vllog.txt"))), TraceLog::OpenResult::Opened);
    Globals &g = globals();
    const bool devel = g.Devel;
    g.Devel = true;
    g.TraceFile = trace;
    // Reads the trace back while it is still open and drops what stands before the first blank of
    // each line, so "xyz Work done" gives "Work done". Lines without a blank, such as the empty
    // piece after the last line break, are skipped.
    const auto lines = [&] {
        QFile file(dir.file(QStringLiteral("vllog.txt")));
        QStringList out;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n'))
                if (const qsizetype blank = line.indexOf(' '); blank > 0)
                    out << QString::fromUtf8(line.mid(blank + 1)).trimmed();
        return out;
    };
    CreateAward(path);
    CreateTextTable(path);
    const QStringList made = lines();
    CreateAward(path);
    CreateTextTable(path);
    // The second start appends to the same trace. Skipping as many lines as the first start wrote,
    // 28 when it goes as expected, leaves those of the second.
    const QStringList found = lines().mid(made.size());
    // Put back before the comparisons, so the globals are in order whatever the checks find.
    g.Devel = devel;
    g.TraceFile.reset();

    const QString def = QStringLiteral("CreateAward Table DEF");
    const QString checked = QStringLiteral("CreateAward check complete");
    const QString opened = QStringLiteral("Work Database opened");
    // The whole list is compared, so wording, number and order of the trace lines are all fixed
    // here; a change to one of these messages needs the same change in this list. The two "opened"
    // lines in a row before the text table have no table lines of their own.
    const QStringList madeLines{QStringLiteral("Enter CreateAward"),
                                QStringLiteral("CreateAward Database opened"),
                                checked,
                                def,
                                def + QStringLiteral(" 1"),
                                def + QStringLiteral(" 2"),
                                def + QStringLiteral(" 3"),
                                def + QStringLiteral(" 4"),
                                def + QStringLiteral(" 5"),
                                QStringLiteral("CreateAward fields appended"),
                                QStringLiteral("CreateAward done"),
                                opened,
                                checked,
                                def,
                                def + QStringLiteral(" 1"),
                                QStringLiteral("Work fields appended"),
                                QStringLiteral("Work done"),
                                opened,
                                checked,
                                def,
                                def + QStringLiteral(" 1"),
                                QStringLiteral("Work1 fields appended"),
                                QStringLiteral("Work1 done"),
                                opened,
                                opened,
                                QStringLiteral("CreateTextTable entry"),
                                QStringLiteral("CreateTextTable set new"),
                                QStringLiteral("CreateTextTable fields appended")};
    EXPECT_EQ(made, madeLines);
    // A table that is found gives a single "got table" line in place of the check, definition and
    // append lines, which brings the 28 lines down to 11.
    const QStringList foundLines{QStringLiteral("Enter CreateAward"),
                                 QStringLiteral("CreateAward Database opened"),
                                 QStringLiteral("CreateAward got table"),
                                 opened,
                                 QStringLiteral("Work got table"),
                                 opened,
                                 QStringLiteral("Work1 got table"),
                                 opened,
                                 opened,
                                 QStringLiteral("CreateTextTable entry"),
                                 QStringLiteral("CreateTextTable found, exiting")};
    EXPECT_EQ(found, foundLines);
}

TEST(DatabaseFiles, TellsValidMissingForeignAndDamagedFilesApart)
{
    velorin::testing::TempFolder dir;
    const QString good = dir.file(QStringLiteral("good.db"));
    ASSERT_TRUE(CreateEmptyLogbook(good));
    QByteArray damaged = dir.readFile(QStringLiteral("good.db"));
    // Keeps 4196 bytes. The SQLite header takes the first 100, so the file still presents itself
    // as a database and the damage shows only when its pages are checked. The new logbook must be
    // larger than this, since truncate does nothing to a shorter array.
    damaged.truncate(4096 + 100); // header intact, pages cut off
    dir.writeFile(QStringLiteral("damaged.db"), damaged);
    dir.writeFile(QStringLiteral("text.db"), "Logbook exported as text");
    struct Case
    {
        const char *file;
        DatabaseFileState state;
    };
    const Case cases[] = {{"good.db", DatabaseFileState::Valid},
                          {"none.db", DatabaseFileState::Missing},
                          {"text.db", DatabaseFileState::NotSqlite},
                          {"damaged.db", DatabaseFileState::Corrupt}};
    for (const Case &c : cases) {
        EXPECT_EQ(CheckDatabaseFile(dir.file(QLatin1String(c.file))), c.state) << c.file;
    }
    // Checking a file must not change it: the foreign and the damaged file are compared byte for
    // byte with what was written.
    EXPECT_EQ(dir.readFile(QStringLiteral("text.db")), QByteArray("Logbook exported as text"));
    EXPECT_EQ(dir.readFile(QStringLiteral("damaged.db")), damaged);
    EXPECT_TRUE(IsLogbookFile(good));
    EXPECT_FALSE(IsLogbookFile(dir.file(QStringLiteral("damaged.db"))));
}

TEST(LogbookUpgrade, ResizeThatCannotBeDoneLeavesColumnAndValues)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Logbook.db"));
    MakeOldLogbook(path);
    // SQLite refuses to drop a column a view reads: the whole change is rolled back.
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE VIEW states AS SELECT state FROM MainLog")}));
    const QString before = Dump(path);
    // Calls the resize directly, outside UpdateLogbookFields, to see its own result: false, with
    // the values and the declared size as they were.
    EXPECT_FALSE(AlterTableField(path, QStringLiteral("MainLog"), QStringLiteral("state"),
                                 QStringLiteral("TEXT"), QStringLiteral("3")));
    EXPECT_EQ(Dump(path), before);
    EXPECT_EQ(DeclaredSize(TableColumns(path, QStringLiteral("MainLog"))[3].declaration), 30);
    // A column that does not exist is nothing to resize and gives true. So true means "nothing
    // failed" and not "the column now has this size".
    EXPECT_TRUE(AlterTableField(path, QStringLiteral("MainLog"), QStringLiteral("nosuchcolumn"),
                                QStringLiteral("TEXT"), QStringLiteral("3")));
}

// An index over the resized column (the logbook's own state index, made at
// an earlier start) no longer blocks the resize: the start resizes, keeps
// every value and makes the index again.
TEST(LogbookUpgrade, ResizeKeepsTheIndexesOverTheColumn)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Logbook.db"));
    MakeOldLogbook(path);
    // Two of the indexes cover state and have to be made again; by_call does not and must simply
    // survive. The COLLATE NOCASE is there to show that an index comes back with its full
    // definition and not just with its column names.
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE INDEX by_state ON MainLog (state)"),
                            QStringLiteral("CREATE INDEX by_call_state ON MainLog (call, state "
                                           "COLLATE NOCASE)"),
                            QStringLiteral("CREATE INDEX by_call ON MainLog (call)"),
                            // A work table an interrupted run of an older release left.
                            QStringLiteral("CREATE TABLE temp (id INTEGER, state VARCHAR(30))")}));
    const QString before = Dump(path);
    // The name filter keeps out the indexes the upgrade may make itself, so the lists before and
    // after hold just the three of this test.
    const QString indexes = QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'MainLog' AND name "
        "LIKE 'by_%' ORDER BY name");
    const QStringList indexSql = Column(path, indexes);
    // Without this, two empty lists would compare equal below and prove nothing.
    ASSERT_EQ(indexSql.size(), 3);

    UpdateLogbookFields(path);

    EXPECT_EQ(Dump(path), before);
    const QList<ColumnInfo> mainLog = TableColumns(path, QStringLiteral("MainLog"));
    EXPECT_EQ(mainLog.last().name, QStringLiteral("state"));
    EXPECT_EQ(DeclaredSize(mainLog.last().declaration), 3);
    EXPECT_EQ(Column(path, indexes), indexSql);
    // INDEXED BY makes SQLite fail the query if by_state is missing or cannot be used, instead of
    // quietly reading the table. Finding DL1XYZ thus shows that the index exists and holds the
    // copied rows.
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT call FROM MainLog INDEXED BY by_state WHERE "
                                          "state = 'BY'"))
                  .toString(),
              QStringLiteral("DL1XYZ"));
    // The check also compares the index entries with the table rows and answers with the single
    // word "ok" when it finds nothing wrong.
    EXPECT_EQ(Scalar(path, QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'temp'"))
                  .toInt(),
              0);
}

// A new logbook is made with every index the start ensures, so the start
// has none to build over its contacts; an older one gains them once.
TEST(LogbookIndexes, ANewLogbookHoldsThemAndAnOlderOneGainsThem)
{
    velorin::testing::TempFolder dir;
    const QString fresh = dir.file(QStringLiteral("new.db"));
    ASSERT_TRUE(CreateEmptyLogbook(fresh));
    const QString indexes = QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND name IN ('MainLog_log_start', "
        "'MainLog_call_nocase', 'MainLog_dxcc', 'MainLog_dxcc_state', 'AwardLink_AwardRef') "
        "ORDER BY name");
    // Must stay in the order of the query's ORDER BY name, because the lists are compared item by
    // item.
    const QStringList all{QStringLiteral("AwardLink_AwardRef"),
                          QStringLiteral("MainLog_call_nocase"), QStringLiteral("MainLog_dxcc"),
                          QStringLiteral("MainLog_dxcc_state"),
                          QStringLiteral("MainLog_log_start")};
    EXPECT_EQ(Column(fresh, indexes), all);
    const QString before = Dump(fresh);
    // With the indexes in place this call has nothing to build, and it must leave the contacts
    // alone.
    EnsureLogbookIndexes(fresh);
    EXPECT_EQ(Dump(fresh), before);

    // A logbook of an earlier release, made before these indexes.
    ASSERT_TRUE(Exec(fresh, {QStringLiteral("DROP INDEX MainLog_log_start"),
                             QStringLiteral("DROP INDEX MainLog_call_nocase"),
                             QStringLiteral("DROP INDEX MainLog_dxcc"),
                             QStringLiteral("DROP INDEX MainLog_dxcc_state"),
                             QStringLiteral("DROP INDEX AwardLink_AwardRef")}));
    EnsureLogbookIndexes(fresh);
    EXPECT_EQ(Column(fresh, indexes), all);
}

// A work table of the resize left by an older run goes at the next resize,
// and only then: a start that resizes nothing leaves the file as it is.
TEST(LogbookUpgrade, LeftOverWorkTableGoesWithTheNextResizeOnly)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Logbook.db"));
    MakeOldLogbook(path);
    // Counts tables alone, so an index or view of that name would not be mistaken for the work
    // table.
    const auto hasTemp = [&] {
        return Scalar(path, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                           "'table' AND name = 'temp'"))
                   .toInt() == 1;
    };
    // The 'XX' is a trap: if the resize reused this table instead of making its own, the state of
    // contact 1 would come out as 'XX' instead of 'CT' and the Dump comparison would fail.
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE TABLE temp (id INTEGER, state VARCHAR(30))"),
                            QStringLiteral("INSERT INTO temp VALUES (1, 'XX')")}));
    const QString before = Dump(path);
    UpdateLogbookFields(path);
    EXPECT_FALSE(hasTemp());
    EXPECT_EQ(Dump(path), before);

    // After the first run the column sizes already fit, so the next run has nothing to resize. The
    // new temp table must then stay, which shows that the clean-up belongs to the resize and not
    // to the start.
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE TABLE temp (id INTEGER)")}));
    UpdateLogbookFields(path);
    EXPECT_TRUE(hasTemp());
}
