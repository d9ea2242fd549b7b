#include "adifwritings.h"
#include "importfixture.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/logbook/import/checkfile.h"
#include "main/logbook/import/checklog.h"
#include "main/logbook/import/importeditor.h"
#include "main/logbook/import/importwindow.h"
#include "main/logbook/import/logupdatewindow.h"
#include "main/logbook/modetable.h"
#include "testsupport/doubleclick.h"
#include "testsupport/firstprogress.h"
#include "testsupport/headingclick.h"
#include "testsupport/modalanswer.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velorin {
namespace {

// The callsign control as a test answers it; unset, empty.
struct TestImportEditorServices final : ImportEditorServices
{
    struct
    {
        std::function<QString(const QString &call)> prefixOf;
        std::function<QString(const QString &call)> entityText;
        std::function<QString(qint16 dxcc)> continentFromDxcc;
        std::function<QString(qint16 dxcc)> cqZoneFromDxcc;
        std::function<QString(qint16 dxcc)> ituZoneFromDxcc;
        std::function<void(const QString &call)> showLogbook;
        std::function<void()> showHelp;
    } on;
    QString prefixOf(const QString &call) override
    {
        return on.prefixOf ? on.prefixOf(call) : QString{};
    }
    QString entityText(const QString &call) override
    {
        return on.entityText ? on.entityText(call) : QString{};
    }
    QString continentFromDxcc(qint16 dxcc) override
    {
        return on.continentFromDxcc ? on.continentFromDxcc(dxcc) : QString{};
    }
    QString cqZoneFromDxcc(qint16 dxcc) override
    {
        return on.cqZoneFromDxcc ? on.cqZoneFromDxcc(dxcc) : QString{};
    }
    QString ituZoneFromDxcc(qint16 dxcc) override
    {
        return on.ituZoneFromDxcc ? on.ituZoneFromDxcc(dxcc) : QString{};
    }
    void showLogbook(const QString &call) override
    {
        if (on.showLogbook)
            on.showLogbook(call);
    }
    void showHelp() override
    {
        if (on.showHelp)
            on.showHelp();
    }
};

using testing::FakeEntities;
using testing::ImportFolder;
using testing::OnFirstProgress;

struct Windows : ::testing::Test
{
    ImportFolder f;
    Globals g;
    LogViewState logView;
    FakeEntities entities;
    QStringList said;
    QList<int> icons; // of the messages in `said`, in order
    QStringList closing;
    bool editorWanted = false; // what the last import asked of its opener

    void SetUp() override
    {
        g.DataPath = f.dir.path();
        g.Log.setPath(f.logbook);
        g.BandPlanDb = f.bandPlan;
        g.Log.setLogName("Main");
        g.Log.setQslDefaults(QStringLiteral("N"), QStringLiteral("N"));
        DbConnection c(f.bandPlan);
        QSqlQuery q(c.db());
        for (const char *sql :
             {"CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix VARCHAR(20), DXCC "
              "SMALLINT, Country VARCHAR(60), Begin_Date VARCHAR(12), End_Date VARCHAR(12))",
              "CREATE TABLE plink (prefix VARCHAR(30), plink SMALLINT, inactive VARCHAR(1))",
              "CREATE TABLE plinkold (prefix VARCHAR(30), plink SMALLINT, Before VARCHAR(4))",
              "INSERT INTO prefixes VALUES (1, 'K', 291, 'United States', '', '')",
              "INSERT INTO prefixes VALUES (2, 'DL', 230, 'Germany', '', '')",
              "INSERT INTO plink VALUES ('DL', 2, ''), ('K', 1, ''), ('KG4', 1, 'y')"})
            EXPECT_TRUE(q.exec(sql)) << sql;
    }

    template <typename W> void answer(W &w)
    {
        w.messageBox = [this](const QString &text, int icon, int buttons) {
            said << text;
            icons << icon;
            return buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
        };
    }

    // Select All, then Repair, pressed on the shown window.
    void selectAllAndRepair(Form91 &w)
    {
        answer(w);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.findChild<QPushButton *>("Command4"), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    }
    void addContacts(const char *insert)
    {
        DbConnection c(f.logbook);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QLatin1String(insert))) << insert;
    }
    // An import log whose LoTW section holds `section`, closed by the
    // separator and a summary line.
    void writeLotwSection(const QStringList &section)
    {
        CheckLog log;
        ASSERT_TRUE(log.open(f.checkLog));
        log.plain("Velorin LoTW Confirmation Import started now");
        log.plain(QStringLiteral("LoTW File contains %1 QSL entries.").arg(section.size()));
        for (const QString &line : section)
            log.plain(line);
        log.plain(QString(54, '-'));
        log.plain("Not found in any log: 1");
        ASSERT_TRUE(log.close());
    }

    // The editor's services for the fixture's entities, K and DL.
    static std::unique_ptr<TestImportEditorServices> usAndGermany()
    {
        auto services = std::make_unique<TestImportEditorServices>();
        services->on.prefixOf = [](const QString &call) {
            return call.left(2) == "DL" ? "DL" : "K";
        };
        services->on.entityText = [](const QString &call) { return "Entity of " + call; };
        services->on.continentFromDxcc = [](qint16 d) { return d == 230 ? "EU" : "NA"; };
        services->on.cqZoneFromDxcc = [](qint16 d) { return d == 230 ? "14" : "05"; };
        services->on.ituZoneFromDxcc = [](qint16 d) { return d == 230 ? "28" : "08"; };
        return services;
    }

    // The Import Editor, shown on the check log the last import left.
    std::unique_ptr<Form60> shownEditor()
    {
        auto services = usAndGermany();
        services->on.showLogbook = [](const QString &) {};
        auto w = std::make_unique<Form60>(g, std::move(services));
        answer(*w);
        w->show();
        return w;
    }

    // Runs an ADIF import through the Import window; with checks found it
    // closes for the Import Editor.
    void importAdif(const QByteArray &bytes, const QString &log,
                    std::optional<bool> checksFound = true)
    {
        Form26 w(g, entities);
        answer(w);
        // The closing steps: the main window's caption sees the log the
        // import made current, then the newest contacts are read again.
        QObject::connect(&w, &Form26::updateMainCaption,
                         [this] { closing << "caption " + g.Log.logName(); });
        QObject::connect(&w, &Form26::refreshLatestContacts,
                         [this] { closing << QStringLiteral("latest"); });
        w.show();
        w.findChild<QListWidget *>("List1")->setCurrentRow(2);
        w.findChild<QLineEdit *>("Text1")->setText(f.write("in.adi", bytes));
        w.findChild<QComboBox *>("Combo1")->setEditText(log);
        QSignalSpy finished(&w, &Form26::importFinished);
        QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(20000));
        if (checksFound) {
            EXPECT_NE(w.isVisible(), *checksFound); // closed for the Import Editor
        }
        editorWanted = w.importEditorWanted();
    }

    // After an ADIF import (its check log kept in `adifChecks`), an import
    // of the format in row `format` of the list from `file` into `log`,
    // through the window that `prepare` sets up.
    void importAfterAdif(int format, const QString &file, const QString &log,
                         const std::function<void(Form26 &)> &prepare = {})
    {
        importAdif(File, "Main");
        adifChecks = ReadCheckLogLines(f.checkLog);
        ASSERT_FALSE(adifChecks.isEmpty());
        said.clear();
        Form26 w(g, entities);
        answer(w);
        if (prepare)
            prepare(w);
        ASSERT_TRUE(pressImport(w, format, file, log));
    }
    QStringList adifChecks;

    // Shows the window, chooses the format in row `format`, the file and the
    // log, and presses Import; true when the import ran to its end, or, when
    // it is to be refused (`runs` false), at once.
    bool pressImport(Form26 &w, int format, const QString &file, const QString &log,
                     bool runs = true)
    {
        w.show();
        w.findChild<QListWidget *>("List1")->setCurrentRow(format);
        w.findChild<QLineEdit *>("Text1")->setText(file);
        w.findChild<QComboBox *>("Combo1")->setEditText(log);
        QSignalSpy finished(&w, &Form26::importFinished);
        QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        return !runs || !finished.isEmpty() || finished.wait(20000);
    }

    static const QByteArray File;
};

const QByteArray Windows::File =
    "<adif_ver:5>3.1.4<eoh>\r\n"
    "<call:4>K1AB<qso_date:8>20240115<time_on:4>1O30<mode:2>CW<eor>\r\n"
    "<call:3>K1A<qso_date:8>20240115<time_on:4>1O30<mode:2>CW<eor>\r\n"
    "<call:4>DL1A<mode:2>CW<eor>\r\n";

TEST_F(Windows, ImportWindowImportsIntoANewLogAndHandsOverToTheEditor)
{
    QSignalSpy switched(&g.Log, &OpenLogbook::logSwitched);
    importAdif(File, "Portable");
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Portable'"), 3);
    // The backups that run only after a change see the import's.
    EXPECT_TRUE(g.Log.changedSinceBackup());
    EXPECT_EQ(g.Log.logName(), "Portable");
    EXPECT_TRUE(editorWanted);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(closing, (QStringList{"caption Portable", "latest"}));
    ASSERT_FALSE(said.filter("Import complete: 3 records.").isEmpty());
    EXPECT_TRUE(said.filter("Import complete: 3 records.")
                    .first()
                    .contains("1 record had no date and was stored as 1900-01-01"));
    EXPECT_TRUE(
        said.contains("5 checks found.\r\n\r\nDo you wish to close this window and view the "
                      "Import Editor to make corrections?"));
}

// A file naming the logs of its contacts asks once whether to keep them;
// a file without such names asks nothing.
TEST_F(Windows, LogNamesInTheFileAreKeptOnlyWhenTheOperatorSaysYes)
{
    const QString question = "Log names found.  Do you want to save the imported contacts "
                             "using these log names?";
    const QByteArray named = "<eoh>\r\n<call:4>K1AB<qso_date:8>20240115<time_on:4>1230"
                             "<APP_VELORIN_LOGNAME:5>Field<eor>\r\n";
    const QByteArray plain = "<eoh>\r\n<call:4>K1AB<qso_date:8>20240115<time_on:4>1230<eor>\r\n";
    const struct
    {
        const char *name;
        QByteArray bytes;
        QMessageBox::StandardButton answer;
        int asked;
        const char *storedIn;
    } cases[] = {
        {"Yes", named, QMessageBox::Yes, 1, "Field"},
        {"No", named, QMessageBox::No, 1, "Main"},
        {"no names", plain, QMessageBox::Yes, 0, "Main"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        Form26 w(g, entities);
        answer(w);
        const AskFunction recorded = w.messageBox;
        w.messageBox = [&](const QString &text, int icon, int buttons) {
            const int given = recorded(text, icon, buttons);
            if (text != question)
                return given;
            EXPECT_EQ(icon, int(QMessageBox::NoIcon));
            EXPECT_EQ(buttons, int(QMessageBox::Yes | QMessageBox::No));
            return int(c.answer);
        };
        ASSERT_TRUE(pressImport(w, 2, f.write("in.adi", c.bytes), "Main"));
        EXPECT_EQ(said.count(question), c.asked);
        EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM MainLog WHERE log_name = '%1'")
                              .arg(QLatin1String(c.storedIn))),
                  1);
        DbConnection db(f.logbook);
        QSqlQuery q(db.db());
        ASSERT_TRUE(q.exec("DELETE FROM MainLog"));
    }
}

