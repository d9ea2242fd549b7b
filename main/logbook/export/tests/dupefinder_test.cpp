/*
 * Checks the duplicate search on two levels: FindDuplicates is called directly on rows built in
 * memory, and the vlDupes window is driven through its buttons against a logbook that ExportFolder
 * provides. The window tests share the Dupes fixture, which collects the texts of the window's
 * messages in one list and answers them. Such a test adds its contacts, builds the window,
 * installs the answers, clicks Button2 and waits for checkEnded. Only then does it compare the
 * remaining rows, the report and the messages. The answers have to be in place before the click,
 * since the run asks its questions through them.
 */
#include "exportfixture.h"
#include "main/logbook/export/dupes/deleteduplicates.h"
#include "main/logbook/export/dupes/dupefinder.h"

#include "main/core/dbconnection.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace velorin {
namespace {

using testing::ExportFolder;

// Rows built with the defaults agree in call, band and mode, so a test changes only what it is
// about: the minute, the mode or a flag. Fields not set here, such as satName, keep what DupeRow
// gives them.
DupeRow Row(qint64 id, const char *time, const char *sent = "N", const char *received = "N",
            const char *mode = "CW", const char *call = "K1ABC")
{
    DupeRow r;
    r.id = id;
    r.call = QString(call);
    r.band = QString("20M");
    r.mode = QString(mode);
    r.timeStart = QString(time);
    r.rxFrequency = "1402500";
    r.qslSent = QString(sent);
    r.qslReceived = QString(received);
    return r;
}

// Keeps the order of the candidates. QList compares element by element, so the expected lists
// below fix that order as well as which ids are in them.
QList<qint64> Ids(const DupeOutcome &o)
{
    QList<qint64> ids;
    for (const DupeCandidate &c : o.candidates)
        ids << c.id;
    return ids;
}

// T1 and T2 lie 40 seconds apart within the minute 12:03, so rows with these times can be
// duplicates of each other. 12:04:05 is only 15 seconds after T2 but falls in the next minute, and
// no duplicate results.
const char *T1 = "2024-03-03T12:03:10Z";
const char *T2 = "2024-03-03T12:03:50Z";

// Each case lists the ids to be deleted when the rows are walked first to last (false) and last to
// first (true). Without flags the row walked last stays: ids 1, 2, 3 give up 1 and 2, or 3 and 2
// in reverse. With the same single flag on both rows the one walked first stays. A row with both
// flags stays in either direction.
TEST(DupeFinder, OutcomeTableBothDirections)
{
    struct Case
    {
        const char *what;
        std::vector<DupeRow> rows;
        QList<qint64> firstToLast, lastToFirst;
    };
    const Case cases[] = {
        {"no flags: the last walked stays", {Row(10, T1), Row(11, T2)}, {10}, {11}},
        {"different minutes", {Row(10, T2), Row(11, "2024-03-03T12:04:05Z")}, {}, {}},
        {"sideband modes share a key",
         {Row(10, T1, "N", "N", "USB"), Row(11, T2, "N", "N", "LSB")},
         {10},
         {11}},
        {"CW and USB differ", {Row(10, T1, "N", "N", "CW"), Row(11, T2, "N", "N", "USB")}, {}, {}},
        {"three without flags", {Row(1, T1), Row(2, T1), Row(3, T1)}, {1, 2}, {3, 2}},
        {"both flags stay", {Row(1, T1), Row(2, T1, "Y", "Y"), Row(3, T1, "Y")}, {1, 3}, {1, 3}},
        {"sent then both: both stays", {Row(1, T1, "Y"), Row(2, T1, "Y", "Y")}, {1}, {1}},
        {"sent and received combine", {Row(1, T1, "Y"), Row(2, T1, "N", "Y")}, {2}, {1}},
        {"one flag, the same flag", {Row(1, T1, "N", "Y"), Row(2, T1, "N", "Y")}, {2}, {1}},
        {"lower-case y is the flag", {Row(1, T1, "y", "y"), Row(2, T1)}, {2}, {2}},
        {"lower-case sent and received combine", {Row(1, T1, "y"), Row(2, T1, "n", "y")}, {2}, {1}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Ids(FindDuplicates(c.rows, false)), c.firstToLast) << c.what;
        EXPECT_EQ(Ids(FindDuplicates(c.rows, true)), c.lastToFirst) << c.what;
    }
}

TEST(DupeFinder, CombinedCandidateAndReportLine)
{
    // Row 7 has only the sent flag and row 9 only the received flag, so 7, walked first, is kept
    // and 9 becomes the candidate marked as combined. The report line describes the row to be
    // deleted: it shows ID9 and that row's own flags, N Y.
    const DupeOutcome o = FindDuplicates({Row(7, T1, "Y"), Row(9, T2, "N", "Y")}, false);
    ASSERT_EQ(o.candidates.size(), 1u);
    EXPECT_TRUE(o.candidates[0].combined);
    EXPECT_EQ(o.candidates[0].keptId, 7);
    const QString line = o.candidates[0].reportLine;
    EXPECT_TRUE(line.startsWith("1   ID9   K1ABC ")) << line.toStdString();
    EXPECT_TRUE(line.contains("   1402500   20M   CW    N Y")) << line.toStdString();
    EXPECT_TRUE(line.endsWith("CW    N Y (Combined with another record.)")) << line.toStdString();
    // The first part, "1   ID9   K1ABC", is 15 characters long, so the next multiple of 14 is
    // column 28.
    EXPECT_EQ(line.mid(28, 1) != " ", true); // the second part starts at a multiple of 14
}

TEST(DupeFinder, NullFieldsStartNoGroupButJoinOne)
{
    DupeRow noFlags = Row(2, T1);
    // A null flag is not the same as "N". Walked forward, row 1 starts the group and row 2 joins
    // and replaces it, so 1 goes. Walked backward, row 2 starts no group, and row 1 then starts
    // one that nobody joins.
    noFlags.qslSent = QVariant();
    std::vector<DupeRow> rows{Row(1, T1), noFlags};
    EXPECT_EQ(Ids(FindDuplicates(rows, false)), QList<qint64>{1});
    EXPECT_EQ(Ids(FindDuplicates(rows, true)), QList<qint64>{}); // row 2 starts nothing
    DupeRow marked = Row(3, T1);
    // Without this third row, 1 would be a candidate, as in the table's cases without flags. One
    // member with this satName leaves the result empty.
    marked.satName = "!!!";
    EXPECT_EQ(Ids(FindDuplicates({Row(1, T1), Row(2, T1), marked}, false)), QList<qint64>{});
}

struct Dupes : ::testing::Test
{
    ExportFolder f;
    Globals g;
    QStringList said;
    // Read when the question is asked, not when answer() is called, so it can be set at any time
    // before the run reaches the question.
    int deleteAnswer = QMessageBox::Ok;

