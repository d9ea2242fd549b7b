/*
 * Runs AdifImport on small ADIF files and checks what it leaves behind: the rows of the logbook,
 * the lines of the check log and the closing message. A test works in a fresh ImportFolder with
 * its own logbook, band plan and check log path, and FakeEntities answers the entity lookups.
 * start() comes before step() or runToEnd(), and the stored rows appear only at the end of a run.
 * Options() aims the runs at the log "Field Day", which many queries filter by, and Import() wraps
 * the steps for tests that need only the outcome.
 */
#include "importfixture.h"
#include "main/core/workfiles.h"
#include "main/logbook/contactfields.h"
#include "main/logbook/import/adifimport.h"
#include "main/logbook/import/checklog.h"
#include "main/logbook/mainlogdates.h"
#include "testsupport/beforefork.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace velorin {
namespace {

using testing::FakeEntities;
using testing::ImportFolder;

// The file's path is used for display too, so the check log's second line can be compared with it
// in full. With the sent default at "N", a contact whose record says nothing of cards is expected
// with qsl_sent "N".
AdifImportOptions Options(const ImportFolder &f, const QString &file)
{
    AdifImportOptions o;
    o.logbookPath = f.logbook;
    o.bandPlanPath = f.bandPlan;
    o.filePath = file;
    o.displayPath = file;
    o.targetLog = "Field Day";
    o.checkLogPath = f.checkLog;
    o.qslSentDefault = "N";
    o.qslReceivedDefault = "N";
    return o;
}

// The numbered lines without their "N k " and the plain lines that carry
// no time.
QStringList Checks(const AdifImport &run)
{
    // section(' ', 2) drops the first two words: "N 3 [LO] QSO 1 W1AW: ..." becomes "[LO] QSO 1
    // W1AW: ...". A line without the leading "N " is left out, so the opening and closing lines,
    // which hold times and totals, need no place in the expected lists.
    QStringList out;
    for (const QString &l : run.checkLines())
        if (l.startsWith("N "))
            out << l.section(' ', 2);
    return out;
}

AdifImport::Status RunAll(AdifImport &run)
{
    return run.runToEnd(7);
}

// One file and what it must leave. Only the fields named in `stored` are compared, and as text, so
// the number 1402500 equals "1402500"; `checks` is the complete list in order, so one check too
// many or too few fails the case.
struct ImportCase
{
    const char *name;
    QByteArray bytes;
    QVariantMap stored; // fields of the first stored row
    QStringList checks;
};

// The records of the table each have a peculiarity of their own, and both its handling and the
// report of it are tested. Most of the files start without a header, which is why the first
// expected check is so often the missing header.
TEST(AdifImport, StoresRepairsAndReportsEachRecord)
{
    // The name has 6 characters but 7 bytes, as its second letter takes two bytes in UTF-8. The
    // table gives it once as name:7 and once as name:6 and wants the full name from both.
    const QByteArray utf8 = QString("Jürgen").toUtf8();
    // 148 one-digit fields, then the call on one line and the rest on another: 150 lines for one
    // record. i % 10 keeps each value one character long, as its tag says.
    QByteArray longRecord;
    for (int i = 0; i < 148; ++i)
        longRecord += "<APP_X_LINE:1>" + QByteArray::number(i % 10) + "\r\n";
    longRecord += "<call:4>DL1A\r\n<qso_date:8>20240115<time_on:4>1230<mode:2>CW<eor>\r\n";
    // Frequencies are stored in units of 10 Hz: 14.025 MHz is 14025000 Hz, stored as 1402500, and
    // 14.074578 MHz gives 1407457.8, rounded to 1407458. In the time case "1O:3O" becomes 10:30
    // once the letters are turned into zeros and the colon is gone. An end time of 2400 moves to
    // 00:00 of the next day, while a start time of 2415 only has its hours set to 00 and keeps its
    // date.
    const ImportCase cases[] = {
        {"utf-8 name counted in bytes",
         "<call:4>DL1A<qso_date:8>20240115<time_on:6>123015<mode:3>SSB<name:7>" + utf8 +
             "<freq:6>14.025<eor>",
         {{"call", "DL1A"},
          {"his_name", "Jürgen"},
          {"time_start", "2024-01-15T12:30:15Z"},
          {"rx_frequency", 1402500},
          {"tx_frequency", 1402500},
          {"band", "20M"},
          {"dxcc", 230},
          {"country", "Germany"},
          {"continent", "EU"},
          {"cqzone", "14"},
          {"qsl_sent", "N"},
          {"source", "ADIF Import " + QString()}},
         {"[LO] Header in ADIF file not found."}},
        {"utf-8 name counted in characters",
         "<call:4>DL1A<qso_date:8>20240115<time_on:4>1230<name:6>" + utf8 + "<mode:2>CW<eor>",
         {{"his_name", "Jürgen"}, {"mode", "CW"}},
         {"[LO] Header in ADIF file not found."}},
        {"latin-1 with a header, LF",
         "Exported\n<EOH>\n<CALL:4>DL1A\n<QSO_DATE:8>20240115\n<TIME_ON:4>1230\n<MODE:2>CW\n"
         "<NAME:6>J\xFCrgen\n<EOR>\n",
         {{"his_name", "Jürgen"}},
         {"[LO] 1 value was not valid UTF-8 and was read as Latin-1 (check names and places "
          "with accents)."}},
        {"no header, two records on one line",
         "<call:4>W1AW<qso_date:8>20240115<time_on:4>1230<mode:2>CW<eor><call:4>K1AB<eor>",
         {{"call", "W1AW"}, {"wpx_prefix", "W1A"}, {"country", "United States"}},
         {"[LO] Header in ADIF file not found.",
          "[HI] QSO 2 K1AB: Start time not found. Used 00:00.",
          "[HI] QSO 2: Missing or invalid start date found. Used 1900/01/01."}},
        {"a 150-line record",
         longRecord,
         {{"call", "DL1A"}, {"mode", "CW"}},
         {"[LO] Header in ADIF file not found."}},
        {"time repairs and a new mode",
         "<call:4>W1AW<qso_date:8>20240115<time_on:5>1O:3O<time_off:4>2400<mode:3>Q65<eor>",
         {{"time_start", "2024-01-15T10:30:00Z"},
          {"time_end", "2024-01-16T00:00:00Z"},
          {"mode", "Q65"}},
         {"[LO] Header in ADIF file not found.",
          "[LO] QSO 1 W1AW: Letter 'O' converted to number '0' in start time.",
          "[LO] QSO 1 W1AW: Punctuation ':' removed from start time.",
          "[LO] QSO 1 W1AW: Mode not in Velorin mode list. Mode 'Q65' added.",
          "[HI] QSO 1: QSO End Time of 24:00:00 found, using 00:00"}},
        {"frequency in kHz, short call, end date of its own",
         "<call:1>K<qso_date:8>20240115<qso_date_off:8>20240116<time_on:4>2350<time_off:4>0010"
         "<freq:5>14025<mode:2>CW<eor>",
         {{"call", "Error"},
          {"rx_frequency", 1402500},
          {"time_end", "2024-01-16T00:10:00Z"},
          {"dxcc", 0}},
         {"[LO] Header in ADIF file not found.", "[HI] QSO 1 Call missing, used 'Error'",
          "[HI] QSO 1 Error: Check country, dxcc number and continent (entity not found).",
          "[HI] One or more frequencies, not expressed in MHz as ADIF requires, were converted."}},
        {"lotw flags, entities, county, comments",
         "<CALL:4>K1AB<QSO_DATE:8>20240115<TIME_ON:4>1230<MODE:2>CW<LOTW_RCVD:1>Y"
         "<CNTY:13>MA,Middlesex<STATE:2>MA<COMMENT:1>a<COMMENT:1>b<QSLRDATE:7>2024011<EOR>",
         {{"qsl_received", "Y"},
          {"qsl_received_type", "LoTW"},
          {"county", "Middlesex"},
          {"cqzone", "05"},
          {"comment", "a\r\nb"}},
         {"[LO] Header in ADIF file not found.",
          "[LO] QSO 1 K1AB: The length 13 of CNTY ends at no tag; its value was read as "
          "'MA,Middlesex'.",
          "[LO] QSO 1 K1AB: Invalid date 2024011 found."}},
        {"QSL letters and LoTW flags in small letters",
         "<call:4>K1AB<qso_date:8>20240115<time_on:4>1230<mode:2>CW<lotw_rcvd:1>y"
         "<qsl_sent:1>r<eor>",
         {{"qsl_received", "Y"}, {"qsl_received_type", "LoTW"}, {"qsl_sent", "R"}},
         {"[LO] Header in ADIF file not found."}},
        {"zones too long for the column are marked, not cut",
         "<call:5>KL7AB<qso_date:8>20240115<time_on:4>1230<mode:2>CW<eor>",
         {{"ituzone", "See Grid"}},
         {"[LO] Header in ADIF file not found."}},
        {"frequency rounded to the stored 10 Hz",
         "<call:4>DL1A<qso_date:8>20240115<time_on:4>1230<mode:3>FT8<freq:9>14.074578<eor>",
         {{"rx_frequency", 1407458}},
         {"[LO] Header in ADIF file not found."}},
        {"a transmit frequency of its own is kept",
         "<call:4>DL1A<qso_date:8>20240115<time_on:4>1230<mode:2>CW<freq_tx:6>14.030"
         "<freq:6>14.025<eor>",
         {{"rx_frequency", 1402500}, {"tx_frequency", 1403000}},
         {"[LO] Header in ADIF file not found."}},
        {"a DXCC number that is no entity's is not stored",
         "<call:4>DL1A<qso_date:8>20240115<time_on:4>1230<mode:2>CW<dxcc:4>2248<eor>",
         {{"dxcc", 230}, {"country", "Germany"}, {"continent", "EU"}},
         {"[LO] Header in ADIF file not found.",
          "[HI] QSO 1 DL1A: DXCC number 2248 of the file is no entity's and was not stored."}},
        {"a negative DXCC number is not stored",
         "<call:4>W1AW<qso_date:8>20240115<time_on:4>1230<mode:2>CW<dxcc:2>-2<eor>",
         {{"dxcc", 291}, {"country", "United States"}},
         {"[LO] Header in ADIF file not found.",
          "[HI] QSO 1 W1AW: DXCC number -2 of the file is no entity's and was not stored."}},
        {"a DXCC number beyond every whole number is no number",
         "<call:4>DL1A<qso_date:8>20240115<time_on:4>1230<mode:2>CW<dxcc:20>99999999999999999999"
         "<eor>",
         {{"dxcc", 230}, {"country", "Germany"}},
         {"[LO] Header in ADIF file not found."}},
        {"an entity's DXCC number names the country and continent",
         "<call:4>W1AW<qso_date:8>20240115<time_on:4>1230<mode:2>CW<dxcc:3>230<eor>",
         {{"dxcc", 230}, {"country", "Germany"}, {"continent", "EU"}},
         {"[LO] Header in ADIF file not found."}},
        {"name and place in their international form only",
         "<call:4>DL1A<qso_date:8>20240115<time_on:4>1230<mode:2>CW<name_intl:6>" + utf8 +
             "<qth_intl:8>M\xC3\xBCnchen<eor>",
         {{"his_name", "Jürgen"}, {"qth", "München"}},
         {"[LO] Header in ADIF file not found."}},
        {"the plain name wins over the international one",
         "<call:4>DL1A<qso_date:8>20240115<time_on:4>1230<mode:2>CW<name_intl:6>" + utf8 +
             "<name:7>Juergen<eor>",
         {{"his_name", "Juergen"}},
         {"[LO] Header in ADIF file not found."}},
        {"no header and <EOH> in the first record's comment",
         "<call:4>W1AW<qso_date:8>20240115<time_on:6>123000<mode:2>CW<comment:5><EOH><eor>"
         "<call:4>K1AB<qso_date:8>20240115<time_on:6>123100<mode:2>CW<eor>",
         {{"call", "W1AW"}, {"comment", "<EOH>"}},
         {"[LO] Header in ADIF file not found."}},
        {"a 30 metre frequency in kHz is questioned",
         "<call:4>W1AW<qso_date:8>20240115<time_on:4>2415<mode:2>CW<freq:5>18068<eor>",
         {{"rx_frequency", 1806800}, {"time_start", "2024-01-15T00:15:00Z"}},
         {"[LO] Header in ADIF file not found.",
          "[LO] QSO 1: Time later than '23:59' found, hours converted to '00'.",
          "[HI] QSO 1 W1AW: Questionable frequency (18068) found. Assumed to be 30 Meters.",
          "[HI] One or more frequencies, not expressed in MHz as ADIF requires, were converted."}},
        {"a kHz frequency of one whole megahertz digit",
         "<call:4>W1AW<qso_date:8>20240115<time_on:4>1230<mode:2>CW<freq:4>1850<eor>",
         {{"rx_frequency", 185000}},
         {"[LO] Header in ADIF file not found.",
          "[HI] One or more frequencies, not expressed in MHz as ADIF requires, were converted."}},
        {"a frequency in no band is left empty",
         "<call:4>W1AW<qso_date:8>20240115<time_on:4>1230<mode:2>CW<freq:3>999<eor>",
         {{"rx_frequency", QVariant()}},
         {"[LO] Header in ADIF file not found.",
          "[HI] QSO 1 W1AW: Invalid frequency (999) found. Unable to convert.",
          "[HI] One or more frequencies, not expressed in MHz as ADIF requires, were converted."}},
        {"refused records are named",
         "<call:4>W1AW<qso_date:8>20240115<time_on:4>1230<mode:2>CW<eor><call:4>K1AB<band:9>20",
         {{"call", "W1AW"}},
         {"[LO] Header in ADIF file not found.",
          "[HI] QSO 2 K1AB: Record not imported, the record has no end tag <EOR>."}},
    };
    for (const ImportCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so nothing one import stored can reach the next.
        ImportFolder f;
        FakeEntities entities;
        const QString file = f.write("in.adi", c.bytes);
        AdifImport run(Options(f, file), entities);
        QString message;
        ASSERT_TRUE(run.start(&message)) << message.toStdString();
        ASSERT_EQ(RunAll(run), AdifImport::Status::Done);
        EXPECT_EQ(Checks(run), c.checks);
        const QList<QVariantMap> rows = f.rows();
        ASSERT_FALSE(rows.isEmpty());
        for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it) {
            // Only the start of the source text is fixed; what follows it depends on the run, so
            // the start alone is compared.
            if (it.key() == "source")
                EXPECT_TRUE(rows[0]["source"].toString().startsWith(it.value().toString()));
            else
                EXPECT_EQ(rows[0][it.key()].toString(), it.value().toString())
                    << it.key().toStdString();
        }
        EXPECT_EQ(rows[0]["log_name"].toString(), "Field Day");
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM LogList WHERE log_name = 'Field Day'"), 1);
        // The check log on disk holds the same lines, opening and closing ones included.
        const QStringList onDisk = ReadCheckLogLines(f.checkLog);
        EXPECT_EQ(onDisk, run.checkLines());
        EXPECT_TRUE(onDisk.value(0).startsWith("Velorin ADIF Import started "));
        EXPECT_EQ(onDisk.value(1), file + " log imported into Velorin Log Field Day");
        EXPECT_TRUE(onDisk.last().endsWith(" checks found."));
    }
}

