/*
 * Runs the ADIF and tab delimited exports on small logbooks and checks the bytes written, the
 * error list, the status and questions of a run and, in several tests, what an import reads back.
 * The usual path is to add contacts to the fixture's logbook, load them into the set and drive an
 * AdifExportRun until it is done or asks something. Contacts must be added before load(), since a
 * run is given the set and not the logbook. The error counter is passed by reference, so it can go
 * on from one export to the next.
 */
#include "exportfixture.h"
#include "main/logbook/adifmodes.h"
#include "main/logbook/export/adifexport.h"
#include "main/logbook/export/exportset.h"
#include "main/logbook/export/tabexport.h"
#include "main/logbook/import/adifimport.h"
#include "main/logbook/import/adifreader.h"
#include "main/logbook/import/tests/importfixture.h"
#include "main/logbook/mainlogdates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "testsupport/plantedlink.h"

namespace velorin {
namespace {

using testing::ExportFolder;

// The length is that of the UTF-8 text: Jörg has four letters, but ö takes two bytes, which makes
// 5. CALL opens a record and stands at the margin, the other fields are indented by three blanks.
// With the last argument true a band of SAT gives no field at all, with false it is written like
// any other.
TEST(AdifFields, LengthsCountUtf8Bytes)
{
    EXPECT_EQ(FormatAdifField("CALL", "K1ABC", false), "<CALL:5>K1ABC");
    EXPECT_EQ(FormatAdifField("NAME", "Jörg", false), "   <NAME:5>Jörg");
    EXPECT_EQ(FormatAdifField("BAND", "SAT", true), "");
    EXPECT_EQ(FormatAdifField("BAND", "SAT", false), "   <BAND:3>SAT");
    EXPECT_EQ(FormatAdifAppField("LOGNAME", "Main"), "   <APP_VELORIN_LOGNAME:4:S>Main");
}

// The last five digits of the stored number become the decimals: 1402500 gives 14.02500, and 13600
// gives .13600 without a leading zero. Text of four or eleven digits, or text that already holds a
// point, comes back unchanged.
TEST(AdifFields, FrequencyText)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1402500", "14.02500"},  {"180000", "1.80000"},          {"13600", ".13600"},
        {"1234", "1234"},         {"12345678901", "12345678901"}, {"14.02500", "14.02500"},
        {"43510000", "435.10000"}};
    for (const auto &[stored, written] : cases)
        EXPECT_EQ(AdifFrequencyText(stored), written) << stored;
}

TEST(AdifFields, ValidModesAndBands)
{
    // The modes the export writes without an error line.
    for (const char *mode : {"SSB", "PSK", "FT8", "FT4", "PSK31", "USB", "ssb", "OLIVIA 8/250"})
        EXPECT_TRUE(AdifModeForLog(mode).valid()) << mode;
    // The whole name has to match: FT8X begins like FT8 and is refused all the same. An empty mode
    // is not valid either.
    EXPECT_FALSE(AdifModeForLog("FT8X").valid());
    EXPECT_FALSE(AdifModeForLog("").valid());
    EXPECT_TRUE(IsValidAdifBand("60M"));
    EXPECT_TRUE(IsValidAdifBand("70CM"));
    EXPECT_FALSE(IsValidAdifBand("4M"));
}

// One contact of the mode exported from a fresh logbook with the band plan's
// modes: the file, the error list and the run's error count.
struct ModeExport
{
    QByteArray text;
    QByteArray log;
    qint32 errors = 0;
    QString endMessage;
};

// GoogleTest builds a new fixture for each test, so the folder, the set and the error count start
// afresh there. Within one test they are shared: load() and exportMode() both fill the same set,
// and whichever ran last decides what a run exports.
struct Export : ::testing::Test
{
    ExportFolder f;
    qint32 errors = 0;
    ExportSet set;

    void load(ExportChoice c = {})
    {
        // A choice without a log means Main, where contacts added without a log_name are found.
        if (c.currentLog.isEmpty())
            c.currentLog = "Main";
        // A failed ASSERT in a helper leaves the helper and not the test that called it, which is
        // why several tests check set.size() again after load().
        QString error;
        ASSERT_TRUE(LoadExportSet(f.logbook, BuildExportQuery(c), &set, &error))
            << error.toStdString();
    }

    AdifExportRun::Options options(const QString &file, ExportKind kind = ExportKind::Adif)
    {
        AdifExportRun::Options o;
        o.path = f.dir.filePath(file);
        o.exportLogPath = f.dir.filePath("Logs/ExportLog.txt");
        o.kind = kind;
        // A fixed header keeps the result independent of the day of the run. K1ABC is the
        // station's call, which EveryRecordCarriesTheStationCallsign expects for a contact without
        // a call of its own.
        o.header = {"1.2.3", "K1ABC", QDate(2025, 1, 2), "https://example.org", "Notice"};
        // The band plan's pairs of log mode and ADIF mode; an empty ADIF mode leaves the log's own
        // name in use.
        o.modes = {{"USB", "SSB"}, {"LSB", "SSB"}, {"CW", ""}};
        return o;
    }

    ModeExport exportMode(const char *stored, const QHash<QString, QString> &modes)
    {
        // The contact lies alone in a logbook of its own, so calls in a loop do not see each
        // other's contacts. The export and its error list still go to the fixture's folder, where
        // the next call writes to the same paths; both are therefore read into the result before
        // returning.
        ExportFolder fresh;
        fresh.add({{"call", "K1AB"},
                   {"time_start", "2024-03-07T13:05:00Z"},
                   {"mode", stored},
                   {"band", "20M"}});
        QString error;
        ExportChoice choice;
        choice.currentLog = "Main";
        ModeExport e;
        EXPECT_TRUE(LoadExportSet(fresh.logbook, BuildExportQuery(choice), &set, &error));
        auto o = options("modes.adi");
        o.modes = modes;
        // A counter of its own, so the fixture's count stays as it was.
        qint32 counter = 0;
        AdifExportRun r(o, set, counter);
        EXPECT_EQ(run(r), AdifExportRun::Status::Done);
        e.text = ExportFolder::read(o.path);
        e.log = ExportFolder::read(o.exportLogPath);
        e.errors = r.errors();
        e.endMessage = r.endMessage();
        return e;
    }