// Records that no <EOH> comes before are imported, and the check log says
// the header was not found whether the file starts with text or a tag.
TEST_F(Windows, AFileWithoutAHeaderIsImportedAndSaysSo)
{
    const QByteArray contact = "<call:4>W1AW<qso_date:8>20240115<time_on:4>1230<mode:2>CW<eor>";
    const struct
    {
        QByteArray bytes;
        bool named;
    } cases[] = {
        {contact + "\r\n" + contact, true},
        {"Exported by a logger\r\n" + contact, true},
        {"<adif_ver:5>3.1.0<eoh>\r\n" + contact, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        said.clear();
        importAdif(c.bytes, "Portable", c.named);
        const QStringList checks = ReadCheckLogLines(f.checkLog);
        EXPECT_EQ(checks.contains("N 1 [LO] Header in ADIF file not found."), c.named)
            << checks.join('|').toStdString();
        EXPECT_FALSE(said.filter("Import complete: ").isEmpty()) << said.join('|').toStdString();
    }
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Portable'"), 4);
}

// A length that runs past the end of the file is a wrong length like any
// other: the value ends at the next tag and every later contact is stored,
// and the count, the check log and the closing message agree with the file.
TEST_F(Windows, ALengthPastTheEndOfTheFileLosesNoLaterContact)
{
    QByteArray bytes = "<ADIF_VER:5>3.1.0<EOH>\r\n";
    const int records = 400;
    for (int i = 0; i < records; ++i) {
        bytes += "<call:6>K1" + QByteArray::number(1000 + i).right(3) + "X" +
                 "<qso_date:8>20240115<time_on:4>1230<mode:2>CW";
        if (i == 57)
            bytes += "<comment:999999999>far too long";
        bytes += "<eor>\r\n";
    }
    // The broken length is the one check: the window closes for the editor.
    importAdif(bytes, "Portable", true);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Portable'"), records);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE comment = 'far too long'"), 1);
    EXPECT_TRUE(ReadCheckLogLines(f.checkLog)
                    .contains("N 1 [LO] QSO 58 K1057X: The length 999999999 of COMMENT ends at "
                              "no tag; its value was read as 'far too long'."));
    ASSERT_FALSE(said.filter("Import complete: 400 records.").isEmpty())
        << said.join('|').toStdString();
    EXPECT_TRUE(said.filter("were not imported").isEmpty());
    EXPECT_TRUE(ReadCheckLogLines(f.checkLog).contains("ADIF File contains 400 log entries."));
}

// A length in bytes that ends at a tag of the format holds, <EOR>
// included: <EOR> ends its record. A writer that counted characters keeps a
// tag without a length as its text ("<b>"), and an "<EOR>" too where the
// bytes end at no tag; the record stays one contact. Where both readings end
// at tags, or the bytes end at a tag without a length that the characters do
// not take in, the value is named in the check log.
TEST_F(Windows, ATagWithoutALengthInsideAValueIsItsText)
{
    const struct
    {
        QByteArray comment;
        QString stored;
        int contacts;
        QString named; // the check line's text after the call, empty: none
    } cases[] = {
        // Counted in characters, the bytes ending at a tag without a length.
        {"<comment:6>\xc3\xa9\xc3\xa9\xc3\xa9<b>", "\xc3\xa9\xc3\xa9\xc3\xa9<b>", 2, ""},
        {"<comment:8>\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9</b>", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9</b>",
         2, ""},
        {"<comment:6>\xc3\xa9\xc3\xa9\xc3\xa9<3>", "\xc3\xa9\xc3\xa9\xc3\xa9<3>", 2, ""},
        // Counted in characters, the bytes ending inside the text.
        {"<comment:5>\xc3\xa9\xc3\xa9<b>", "\xc3\xa9\xc3\xa9<b>", 2, ""},
        {"<comment:7>a\xc3\xa9<EOR>", "a\xc3\xa9<EOR>", 2, ""},
        // The bytes end at <EOR>, the characters at the next field: the
        // bytes hold.
        {"<comment:10>\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9<EOR>",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 3,
         ": The length 10 of COMMENT ends at a tag counted in bytes and counted in characters; "
         "it was read in bytes as '\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9', in "
         "characters it would read '\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9<EOR>'."},
        // Neither the characters nor the bytes take the tag in.
        {"<comment:6>\xc3\xa9\xc3\xa9\xc3\xa9<b>x", "\xc3\xa9\xc3\xa9\xc3\xa9", 2,
         ": The value of COMMENT ends at a tag without a length; it was read as "
         "'\xc3\xa9\xc3\xa9\xc3\xa9' and the tag as a field of its own."},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString log = QStringLiteral("Case%1").arg(++n);
        const QByteArray bytes =
            "<ADIF_VER:5>3.1.0<EOH>\r\n<call:4>K1AB" + c.comment +
            "<qso_date:8>20240115<time_on:4>1230<mode:2>CW<eor>\r\n"
            "<call:4>W1AW<qso_date:8>20240115<time_on:4>1231<mode:2>CW<eor>\r\n";
        importAdif(bytes, log, c.contacts > 2 || !c.named.isEmpty());
        SCOPED_TRACE(c.comment.toStdString());
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = '" + log + "'"),
                  c.contacts);
        const QList<QVariantMap> rows = f.rows("call = 'K1AB' AND log_name = '" + log + "'");
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]["comment"].toString(), c.stored);
        EXPECT_EQ(rows[0]["mode"].toString(), c.contacts == 2 ? "CW" : "");
        const QStringList checks = ReadCheckLogLines(f.checkLog);
        const QStringList named = checks.filter(QStringLiteral(" K1AB: "));
        if (c.named.isEmpty())
            EXPECT_TRUE(named.isEmpty()) << checks.join('|').toStdString();
        else
            EXPECT_TRUE(named.contains(QStringLiteral("N 1 [LO] QSO 1 K1AB") + c.named))
                << checks.join('|').toStdString();
        EXPECT_TRUE(checks.filter("Call missing").isEmpty()) << checks.join('|').toStdString();
    }
}

// Files as other programs write them, lengths counted in bytes (the
// format's count) or in characters, non-ASCII text in a field at the start,
// the middle and the end of each record, lines ended by CR LF or LF: each
// record is one contact, read back whole, and nothing is named as
// swallowed.
TEST_F(Windows, EveryWritersLengthsReadBackRecordForRecord)
{
    using testing::AdifCount;
    constexpr int records = 46;
    // Names stay within their column's 50 (emoji take two each).
    const struct
    {
        QByteArray tag;
        const char *column;
        int position;
        int longest;
    } places[] = {{"COMMENT", "comment", 0, 45}, {"COMMENT", "comment", 1, 45},
                  {"COMMENT", "comment", 2, 45}, {"QTH", "qth", 3, 45},
                  {"COMMENT", "comment", 4, 45}, {"COMMENT", "comment", 5, 45},
                  {"QTH", "qth", 5, 45},         {"NAME", "his_name", 5, 31}};
    int n = 0;
    for (const testing::AdifScript &script : testing::AdifScripts())
        for (const auto &place : places)
            for (const AdifCount count : {AdifCount::Bytes, AdifCount::Characters})
                for (const QByteArray &lineEnd : {QByteArray("\r\n"), QByteArray("\n")}) {
                    const QString log = QStringLiteral("File%1").arg(++n);
                    SCOPED_TRACE(QStringLiteral("%1 in %2 at %3, %4, %5")
                                     .arg(script.name, place.tag)
                                     .arg(place.position)
                                     .arg(count == AdifCount::Bytes ? "bytes" : "characters",
                                          lineEnd.size() == 2 ? "CR LF" : "LF")
                                     .toStdString());
                    const testing::WrittenAdif file =
                        testing::WriteAdifWithText(script.text, place.tag, place.position, count,
                                                   lineEnd, records, place.longest);
                    said.clear();
                    importAdif(file.bytes, log, std::nullopt);
                    EXPECT_EQ(
                        f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = '" + log + "'"),
                        records);
                    QStringList calls, texts, rest;
                    for (const QVariantMap &row : f.rows("log_name = '" + log + "'")) {
                        calls << row["call"].toString();
                        texts << row[place.column].toString();
                        rest << row["band"].toString() + " " + row["mode"].toString();
                    }
                    EXPECT_EQ(calls, file.calls);
                    EXPECT_EQ(texts, file.texts);
                    EXPECT_EQ(rest, QStringList(records, QStringLiteral("20M CW")));
                    EXPECT_TRUE(
                        said.contains(QStringLiteral("Import complete: %1 records.").arg(records)))
                        << said.join('|').toStdString();
                    const QStringList checks = ReadCheckLogLines(f.checkLog);
                    EXPECT_TRUE(checks.contains(
                        QStringLiteral("ADIF File contains %1 log entries.").arg(records)));
                    for (const char *doubt :
                         {"holds", "BadCall", "ends at no tag", "in characters", "cut to"})
                        EXPECT_TRUE(checks.filter(doubt).isEmpty())
                            << doubt << ": " << checks.join('|').toStdString();
                }
}

// Records without a CALL, non-ASCII text last: each ends at its own <EOR>,
// however its lengths were counted, and none takes in the next.
TEST_F(Windows, RecordsWithoutACallEachEndAtTheirOwnRecordEnd)
{
    constexpr int records = 200;
    int n = 0;
    for (const testing::AdifCount count :
         {testing::AdifCount::Bytes, testing::AdifCount::Characters}) {
        const QString log = QStringLiteral("NoCall%1").arg(++n);
        SCOPED_TRACE(log.toStdString());
        const testing::WrittenAdif file = testing::WriteAdifWithText(
            testing::AdifScripts()[0].text, "COMMENT", 5, count, "\r\n", records, 45, false);
        importAdif(file.bytes, log, true);
        QStringList calls, comments;
        for (const QVariantMap &row : f.rows("log_name = '" + log + "'")) {
            calls << row["call"].toString();
            comments << row["comment"].toString();
        }
        EXPECT_EQ(calls, file.calls);
        EXPECT_EQ(comments, file.texts);
        const QStringList checks = ReadCheckLogLines(f.checkLog);
        EXPECT_EQ(checks.filter("Callsign not found, 'BadCall' used.").size(), records);
        EXPECT_TRUE(checks.filter(" holds ").isEmpty()) << checks.join('|').toStdString();
    }
}

// A value that took in a record's end and a field after it is named in any
// column, sized or not, however short; a contact left without a CALL that
// way says where its CALL went.
TEST_F(Windows, AValueHoldingARecordEndIsNamedInAnyColumn)
{
    // Lengths in characters whose bytes end at no tag: the characters hold,
    // whatever they take in.
    const QByteArray qth = QString::fromUtf8("\u041c\u0441\u043a<EOR><CALL:4>W1AW").toUtf8();
    const QByteArray band = QString::fromUtf8("\u041c\u0441\u043a<eor><band:3>40m").toUtf8();
    const QByteArray call = QString::fromUtf8("\u00e9<EOR><CALL:4>DL1A").toUtf8();
    const struct
    {
        QByteArray record;
        QString line; // a check line of the import
    } cases[] = {
        {"<call:4>K1AB<mode:2>CW<qso_date:8>20240115<time_on:4>1230<qth:20>" + qth + "<eor>",
         "N 1 [HI] QSO 1 K1AB: The value of QTH holds 20 characters; its length may have taken "
         "in the records after it (1 <EOR> in it). It begins '\u041c\u0441\u043a<EOR><CALL:4>"
         "W1AW'."},
        {"<call:4>K1AB<mode:2>CW<qso_date:8>20240115<time_on:4>1230<qth:19>" + band + "<eor>",
         "N 1 [HI] QSO 1 K1AB: The value of QTH holds 19 characters; its length may have taken "
         "in the records after it (1 <EOR> in it). It begins '\u041c\u0441\u043a<eor><band:3>"
         "40m'."},
        {"<mode:2>CW<qso_date:8>20240115<time_on:4>1230<comment:18>" + call + "<eor>",
         "[HI] QSO 1 Callsign not found, 'BadCall' used; the value of COMMENT holds an <EOR> "
         "with the CALL 'DL1A' after it, so the record may have taken in the next one."},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString log = QStringLiteral("Took%1").arg(++n);
        SCOPED_TRACE(c.record.toStdString());
        importAdif("<ADIF_VER:5>3.1.0<EOH>\r\n" + c.record + "\r\n", log, true);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = '" + log + "'"), 1);
        const QStringList checks = ReadCheckLogLines(f.checkLog);
        EXPECT_FALSE(checks.filter(c.line).isEmpty()) << checks.join('|').toStdString();
    }
}