// These files are refused by start() itself, before a run begins. The counts afterwards show that
// neither a contact nor the name of the new log was left in the logbook.
TEST(AdifImport, BadFilesAreRefusedWithAClearMessage)
{
    // `message` is only a part of the text expected. The binary sample is given its length of 8
    // because it holds zero bytes; built from the bare literal it would end after the fourth byte.
    struct Bad
    {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"empty", "", "is empty"},
        {"binary", QByteArray("PK\x03\x04\x00\x00\x01\x02", 8), "binary data"},
        {"web page", "<!DOCTYPE html><html><body>Error</body></html>", "web page"},
        {"blank first line", "\r\n<call:4>K1AB<eor>", "Blank first line found."},
        {"control character", "\x0c<call:4>K1AB<eor>", "non-printable"},
    };
    for (const Bad &c : cases) {
        SCOPED_TRACE(c.name);
        ImportFolder f;
        FakeEntities entities;
        AdifImport run(Options(f, f.write("bad.adi", c.bytes)), entities);
        QString message;
        EXPECT_FALSE(run.start(&message));
        EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 0);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM LogList WHERE log_name = 'Field Day'"), 0);
    }
}

TEST(AdifImport, NoCheckLogNoImport)
{
    ImportFolder f;
    FakeEntities entities;
    AdifImportOptions o = Options(f, f.write("in.adi", "<call:4>K1AB<eor>"));
    // An ordinary file stands where the path needs a folder, so the check log cannot be created,
    // whatever the rights of the user running the test.
    f.write("blocker", "x");
    o.checkLogPath = f.dir.filePath("blocker/ImportLog.TXT");
    AdifImport run(o, entities);
    QString message;
    EXPECT_FALSE(run.start(&message));
    EXPECT_TRUE(message.contains("cannot be created")) << message.toStdString();
}

