/*
 * Checks the log list and log copy functions against a real logbook file, without opening a
 * dialog. Each test starts from the fixture's three logs and four contacts, calls one of the
 * functions and then reads the tables back, so both the returned outcome and the stored rows are
 * covered. Failures are provoked inside the database by triggers that abort a chosen statement,
 * which shows whether earlier steps of the same operation were undone. Copies are compared with
 * their sources through Rows(), which leaves out the two columns that must differ.
 */
#include "main/logbookwindows/logfiles/logcopy.h"
#include "main/logbookwindows/logfiles/loglist.h"
#include "main/logbookwindows/logfiles/tests/logfilesfixture.h"

#include <QFile>
#include <QSqlRecord>

using namespace velorin;
using velorin::testing::Exec;
using velorin::testing::Scalar;

namespace {

using LogList = velorin::testing::LogFilesTest;

// Every column of the contacts of a query but the id and the log name.
QList<QVariantList> Rows(const QString &path, const QString &where, const QVariantList &bound)
{
    // Declared before the query, so the connection is destroyed after it.
    DbConnection c(path);
    QSqlQuery q(c.db());
    // The condition is spliced in as text, while its values are bound below in the order of its
    // question marks. Sorting by id puts copies and sources in the same sequence, so the lists can
    // be compared row by row.
    q.prepare(QStringLiteral("SELECT * FROM MainLog WHERE ") + where +
              QStringLiteral(" ORDER BY id"));
    for (const QVariant &v : bound)
        q.addBindValue(v);
    QList<QVariantList> rows;
    if (!q.exec())
        return rows;
    while (q.next()) {
        QVariantList row;
        const QSqlRecord r = q.record();
        // A copy has another id and another log name than its source, so these two would make
        // equal contacts look different.
        for (int i = 0; i < r.count(); ++i)
            if (r.fieldName(i) != QLatin1String("id") &&
                r.fieldName(i) != QLatin1String("log_name"))
                row << q.value(i);
        rows << row;
    }
    return rows;
}

// Inserting a second 'Field Day' shows that the sorted list names a log once however many rows it
// has. 'grid expedition' checks that sorting ignores case: by character code the small g would
// come after "O'Brien DX".
TEST_F(LogList, NamesSortedOrStoredAndRowsFoundWhateverTheCase)
{
    EXPECT_EQ(SortedLogNames(path), (QStringList{"Field Day", "Main", "O'Brien DX"}));
    EXPECT_EQ(StoredLogNames(path), (QStringList{"Main", "O'Brien DX", "Field Day"}));
    // A name in small letters takes its place among the others.
    ASSERT_TRUE(Exec(path, {QStringLiteral("INSERT INTO LogList (Log_Name) VALUES ('grid "
                                           "expedition'), ('Field Day')")}));
    EXPECT_EQ(SortedLogNames(path),
              (QStringList{"Field Day", "grid expedition", "Main", "O'Brien DX"}));
    // The name is asked for in small letters, but the row carries the stored spelling.
    const std::optional<LogListRow> row = FindLogListRow(path, QStringLiteral("o'brien dx"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, QStringLiteral("O'Brien DX"));
    EXPECT_EQ(row->style, QStringLiteral("Contest Style"));
    EXPECT_FALSE(FindLogListRow(path, QStringLiteral("Nowhere")));
    QString error;
    // A logbook that cannot be read gives an empty list like a logbook without logs would; the
    // error text tells the two apart.
    EXPECT_TRUE(SortedLogNames(dir.file(QStringLiteral("missing.db")), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// The limit itself is still allowed: a name of exactly MaxLogNameLength characters passes, one of
// 200 is refused. Quotes are no reason to refuse a name.
TEST_F(LogList, NewNamesAreRefusedWhenEmptyOrLongerThanTheColumn)
{
    EXPECT_FALSE(NewLogNameProblem(QString()).isEmpty());
    EXPECT_FALSE(NewLogNameProblem(QString(200, QLatin1Char('x'))).isEmpty());
    EXPECT_TRUE(NewLogNameProblem(QString(MaxLogNameLength, QLatin1Char('x'))).isEmpty());
    EXPECT_TRUE(NewLogNameProblem(QStringLiteral("O'Brien \"DX\"")).isEmpty());
}

TEST_F(LogList, OpeningTakesTheStyleAndItsQslFlagsAndStoresTheComment)
{
    // Starts on the other style with flags N/N, so the Y and R expected below can only come from
    // the LogConfig row of Contest Style.
    CurrentLog log{QStringLiteral("Main"), QStringLiteral("All Fields"), "N", "N"};
    ASSERT_TRUE(
        OpenNamedLog(path, QStringLiteral("O'Brien DX"), QStringLiteral("new words"), false, log));
    EXPECT_EQ(log.name, QStringLiteral("O'Brien DX"));
    EXPECT_EQ(log.style, QStringLiteral("Contest Style"));
    EXPECT_EQ(log.qslSent, QStringLiteral("Y"));
    EXPECT_EQ(log.qslReceived, QStringLiteral("R"));
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT Comment FROM LogList WHERE Log_Name = ?"),
                     {QStringLiteral("O'Brien DX")})
                  .toString(),
              QStringLiteral("new words"));

    // A log without a style, and a style without its LogConfig row.
    ASSERT_TRUE(OpenNamedLog(path, QStringLiteral("Field Day"), QString(), false, log));
    // The log was on Contest Style from the open before, so this proves a fall back to All Fields
    // and not a style carried over.
    EXPECT_EQ(log.style, QStringLiteral("All Fields"));
    EXPECT_EQ(log.qslSent, QStringLiteral("N"));
    ASSERT_TRUE(Exec(path, {QStringLiteral("UPDATE LogList SET log_style = 'Gone' "
                                           "WHERE Log_Name = 'Field Day'")}));
    // Put back by hand, because the last open left All Fields here and the check below would then
    // pass even if the style were not touched.
    log.style = QStringLiteral("Contest Style");
    ASSERT_TRUE(OpenNamedLog(path, QStringLiteral("Field Day"), QString(), false, log));
    EXPECT_EQ(log.style, QStringLiteral("All Fields"));

    // A name without a row becomes current; it gets a row, with the style in
    // use, only when the operator typed a comment for it.
    log.style = QStringLiteral("Contest Style");
    ASSERT_TRUE(OpenNamedLog(path, QStringLiteral("Rover"), QStringLiteral("shown"), false, log));
    EXPECT_EQ(log.name, QStringLiteral("Rover"));
    // The log has no row to name a style, so the style in use stays, and its flag Y comes with it.
    EXPECT_EQ(log.qslSent, QStringLiteral("Y"));
    EXPECT_FALSE(FindLogListRow(path, QStringLiteral("Rover")));
    // The same name with the flag now true: this time the comment is stored and the row appears.
    ASSERT_TRUE(OpenNamedLog(path, QStringLiteral("Rover"), QStringLiteral("typed"), true, log));
    const std::optional<LogListRow> rover = FindLogListRow(path, QStringLiteral("Rover"));
    ASSERT_TRUE(rover);
    EXPECT_EQ(rover->style, QStringLiteral("Contest Style"));
    EXPECT_EQ(rover->comment, QStringLiteral("typed"));
}

// The trigger aborts every update of LogList, so storing the typed comment fails in the middle of
// the open. OpenNamedLog must therefore not fill in the current log before the write has
// succeeded; otherwise the program would stand on a log whose opening was reported as failed.
TEST_F(LogList, AFailedOpenLeavesTheCurrentLogAsItWas)
{
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE TRIGGER no_comments BEFORE UPDATE ON LogList "
                                           "BEGIN SELECT RAISE(ABORT, 'locked'); END")}));
    CurrentLog log{QStringLiteral("Main"), QStringLiteral("All Fields"), "N", "N"};
    QString error;
    EXPECT_FALSE(
        OpenNamedLog(path, QStringLiteral("O'Brien DX"), QStringLiteral("x"), true, log, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("locked"))) << error.toStdString();
    EXPECT_EQ(log.name, QStringLiteral("Main"));
    EXPECT_EQ(log.style, QStringLiteral("All Fields"));
    EXPECT_EQ(log.qslSent, QStringLiteral("N"));
}