// A length that lands on a tag far ahead takes in the records before it:
// the value longer than any field holds is named, with what it took in.
TEST_F(Windows, AValueLongerThanAnyFieldIsNamedInTheCheckLog)
{
    QByteArray swallowed;
    for (int i = 0; i < 3000; ++i)
        swallowed += "<call:5>K1" + QByteArray::number(100 + i % 900) +
                     "<qso_date:8>20240115<time_on:4>1230<mode:2>CW<eor>\r\n";
    const QByteArray bytes = "<ADIF_VER:5>3.1.0<EOH>\r\n<call:4>K1AB<qso_date:8>20240115"
                             "<time_on:4>1230<mode:2>CW<comment:" +
                             QByteArray::number(swallowed.size()) + ">" + swallowed +
                             "<eor>\r\n<call:4>W1AW<qso_date:8>20240115<time_on:4>1231<mode:2>CW"
                             "<app_other:" +
                             QByteArray::number(swallowed.size()) + ">" + swallowed +
                             "<eor>\r\n"
                             // Short, yet holding a record of its own.
                             "<call:4>N1CC<qso_date:8>20240115<time_on:4>1232<mode:2>CW"
                             "<comment:64><call:4>N1DD<qso_date:8>20240115<time_on:4>1233"
                             "<mode:2>CW<eor>\r\n<eor>\r\n";
    importAdif(bytes, "Portable", true);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Portable'"), 3);
    // Nothing is lost: the value stays whole for the operator to mend (its
    // last line end trimmed as every value's).
    const qsizetype held = swallowed.trimmed().size();
    EXPECT_EQ(f.count("SELECT length(comment) FROM MainLog WHERE call = 'K1AB'"), held);
    const QStringList checks = ReadCheckLogLines(f.checkLog);
    for (const QString &who : {QStringLiteral("K1AB: The value of COMMENT holds "),
                               QStringLiteral("W1AW: The value of APP_OTHER holds ")})
        EXPECT_EQ(checks
                      .filter(who + QString::number(held) +
                              " characters, more than a field holds (32767); its length may "
                              "have taken in the records after it (3000 <EOR> in it).")
                      .size(),
                  1)
            << checks.join('|').toStdString();
    EXPECT_EQ(checks
                  .filter("N1CC: The value of COMMENT holds 62 characters; its length may have "
                          "taken in the records after it (1 <EOR> in it).")
                  .size(),
              1)
        << checks.join('|').toStdString();
}

// A file whose modes the band plan lacks adds them and tells the holders of
// the mode table; a file of known modes tells nothing.
TEST_F(Windows, AnImportThatAddsModesTellsTheHoldersOfTheModeTable)
{
    const struct
    {
        const char *mode;
        int tells;
        bool checked; // a new mode is named in the check log
    } cases[] = {{"CW", 0, false}, {"FT4", 1, true}, {"OLIVIA-32-1000-EXTENDED", 1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        QSignalSpy saved(g.Tables.get(), &StoredTables::saved);
        importAdif("<adif_ver:5>3.1.4<eoh>\r\n"
                   "<call:4>K1AB<qso_date:8>20240115<time_on:4>1230<band:3>20m<freq:6>14.080"
                   "<mode:" +
                       QByteArray::number(qstrlen(c.mode)) + ">" + c.mode + "<eor>\r\n",
                   "Main", c.checked);
        EXPECT_EQ(saved.count(), c.tells) << c.mode;
        for (const QList<QVariant> &told : saved)
            EXPECT_EQ(told.at(0).value<StoredTable>(), StoredTable::Modes) << c.mode;
        // The mode the list offers is the one the contact holds, a mode too
        // long for the column cut alike.
        const QString stored = f.rows().constLast().value("mode").toString();
        EXPECT_EQ(stored, QLatin1String(c.mode).left(20));
        EXPECT_TRUE(ModeShortNames(f.bandPlan).contains(stored)) << c.mode;
        if (c.checked) {
            EXPECT_EQ(ReadCheckLogLines(f.checkLog)
                          .filter("Mode not in Velorin mode list. Mode '" + stored + "' added.")
                          .size(),
                      1);
        }
    }
}

// An SCP list after an ADIF import: its calls go into the chosen log, made
// current, and the ADIF import's check log stays for the Import Editor. A
// DLE in the header line is dropped as the line reader drops it.
TEST_F(Windows, AnScpListAddsItsCallsAndLeavesTheLastCheckLog)
{
    importAfterAdif(4,
                    f.write("list.scp", "# header\x10 of the list\nK1AB\nW1AW\nX\nDL1A # remark\n"),
                    " Calls ");
    EXPECT_EQ(g.Log.logName(), "Calls");
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Calls'"), 2);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM LogList WHERE log_name = 'Calls'"), 1);
    EXPECT_TRUE(said.contains("Import complete: 2 records.")) << said.join('|').toStdString();
    EXPECT_TRUE(said.filter("checks found").isEmpty());
    EXPECT_EQ(ReadCheckLogLines(f.checkLog), adifChecks);
}

// An SCP list with no call after its header, or no bytes at all, imports
// nothing and says so in the summary; only a blank first line is refused.
TEST_F(Windows, AnScpListWithoutCallsEndsWithTheSummaryOfNoRecords)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *said;
        bool runs;
    } const cases[] = {
        {"no bytes", "", "Import complete: 0 records.", true},
        {"only the header", "SCP list\r\n", "Import complete: 0 records.", true},
        {"a header of blanks", "   ", "Import complete: 0 records.", true},
        {"a lone line end", "\n", "Blank first line found.  Please check SCP file.", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        Form26 w(g, entities);
        answer(w);
        ASSERT_TRUE(pressImport(w, 4, f.write("list.scp", c.bytes), "Calls", c.runs));
        EXPECT_TRUE(said.contains(c.said)) << said.join('|').toStdString();
        EXPECT_TRUE(said.filter("is empty").isEmpty());
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Calls'"), 0);
    }
}

// Cancel to the SCP question ends the import with nothing stored, but the
// chosen log is already the current one.
TEST_F(Windows, AnScpListCancelledAtTheQuestionStillMakesTheChosenLogCurrent)
{
    Form26 w(g, entities);
    w.messageBox = [this](const QString &text, int icon, int) {
        said << text;
        icons << icon;
        return int(QMessageBox::Cancel);
    };
    ASSERT_TRUE(pressImport(w, 4, f.write("list.scp", "SCP list\nK1AB\nW1AW\n"), " Calls ", false));
    EXPECT_EQ(said, QStringList{"Velorin will ADD calls from the selected SCP file, including "
                                "any duplicates."});
    EXPECT_EQ(g.Log.logName(), "Calls");
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Calls'"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM LogList WHERE log_name = 'Calls'"), 0);
}

// A TRX Manager log after an ADIF import: its rows go into the chosen log
// and the ADIF import's check log stays for the Import Editor.
TEST_F(Windows, ATrxManagerLogAddsItsRowsAndLeavesTheLastCheckLog)
{
    QStringList done, opened;
    const QString file = f.dir.filePath("trx/log.mdb");
    importAfterAdif(3, file, "TRX", [&](Form26 &w) {
        w.conversionDone = [&done](const QString &text, int, int) {
            done << text;
            return int(QMessageBox::Ok);
        };
        w.openTrxLog = [&opened](const QString &path, QString *) -> std::unique_ptr<TrxRowSource> {
            opened << path;
            return std::make_unique<testing::TrxRows>(QList<QHash<QString, QVariant>>{
                {{"call", "K1AB"}, {"mode", "CW"}, {"freq", "14.025"}},
                {{"call", "DL1A"}, {"mode", "SSB"}, {"freq", "14.074578"}}});
        };
    });
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_EQ(done, QStringList{"2 log entries converted."}) << said.join('|').toStdString();
    EXPECT_EQ(g.Log.logName(), "TRX");
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'TRX'"), 2);
    // Digits below 10 Hz are cut off, not rounded.
    const QList<QVariantMap> stored = f.rows("log_name = 'TRX'");
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1]["rx_frequency"].toLongLong(), 1407457);
    EXPECT_EQ(ReadCheckLogLines(f.checkLog), adifChecks);
}

TEST_F(Windows, ImportWindowTakesTheStyleQslDefaults)
{
    {
        DbConnection c(f.logbook);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("DELETE FROM LogConfig"));
        ASSERT_TRUE(q.exec("INSERT INTO LogConfig (style_name, qsl_received, qsl_sent) VALUES "
                           "('Contest', 'R', 'Q'), ('Bare', NULL, NULL)"));
    }
    struct Case
    {
        const char *style, *received, *sent;
    };
    const Case cases[] = {
        {"Contest", "R", "Q"}, {"contest", "R", "Q"}, {"Bare", "", ""}, {"Missing", "N", "N"}};
    for (const Case &c : cases) {
        g.Log.setStyle(c.style);
        g.Log.setQslDefaults(QStringLiteral("?"), QStringLiteral("?"));
        Form26 w(g, entities);
        EXPECT_EQ(g.Log.qslReceived(), c.received) << c.style;
        EXPECT_EQ(g.Log.qslSent(), c.sent) << c.style;
    }
}

// The log box lists the logbook's logs as its other lists do: letter case
// ignored in the order; the current log is chosen whatever its place.
TEST_F(Windows, ImportWindowListsTheLogsWithoutRegardToLetterCase)
{
    {
        DbConnection c(f.logbook);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("DELETE FROM LogList"));
        ASSERT_TRUE(q.exec("INSERT INTO LogList (Log_Name, log_style) VALUES ('beta', 'All "
                           "Fields'), ('Charlie', 'All Fields'), ('alpha', 'All Fields'), "
                           "('Bravo', 'All Fields')"));
    }
    g.Log.setLogName(QStringLiteral("Charlie"));
    Form26 w(g, entities);
    auto *log = w.findChild<QComboBox *>("Combo1");
    QStringList names;
    for (int i = 0; i < log->count(); ++i)
        names << log->itemText(i);
    EXPECT_EQ(names, QStringList({"alpha", "beta", "Bravo", "Charlie"}));
    EXPECT_EQ(log->currentIndex(), 3);
}

// The list offers the five formats; the row the list marks when it takes the
// focus is no choice: Import asks for a format and downloads nothing.
TEST_F(Windows, ImportBeforeAFormatIsChosenAsksForOne)
{
    Form26 w(g, entities);
    answer(w);
    int downloads = 0;
    w.downloadLotw = [&downloads] {
        ++downloads;
        return QString();
    };
    w.show();
    auto *list = w.findChild<QListWidget *>("List1");
    QStringList formats;
    for (int i = 0; i < list->count(); ++i)
        formats << list->item(i)->text();
    EXPECT_EQ(formats, QStringList({"LoTW (Download Now)", "LoTW (Previously Downloaded)", "ADIF",
                                    "TRX Manager", "SCP Master"}));
    QApplication::setActiveWindow(&w);
    list->setFocus();
    w.findChild<QLineEdit *>("Text1")->setText(f.write("in.adi", File));
    QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    EXPECT_EQ(downloads, 0);
    EXPECT_EQ(said, QStringList{"Please specify conversion file type."});
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 0);
    // The arrow keys choose: Down to "LoTW (Previously Downloaded)", a file import.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(w.findChild<QPushButton *>("Command1")->isEnabled());
}

// A press of the middle button on a format chooses none: Import still asks
// for one and imports nothing.
TEST_F(Windows, AMiddlePressOnAFormatChoosesNone)
{
    Form26 w(g, entities);
    answer(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *list = w.findChild<QListWidget *>("List1");
    const QPoint adif = list->visualItemRect(list->item(2)).center();
    velorin::testing::DoubleClick(list->viewport(), Qt::MiddleButton, adif);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    w.findChild<QLineEdit *>("Text1")->setText(f.write("in.adi", File));
    QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    EXPECT_EQ(said, QStringList{"Please specify conversion file type."});
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, adif);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first()->text(), QStringLiteral("ADIF"));
}