    AdifExportRun::Status run(AdifExportRun &r)
    {
        QString message;
        EXPECT_TRUE(r.start(&message)) << message.toStdString();
        // Small steps make a run of several contacts stop and resume on the way. The loop ends at
        // the first status other than Running: that may be Done, but also a question such as
        // AskBadValue, which the test then has to answer.
        AdifExportRun::Status s = AdifExportRun::Status::Running;
        while (s == AdifExportRun::Status::Running)
            s = r.step(2);
        return s;
    }

    // Imports the file into the test's own logbook, as File > Import does.
    ::testing::AssertionResult importIntoLog(const QString &file)
    {
        // The import adds to the logbook that f.add() fills, so a later load() finds imported and
        // added contacts together.
        testing::FakeEntities entities;
        AdifImportOptions io;
        io.logbookPath = f.logbook;
        io.bandPlanPath = f.bandPlan;
        io.filePath = file;
        io.displayPath = file;
        io.targetLog = "Main";
        io.checkLogPath = f.dir.filePath("Logs/ImportLog.TXT");
        AdifImport imp(io, entities);
        QString message;
        // The outcome is returned instead of asserted here, so that an ASSERT_TRUE in the calling
        // test stops that test and shows the import's own message.
        if (!imp.start(&message))
            return ::testing::AssertionFailure() << message.toStdString();
        if (imp.runToEnd(10) != ImportRun::Status::Done)
            return ::testing::AssertionFailure() << imp.endMessage().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Imports the file into a fresh logbook and gives its rows.
    QList<QVariantMap> reimport(const QString &file)
    {
        const QString target = f.dir.filePath("Databases/Second.db");
        // Rows left by an earlier call would be counted with the new ones. Removing a file that is
        // not there does no harm, as remove() then just returns false.
        QFile::remove(target);
        EXPECT_TRUE(CreateEmptyLogbook(target));
        testing::FakeEntities entities;
        AdifImportOptions o;
        o.logbookPath = target;
        o.bandPlanPath = f.bandPlan;
        o.filePath = file;
        o.displayPath = file;
        o.targetLog = "Main";
        o.checkLogPath = f.dir.filePath("Logs/ImportLog.TXT");
        // The log names in the file win over targetLog, which is how K4OTHER gets back into the
        // log Contest.
        o.useFileLogNames = true;
        AdifImport imp(o, entities);
        QString message;
        EXPECT_TRUE(imp.start(&message)) << message.toStdString();
        const ImportRun::Status s = imp.runToEnd(10);
        EXPECT_EQ(s, ImportRun::Status::Done) << imp.endMessage().toStdString();
        return f.rows(target);
    }
};

// Six contacts take different ways through the export: a full record, a pair of different
// frequencies, a satellite, a frequency below 1 MHz, a missing band and a second log. They are
// added in the order of their start times, and back[0] to back[5] are expected in that same order.
TEST_F(Export, RoundTripKeepsEveryFieldOrItsAdifForm)
{
    f.add({{"call", "K1ABC"},
           {"time_start", "2024-03-03T09:05:00Z"},
           {"time_end", "2024-03-03T09:07:30Z"},
           {"band", "20M"},
           {"mode", "USB"},
           {"rx_frequency", 1402500},
           {"tx_frequency", 1402500},
           {"his_rst", "59"},
           {"my_rst", "57"},
           {"tx_power", "100"},
           {"my_call", "W1AW"},
           {"dxcc", 291},
           {"state", "MA"},
           {"county", "Middlesex"},
           {"country", "United States"},
           {"continent", "NA"},
           {"his_name", "Jörg Müller"},
           {"his_email", "k1abc@example.org"},
           {"comment", "first \"quoted\" contact"},
           {"cqzone", "05"},
           {"ituzone", "08"},
           {"iota", "NA005"},
           {"wpx_prefix", "K1"},
           {"qsl_sent", "Y"},
           {"qsl_received", "N"},
           {"qsl_sent_date", "2024-03-10T00:00:00Z"},
           {"qsl_via", "BURO"},
           {"gridsquare", "FN42"},
           {"qth", "Boston"},
           {"serial_sent", "001"},
           {"serial_received", "123"},
           {"qsl_received_date", "2024-03-20T00:00:00Z"},
           {"his_age", "42"},
           {"his_power", "5"},
           {"transmitter", "IC-7300"},
           {"amplifier", "AL-80"},
           {"qsl_address", "Main St 1\r\nBoston MA"},
           {"qsl_note", "TNX for the QSO"},
           {"ten_ten", "12345"},
           {"ve_province", "ON"},
           {"arrl_section", "EMA"},
           {"contest_id", "ARRL-DX"},
           {"his_url", "https://example.org/k1abc"}});
    // The log calls the band .7M, ADIF calls it 70CM; the import has to turn it back. The receive
    // and transmit frequencies differ, so both must survive the trip.
    f.add({{"call", "DL1XYZ"},
           {"time_start", "2024-03-04T10:00:00Z"},
           {"band", ".7M"},
           {"mode", "FM"},
           {"rx_frequency", 43510000},
           {"tx_frequency", 14520000},
           {"dxcc", 230}});
    f.add({{"call", "W2SAT"},
           {"time_start", "2024-03-05T11:00:00Z"},
           {"band", "SAT"},
           {"mode", "CW"},
           {"sat_name", "AO-7"},
           {"sat_mode", "A"}});
    f.add({{"call", "K2LF"},
           {"time_start", "2024-03-06T12:00:00Z"},
           {"mode", "CW"},
           {"rx_frequency", 13600},
           {"band", "2200M"}});
    // No band is stored here, so the 20M expected after the import can come from nothing but the
    // frequency.
    f.add({{"call", "N3NB"},
           {"time_start", "2024-03-07T13:00:00Z"},
           {"mode", "CW"},
           {"rx_frequency", 1402500}});
    f.add({{"call", "K4OTHER"},
           {"time_start", "2024-03-08T14:00:00Z"},
           {"mode", "CW"},
           {"band", "40M"},
           {"log_name", "Contest"}});
    ExportChoice c;
    c.allLogs = true;
    // A bar separates the names of the chosen logs. Five contacts are in Main and one is in
    // Contest, which makes the six below.
    c.allLogSelected = "Main|Contest";
    load(c);
    ASSERT_EQ(set.size(), 6);
    AdifExportRun r(options("all.adi"), set, errors);
    ASSERT_EQ(run(r), AdifExportRun::Status::Done);
    EXPECT_EQ(r.exported(), 6);
    const QByteArray text = ExportFolder::read(f.dir.filePath("all.adi"));
    EXPECT_TRUE(text.startsWith("Velorin ADIF Export\r\n"));
    EXPECT_TRUE(text.contains("\r\n<ADIF_VER:5>3.1.4\r\n"));
    // The fields carry ADIF's names and forms, not the column's. Jörg Müller has 11 letters and
    // blanks, and its two umlauts take a second byte each, which gives 13. The county is written
    // behind its state, "MA,Middlesex", 2 + 1 + 9 = 12 bytes, and the island NA005 gets its dash.
    EXPECT_TRUE(text.contains("   <TX_PWR:3>100\r\n"));
    EXPECT_TRUE(text.contains("   <PFX:2>K1\r\n"));
    EXPECT_TRUE(text.contains("   <NAME:13>Jörg Müller\r\n"));
    EXPECT_TRUE(text.contains("   <CNTY:12>MA,Middlesex\r\n"));
    EXPECT_TRUE(text.contains("   <IOTA:6>NA-005\r\n"));
    EXPECT_TRUE(text.contains("   <BAND:4>70CM\r\n"));
    EXPECT_TRUE(text.contains("   <FREQ:6>.13600\r\n"));
    // The column names tx_power and wpx_prefix must not get into the file as tags beside TX_PWR
    // and PFX.
    EXPECT_FALSE(text.contains("TX_POWER"));
    EXPECT_FALSE(text.contains("<WPX"));

    const QList<QVariantMap> back = reimport(f.dir.filePath("all.adi"));
    ASSERT_EQ(back.size(), 6);
    const QVariantMap &a = back[0];
    const QVariantMap original = f.rows({}, "call = 'K1ABC'").first();
    // Compared as parsed times and not as text, so that another way of writing the same moment
    // does not count as a loss.
    for (const char *field : {"time_start", "time_end", "qsl_sent_date", "qsl_received_date"})
        EXPECT_EQ(ParseMainLogDateTime(a.value(field).toString()),
                  ParseMainLogDateTime(original.value(field).toString()))
            << field;
    // Here the text itself has to be equal. That covers the leading zeros of "05" and "001", the
    // quotation marks in the comment and the CR LF inside the address.
    for (const char *field :
         {"call",     "band",       "rx_frequency", "his_rst",      "my_rst",
          "tx_power", "my_call",    "dxcc",         "state",        "county",
          "country",  "continent",  "his_name",     "his_email",    "comment",
          "cqzone",   "ituzone",    "wpx_prefix",   "qsl_sent",     "qsl_received",
          "qsl_via",  "gridsquare", "qth",          "serial_sent",  "serial_received",
          "his_age",  "his_power",  "transmitter",  "amplifier",    "qsl_address",
          "qsl_note", "ten_ten",    "ve_province",  "arrl_section", "contest_id",
          "his_url"})
        EXPECT_EQ(a.value(field).toString(), original.value(field).toString()) << field;
    EXPECT_EQ(a.value("mode").toString(), "USB"); // SSB with SUBMODE USB
    EXPECT_TRUE(text.contains("   <MODE:3>SSB\r\n   <SUBMODE:3>USB\r\n"));
    EXPECT_EQ(a.value("iota").toString(), "NA-005");          // the dash
    EXPECT_FALSE(text.contains("<FREQ_TX:8>14.02500"));       // equal TX not written...
    EXPECT_EQ(a.value("tx_frequency").toLongLong(), 1402500); // ...and back as FREQ
    EXPECT_EQ(back[1].value("band").toString(), ".7M");
    EXPECT_EQ(back[1].value("rx_frequency").toLongLong(), 43510000);
    EXPECT_EQ(back[1].value("tx_frequency").toLongLong(), 14520000);
    EXPECT_EQ(back[2].value("sat_name").toString(), "AO-7");
    EXPECT_EQ(back[2].value("sat_mode").toString(), "A");
    // The contact was stored without a propagation mode; it comes back as SAT along with the
    // satellite's name and mode.
    EXPECT_EQ(back[2].value("propagation_mode").toString(), "SAT");
    EXPECT_EQ(back[2].value("band").toString(), "10M"); // from the uplink letter
    EXPECT_EQ(back[3].value("rx_frequency").toLongLong(), 13600);
    // The contact was stored with a receive frequency alone; the import fills both columns from
    // the one FREQ.
    EXPECT_EQ(back[3].value("tx_frequency").toLongLong(), 13600);
    EXPECT_TRUE(back[2].value("tx_frequency").toString().isEmpty()); // no FREQ, no TX
    EXPECT_EQ(back[4].value("band").toString(), "20M");              // from the frequency
    EXPECT_EQ(back[5].value("log_name").toString(), "Contest");
}

// Without FREQ in the file a reader can no longer work out the band, so the export has to do it:
// the contact has no stored band, and 1402500 (14.025 MHz) must give BAND 20M. After the import
// the band is there and the frequency column is null.
TEST_F(Export, OmittedFrequenciesStillGiveTheBand)
{
    f.add({{"call", "N3NB"},
           {"time_start", "2024-03-07T13:00:00Z"},
           {"mode", "CW"},
           {"rx_frequency", 1402500},
           {"tx_frequency", 1402600}});
    load();
    auto o = options("lotw.adi", ExportKind::LotwFile);
    o.omitFrequencies = true;
    AdifExportRun r(o, set, errors);
    ASSERT_EQ(run(r), AdifExportRun::Status::Done);
    const QByteArray text = ExportFolder::read(o.path);
    EXPECT_FALSE(text.contains("<FREQ"));
    EXPECT_TRUE(text.contains("<BAND:3>20M"));
    EXPECT_FALSE(text.contains("APP_VELORIN_LOGNAME")); // never for LoTW
    const QList<QVariantMap> back = reimport(o.path);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].value("band").toString(), "20M");
    EXPECT_TRUE(back[0].value("rx_frequency").isNull());
}

