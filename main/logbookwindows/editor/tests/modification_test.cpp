/*
 * Runs bulk modifications against a logbook and reads the rows back to see what was stored. Within
 * this process a test starts a ModificationRun and polls it until the status is no longer Running.
 * The table and vanished-contact tests go through `modify`, which first turns typed text into a
 * ModificationPlan; the cancel and locking tests build the plan by hand and use the watch's
 * chunkDone callback to act in the middle of the run. The kill test hands the run to a separate
 * process, so that it can be ended mid-transaction without any cleanup.
 */
#include "editorfixture.h"
#include "main/logbookwindows/editor/bulkmodification.h"
#include "testmodificationwatch.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QThread>
#include <atomic>

namespace velorin::testing {
namespace {

class Modification : public EditorTest
{
protected:
    // Plans and runs the modification over `ids`; the failure text when the
    // values were refused.
    QString modify(const QList<std::pair<const char *, const char *>> &typed,
                   const QString &comment, const QList<qint64> &ids,
                   QList<qint64> *vanished = nullptr)
    {
        QList<FieldRow> rows;
        for (const auto &[caption, value] : typed)
            rows.append({QLatin1String(caption), QString::fromUtf8(value), 0, fieldOf(caption)});
        PlanFailure failure;
        // Dates are read with a fixed locale, so the cases don't depend on the machine's settings:
        // "2/3/2026" is 2 March here and must be stored as 2026-03-02.
        const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
        const std::optional<ModificationPlan> plan =
            PlanModification(rows, comment, ReadLogColumns(logbook), &failure, gb);
        if (!plan)
            return failure.message;
        ModificationRun run(logbook, *plan, ids);
        // EXPECT and not ASSERT, because a fatal googletest assertion can only stand in a function
        // that returns void, and this one returns the refusal text.
        EXPECT_TRUE(run.start()) << run.error().toStdString();
        run.setChunkSize(2);
        while (run.poll() == ModificationRun::Status::Running)
            QThread::msleep(1);
        EXPECT_EQ(run.status(), ModificationRun::Status::Done) << run.error().toStdString();
        if (vanished)
            *vanished = run.vanished();
        return {};
    }

