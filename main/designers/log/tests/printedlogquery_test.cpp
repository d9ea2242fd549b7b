/*
 * Runs the query behind the printed log against a small logbook and compares headings, cell texts
 * and contact ids. For each test the fixture creates a new database with six contacts. inputs()
 * describes a print job, rows() builds the query and reads it, and ids() reduces the result to a
 * list of ids. Tests change the inputs, or update the stored contacts by SQL, and then run the
 * same path again. The expected lists depend on the order in which the contacts are inserted.
 */
#include "main/core/globals.h"
#include "main/designers/log/printedlogquery.h"
#include "main/designers/log/reportfilter.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "testsupport/tempfolder.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::designers::log;

namespace {

// Calls repeat so a range in call order has equal calls at its ends.
class PrintedLogQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database file with its tables has to exist before the connection is opened on it. A
        // failed assertion in SetUp keeps the test body from running.
        path = dir.file(QStringLiteral("Logbook.db"));
        ASSERT_TRUE(CreateEmptyLogbook(path));
        conn = std::make_unique<DbConnection>(path);
        // The ids follow this order and the tests name them, so new contacts belong at the end. By
        // time the order is 5, 2, 1, 3, 4, 6; five contacts are in Main and one in Other.
        const struct
        {
            const char *log, *call, *time;
            qint64 freq;
            const char *iota, *comment;
        } rows[] = {
            {"Main", "K1AAA", "2026-12-01T10:05:00Z", 1402500, "", "first"},  // id 1
            {"Main", "DL1BB", "2026-11-30T09:00:00Z", 14420000, "", ""},      // 2
            {"Main", "K1AAA", "2026-12-02T11:00:00Z", 352500, "", ""},        // 3
            {"Other", "G4CCC", "2026-12-03T12:00:00Z", 702000, "EU-005", ""}, // 4
            {"Main", "K1AAA", "2026-11-29T08:00:00Z", 0, "", ""},             // 5
            {"Main", "N0ZZZ", "2026-12-04T13:30:00Z", 2807400, "", ""},       // 6
        };
        QSqlQuery q(conn->db());
        for (const auto &r : rows) {
            q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, "
                                     "rx_frequency, iota, comment) VALUES (?, ?, ?, ?, ?, ?)"));
            q.addBindValue(QLatin1String(r.log));
            q.addBindValue(QLatin1String(r.call));
            q.addBindValue(QLatin1String(r.time));
            // A 0 in the table above means no frequency and is stored as NULL, which prints as
            // "unk".
            q.addBindValue(r.freq ? QVariant(r.freq) : QVariant());
            q.addBindValue(QLatin1String(r.iota));
            q.addBindValue(QLatin1String(r.comment));
            ASSERT_TRUE(q.exec());
        }
    }

    PrintedLogInputs inputs(QStringList captions)
    {
        PrintedLogInputs in;
        for (const QString &c : captions) {
            AddLogColumn(in.columns, c);
            // Relies on AddLogColumn putting the new column last.
            in.columns.last().chosen = true;
        }
        in.logName = QStringLiteral("Main");
        in.designerMode = false;
        in.first = 1;
        // Main has five contacts, so 1 to 5 is the whole log and does not act as a range: with
        // allLogs on, the same inputs give all six contacts.
        in.last = 5;
        return in;
    }

    QList<PrintedRow> rows(const PrintedLogInputs &in, PrintedLogQuery *out = nullptr)
    {
        // The query is copied out before reading, so a test can look at its headings or SQL
        // whatever the read does.
        const PrintedLogQuery q = BuildPrintedLogQuery(conn->db(), in);
        if (out)
            *out = q;
        QString error;
        // A limit of 0 reads every row. The error is checked with EXPECT because a fatal assertion
        // cannot be used in a function that returns a value.
        const QList<PrintedRow> r = ReadPrintedRows(conn->db(), q, 0, nullptr, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString() << " " << q.sql.toStdString();
        return r;
    }

    QString ids(const PrintedLogInputs &in)
    {
        QStringList out;
        for (const PrintedRow &r : rows(in))
            out << QString::number(r.id);
        return out.join(QLatin1Char(','));
    }

    // Members are destroyed in reverse order, so the connection goes before the folder that holds
    // its file. Keep conn declared after dir.
    velorin::testing::TempFolder dir;
    QString path;
    std::unique_ptr<DbConnection> conn;
};

} // namespace