    void SetUp() override { f.globals(g); }

    // Replaces the window's message function with one that records the text and returns at once.
    // Only a text beginning with "Are you sure" gets deleteAnswer; others get Ok. The function
    // holds a pointer to the fixture, so the window must not outlive it.
    void answer(vlDupes &w)
    {
        w.messageBox = [this](const QString &text, int, int) {
            said << text;
            return text.startsWith("Are you sure") ? deleteAnswer : int(QMessageBox::Ok);
        };
    }
    void start(vlDupes &w)
    {
        // The spy exists before the click, so a signal sent during the click is counted. wait()
        // returns true only for a further signal, which is why the count is looked at first. On a
        // timeout ASSERT_TRUE leaves just this helper: the test is marked failed but its body goes
        // on.
        QSignalSpy ended(&w, &vlDupes::checkEnded);
        w.findChild<QPushButton *>("Button2")->click();
        ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    }
    // A run that only writes the report ("Check1"), answered.
    void startReportOnly(vlDupes &w)
    {
        answer(w);
        w.findChild<QCheckBox *>("Check1")->setChecked(true);
        start(w);
    }
    // K1ABC twice in one minute, without QSL flags: one duplicate.
    void addTwins()
    {
        addContact(T1, "N", "N");
        addContact(T2, "N", "N");
    }
    // One contact in a logbook whose MainLog the check cannot find.
    void hideTheLog()
    {
        addContact(T1, "N", "N");
        DbConnection c(g.Log.path());
        ASSERT_TRUE(QSqlQuery(c.db()).exec("ALTER TABLE MainLog RENAME TO Kept"));
    }
    static QPushButton *button(vlDupes &w, const char *name)
    {
        return w.findChild<QPushButton *>(name);
    }
    // K1ABC on 20M CW at `time` with its QSL flags, and any further fields.
    void addContact(const char *time, const char *sent, const char *received,
                    const QVariantMap &more = {})
    {
        QVariantMap fields{{"call", "K1ABC"},    {"band", "20M"},    {"mode", "CW"},
                           {"time_start", time}, {"qsl_sent", sent}, {"qsl_received", received}};
        // Inserting a map replaces the values of keys already present, so `more` can override the
        // basic fields as well as add new ones.
        fields.insert(more);
        f.add(fields);
    }
};

// The first two contacts match although call and band differ in letter case, and their flags
// combine. The second is deleted, and its received flag, date and type move to the first. The
// third has the same minute but belongs to log "Other", so the question counts 1 duplicate and two
// of the three rows remain.
TEST_F(Dupes, DeletesInOneGoAndCarriesTheOnlyConfirmation)
{
    addContact(T1, "Y", "N");
    f.add({{"call", "k1abc"},
           {"band", "20m"},
           {"mode", "CW"},
           {"time_start", T2},
           {"qsl_sent", "N"},
           {"qsl_received", "Y"},
           {"qsl_received_date", "2024-05-01T00:00:00Z"},
           {"qsl_received_type", "LoTW"}});
    addContact(T1, "N", "N", {{"log_name", "Other"}});
    vlDupes w(g);
    answer(w);
    start(w);
    EXPECT_TRUE(said.contains("Are you sure you want to delete 1 duplicate records?"));
    const auto rows = f.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("qsl_sent").toString(), "Y");
    EXPECT_EQ(rows[0].value("qsl_received").toString(), "Y");
    EXPECT_EQ(rows[0].value("qsl_received_type").toString(), "LoTW");
    EXPECT_EQ(rows[0].value("qsl_received_date").toString(), "2024-05-01T00:00:00Z");
    EXPECT_EQ(rows[1].value("log_name").toString(), "Other");
    const QByteArray report = ExportFolder::read(w.reportPath());
    EXPECT_TRUE(report.contains("Checking log Main\r\n"));
    EXPECT_TRUE(report.contains("(Combined with another record.)"));
    EXPECT_TRUE(report.contains("Duplication check ended"));
}