// A message of the window's own is no activation of it: a log name typed
// before the message is still the one the import goes into. Coming back
// from another window is one.
TEST_F(Windows, ALogNameTypedStaysAfterTheWindowsOwnMessage)
{
    Form26 w(g, entities);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.findChild<QLineEdit *>("Text1")->setText(f.write("in.adi", File));
    auto *log = w.findChild<QComboBox *>("Combo1");
    log->setFocus();
    log->lineEdit()->selectAll();
    QTest::keyClicks(log->lineEdit(), QStringLiteral("Other"));
    QString shown;
    {
        const velorin::testing::ModalAnswer<QMessageBox> ok([&](QMessageBox &box) {
            shown = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    }
    EXPECT_EQ(shown, QStringLiteral("Please specify conversion file type."));
    // The window system gives the window back its activation.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(log->currentText(), QStringLiteral("Other"));

    // Back from another window the box names the current log.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(log->currentText(), QStringLiteral("Main"));
}

// The next opening in the same run starts with empty controls but keeps the
// format chosen before: a path typed into the box imports as ADIF again.
TEST_F(Windows, TheNextOpeningImportsATypedPathInTheFormatChosenBefore)
{
    ImportChoice kept;
    {
        Form26 w(g, entities);
        w.show();
        w.findChild<QListWidget *>("List1")->setCurrentRow(2);
        w.findChild<QLineEdit *>("Text1")->setText(f.write("first.adi", File));
        w.close();
        kept = w.choice();
    }
    Form26 w(g, entities);
    answer(w);
    w.restoreChoice(kept);
    w.show();
    EXPECT_TRUE(w.findChild<QListWidget *>("List1")->selectedItems().isEmpty());
    auto *box = w.findChild<QLineEdit *>("Text1");
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_FALSE(w.findChild<QPushButton *>("Command2")->isEnabled());
    box->setText(f.write("second.adi", File));
    QSignalSpy written(&g.Log, &OpenLogbook::logbookChanged);
    QSignalSpy finished(&w, &Form26::importFinished);
    QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(said.filter("conversion file type").isEmpty()) << said.join('|').toStdString();
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 3);
    EXPECT_FALSE(written.isEmpty());
}

// The file box shows its whole path on hover, also with tool tips off.
TEST_F(Windows, TheFileBoxTipIsItsPath)
{
    g.DisplayToolTips = false;
    Form26 w(g, entities);
    auto *box = w.findChild<QLineEdit *>("Text1");
    EXPECT_EQ(box->toolTip(), "Name of log to import");
    EXPECT_TRUE(w.findChild<QListWidget *>("List1")->toolTip().isEmpty());
    box->setText("/home/op/adif/a long name.adi");
    EXPECT_EQ(box->toolTip(), "/home/op/adif/a long name.adi");
    box->clear();
    EXPECT_EQ(box->toolTip(), "Name of log to import");
}

// A LoTW report: Cancel at the first question leaves the current log as it
// was; while the run reads, the caption counts the records read, at the end
// the contacts confirmed.
TEST_F(Windows, LotwImportCountsRecordsReadInTheCaption)
{
    const QByteArray report = "ARRL Logbook of the World Status Report\r\n<eoh>\r\n"
                              "<CALL:4>K9ZZ<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115"
                              "<TIME_ON:4>1400<eor>\r\n";
    const QString path = f.write("report.adi", report + report.mid(report.indexOf("<CALL")) +
                                                   report.mid(report.indexOf("<CALL")));
    Form26 w(g, entities);
    bool goOn = false;
    w.messageBox = [&](const QString &text, int, int buttons) {
        said << text;
        return buttons & QMessageBox::Cancel && !goOn ? QMessageBox::Cancel : QMessageBox::Ok;
    };
    w.setSliceSize(1);
    w.show();
    w.findChild<QListWidget *>("List1")->setCurrentRow(1);
    w.findChild<QLineEdit *>("Text1")->setText(path);
    w.findChild<QComboBox *>("Combo1")->setEditText("Confirmed");
    auto *import = w.findChild<QPushButton *>("Command2");
    QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_EQ(said, QStringList{"Velorin will import QSL information from \r\n" + path + "."});
    EXPECT_EQ(g.Log.logName(), "Main");
    EXPECT_FALSE(w.isImporting());

    goOn = true;
    QSignalSpy finished(&w, &Form26::importFinished);
    QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_EQ(g.Log.logName(), "Confirmed");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowTitle() == "Import: 2"; }, 20000))
        << w.windowTitle().toStdString();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(w.windowTitle(), "Import: 0 records imported");
}

// A report of more than 500 confirmations: the window asks whether to go
// on, with the question icon; Cancel there imports nothing.
TEST_F(Windows, TheLargeLotwReportIsAskedAsAQuestion)
{
    QByteArray report = "ARRL Logbook of the World Status Report\r\n<eoh>\r\n";
    for (int i = 0; i < 501; ++i)
        report += "<CALL:4>K9ZZ<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115<TIME_ON:4>1400<eor>\r\n";
    const QString path = f.write("large.adi", report);
    Form26 w(g, entities);
    QList<std::pair<QString, int>> asked;
    w.messageBox = [&](const QString &text, int icon, int buttons) {
        asked.append({text.section(QLatin1Char('\r'), 0, 0), icon});
        return text.startsWith("More than") && buttons & QMessageBox::Cancel ? QMessageBox::Cancel
                                                                             : QMessageBox::Ok;
    };
    w.show();
    w.findChild<QListWidget *>("List1")->setCurrentRow(1);
    w.findChild<QLineEdit *>("Text1")->setText(path);
    QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() >= 2 && !w.isImporting(); }, 20000));
    const QList<std::pair<QString, int>> expected = {
        {"Velorin will import QSL information from ", QMessageBox::Information},
        {"More than 200 QSL confirmations will be imported.", QMessageBox::Question}};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE qsl_received = 'Y'"), 0);
}

TEST_F(Windows, CancelInTheImportWindowLeavesTheLog)
{
    Form26 w(g, entities);
    answer(w);
    w.setSliceSize(1);
    w.show();
    w.findChild<QListWidget *>("List1")->setCurrentRow(2);
    w.findChild<QLineEdit *>("Text1")->setText(f.write("in.adi", File + File + File));
    // Cancel once the first record is imported (the file is read by then).
    auto *cancel = w.findChild<QPushButton *>("Command3");
    bool cancelled = false;
    OnFirstProgress(w.findChild<QProgressBar *>("ProgressBar1"), [&] {
        cancelled = true;
        EXPECT_TRUE(w.isImporting());
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    QSignalSpy finished(&w, &Form26::importFinished);
    QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    ASSERT_TRUE(w.isImporting());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(w.isImporting());
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 0);
    EXPECT_TRUE(said.last().startsWith("Import cancelled.")) << said.last().toStdString();
    EXPECT_TRUE(said.last().contains("Nothing was imported")) << said.last().toStdString();
    EXPECT_EQ(icons.last(), QMessageBox::Information);
    EXPECT_FALSE(g.Log.changedSinceBackup());
}

// A LoTW import cancelled after its first confirmation rolls the marks
// back: neither the log nor the caption counts them as imported.
TEST_F(Windows, ACancelledLotwImportClaimsNoRecordsImported)
{
    addContacts("INSERT INTO MainLog (log_name, call, time_start, band, mode, qsl_received) "
                "VALUES ('Main', 'K9ZX', '2024-01-15 14:00:00', '20M', 'CW', 'N'), "
                "('Main', 'K9ZY', '2024-01-15 14:00:00', '20M', 'CW', 'N'), "
                "('Main', 'K9ZZ', '2024-01-15 14:00:00', '20M', 'CW', 'N')");
    QByteArray report = "ARRL Logbook of the World Status Report\r\n<eoh>\r\n";
    for (const char *call : {"K9ZX", "K9ZY", "K9ZZ"})
        report += QByteArray("<CALL:4>") + call +
                  "<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115<TIME_ON:4>1400<eor>\r\n";
    Form26 w(g, entities);
    answer(w);
    w.setSliceSize(1);
    w.show();
    w.findChild<QListWidget *>("List1")->setCurrentRow(1);
    w.findChild<QLineEdit *>("Text1")->setText(f.write("report.adi", report));
    w.findChild<QComboBox *>("Combo1")->setEditText("Main");
    auto *cancel = w.findChild<QPushButton *>("Command3");
    bool cancelled = false;
    OnFirstProgress(w.findChild<QProgressBar *>("ProgressBar1"), [&] {
        cancelled = true;
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    QSignalSpy finished(&w, &Form26::importFinished);
    QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(said.last().startsWith("Import cancelled.")) << said.last().toStdString();
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE qsl_received = 'Y'"), 0);
    EXPECT_TRUE(w.windowTitle().startsWith("Import: ")) << w.windowTitle().toStdString();
    EXPECT_FALSE(w.windowTitle().contains("imported")) << w.windowTitle().toStdString();
}

// Back from the LoTW download window the log box names the current log
// again, whatever was typed into it before: the report confirms the
// contacts of the current log.
TEST_F(Windows, ADownloadedReportConfirmsTheContactsOfTheCurrentLog)
{
    addContacts("INSERT INTO MainLog (log_name, call, time_start, band, mode, qsl_received) "
                "VALUES ('Main', 'K9ZZ', '2024-01-15 14:00:00', '20M', 'CW', 'N')");
    const QString report = f.write(
        "LoTWK1AB.adi", "ARRL Logbook of the World Status Report\r\n"
                        "<APP_LoTW_LASTQSL:19>2024-02-01 20:59:55\r\n<eoh>\r\n"
                        "<CALL:4>K9ZZ<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115<TIME_ON:4>1400"
                        "<QSL_RCVD:1>Y<eor>\r\n");
    Form26 w(g, entities);
    answer(w);
    int downloads = 0;
    w.downloadLotw = [&] {
        ++downloads;
        return report;
    };
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.findChild<QListWidget *>("List1")->setCurrentRow(0);
    auto *log = w.findChild<QComboBox *>("Combo1");
    log->setFocus();
    log->lineEdit()->selectAll();
    QTest::keyClicks(log->lineEdit(), QStringLiteral("Other"));
    QSignalSpy finished(&w, &Form26::importFinished);
    QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(20000));
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(log->currentText(), QStringLiteral("Main"));
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'Main' AND "
                      "qsl_received = 'Y'"),
              1);
}

// Escape closes the window as its Close button does: the closing steps
// run (the caption and the log window learn of the log the import made
// current), and an import still running is cancelled, the log as it was.
TEST_F(Windows, EscapeClosesTheImportWindowWithItsClosingSteps)
{
    for (const bool whileImporting : {false, true}) {
        SCOPED_TRACE(whileImporting ? "while importing" : "after an import");
        g.Log.setLogName("Main");
        closing.clear();
        said.clear();
        {
            DbConnection c(f.logbook);
            QSqlQuery q(c.db());
            ASSERT_TRUE(q.exec("DELETE FROM MainLog"));
        }
        Form26 w(g, entities);
        // OK to go on; No to the Import Editor, so the window stays.
        w.messageBox = [this](const QString &text, int, int buttons) {
            said << text;
            return buttons & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok;
        };
        QObject::connect(&w, &Form26::updateMainCaption,
                         [this] { closing << "caption " + g.Log.logName(); });
        QObject::connect(&w, &Form26::refreshLatestContacts,
                         [this] { closing << QStringLiteral("latest"); });
        QSignalSpy switched(&g.Log, &OpenLogbook::logSwitched);
        if (whileImporting)
            w.setSliceSize(1);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.findChild<QListWidget *>("List1")->setCurrentRow(2);
        w.findChild<QLineEdit *>("Text1")->setText(f.write("in.adi", File + File + File));
        w.findChild<QComboBox *>("Combo1")->setEditText("Portable");
        QSignalSpy finished(&w, &Form26::importFinished);
        auto *import = w.findChild<QPushButton *>("Command2");
        import->setFocus();
        const auto escape = [] {
            QWidget *target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, Qt::Key_Escape);
        };
        if (whileImporting) {
            bool pressed = false;
            OnFirstProgress(w.findChild<QProgressBar *>("ProgressBar1"), [&] {
                pressed = true;
                escape();
            });
            QTest::keyClick(import, Qt::Key_Space);
            ASSERT_TRUE(finished.wait(20000));
            EXPECT_TRUE(pressed);
            EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 0);
            EXPECT_FALSE(w.isImporting());
        } else {
            QTest::keyClick(import, Qt::Key_Space);
            ASSERT_TRUE(finished.wait(20000));
            EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 9);
            ASSERT_TRUE(w.isVisible());
            escape();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 20000));
        EXPECT_EQ(closing, (QStringList{"caption Portable", "latest"}));
        EXPECT_EQ(switched.count(), 1);
    }
}

// The log box takes the name as typed: a new log whose name begins an
// existing one's gets the contacts, not the existing log.
TEST_F(Windows, ALogNameTypedIntoTheLogBoxIsTheLogImportedInto)
{
    {
        DbConnection c(f.logbook);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("INSERT INTO LogList (Log_Name, log_style) VALUES ('Contest2024', "
                           "'All Fields')"));
    }
    Form26 w(g, entities);
    w.messageBox = [this](const QString &text, int, int buttons) {
        said << text;
        return buttons & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok;
    };
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.findChild<QListWidget *>("List1")->setCurrentRow(2);
    w.findChild<QLineEdit *>("Text1")->setText(f.write("in.adi", File));
    auto *log = w.findChild<QComboBox *>("Combo1");
    log->setFocus();
    log->lineEdit()->selectAll();
    QTest::keyClicks(log->lineEdit(), QStringLiteral("Contest"));
    QSignalSpy finished(&w, &Form26::importFinished);
    QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Contest"));
}