// A confirmed cancel drops the whole export. Ten contacts against steps of 3 make sure the run is
// still under way when the cancel is asked for.
TEST_F(Export, CancelKeepsTheOldFile)
{
    for (int i = 0; i < 10; ++i)
        f.add({{"call", QString("K%1AA").arg(i)},
               {"time_start", "2024-03-07T13:00:00Z"},
               {"mode", "CW"},
               {"band", "20M"}});
    load();
    const auto o = options("old.adi");
    // Bytes that no export would write, so the check at the end shows whether the earlier file is
    // still in place.
    ExportFolder::write(o.path, "OLD");
    AdifExportRun r(o, set, errors);
    QString message;
    ASSERT_TRUE(r.start(&message));
    EXPECT_EQ(r.step(3), AdifExportRun::Status::Running);
    // The request takes effect at the next step(), which returns the question instead of Running;
    // answerCancel(true) then ends the run.
    r.requestCancel();
    ASSERT_EQ(r.step(3), AdifExportRun::Status::AskCancel);
    EXPECT_EQ(r.question(), "Cancel Eport?");
    r.answerCancel(true);
    EXPECT_EQ(r.status(), AdifExportRun::Status::Cancelled);
    EXPECT_EQ(ExportFolder::read(o.path), "OLD");
    EXPECT_FALSE(r.fileWritten());
    EXPECT_TRUE(ExportFolder::read(o.exportLogPath).contains("Export cancelled by user."));
}