// Makes a file with a header and n complete contacts. The number runs from 10 to 99 and starts
// over, so a call such as K1A10 always has the five characters its tag names; from the 91st record
// on calls repeat, which the import accepts.
QByteArray ManyRecords(int n)
{
    QByteArray out = "Generated\r\n<EOH>\r\n";
    for (int i = 0; i < n; ++i)
        out += "<call:5>K1A" + QByteArray::number(10 + i % 90) +
               "<qso_date:8>20240115<time_on:4>1230<mode:2>CW<eor>\r\n";
    return out;
}

// The count must stay at 32767 while checks go on being written: the file gives at least one for
// each of 32800 records, so 33 or more fall beyond the limit.
TEST(AdifImport, TheCheckCountStopsAt32767)
{
    ImportFolder f;
    FakeEntities entities;
    // Every record lacks its start time: one check or more each.
    QByteArray bytes = "Generated\r\n<EOH>\r\n";
    for (int i = 0; i < 32800; ++i)
        bytes += "<call:4>K1AB<qso_date:8>20240115<mode:2>CW<eor>\r\n";
    AdifImport run(Options(f, f.write("in.adi", bytes)), entities);
    QString message;
    ASSERT_TRUE(run.start(&message)) << message.toStdString();
    ASSERT_EQ(run.runToEnd(40000), AdifImport::Status::Done) << run.endMessage().toStdString();
    EXPECT_EQ(run.checkCount(), 32767);
    const QStringList lines = ReadCheckLogLines(f.checkLog);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.last(), QStringLiteral("32767 checks found."));
    int topNumbered = 0;
    // Checks past the limit are not lost: they are written under the number 32767 again, so more
    // than one line bears it.
    for (const QString &l : lines)
        if (l.startsWith(QLatin1String("N 32767 ")))
            ++topNumbered;
    EXPECT_GT(topNumbered, 1);
    for (const QString &l : lines)
        EXPECT_FALSE(l.startsWith(QLatin1String("N 32768 "))) << l.toStdString();
}