// A shortened path typed into the box names no file: the ADIF and the LoTW
// import each ask for one and put the focus in the file box.
TEST_F(Windows, AShortenedPathAsksForTheFileInTheFileBox)
{
    const struct
    {
        int format; // row of List1
        const char *asked;
    } cases[] = {{2, "Please enter ADIF file name."}, {1, "Please enter LoTW file name."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        said.clear();
        Form26 w(g, entities);
        answer(w);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto *list = w.findChild<QListWidget *>("List1");
        list->setCurrentRow(c.format);
        auto *box = w.findChild<QLineEdit *>("Text1");
        // As pasted: typed key by key, the text before the third dot is a path.
        box->setText("C:\\...\\log.adi");
        auto *import = w.findChild<QPushButton *>("Command2");
        ASSERT_TRUE(import->isEnabled());
        list->setFocus();
        QTest::mouseClick(import, Qt::LeftButton);
        EXPECT_TRUE(said.contains(c.asked)) << said.join('|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_FALSE(w.isImporting());
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 0);
    }
}

// Feeds a named pipe to its first reader, holding the data back until
// `release`. A reader on the window thread would hold the window until then:
// it is let go after a while and the pipe becomes a plain file for any later
// reader, so such a test fails instead of hanging.
struct PipeFeeder
{
    std::atomic<bool> answered{false}; // the window answered the click
    std::atomic<bool> release{false};
    std::atomic<bool> readerWaitedOnTheWindow{false};
    std::atomic<bool> stop{false};
    std::thread thread;

    PipeFeeder(const QString &path, const QByteArray &bytes)
    {
        const QByteArray name = QFile::encodeName(path);
        EXPECT_EQ(::mkfifo(name.constData(), 0600), 0);
        thread = std::thread([this, name, path, bytes] {
            int fd = -1;
            while (fd < 0 && !stop) {
                fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd < 0) // no reader yet
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            for (int i = 0; i < 2000 && !release && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!answered) {
                readerWaitedOnTheWindow = true;
                ::unlink(name.constData());
                QFile plain(path);
                if (plain.open(QIODevice::WriteOnly))
                    plain.write(bytes);
            }
            if (fd < 0)
                return;
            ::fcntl(fd, F_SETFL, 0);
            for (qsizetype at = 0; at < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
                if (n <= 0)
                    break;
                at += n;
            }
            ::close(fd);
        });
    }
    ~PipeFeeder()
    {
        stop = true;
        thread.join();
    }
};

// An ADIF or LoTW file is read off the window thread: while its data has not
// even come (a named pipe as the file) the window answers, its Cancel ends
// the import with the log as it was, and once the data comes the import goes
// on to its end.
TEST_F(Windows, TheFileIsReadWhileTheWindowAnswers)
{
    const QByteArray report = "ARRL Logbook of the World Status Report\r\n<eoh>\r\n"
                              "<CALL:4>K9ZZ<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115"
                              "<TIME_ON:4>1400<eor>\r\n";
    const struct
    {
        const char *name;
        int format; // row of List1
        QByteArray bytes;
        bool cancel;
        QString ended; // in a message at the end
    } cases[] = {
        {"ADIF", 2, File, false, "Import complete: 3 records."},
        {"ADIF, cancelled while reading", 2, File, true, "Import cancelled."},
        {"LoTW", 1, report, false, ""},
        {"LoTW, cancelled while reading", 1, report, true, "Import cancelled."},
    };
    int pipes = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        const int before = f.count("SELECT COUNT(*) FROM MainLog");
        const QString path = f.dir.filePath(QString("pipe%1.adi").arg(++pipes));
        PipeFeeder feeder(path, c.bytes);
        Form26 w(g, entities);
        answer(w);
        w.show();
        w.findChild<QListWidget *>("List1")->setCurrentRow(c.format);
        w.findChild<QLineEdit *>("Text1")->setText(path);
        w.findChild<QComboBox *>("Combo1")->setEditText("Piped");
        QSignalSpy finished(&w, &Form26::importFinished);
        QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        feeder.answered = true;
        EXPECT_TRUE(w.isImporting());
        if (c.cancel) {
            QTest::mouseClick(w.findChild<QPushButton *>("Command3"), Qt::LeftButton);
            EXPECT_FALSE(w.isImporting());
            EXPECT_EQ(finished.count(), 1);
        }
        feeder.release = true;
        if (!c.cancel)
            ASSERT_TRUE(finished.wait(20000));
        // The cancelled reading ends on its worker; nothing of it arrives.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_FALSE(feeder.readerWaitedOnTheWindow);
        EXPECT_FALSE(w.isImporting());
        EXPECT_FALSE(said.filter(c.ended).isEmpty()) << said.join('|').toStdString();
        EXPECT_EQ(said.filter("cancelled").size(), c.cancel ? 1 : 0);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"),
                  before + (c.cancel || c.format == 1 ? 0 : 3));
    }
}

// What the file box held when Import was pressed names the import: a path
// typed while the file is still read changes neither the check log's
// opening lines nor the contacts' source.
TEST_F(Windows, AFileBoxTypedWhileTheFileIsReadNamesNothingOfTheImport)
{
    const QByteArray report = "ARRL Logbook of the World Status Report\r\n<eoh>\r\n"
                              "<CALL:4>K1AB<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115"
                              "<TIME_ON:4>1030<eor>\r\n";
    const struct
    {
        const char *name;
        int format; // row of List1
        QByteArray bytes;
        const char *opening; // the check log's second line after the path
    } cases[] = {
        {"ADIF", 2, File, " log imported into Velorin Log Piped"},
        {"LoTW", 1, report, " confirmations imported into Velorin Log Piped"},
    };
    int pipes = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = f.dir.filePath(QString("typed%1.adi").arg(++pipes));
        PipeFeeder feeder(path, c.bytes);
        Form26 w(g, entities);
        answer(w);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.findChild<QListWidget *>("List1")->setCurrentRow(c.format);
        auto *box = w.findChild<QLineEdit *>("Text1");
        box->setText(path);
        w.findChild<QComboBox *>("Combo1")->setEditText("Piped");
        QSignalSpy finished(&w, &Form26::importFinished);
        QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        feeder.answered = true;
        ASSERT_TRUE(w.isImporting());
        QTest::keyClicks(box, "x");
        ASSERT_EQ(box->text(), path + "x");
        feeder.release = true;
        ASSERT_TRUE(finished.wait(20000));
        const QStringList lines = ReadCheckLogLines(f.checkLog);
        EXPECT_EQ(lines.value(1), path + QLatin1String(c.opening));
        if (c.format == 2)
            EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE source LIKE '%x'"), 0);
    }
}

// An import typed into "main" of the log Main: the editor's entity goes into
// every contact of the call in that log, and Show Logbook makes the log
// current under the logbook's own spelling.
TEST_F(Windows, ImportEditorTakesTheLogWhateverTheLetterCaseTyped)
{
    importAdif(File, "Main");
    importAdif(File, "main");
    said.clear();
    auto services = std::make_unique<TestImportEditorServices>();
    services->on.prefixOf = [](const QString &call) { return call.left(2) == "DL" ? "DL" : "K"; };
    services->on.entityText = [](const QString &call) { return "Entity of " + call; };
    services->on.showLogbook = [](const QString &) {};
    auto *w = new Form60(g, std::move(services));
    answer(*w);
    w->Next();
    g.Log.backupOffered();
    w->UpdateLogEntries();
    EXPECT_EQ(said.takeLast(), "2 records updated with selected entity.");
    EXPECT_TRUE(g.Log.changedSinceBackup());
    g.Log.setLogName("Other");
    w->ShowLogbook();
    EXPECT_EQ(g.Log.logName(), "Main");
    w->close();
    delete w;
}

// Browse's file dialog is a step of the window, no going elsewhere: the
// check file chosen there opens with Open once the dialog has closed.
TEST_F(Windows, ImportEditorOpensTheCheckFileChosenByBrowse)
{
    importAdif(File, "Main");
    const QString chosen = f.dir.filePath(QStringLiteral("checks of another import.txt"));
    ASSERT_TRUE(QFile::rename(CheckLogPath(g.DataPath), chosen));
    Form60 w(g, usAndGermany());
    answer(w);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *open = w.findChild<QPushButton *>(QStringLiteral("Command2"));
    auto *check = w.findChild<QLineEdit *>(QStringLiteral("Text3"));
    ASSERT_TRUE(open && check);
    EXPECT_TRUE(check->text().isEmpty());
    {
        const velorin::testing::ModalAnswer<QFileDialog> files([&](QFileDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Import Check File"));
            EXPECT_TRUE(velorin::testing::ChooseInFileDialog(d, chosen));
        });
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    }
    // The window system hands the window back once the dialog has gone.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    velorin::testing::DrainPostedEvents();
    ASSERT_TRUE(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_FALSE(check->text().isEmpty());
    EXPECT_TRUE(w.findChild<QPushButton *>(QStringLiteral("Command9"))->isEnabled());
    // A button reached from the keyboard takes Enter as it takes Space.
    auto *close = w.findChild<QPushButton *>(QStringLiteral("Command12"));
    close->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([close] { return close->hasFocus(); }, 5000));
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, 5000));
    w.close();
}

// A Browse the operator cancels leaves no file to open, but the checks
// marked in the file on show are still written back to it at the close.
TEST_F(Windows, ImportEditorKeepsTheMarksWhenBrowseIsCancelled)
{
    importAdif(File, "Main");
    Form60 w(g, usAndGermany());
    answer(w);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *check = w.findChild<QLineEdit *>(QStringLiteral("Text3"));
    ASSERT_TRUE(check->text().startsWith("N 1 ")) << check->text().toStdString();
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command10")), Qt::LeftButton);
    ASSERT_TRUE(check->text().startsWith("Y 1 ")) << check->text().toStdString();
    {
        const velorin::testing::ModalAnswer<QFileDialog> files([](QFileDialog &d) { d.reject(); });
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    }
    EXPECT_TRUE(w.findChild<QLineEdit *>(QStringLiteral("Text1"))->text().isEmpty());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 20000));
    const QStringList lines = ReadCheckLogLines(f.checkLog);
    ASSERT_GT(lines.size(), 3);
    EXPECT_TRUE(lines[3].startsWith("Y 1 ")) << lines[3].toStdString();
}

// Show Logbook chooses the check's call as every window chooses a focus
// call: a contact being entered in the log window keeps its call, and the
// check's call waits as the newest one.
TEST_F(Windows, ImportEditorShowLogbookChoosesTheFocusCallAsEveryWindowDoes)
{
    importAdif(File, "Main");
    for (const bool entering : {false, true}) {
        SCOPED_TRACE(entering ? "a contact being entered" : "no contact being entered");
        g.focus().setContactInProgress(false);
        SetFocusCallSign(g, QStringLiteral("QQ1OLD"));
        g.focus().setContactInProgress(entering);
        QStringList shown;
        auto services = std::make_unique<TestImportEditorServices>();
        services->on.prefixOf = [](const QString &) { return QString(); };
        services->on.entityText = services->on.prefixOf;
        services->on.showLogbook = [&shown](const QString &call) { shown << call; };
        Form60 w(g, std::move(services));
        answer(w);
        w.show();
        w.Next();
        auto *check = w.findChild<QLineEdit *>(QStringLiteral("Text3"));
        auto *show = w.findChild<QPushButton *>(QStringLiteral("Command3"));
        ASSERT_TRUE(check && show && show->isEnabled());
        const QString call = GetCheckCall(check->text());
        ASSERT_FALSE(call.isEmpty());
        QTest::mouseClick(show, Qt::LeftButton);
        EXPECT_EQ(shown, QStringList{call});
        EXPECT_EQ(g.focus().latest(), call);
        EXPECT_EQ(g.focus().call(), entering ? QStringLiteral("QQ1OLD") : call);
        w.close();
    }
    g.focus().setContactInProgress(false);
}