// Unlike a cancel asked for in mid run, refusing to go on at a bad value still puts a file in
// place. It holds the records finished so far, here K1AA, and nothing of the contact K1BB that
// raised the question.
TEST_F(Export, CancelAtAnErrorQuestionEndsAtTheLastWholeRecord)
{
    f.add({{"call", "K1AA"},
           {"time_start", "2024-03-07T13:00:00Z"},
           {"mode", "CW"},
           {"band", "20M"}});
    f.add({{"call", "K1BB"},
           {"time_start", "2024-03-07T13:05:00Z"},
           {"mode", "XMODE"},
           {"band", "20M"}});
    load();
    const auto o = options("lotw.adi", ExportKind::LotwFile);
    AdifExportRun r(o, set, errors);
    ASSERT_EQ(run(r), AdifExportRun::Status::AskBadValue);
    EXPECT_EQ(r.question(), "Invalid mode, XMODE found.  Ignore all errors and continue?");
    r.answerBadValue(false);
    EXPECT_EQ(r.status(), AdifExportRun::Status::Cancelled);
    const QByteArray text = ExportFolder::read(o.path);
    // The file closes with the last whole record and a line holding a single blank, so a reader
    // finds no half record at the end.
    EXPECT_TRUE(text.endsWith("<EOR>\r\n \r\n"));
    EXPECT_TRUE(text.contains("K1AA"));
    EXPECT_FALSE(text.contains("K1BB"));
    // The error is counted and listed although the operator refused to go on.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(ExportFolder::read(o.exportLogPath).contains("Error 1 Bad mode: XMODE K1BB "));
}

// The one contact has two bad values, its mode and its band. Answering true to the first question
// covers the second as well: the run is Done right after the answer, with both errors counted.
TEST_F(Export, IgnoredErrorsAreListedAndCountOnAcrossExports)
{
    f.add({{"call", "K1BB"},
           {"time_start", "2024-03-07T13:05:00Z"},
           {"mode", "XMODE"},
           {"band", "4M"}});
    load();
    const auto o = options("lotw.adi", ExportKind::LotwFile);
    AdifExportRun r(o, set, errors);
    ASSERT_EQ(run(r), AdifExportRun::Status::AskBadValue);
    r.answerBadValue(true);
    EXPECT_EQ(r.status(), AdifExportRun::Status::Done);
    EXPECT_TRUE(r.errorsIgnored());
    EXPECT_EQ(errors, 2);
    const QByteArray log = ExportFolder::read(o.exportLogPath);
    EXPECT_TRUE(log.startsWith("NOTE: Any errors listed below"));
    // The mode is checked before the band, so the band is error 2. The line ends with the
    // contact's call, date and time, 13:05 written as 1305.
    EXPECT_TRUE(log.contains("Error 2 Bad band: 4M K1BB 07-Mar-2024 1305"));
    EXPECT_TRUE(log.contains("Export completed with 2 errors reported."));
    // A plain export lists without asking; numbers continue.
    AdifExportRun plain(options("plain.adi"), set, errors);
    EXPECT_EQ(run(plain), AdifExportRun::Status::Done);
    // The same contact fails on mode and band again, which takes the shared counter from 2 to 4.
    EXPECT_EQ(errors, 4);
    EXPECT_FALSE(plain.errorsIgnored());
}