    // Maps a caption to its column. A caption that isn't listed, such as Time, Date End or Photo,
    // yields an empty QString, so the plan has only the caption to go by for those.
    static QString fieldOf(const char *caption)
    {
        static const QHash<QString, QString> fields{
            {"Name", "his_name"},  {"DXCC Num", "dxcc"},      {"Band", "band"},
            {"QSL-S", "qsl_sent"}, {"QSL-R", "qsl_received"}, {"Beam", "beam_heading"},
            {"YL", "YL"},          {"Event", "event"},        {"QSL Sent Date", "qsl_sent_date"}};
        return fields.value(QLatin1String(caption));
    }
};

// One row of the table test: what is typed, the contact as it stands before, and the columns to
// check afterwards. A refused case lists its old values in `after`, which shows that a refusal
// writes nothing, not even the valid fields typed beside the bad one.
struct Case
{
    const char *name;
    // Pairs of caption and typed text. The text is read as UTF-8, and "<>" asks for the field to
    // be cleared.
    QList<std::pair<const char *, const char *>> typed;
    const char *comment;
    ContactRow before;
    QList<std::pair<const char *, QVariant>> after; // column, value (null: NULL)
    // The exact message `modify` must return. A case that leaves this out expects the values to be
    // accepted and the run to end as Done.
    const char *failure = "";
};

// The cases share one logbook and each adds two contacts of its own, so rows pile up from case to
// case. This does no harm, because the checks look contacts up by id.
TEST_F(Modification, Table)
{
    // An invalid QVariant stands for NULL, both when a contact is added and when a column is
    // checked. Clearing depends on the column: "<>" leaves an empty text in his_name but NULL in
    // dxcc.
    const QVariant null;
    // Numbers are rounded before the range check: 32767.4 becomes 32767 and fits event, while
    // 32767.6 becomes 32768 and is refused. Text is cut to 50 UTF-16 units without splitting a
    // character: 49 digits plus an emoji of two units make 51, and as a cut at 50 would halve the
    // emoji, only the digits stay. Times are read from the right, so "930" is 09:30 and "5" is
    // 00:05. Cases with nothing typed show that band and the QSL flags are still put in order on
    // every contact the run touches.
    const QList<Case> cases = {
        {"<> clears a text", {{"Name", "<>"}}, "", {{"his_name", "Bob"}}, {{"his_name", ""}}},
        {"<> clears a number", {{"DXCC Num", "<>"}}, "", {{"dxcc", 291}}, {{"dxcc", null}}},
        {"a value replaces",
         {{"Name", "Al"}, {"DXCC Num", "230"}},
         "",
         {{"his_name", "Bob"}},
         {{"his_name", "Al"}, {"dxcc", 230}}},
        {"cut to size",
         {{"Name", "123456789012345678901234567890123456789012345678901234567890"}},
         "",
         {},
         {{"his_name", "12345678901234567890123456789012345678901234567890"}}},
        {"cut to size between whole characters",
         {{"Name", "1234567890123456789012345678901234567890123456789\xF0\x9F\x98\x80"}},
         "",
         {},
         {{"his_name", "1234567890123456789012345678901234567890123456789"}}},
        {"time and date",
         {{"Time", "930"}, {"Date", "17/12/2026"}},
         "",
         {},
         {{"time_start", "2026-12-17T09:30:00Z"}}},
        {"time 5",
         {{"Date", "17/12/2026"}, {"Time", "5"}},
         "",
         {},
         {{"time_start", "2026-12-17T00:05:00Z"}}},
        {"end time and date",
         {{"Time End", "2359"}, {"Date End", "1/1/2027"}},
         "",
         {},
         {{"time_end", "2027-01-01T23:59:00Z"}}},
        {"time without date",
         {{"Time", "930"}, {"Name", "Al"}},
         "",
         {{"his_name", "Bob"}},
         {{"his_name", "Bob"}},
         "Please enter both new time and date."},
        {"end date without end time",
         {{"Date End", "1/1/2027"}},
         "",
         {},
         {},
         "Please enter both new ending time and date."},
        {"<> time with a date",
         {{"Time", "<>"}, {"Date", "17/12/2026"}},
         "",
         {},
         {},
         "Velorin found bad data: Time or date start"},
        {"text a number cannot take",
         {{"Name", "Al"}, {"DXCC Num", "abc"}},
         "",
         {{"his_name", "Bob"}},
         {{"his_name", "Bob"}},
         "Velorin found bad data: DXCC Num"},
        {"nan in a whole number",
         {{"DXCC Num", "nan"}},
         "",
         {{"dxcc", 291}},
         {{"dxcc", 291}},
         "Velorin found bad data: DXCC Num"},
        {"inf in a number with decimals",
         {{"Beam", "inf"}},
         "",
         {{"beam_heading", 90}},
         {{"beam_heading", 90}},
         "Velorin found bad data: Beam"},
        {"nan in a yes or no",
         {{"YL", "nan"}},
         "",
         {{"YL", 0}},
         {{"YL", 0}},
         "Velorin found bad data: YL"},
        {"photo is never written", {{"Photo", "x"}}, "", {{"image", "p"}}, {{"image", "p"}}},
        {"band number gets M", {{"Band", "20"}}, "", {}, {{"band", "20M"}}},
        {"band in lower case", {}, "", {{"band", "20m"}}, {{"band", "20M"}}},
        {"band UNK stays", {}, "", {{"band", "UNK"}}, {{"band", "UNK"}}},
        {"band SAT stays", {}, "", {{"band", "SAT"}}, {{"band", "SAT"}}},
        {"null band stays null", {}, "", {{"band", null}}, {{"band", null}}},
        {"qsl flags upper case",
         {},
         "",
         {{"qsl_sent", "y"}, {"qsl_received", "n"}},
         {{"qsl_sent", "Y"}, {"qsl_received", "N"}}},
        {"null qsl flags become empty",
         {},
         "",
         {{"qsl_sent", null}, {"qsl_received", null}},
         {{"qsl_sent", ""}, {"qsl_received", ""}}},
        {"typed qsl flag in lower case", {{"QSL-S", "y"}}, "", {}, {{"qsl_sent", "Y"}}},
        {"empty comment leaves it", {}, "", {{"comment", "old"}}, {{"comment", "old"}}},
        {"<> comment clears it", {}, "<>", {{"comment", "old"}}, {{"comment", ""}}},
        {"comment replaces whole",
         {},
         "new words",
         {{"comment", "old"}},
         {{"comment", "new words"}}},
        {"a number with decimals", {{"Beam", "45.5"}}, "", {}, {{"beam_heading", 45.5}}},
        {"a small whole number at its top", {{"Event", "32767.4"}}, "", {}, {{"event", 32767}}},
        {"a small whole number at its bottom",
         {{"Event", "-32768.4"}},
         "",
         {},
         {{"event", -32768}}},
        {"a small whole number rounding below its range",
         {{"Event", "-32768.6"}},
         "",
         {{"event", 7}},
         {{"event", 7}},
         "Velorin found bad data: Event"},
        {"a small whole number rounding above its range",
         {{"Event", "32767.6"}},
         "",
         {{"event", 7}},
         {{"event", 7}},
         "Velorin found bad data: Event"},
        {"yes and no", {{"YL", "yes"}}, "", {}, {{"YL", 1}}},
        {"a date column",
         {{"QSL Sent Date", "2/3/2026"}},
         "",
         {},
         {{"qsl_sent_date", "2026-03-02"}}},
    };
    for (const Case &c : cases) {
        // Adds the case's name to each failure message, as the checks below are the same lines for
        // every case.
        SCOPED_TRACE(c.name);
        ContactRow before = c.before;
        before.append({QStringLiteral("call"), QStringLiteral("K1ABC")});
        const qint64 id = add(before);
        // This contact is left out of the ids, so its name must survive every case, including
        // those that write his_name.
        const qint64 other = add({{QStringLiteral("call"), QStringLiteral("W1AW")},
                                  {QStringLiteral("his_name"), QStringLiteral("Hiram")}});
        EXPECT_EQ(modify(c.typed, QLatin1String(c.comment), {id}), QLatin1String(c.failure));
        const QVariantMap row = contact(id);
        for (const auto &[column, value] : c.after) {
            const QVariant stored = row.value(QLatin1String(column));
            // NULL is compared apart from the text, since a NULL also turns into an empty string
            // and would pass for a cleared text.
            EXPECT_EQ(stored.isNull(), value.isNull()) << column;
            if (!value.isNull()) {
                // Compared as text because the types can differ: SQLite hands back a 64-bit
                // integer where the case holds an int, yet both read "230".
                EXPECT_EQ(stored.toString(), value.toString()) << column;
            }
        }
        EXPECT_EQ(contact(other).value("his_name"), QStringLiteral("Hiram"));
    }
}

// The missing id stands between two that exist, which shows that the run goes on past it. `modify`
// itself checks that the run still ends as Done.
TEST_F(Modification, VanishedContactIsSkippedAndReported)
{
    const qint64 a = add({{QStringLiteral("call"), QStringLiteral("K1A")}});
    const qint64 gone = add({{QStringLiteral("call"), QStringLiteral("K1B")}});
    const qint64 c = add({{QStringLiteral("call"), QStringLiteral("K1C")}});
    exec(QStringLiteral("DELETE FROM MainLog WHERE id = ?"), {gone});
    QList<qint64> vanished;
    EXPECT_EQ(modify({{"Name", "Al"}}, {}, {a, gone, c}, &vanished), QString());
    EXPECT_EQ(vanished, QList<qint64>{gone});
    EXPECT_EQ(contact(a).value("his_name"), QStringLiteral("Al"));
    EXPECT_EQ(contact(c).value("his_name"), QStringLiteral("Al"));
    DbConnection db(logbook);
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM MainLog")));
    ASSERT_TRUE(q.next());
    // Three contacts were added and one deleted, so 2 means the run neither put the missing one
    // back nor lost another.
    EXPECT_EQ(q.value(0).toInt(), 2);
}

// With six contacts and chunks of three, the first report comes at 3. By then three contacts have
// been changed inside the open transaction, so the cancel has to undo work and not merely stop
// before it.
TEST_F(Modification, CancelLeavesEveryContactAsItWas)
{
    QList<qint64> ids;
    for (int i = 0; i < 6; ++i)
        ids << add({{QStringLiteral("call"), QStringLiteral("K%1X").arg(i)}});
    ModificationPlan plan;
    plan.values.append({QStringLiteral("his_name"), QStringLiteral("Changed")});
    TestModificationWatch watch; // outlives the run
    ModificationRun run(logbook, plan, ids);
    run.setChunkSize(3);
    // The operator cancels once half of the contacts are changed.
    watch.on.chunkDone = [&run](const ModificationRun &, int done) {
        if (done >= 3)
            run.requestCancel();
    };
    run.setWatch(&watch);
    ASSERT_TRUE(run.start());
    while (run.poll() == ModificationRun::Status::Running)
        QThread::msleep(1);
    EXPECT_EQ(run.status(), ModificationRun::Status::Cancelled);
    // The contacts were added without a name, so NULL means untouched. The first three ids matter
    // most, as they were in the finished chunk.
    for (const qint64 id : ids)
        EXPECT_TRUE(contact(id).value("his_name").isNull());
}

// While a run changes contacts, the logbook takes a contact from elsewhere
// as soon as the run's short transaction ends, and the grid reads on.
TEST_F(Modification, TheLogbookIsHeldOnlyForTheChangeItself)
{
    QList<qint64> ids;
    for (int i = 0; i < 40; ++i)
        ids << add({{QStringLiteral("call"), QStringLiteral("K%1X").arg(i)}});
    ModificationPlan plan;
    plan.values.append({QStringLiteral("his_name"), QStringLiteral("Changed")});
    TestModificationWatch watch; // outlives the run
    ModificationRun run(logbook, plan, ids);
    run.setChunkSize(10);
    // Both flags are atomic because chunkDone runs on another thread than the test: it blocks
    // below while the test goes on reading.
    std::atomic<bool> release{false};
    std::atomic<int> reached{0};
    watch.on.chunkDone = [&](const ModificationRun &, int done) {
        reached = done;
        // `done` doesn't change within a call, so only the report at 20 waits here, and it waits
        // until `release` is set. The other reports pass straight through.
        while (done == 20 && !release.load())
            QThread::msleep(1);
    };
    run.setWatch(&watch);
    ASSERT_TRUE(run.start());
    while (reached.load() < 20)
        QThread::msleep(1);
    // Halfway: a reader sees every contact as it was.
    EXPECT_TRUE(contact(ids.first()).value("his_name").isNull());
    // Must come before the polling loop, or the run would stay blocked in chunkDone and the status
    // would never leave Running.
    release = true;
    while (run.poll() == ModificationRun::Status::Running)
        QThread::msleep(1);
    ASSERT_EQ(run.status(), ModificationRun::Status::Done) << run.error().toStdString();
    EXPECT_EQ(contact(ids.last()).value("his_name").toString(), QStringLiteral("Changed"));
    EXPECT_EQ(run.lastId(), ids.last());
    // And the logbook takes the next contact at once.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("after"));
    db.setDatabaseName(logbook);
    // Without this, Qt's SQLite driver waits some seconds for a lock, and the insert could succeed
    // even if the run had held the logbook a while longer.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    ASSERT_TRUE(db.open());
    {
        // The inner block ends the query before the connection is closed. The handle is then reset
        // as well, because removeDatabase warns of a connection still in use while a query or a
        // QSqlDatabase refers to it.
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO MainLog (call) VALUES ('W1AW')")));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("after"));
}

// A run killed halfway stores none of it; one that ends stores all of it.
TEST_F(Modification, KillLeavesAllOrNone)
{
    // The runner changes the ids 1 to 200, so the count here has to match its list.
    for (int i = 0; i < 200; ++i)
        add({{QStringLiteral("call"), QStringLiteral("K%1X").arg(i)}});
    const auto changed = [this] {
        DbConnection db(logbook);
        QSqlQuery q(db.db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM MainLog WHERE his_name = "
                                          "'Changed'")));
        // -1 keeps a failed count apart from a true 0, which is the very result expected after the
        // kill.
        return q.next() ? q.value(0).toInt() : -1;
    };
    // The order matters: "half" must leave 0 changed contacts, and "all" then works on the same
    // logbook, which also shows that a killed run doesn't block the next one.
    for (const char *mode : {"half", "all"}) {
        QProcess runner;
        runner.start(QStringLiteral(MODIFICATION_RUNNER), {logbook, QLatin1String(mode)});
        ASSERT_TRUE(runner.waitForStarted());
        while (!runner.canReadLine())
            ASSERT_TRUE(runner.waitForReadyRead(20000));
        const QByteArray line = runner.readLine().trimmed();
        if (QByteArray(mode) == "half") {
            ASSERT_EQ(line, QByteArray("halfway"));
            // The process gets no chance to roll back, so it is SQLite that has to discard the
            // unfinished transaction when the logbook is next opened. Waiting for the end first
            // makes sure the process has let go of the file.
            runner.kill();
            runner.waitForFinished();
            EXPECT_EQ(changed(), 0);
            DbConnection db(logbook);
            QSqlQuery q(db.db());
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
        } else {
            ASSERT_EQ(line, QByteArray("done"));
            runner.waitForFinished();
            EXPECT_EQ(changed(), 200);
        }
    }
}

} // namespace
} // namespace velorin::testing