// Update Log Entries stores the chosen entity's DXCC number as the band plan
// writes it: one beyond 16 bits is not cut to the number of another entity,
// and the zone look-ups name none for it.
TEST_F(Windows, ImportEditorUpdateKeepsADxccBeyondTheShortRange)
{
    {
        DbConnection c(f.bandPlan);
        QSqlQuery q(c.db());
        // 65827 spells 291 in its low 16 bits.
        ASSERT_TRUE(q.exec("UPDATE prefixes SET DXCC = 65827 WHERE ID = 1"));
    }
    importAdif(File, "Main");
    said.clear();
    auto services = usAndGermany();
    services->on.showLogbook = [](const QString &) {};
    QList<qint16> asked;
    services->on.cqZoneFromDxcc = [&asked](qint16 d) {
        asked << d;
        return d == 0 ? QString() : QStringLiteral("05");
    };
    Form60 w(g, std::move(services));
    answer(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.findChild<QPushButton *>("Command4")->click(); // K1A: the grid on K
    auto *grid = w.findChild<QTableView *>("TDBGrid1");
    ASSERT_EQ(grid->model()->index(grid->currentIndex().row(), 2).data().toString(), "K");
    w.findChild<QPushButton *>("Command8")->click();
    EXPECT_EQ(said.takeLast(), "1 records updated with selected entity.");
    const QVariantMap k1a = f.rows("call = 'K1A'")[0];
    EXPECT_EQ(k1a["dxcc"].toLongLong(), 65827);
    EXPECT_EQ(k1a["cqzone"].toString(), "");
    EXPECT_EQ(asked, QList<qint16>{0});
}

// The entity grid names its columns and orders its rows by the heading
// clicked: prefix, DXCC number or country, each then by prefix.
TEST_F(Windows, ImportEditorGridOrdersByTheHeadingClicked)
{
    {
        DbConnection c(f.bandPlan);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("INSERT INTO prefixes VALUES (3, 'VK', 150, 'Australia', '', '')"));
        ASSERT_TRUE(q.exec("INSERT INTO plink VALUES ('VK', 3, ''), ('AX', 3, '')"));
    }
    auto services = std::make_unique<TestImportEditorServices>();
    services->on.prefixOf = [](const QString &) { return QString(); };
    services->on.entityText = services->on.prefixOf;
    services->on.cqZoneFromDxcc = [](qint16) { return QString(); };
    services->on.ituZoneFromDxcc = services->on.cqZoneFromDxcc;
    services->on.showLogbook = [](const QString &) {};
    Form60 w(g, std::move(services));
    w.show();
    auto *grid = w.findChild<QTableView *>("TDBGrid1");
    QAbstractItemModel *m = grid->model();
    QStringList captions;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            captions << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, QStringList({"Prefix", "DXCC", "Country"}));
    const auto prefixes = [&] {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 2).data().toString();
        return out;
    };
    EXPECT_EQ(prefixes(), QStringList({"AX", "DL", "K", "KG4", "VK"}));
    struct Case
    {
        int column;
        QStringList order;
    };
    const Case cases[] = {{3, {"AX", "VK", "DL", "K", "KG4"}},
                          {4, {"AX", "VK", "DL", "K", "KG4"}},
                          {2, {"AX", "DL", "K", "KG4", "VK"}}};
    for (const Case &c : cases) {
        QHeaderView *head = grid->horizontalHeader();
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(c.column) + 5, head->height() / 2));
        EXPECT_EQ(prefixes(), c.order) << c.column;
    }
}

// Update Log Entries takes the entity the operator chose, in whatever order
// the grid was put since.
TEST_F(Windows, ImportEditorUpdatesWithTheChosenEntityAfterTheGridIsReordered)
{
    importAdif(File, "Main");
    said.clear();
    const std::unique_ptr<Form60> editor = shownEditor();
    Form60 &w = *editor;
    w.Next(); // K1A: the grid on K
    auto *grid = w.findChild<QTableView *>("TDBGrid1");
    for (const int column : {3, 4, 2}) {
        QHeaderView *head = grid->horizontalHeader();
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(column) + 5, head->height() / 2));
        ASSERT_TRUE(grid->currentIndex().isValid()) << column;
        EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 2).data().toString(), "K")
            << column;
        w.UpdateLogEntries();
        EXPECT_EQ(said.takeLast(), "1 records updated with selected entity.") << column;
        EXPECT_EQ(f.rows("call = 'K1A'")[0]["country"].toString(), "United States") << column;
    }
}

// Only the left button picks the entity Update Log Entries writes: a
// press of the middle or right button over another row leaves the one the
// check moved the grid to.
TEST_F(Windows, ImportEditorGridTakesAnEntityOnlyFromTheLeftButton)
{
    importAdif(File, "Main");
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        said.clear();
        const std::unique_ptr<Form60> editor = shownEditor();
        Form60 &w = *editor;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.findChild<QPushButton *>("Command4"), Qt::LeftButton); // Next: K1A
        auto *grid = w.findChild<QTableView *>("TDBGrid1");
        ASSERT_EQ(grid->model()->index(grid->currentIndex().row(), 2).data().toString(), "K");
        int germany = -1;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 2).data().toString() == "DL")
                germany = r;
        ASSERT_GE(germany, 0);
        const QRect cell = grid->visualRect(grid->model()->index(germany, 2));
        QTest::mousePress(grid->viewport(), button, {}, cell.center());
        QTest::mouseRelease(grid->viewport(), button, {}, cell.center());
        EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 2).data().toString(), "K")
            << button;
        QTest::mouseClick(w.findChild<QPushButton *>("Command8"), Qt::LeftButton);
        ASSERT_FALSE(said.isEmpty()) << button;
        EXPECT_EQ(said.last(), "1 records updated with selected entity.") << button;
        EXPECT_EQ(f.rows("call = 'K1A'")[0]["country"].toString(), "United States") << button;
        // A press of the left button still picks.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 2).data().toString(), "DL")
            << button;
    }
}

// A logbook that refuses the update is named as such: the contacts and
// their checks stay as they were.
TEST_F(Windows, ImportEditorNamesAnUpdateTheLogbookRefused)
{
    importAdif(File, "Main");
    said.clear();
    const QString before = f.rows("call = 'K1A'")[0]["country"].toString();
    {
        DbConnection c(f.logbook);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("CREATE TRIGGER refuse BEFORE UPDATE ON MainLog BEGIN "
                           "SELECT RAISE(ABORT, 'refused here'); END"));
    }
    auto services = usAndGermany();
    services->on.showLogbook = [](const QString &) {};
    Form60 w(g, std::move(services));
    answer(w);
    w.show();
    QTest::mouseClick(w.findChild<QPushButton *>("Command4"), Qt::LeftButton); // Next: K1A
    auto *check = w.findChild<QLineEdit *>("Text3");
    ASSERT_TRUE(check->text().contains("K1A:")) << check->text().toStdString();
    QTest::mouseClick(w.findChild<QPushButton *>("Command8"), Qt::LeftButton);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().startsWith("The contacts of K1A in Main could not be updated: "))
        << said.last().toStdString();
    EXPECT_TRUE(said.last().contains("refused here")) << said.last().toStdString();
    EXPECT_TRUE(check->text().startsWith("N ")) << check->text().toStdString();
    EXPECT_TRUE(w.findChild<QPushButton *>("Command10")->isEnabled());
    EXPECT_EQ(f.rows("call = 'K1A'")[0]["country"].toString(), before);
}

// Only the left button's double click on the check line marks it fixed.
TEST_F(Windows, ImportEditorMarksACheckFixedOnlyByTheLeftButtonsDoubleClick)
{
    importAdif(File, "Main");
    Form60 w(g, usAndGermany());
    answer(w);
    w.show();
    auto *check = w.findChild<QLineEdit *>("Text3");
    ASSERT_TRUE(check->text().startsWith("N 1 ")) << check->text().toStdString();
    for (const auto &[button, mark] :
         {std::pair{Qt::MiddleButton, "N 1 "}, std::pair{Qt::LeftButton, "Y 1 "}}) {
        velorin::testing::DoubleClick(check, button, check->rect().center());
        EXPECT_TRUE(check->text().startsWith(QLatin1String(mark)))
            << button << " " << check->text().toStdString();
    }
}

// A check log that cannot be written back is named when the editor closes:
// the marks made in it are not kept unseen.
TEST_F(Windows, ImportEditorNamesACheckLogItCannotWriteBack)
{
    importAdif(File, "Main");
    said.clear();
    Form60 w(g, usAndGermany());
    answer(w);
    w.show();
    auto *check = w.findChild<QLineEdit *>("Text3");
    ASSERT_TRUE(check->text().startsWith("N 1 ")) << check->text().toStdString();
    QTest::mouseClick(w.findChild<QPushButton *>("Command10"), Qt::LeftButton);
    ASSERT_TRUE(check->text().startsWith("Y 1 ")) << check->text().toStdString();
    // The file is gone and a folder stands in its place.
    ASSERT_TRUE(QFile::remove(f.checkLog));
    ASSERT_TRUE(QDir().mkdir(f.checkLog));
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 20000));
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().startsWith("The check log " + f.checkLog + " could not be written: "))
        << said.last().toStdString();
}

// With no entity in the grid nothing is updated and no check is marked.
TEST_F(Windows, ImportEditorWithAnEmptyGridSaysSoAndMarksNothing)
{
    importAdif(File, "Main");
    said.clear();
    {
        DbConnection c(f.bandPlan);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("DELETE FROM plink"));
    }
    auto services = std::make_unique<TestImportEditorServices>();
    services->on.prefixOf = [](const QString &) { return QStringLiteral("K"); };
    services->on.entityText = [](const QString &call) { return "Entity of " + call; };
    services->on.cqZoneFromDxcc = [](qint16) { return QStringLiteral("05"); };
    services->on.ituZoneFromDxcc = services->on.cqZoneFromDxcc;
    services->on.showLogbook = [](const QString &) {};
    const QVariantMap before = f.rows("call = 'K1A'")[0];
    auto *w = new Form60(g, std::move(services));
    answer(*w);
    w->Next();
    auto *check = w->findChild<QLineEdit *>("Text3");
    const QString line = check->text();
    ASSERT_TRUE(line.startsWith("N 2 "));
    w->UpdateLogEntries();
    EXPECT_EQ(said.takeLast(), "No entity is selected in the grid.");
    EXPECT_EQ(check->text(), line);
    EXPECT_EQ(f.rows("call = 'K1A'")[0], before);
    w->close();
    delete w;
    EXPECT_TRUE(ReadCheckLogLines(f.checkLog).contains(line));
}

// The callsign control may give a prefix in another letter case than the
// band plan stores it; the grid still finds its row.
TEST_F(Windows, ImportEditorFindsThePrefixInAnyLetterCase)
{
    importAdif(File, "Main");
    auto services = usAndGermany();
    services->on.prefixOf = [](const QString &call) {
        return call.left(2) == "DL" ? QStringLiteral("dL") : QStringLiteral("k");
    };
    services->on.showLogbook = [](const QString &) {};
    Form60 w(g, std::move(services));
    answer(w);
    const auto *grid = w.findChild<QTableView *>("TDBGrid1");
    const auto current = [grid] {
        return grid->model()->index(grid->currentIndex().row(), 2).data().toString();
    };
    EXPECT_EQ(current(), "K") << "K1AB";
    w.End();
    ASSERT_TRUE(w.findChild<QLineEdit *>("Text3")->text().contains("DL1A"));
    EXPECT_EQ(current(), "DL");
}