TEST_F(Export, StartDateIsStrictlyAfterMidnight)
{
    // K1MID starts exactly on the limit and has to stay out, as does K1OLD one minute before it;
    // K1AFT is one minute past it.
    f.add({{"call", "K1MID"}, {"time_start", "2025-01-15T00:00:00Z"}, {"mode", "CW"}});
    f.add({{"call", "K1AFT"}, {"time_start", "2025-01-15T00:01:00Z"}, {"mode", "CW"}});
    f.add({{"call", "K1OLD"}, {"time_start", "2025-01-14T23:59:00Z"}, {"mode", "CW"}});
    // The form an import writes.
    f.add({{"call", "K1IMP"}, {"time_start", "2025-01-15 00:00:30"}, {"mode", "CW"}});
    // The limit is midnight UTC. A plain comparison of the stored text with a limit written with
    // "T" would lose K1IMP, because the blank in "2025-01-15 00:00:30" sorts before that letter.
    ExportChoice c;
    c.contents = 2;
    c.startTime = QDateTime(QDate(2025, 1, 15), QTime(0, 0), Qt::UTC);
    load(c);
    ASSERT_EQ(set.size(), 2);
    // K1IMP was added last but started 30 seconds after midnight, ahead of K1AFT at 60 seconds:
    // the set follows the start times.
    EXPECT_EQ(set.text(0, "call"), "K1IMP");
    EXPECT_EQ(set.text(1, "call"), "K1AFT");
}

TEST_F(Export, ReportRangeAndLotwMarking)
{
    // Contact i starts at minute i, padded to two digits, so the number in the call, the minute
    // and the place in the set agree. Contacts 5 and 6 already carry a way of sending the QSL
    // card.
    for (int i = 1; i <= 20; ++i)
        f.add({{"call", QString("K%1Q").arg(i)},
               {"time_start", QString("2024-03-07T13:%1:00Z").arg(i, 2, 10, QChar('0'))},
               {"mode", "CW"},
               {"band", "20M"},
               {"qsl_sent_type", i == 5   ? "eQSL"
                                 : i == 6 ? "lotw"
                                          : ""}});
    load();
    auto o = options("range.adi", ExportKind::LotwFile);
    o.contents = ExportContents::ReportFilter;
    // The range counts from 1 and includes both ends: 5 to 10 makes six contacts, K5Q to K10Q.
    o.firstQso = 5;
    o.lastQso = 10;
    AdifExportRun r(o, set, errors);
    ASSERT_EQ(run(r), AdifExportRun::Status::Done);
    EXPECT_EQ(r.exported(), 6);
    QString error;
    ASSERT_TRUE(MarkSentViaLotw(f.logbook, r.writtenIds(), &error));
    // Asking for the rows marked as sent also shows that the 14 contacts outside the range were
    // left alone.
    const auto rows = f.rows({}, "qsl_sent = 'Y'");
    ASSERT_EQ(rows.size(), 6);
    // LoTW is put before an earlier way of sending, so eQSL becomes "LoTW&eQSL". An entry that
    // already says lotw, in whatever letter case, is not given a second one, and an empty entry
    // becomes "LoTW".
    EXPECT_EQ(rows[0].value("qsl_sent_type").toString(), "LoTW&eQSL");
    EXPECT_EQ(rows[1].value("qsl_sent_type").toString(), "lotw");
    EXPECT_EQ(rows[2].value("qsl_sent_type").toString(), "LoTW");
    // K10Q, the last contact of the range, started at 13:10; the ten later ones do not count.
    EXPECT_EQ(r.lastContact(), QDateTime(QDate(2024, 3, 7), QTime(13, 10), Qt::UTC));
}

TEST_F(Export, MissingFolderIsRefused)
{
    f.add({{"call", "K1AA"}, {"time_start", "2024-03-07T13:00:00Z"}, {"mode", "CW"}});
    load();
    // The folder "nowhere" does not exist. start() has to refuse the path with a message and must
    // not leave a file there.
    auto o = options("nowhere/x.adi");
    AdifExportRun r(o, set, errors);
    QString message;
    EXPECT_FALSE(r.start(&message));
    EXPECT_TRUE(message.startsWith("Path ")) << message.toStdString();
    EXPECT_FALSE(QFile::exists(o.path));
}

// An export file of the data folder, or its error list, that is a link
// planted there: the link's target keeps its bytes and mode (or stays
// absent) and the operator is told why nothing was written.
TEST_F(Export, ALinkInPlaceOfTheFileIsRefusedAndItsTargetUntouched)
{
    f.add({{"call", "K1AA"}, {"time_start", "2024-03-07T13:00:00Z"}, {"mode", "CW"}});
    load();
    // One way of writing a file through a planted link. run returns whether the export went
    // through, which must be false in all cases here; tells says whether the operator has to get a
    // message naming the link.
    struct LinkedExport
    {
        const char *name;
        const char *file;
        std::function<bool(const QString &file, QString *message)> run;
        bool tells = true;
    };
    const LinkedExport cases[] = {
        {"ADIF export", "ADIF/linked.adi",
         [this](const QString &file, QString *message) {
             auto o = options("ADIF/linked.adi");
             o.path = file;
             AdifExportRun r(o, set, errors);
             return r.start(message);
         }},
        // The list is a help, not the export: the export itself goes on.
        {"its error list", "Logs/ExportLog.txt",
         [this](const QString &, QString *message) {
             // The link stands where the error list belongs, so the run itself must start and
             // write its contact. The false at the end is a fixed answer for the loop below; the
             // checks that matter are made in here.
             AdifExportRun r(options("ADIF/beside.adi"), set, errors);
             EXPECT_TRUE(r.start(message)) << message->toStdString();
             while (r.step(5) == AdifExportRun::Status::Running) {
             }
             EXPECT_TRUE(ExportFolder::read(f.dir.filePath("ADIF/beside.adi")).contains("K1AA"));
             return false;
         },
         false},
        {"tab delimited export", "ADIF/linked.txt",
         [this](const QString &file, QString *message) {
             // The writer returns the number of contacts, or -1 on failure, so 0 would still count
             // as written.
             return WriteTabDelimitedExport(file, set, message) >= 0;
         }},
    };
    for (const LinkedExport &c : cases) {
        // With the target present, its content is at stake; with a dangling link, the fault to
        // catch would be the creation of the target through the link.
        for (const bool victimExists : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (victimExists ? ", to a file" : ", dangling"));
            const QString file = f.dir.filePath(QString::fromLatin1(c.file));
            // Both paths are cleared so that the link can be planted. On a link, QFile::remove
            // takes away the link itself and not what it points to.
            QFile::remove(file);
            QFile::remove(f.dir.filePath("elsewhere/victim"));
            const testing::PlantedLink link(file, f.dir.filePath("elsewhere/victim"), victimExists);
            ASSERT_TRUE(link.planted());
            QString message;
            EXPECT_FALSE(c.run(file, &message));
            EXPECT_TRUE(link.victimUntouched());
            if (c.tells)
                EXPECT_TRUE(message.contains("is a symbolic link")) << message.toStdString();
        }
    }
}