TEST(AdifImport, CancelLeavesTheLogAsItWas)
{
    ImportFolder f;
    FakeEntities entities;
    AdifImport run(Options(f, f.write("in.adi", ManyRecords(50))), entities);
    QString message;
    ASSERT_TRUE(run.start(&message));
    // step(20) leaves the import of 50 records unfinished, so the cancel finds work to throw away.
    EXPECT_EQ(run.step(20), AdifImport::Status::Running);
    run.cancel();
    EXPECT_EQ(run.status(), AdifImport::Status::Cancelled);
    EXPECT_TRUE(run.endMessage().contains("Nothing was imported"));
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM LogList WHERE log_name = 'Field Day'"), 0);
    // The check log is kept after a cancel and says so in its last line, while the logbook shows
    // neither contacts nor the log's name.
    EXPECT_TRUE(ReadCheckLogLines(f.checkLog).last().startsWith("Log import cancelled at "));
}

TEST(AdifImport, KilledMidFileLeavesTheLogAsItWas)
{
    ImportFolder f;
    const QString file = f.write("in.adi", ManyRecords(50));
    // Lists import folders in the system's temporary folder. The test compares the list before and
    // after, and does not ask for an empty one, since other runs may have left folders there.
    const auto stagesInTmp = [] {
        return QDir(QDir::tempPath()).entryList({"velorin-import-*"}, QDir::Dirs | QDir::Hidden);
    };
    const QStringList tmpBefore = stagesInTmp();
    // EXPECT_EXIT runs its block in a child process, and a fork carries only the calling thread
    // over, so pool threads have to be out of the way before it.
    velorin::testing::EmptyThreadPoolBeforeFork();
    // SIGKILL cannot be caught, so no destructor, rollback or cancel runs in the child: what the
    // parent then finds on disk is what a sudden end of the program leaves.
    EXPECT_EXIT(
        {
            FakeEntities entities;
            AdifImport run(Options(f, file), entities);
            QString message;
            run.start(&message);
            run.step(30);
            kill(getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM LogList WHERE log_name = 'Field Day'"), 0);
    // The stage was beside the logbook, not in /tmp, and the next start's
    // sweep of the logbook's folder takes it away.
    EXPECT_EQ(stagesInTmp(), tmpBefore);
    const QStringList stages =
        QDir(f.dir.path()).entryList({".velorin-work-import-*"}, QDir::Dirs | QDir::Hidden);
    // The killed run must leave exactly one stage. The sweep then has to return that one name and
    // nothing else, and the logbook beside it must still be there.
    ASSERT_EQ(stages.size(), 1);
    EXPECT_EQ(RemoveStaleWorkFiles(f.dir.path()), stages);
    EXPECT_TRUE(QFileInfo::exists(f.logbook));
}

// No search for duplicates takes place: the same three records read twice make 2 x 3 = 6 contacts,
// and the second run's message also says 3.
TEST(AdifImport, ImportingTwiceAddsTwice)
{
    ImportFolder f;
    FakeEntities entities;
    const QString file = f.write("in.adi", ManyRecords(3));
    for (int i = 0; i < 2; ++i) {
        AdifImport run(Options(f, file), entities);
        QString message;
        ASSERT_TRUE(run.start(&message));
        ASSERT_EQ(RunAll(run), AdifImport::Status::Done);
        EXPECT_EQ(run.endMessage(), "Import complete: 3 records.");
    }
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 6);
}

} // namespace
} // namespace velorin