// A click on the Country heading orders the entities as the operator reads
// their names: "DPR of Korea" after "Denmark".
TEST_F(Windows, ImportEditorSortsCountriesWithoutRegardToLetterCase)
{
    {
        DbConnection c(f.bandPlan);
        QSqlQuery q(c.db());
        for (const char *sql :
             {"INSERT INTO prefixes VALUES (3, 'P5', 344, 'DPR of Korea', '', '')",
              "INSERT INTO prefixes VALUES (4, 'OZ', 221, 'Denmark', '', '')",
              "INSERT INTO plink VALUES ('P5', 3, ''), ('OZ', 4, '')"})
            ASSERT_TRUE(q.exec(sql)) << sql;
    }
    importAdif(File, "Main");
    Form60 w(g, usAndGermany());
    answer(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *grid = w.findChild<QTableView *>("TDBGrid1");
    velorin::testing::ClickHeading(*grid->horizontalHeader(), 4);
    QStringList countries;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        countries << grid->model()->index(r, 4).data().toString();
    countries.removeDuplicates();
    EXPECT_EQ(countries, (QStringList{"Denmark", "DPR of Korea", "Germany", "United States"}));
    w.close();
}

TEST_F(Windows, ImportEditorWorksThroughTheChecks)
{
    importAdif(File, "Main");
    said.clear();
    auto services = usAndGermany();
    QString shown;
    services->on.showLogbook = [&](const QString &call) { shown = call; };
    auto *w = new Form60(g, std::move(services));
    answer(*w);
    auto *check = w->findChild<QLineEdit *>("Text3");
    const QString letter = ": Letter 'O' converted to number '0' in start time.";
    EXPECT_EQ(check->text(), "N 1 [LO] QSO 1 K1AB" + letter);
    EXPECT_EQ(check->cursorPosition(), 0); // the line shows from its number on
    EXPECT_EQ(w->findChild<QLabel *>("Label1")->text(), "Entity of K1AB");
    w->Previous();
    EXPECT_EQ(said.takeLast(), "First check in the list.");
    w->Next();
    EXPECT_EQ(check->text(), "N 2 [LO] QSO 2 K1A" + letter);
    EXPECT_EQ(w->findChild<QTableView *>("TDBGrid1")->currentIndex().row(), 1); // K

    // The grid's entity into every contact of K1A in the imported log, its
    // continent too; the checks of K1A are marked, those of K1AB are not.
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("UPDATE MainLog SET continent = 'OC' WHERE call = 'K1A'"));
    }
    w->UpdateLogEntries();
    EXPECT_EQ(said.takeLast(), "1 records updated with selected entity.");
    const QVariantMap k1a = f.rows("call = 'K1A'")[0];
    EXPECT_EQ(k1a["country"].toString(), "United States");
    EXPECT_EQ(k1a["cqzone"].toString(), "05");
    EXPECT_EQ(k1a["continent"].toString(), "NA");
    EXPECT_EQ(f.rows("call = 'K1AB'")[0]["cqzone"].toString(), "03");
    EXPECT_EQ(check->text(), "Y 2 [LO] QSO 2 K1A" + letter);
    w->Next();
    EXPECT_EQ(check->text(), "N 3 [HI] QSO 3 DL1A: Start time not found. Used 00:00.");
    w->End();
    EXPECT_EQ(check->text(),
              "N 5 [HI] QSO 3 DL1A: Check country, dxcc number and continent (date ambiguity).");
    w->End();
    EXPECT_EQ(said.takeLast(), "No more checks in the list.");

    w->Beginning();
    EXPECT_EQ(check->text(), "N 1 [LO] QSO 1 K1AB" + letter);
    w->MarkCheckFixed();
    EXPECT_EQ(check->text(), "Y 1 [LO] QSO 1 K1AB" + letter);
    w->MarkCheckFixed();
    w->ShowLogbook();
    EXPECT_EQ(shown, "K1AB");
    EXPECT_EQ(g.focus().call(), "K1AB");
    w->DeleteFixedChecks();
    EXPECT_EQ(check->text(), "N 3 [HI] QSO 3 DL1A: Start time not found. Used 00:00.");
    w->close();
    delete w;
    const QStringList onDisk = ReadCheckLogLines(f.checkLog);
    ASSERT_EQ(onDisk.size(), 8);
    EXPECT_EQ(onDisk[3], "N 3 [HI] QSO 3 DL1A: Start time not found. Used 00:00.");
    EXPECT_TRUE(onDisk[7].endsWith("5 checks found."));
}

TEST_F(Windows, LogUpdateRepairsTheCheckedWarnings)
{
    addContacts("INSERT INTO MainLog (id, log_name, call, state) VALUES (7, 'Main', 'K1AB', "
                "'MA')");
    writeLotwSection(
        {"QSO newly confirmed via LoTW for K1AB: 15 Jan 2024 1230 20M CW",
         "WARNING State mismatch for K1AB: 15 Jan 2024 1230 20M CW (log:MA LoTW:CT) rec#7",
         "WARNING Country mismatch for K1AB: 15 Jan 2024 1230 20M CW (log:USA LoTW:X) rec#7",
         "QSO not found for W1AW: 15 Jan 2024 1300 20M CW"});
    Form91 w(g, logView);
    answer(w);
    w.resize(10, 10); // never narrower than 800 or lower than 2500 twips
    EXPECT_EQ(w.size(), QSize(800 / 15, 2500 / 15));
    auto *warnings = w.findChild<QListWidget *>("List1");
    ASSERT_EQ(warnings->count(), 2);
    EXPECT_EQ(w.findChild<QListWidget *>("List2")->count(), 1);
    w.Repair();
    EXPECT_EQ(said.takeLast(), "Please check at least one record to be fixed.");
    w.SelectAll(true);
    EXPECT_FALSE(g.Log.changedSinceBackup());
    w.Repair();
    EXPECT_EQ(warnings->count(), 0);
    EXPECT_TRUE(g.Log.changedSinceBackup());
    EXPECT_EQ(f.rows("id = 7")[0]["state"].toString(), "CT");
    EXPECT_TRUE(f.rows("id = 7")[0]["country"].isNull());
    w.ShowInLog();
    EXPECT_EQ(said.takeLast(), "No contacts found.");
}

// Checked lines that repair nothing (no record, a kind the window does not
// repair, a contact of another log) go from the list, and the log stays as
// it was backed up.
TEST_F(Windows, LogUpdateRepairThatChangesNothingLeavesTheLogUnmarked)
{
    addContacts("INSERT INTO MainLog (id, log_name, call, country) VALUES (7, 'Main', 'K1AB', "
                "'USA'), (8, 'Other', 'K1AB', 'USA')");
    writeLotwSection(
        {"WARNING Country mismatch for K1AB: 15 Jan 2024 1230 20M CW (log:USA LoTW:X) rec#7",
         "WARNING State mismatch for K1AB: 15 Jan 2024 1230 20M CW (log:MA LoTW:CT) rec#8",
         "N 1 K1AB: a note without a record"});
    Form91 w(g, logView);
    answer(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QSignalSpy relisted(&g.Log, &OpenLogbook::contactsChanged);
    auto *warnings = w.findChild<QListWidget *>("List1");
    ASSERT_EQ(warnings->count(), 3);
    QTest::mouseClick(w.findChild<QPushButton *>("Command4"), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    EXPECT_EQ(warnings->count(), 0);
    EXPECT_EQ(said, QStringList{"Contact not found in current log."});
    EXPECT_EQ(w.findChild<QStatusBar *>("StatusBar1")->currentMessage(), "0 Warnings");
    EXPECT_FALSE(g.Log.changedSinceBackup());
    EXPECT_EQ(relisted.count(), 0);
    EXPECT_TRUE(f.rows("id = 8")[0]["state"].isNull());
}

// The window opens at the size it had when Close last closed it, also one
// smaller than the first opening's.
TEST_F(Windows, LogUpdateOpensAtTheSizeItClosedWith)
{
    g.Settings = std::make_shared<SettingsStore>(f.dir.filePath("Velorin.ini"));
    const struct
    {
        QSize opened, closed;
    } runs[] = {{{600, 300}, {500, 200}}, {{500, 200}, {900, 700}}, {{900, 700}, {900, 700}}};
    for (const auto &run : runs) {
        Form91 w(g, logView);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.size(), run.opened);
        w.resize(run.closed);
        QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000));
        EXPECT_EQ(StoredSetting(*g.Settings, "LogUpdateWidth"),
                  QString::number(run.closed.width() * 15));
    }
}

// A stored size is read as every stored number: one written with a fraction
// or blanks still sizes the window, one that is no number gives the first
// opening's size.
TEST_F(Windows, LogUpdateReadsAStoredSizeAsEveryStoredNumber)
{
    g.Settings = std::make_shared<SettingsStore>(f.dir.filePath("Velorin.ini"));
    const struct
    {
        const char *width, *height;
        QSize opened;
    } rows[] = {{"13500.0", " 10500 ", {900, 700}}, {"wide", "", {600, 300}}};
    for (const auto &r : rows) {
        g.Settings->save("Settings", "LogUpdateWidth", QString::fromLatin1(r.width));
        g.Settings->save("Settings", "LogUpdateHeight", QString::fromLatin1(r.height));
        Form91 w(g, logView);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.size(), r.opened) << r.width;
    }
}

// A country warning repairs nothing, also when the entity's name holds the
// word of another kind.
TEST_F(Windows, LogUpdateCountryWarningsLeaveStateAndZonesAlone)
{
    addContacts("INSERT INTO MainLog (id, log_name, call, state, ituzone, county) VALUES "
                "(7, 'Main', 'K1AB', 'MA', '08', 'Middlesex'), "
                "(8, 'Main', '4U1I', NULL, '28', NULL)");
    writeLotwSection({"WARNING Country mismatch for K1AB: 15 Jan 2024 1230 20M CW "
                      "(log:United States LoTW:UNITED STATES OF AMERICA) rec#7",
                      "WARNING Country mismatch for 4U1I: 15 Jan 2024 1300 20M CW "
                      "(log:Switzerland LoTW:ITU HQ) rec#8",
                      "WARNING County mismatch for K1AB: 15 Jan 2024 1230 20M CW "
                      "(log:Middlesex LoTW:Suffolk) rec#7"});
    Form91 w(g, logView);
    selectAllAndRepair(w);
    EXPECT_EQ(w.findChild<QListWidget *>("List1")->count(), 0);
    EXPECT_TRUE(said.isEmpty());
    const QVariantMap k1ab = f.rows("id = 7")[0];
    EXPECT_EQ(k1ab["state"].toString(), "MA");
    EXPECT_EQ(k1ab["county"].toString(), "Suffolk");
    EXPECT_EQ(f.rows("id = 8")[0]["ituzone"].toString(), "28");
}

// A DXCC warning stores LoTW's entity number as a whole number: a fraction
// rounds, and what is no number or too large for the column stores 0.
TEST_F(Windows, LogUpdateStoresTheEntityNumberTheColumnHolds)
{
    const struct
    {
        const char *lotw;
        qint64 stored;
    } cases[] = {
        {"291", 291}, {" 291.6", 292}, {"K", 0}, {"99999999999999999999", 0}, {"-3000000000", 0}};
    QStringList lines;
    QStringList rows;
    int id = 1;
    for (const auto &c : cases) {
        rows << QStringLiteral("(%1, 'Main', 'K1AB', 1)").arg(id);
        lines << QStringLiteral("WARNING DXCC Number mismatch for K1AB: 15 Jan 2024 1230 20M CW "
                                "(log:1 LoTW:%1) rec#%2")
                     .arg(QLatin1String(c.lotw))
                     .arg(id);
        ++id;
    }
    addContacts(
        ("INSERT INTO MainLog (id, log_name, call, dxcc) VALUES " + rows.join(QStringLiteral(", ")))
            .toUtf8()
            .constData());
    writeLotwSection(lines);
    Form91 w(g, logView);
    selectAllAndRepair(w);
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
    id = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lotw);
        EXPECT_EQ(f.rows(QStringLiteral("id = %1").arg(id++))[0]["dxcc"].toLongLong(), c.stored);
    }
}

// The Import window's bar follows the reading of the import log line by line
// and ends full, under the hourglass that goes when the window is ready;
// without a log it is left alone.
TEST_F(Windows, LogUpdateShowsItsReadingOnTheImportWindowsBar)
{
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(100); // where the import left it
    QList<int> shown;
    bool busyThroughout = true;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) {
        shown << v;
        const QCursor *pointer = QApplication::overrideCursor();
        busyThroughout = busyThroughout && pointer && pointer->shape() == Qt::WaitCursor;
    });
    {
        Form91 none(g, logView, &bar);
        EXPECT_TRUE(shown.isEmpty()) << "no import log, nothing read";
    }
    CheckLog log;
    ASSERT_TRUE(log.open(f.checkLog));
    log.plain("LoTW File contains 1 QSL entries.");
    log.plain("WARNING State mismatch for K1AB: 15 Jan 2024 1230 20M CW (log:MA LoTW:CT) rec#7");
    log.plain("QSO not found for W1AW: 15 Jan 2024 1300 20M CW");
    log.plain(QString(54, '-'));
    ASSERT_TRUE(log.close());
    const qsizetype lines = ReadCheckLogLines(f.checkLog).size();
    ASSERT_GE(lines, 4);
    QList<int> expected;
    for (qsizetype i = 1; i <= lines; ++i)
        if (const int v = int(i * 100 / lines); expected.isEmpty() || expected.last() != v)
            expected << v;
    Form91 w(g, logView, &bar);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(busyThroughout);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(bar.value(), 100);
    EXPECT_EQ(w.findChild<QListWidget *>("List1")->count(), 1);
}