TEST_F(Export, ALogNameWithQuotesIsAValue)
{
    // The name holds both kinds of quotation mark, so pasting it into the query between either
    // kind would end the text too early. Finding the contact shows that the name reaches the
    // database whole.
    f.add({{"call", "K1AA"},
           {"time_start", "2024-03-07T13:00:00Z"},
           {"mode", "CW"},
           {"log_name", "O'Brien \"DX\""}});
    ExportChoice c;
    c.currentLog = "O'Brien \"DX\"";
    load(c);
    EXPECT_EQ(set.size(), 1);
}

// Another program reads the header: the ADIF version, the program and the
// station's call.
TEST_F(Export, HeaderNamesTheVersionTheProgramAndTheStation)
{
    // The call is passed in small letters and expected as K1ABC in the "Created" line. The
    // timestamp is date, blank and time, 8 + 1 + 6 = 15 characters, and the notice and the address
    // are left empty.
    const QStringList lines = AdifHeaderLines(
        {"2.4.1", "k1abc", QDate(2025, 1, 2), "", "", QDateTime({2025, 1, 2}, {3, 4, 5}, Qt::UTC)});
    EXPECT_TRUE(lines.contains("<ADIF_VER:5>3.1.4"));
    EXPECT_TRUE(lines.contains("<PROGRAMID:7>Velorin"));
    EXPECT_TRUE(lines.contains("<PROGRAMVERSION:5>2.4.1"));
    EXPECT_TRUE(lines.contains("<CREATED_TIMESTAMP:15>20250102 030405"));
    EXPECT_TRUE(lines.filter(QRegularExpression("^Created .* by K1ABC$")).size() == 1);
    EXPECT_EQ(lines.last(), "<EOH>");
    // The reader takes them as the header's fields.
    AdifReader reader((lines.join("\r\n") + "\r\n<CALL:4>K1AB<EOR>").toUtf8());
    ASSERT_TRUE(reader.hasHeader());
    QStringList tags;
    for (const AdifField &h : reader.headerFields())
        tags << h.tag;
    // Comparing the whole list shows the order too, and that the free text of the "Created" line
    // is not taken for a field.
    EXPECT_EQ(tags, QStringList({"ADIF_VER", "CREATED_TIMESTAMP", "PROGRAMID", "PROGRAMVERSION"}));
}

// The text in `written` is searched for as one piece, so MODE and SUBMODE must stand on
// neighbouring lines in that order.
struct ModeCase
{
    const char *stored;
    const char *written; // the MODE and SUBMODE lines
    bool error;
};

// Today's modes and submodes are known when checking and writing; the
// closing line agrees with the error list.
TEST_F(Export, ModesAndSubmodesAsAdifKnowsThem)
{
    // A submode goes out under its parent: FT4 and JS8 under MFSK, PSK31 under PSK and LSB under
    // SSB. FT8 and PSK are modes themselves and get no SUBMODE line. XMODE is unknown but still
    // written as it stands, with an entry in the error list.
    const ModeCase cases[] = {
        {"FT8", "   <MODE:3>FT8\r\n", false},
        {"FT4", "   <MODE:4>MFSK\r\n   <SUBMODE:3>FT4\r\n", false},
        {"PSK", "   <MODE:3>PSK\r\n", false},
        {"PSK31", "   <MODE:3>PSK\r\n   <SUBMODE:5>PSK31\r\n", false},
        {"LSB", "   <MODE:3>SSB\r\n   <SUBMODE:3>LSB\r\n", false},
        {"JS8", "   <MODE:4>MFSK\r\n   <SUBMODE:3>JS8\r\n", false},
        {"XMODE", "   <MODE:5>XMODE\r\n", true},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.stored);
        // the band plan's old pairing must not win
        const ModeExport e = exportMode(c.stored, {{"PSK", "PSK31"}});
        EXPECT_TRUE(e.text.contains(c.written)) << e.text.toStdString();
        EXPECT_EQ(e.errors, c.error ? 1 : 0);
        EXPECT_EQ(e.log.contains("Bad mode"), c.error);
        // Exactly one of the two closing lines may appear, and a single error is written as "1
        // error", without the plural.
        EXPECT_EQ(e.log.contains("Export completed with no errors reported."), !c.error);
        EXPECT_EQ(e.log.contains("Export completed with 1 error reported."), c.error);
        EXPECT_EQ(e.endMessage.contains("errors are listed in ExportLog.txt"), c.error);
    }
}

