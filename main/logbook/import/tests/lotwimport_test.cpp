/*
 * Runs LotwImport from start to finish against a temporary logbook and checks what it leaves in
 * the contact rows, the check log and the LoTW.ini file. Report wraps ADIF records in a LoTW
 * header, LotwOptions points a run at the folder's files, and the folder holds the contacts to
 * match. A run must be started before it is stepped, and start takes a callback that answers the
 * operator's questions with yes or no. The results are read back from disk after the run, so the
 * tests cover what was really stored and not just the counters in memory.
 */
#include "importfixture.h"
#include "main/core/inifile.h"
#include "main/logbook/import/checklog.h"
#include "main/logbook/import/logupdate.h"
#include "main/logbook/import/lotwimport.h"

#include <gtest/gtest.h>

namespace velorin {
namespace {

using testing::ImportFolder;

// Seeds the logbook with five contacts, one for each way a record can meet the log. The insert
// order matters: later checks address the rows as id 1 (K1AB), 2 (W1AW) and 3 (DL1A), so a new row
// belongs at the end.
struct LotwFolder : ImportFolder
{
    LotwFolder()
    {
        // The connection and query live only as long as the constructor, so they are gone before a
        // test starts its import on the same file.
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        // K1AB is unconfirmed, with a state and gridsquare that will differ and no CQ zone. W1AW
        // already has a card, DL1A sits in another log, N1XX is confirmed both ways, and W9XYZ has
        // an empty type where the others without one have NULL.
        const char *rows[] = {
            "('Main', 'K1AB', '2024-01-15 12:30:00', '20M', 'USB', 'N', NULL, 291, 'MA', NULL, "
            "'FN42aa', 'USA')",
            "('Main', 'W1AW', '2024-01-15 13:00:00', '40M', 'PSK63', 'Y', 'Card', 291, NULL, '05', "
            "NULL, NULL)",
            "('Other', 'DL1A', '2024-01-15 14:00:00', '20M', 'CW', 'N', NULL, 230, NULL, NULL, "
            "NULL, NULL)",
            "('Main', 'N1XX', '2024-01-15 15:00:00', '20M', 'FT8', 'Y', 'LoTW+Card', 291, NULL, "
            "NULL, "
            "NULL, NULL)",
            "('Main', 'W9XYZ', '2024-01-15 16:00:00', '20M', 'CW', 'Y', '', NULL, NULL, NULL, "
            "NULL, NULL)",
        };
        // The values must follow the column order of the INSERT below. EXPECT is used because the
        // ASSERT macros return from the function, which a constructor does not allow.
        for (const char *r : rows)
            EXPECT_TRUE(
                q.exec(QString("INSERT INTO MainLog (log_name, call, time_start, band, mode, "
                               "qsl_received, qsl_received_type, dxcc, state, cqzone, "
                               "gridsquare, country) VALUES ") +
                       r));
    }
};

// Builds a report file's bytes. With download false the two APP_LoTW fields are left out while the
// program id stays, which is how a file that did not come from the download looks to the checks.
// The record count stays 6 whatever is passed in, and the one-record IOTA reports still run to
// Done with it.
QByteArray Report(const QByteArray &records, bool download = true)
{
    QByteArray head = "ARRL Logbook of the World Status Report\r\n<PROGRAMID:4>LoTW\r\n";
    if (download)
        head += "<APP_LoTW_LASTQSL:19>2024-02-01 20:59:55\r\n<APP_LoTW_NUMREC:1>6\r\n";
    return head + "<eoh>\r\n" + records;
}

// Ties a run to the folder's own logbook, check log and ini file, so that nothing is shared
// between tests. The target log is "Main"; a match in any other log must be reported and left
// alone. The downloaded flag is separate from the header that Report writes, so a test can set the
// two against each other.
LotwImportOptions LotwOptions(const ImportFolder &f, const QString &file, bool downloaded)
{
    LotwImportOptions o;
    o.logbookPath = f.logbook;
    o.filePath = file;
    o.displayPath = "report.adi";
    o.targetLog = "Main";
    o.checkLogPath = f.checkLog;
    o.iniPath = f.dir.filePath("Settings/LoTW.ini");
    o.downloaded = downloaded;
    return o;
}

// Six records in the order in which the check log must list them. The number in each tag is the
// length of its value, as in CALL:4 for K1AB, so changing a value means changing its length too.
// QSL_RCVD stands in the first record alone, yet the second is confirmed as well.
const QByteArray Records =
    // 10 minutes after the logged start, SSB fits USB; LoTW's state and zone differ.
    "<CALL:4>K1AB<BAND:3>20M<MODE:3>SSB<QSO_DATE:8>20240115<TIME_ON:6>124000<QSL_RCVD:1>Y"
    "<STATE:2>CT<CQZ:1>5<GRIDSQUARE:6>FN31pr<DXCC:3>291<eor>\r\n"
    // PSK31 fits PSK63; a card already there.
    "<CALL:4>W1AW<BAND:3>40M<MODE:5>PSK31<QSO_DATE:8>20240115<TIME_ON:4>1300<CQZ:2>05<eor>\r\n"
    // Only in another log.
    "<CALL:4>DL1A<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115<TIME_ON:4>1400<eor>\r\n"
    // Not in any log.
    "<CALL:4>K9ZZ<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115<TIME_ON:4>1400<eor>\r\n"
    // Ten minutes and five seconds away: not the same contact.
    "<CALL:4>N1XX<BAND:3>20M<MODE:3>FT8<QSO_DATE:8>20240115<TIME_ON:6>151005<eor>\r\n"
    // No band, mode or date of its own: nothing carries over from the record before.
    "<CALL:5>W9XYZ<TIME_ON:4>1600<eor>\r\n";

// Follows the six records through the whole run: two are updated (K1AB, W1AW), one is in another
// log (DL1A) and three are in none (K9ZZ, N1XX, W9XYZ), which adds up to the total of 6.
TEST(LotwImport, ConfirmsWarnsAndListsWhatItFound)
{
    LotwFolder f;
    LotwImport run(LotwOptions(f, f.write("report.adi", Report(Records)), true));
    QString message;
    ASSERT_TRUE(run.start([](const QString &, LotwImport::Asking) { return true; }, &message))
        << message.toStdString();
    run.runToEnd(2);
    ASSERT_EQ(run.status(), LotwImport::Status::Done);
    const QStringList lines = ReadCheckLogLines(f.checkLog);
    // Cuts off three lines at the top and seven at the bottom, hence 10. With the nine lines
    // expected here the file has 19, and mid(3, 9) leaves just those written for the records.
    QStringList body = lines.mid(3, lines.size() - 10);
    // The lines show the report's time and mode, 1240 and SSB, not the logged 12:30 and USB, and
    // seconds are dropped, so 151005 reads 1510. W1AW has no line because its contact was already
    // confirmed. The W9XYZ line ends in two blanks, where its empty band and mode would stand.
    const QStringList expected = {
        "QSO newly confirmed via LoTW for K1AB: 15 Jan 2024 1240 20M SSB",
        "WARNING State mismatch for K1AB: 15 Jan 2024 1240 20M SSB (log:MA LoTW:CT) rec#1",
        "WARNING CQ Zone mismatch for K1AB: 15 Jan 2024 1240 20M SSB (log: LoTW:5) rec#1",
        "WARNING Gridsquare mismatch for K1AB: 15 Jan 2024 1240 20M SSB (log:FN42aa LoTW:FN31pr) "
        "rec#1",
        "QSO found in log Other for DL1A: 15 Jan 2024 1400 20M CW",
        "QSO not found for K9ZZ: 15 Jan 2024 1400 20M CW",
        "QSO not found for N1XX: 15 Jan 2024 1510 20M FT8",
        "N 1 [HI] QSO 6: Missing or invalid start date found. Used 1900/01/01.",
        "QSO not found for W9XYZ: 01 Jan 1900 1600  ",
    };
    EXPECT_EQ(body, expected);
    // Six of the seven closing lines, from the dashes on. The missing start date has its own line
    // in the body but is not counted among the warnings, which stay at the three mismatches.
    EXPECT_EQ(
        lines.mid(lines.size() - 7, 6),
        QStringList({QString(54, '-'), "Total LoTW Records checked: 6",
                     "Records found and QSL info updated: 2", "Warnings (check data) recorded: 3",
                     "Found in other logs, not changed: 1", "Not found in any log: 3"}));
    // K1AB had no confirmation, so its type becomes plain LoTW, while W1AW keeps its card behind
    // the new type. DL1A must stay at N, since its log is not the target.
    EXPECT_EQ(f.rows("id = 1")[0]["qsl_received_type"].toString(), "LoTW");
    EXPECT_EQ(f.rows("id = 1")[0]["qsl_received"].toString(), "Y");
    EXPECT_EQ(f.rows("id = 2")[0]["qsl_received_type"].toString(), "LoTW+Card");
    EXPECT_EQ(f.rows("id = 3")[0]["qsl_received"].toString(), "N");
    EXPECT_TRUE(run.wantsLogUpdate());
    // The date part of the header's APP_LoTW_LASTQSL, 2024-02-01 20:59:55, with the time left off.
    EXPECT_EQ(ReadIniString("LoTW", "startdate", f.dir.filePath("Settings/LoTW.ini")),
              "2024-02-01");

    // The Log Update window's lists and its repair of two fields of one contact.
    const LogUpdateLists lists = ReadLogUpdateLists(lines);
    // One entry more than the three WARNING lines. All four go through ParseLogRepair below, and
    // the repairs still apply without a missing contact.
    EXPECT_EQ(lists.warnings.size(), 4);
    EXPECT_EQ(lists.notInLog.size(), 4);
    QList<LogRepair> repairs;
    for (const QString &w : lists.warnings)
        repairs << ParseLogRepair(w);
    QList<qint64> missing;
    ASSERT_TRUE(ApplyLogRepairs(f.logbook, "Main", repairs, &missing));
    EXPECT_TRUE(missing.isEmpty());
    const QVariantMap k1ab = f.rows("id = 1")[0];
    EXPECT_EQ(k1ab["state"].toString(), "CT");
    // The report gave the zone as 5; the repair stores it with two digits, the form the seeded
    // W1AW row uses.
    EXPECT_EQ(k1ab["cqzone"].toString(), "05");
    EXPECT_EQ(k1ab["gridsquare"].toString(), "FN31pr");
    EXPECT_EQ(CallOfLogLine(lists.warnings[0]), "K1AB");
    // The repair names row 1, which belongs to "Main". Under "Other" the call still returns true
    // and hands the id back in the missing list, so a caller has to look at that list as well as
    // the result.
    ASSERT_TRUE(ApplyLogRepairs(f.logbook, "Other", {repairs[0]}, &missing));
    EXPECT_EQ(missing, QList<qint64>({1}));
    // The current log named in other letters is the same log.
    missing.clear();
    ASSERT_TRUE(ApplyLogRepairs(f.logbook, "MAIN", {repairs[0]}, &missing));
    EXPECT_TRUE(missing.isEmpty());
}

// The IOTA references compare by their group: the continent's letters and
// the number, ASCII digits only.
TEST(LotwImport, IotaReferencesCompareByTheirGroup)
{
    // Letter case, the hyphen and leading zeros do not count, so eu5 equals EU-005, while 005 and
    // 015 differ. Digits of another script are not read as numbers: the Arabic-Indic five differs
    // from the Arabic-Indic seven and from the ASCII 005 too.
    const struct
    {
        const char *logged;
        const char *lotw;
        bool warned;
    } cases[] = {{"EU-005", "EU-005", false},
                 {"eu5", "EU-005", false},
                 {"EU-005", "EU-015", true},
                 {"EU-\u0665", "EU-\u0667", true}, // Arabic-Indic five and seven
                 {"EU-\u0665", "EU-005", true}};
    for (const auto &c : cases) {
        // A new folder for each case, because a run confirms K1AB and writes the check log that
        // the next case would otherwise read.
        LotwFolder f;
        const QString logged = QString::fromUtf8(c.logged);
        {
            DbConnection db(f.logbook);
            QSqlQuery q(db.db());
            q.prepare("UPDATE MainLog SET iota = ? WHERE call = 'K1AB'");
            q.addBindValue(logged);
            ASSERT_TRUE(q.exec());
        }
        const QByteArray lotw(c.lotw);
        // The IOTA length counts characters, not bytes: EU- with one Arabic-Indic digit is 4
        // characters but 5 bytes in UTF-8. The time equals the logged start, so the match itself
        // is never in question here.
        const QByteArray record = "<CALL:4>K1AB<BAND:3>20M<MODE:3>SSB<QSO_DATE:8>20240115"
                                  "<TIME_ON:4>1230<IOTA:" +
                                  QByteArray::number(QString::fromUtf8(lotw).size()) + ">" + lotw +
                                  "<eor>\r\n";
        LotwImport run(LotwOptions(f, f.write("report.adi", Report(record)), true));
        QString message;
        ASSERT_TRUE(run.start([](const QString &, LotwImport::Asking) { return true; }, &message))
            << message.toStdString();
        run.runToEnd(2);
        ASSERT_EQ(run.status(), LotwImport::Status::Done);
        EXPECT_EQ(ReadCheckLogLines(f.checkLog).filter("IOTA Zone mismatch").size(),
                  c.warned ? 1 : 0)
            << c.logged << " " << c.lotw;
    }
}

TEST(LotwImport, TypesOfAnEarlierConfirmation)
{
    // The flag and type before the run and the type after it. A confirmed contact with no type,
    // NULL or empty, is taken as a card. A type that already names LoTW, in any case, stays as
    // written. The last row is cut to 19 characters: "LoTW+" takes 5, which leaves 14 of the 20
    // letters.
    struct Case
    {
        const char *received;
        const char *type;
        const char *after;
    } cases[] = {
        {"N", nullptr, "LoTW"},
        {"Y", nullptr, "LoTW+Card"},
        {"Y", "", "LoTW+Card"},
        {"Y", "Buro", "LoTW+Buro"},
        // Another program's lower-case flag is the same confirmation.
        {"y", "Card", "LoTW+Card"},
        {"Y", "lotw", "lotw"},
        {"Y", "LoTW+Card", "LoTW+Card"},
        {"Y", "ABCDEFGHIJKLMNOPQRST", "LoTW+ABCDEFGHIJKLMN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.after);
        // The plain folder without the seeded contacts, so that the one row inserted here is
        // rows()[0] below.
        ImportFolder f;
        {
            DbConnection db(f.logbook);
            QSqlQuery q(db.db());
            q.prepare(
                "INSERT INTO MainLog (log_name, call, time_start, band, mode, qsl_received, "
                "qsl_received_type) VALUES ('Main', 'K1AB', '2024-01-15 12:30:00', '20M', 'CW', "
                "?, ?)");
            q.addBindValue(QString(c.received));
            // An empty QVariant binds NULL, which keeps the nullptr case apart from the empty
            // string.
            q.addBindValue(c.type ? QVariant(QString(c.type)) : QVariant());
            ASSERT_TRUE(q.exec());
        }
        LotwImport run(
            LotwOptions(f,
                        f.write("r.adi", Report("<CALL:4>K1AB<BAND:3>20M<MODE:2>CW"
                                                "<QSO_DATE:8>20240115<TIME_ON:4>1230<eor>",
                                                false)),
                        false));
        QString message;
        ASSERT_TRUE(run.start([](const QString &, LotwImport::Asking) { return true; }, &message));
        run.runToEnd(10);
        EXPECT_EQ(f.rows()[0]["qsl_received_type"].toString(), c.after);
        // Counts the matched contact even where its type was complete and did not change, as with
        // "lotw" and "LoTW+Card".
        EXPECT_EQ(run.updated(), 1);
        EXPECT_FALSE(run.wantsLogUpdate());
    }
}

// One contact of the log "Main" and a report of one record: whether the
// report confirmed it.
void ExpectConfirmed(const QString &stored, const QString &mode, const QByteArray &record,
                     bool found)
{
    ImportFolder f;
    {
        DbConnection db(f.logbook);
        QSqlQuery q(db.db());
        q.prepare("INSERT INTO MainLog (log_name, call, time_start, band, mode, qsl_received) "
                  "VALUES ('Main', 'K1AB', ?, '20M', ?, 'N')");
        // Bound as text, so the row holds the time in exactly the form the case gives, with its T,
        // zone or blank.
        q.addBindValue(stored);
        q.addBindValue(mode);
        // A failed ASSERT leaves this helper alone; the caller's loop goes on with its next case,
        // named by its SCOPED_TRACE.
        ASSERT_TRUE(q.exec());
    }
    LotwImport run(LotwOptions(f, f.write("r.adi", Report(record, false)), false));
    QString message;
    ASSERT_TRUE(run.start([](const QString &, LotwImport::Asking) { return true; }, &message));
    run.runToEnd(10);
    // The counter and the row are both checked, so a miss must neither be counted nor touch the
    // contact.
    EXPECT_EQ(run.updated(), found ? 1 : 0);
    EXPECT_EQ(f.rows()[0]["qsl_received"].toString(), found ? "Y" : "N");
}

// A contact logged in the log window is stored as ISO text with a "T" and a
// zone; one from an older import with a blank. Both are the same moment to
// the match, within its ten minutes and no further.
TEST(LotwImport, MatchesAContactWhateverFormItsTimeIsStoredIn)
{
    // Against 12:30:00, the times 1240 and 1220 are exactly ten minutes off and still match;
    // 124100 and 1219 are eleven off and do not. TIME_ON comes with four or six digits.
    struct Case
    {
        const char *stored;
        const char *timeOn;
        bool found;
    } cases[] = {
        {"2024-01-15T12:30:00Z", "1240", true},    {"2024-01-15T12:30:00Z", "1220", true},
        {"2024-01-15T12:30:00Z", "124100", false}, {"2024-01-15T12:30:00.000Z", "1230", true},
        {"2024-01-15 12:30:00", "1240", true},     {"2024-01-15 12:30:00", "1219", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.timeOn);
        // The length is taken from the text, as the cases mix four and six digits.
        const QByteArray record = QByteArray("<CALL:4>K1AB<BAND:3>20M<MODE:2>CW"
                                             "<QSO_DATE:8>20240115<TIME_ON:") +
                                  QByteArray::number(qstrlen(c.timeOn)) + ">" + c.timeOn +
                                  "<QSL_RCVD:1>Y<eor>";
        ExpectConfirmed(c.stored, "CW", record, c.found);
    }
}

// LoTW reports a submode's contact as its ADIF mode and submode (MFSK and
// FT4); the log keeps the submode, as the ADIF import stores it.
TEST(LotwImport, MatchesAContactLoggedByItsSubmode)
{
    // A stored mode may equal the report's mode or its submode, and sidebands fit SSB, as PSK63
    // fits PSK31. Sharing a parent mode is not enough in general: FT8 does not match a report of
    // MFSK with submode FT4.
    struct Case
    {
        const char *stored;
        QByteArray modes;
        bool found;
    } cases[] = {
        {"FT4", "<MODE:4>MFSK<SUBMODE:3>FT4", true},
        {"MFSK", "<MODE:4>MFSK<SUBMODE:3>FT4", true},
        {"FT4", "<MODE:3>FT4", true},
        {"USB", "<MODE:3>SSB<SUBMODE:3>USB", true},
        {"SSB", "<MODE:3>SSB<SUBMODE:3>USB", true},
        {"LSB", "<MODE:3>SSB", true},
        {"PSK63", "<MODE:3>PSK<SUBMODE:5>PSK31", true},
        {"FT8", "<MODE:4>MFSK<SUBMODE:3>FT4", false},
        {"CW", "<MODE:3>SSB<SUBMODE:3>USB", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.modes.toStdString());
        ExpectConfirmed("2024-01-15 12:30:00", c.stored,
                        "<CALL:4>K1AB<BAND:3>20M" + c.modes +
                            "<QSO_DATE:8>20240115<TIME_ON:4>1230<QSL_RCVD:1>Y<eor>",
                        c.found);
    }
}

TEST(LotwImport, CancelAndBadReportsChangeNothing)
{
    LotwFolder f;
    const QString ini = f.dir.filePath("Settings/LoTW.ini");
    LotwImport run(LotwOptions(f, f.write("report.adi", Report(Records)), true));
    QString message;
    ASSERT_TRUE(run.start([](const QString &, LotwImport::Asking) { return true; }, &message));
    // K1AB is the first record of the report, so its row is where a change from this step would
    // show. After cancel it must still read N, and the ini file must have no start date.
    run.step(2);
    run.cancel();
    EXPECT_EQ(run.status(), LotwImport::Status::Cancelled);
    EXPECT_EQ(f.rows("id = 1")[0]["qsl_received"].toString(), "N");
    EXPECT_EQ(ReadIniString("LoTW", "startdate", ini), "");

    // Refused outright: the callback would say yes to any question, yet start fails and explains
    // why in the message.
    LotwImport page(LotwOptions(f,
                                f.write("page.adi", "<html><head><title>Login</title></head>"
                                                    "<body>Username</body></html>"),
                                true));
    EXPECT_FALSE(page.start([](const QString &, LotwImport::Asking) { return true; }, &message));
    EXPECT_TRUE(message.contains("web page")) << message.toStdString();

    // A download without the service's header fields: Cancel at the question.
    LotwImport foreign(LotwOptions(f, f.write("plain.adi", Report(Records, false)), true));
    QStringList asked;
    EXPECT_FALSE(foreign.start(
        [&](const QString &q, LotwImport::Asking) {
            asked << q;
            return false;
        },
        &message));
    EXPECT_EQ(asked, QStringList({"The file doesn't appear to be a valid LoTW download."}));
    EXPECT_TRUE(message.isEmpty());
}

// A large download is asked about before its header is checked.
TEST(LotwImport, TheLargeReportQuestionComesBeforeTheDownloadChecks)
{
    LotwFolder f;
    QByteArray records;
    for (int i = 0; i < 501; ++i)
        records += "<CALL:4>K9ZZ<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115<TIME_ON:4>1400<eor>\r\n";
    LotwImport run(LotwOptions(f, f.write("large.adi", Report(records, false)), true));
    QStringList asked;
    QString message;
    ASSERT_TRUE(run.start(
        [&](const QString &q, LotwImport::Asking) {
            // Keeps the text before the first carriage return, so the comparison rests on the
            // opening line of each question.
            asked << q.section('\r', 0, 0);
            return true;
        },
        &message));
    // The header lacks two fields and, with yes to everything, the same question comes twice after
    // the one about size.
    EXPECT_EQ(asked, QStringList({"More than 200 QSL confirmations will be imported.",
                                  "The file doesn't appear to be a valid LoTW download.",
                                  "The file doesn't appear to be a valid LoTW download."}));
    EXPECT_EQ(run.runToEnd(), LotwImport::Status::Done);
    // None of the 501 records is in a log, and such records alone do not call for the log update.
    EXPECT_FALSE(run.wantsLogUpdate());
}

} // namespace
} // namespace velorin