// View Report with no program to take the file tells the operator.
TEST_F(Dupes, AReportNoViewerTakesIsTold)
{
    addTwins();
    vlDupes w(g);
    startReportOnly(w);
    QPushButton *view = button(w, "Button1");
    ASSERT_TRUE(view->isEnabled());
    // Drops the messages of the run itself, so the list can be compared whole with the single
    // message expected from the View click.
    said.clear();
    QTest::mouseClick(view, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }, 10000));
    EXPECT_EQ(said, QStringList{"No program to show the report was found."});
}

// The report's opening and closing lines carry the time with its seconds,
// also where the locale's short time has none.
TEST_F(Dupes, ReportTimesCarryTheSeconds)
{
    addTwins();
    // The default locale belongs to the whole process. It is set before the window is built and
    // put back to C after the window is gone, so that later tests do not run with this one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QString report;
    {
        vlDupes w(g);
        startReportOnly(w);
        report = QString::fromUtf8(ExportFolder::read(w.reportPath()));
    }
    QLocale::setDefault(QLocale::c());
    for (const char *line : {"started", "ended"}) {
        // The date may have any form without blanks. The time needs two digits each for hour,
        // minute and second, such as 12:03:10, directly followed by the line end.
        const QRegularExpression shape(QStringLiteral("Duplication check %1 \\S+ "
                                                      "\\d\\d:\\d\\d:\\d\\d\\r\\n")
                                           .arg(QLatin1String(line)));
        EXPECT_TRUE(shape.match(report).hasMatch()) << line << "\n" << report.toStdString();
    }
}

// Three windows run one after the other on the same two contacts. Each must leave both in place,
// as the next one needs them and the count at the end covers all three runs.
TEST_F(Dupes, ReportOnlyAndCancelDeleteNothing)
{
    addTwins();
    {
        vlDupes w(g);
        startReportOnly(w);
        EXPECT_EQ(said.first(), "A report will be created without deleting duplicate records.");
        EXPECT_FALSE(said.join('|').contains("Are you sure"));
        EXPECT_TRUE(ExportFolder::read(w.reportPath()).contains("1   ID1   K1ABC"));
    }
    {
        deleteAnswer = QMessageBox::Cancel;
        vlDupes w(g);
        answer(w);
        start(w);
    }
    {
        // Cancel while the search runs: stopped, nothing deleted.
        vlDupes w(g);
        answer(w);
        // start() would wait for the end of the check, so the spy and the click are written out
        // here to put the Cancel click directly after the start.
        QSignalSpy ended(&w, &vlDupes::checkEnded);
        w.findChild<QPushButton *>("Button2")->click();
        w.findChild<QPushButton *>("Button3")->click();
        ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
        EXPECT_TRUE(
            ExportFolder::read(w.reportPath()).contains("User stopped duplication checking."));
    }
    EXPECT_EQ(f.rows().size(), 2);
}