// A log mode ADIF does not know takes the band plan's ADIF name, found
// whatever the letter case of the stored mode; a band plan name ADIF does not
// know either is written and listed under that name.
TEST_F(Export, TheBandPlansAdifNameIsFoundInAnyCaseAndListedWhenUnknown)
{
    // "digi" finds the pair DIGI and goes out as FT8. "Keyed" finds XKEYED, which ADIF does not
    // know either, so that name is written and listed instead of the log's. OTHER has an empty
    // ADIF name and keeps its own.
    const ModeCase cases[] = {
        {"digi", "   <MODE:3>FT8\r\n", false},
        {"Keyed", "   <MODE:6>XKEYED\r\n", true},
        {"OTHER", "   <MODE:5>OTHER\r\n", true},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.stored);
        const ModeExport e =
            exportMode(c.stored, {{"DIGI", "FT8"}, {"KEYED", "XKEYED"}, {"OTHER", ""}});
        EXPECT_TRUE(e.text.contains(c.written)) << e.text.toStdString();
        EXPECT_EQ(e.errors, c.error ? 1 : 0);
        // Cuts the bare mode out of the expected line: 3 blanks and the 8 characters of "<MODE:6>"
        // go in front, CR LF at the end, which leaves XKEYED. The fixed 8 holds as long as the
        // mode is shorter than ten characters.
        const QByteArray listed = "Bad mode: " + QByteArray(c.written).mid(3 + 8).chopped(2);
        EXPECT_EQ(e.log.contains(listed + " K1AB 07-Mar-2024 1305"), c.error)
            << e.log.toStdString();
    }
}

// Every record names the call used on the air: the one it was imported
// with, else the contact's own call, else the station's.
TEST_F(Export, EveryRecordCarriesTheStationCallsign)
{
    const QString file = f.dir.filePath("club.adi");
    ExportFolder::write(file, "<EOH>\r\n<CALL:4>K1AB<QSO_DATE:8>20240115<TIME_ON:4>1230"
                              "<MODE:2>CW<STATION_CALLSIGN:4>W1AW<EOR>\r\n");
    ASSERT_TRUE(importIntoLog(file));
    // Stored without a call of its own, so this contact has to take the station's.
    f.add({{"call", "DL1XYZ"}, {"time_start", "2024-03-04T10:00:00Z"}, {"mode", "CW"}});
    f.add({{"call", "G3XYZ"},
           {"time_start", "2024-03-05T10:00:00Z"},
           {"mode", "CW"},
           {"my_call", "k1abc/p"}});
    load();
    ASSERT_EQ(set.size(), 3);
    const auto o = options("station.adi"); // the station K1ABC
    AdifExportRun r(o, set, errors);
    ASSERT_EQ(run(r), AdifExportRun::Status::Done);
    const QString text = QString::fromUtf8(ExportFolder::read(o.path));
    const QStringList byCall = text.split(QStringLiteral("<CALL:"));
    // The piece before the first CALL is the header, so three contacts give four pieces and
    // byCall[1] to byCall[3] are the contacts by start time.
    ASSERT_EQ(byCall.size(), 4);
    // The imported call must give a single line, not one beside the station's K1ABC.
    EXPECT_EQ(byCall[1].count(QStringLiteral("<STATION_CALLSIGN:")), 1);
    EXPECT_TRUE(byCall[1].contains(QStringLiteral("<STATION_CALLSIGN:4>W1AW\r\n")));
    EXPECT_TRUE(byCall[2].contains(QStringLiteral("<STATION_CALLSIGN:5>K1ABC\r\n")));
    // STATION_CALLSIGN is written in capitals, while OPERATOR keeps the letters as they were
    // stored.
    EXPECT_TRUE(byCall[3].contains(QStringLiteral("<STATION_CALLSIGN:7>K1ABC/P\r\n")));
    EXPECT_TRUE(byCall[3].contains(QStringLiteral("<OPERATOR:7>k1abc/p\r\n")));
}

// What an import kept without a column goes out again; a contact whose
// date the import had to make up goes out without one, and says so.
TEST_F(Export, KeptFieldsGoBackOutAndMadeUpDatesDoNot)
{
    const QString file = f.dir.filePath("other.adi");
    // The length 7 of NOTES counts both line breaks as CR LF: 1 + 2 + 1 + 2 + 1. The second
    // contact, K1AC, has neither date nor time.
    ExportFolder::write(file, "<EOH>\r\n"
                              "<CALL:4>K1AB<QSO_DATE:8>20240115<TIME_ON:4>1230<MODE:4>MFSK"
                              "<SUBMODE:3>FT4<NOTES:7>a\r\nb\r\nc<LOTW_QSL_RCVD:1>Y<EOR>\r\n"
                              "<CALL:4>K1AC<MODE:2>CW<EOR>\r\n");
    ASSERT_TRUE(importIntoLog(file));
    load();
    ASSERT_EQ(set.size(), 2);
    const auto o = options("again.adi");
    AdifExportRun r(o, set, errors);
    ASSERT_EQ(run(r), AdifExportRun::Status::Done);
    const QByteArray text = ExportFolder::read(o.path);
    EXPECT_TRUE(text.contains("   <MODE:4>MFSK\r\n   <SUBMODE:3>FT4\r\n"));
    EXPECT_TRUE(text.contains("   <NOTES:7>a\r\nb\r\nc\r\n"));
    EXPECT_TRUE(text.contains("   <LOTW_QSL_RCVD:1>Y\r\n"));
    // The submode must not go out twice, once with the mode and once more as a field kept from the
    // import.
    EXPECT_EQ(text.count("<SUBMODE:"), 1);
    // The import stored 1900-01-01 for K1AC. That date must not reach the file, so the one
    // QSO_DATE counted below is K1AB's.
    EXPECT_FALSE(text.contains("19000101"));
    EXPECT_EQ(text.count("<QSO_DATE:"), 1);
    const QByteArray log = ExportFolder::read(o.exportLogPath);
    EXPECT_TRUE(log.contains("No date: K1AC (stored as 1900-01-01), written without QSO_DATE "
                             "and TIME_ON"));
    // The missing date counts as an error like a bad mode or band.
    EXPECT_TRUE(log.contains("Export completed with 1 error reported."));
}