namespace velorin {
namespace {

using testing::FakeEntities;
using testing::ImportFolder;

// Writes the bytes as in.adi, imports them to the end and returns the final status. With `keep`
// the finished run is handed out for its counts and check lines; without it the run is destroyed
// here. A failed start is reported with EXPECT, since ASSERT can only be used in functions
// returning void.
AdifImport::Status Import(const ImportFolder &f, const QByteArray &bytes,
                          std::unique_ptr<AdifImport> *keep = nullptr)
{
    // Static, so it outlives a run handed out through `keep`.
    static FakeEntities entities;
    auto run = std::make_unique<AdifImport>(Options(f, f.write("in.adi", bytes)), entities);
    QString message;
    EXPECT_TRUE(run->start(&message)) << message.toStdString();
    const AdifImport::Status s = run->runToEnd(7);
    if (keep)
        *keep = std::move(run);
    return s;
}

// One entry per stored row, in the order rows() gives. A NULL field becomes an empty text, which
// is why tests below expect "" for contacts without that field.
QStringList Column(const ImportFolder &f, const QString &column)
{
    QStringList out;
    for (const QVariantMap &r : f.rows())
        out << r.value(column).toString();
    return out;
}

// A "<" of a value's text ends no value: a length counted in characters is
// taken whole though the bytes would end right before such a "<", and a
// broken length runs on to the next real tag. A value whose length ends at
// no tag is named in the check log with what was kept.
TEST(AdifImport, ALessThanSignOfTheTextEndsNoValue)
{
    // The opening part shared by the cases: a header and a contact without its end tag. Each case
    // adds the field in question and the end tag. The header keeps the missing-header check out of
    // the expected lists, so a well-formed value can expect no checks at all.
    const QByteArray contact =
        "<adif_ver:5>3.1.4<eoh>\r\n<call:4>W1AW<qso_date:8>20240115<time_on:4>1230<mode:2>CW";
    // 11 characters but 13 bytes, since the two accented letters take two bytes each. Eleven bytes
    // end just before the "<", so reading the length as bytes seems to fit and would lose "<3".
    const QString heart = QString::fromUtf8("José Zoë <3");
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *field;
        QString stored;
        QStringList checks;
    } cases[] = {
        {"counted in characters, the bytes end before \"<3\"",
         contact + "<name:11>" + heart.toUtf8() + "<eor>",
         "his_name",
         heart,
         {}},
        {"counted in characters, then a comment",
         contact + "<name:11>" + heart.toUtf8() + "<comment:2>ok<eor>",
         "his_name",
         heart,
         {}},
        {"a length past the value's end",
         contact + "<comment:50>5 < 6 watts<eor>",
         "comment",
         "5 < 6 watts",
         {"[LO] QSO 1 W1AW: The length 50 of COMMENT ends at no tag; its value was read as "
          "'5 < 6 watts'."}},
        {"a length that ends before a \"<\" of the text",
         contact + "<comment:2>5 < 6 watts<eor>",
         "comment",
         "5",
         {"[LO] QSO 1 W1AW: The length 2 of COMMENT ends at no tag; its value was read as '5'."}},
        {"a right length with \"<\" inside",
         contact + "<comment:11>5 < 6 watts<eor>",
         "comment",
         "5 < 6 watts",
         {}},
    };
    // The comment "5 < 6 watts" is 11 characters long: a length of 11 is right, 50 goes past the
    // end and the value is taken up to the next tag, and 2 covers "5 ", stored as "5". Only the
    // two wrong lengths are reported.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImportFolder f;
        ASSERT_EQ(Import(f, c.bytes), AdifImport::Status::Done);
        const QList<QVariantMap> rows = f.rows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][c.field].toString(), c.stored);
        // The check log on disk names the cut value.
        QStringList numbered;
        for (const QString &line : ReadCheckLogLines(f.checkLog))
            if (line.startsWith("N "))
                numbered << line.section(' ', 2);
        EXPECT_EQ(numbered, c.checks);
    }
}

// Imported contacts keep their times in the form every other contact has,
// so a day's contacts sort and compare in time order whoever stored them.
TEST(AdifImport, TimesAreStoredLikeEveryOtherContact)
{
    ImportFolder f;
    {
        DbConnection c(f.logbook);
        QSqlQuery q(c.db());
        q.prepare(
            "INSERT INTO MainLog (log_name, call, time_start) VALUES ('Field Day', 'K1AB', ?)");
        q.addBindValue(
            MainLogDateTimeText(QDateTime(QDate(2024, 1, 15), QTime(12, 14, 34), Qt::UTC)));
        ASSERT_TRUE(q.exec());
    }
    ASSERT_EQ(Import(f, "<call:4>W1AW<qso_date:8>20240115<time_on:4>1230<time_off:4>1232"
                        "<mode:2>CW<qslsdate:8>20240120<eor>"
                        "<call:4>N1XX<qso_date:8>20240115<time_on:4>1200<mode:2>CW<eor>"),
              AdifImport::Status::Done);
    // The file gives W1AW at 12:30 before N1XX at 12:00, and K1AB at 12:14:34 was stored before
    // both, so the order of storing would not pass. The times are compared as text: a form with a
    // space in place of the "T" would sort before the others of that day, since a space comes
    // before "T".
    QStringList order;
    DbConnection c(f.logbook);
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec("SELECT call FROM MainLog ORDER BY time_start"));
    while (q.next())
        order << q.value(0).toString();
    EXPECT_EQ(order, QStringList({"N1XX", "K1AB", "W1AW"}));
    const QVariantMap w1aw = f.rows("call = 'W1AW'").value(0);
    EXPECT_EQ(w1aw["time_start"].toString(), "2024-01-15T12:30:00Z");
    EXPECT_EQ(w1aw["time_end"].toString(), "2024-01-15T12:32:00Z");
    EXPECT_EQ(ParseMainLogDateTime(w1aw["qsl_sent_date"].toString()).date(), QDate(2024, 1, 20));
}

// One Latin-1 record, or a file cut inside a UTF-8 character, spoils no
// other value of a UTF-8 file.
TEST(AdifImport, EachValueIsDecodedOnItsOwn)
{
    ImportFolder f;
    const QByteArray zoe = QString("Zoë").toUtf8();
    QByteArray bytes = "<EOH>\r\n";
    bytes += "<call:4>DL1A<qso_date:8>20240115<time_on:4>1230<mode:2>CW<name:7>" +
             QString("Jürgen").toUtf8() + "<qth:9>" + QString("Köln").toUtf8() + " NRW<eor>\r\n";
    // This name is Latin-1: its single byte FC is no valid UTF-8, and its tag counts 6 bytes where
    // the first record's UTF-8 name counts 7. Decoding the file as one text could not get both
    // names right.
    bytes += "<call:4>DL2B<qso_date:8>20240115<time_on:4>1231<mode:2>CW<name:6>J\xFCrgen<eor>\r\n";
    bytes +=
        "<call:4>DL3C<qso_date:8>20240115<time_on:4>1232<mode:2>CW<name:4>" + zoe + "<eor>\r\n";
    // Cut inside the "ë" of the last value: the record is named, not stored.
    bytes += "<call:4>DL4D<qso_date:8>20240115<time_on:4>1233<mode:2>CW<name:4>" + zoe.left(3);
    std::unique_ptr<AdifImport> run;
    ASSERT_EQ(Import(f, bytes, &run), AdifImport::Status::Done);
    // Three names for four records: the last has no end tag and is refused. The two encodings of
    // the same name come out alike.
    EXPECT_EQ(Column(f, "his_name"), QStringList({"Jürgen", "Jürgen", "Zoë"}));
    EXPECT_EQ(Column(f, "qth"), QStringList({"Köln NRW", "", ""}));
    EXPECT_EQ(run->latin1Values(), 1);
    EXPECT_EQ(run->refused(), 1);
    EXPECT_TRUE(Checks(*run).contains(
        "[LO] 1 value was not valid UTF-8 and was read as Latin-1 (check names and places "
        "with accents)."));
    EXPECT_TRUE(run->endMessage().contains("1 record was not imported"));
    EXPECT_TRUE(run->endMessage().contains("1 value was not UTF-8 and was read as Latin-1"));
}