TEST_F(PrintedLogQueryTest, CaptionsPrintAsTheLogShowsThem)
{
    PrintedLogQuery q;
    // Event and Heading are chosen but filled in no contact, so they are missing from the
    // headings. COMMENT is not among the captions; the comments switch adds it.
    auto in = inputs({"Time", "Date", "Frequency R", "Call", "Event", "Heading"});
    in.comments = true;
    const QList<PrintedRow> r = rows(in, &q);
    EXPECT_EQ(PrintedHeadings(q), (QStringList{"UTC", "DATE", "RX FREQ", "CALL", "COMMENT"}));
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].values, (QStringList{"1005", "01-Dec-26", "14.025.00", "K1AAA", "first"}));
    EXPECT_EQ(r[1].values[2], QStringLiteral("144.200.00"));
    EXPECT_EQ(r[2].values[2], QStringLiteral("3.525.00"));
    // The fourth row is contact 5, since contact 4 belongs to the other log.
    EXPECT_EQ(r[3].values[2], QStringLiteral("unk"));
}

// A stored time with a digit of another script is no time: it prints as
// every other start the log cannot read, not with that digit in the UTC column.
TEST_F(PrintedLogQueryTest, AStartWithAnotherScriptsDigitIsNoTime)
{
    QSqlQuery q(conn->db());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET time_start = '2026-12-01T1\u0660:05:00Z' "
                                      "WHERE id = 1")));
    const QList<PrintedRow> r = rows(inputs({"Time", "Date", "Call"}));
    ASSERT_FALSE(r.isEmpty());
    // When the start cannot be read, the time stays empty and the date column shows the stored
    // text whole, so nothing is lost from the printout.
    EXPECT_EQ(r[0].values, (QStringList{"", "2026-12-01T1\u0660:05:00Z", "K1AAA"}));
}

// However the logbook holds the frequency (whole number, real or text), it
// prints the same; a number no frequency can be prints as unk.
TEST_F(PrintedLogQueryTest, StoredFrequenciesOfEveryKind)
{
    // 4296369796 is 2^32 + 1402500: cut to 32 bits it would print as a believable 14.025.00. 1e20
    // does not fit 64 bits either, and the last text spells 1402500 in Arabic-Indic digits, which
    // must not be read as a number.
    const struct
    {
        QVariant stored;
        const char *printed;
    } cases[] = {{qint64(1402500), "14.025.00"},
                 {1402500.0, "14.025.00"},
                 {QStringLiteral("1402500"), "14.025.00"},
                 {1e20, "unk"},
                 {qint64(4296369796), "unk"},
                 {QStringLiteral("\u0661\u0664\u0660\u0662\u0665\u0660\u0660"), "unk"}};
    for (const auto &c : cases) {
        QSqlQuery q(conn->db());
        q.prepare(QStringLiteral("UPDATE MainLog SET rx_frequency = ? WHERE id = 1"));
        q.addBindValue(c.stored);
        ASSERT_TRUE(q.exec());
        const QList<PrintedRow> r = rows(inputs({"Frequency R"}));
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r[0].values, QStringList{QLatin1String(c.printed)})
            << c.stored.toString().toStdString();
    }
}