// An ADIF reader of its own, not the program's: records by the fields'
// lengths, and records as a reader that ends a record at any "<EOR>" sees
// them. Prints both as JSON.
const char IndependentReader[] = R"py(
import json, re, sys
data = open(sys.argv[1], 'rb').read()
tag = re.compile(rb'<([A-Za-z0-9_]+)(?::(\d+)(?::[A-Za-z])?)?>')
def records(text):
    out, rec, i = [], {}, 0
    while True:
        m = tag.search(text, i)
        if not m:
            return out + ([rec] if rec else [])
        name, i = m.group(1).decode().upper(), m.end()
        if name == 'EOH':
            rec = {}
        elif name == 'EOR':
            out.append(rec)
            rec = {}
        elif m.group(2) is not None:
            n = int(m.group(2))
            rec[name] = text[i:i + n].decode('utf-8', 'replace')
            i += n
body = data[re.search(rb'<eoh>', data, re.I).end():]
naive = [records(chunk)[0] for chunk in re.split(rb'<eor>', body, flags=re.I)
         if records(chunk)]
print(json.dumps({'byLength': records(body), 'splitAtEor': naive}))
)py";

// A contact imported with hours and minutes only and with free text that
// holds "<EOR>" goes back out with its time in that form and its free text
// after every other field, so even a reader that ends the record at the
// comment's "<EOR>" keeps the name, place and grid.
TEST_F(Export, TimesKeepTheirFormAndFreeTextGoesLast)
{
    // The tag inside is covered by the field's length of 23, so a reader that goes by lengths
    // passes over it. One that looks for the tag ends the record after "see you ".
    const QByteArray comment = "see you <EOR> next time";
    const QByteArray notes = "notes <eor> too";
    const QString file = f.dir.filePath("other.adi");
    // COMMENT and NOTES stand before NAME, QTH and GRIDSQUARE here, so the order asked for below
    // cannot come from copying the imported record. The second contact gives its times with
    // seconds.
    ExportFolder::write(file, "<EOH>\r\n<CALL:4>K1AB<QSO_DATE:8>20240115<TIME_ON:4>1230"
                              "<TIME_OFF:4>1236<MODE:2>CW<COMMENT:" +
                                  QByteArray::number(comment.size()) + ">" + comment +
                                  "<NOTES:" + QByteArray::number(notes.size()) + ">" + notes +
                                  "<NAME:4>Jorg<QTH:6>Boston<GRIDSQUARE:4>FN42<EOR>\r\n"
                                  "<CALL:4>K1AC<QSO_DATE:8>20240115<TIME_ON:6>123100"
                                  "<TIME_OFF:6>123215<MODE:2>CW<EOR>\r\n");
    ASSERT_TRUE(importIntoLog(file));
    // Stored like every other contact; only the export gives the form back.
    EXPECT_EQ(f.rows().value(0).value("time_start").toString(), "2024-01-15T12:30:00Z");
    load();
    ASSERT_EQ(set.size(), 2);
    const auto o = options("again.adi");
    AdifExportRun r(o, set, errors);
    ASSERT_EQ(run(r), AdifExportRun::Status::Done);
    const QByteArray text = ExportFolder::read(o.path);
    EXPECT_TRUE(text.contains("   <TIME_ON:4>1230\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("   <TIME_OFF:4>1236\r\n"));
    // The seconds are 00, yet all six digits return. The form must follow what was imported and
    // cannot be guessed from the stored time.
    EXPECT_TRUE(text.contains("   <TIME_ON:6>123100\r\n"));
    EXPECT_TRUE(text.contains("   <TIME_OFF:6>123215\r\n"));
    // Free text last, just before the record's end.
    const qsizetype eor = text.indexOf("<EOR>\r\n", text.indexOf("<NOTES:"));
    // indexOf finds the first occurrence, which for these fields lies in the record of K1AB, the
    // earlier of the two contacts.
    for (const char *before : {"<NAME:", "<QTH:", "<GRIDSQUARE:", "<APP_VELORIN_LOGNAME:"})
        EXPECT_LT(text.indexOf(before), text.indexOf("<COMMENT:")) << before;
    EXPECT_LT(text.indexOf("<COMMENT:"), text.indexOf("<NOTES:"));
    // The record's end was searched from "<NOTES:" on, in capitals and with a line break behind
    // it. So neither the comment's tag nor the small "<eor>" inside the notes is taken for it.
    EXPECT_LT(text.indexOf("<NOTES:"), eor);

    // The program's own reader takes every value back.
    const QList<QVariantMap> again = reimport(o.path);
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0]["comment"].toString(), QString(comment));
    EXPECT_EQ(again[0]["his_name"].toString(), "Jorg");
    EXPECT_EQ(again[0]["gridsquare"].toString(), "FN42");
    EXPECT_EQ(again[0]["time_start"].toString(), "2024-01-15T12:30:00Z");
    EXPECT_EQ(again[1]["time_end"].toString(), "2024-01-15T12:32:15Z");

    // So does another reader; one that ends records at any "<EOR>" still
    // has every field but the free text in the first part.
    QProcess python;
    // With -c the program text is the argument, and the path after it reaches the script as
    // sys.argv[1].
    python.start(QStringLiteral(VELORIN_PYTHON3), {"-c", IndependentReader, o.path});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    const QJsonArray byLength = read["byLength"].toArray();
    ASSERT_EQ(byLength.size(), 2);
    const QJsonObject first = byLength[0].toObject();
    EXPECT_EQ(first["COMMENT"].toString(), QString(comment));
    EXPECT_EQ(first["NOTES"].toString(), QString(notes));
    EXPECT_EQ(first["TIME_ON"].toString(), "1230");
    EXPECT_EQ(byLength[1].toObject()["TIME_ON"].toString(), "123100");
    // The first piece that such a reader sees, up to the tag inside the comment.
    const QJsonObject naive = read["splitAtEor"].toArray()[0].toObject();
    // Each field read by length must be in that piece with the same value. COMMENT is cut short
    // there and NOTES falls behind the cut, so these two are left out of the comparison.
    for (auto it = first.constBegin(); it != first.constEnd(); ++it)
        if (it.key() != "COMMENT" && it.key() != "NOTES")
            EXPECT_EQ(naive[it.key()].toString(), it->toString()) << it.key().toStdString();
}

} // namespace
} // namespace velorin