// Only a first line with nothing on it stops the import: one of blanks is
// header text like any other.
TEST(AdifImport, AFirstLineOfBlanksIsHeaderText)
{
    ImportFolder f;
    // Three blanks and a line end come before the first tag. A first line that is wholly empty is
    // refused in the test of bad files above; this one must give a contact.
    ASSERT_EQ(Import(f, "   \r\n<call:4>K1AB<qso_date:8>20240115<time_on:4>1230<eor>\r\n"),
              AdifImport::Status::Done);
    EXPECT_EQ(Column(f, "call"), QStringList({"K1AB"}));
}

// A value longer than its column is cut between characters, never inside
// one that takes two UTF-16 units.
TEST(AdifImport, AValueCutToItsColumnKeepsWholeCharacters)
{
    ImportFolder f;
    const QString smile = QString::fromUcs4(U"\U0001F642");
    // The character beyond U+FFFF takes two units in a QString, so the name has 49 + 2 + 1 = 52.
    // The column takes 50, and a cut there would leave half of that character, so the stored name
    // must stop at 49.
    const QString name = QString(49, QChar(u'a')) + smile + "b";
    const QByteArray utf8 = name.toUtf8();
    const QByteArray bytes = "<EOH>\r\n<call:4>DL1A<qso_date:8>20240115<time_on:4>1230<mode:2>CW"
                             "<name:" +
                             QByteArray::number(utf8.size()) + ">" + utf8 + "<eor>\r\n";
    std::unique_ptr<AdifImport> run;
    ASSERT_EQ(Import(f, bytes, &run), AdifImport::Status::Done);
    EXPECT_EQ(Column(f, "his_name"), QStringList({QString(49, QChar(u'a'))}));
    EXPECT_EQ(run->valuesCut(), 1);
    EXPECT_TRUE(
        Checks(*run).contains("[LO] QSO 1 DL1A: NAME cut to 50 characters (was 52): " + name))
        << Checks(*run).join("\n").toStdString();
    // A check line shows a long value's start, cut between characters too.
    const QString shown = QString(39, QChar(u'a'));
    // 39 letters, the two-unit character and "xyz" are 44 units, far from the 200 the tag claims,
    // so the check quotes the value. The quote ends after the 39 letters and not between the
    // halves of the next character.
    const QByteArray broken = "<EOH>\r\n<call:4>DL1A<qso_date:8>20240115<time_on:4>1230"
                              "<mode:2>CW<comment:200>" +
                              (shown + smile + "xyz").toUtf8() + "<eor>\r\n";
    ImportFolder g;
    ASSERT_EQ(Import(g, broken, &run), AdifImport::Status::Done);
    EXPECT_TRUE(Checks(*run).contains("[LO] QSO 1 DL1A: The length 200 of COMMENT ends at no "
                                      "tag; its value was read as '" +
                                      shown + "...'."))
        << Checks(*run).join("\n").toStdString();
}

// Values the file gives on several lines keep the check log one line per
// check, so the Import Editor finds each check and marks the right one.
TEST(AdifImport, ACheckNamingAValueOfSeveralLinesStaysOneLine)
{
    ImportFolder f;
    const QByteArray address = "Box 1\r\n" + QByteArray(200, 'x') + "\r\nTown";
    const QByteArray bytes = "<EOH>\r\n<call:4>DL1A<qso_date:8>20240115<time_on:4>1230<mode:2>CW"
                             "<qslrdate:9>2024\n0115<address:" +
                             QByteArray::number(address.size()) + ">" + address + "<eor>\r\n";
    std::unique_ptr<AdifImport> run;
    ASSERT_EQ(Import(f, bytes, &run), AdifImport::Status::Done);
    EXPECT_EQ(Column(f, "qsl_address"), QStringList({QString(address.left(200))}));
    const QStringList lines = ReadCheckLogLines(f.checkLog);
    // Three lines open the log and two close it, with one line per check between them. A value's
    // line break left in a check would add a line and shift the rest.
    ASSERT_EQ(lines.size(), 3 + run->checkCount() + 2) << lines.join("\n").toStdString();
    // Check n, counted from 0, stands at index 3 + n and bears the number n + 1, so the position
    // of a line and its number must agree.
    for (int n = 0; n < run->checkCount(); ++n)
        EXPECT_TRUE(lines[3 + n].startsWith("N " + QString::number(n + 1) + " [")) << n;
    EXPECT_TRUE(lines.contains("N 1 [LO] QSO 1 DL1A: Invalid date 2024 0115 found."))
        << lines.join("\n").toStdString();
}