TEST(LogColumns, FrequencyTexts)
{
    // The last two digits form one group, the three before them the next, and the rest comes
    // first: 1402500 splits into 14, 025 and 00. With nothing left for the front a 0 is put there,
    // as for 13600.
    const std::pair<const char *, const char *> cases[] = {{"1402500", "14.025.00"},
                                                           {"14420000", "144.200.00"},
                                                           {"352500", "3.525.00"},
                                                           {"1296000000", "12960.000.00"},
                                                           {"13600", "0.136.00"},
                                                           {"", "unk"},
                                                           {"7", "unk"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(FrequencyText(QLatin1String(in)), QLatin1String(out)) << in;
}

TEST_F(PrintedLogQueryTest, EmptyColumnsLeftOutOrKept)
{
    PrintedLogQuery q;
    auto in = inputs({"Call", "County", "IOTA"});
    rows(in, &q);
    // IOTA is filled in another log only: still printed.
    EXPECT_EQ(PrintedHeadings(q), (QStringList{"CALL", "IOTA"}));
    // Now County stays although no contact has one.
    in.emptyColumns = true;
    rows(in, &q);
    EXPECT_EQ(PrintedHeadings(q), (QStringList{"CALL", "COUNTY", "IOTA"}));
}

// Every column that is left out when empty, chosen at once: each one is
// judged by its own field, whatever the others hold.
TEST_F(PrintedLogQueryTest, EveryColumnThatMayBeEmptyIsJudgedByItsOwnField)
{
    QSqlQuery q(conn->db());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET state = 'CT' WHERE id = 6")));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET country = ''"))); // empty text
    // A zone of 0 counts as filled, unlike the empty country text and the NULL heading, so CQ ZN
    // is expected below.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET cqzone = 0 WHERE id = 2")));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET qsl_note = 'tnx' WHERE id = 4")));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET beam_heading = NULL")));
    QStringList captions{"Call"};
    // Taken from the column table itself, so a column newly marked as left out when empty joins
    // this test without a change here.
    for (const PrintedColumn &c : PrintedColumns())
        if (c.leftOutWhenEmpty)
            captions << c.caption;
    PrintedLogQuery built;
    const auto r = rows(inputs(captions), &built);
    // Two columns share the heading QSL NOTE. Both appear through the note on contact 4 and both
    // go once that contact is deleted.
    EXPECT_EQ(PrintedHeadings(built),
              (QStringList{"CALL", "QSL NOTE", "QSL NOTE", "STATE", "IOTA", "CQ ZN"}));
    ASSERT_EQ(r.size(), 5);
    // Filled only in the log taken away: left out now.
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM MainLog WHERE log_name = 'Other'")));
    rows(inputs(captions), &built);
    EXPECT_EQ(PrintedHeadings(built), (QStringList{"CALL", "STATE", "CQ ZN"}));
}

TEST_F(PrintedLogQueryTest, NoColumnsPrintsNothingButTheId)
{
    PrintedLogQuery q;
    const auto r = rows(inputs({}), &q);
    EXPECT_TRUE(q.printed.isEmpty());
    ASSERT_EQ(r.size(), 5);
    // The id is read apart from the chosen columns, so a row still exists with no values in it.
    EXPECT_TRUE(r[0].values.isEmpty());
}

TEST_F(PrintedLogQueryTest, LogsSelectionAndFilter)
{
    auto in = inputs({"Call"});
    EXPECT_EQ(ids(in), QStringLiteral("1,2,3,5,6"));
    in.allLogs = true;
    EXPECT_EQ(ids(in), QStringLiteral("1,2,3,4,5,6"));
    in.designerMode = true; // the designer always prints the current log
    EXPECT_EQ(ids(in), QStringLiteral("1,2,3,5,6"));
    in.designerMode = false;
    in.allLogs = false;

    ReportFilter parts;
    // The pattern fits contacts 1, 3 and 5, but 5 dates from 29 November, a day before the start
    // date, which leaves 1 and 3.
    parts.call = QStringLiteral("K1*");
    parts.startDate = QStringLiteral("30-Nov-2026");
    parts.endDate = QStringLiteral("05-Dec-2026");
    const ReportFilterTexts f = BuildReportFilter(parts, QslConditions{});
    in.filterActive = true;
    // SQL text and values come from the same filter and must be handed over together.
    in.filterSql = f.sql;
    in.filterValues = f.values;
    EXPECT_EQ(ids(in), QStringLiteral("1,3"));

    in.filterActive = false;
    // The selection lives in LogTemp, which must be there before contacts are copied in. The log
    // name still applies to it: contact 4 is selected but prints only with allLogs on.
    ASSERT_TRUE(RecreateLogTemp(path));
    QSqlQuery q(conn->db());
    ASSERT_TRUE(
        q.exec(QStringLiteral("INSERT INTO LogTemp SELECT * FROM MainLog WHERE id IN (2, 4, 6)")));
    in.useSelection = true;
    EXPECT_EQ(ids(in), QStringLiteral("2,6"));
    in.allLogs = true;
    EXPECT_EQ(ids(in), QStringLiteral("2,4,6"));
}

// The printed log holds the contacts the log window shows under the log's
// name, whatever the letter case of their stored log name.
TEST_F(PrintedLogQueryTest, ALogNameOfAnotherLetterCaseIsTheSameLog)
{
    QSqlQuery q(conn->db());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET log_name = 'MAIN' WHERE id = 6")));
    auto in = inputs({"Call"});
    in.last = 10;
    EXPECT_EQ(ids(in), QStringLiteral("1,2,3,5,6"));
    // Checks the other direction too: the name asked for differs in case from every stored one,
    // "Main" as well as "MAIN".
    in.logName = QStringLiteral("main");
    EXPECT_FALSE(BuildPrintedLogQuery(conn->db(), in).noContacts);
    EXPECT_EQ(ids(in), QStringLiteral("1,2,3,5,6"));
}