// "main" and "O'BRIEN dx" clash with stored names that differ in case alone. A missing file must
// give Failed, since NameInUse would send the operator looking for another name.
TEST_F(LogList, CreatingRefusesANameInUseWhateverItsCase)
{
    EXPECT_EQ(CreateNamedLog(path, QStringLiteral("main"), {}, QStringLiteral("All Fields")),
              CreateLogResult::NameInUse);
    EXPECT_EQ(CreateNamedLog(path, QStringLiteral("O'BRIEN dx"), {}, QStringLiteral("All Fields")),
              CreateLogResult::NameInUse);
    EXPECT_EQ(CreateNamedLog(path, QStringLiteral("Joe's \"big\" log"), QStringLiteral("c"),
                             QStringLiteral("Contest Style")),
              CreateLogResult::Created);
    const std::optional<LogListRow> row = FindLogListRow(path, QStringLiteral("Joe's \"big\" log"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->comment, QStringLiteral("c"));
    EXPECT_EQ(row->style, QStringLiteral("Contest Style"));
    EXPECT_EQ(CreateNamedLog(dir.file(QStringLiteral("missing.db")), QStringLiteral("x"), {}, {}),
              CreateLogResult::Failed);
}

// Main holds K1ABC and JA1XYZ, which makes 2 copies; with EI2B from O'Brien DX it is 3. A source
// without contacts still counts as Saved and leaves a new log with 0 contacts.
TEST_F(LogList, CopiesGetNewIdsTheNewNameAndEveryOtherColumnEqual)
{
    const struct
    {
        const char *name;
        QStringList logs;
        int copies;
    } cases[] = {
        {"Main copy", {QStringLiteral("Main")}, 2},
        {"It's \"both\"", {QStringLiteral("Main"), QStringLiteral("O'Brien DX")}, 3},
        {"Empty", {QStringLiteral("Nowhere")}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The highest id before the copy, 4 in the first round, separates old contacts from new
        // ones. It is read again in each round because the cases share one logbook.
        const qint64 before =
            Scalar(path, QStringLiteral("SELECT MAX(id) FROM MainLog")).toLongLong();
        LogCopyRequest request;
        request.newName = QLatin1String(c.name);
        request.comment = QStringLiteral("copy");
        request.style = QStringLiteral("All Fields");
        request.logs = c.logs;
        const LogCopyResult r = CopyToNewLog(path, request);
        ASSERT_EQ(r.outcome, LogCopyOutcome::Saved) << r.error.toStdString();
        EXPECT_EQ(r.copied, c.copies);
        EXPECT_TRUE(FindLogListRow(path, request.newName));
        // One question mark for each source log, so two logs give "?,?" and names with quotes are
        // bound like the others.
        QStringList marks(c.logs.size(), QStringLiteral("?"));
        QVariantList bound;
        for (const QString &log : c.logs)
            bound << log;
        EXPECT_EQ(Rows(path, QStringLiteral("log_name = ?"), {request.newName}),
                  Rows(path,
                       QStringLiteral("id <= %1 AND log_name IN (%2)")
                           .arg(before)
                           .arg(marks.join(QLatin1Char(','))),
                       bound));
        // MIN over no rows is NULL and reads as 0, which is never above `before`; the case without
        // copies is therefore let through separately.
        EXPECT_EQ(Scalar(path, QStringLiteral("SELECT MIN(id) FROM MainLog WHERE log_name = ?"),
                         {request.newName})
                              .toLongLong() > before ||
                      c.copies == 0,
                  true);
    }
    // The sources stay where they were.
    EXPECT_EQ(contacts(QStringLiteral("Main")), 2);
    EXPECT_EQ(contacts(QStringLiteral("O'Brien DX")), 1);
}

TEST_F(LogList, ANameInUseOrAFailingCopyLeavesNoPartOfTheNewLog)
{
    LogCopyRequest request;
    request.newName = QStringLiteral("MAIN");
    request.logs = {QStringLiteral("Main")};
    EXPECT_EQ(CopyToNewLog(path, request).outcome, LogCopyOutcome::NameInUse);

    // The second copy fails: neither the LogList row nor the first copy stays.
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON MainLog "
                                           "WHEN NEW.call = 'JA1XYZ' "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END")}));
    // Taken after the refused MAIN request and before the failing one, so the comparison covers
    // just the copy that breaks halfway.
    const QStringList before = logs();
    request.newName = QStringLiteral("Broken");
    const LogCopyResult r = CopyToNewLog(path, request);
    EXPECT_EQ(r.outcome, LogCopyOutcome::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("disk full"))) << r.error.toStdString();
    EXPECT_EQ(logs(), before);
    EXPECT_EQ(contacts(QStringLiteral("Broken")), 0);
}

TEST_F(LogList, TheSelectionIsCopiedExactlyAndAVanishedContactStopsIt)
{
    // Deliberately not in id order: 4 then 2 must come out as JA1XYZ then EI2B, both in LogTemp
    // and in the ids of the new log.
    const QList<qint64> ids{4, 2};
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int missing = -1;
    ASSERT_TRUE(CopySelectedToLogTemp(path, ids, &missing));
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(
        velorin::testing::Column(path, QStringLiteral("SELECT id FROM LogTemp ORDER BY rowid")),
        (QStringList{"4", "2"}));
    LogCopyRequest request;
    request.newName = QStringLiteral("Picked");
    // The contacts now come from LogTemp, so CopySelectedToLogTemp has to run before this copy.
    request.source = LogCopySource::Selection;
    ASSERT_EQ(CopyToNewLog(path, request).outcome, LogCopyOutcome::Saved);
    EXPECT_EQ(velorin::testing::Column(
                  path, QStringLiteral("SELECT call FROM MainLog WHERE log_name = 'Picked' "
                                       "ORDER BY id")),
              (QStringList{"JA1XYZ", "EI2B"}));
    EXPECT_EQ(Rows(path, QStringLiteral("log_name = 'Picked' AND call = 'JA1XYZ'"), {}),
              Rows(path, QStringLiteral("id = 4"), {}));

    QString error;
    // Contact 1 exists and 99 does not, so one is missing. LogTemp must end up empty: neither
    // contact 1 nor the earlier selection of 4 and 2 may be left for a later copy.
    EXPECT_FALSE(CopySelectedToLogTemp(path, {1, 99}, &missing, &error));
    EXPECT_EQ(missing, 1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT COUNT(*) FROM LogTemp")).toInt(), 0);
}

} // namespace