// A long import log is read only up to its 32,000th line, so the main tick
// that opens the window stays bounded.
TEST_F(Windows, LogUpdateReadsTheFirst32000LinesOfTheImportLog)
{
    QStringList section;
    for (int i = 0; i < 32005; ++i)
        section << QStringLiteral("WARNING State mismatch for K%1: 15 Jan 2024 1230 20M CW "
                                  "(log:MA LoTW:CT) rec#%1")
                       .arg(i + 1);
    writeLotwSection(section);
    const QStringList lines = ReadCheckLogLines(f.checkLog);
    const qsizetype marker = lines.indexOf(QRegularExpression(".*LoTW File contains.*"));
    ASSERT_GE(marker, 0);
    Form91 w(g, logView);
    auto *warnings = w.findChild<QListWidget *>("List1");
    ASSERT_EQ(warnings->count(), 32000 - marker - 1);
    EXPECT_EQ(warnings->item(warnings->count() - 1)->text(), lines.at(31999));
    EXPECT_EQ(w.findChild<QStatusBar *>("StatusBar1")->currentMessage(),
              QString::number(32000 - marker - 1) + " Warnings");
}

// Show in Log hands the warning's bare call to the log window as the focus
// call, with the grid on that call's contacts; mid-contact it waits.
TEST_F(Windows, LogUpdateShowInLogMakesTheBareCallTheFocusCall)
{
    CheckLog log;
    ASSERT_TRUE(log.open(f.checkLog));
    log.plain("LoTW File contains 1 QSL entries.");
    log.plain("WARNING State mismatch for K1AB: 15 Jan 2024 1230 20M CW (log:MA LoTW:CT) rec#7");
    log.plain("WARNING State mismatch for W2XYZ: 16 Jan 2024 1230 20M CW (log:NY LoTW:NJ) rec#8");
    log.plain(QString(54, '-'));
    ASSERT_TRUE(log.close());
    Form91 w(g, logView);
    answer(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QStringList shown;
    QObject::connect(&w, &Form91::showInLog, [&shown](const QString &call) { shown << call; });
    auto *list = w.findChild<QListWidget *>("List1");
    auto *showInLog = w.findChild<QPushButton *>("Command5");
    ASSERT_TRUE(list && showInLog);
    g.focus().setCall(QStringLiteral("DL1ABC"));
    // No line chosen (a press of the middle or right button chooses none):
    // the log window opens on the focus call it had.
    list->setCurrentItem(nullptr);
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton})
        QTest::mouseClick(list->viewport(), b, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(list->currentItem(), nullptr);
    logView.setAllContacts(true);
    QTest::mouseClick(showInLog, Qt::LeftButton);
    EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABC"));
    EXPECT_FALSE(logView.allContacts());
    EXPECT_EQ(shown, QStringList{QString()});

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    logView.setAllContacts(true);
    g.focus().setContactInProgress(true);
    QTest::mouseClick(showInLog, Qt::LeftButton);
    EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(g.focus().latest(), QStringLiteral("K1AB"));
    EXPECT_FALSE(logView.allContacts());
    g.focus().setContactInProgress(false);
    QTest::mouseClick(showInLog, Qt::LeftButton);
    EXPECT_EQ(g.focus().call(), QStringLiteral("K1AB"));
    EXPECT_EQ(shown, QStringList({QString(), QStringLiteral("K1AB"), QStringLiteral("K1AB")}));
    // The button reached from the keyboard takes Enter as it takes Space.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    showInLog->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([showInLog] { return showInLog->hasFocus(); }, 5000));
    QTest::keyClick(showInLog, Qt::Key_Return);
    EXPECT_EQ(shown.size(), 4);
    // Only the left button chooses another warning.
    const QPoint other = list->visualItemRect(list->item(1)).center();
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mousePress(list->viewport(), button, {}, other);
        QTest::mouseRelease(list->viewport(), button, {}, other);
        EXPECT_EQ(list->currentRow(), 0) << button;
        QTest::mouseClick(showInLog, Qt::LeftButton);
        EXPECT_EQ(shown.last(), QStringLiteral("K1AB")) << button;
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, other);
    QTest::mouseClick(showInLog, Qt::LeftButton);
    EXPECT_EQ(shown.last(), QStringLiteral("W2XYZ"));
}

// Enter in the file box or the log box presses no button: the browse dialog
// and the import start only by their own buttons.
// A log name longer than the log names hold, typed as the target or carried
// by the file, names one log: the list of logs and its contacts agree.
TEST_F(Windows, ALongLogNameNamesTheLogItsContactsAreIn)
{
    const QString longName = QString(60, QLatin1Char('P'));
    const QByteArray byFile = "<adif_ver:5>3.1.4<eoh>\r\n<call:4>K1AB<qso_date:8>20240115"
                              "<time_on:4>1230<mode:2>CW<app_velorin_logname:60>" +
                              longName.toLatin1() + "<eor>\r\n";
    const struct
    {
        const char *road;
        QByteArray bytes;
        QString typed;
    } cases[] = {{"typed", File, longName}, {"file", byFile, QStringLiteral("Main")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        {
            DbConnection db(f.logbook);
            QSqlQuery q(db.db());
            ASSERT_TRUE(q.exec("DELETE FROM MainLog"));
            ASSERT_TRUE(q.exec("DELETE FROM LogList WHERE log_name LIKE 'PPP%'"));
        }
        Form26 w(g, entities);
        answer(w);
        w.show();
        w.findChild<QListWidget *>("List1")->setCurrentRow(2);
        w.findChild<QLineEdit *>("Text1")->setText(f.write("in.adi", c.bytes));
        auto *log = w.findChild<QComboBox *>("Combo1");
        log->clearEditText();
        QTest::keyClicks(log, c.typed);
        QSignalSpy finished(&w, &Form26::importFinished);
        QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(20000));
        const int contacts = f.count("SELECT COUNT(*) FROM MainLog");
        ASSERT_GT(contacts, 0);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name IN (SELECT log_name "
                          "FROM LogList)"),
                  contacts);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM LogList WHERE log_name LIKE 'PPP%' AND "
                          "log_name NOT IN (SELECT log_name FROM MainLog)"),
                  0);
        if (QLatin1String(c.road) == QLatin1String("typed")) {
            EXPECT_EQ(g.Log.logName(), longName.left(50));
        }
    }
}

// A check log that cannot be written at the end is no success: the closing
// message says its checks are lost, and neither the Import Editor nor the
// Log Update window is offered for them.
TEST_F(Windows, ACheckLogThatCannotBeWrittenIsToldAtTheEnd)
{
    const QByteArray notInTheLog = "ARRL Logbook of the World Status Report\r\n<eoh>\r\n"
                                   "<CALL:4>K9ZZ<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115"
                                   "<TIME_ON:4>1400<eor>\r\n";
    const struct
    {
        const char *road;
        int format; // row of List1
        QByteArray bytes;
        bool cancel;
        const char *ended;
    } cases[] = {{"adif", 2, File + File, false, "Import complete: 6"},
                 {"adif cancelled", 2, File + File, true, "Import cancelled."},
                 {"lotw", 1, notInTheLog + notInTheLog, false, "Import complete: 0 of 2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        said.clear();
        Form26 w(g, entities);
        answer(w);
        w.setSliceSize(1);
        w.show();
        w.findChild<QListWidget *>("List1")->setCurrentRow(c.format);
        w.findChild<QLineEdit *>("Text1")->setText(f.write("in.adi", c.bytes));
        // The check log's place is taken once the import runs.
        OnFirstProgress(w.findChild<QProgressBar *>("ProgressBar1"), [&] {
            ASSERT_TRUE(QFile::remove(f.checkLog));
            ASSERT_TRUE(QDir().mkdir(f.checkLog));
            if (c.cancel)
                QTest::mouseClick(w.findChild<QPushButton *>("Command3"), Qt::LeftButton);
        });
        QSignalSpy finished(&w, &Form26::importFinished);
        QSignalSpy updateWanted(&w, &Form26::logUpdateWanted);
        QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(20000));
        ASSERT_FALSE(said.isEmpty());
        EXPECT_TRUE(said.last().startsWith(c.ended)) << said.last().toStdString();
        EXPECT_TRUE(said.last().contains("The check log " + f.checkLog + " could not be written"))
            << said.last().toStdString();
        EXPECT_TRUE(said.filter("Do you wish to close this window").isEmpty());
        EXPECT_FALSE(w.importEditorWanted());
        EXPECT_EQ(updateWanted.count(), 0);
        EXPECT_TRUE(w.isVisible());
        ASSERT_TRUE(QDir().rmdir(f.checkLog));
    }
}

// A LoTW import that fails, before its first record or at one, says so in
// a box that begins "LoTW Import error: " and carries no icon.
TEST_F(Windows, ALotwImportThatFailsIsToldWithoutAnIcon)
{
    const QByteArray report = "ARRL Logbook of the World Status Report\r\n<eoh>\r\n"
                              "<CALL:4>K9ZZ<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115"
                              "<TIME_ON:4>1400<eor>\r\n";
    const struct
    {
        const char *road;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    } cases[] = {
        {"check log cannot be created", [this] { ASSERT_TRUE(QDir().mkpath(f.checkLog)); },
         [this] { ASSERT_TRUE(QDir().rmdir(f.checkLog)); }},
        {"logbook refuses the search",
         [this] {
             DbConnection c(f.logbook);
             QSqlQuery q(c.db());
             ASSERT_TRUE(q.exec("ALTER TABLE MainLog RENAME COLUMN gridsquare TO gone"));
         },
         [this] {
             DbConnection c(f.logbook);
             QSqlQuery q(c.db());
             ASSERT_TRUE(q.exec("ALTER TABLE MainLog RENAME COLUMN gone TO gridsquare"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        said.clear();
        icons.clear();
        c.breakIt();
        Form26 w(g, entities);
        answer(w);
        w.show();
        w.findChild<QListWidget *>("List1")->setCurrentRow(1);
        w.findChild<QLineEdit *>("Text1")->setText(f.write("in.adi", report));
        QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return said.size() >= 2 && !w.isImporting(); }, 20000));
        EXPECT_TRUE(said.last().startsWith("LoTW Import error: ")) << said.last().toStdString();
        EXPECT_EQ(icons.last(), int(QMessageBox::NoIcon));
        EXPECT_FALSE(w.windowTitle().contains("imported")) << w.windowTitle().toStdString();
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM LogList WHERE comment LIKE '%LoTW Import%'"), 0);
        c.mendIt();
    }
}

TEST_F(Windows, EnterInTheImportWindowPressesOnlyAFocusedButton)
{
    Form26 w(g, entities);
    answer(w);
    int browsed = 0;
    w.openFileDialog = [&browsed](const QString &, const QString &, const QString &) {
        ++browsed;
        return QString();
    };
    w.show();
    QApplication::setActiveWindow(&w);
    auto *list = w.findChild<QListWidget *>("List1");
    list->setCurrentRow(2);
    auto *box = w.findChild<QLineEdit *>("Text1");
    box->setFocus();
    QTest::keyClicks(box, f.write("typed.adi", File));
    for (QPushButton *b : w.findChildren<QPushButton *>())
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(w.findChild<QComboBox *>("Combo1"), Qt::Key_Return);
    EXPECT_EQ(browsed, 0);
    EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog"), 0);
    // A focused button takes Enter itself.
    auto *browse = w.findChild<QPushButton *>("Command1");
    browse->setFocus();
    QTest::keyClick(browse, Qt::Key_Return);
    EXPECT_EQ(browsed, 1);
    auto *close = w.findChild<QPushButton *>("Command4");
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Enter);
    EXPECT_FALSE(w.isVisible());
}

// A list box's entry is chosen by the left button or the keys: a press of
// the middle or the right button on a format chooses none.
TEST_F(Windows, OnlyTheLeftButtonChoosesAFormat)
{
    Form26 w(g, entities);
    answer(w);
    w.show();
    auto *list = w.findChild<QListWidget *>("List1");
    auto *import = w.findChild<QPushButton *>("Command2");
    auto *browse = w.findChild<QPushButton *>("Command1");
    const auto at = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        velorin::testing::DoubleClick(list->viewport(), button, at(0));
        EXPECT_TRUE(list->selectedItems().isEmpty()) << int(button);
        EXPECT_TRUE(w.sImportType.isEmpty()) << int(button);
        EXPECT_FALSE(import->isEnabled()) << int(button);
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(2));
    EXPECT_EQ(w.sImportType, QStringLiteral("adi"));
    EXPECT_TRUE(browse->isEnabled());
    // Another button's press leaves the format chosen as it was.
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton})
        QTest::mouseClick(list->viewport(), button, {}, at(0));
    EXPECT_EQ(w.sImportType, QStringLiteral("adi"));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_TRUE(browse->isEnabled());
    EXPECT_FALSE(import->isEnabled());
}

} // namespace
} // namespace velorin