// What another program wrote without a column here stays with its contact.
TEST(AdifImport, FieldsWithoutAColumnStayWithTheirContact)
{
    ImportFolder f;
    const QByteArray notes = "line one\r\nline two";
    const QByteArray bytes =
        "<ADIF_VER:5>3.1.4<PROGRAMID:5>Other<EOH>\r\n"
        "<CALL:4>K1AB<QSO_DATE:8>20240115<TIME_ON:4>1230<MODE:4>MFSK<SUBMODE:3>FT4"
        "<NOTES:" +
        QByteArray::number(notes.size()) + ">" + notes +
        "<LOTW_QSL_RCVD:1>Y<LOTW_QSLRDATE:8>20240120<MY_GRIDSQUARE:6>FN42aa<EOR>\r\n"
        "<CALL:4>K1AC<QSO_DATE:8>20240115<TIME_ON:4>1231<MODE:3>PSK<SUBMODE:5>PSK31<EOR>\r\n"
        "<CALL:4>K1AD<QSO_DATE:8>20240115<TIME_ON:4>1232<MODE:3>SSB<SUBMODE:3>XYZ<EOR>\r\n"
        "<CALL:4>K1AE<QSO_DATE:8>20240115<TIME_ON:4>1233<SUBMODE:3>JS8<EOR>\r\n";
    std::unique_ptr<AdifImport> run;
    ASSERT_EQ(Import(f, bytes, &run), AdifImport::Status::Done);
    // A submode the import knows becomes the mode: FT4 replaces MFSK and PSK31 replaces PSK. XYZ
    // is not known, so SSB stays; JS8 becomes the mode although its record has no mode field at
    // all.
    EXPECT_EQ(Column(f, "mode"), QStringList({"FT4", "PSK31", "SSB", "JS8"}));
    DbConnection c(f.logbook);
    const QList<qint64> ids = [&] {
        QList<qint64> out;
        for (const QVariantMap &r : f.rows())
            out << r.value("id").toLongLong();
        return out;
    }();
    const auto fields = [&](qint64 id) {
        QStringList out;
        for (const ContactField &cf : ReadContactFields(c.db(), id))
            out << cf.name + "=" + cf.value;
        return out;
    };
    // Four fields of the first contact have no column and are kept with name and value, in the
    // order of the file and with the line break inside NOTES intact.
    EXPECT_EQ(fields(ids[0]), QStringList({"NOTES=" + QString::fromLatin1(notes), "LOTW_QSL_RCVD=Y",
                                           "LOTW_QSLRDATE=20240120", "MY_GRIDSQUARE=FN42aa"}));
    EXPECT_EQ(fields(ids[1]), QStringList());
    EXPECT_EQ(fields(ids[2]), QStringList({"SUBMODE=XYZ"}));
    EXPECT_TRUE(run->checkLines().contains(
        "Fields kept with their contacts, the log having no column for them - LOTW_QSLRDATE (1), "
        "LOTW_QSL_RCVD (1), MY_GRIDSQUARE (1), NOTES (1), SUBMODE (1)."));
    // A contact deleted takes its fields along.
    QSqlQuery q(c.db());
    // Five fields were kept, four with the first contact and one with the third. Deleting the
    // first contact leaves one.
    ASSERT_TRUE(q.exec(QString("DELETE FROM MainLog WHERE id = %1").arg(ids[0])));
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM AdifFields"), 1);
}

// `check` is looked for as a whole line and `closing` as a part of the message. `refused` is
// tested both ways: when it is false, the words "not imported" must be absent.
struct DoubtCase
{
    const char *name;
    QByteArray bytes;
    int stored;
    QString check;   // a line the check log must hold
    QString closing; // a part of the closing message
    bool refused = false;
};

// Each doubt gets a line in the check log and its count in the closing
// message.
// A comment that holds "<EOR>" under a broken length is one contact's
// comment: the count and the contacts stored agree with the file, and no
// contact is made of what follows the tag.
TEST(AdifImport, AnEndTagInsideAValueSplitsNoRecord)
{
    ImportFolder f;
    // The tag claims 900 bytes, more than the rest of the file holds, so the length cannot tell
    // where the comment ends, and the end tag in its text must be told from the real one.
    const QByteArray bytes =
        "<EOH>\r\n"
        "<call:4>K1AB<qso_date:8>20240115<time_on:4>1230<comment:900>see <EOR> later"
        "<band:3>20m<mode:2>CW<eor>\r\n"
        "<call:4>W1AW<qso_date:8>20240115<time_on:4>1231<band:3>40m<mode:2>CW<eor>\r\n";
    std::unique_ptr<AdifImport> run;
    ASSERT_EQ(Import(f, bytes, &run), AdifImport::Status::Done);
    EXPECT_EQ(run->total(), 2);
    EXPECT_EQ(run->stored(), 2);
    EXPECT_EQ(run->refused(), 0);
    EXPECT_EQ(Column(f, "call"), QStringList({"K1AB", "W1AW"}));
    EXPECT_EQ(Column(f, "comment"), QStringList({"see <EOR> later", ""}));
    EXPECT_EQ(Column(f, "band"), QStringList({"20m", "40m"}));
    // The text after a wrong split would form a record without a date, so 0 here shows that none
    // was made.
    EXPECT_EQ(run->withoutDate(), 0);
}