// The log checked holds the contacts the log window shows under its name,
// whatever the letter case of their stored log name.
TEST_F(Dupes, ALogNameOfAnotherLetterCaseIsTheSameLog)
{
    // Gives two contacts of the same minute, one in "Main" without a flag and one in "MAIN" with
    // the received flag. Were the names taken as two logs, each would hold a single contact and no
    // question would come. As one log, the flagged contact stays.
    for (const auto &[received, log] : {std::pair{"N", "Main"}, std::pair{"Y", "MAIN"}})
        addContact(T1, "N", received, {{"log_name", log}});
    vlDupes w(g);
    answer(w);
    start(w);
    EXPECT_TRUE(said.contains("Are you sure you want to delete 1 duplicate records?"))
        << said.join('|').toStdString();
    const auto rows = f.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("qsl_received").toString(), "Y");
}

// A confirmation another program stored as "y" stays in the logbook: its
// record is kept and the record without one goes.
TEST_F(Dupes, AConfirmationInLowerCaseIsKept)
{
    // The confirmed record comes first on purpose: if "y" counted as no flag, a walk from first to
    // last would keep the later record and delete this one.
    addContact(T1, "N", "y", {{"qsl_received_date", "2024-05-01T00:00:00Z"}});
    addContact(T2, "N", "N");
    vlDupes w(g);
    answer(w);
    start(w);
    const auto rows = f.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("qsl_received").toString().toUpper(), "Y");
    EXPECT_EQ(rows[0].value("qsl_received_date").toString(), "2024-05-01T00:00:00Z");
}

// Every line of the Statistics frame shows whole at the window's opening
// size, whatever it says during a check; the window keeps that size.
TEST_F(Dupes, StatisticsLinesShowWholeAtTheOpeningSize)
{
    vlDupes w(g);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QSize opening = w.size();
    auto *frame = w.findChild<QGroupBox *>("Frame1");
    ASSERT_TRUE(frame);
    const struct
    {
        const char *label;
        const char *text;
    } lines[] = {
        {"Label1", "Testing:"},
        {"Label2", "Duplicates:"},
        {"Label3", "2147483647"},
        {"Label4", "2147483647"},
        {"Label5", "Done"},
        {"Label5", "Checking log, preparing report..."},
        {"Label5", "Deleting records..."},
    };
    // Texts set in earlier rounds stay in their labels, so the Label5 lines are measured while
    // Label3 and Label4 already show their ten-digit numbers.
    for (const auto &line : lines) {
        SCOPED_TRACE(std::string(line.label) + " " + line.text);
        auto *label = w.findChild<QLabel *>(line.label);
        ASSERT_TRUE(label);
        label->setText(line.text);
        QCoreApplication::sendPostedEvents(); // the label's layout request
        // The window's layout goes first because it gives the frame its size, and the frame's own
        // layout then places the labels within it. Without this the geometry read below could
        // still be that of the previous text.
        w.layout()->activate();
        frame->layout()->activate();
        EXPECT_EQ(w.size(), opening);
        // A widget's geometry is in its parent's coordinates, so the label is compared with the
        // frame's contents and the frame with the window's rectangle.
        const QRect shown = label->geometry();
        EXPECT_GE(shown.width(), label->sizeHint().width());
        EXPECT_GE(shown.height(), label->sizeHint().height());
        EXPECT_TRUE(frame->contentsRect().contains(shown));
        EXPECT_TRUE(w.rect().contains(frame->geometry()));
    }
    auto *bar = w.findChild<QProgressBar *>("ProgressBar1");
    EXPECT_GE(bar->height(), bar->minimumSizeHint().height());
    EXPECT_TRUE(frame->contentsRect().contains(bar->geometry()));
}

