/*
 * Runs ScpImport over real and made-up call lists and checks the rows it leaves in MainLog.
 * ScpOptions and RunScp carry the common path: options from an ImportFolder, start, run to the
 * end, then the number stored, or -1 when start refuses the file. The tests then count rows by SQL
 * in the same folder's logbook. One test drives the run by hand instead, because it has to pause
 * between two rows.
 */
#include "importfixture.h"
#include "main/logbook/import/importtext.h"
#include "main/logbook/import/scpimport.h"
#include "main/logbook/mainlogdates.h"

#include <QDateTime>
#include <QTest>
#include <gtest/gtest.h>

namespace velorin {
namespace {

using testing::ImportFolder;

// displayPath is fixed and differs from filePath, so the source text in the rows can be checked
// whatever file is read: "/home/op/lists/MASTER.SCP" is stored shortened, as
// "/home/.../MASTER.SCP".
ScpImportOptions ScpOptions(const ImportFolder &f, const QString &file)
{
    ScpImportOptions o;
    o.logbookPath = f.logbook;
    o.filePath = file;
    o.displayPath = "/home/op/lists/MASTER.SCP";
    o.targetLog = "Calls";
    return o;
}

// A refusal by start gives -1 with the reason in message, which keeps it apart from 0, a list that
// was accepted but held no call. The checks after the run are EXPECT, so the count is returned
// even when one fails.
qint32 RunScp(const ImportFolder &f, const QString &file, QString *message)
{
    ScpImport run(ScpOptions(f, file));
    if (!run.start(message))
        return -1;
    run.runToEnd(1000);
    EXPECT_EQ(run.status(), ScpImport::Status::Done);
    EXPECT_EQ(run.endMessage(), "Import complete: " + QString::number(run.stored()) + " records.");
    return run.stored();
}

TEST(ScpImport, DebianMasterScpGivesEveryCallOneRow)
{
    const QString path = "/usr/share/hamradio-files/MASTER.SCP";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "hamradio-files is not installed";
    // The expected count is worked out apart from the importer: the first line is the header, a
    // line with '#' is skipped, and one under two characters is no call. That last rule also drops
    // the empty piece split leaves after the final line end.
    int calls = 0;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].size() >= 2 && !lines[i].contains('#'))
            ++calls;
    ImportFolder f;
    QString message;
    EXPECT_EQ(RunScp(f, path, &message), calls);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Calls'"), calls);
    EXPECT_EQ(
        f.count("SELECT COUNT(*) FROM MainLog WHERE source = 'SCP Import /home/.../MASTER.SCP'"),
        calls);
    // Without a lower bound, an empty list would pass the checks above as 0 equal to 0.
    EXPECT_GT(calls, 10000);
}

TEST(ScpImport, LinesAndBadFiles)
{
    // In the CR LF case the header goes, "W1AW # club" falls to its '#' and "X" to its length,
    // which leaves K1AB and DL1A: 2. Cases with a NUL give QByteArray their length, as the text
    // would otherwise end at the NUL.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        qint32 stored;
        // Part of the expected message; an empty text is contained in any message, so those cases
        // check the count alone.
        const char *message;
    } cases[] = {
        {"CR LF", "header\r\nK1AB\r\nW1AW # club\r\nDL1A\r\nX\r\n", 2, ""},
        {"CR", "K1AB\rW1AW\rDL1A\r", 2, ""},
        {"LF, twice the same call", "#\nK1AB\nK1AB\n", 2, ""},
        {"no bytes: no header, no call", "", 0, ""},
        {"a header of blanks and nothing after it", "   ", 0, ""},
        {"a lone line end is a blank first line", "\n", -1,
         "Blank first line found.  Please check SCP file."},
        {"blank first line", "\nK1AB\n", -1, "Blank first line found.  Please check SCP file."},
        {"a first line of blanks is a header", "  \nK1AB\n", 1, ""},
        {"form feed", "\x0c\nK1AB\n", -1, "Please check SCP file."},
        {"a DLE in the header is dropped, not refused",
         "\x10SCP list of calls, header line\nK1AB\nW1AW\n", 2, ""},
        {"a header of DLE only is blank", "\x10\nK1AB\nW1AW\nDL1ABC\nG4XYZ\n", -1,
         "Blank first line found.  Please check SCP file."},
        {"NUL and DLE dropped",
         QByteArray("SCP list of calls, header line\nK1\0AB\n\x10W1AW\n", 43), 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImportFolder f;
        QString message;
        EXPECT_EQ(RunScp(f, f.write("list.scp", c.bytes), &message), c.stored);
        EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
        // A refused file is -1 in the table but must leave no row, hence the floor of 0.
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), qMax(0, c.stored));
    }
}

// A call's contact time is the moment its row is made, not the start of a
// list that takes seconds to import.
TEST(ScpImport, EachCallCarriesTheTimeItsRowIsMade)
{
    ImportFolder f;
    ScpImport run(ScpOptions(f, f.write("list.scp", "SCP list\nK1AB\nW1AW\n")));
    QString message;
    ASSERT_TRUE(run.start(&message)) << message.toStdString();
    ASSERT_EQ(run.step(1), ScpImport::Status::Running);
    // The local time, in the form every contact's times take.
    auto now = [] {
        const QDateTime t = QDateTime::currentDateTime();
        return LogbookDateTimeText(t.date(), t.time());
    };
    // Taken after the first row is made, so it is an upper bound for that row's time and, once the
    // clock text has moved on, a lower bound for the second's.
    const QString afterFirst = now();
    ASSERT_TRUE(QTest::qWaitFor([&] { return now() != afterFirst; }, 5000));
    EXPECT_EQ(run.runToEnd(), ScpImport::Status::Done);
    const QList<QVariantMap> rows = f.rows();
    ASSERT_EQ(rows.size(), 2);
    // Year-first text of fixed width sorts in time order, so comparing strings compares times.
    EXPECT_LE(rows[0].value("time_start").toString(), afterFirst);
    EXPECT_GT(rows[1].value("time_start").toString(), afterFirst);
    for (const QVariantMap &r : rows) {
        const QString stored = r.value("time_start").toString();
        // Parsing and writing the stored text again must give the same text, which shows it is
        // already in the log's own form.
        EXPECT_EQ(MainLogDateTimeText(ParseMainLogDateTime(stored)), stored);
    }
}

TEST(ScpImport, TheLastImportsCheckLogStaysAndTheCallsAreTheLines)
{
    ImportFolder f;
    // The check log's folder may not exist yet, and QFile does not create folders.
    QDir().mkpath(QFileInfo(f.checkLog).absolutePath());
    QFile earlier(f.checkLog);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("N 1 the ADIF import's check\r\n");
    earlier.close();
    QString message;
    // 40 bytes: 31 for the header line, 6 for the call with its NUL, 3 for the line of two blanks.
    // That last line is long enough to count as a call, so 2 are stored.
    EXPECT_EQ(
        RunScp(f,
               f.write("list.scp", QByteArray("SCP list of calls, header line\nK1\0AB\n  \n", 40)),
               &message),
        2);
    QFile kept(f.checkLog);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("N 1 the ADIF import's check\r\n"));
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE call = 'K1AB'"), 1);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE call = '  '"), 1);
}

} // namespace
} // namespace velorin