TEST_F(PrintedLogQueryTest, OrdersAndRanges)
{
    auto in = inputs({"Call"});
    struct Case
    {
        ReportOrder order;
        // Filled only for the LogWindow order. Its equal calls then come by id (1, 3, 5), whereas
        // the Call order sorts them by time (5, 1, 3).
        const char *gridOrder;
        // Positions within the chosen order, not ids: 2 to 4 as entered gives 2, 3 and 5, because
        // contact 4 is in the other log. A range beyond the end, 9 to 9, falls back to the last
        // contact.
        qint32 first, last;
        const char *ids;
    } cases[] = {
        {ReportOrder::AsEntered, "", 1, 5, "1,2,3,5,6"},
        {ReportOrder::DateTime, "", 1, 5, "5,2,1,3,6"},
        {ReportOrder::Call, "", 1, 5, "2,5,1,3,6"},
        {ReportOrder::LogWindow, "order by call DESC", 1, 5, "6,1,3,5,2"},
        {ReportOrder::AsEntered, "", 2, 4, "2,3,5"},
        {ReportOrder::DateTime, "", 2, 3, "2,1"},
        // Three K1AAA at positions 2 to 4: exactly the contacts at 3 and 4.
        {ReportOrder::Call, "", 3, 4, "1,3"},
        {ReportOrder::Call, "", 2, 2, "5"},
        {ReportOrder::LogWindow, "order by call DESC", 2, 3, "1,3"},
        {ReportOrder::AsEntered, "", 5, 5, "6"},
        {ReportOrder::AsEntered, "", 9, 9, "6"},
    };
    for (const Case &c : cases) {
        in.order = c.order;
        in.logGridOrder = QLatin1String(c.gridOrder);
        in.first = c.first;
        in.last = c.last;
        EXPECT_EQ(ids(in), QLatin1String(c.ids)) << int(c.order) << " " << c.first << "-" << c.last;
    }
}

TEST_F(PrintedLogQueryTest, RangeWithFilterCapsAndDesignerResets)
{
    auto in = inputs({"Call"});
    in.order = ReportOrder::Call;
    in.first = 2;
    in.last = 3;
    in.allLogs = true;
    in.filterActive = true;
    // This condition lets every contact through, so only the range can reduce the result: 2 to 3
    // makes two rows, hence LIMIT 2.
    in.filterSql = QStringLiteral("1 = 1");
    PrintedLogQuery q;
    EXPECT_EQ(rows(in, &q).size(), 2);
    EXPECT_TRUE(q.sql.contains(QStringLiteral("LIMIT 2")));
    // Designer mode drops both the range and allLogs: first and last return to 1 and 5, the extent
    // of the current log.
    in.designerMode = true;
    rows(in, &q);
    EXPECT_EQ(q.first, 1);
    EXPECT_EQ(q.last, 5);
    EXPECT_FALSE(q.rangeApplied);
}

TEST_F(PrintedLogQueryTest, EmptyLogHasNothingToPrint)
{
    auto in = inputs({"Call"});
    // The apostrophe would end a quoted SQL text early if the name were pasted in as it stands.
    in.logName = QStringLiteral("Nobody's");
    const PrintedLogQuery q = BuildPrintedLogQuery(conn->db(), in);
    // The SQL stays empty here, so noContacts has to be looked at before the query is run.
    EXPECT_TRUE(q.noContacts);
    EXPECT_TRUE(q.sql.isEmpty());
}

TEST_F(PrintedLogQueryTest, ReadingStopsAtTheLimit)
{
    bool more = false;
    const PrintedLogQuery q = BuildPrintedLogQuery(conn->db(), inputs({"Call"}));
    EXPECT_EQ(ReadPrintedRows(conn->db(), q, 3, &more).size(), 3);
    EXPECT_TRUE(more);
    // Exactly as many rows as the limit is not "more": the reader has to know whether a sixth row
    // follows. The flag is still true from the call before, so it must be written back to false.
    EXPECT_EQ(ReadPrintedRows(conn->db(), q, 5, &more).size(), 5);
    EXPECT_FALSE(more);
}