TEST(AdifImport, EveryDoubtIsNamedAndCounted)
{
    const QByteArray record = "<call:4>K1AB<qso_date:8>20240115<time_on:4>1230<mode:2>CW<eor>\r\n";
    const QByteArray longName(60, 'x');
    // The zero byte is added as a QByteArray of its own because one inside the literal would end
    // it; name:4 counts it. 20230231 has eight digits but names 31 February, so the closing
    // message calls it an invalid date and not a missing one. The two records without a date test
    // the plural wording.
    const DoubtCase cases[] = {
        {"a NUL byte inside a value",
         "<EOH>\r\n<call:4>K1AB<qso_date:8>20240115<time_on:4>1230<mode:2>CW<name:4>Jo" +
             QByteArray(1, '\0') + "e<eor>\r\n",
         1, "[LO] 1 NUL or DLE character was dropped from the file.",
         "1 NUL or DLE character was dropped"},
        {"a value longer than its column",
         "<EOH>\r\n<call:4>K1AB<qso_date:8>20240115<time_on:4>1230<mode:2>CW<name:60>" + longName +
             "<eor>\r\n",
         1, "[LO] QSO 1 K1AB: NAME cut to 50 characters (was 60): " + QString(longName),
         "1 value was longer than its field and was cut"},
        {"no date and no time", "<EOH>\r\n<call:4>K1AB<mode:2>CW<eor>\r\n", 1,
         "[HI] QSO 1: Missing or invalid start date found. Used 1900/01/01.",
         "1 record had no date and was stored as 1900-01-01"},
        {"a date that is no day",
         "<EOH>\r\n<call:4>K1AB<qso_date:8>20230231<time_on:4>1230<eor>\r\n", 1,
         "[HI] QSO 1: Missing or invalid start date found. Used 1900/01/01.",
         "1 record had an invalid date and was stored as 1900-01-01"},
        {"two without a date",
         "<EOH>\r\n<call:4>K1AB<mode:2>CW<eor>\r\n<call:4>W1AW<mode:2>CW<eor>\r\n", 2,
         "[HI] QSO 2: Missing or invalid start date found. Used 1900/01/01.",
         "2 records had no date and were stored as 1900-01-01"},
        {"cut inside the next record's first tag", "<EOH>\r\n" + record + "<CA", 1,
         "[HI] QSO 2: Record not imported, the file ends inside the tag <CA (the file was cut "
         "short).",
         "1 record was not imported", true},
        {"LoTW's end marker", "<EOH>\r\n" + record + record + "<APP_LoTW_EOF>\r\n", 2,
         "LoTW end marker <APP_LoTW_EOF> found after the last record.", "Import complete: 2"},
    };
    for (const DoubtCase &c : cases) {
        SCOPED_TRACE(c.name);
        ImportFolder f;
        std::unique_ptr<AdifImport> run;
        ASSERT_EQ(Import(f, c.bytes, &run), AdifImport::Status::Done);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), c.stored);
        // Numbered checks are searched without their number; the full lines are added because
        // some, such as the one on LoTW's end marker, bear none.
        const QStringList lines = Checks(*run) + run->checkLines();
        EXPECT_TRUE(lines.contains(c.check)) << lines.join('\n').toStdString();
        EXPECT_TRUE(run->endMessage().contains(c.closing)) << run->endMessage().toStdString();
        EXPECT_EQ(run->endMessage().contains("not imported"), c.refused);
    }
}

// NUL and DLE bytes never reach a contact, wherever they stand in a record.
TEST(AdifImport, NulAndDleBytesAreDroppedFromTheValues)
{
    // Lengths are given where a value holds a zero byte, as the bare literal would end there. The
    // first DLE literal is split in two because its closing "e" would otherwise be read as another
    // digit of the hex escape.
    const struct
    {
        const char *name;
        QByteArray name4;
        QString stored;
        int dropped;
    } cases[] = {
        {"a DLE inside a value",
         QByteArray("Jo\x10"
                    "e"),
         "Joe", 1},
        {"a NUL inside a value", QByteArray("Jo\0e", 4), "Joe", 1},
        {"both, at its ends", QByteArray("\x10Joe\0", 5), "Joe", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImportFolder f;
        std::unique_ptr<AdifImport> run;
        // The tag's length counts the bytes to be dropped as well: 4 or 5 for a name that comes
        // out as the three letters "Joe".
        const QByteArray bytes = "<EOH>\r\n<call:4>K1AB<qso_date:8>20240115<time_on:4>1230"
                                 "<mode:2>CW<name:" +
                                 QByteArray::number(c.name4.size()) + ">" + c.name4 + "<eor>\r\n";
        ASSERT_EQ(Import(f, bytes, &run), AdifImport::Status::Done);
        EXPECT_EQ(Column(f, "his_name"), QStringList({c.stored}));
        EXPECT_TRUE(
            run->endMessage().contains(QString::number(c.dropped) + " NUL or DLE character"))
            << run->endMessage().toStdString();
    }
}

// The logbook is not held while a file is read: a contact can be stored
// meanwhile, and the import's contacts appear together at its end.
TEST(AdifImport, AContactCanBeLoggedWhileAnImportRuns)
{
    ImportFolder f;
    FakeEntities entities;
    AdifImport run(Options(f, f.write("in.adi", ManyRecords(400))), entities);
    QString message;
    ASSERT_TRUE(run.start(&message));
    // 400 records and a step of 150 leave the import under way when the other contact is stored.
    ASSERT_EQ(run.step(150), AdifImport::Status::Running);
    {
        // No waiting at all: a held logbook would refuse at once.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "logging-meanwhile");
        db.setDatabaseName(f.logbook);
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // BEGIN IMMEDIATE asks for the write lock at once, so an import holding the logbook would
        // show here and not first at the INSERT.
        EXPECT_TRUE(q.exec("BEGIN IMMEDIATE")) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("INSERT INTO MainLog (log_name, call, time_start) VALUES ('Main', "
                           "'W1AW', '2024-02-01 10:00:00')"));
        EXPECT_TRUE(q.exec("COMMIT"));
        // The query must let go of its statement before the connection closes, and the block must
        // end before removeDatabase, which expects no object to use the connection any more.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase("logging-meanwhile");
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Field Day'"), 0);
    ASSERT_EQ(run.runToEnd(150), AdifImport::Status::Done) << run.endMessage().toStdString();
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Field Day'"), 400);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE call = 'W1AW'"), 1);
    // The imported contacts follow the logged one, in the file's order.
    EXPECT_EQ(f.count("SELECT MIN(id) FROM MainLog WHERE log_name = 'Field Day'"), 2);
    // W1AW took id 1 while the import ran, so the imported contacts have ids from 2 on, although
    // the first 150 records were read before it was stored. K1A10 is the first record ManyRecords
    // makes.
    EXPECT_EQ(f.count("SELECT call = 'K1A10' FROM MainLog WHERE id = 2"), 1);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM LogList WHERE log_name = 'Field Day'"), 1);
}

} // namespace
} // namespace velorin