// A log the database cannot read is told with the database's error number;
// nothing is deleted and the report keeps its opening lines.
TEST_F(Dupes, AnUnreadableLogIsToldByItsErrorNumber)
{
    // With MainLog renamed, reading the log fails. The failure must be the first message, and the
    // report already has its opening lines because they are written before the read.
    hideTheLog();
    vlDupes w(g);
    answer(w);
    start(w);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.first().startsWith("Velorin can't proceed because of error number 1 ("))
        << said.first().toStdString();
    EXPECT_FALSE(said.join('|').contains("Are you sure"));
    EXPECT_TRUE(ExportFolder::read(w.reportPath())
                    .contains("The following log entries are candidates for being deleted:"));
}

// A log that cannot be read ends the check before its closing step: the
// report holds only its opening lines and nothing reads as finished.
TEST_F(Dupes, AnUnreadableLogEndsWithoutTheClosingStep)
{
    hideTheLog();
    vlDupes w(g);
    answer(w);
    start(w);
    const QByteArray report = ExportFolder::read(w.reportPath());
    // The opening part is five lines, and the candidates heading is the last of them. checkEnded
    // still comes after a failed read, since start() waits for it, and the buttons are back in
    // their idle state: a new check can start, there is nothing to cancel, and the short report
    // can be viewed.
    EXPECT_TRUE(report.endsWith("candidates for being deleted:\r\n")) << report.toStdString();
    EXPECT_EQ(report.count("\r\n"), 5) << report.toStdString();
    EXPECT_FALSE(said.contains("Duplication processing is finished."));
    EXPECT_EQ(w.findChild<QLabel *>("Label5")->text(), "");
    EXPECT_TRUE(button(w, "Button2")->isEnabled());
    EXPECT_FALSE(button(w, "Button3")->isEnabled());
    EXPECT_TRUE(button(w, "Button1")->isEnabled());
}

// The window has no default button: Return on an option starts no check,
// a focused button takes it.
TEST_F(Dupes, ReturnPressesOnlyAFocusedButton)
{
    addTwins();
    vlDupes w(g);
    answer(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *option = w.findChild<QRadioButton *>("Option2");
    // This local name hides the fixture's start(), so the wait for checkEnded is written out
    // further down.
    QPushButton *start = button(w, "Button2");
    option->setFocus();
    // Return and the keypad's Enter are separate keys in Qt, so both are tried. A key press the
    // option ignores passes to its parent, where a QDialog would press a default button.
    QTest::keyClick(option, Qt::Key_Return);
    QTest::keyClick(option, Qt::Key_Enter);
    EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(f.rows().size(), 2);

    QSignalSpy ended(&w, &vlDupes::checkEnded);
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Return);
    ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    EXPECT_TRUE(said.contains("Are you sure you want to delete 1 duplicate records?"));
    EXPECT_EQ(f.rows().size(), 1);
}

// Start clicked after Cancel, while the stopped check still reads, is not
// lost: the new check runs once the stopped one has closed.
TEST_F(Dupes, StartAfterCancelRunsOnceTheStoppedCheckHasClosed)
{
    addTwins();
    vlDupes w(g);
    answer(w);
    QPushButton *start = button(w, "Button2");
    QPushButton *cancel = button(w, "Button3");
    QSignalSpy ended(&w, &vlDupes::checkEnded);
    start->click();
    cancel->click();
    // Cancel only asks the check to stop: it is still running here, yet Button2 can already be
    // clicked. That click is kept for later and disables the button until the new check has ended.
    ASSERT_TRUE(w.isChecking());
    ASSERT_TRUE(start->isEnabled());
    start->click();
    EXPECT_FALSE(start->isEnabled());
    // The first checkEnded belongs to the stopped check and the second to the one that waited, so
    // both must arrive before the results are read. The report then holds the second run alone,
    // without the line about the user's stop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 2; }, 20000));
    EXPECT_TRUE(said.contains("Are you sure you want to delete 1 duplicate records?"));
    EXPECT_EQ(f.rows().size(), 1);
    EXPECT_FALSE(ExportFolder::read(w.reportPath()).contains("User stopped"));
    EXPECT_TRUE(start->isEnabled());
}

// A log without contacts still runs to checkEnded, and both the operator and the report are told
// that nothing was found.
TEST_F(Dupes, EmptyLog)
{
    vlDupes w(g);
    answer(w);
    start(w);
    EXPECT_TRUE(said.contains("No records have been found in this log."));
    EXPECT_TRUE(ExportFolder::read(w.reportPath()).contains("No records found to check."));
}

} // namespace
} // namespace velorin
