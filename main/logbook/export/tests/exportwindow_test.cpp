/*
 * Drives the export window, Form33, through its widgets as an operator would, and checks the files
 * it writes, the messages it shows and the marks it leaves in the logbook. The Window fixture
 * holds a temporary data folder with three contacts; answer() takes over the message boxes and
 * records their texts, and exportTo() runs one export up to its exportEnded signal. Signing builds
 * on it, with shell scripts in the place of tqsl and callbacks for the upload window and the mail.
 * One test runs the installed tqsl on a virtual display and is skipped where a tool is missing.
 */
#include "exportfixture.h"
#include "main/core/globals.h"
#include "main/core/inifile.h"
#include "main/core/mailclient.h"
#include "main/core/tests/tinysmtpserver.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/logbook/export/exportwindow.h"
#include "main/logbook/export/lotwsigning.h"
#include "main/logbook/export/tabexport.h"
#include "main/logbook/import/lotwsettings.h"
#include "main/logbook/import/lotwupload.h"
#include "testsupport/firstprogress.h"
#include "testsupport/virtualdisplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <signal.h>

namespace velorin {
namespace {

using testing::ExportFolder;
using testing::OnFirstProgress;

// The window's message box on screen with that text; any one when empty.
QMessageBox *ShownBox(const QWidget &w, const QString &text = {})
{
    // A box that was answered may still be a child of the window until it is deleted, so being
    // found is not enough: it must be visible too.
    for (QMessageBox *b : w.findChildren<QMessageBox *>())
        if (b->isVisible() && (text.isEmpty() || b->text() == text))
            return b;
    return nullptr;
}

// GoogleTest builds a new fixture for each test, so the folder, the globals and the recorded
// messages start fresh. f is declared first and therefore destroyed last: the folder is removed
// after g, which names files in it, is gone.
struct Window : ::testing::Test
{
    ExportFolder f;
    Globals g;
    // Texts of the boxes in the order they came, filled by the handler that answer() installs.
    // Tests that run several exports and look at the whole list clear it in between.
    QStringList said;
    // Optional reply of a test, given the text and the buttons offered. A result of 0 means no
    // opinion and leaves the default answer, so a test has to deal only with the question it is
    // about.
    std::function<int(const QString &, int)> answerFor;

    void SetUp() override
    {
        f.globals(g);
        // The ids follow the order of adding, 1 to 3. Two contacts are in Main and the third is in
        // Other, so an export of the current log gives 2 records.
        f.add({{"call", "K1AA"},
               {"time_start", "2024-03-03T09:05:00Z"},
               {"mode", "CW"},
               {"band", "20M"},
               {"rx_frequency", 1402500}});
        // The comment holds a tab, the character that separates the columns of the tab-delimited
        // export.
        f.add({{"call", "K2BB"},
               {"time_start", "2024-03-04T09:05:00Z"},
               {"mode", "CW"},
               {"band", "40M"},
               {"rx_frequency", 702500},
               {"comment", "tab\there"}});
        f.add({{"call", "K3CC"},
               {"time_start", "2024-03-05T09:05:00Z"},
               {"mode", "CW"},
               {"band", "40M"},
               {"log_name", "Other"}});
    }

    // Has to be called before the export starts. The default reply is Yes where the buttons offer
    // it and Ok otherwise, so a run goes on through its questions to the end. The handler captures
    // the fixture, which outlives the windows because these are locals of the test bodies.
    void answer(Form33 &w)
    {
        w.messageBox = [this](const QString &text, int, int buttons) {
            said << text;
            if (answerFor) {
                const int a = answerFor(text, buttons);
                if (a)
                    return a;
            }
            if (buttons & QMessageBox::Yes)
                return int(QMessageBox::Yes);
            return int(QMessageBox::Ok);
        };
    }

    void exportTo(Form33 &w, const QString &path)
    {
        w.findChild<QLineEdit *>("Text1")->setText(path);
        // Connected before the click, because an export that is refused at once can emit
        // exportEnded inside click(), and a spy made afterwards would miss it.
        QSignalSpy ended(&w, &Form33::exportEnded);
        w.findChild<QPushButton *>("Command1")->click();
        // When the signal has already come, wait() must be skipped: it waits for a further one and
        // would run into its 30 seconds. A failure here returns from this helper only; the test
        // body goes on.
        ASSERT_TRUE(ended.count() > 0 || ended.wait(30000));
    }
};

// Exports with the offered settings except for Option7, which takes the log without a start date.
// The later of the two Main contacts, of 4 March, gives the date to remember; K3CC of 5 March
// belongs to another log and must not move it.
TEST_F(Window, ExportsTheCurrentLogAndRemembersTheLastDate)
{
    Form33 w(g);
    answer(w);
    EXPECT_TRUE(w.findChild<QRadioButton *>("Option1")->isChecked());
    EXPECT_EQ(w.exportFileName(), f.dir.filePath("ADIF/K1ABC.adi"));
    w.findChild<QRadioButton *>("Option7")->setChecked(true);
    exportTo(w, f.dir.filePath("ADIF/main.adi"));
    EXPECT_TRUE(said.contains("ADIF export completed: 2 records.")) << said.join('|').toStdString();
    EXPECT_TRUE(said.contains("Last QSO exported was on 04-Mar-2024. Save for next export?"));
    // The default reply to the question about the date is Yes, which stores it in LoTW.ini as
    // enddate.
    EXPECT_EQ(ReadIniString("LoTWUpload", "enddate", LotwIniPath(g.DataPath)), "04-Mar-2024");
    const QByteArray text = ExportFolder::read(f.dir.filePath("ADIF/main.adi"));
    EXPECT_TRUE(text.contains("K1AA") && text.contains("K2BB") && !text.contains("K3CC"));
    // No marking question for a plain ADIF file.
    EXPECT_FALSE(said.join('|').contains("mark QSL Sent Type"));
}

// The window reads LoTW.ini as every reader of the file does: a value
// comes back cut to its first 511 characters.
TEST_F(Window, LotwIniValuesComeBackCutTo511Characters)
{
    // 600 characters go in and 511 come out. Text2 is the start date box, filled from the stored
    // enddate when the window is built; a value that is no date is shown there as it stands.
    ASSERT_TRUE(SetLotwUploadValue(LotwIniPath(g.DataPath), "enddate", QString(600, '7')));
    Form33 w(g);
    EXPECT_EQ(w.findChild<QLineEdit *>("Text2")->text(), QString(511, '7'));
}

// The choices come back from LoTW.ini by their exact text: an unknown
// contents choice selects none of the three, an unknown format ADIF.
TEST_F(Window, StoredChoicesComeBackByTheirText)
{
    // The first two columns are the stored texts, the last two the buttons expected to be checked;
    // a null `contents` means that none of the three is. "01" and "+1" equal 1 as numbers, yet
    // they select nothing, which shows that the text itself is compared. An empty value, "0", "2"
    // and "3" lead to Option8, while "4" is unknown.
    const struct
    {
        const char *filterOption, *format, *contents, *kind;
    } cases[] = {
        {"1", "2", "Option7", "Option4"}, {"", "", "Option8", "Option3"},
        {"0", "3", "Option8", "Option5"}, {"3", "4", "Option8", "Option6"},
        {"2", "1", "Option8", "Option3"}, {"01", "02", nullptr, "Option3"},
        {"+1", "+4", nullptr, "Option3"}, {"Entire", "Tab", nullptr, "Option3"},
        {"4", "0", nullptr, "Option3"},
    };
    const QString ini = LotwIniPath(g.DataPath);
    for (const auto &c : cases) {
        ASSERT_TRUE(SetLotwUploadValue(ini, "filteroption", c.filterOption));
        ASSERT_TRUE(SetLotwUploadValue(ini, "format", c.format));
        // A new window for each row, since the stored choices are taken over when the window is
        // built.
        Form33 w(g);
        // The expected value is worked out for each name, so the loop checks the button that
        // should be on and also that the other two are off.
        for (const char *name : {"Option7", "Option8", "Option9"})
            EXPECT_EQ(w.findChild<QRadioButton *>(name)->isChecked(),
                      c.contents && QLatin1String(name) == QLatin1String(c.contents))
                << c.filterOption << " " << name;
        for (const char *name : {"Option3", "Option4", "Option5", "Option6"})
            EXPECT_EQ(w.findChild<QRadioButton *>(name)->isChecked(),
                      QLatin1String(name) == QLatin1String(c.kind))
                << c.format << " " << name;
    }
}

// "Use Report Filter" is kept as "3" on Close and opens again as "Start
// Export on this date"; the LoTW file format opens again as itself.
TEST_F(Window, TheReportFilterClosedOpensAgainAsTheStartDate)
{
    {
        // This window is destroyed at the end of the block, before the second one is built from
        // what it left in the file.
        Form33 w(g);
        w.show();
        QTest::mouseClick(w.findChild<QRadioButton *>("Option9"), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QRadioButton *>("Option5"), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QPushButton *>("cmdClose"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000));
    }
    const QString ini = LotwIniPath(g.DataPath);
    EXPECT_EQ(LotwUploadValue(ini, "filteroption"), "3");
    EXPECT_EQ(LotwUploadValue(ini, "format"), "3");
    Form33 again(g);
    EXPECT_TRUE(again.findChild<QRadioButton *>("Option8")->isChecked());
    EXPECT_TRUE(again.findChild<QRadioButton *>("Option5")->isChecked());
}

// The kind chosen while the writer runs is the next export's: the end of
// this one follows the kind it was written as (a LoTW file asks to mark its
// contacts; an ADIF file started as such is never signed).
TEST_F(Window, AKindChosenWhileTheWriterRunsIsTheNextExports)
{
    // `during` is the kind the export starts as and `after` the one clicked while it runs. In the
    // first row the marking question must still come although plain ADIF is chosen by then; in the
    // second neither the question nor the upload window may come although the signing kind is.
    const struct
    {
        const char *during, *after;
        bool marked;
    } cases[] = {{"Option5", "Option3", true}, {"Option3", "Option6", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.during) + " then " + c.after);
        said.clear();
        Form33 w(g);
        answer(w);
        int uploads = 0;
        w.showUploadWindow = [&uploads](QWidget *,
                                        std::function<void(std::optional<QString>)> answer) {
            // The reply nullopt declines the upload, so the export could end even if it got this
            // far; the count is checked afterwards.
            ++uploads;
            answer(std::nullopt);
        };
        // One record for each slice, so that the progress bar moves while the two contacts are
        // still being written and the callback below falls into the middle of the run.
        w.setSliceSize(1);
        w.show();
        QTest::mouseClick(w.findChild<QRadioButton *>(c.during), Qt::LeftButton);
        w.findChild<QLineEdit *>("Text1")->setText(f.dir.filePath("ADIF/kind.adi"));
        // Set inside the callback and checked at the end; without it the test would not show that
        // the change was made during the run.
        bool switched = false;
        OnFirstProgress(w.findChild<QProgressBar *>("ProgressBar1"), [&] {
            switched = true;
            ASSERT_TRUE(w.isBusy());
            QTest::mouseClick(w.findChild<QRadioButton *>(c.after), Qt::LeftButton);
        });
        QSignalSpy ended(&w, &Form33::exportEnded);
        QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        ASSERT_TRUE(ended.count() > 0 || ended.wait(30000));
        EXPECT_TRUE(switched);
        EXPECT_EQ(said.join('|').contains("mark QSL Sent Type"), c.marked)
            << said.join('|').toStdString();
        EXPECT_EQ(uploads, 0);
        // The click made during the run is kept: the new kind is still selected when the export
        // has ended.
        EXPECT_TRUE(w.findChild<QRadioButton *>(c.after)->isChecked());
    }
}

// After an export the window offers a way out: Cancel is greyed at rest
// and Close, greyed while the writer runs, closes the window.
TEST_F(Window, AFinishedExportOffersClose)
{
    Form33 w(g);
    answer(w);
    w.show();
    QPushButton *close = w.findChild<QPushButton *>("cmdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isEnabled());
    // The steps of exportTo() are done by hand here, because that helper returns after the end and
    // leaves no moment to look at the greyed button.
    w.findChild<QLineEdit *>("Text1")->setText(f.dir.filePath("ADIF/main.adi"));
    QSignalSpy ended(&w, &Form33::exportEnded);
    w.findChild<QPushButton *>("Command1")->click();
    // An export that ended inside click() has enabled Close again, so the greyed state can be
    // checked only while the signal is still to come.
    if (ended.count() == 0)
        EXPECT_FALSE(close->isEnabled()) << "while the writer runs";
    ASSERT_TRUE(ended.count() > 0 || ended.wait(30000));
    EXPECT_TRUE(said.contains("ADIF export completed: 2 records.")) << said.join('|').toStdString();
    // Command3 is Cancel, which has nothing left to stop.
    EXPECT_FALSE(w.findChild<QPushButton *>("Command3")->isEnabled());
    ASSERT_TRUE(close->isEnabled());
    close->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// Takes the file the window would show instead of starting a viewer.
class ErrorLogViewer : public QObject
{
    Q_OBJECT
public:
    // Local paths in the order the desktop handed them over; stays empty in the pass that
    // registers no handler.
    QStringList shown;
public slots:
    // QDesktopServices calls this by its name, so it has to stay a slot of a Q_OBJECT class. Such
    // a class inside a .cpp file also needs the include of exportwindow_test.moc at the end.
    // toLocalFile() turns the file URL back into a path that can be compared.
    void show(const QUrl &url) { shown << url.toLocalFile(); }
};

// Yes to viewing the error list starts the desktop's viewer; when none
// takes the file the operator is told, and the export's end goes on.
TEST_F(Window, AnErrorListNoViewerTakesIsTold)
{
    // QQMODE is not among the modes of the band plan, which gives the export something to write to
    // its error log and so brings up the question about viewing it.
    f.add({{"call", "K4DD"},
           {"time_start", "2024-03-06T09:05:00Z"},
           {"mode", "QQMODE"},
           {"band", "20M"}});
    const QString noViewer = QStringLiteral("No program to show the error log was found.");
    for (const bool viewerThere : {true, false}) {
        SCOPED_TRACE(viewerThere ? "a viewer takes the file" : "no viewer");
        said.clear();
        ErrorLogViewer viewer;
        // No program on the path: nothing the desktop could start.
        QTemporaryDir emptyPath;
        // The environment belongs to the whole process, so both variables are saved here and put
        // back after the run. BROWSER is set again only if it had a value, since an unset variable
        // reads as empty.
        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        qunsetenv("BROWSER");
        if (viewerThere)
            QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "show");
        {
            // The window has a block of its own and is gone before the handler is removed and PATH
            // is put back.
            Form33 w(g);
            answer(w);
            w.findChild<QRadioButton *>("Option7")->setChecked(true);
            exportTo(w, f.dir.filePath("ADIF/main.adi"));
        }
        // A URL handler holds for the whole process. It is removed here so that the second pass,
        // which expects no viewer, cannot reach the one of the first.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("PATH", path);
        if (!browser.isEmpty())
            qputenv("BROWSER", browser);
        EXPECT_TRUE(said.contains("Do you wish to view the error log, ExportLog.txt?"))
            << said.join('|').toStdString();
        EXPECT_EQ(said.contains(noViewer), !viewerThere) << said.join('|').toStdString();
        EXPECT_EQ(viewer.shown,
                  viewerThere ? QStringList{g.DataPath + "/Logs/ExportLog.txt"} : QStringList());
    }
}

// Enter on the focused Close closes the window; it never runs the export,
// which is the default of the boxes.
TEST_F(Window, EnterOnTheFocusedCloseClosesWithoutExporting)
{
    Form33 w(g);
    answer(w);
    w.show();
    w.activateWindow();
    // A widget has the keyboard focus only in the active window, so the test waits for the
    // activation before it gives Close the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.findChild<QLineEdit *>("Text1")->setText(f.dir.filePath("ADIF/main.adi"));
    QSignalSpy ended(&w, &Form33::exportEnded);
    QPushButton *close = w.findChild<QPushButton *>("cmdClose");
    close->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(close->hasFocus());
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    // No end signal and no file: Return was used up by Close and did not reach the export button
    // as well.
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(f.dir.filePath("ADIF/main.adi")));
}

// Alt+L is the LoTW export's ("&LoTW export ADI file only"): Close claims
// no letter a caption of the window has, and Alt+O closes.
TEST_F(Window, AltKeysReachTheirOwnControls)
{
    Form33 w(g);
    answer(w);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *lotw = w.findChild<QRadioButton *>("Option5");
    // Has to start unchecked, or the wait below would be satisfied without the key having done
    // anything.
    ASSERT_FALSE(lotw->isChecked());
    QTest::keyClick(&w, Qt::Key_L, Qt::AltModifier);
    // A mnemonic clicks as a short animation.
    EXPECT_TRUE(QTest::qWaitFor([lotw] { return lotw->isChecked(); }, 5000));
    QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, 5000));
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// A new installation has no export folder yet: the export to the default
// name makes it; a folder the operator typed is not made.
TEST_F(Window, ExportToTheDefaultNameMakesTheExportFolder)
{
    // The fixture's constructor makes this folder, so it has to be taken away before the window is
    // built.
    ASSERT_TRUE(QDir(f.dir.filePath("ADIF")).removeRecursively());
    Form33 w(g);
    answer(w);
    const QString defaultName = w.exportFileName();
    EXPECT_EQ(defaultName, f.dir.filePath("ADIF/K1ABC.adi"));
    // The typed folder is tried first. Being refused, it must neither appear on disk nor keep the
    // same window from making the default folder afterwards.
    exportTo(w, f.dir.filePath("elsewhere/main.adi"));
    EXPECT_EQ(said.last(), "Path not found.");
    EXPECT_FALSE(QFileInfo::exists(f.dir.filePath("elsewhere")));
    said.clear();
    exportTo(w, defaultName);
    EXPECT_TRUE(said.contains("ADIF export completed: 2 records.")) << said.join('|').toStdString();
    EXPECT_TRUE(ExportFolder::read(f.dir.filePath("ADIF/K1ABC.adi")).contains("K1AA"));
}

// A station without its call yet exports to a file one can see.
TEST_F(Window, WithoutACallTheDefaultNameIsNoHiddenFile)
{
    // Cleared before the window is built, which forms the name from it. An empty call would leave
    // just ".adi", and a leading dot hides a file on Unix systems; the name falls back to Velorin
    // instead.
    g.MyCall.clear();
    Form33 w(g);
    EXPECT_EQ(w.exportFileName(), f.dir.filePath("ADIF/Velorin.adi"));
}

// The path box's caption names the separator of this system's paths.
TEST_F(Window, ThePathCaptionNamesNoWindowsSeparator)
{
    Form33 w(g);
    for (QLabel *l : w.findChildren<QLabel *>())
        EXPECT_FALSE(l->text().contains(QLatin1Char('\\'))) << l->text().toStdString();
    // The label is found through its buddy, the widget its mnemonic leads to. The test therefore
    // fails also when Alt+E no longer reaches the path box.
    QLabel *caption = nullptr;
    for (QLabel *l : w.findChildren<QLabel *>())
        if (l->buddy() == w.findChild<QLineEdit *>("Text1"))
            caption = l;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "&Export to Path/Filename:");
}

// Walks through the checks made before an export. A name without a folder is refused, and so is a
// folder without a name. Then Cancel on the All Logs question ends the run, and with that question
// accepted the path "all", which has no extension, is written as all.ADI.
TEST_F(Window, AllLogsAsksFirstAndPathRules)
{
    // The ticked logs are one string with a bar between the names. Other is among them, which is
    // why K3CC is expected in the combined file.
    g.Log.setAllLogSelected("Main|Other");
    Form33 w(g);
    answer(w);
    exportTo(w, "bare.adi");
    EXPECT_EQ(said.last(), "Path not found.");
    exportTo(w, f.dir.filePath("ADIF") + "/");
    EXPECT_EQ(said.last(), "Please specify export file name.");
    w.findChild<QRadioButton *>("Option2")->setChecked(true);
    w.findChild<QRadioButton *>("Option7")->setChecked(true);
    // Replies Cancel to the All Logs question; the 0 for other texts leaves them to the default
    // reply.
    answerFor = [](const QString &text, int) {
        return text.startsWith("All logs") ? int(QMessageBox::Cancel) : 0;
    };
    said.clear();
    exportTo(w, f.dir.filePath("ADIF/all"));
    // Comparing the whole list shows that nothing followed the cancelled question, neither another
    // box nor a completion message.
    EXPECT_EQ(said, QStringList{"All logs will be combined into one file.  Logbook names will "
                                "not be preserved."});
    answerFor = {};
    exportTo(w, f.dir.filePath("ADIF/all"));
    EXPECT_TRUE(ExportFolder::read(f.dir.filePath("ADIF/all.ADI")).contains("K3CC"));
}

// Cancel during a new file's export keeps the whole records written so
// far; when that file cannot be put in place the operator is told so, not
// only how many records went.
TEST_F(Window, ACancelledExportThatCannotBePutInPlaceSaysSo)
{
    Form33 w(g);
    answer(w);
    w.setSliceSize(1);
    w.show();
    const QString target = f.dir.filePath("ADIF/cancelled.adi");
    // Runs while the cancel question is open, thus after the export began and before its file is
    // put in place. With a folder standing at the target path, the file cannot go there.
    answerFor = [&target](const QString &text, int) {
        if (text != QLatin1String("Cancel Eport?"))
            return 0;
        // Something else took the file's place meanwhile.
        EXPECT_TRUE(QDir().mkpath(target + "/held"));
        return int(QMessageBox::Ok);
    };
    // Cancel is clicked at the first progress. With one record to a slice, one of the two contacts
    // has been written by then, hence the "1 records" in the message.
    OnFirstProgress(w.findChild<QProgressBar *>("ProgressBar1"), [&w] {
        QTest::mouseClick(w.findChild<QPushButton *>("Command3"), Qt::LeftButton);
    });
    exportTo(w, target);
    ASSERT_TRUE(said.contains("Cancel Eport?")) << said.join('|').toStdString();
    // The message that directly follows the cancel question. The assertion before it makes sure
    // that indexOf() found the question; a result of -1 would pick the first message instead.
    const QString end = said.at(said.indexOf("Cancel Eport?") + 1);
    EXPECT_TRUE(end.startsWith("ADIF export cancelled by user: 1 records.")) << end.toStdString();
    EXPECT_TRUE(end.contains("could not be written")) << end.toStdString();
    EXPECT_TRUE(end.contains("No file was written.")) << end.toStdString();
    // The question about the last date belongs to an export that was completed.
    EXPECT_FALSE(said.join('|').contains("Last QSO exported"));
}

// A log's contacts are the ones the log window shows under its name,
// whatever the letter case an import or an older program stored it in.
TEST_F(Window, LogNamesOfAnyLetterCaseBelongToTheirLog)
{
    // With the three additions, Main owns contacts 1, 2 and 4, the last stored as MAIN, and Other
    // owns 3 and 5, the last stored as "other". Contact 6 is in a log that is not ticked. The
    // current log thus gives 3 records and All Logs 5.
    f.add({{"call", "K4DD"},
           {"time_start", "2024-03-06T09:05:00Z"},
           {"mode", "CW"},
           {"band", "20M"},
           {"log_name", "MAIN"}});
    f.add({{"call", "K5EE"},
           {"time_start", "2024-03-07T09:05:00Z"},
           {"mode", "CW"},
           {"band", "20M"},
           {"log_name", "other"}});
    f.add({{"call", "K6FF"},
           {"time_start", "2024-03-08T09:05:00Z"},
           {"mode", "CW"},
           {"band", "20M"},
           {"log_name", "Third"}});
    g.Log.setAllLogSelected("Main|Other");
    Form33 w(g);
    answer(w);
    w.findChild<QRadioButton *>("Option7")->setChecked(true);
    exportTo(w, f.dir.filePath("ADIF/main.adi"));
    EXPECT_TRUE(said.contains("ADIF export completed: 3 records.")) << said.join('|').toStdString();
    const QByteArray one = ExportFolder::read(f.dir.filePath("ADIF/main.adi"));
    EXPECT_TRUE(one.contains("K4DD") && !one.contains("K5EE") && !one.contains("K3CC"));
    w.findChild<QRadioButton *>("Option2")->setChecked(true);
    said.clear();
    exportTo(w, f.dir.filePath("ADIF/all.adi"));
    EXPECT_TRUE(said.contains("ADIF export completed: 5 records.")) << said.join('|').toStdString();
    const QByteArray all = ExportFolder::read(f.dir.filePath("ADIF/all.adi"));
    EXPECT_TRUE(all.contains("K3CC") && all.contains("K5EE") && !all.contains("K6FF"));
}

// The ids are given as 3 then 1, so neither the order of the ids nor the date can explain the
// order of the lines. Contact 3 goes out although it is in Other, because a selection is not
// narrowed to the current log.
TEST_F(Window, TheSelectionExportsExactlyTheSelectedRowsInOrder)
{
    Form33 w(g);
    answer(w);
    g.Report.setUseSelection(true);
    // The callback answers for the log window: a list is its selection, and an empty list is an
    // open window with nothing selected. Without a callback the log window counts as closed.
    w.selectedIds = [] { return std::optional<QList<qint64>>(QList<qint64>{3, 1}); };
    w.findChild<QRadioButton *>("Option4")->click();
    exportTo(w, f.dir.filePath("ADIF/sel.txt"));
    const QList<QByteArray> lines = ExportFolder::read(f.dir.filePath("ADIF/sel.txt")).split('\n');
    ASSERT_EQ(lines.size(), 4); // header, two contacts, the final line end
    EXPECT_TRUE(lines[0].startsWith("id\tlog_name\tcall\ttime_start_date\ttime_start_time\t"
                                    "time_end_date\ttime_end_time\t"));
    EXPECT_EQ(lines[0].count('\t'), lines[1].count('\t'));
    // A stored time becomes a date and a time column: 2024-03-05T09:05:00Z gives 20240305 and
    // 0905. This contact has no end time, which still takes its two columns, so three tabs follow
    // 0905.
    EXPECT_TRUE(lines[1].startsWith("3\tOther\tK3CC\t20240305\t0905\t\t\t"));
    EXPECT_TRUE(lines[2].startsWith("1\tMain\tK1AA\t"));
    EXPECT_TRUE(said.contains("Tab-delimited export completed: 2 records."));
    // Set again so that the second export is sure to ask for the selection, whatever the first one
    // left in the flag.
    g.Report.setUseSelection(true);
    w.selectedIds = [] { return std::optional<QList<qint64>>(QList<qint64>{}); };
    exportTo(w, f.dir.filePath("ADIF/sel.txt"));
    EXPECT_EQ(said.last(), "No log records selected in Advanced Log window.");
}

// All Logs asks its question also when the log window's selection is
// exported, and Cancel there writes nothing.
TEST_F(Window, AllLogsAsksAlsoBeforeTheSelectionIsExported)
{
    Form33 w(g);
    answer(w);
    g.Report.setUseSelection(true);
    w.selectedIds = [] { return std::optional<QList<qint64>>(QList<qint64>{1}); };
    w.findChild<QRadioButton *>("Option2")->setChecked(true);
    w.findChild<QRadioButton *>("Option4")->click();
    answerFor = [](const QString &text, int) {
        return text.startsWith("All logs") ? int(QMessageBox::Cancel) : 0;
    };
    exportTo(w, f.dir.filePath("ADIF/sel.txt"));
    EXPECT_EQ(said, QStringList{"All logs will be combined into one file.  Logbook names will "
                                "not be preserved."});
    EXPECT_FALSE(QFileInfo::exists(f.dir.filePath("ADIF/sel.txt")));
    answerFor = {};
    // The same window exports after the cancelled question, so Cancel must leave it ready for
    // another run. One id was selected, hence 1 record.
    exportTo(w, f.dir.filePath("ADIF/sel.txt"));
    EXPECT_TRUE(said.contains("Tab-delimited export completed: 1 records."))
        << said.join('|').toStdString();
}

// With no log ticked for All Logs the export waits for the OK on its
// "using current log" box before it reads or writes anything.
TEST_F(Window, NoLogTickedForAllLogsIsToldBeforeTheExportRuns)
{
    g.Log.setAllLogSelected(QString());
    // answer() is left out here: the window shows its own message boxes, and the test clicks them
    // to see what the export waits for.
    Form33 w(g);
    w.show();
    w.findChild<QRadioButton *>("Option2")->click();
    w.findChild<QRadioButton *>("Option4")->click();
    const QString file = f.dir.filePath("ADIF/none.txt");
    w.findChild<QLineEdit *>("Text1")->setText(file);
    QSignalSpy ended(&w, &Form33::exportEnded);
    // Looks the box up afresh at each call, as the boxes come one after the other. `box` keeps the
    // one last found for the click after the wait.
    const auto shown = [&w](const QString &text) { return ShownBox(w, text); };
    QMessageBox *box = nullptr;
    QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (box = shown("All logs will be combined into one file.  Logbook names will "
                                "not be preserved.")) != nullptr;
        },
        5000));
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (box = shown(NoLogsSelectedMessage())) != nullptr; }, 5000));
    // The second box is still open at this point, so neither the file nor the end signal may be
    // there.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(ended.count(), 0);
    // After this OK the export goes on with the current log, which holds 2 contacts. The
    // completion box is left open at the end of the test; as a child of w it goes away with the
    // window.
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown("Tab-delimited export completed: 2 records.") != nullptr; }, 5000));
    EXPECT_TRUE(QFileInfo::exists(file));
}

// A warning after the writer (contacts that cannot be marked, an end date
// that cannot be saved) is read before the next question or the LoTW
// hand-over comes.
TEST_F(Window, AWarningAfterTheWriterIsReadBeforeTheNextStep)
{
    // `kind` is the button of the export format, `told` the start of the expected warning, and
    // `arrange` puts the obstacle into a folder before the window is opened on it.
    struct Case
    {
        const char *kind;
        const char *told;
        std::function<void(const ExportFolder &)> arrange;
    };
    const Case cases[] = {
        {"Option5", "The contacts could not be marked: ",
         [](const ExportFolder &folder) {
             DbConnection c(folder.logbook);
             QSqlQuery q(c.db());
             // The trigger aborts updates of MainLog but not reads. The export can therefore write
             // its file and fails only when it comes to marking the contacts.
             ASSERT_TRUE(q.exec("CREATE TRIGGER no_marks BEFORE UPDATE ON MainLog BEGIN "
                                "SELECT RAISE(ABORT, 'kept as it is'); END"));
         }},
        // A folder where LoTW.ini would be: the date cannot be written there.
        {"Option6", "The date could not be saved in ",
         [](const ExportFolder &folder) {
             ASSERT_TRUE(QDir().mkpath(LotwIniPath(folder.dir.path())));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.told);
        // Each case gets a folder of its own, because the obstacle stays in it; g is pointed there
        // instead of at the fixture's folder. Declared before w, it is removed after the window is
        // gone.
        ExportFolder fresh;
        fresh.globals(g);
        fresh.add({{"call", "K1AA"},
                   {"time_start", "2024-03-03T09:05:00Z"},
                   {"mode", "CW"},
                   {"band", "20M"}});
        c.arrange(fresh);
        Form33 w(g);
        bool uploadAsked = false;
        w.showUploadWindow = [&](QWidget *, std::function<void(std::optional<QString>)> a) {
            // Notes that the LoTW hand-over was reached, which must not be so while the warning is
            // open. The reply then declines the upload, so that the run can end.
            uploadAsked = true;
            a(std::nullopt);
        };
        w.show();
        w.findChild<QRadioButton *>(c.kind)->click();
        w.findChild<QRadioButton *>("Option7")->setChecked(true);
        w.findChild<QLineEdit *>("Text1")->setText(fresh.dir.filePath("ADIF/lotw.adi"));
        QSignalSpy ended(&w, &Form33::exportEnded);
        QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        // Every other question of the run is answered Yes or OK.
        QStringList asked;
        // Without this flag a run in which the warning did not come at all would pass.
        bool seen = false;
        // Each pass deals with one box: wait for it, note its text, answer it and wait until it is
        // gone. The loop ends once exportEnded has been counted.
        while (ended.count() == 0) {
            // Becomes null by itself when the box is deleted, which can happen as soon as it is
            // answered. The wait at the end of the pass relies on this.
            QPointer<QMessageBox> box;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (box = ShownBox(w)) != nullptr || ended.count() > 0; }, 10000))
                << asked.join('|').toStdString();
            // No box after the wait means that the export ended meanwhile.
            if (!box)
                break;
            asked << box->text();
            if (box->text().startsWith(QLatin1String(c.told))) {
                seen = true;
                EXPECT_FALSE(uploadAsked);
                EXPECT_EQ(ended.count(), 0);
                // The warning has to be the one visible box; a second one would mean that the next
                // question did not wait for it.
                const QList<QMessageBox *> boxes = w.findChildren<QMessageBox *>();
                EXPECT_EQ(std::count_if(boxes.cbegin(), boxes.cend(),
                                        [](const QMessageBox *b) { return b->isVisible(); }),
                          1);
            }
            // button() returns null for a button the box does not have, so a box without Yes is
            // answered with Ok.
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            QTest::mouseClick(yes ? yes : box->button(QMessageBox::Ok), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !box || !box->isVisible(); }, 5000));
        }
        EXPECT_TRUE(seen) << asked.join('|').toStdString();
    }
}

// The path box names its whole path on hover, also with tool tips off.
TEST_F(Window, ThePathBoxTipIsItsPath)
{
    // With tool tips off an ordinary control such as Option1 has an empty tip, while the path box
    // keeps its own. An empty box gets an explaining text instead of an empty tip.
    g.DisplayToolTips = false;
    Form33 w(g);
    auto *box = w.findChild<QLineEdit *>("Text1");
    EXPECT_EQ(box->toolTip(), w.exportFileName());
    EXPECT_TRUE(w.findChild<QRadioButton *>("Option1")->toolTip().isEmpty());
    box->clear();
    EXPECT_EQ(box->toolTip(), "Filename to be used for export");
    // The tip follows the text as it is set; no such file has to exist.
    box->setText("/home/op/ADIF/field day.adi");
    EXPECT_EQ(box->toolTip(), "/home/op/ADIF/field day.adi");
}

// The selection is asked for, but selectedIds is left unset, as with the log window closed, and
// this window has no earlier result. The export then takes the current log with its 2 contacts.
// Once the window holds a set, even an empty one, the outcome is another, as the next test shows.
TEST_F(Window, SelectionWithTheLogWindowClosedTakesTheCurrentLog)
{
    Form33 w(g);
    answer(w);
    g.Report.setUseSelection(true);
    w.findChild<QRadioButton *>("Option4")->click();
    exportTo(w, f.dir.filePath("ADIF/closed.txt"));
    EXPECT_TRUE(said.contains("Tab-delimited export completed: 2 records."))
        << said.join('|').toStdString();
}

// An export that found no contact, or an empty selection, leaves the window
// with an empty set: the selection asked for with the log window closed then
// finds nothing to export, neither the current log nor an older set.
TEST_F(Window, AnEmptyResultIsTheSetALaterSelectionFinds)
{
    const struct
    {
        const char *name;
        bool exportedBefore;
        bool emptySelection; // else a start date no contact is after
        const char *firstTold;
    } cases[] = {
        {"no contact after the date", false, false, "No log records found to export."},
        {"after an export, no contact", true, false, "No log records found to export."},
        {"an empty selection", false, true, "No log records selected in Advanced Log window."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        Form33 w(g);
        answer(w);
        w.findChild<QRadioButton *>("Option4")->click();
        // Leaves a set of 2 contacts in the window first. If the empty result did not replace it,
        // the last export of the pass would write those 2.
        if (c.exportedBefore) {
            w.findChild<QRadioButton *>("Option7")->click();
            exportTo(w, f.dir.filePath("ADIF/first.txt"));
            ASSERT_TRUE(said.contains("Tab-delimited export completed: 2 records."))
                << said.join('|').toStdString();
        }
        if (c.emptySelection) {
            g.Report.setUseSelection(true);
            w.selectedIds = [] { return std::optional<QList<qint64>>(QList<qint64>{}); };
        } else {
            // g is shared by the passes, and the one before may have left the flag on; this step
            // has to go by the start date.
            g.Report.setUseSelection(false);
            w.findChild<QRadioButton *>("Option8")->click();
            w.findChild<QLineEdit *>("Text2")->setText("1-Jan-2100");
        }
        exportTo(w, f.dir.filePath("ADIF/empty.txt"));
        ASSERT_EQ(said.last(), c.firstTold) << said.join('|').toStdString();
        said.clear();
        g.Report.setUseSelection(true);
        w.selectedIds = nullptr; // the log window closed
        exportTo(w, f.dir.filePath("ADIF/empty.txt"));
        // A new window would export the 2 contacts of the current log here. The message shows that
        // the empty set of the step before was used, and comparing the whole text shows that
        // nothing else was told.
        EXPECT_EQ(said.join('|'),
                  QStringLiteral("No log records selected in Advanced Log window."));
        EXPECT_FALSE(QFileInfo::exists(f.dir.filePath("ADIF/empty.txt")));
    }
    g.Report.setUseSelection(false);
}

// The start date box takes a time of day after the date; the contacts
// after that moment go, one logged at it does not.
TEST_F(Window, TheStartDateBoxTakesATimeOfDay)
{
    // The contacts of the log were made on 3 and 4 March at 09:05. A date alone takes in that
    // day's contact, so the first row gives 2. With 09:05 the contact of that very minute is left
    // out and 1 remains, while 9:04:59 lies just before it and gives 2 again. "9h06" is no time,
    // and the box's whole text is refused.
    const struct
    {
        const char *box;
        const char *told;
    } cases[] = {
        {"3-Mar-2024", "Tab-delimited export completed: 2 records."},
        {"03-Mar-2024 09:05", "Tab-delimited export completed: 1 records."},
        {"3 Mar 2024 9:04:59", "Tab-delimited export completed: 2 records."},
        {"04-Mar-2024 09:06", "No log records found to export."},
        {"04-Mar-2024 9h06", "The start date 04-Mar-2024 9h06 is not a date."},
    };
    for (const auto &c : cases) {
        said.clear();
        Form33 w(g);
        answer(w);
        w.findChild<QRadioButton *>("Option4")->click();
        w.findChild<QRadioButton *>("Option8")->click();
        w.findChild<QLineEdit *>("Text2")->setText(c.box);
        exportTo(w, f.dir.filePath("ADIF/after.txt"));
        EXPECT_TRUE(said.contains(c.told)) << c.box << ": " << said.join('|').toStdString();
    }
}

// Works on a set built by hand, without a window or a database. The expected lines show the rules
// for columns: a time takes two, a date one, `comment` is left out of header and contacts alike,
// and VALID gets the heading VALREF.
TEST(TabExport, HeaderAndContactsHaveTheSameColumnsAndOneLineEach)
{
    ExportSet s;
    s.fields = {"id", "call", "time_start", "qsl_sent_date", "comment", "VALID", "qth", "age"};
    // The line break inside the qth value would end the line and its tab would start a new column.
    // Each of these characters becomes one space: "\r\n" gives two, the tab one.
    s.rows.push_back(
        {7, "K1AA", "2024-03-03T09:05:00Z", QVariant(), "x", "y", "Line one\r\nTwo\tThree", 42});
    s.rows.push_back({8, "K2BB", QVariant(), "2024-03-04", "x", "y", QVariant(), QVariant()});
    EXPECT_EQ(TabHeaderLine(s), "id\tcall\ttime_start_date\ttime_start_time\tqsl_sent_date\tVALREF"
                                "\tqth\tage\t");
    EXPECT_EQ(TabContactLine(s, 0), "7\tK1AA\t20240303\t0905\t\ty\tLine one  Two Three\t42\t");
    // A null time still fills its two columns, and null values at the end keep their tabs;
    // otherwise the values behind them would move under the wrong headings.
    EXPECT_EQ(TabContactLine(s, 1), "8\tK2BB\t\t\t20240304\ty\t\t\t");
    // Each field is followed by a tab, the last one included, so equal numbers of tabs mean equal
    // numbers of columns.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(TabContactLine(s, row).count('\t'), TabHeaderLine(s).count('\t')) << row;
}

// A stand-in for tqsl: writes the signed file beside the input and a report
// on its error stream, or waits to be cancelled.
QString FakeTqsl(const QString &folder, const QString &body)
{
    // The name has to be tqsl, as this is what the window looks for on the PATH. `body` is shell
    // text and follows the interpreter line unchanged.
    const QString path = folder + "/tqsl";
    ExportFolder::write(path, ("#!/bin/sh\n" + body).toUtf8());
    // A file written through QFile is not executable by itself, and without this permission it
    // could not be started as a program.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

// A tqsl that records its arguments in `args` and signs, then runs `more`.
QString RecordingTqsl(const QString &folder, const QString &args, const QString &more = {})
{
    // printf puts each argument on a line of its own, so an argument with spaces stays whole when
    // a test splits the file at line ends. The loop then picks the argument ending in .adi and
    // writes a file with .tq8 in its place: "my log.adi" gives "my log.tq8". `args` stands in
    // single quotes in the script, so its path must not contain one.
    return FakeTqsl(folder, "printf '%s\\n' \"$@\" > '" + args +
                                "'\nfor a; do case \"$a\" in *.adi) f=\"${a%.adi}.tq8\";; esac; "
                                "done\necho signed > \"$f\"\n" +
                                more);
}

// Adds to Window what an export with signing needs. m_path is read when the fixture is built,
// before setUpSigning() changes the PATH of the process, and TearDown() puts it back. GoogleTest
// runs TearDown() also after a failed assertion, so the tests that follow find the usual PATH.
struct Signing : Window
{
    bool confirmed = true;
    // The file handed to the mail callback. Tests take an empty string as the sign that the mail
    // step was not reached.
    QString mailed;

    // Calls answer() itself and replaces the two steps that would need an operator or a mail
    // server. A test that wants other callbacks has to set them after this call, or they are
    // overwritten here.
    void setUpSigning(Form33 &w, const QString &tqsl)
    {
        answer(w);
        g.Settings.reset();
        w.showUploadWindow = [this](QWidget *, std::function<void(std::optional<QString>)> a) {
            a(confirmed ? std::optional<QString>(QStringLiteral("Home QTH")) : std::nullopt);
        };
        w.mailTq8 = [this](const QString &file, std::function<void(const QString &)> a) {
            mailed = file;
            // This reply counts as a mail that was sent, after which the window goes on to the
            // marking question.
            a("OK");
        };
        m_tqsl = tqsl;
        // The script's folder becomes the whole PATH, so an installed tqsl is not found in its
        // place. The recording script can run with this, as it uses only commands built into the
        // shell.
        qputenv("PATH", QFile::encodeName(QFileInfo(tqsl).absolutePath()));
        WriteIniString("LoTWUpload", "location", "Home QTH", LotwIniPath(g.DataPath));
        // Option6 is the kind that is signed and mailed; Option7 takes the log without a start
        // date, so both contacts of Main go.
        w.findChild<QRadioButton *>("Option6")->click();
        w.findChild<QRadioButton *>("Option7")->setChecked(true);
    }
    void TearDown() override { qputenv("PATH", m_path); }
    QByteArray m_path = qgetenv("PATH");
    QString m_tqsl;
};

// Follows one successful run from the arguments of tqsl through the mail to the marks in the
// logbook. The order matters: the marking question may come only after the mail is reported as
// sent, since the marks say that LoTW has been given the contacts.
TEST_F(Signing, SignsMailsAndMarksAfterTheMail)
{
    const QString args = f.dir.filePath("args.txt");
    Form33 w(g);
    setUpSigning(w, RecordingTqsl(f.dir.path(), args, "echo 'Signed 2 QSOs' >&2\n"));
    // The run is traced: where tqsl was looked for and found, how it ended
    // and its command once more after the report.
    const QString traceFile = f.dir.filePath("vllog.txt");
    // This is the state of the whole process, not the fixture's g, and the trace is written
    // through it. It is switched on just before the export and off right after, so other tests are
    // not traced; the reset also lets go of the file before it is read.
    velorin::globals().Devel = true;
    velorin::globals().TraceFile = std::make_shared<velorin::TraceLog>();
    velorin::globals().TraceFile->open(traceFile);
    exportTo(w, f.dir.filePath("ADIF/my log.adi"));
    velorin::globals().TraceFile.reset();
    velorin::globals().Devel = false;
    const QString trace = QString::fromUtf8(ExportFolder::read(traceFile));
    for (const char *line : {"LoTW find1: ", "LoTW find2: ", "LoTW Exec exited with exitcode: 0",
                             "tq8 command stemp1: "})
        EXPECT_TRUE(trace.contains(QLatin1String(line))) << line << "\n" << trace.toStdString();
    EXPECT_LT(trace.indexOf("LoTW command: "), trace.indexOf("tq8 command stemp1: "));
    // The traced command has quotes around the program, the location and the file, which may
    // contain spaces. The arguments that reach the script, checked further down, have none.
    const QString command = "\"" + QFileInfo(m_tqsl).absoluteFilePath() +
                            "\" -d -q -l \"Home QTH\" \"" + f.dir.filePath("ADIF/my log.adi") +
                            "\" -x -a all";
    for (const char *line : {"LoTW command: ", "tq8 command stemp1: "})
        EXPECT_TRUE(trace.contains(QLatin1String(line) + command + "\r\n")) << line << "\n"
                                                                            << trace.toStdString();
    // Eight arguments, each with a line end, split into nine entries, the last one empty. Ten are
    // asked for, so that an extra argument would show up in the comparison.
    const QStringList passed = QString::fromUtf8(ExportFolder::read(args)).split('\n');
    EXPECT_EQ(passed.mid(0, 10),
              (QStringList{"-d", "-q", "-l", "Home QTH", f.dir.filePath("ADIF/my log.adi"), "-x",
                           "-a", "all", ""}));
    EXPECT_TRUE(said.contains("Signed 2 QSOs\n")) << said.join('|').toStdString();
    EXPECT_EQ(mailed, f.dir.filePath("ADIF/my log.tq8"));
    const int sent = int(said.indexOf("Your TQ8 file was sent to ARRL."));
    const int mark =
        int(said.indexOf("Do you want to mark QSL Sent Type in exported contacts as LoTW?"));
    // Checked before the order, because indexOf() gives -1 for a missing text and any found
    // question would then count as later.
    ASSERT_GE(sent, 0);
    EXPECT_GT(mark, sent);
    EXPECT_EQ(f.rows({}, "qsl_sent = 'Y'").size(), 2);
}

// The signed file goes out on the program's mail road: a server that refuses
// it is told to the operator, and its reason is in the trace.
TEST_F(Signing, ARefusedMailIsToldAndItsReasonTraced)
{
    // Declared before w, so the server is still there for as long as the window exists.
    velorin::testing::TinySmtpServer smtp(velorin::testing::TinySmtpServer::Mode::RefuseRecipient);
    Form33 w(g);
    setUpSigning(w, RecordingTqsl(f.dir.path(), f.dir.filePath("args.txt")));
    std::optional<QString> result;
    // Sends through the program's own mail code to the local server. The result is kept for the
    // comparison with the trace and then handed on to the window, which needs it to end the
    // export.
    w.mailTq8 = [&](const QString &file, std::function<void(const QString &)> a) {
        MailSignedFile(velorin::testing::PlainMailSettings(smtp.port()), "lotw-logs@example.org",
                       "K1ABC", &w, file, [&result, a](const QString &r) {
                           result = r;
                           a(r);
                       });
    };
    const velorin::testing::TraceCapture trace;
    exportTo(w, f.dir.filePath("ADIF/refused.adi"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    EXPECT_NE(result->toLower(), "ok");
    EXPECT_TRUE(said.contains("Your TQ8 file was NOT sent to ARRL. Please check your email "
                              "settings"))
        << said.join('|').toStdString();
    EXPECT_TRUE(trace.lines().contains("Mail error:" + *result))
        << trace.lines().join('|').toStdString();
    // The override cursor belongs to the whole application, so a wait cursor left behind would
    // stay after the export.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::overrideCursor(); }, 5000));
    // Contacts that did not go out stay unmarked.
    EXPECT_TRUE(f.rows({}, "qsl_sent = 'Y'").isEmpty());
}

// The operator's own Upload window: the location confirmed with Next is
// the one signed, also when LoTW.ini could not keep it.
TEST_F(Signing, TheConfirmedLocationIsSignedWhenTheFileCannotKeepIt)
{
    const QString args = f.dir.filePath("args.txt");
    Form33 w(g);
    setUpSigning(w, RecordingTqsl(f.dir.path(), args));
    // Takes the place of the callback from setUpSigning() and opens the program's own upload
    // window, Form93, which the test then operates.
    w.showUploadWindow = [this](QWidget *parent,
                                std::function<void(std::optional<QString>)> answer) {
        ShowLotwUploadWindow(g.DataPath, parent, std::move(answer));
    };
    // A folder where the file should be: nothing can be read or written.
    const QString ini = LotwIniPath(g.DataPath);
    // setUpSigning() has written this file, so it must be removed before a folder can take its
    // name.
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini));
    QStringList warned;
    QSignalSpy ended(&w, &Form33::exportEnded);
    w.findChild<QLineEdit *>("Text1")->setText(f.dir.filePath("ADIF/located.adi"));
    // Clicked directly and not through exportTo(), which would wait for the end: that cannot come
    // before the upload window is answered.
    w.findChild<QPushButton *>("Command1")->click();
    Form93 *upload = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            upload = w.findChild<Form93 *>(QStringLiteral("Form93"));
            return upload && upload->isVisible();
        },
        30000));
    // Set before Next is clicked, so that the warning about the location that could not be saved
    // is counted here and no box has to be answered.
    upload->messageBox = [&warned](const QString &text, int, int) {
        warned << text;
        return 0;
    };
    upload->findChild<QLineEdit *>("Text1")->setText("Portable");
    QTest::mouseClick(upload->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    ASSERT_TRUE(ended.count() > 0 || ended.wait(30000));
    // One warning is told and the export still goes on. The location then has to be the typed one
    // in both places: in the window and as the argument after -l.
    EXPECT_EQ(warned.size(), 1);
    EXPECT_EQ(w.s33Location, "Portable");
    EXPECT_EQ(QString::fromUtf8(ExportFolder::read(args)).split('\n').mid(0, 4),
              (QStringList{"-d", "-q", "-l", "Portable"}));
}

// A path typed while the writer runs names the next export: the file
// written is the one signed and mailed.
TEST_F(Signing, APathTypedWhileTheWriterRunsIsNotSigned)
{
    const QString args = f.dir.filePath("args.txt");
    Form33 w(g);
    setUpSigning(w, RecordingTqsl(f.dir.path(), args));
    w.setSliceSize(1);
    w.show();
    auto *box = w.findChild<QLineEdit *>("Text1");
    box->setText(f.dir.filePath("ADIF/written.adi"));
    bool typed = false;
    // The path is changed in the middle of the run, when the writer already has its file. The
    // slice size of one record makes sure that a contact is still to be written then.
    OnFirstProgress(w.findChild<QProgressBar *>("ProgressBar1"), [&] {
        typed = true;
        // The keys then replace the old path; without a selection they would be added to it.
        box->selectAll();
        QTest::keyClicks(box, f.dir.filePath("ADIF/next.adi"));
    });
    QSignalSpy ended(&w, &Form33::exportEnded);
    QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    ASSERT_TRUE(ended.count() > 0 || ended.wait(30000));
    EXPECT_TRUE(typed);
    EXPECT_TRUE(QString::fromUtf8(ExportFolder::read(args))
                    .split('\n')
                    .contains(f.dir.filePath("ADIF/written.adi")));
    EXPECT_EQ(mailed, f.dir.filePath("ADIF/written.tq8")) << said.join('|').toStdString();
    EXPECT_EQ(box->text(), f.dir.filePath("ADIF/next.adi"));
}

// Two ways for the signing to fail. The first script reports an error and writes no .tq8 file: its
// report is shown, the missing file is named, and neither a mail nor a mark follows. Then the
// script is removed, and since the PATH names just its folder, no tqsl is found.
TEST_F(Signing, NoSignedFileAndNotFound)
{
    Form33 w(g);
    setUpSigning(w, FakeTqsl(f.dir.path(), "echo 'no certificate' >&2\nexit 1\n"));
    exportTo(w, f.dir.filePath("ADIF/x.adi"));
    EXPECT_TRUE(said.contains("no certificate\n"));
    EXPECT_EQ(said.last(), f.dir.filePath("ADIF/x.tq8") + " not found.");
    EXPECT_TRUE(mailed.isEmpty());
    EXPECT_EQ(f.rows({}, "qsl_sent = 'Y'").size(), 0);

    said.clear();
    QFile::remove(m_tqsl);
    exportTo(w, f.dir.filePath("ADIF/y.adi"));
    EXPECT_EQ(said.last(), "Unable to find the TrustedQSL program, tqsl.");
}

// A tqsl off the search path is found where the operator's settings name
// it.
TEST_F(Signing, TheSettingsNameWhereTheSigningProgramIs)
{
    Form33 w(g);
    const QString elsewhere = f.dir.filePath("trustedqsl");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString tqsl = FakeTqsl(elsewhere, "for a; do case \"$a\" in *.adi) "
                                             "f=\"${a%.adi}.tq8\";; esac; done\n"
                                             "echo signed > \"$f\"\n");
    setUpSigning(w, tqsl);
    // Has to come after setUpSigning(), which puts the script's folder on the PATH. With a folder
    // that does not exist there instead, it is TQSLPath that leads to the program.
    qputenv("PATH", QFile::encodeName(f.dir.filePath("empty")));
    g.TQSLPath = tqsl;
    exportTo(w, f.dir.filePath("ADIF/elsewhere.adi"));
    EXPECT_FALSE(said.contains("Unable to find the TrustedQSL program, tqsl."))
        << said.join('|').toStdString();
    EXPECT_EQ(mailed, f.dir.filePath("ADIF/elsewhere.tq8"));
}

TEST_F(Signing, LargeOutputIsReadAndCut)
{
    Form33 w(g);
    // Each stream gets 300000 characters, more than a pipe usually holds on Linux. Unless the
    // window reads both while the program runs, the script would block and not end. head and tr
    // are given with their full paths, as the PATH names only the script's folder.
    setUpSigning(w, FakeTqsl(f.dir.path(),
                             "/usr/bin/head -c 300000 /dev/zero | /usr/bin/tr '\\0' x >&2\n"
                             "/usr/bin/head -c 300000 /dev/zero | /usr/bin/tr '\\0' y\n"));
    exportTo(w, f.dir.filePath("ADIF/big.adi"));
    ASSERT_GE(said.size(), 2);
    // The script writes no .tq8 file, so the last message says that it was not found and the
    // report is the one before. The text of the error stream comes first in it, and the limit of
    // 4100 shows that the rest was cut.
    const QString report = said.at(said.size() - 2);
    EXPECT_TRUE(report.startsWith("xxxx")) << report.left(80).toStdString();
    EXPECT_LE(report.size(), 4100);
    EXPECT_EQ(said.last(), f.dir.filePath("ADIF/big.tq8") + " not found.");
}

TEST_F(Signing, CancelEndsTheProgram)
{
    Form33 w(g);
    setUpSigning(w, FakeTqsl(f.dir.path(), "exec sleep 60\n"));
    w.findChild<QLineEdit *>("Text1")->setText(f.dir.filePath("ADIF/z.adi"));
    QSignalSpy ended(&w, &Form33::exportEnded);
    w.findChild<QPushButton *>("Command1")->click();
    QPushButton *cancel = w.findChild<QPushButton *>("Command3");
    // Cancel is clicked only once the program is being run; an earlier click would cancel the
    // writer, which is another path with other messages.
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.isSigning(); }, 20000));
    cancel->click();
    ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    EXPECT_EQ(said.last(), "LoTW Signing cancelled.");
    EXPECT_TRUE(mailed.isEmpty());
}

// Runs a helper program to its end; its error output when it failed.
QString RunTool(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    // Also false when the program could not be started. After kill() a second wait is needed, so
    // that the process has ended before p is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return program + " did not finish";
    }
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

// tqsl is a GTK program: on the suite's session bus it would start the
// desktop accessibility bus, which stays there and switches Qt's
// accessibility on in the test programs after this one. It runs on a
// session bus of its own, its accessibility off.
QStringList TqslOnItsOwnBus(const QString &tqsl)
{
    // env sets the variable for what follows, and dbus-run-session ends its bus together with
    // tqsl. The list is used as arguments after setsid and, joined with spaces, as part of a shell
    // line, so the path of tqsl must not contain a space.
    return {"env", "NO_AT_BRIDGE=1", "dbus-run-session", "--", tqsl};
}

// A callsign certificate as the LoTW authority issues it (AROcallsign in the
// subject; QSO dates and DXCC entity as raw extension values), signed by a
// self-made root, imported into a private tqsl folder with a station location.
QString MakeTqslFolder(const QString &openssl, const QString &tqsl, const QString &display,
                       const QString &dir, const QString &location)
{
    // The steps build on one another's files: a root certificate, a request, the certificate
    // signed from it and a bundle of both with the key. Then come the import into tqsl, the
    // encrypted key and the station location. The first failure is returned as text; an empty
    // string means that the folder is ready.
    const auto file = [&dir](const char *name) { return dir + '/' + name; };
    // After "DER:" OpenSSL expects the bytes in hex with colons between them: the text 291 becomes
    // 32:39:31.
    const auto hex = [](const char *text) { return QByteArray(text).toHex(':'); };
    // OpenSSL does not know the name AROcallsign, so oid_section gives it its number before the
    // subject uses it.
    ExportFolder::write(file("req.cnf"), "oid_section = lotw\n[lotw]\n"
                                         "AROcallsign = 1.3.6.1.4.1.12348.1.1\n"
                                         "[req]\ndistinguished_name = dn\nprompt = no\n"
                                         "[dn]\nAROcallsign = K1ABC\nCN = Test Operator\n"
                                         "emailAddress = k1abc@example.org\n");
    // The two dates enclose the contacts of the tests, made in March 2024, and 291 is also the
    // DXCC value of the station location written below.
    ExportFolder::write(file("ext.cnf"), "[ext]\nbasicConstraints = CA:FALSE\n"
                                         "keyUsage = digitalSignature\n"
                                         "1.3.6.1.4.1.12348.1.2 = DER:" +
                                             hex("1945-11-01") +
                                             "\n1.3.6.1.4.1.12348.1.3 = DER:" + hex("2099-12-31") +
                                             "\n1.3.6.1.4.1.12348.1.4 = DER:" + hex("291") + "\n");
    // -nodes leaves the new keys without a password, so no command stops to ask for one. user.key
    // is needed in that form twice: for the bundle here and for the encrypted copy made after the
    // import.
    const QList<QStringList> steps = {
        {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", file("ca.key"), "-out",
         file("ca.pem"), "-days", "3650", "-subj", "/O=Test Root/CN=Test Root CA", "-addext",
         "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=keyCertSign,cRLSign"},
        {"req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", file("user.key"), "-out",
         file("user.csr"), "-config", file("req.cnf")},
        {"x509", "-req", "-in", file("user.csr"), "-CA", file("ca.pem"), "-CAkey", file("ca.key"),
         "-CAcreateserial", "-out", file("user.pem"), "-days", "3650", "-extfile", file("ext.cnf"),
         "-extensions", "ext"},
        {"pkcs12", "-export", "-in", file("user.pem"), "-inkey", file("user.key"), "-certfile",
         file("ca.pem"), "-out", file("user.p12"), "-passout", "pass:secret", "-legacy"}};
    for (const QStringList &step : steps)
        if (const QString error = RunTool(openssl, step); !error.isEmpty())
            return error;
    const QString tqslDir = file("tqsl");
    QDir().mkpath(tqslDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // TQSLDIR keeps the data of this tqsl apart from that of the user running the tests. DISPLAY
    // sends its window to the virtual display, and XAUTHORITY is dropped because it belongs to the
    // display of the desktop.
    env.insert("TQSLDIR", tqslDir);
    env.insert("DISPLAY", display);
    env.remove("XAUTHORITY");
    // tqsl keeps its window open after an import: it is done once it reports the
    // certificate. It runs in a session of its own, so that ending it ends its
    // bus too.
    QProcess import;
    import.setProcessEnvironment(env);
    import.start("setsid",
                 TqslOnItsOwnBus(tqsl) + QStringList{"-x", "-i", file("user.p12"), "-p", "secret"});
    QByteArray report;
    const auto loaded = [&report] { return report.contains("Callsign Certificate Loaded"); };
    // The output arrives in pieces and is gathered, since the awaited text may be split between
    // two reads. The wait ends with that text or when the program is gone, whichever comes first.
    QTest::qWaitFor(
        [&] {
            report += import.readAllStandardOutput() + import.readAllStandardError();
            return loaded() || import.state() == QProcess::NotRunning;
        },
        60000);
    // setsid made the program the leader of a process group, and a negative id in kill() reaches
    // the whole group, thus also the bus and what runs on it. SIGKILL follows if it has not ended
    // after 10 seconds.
    if (import.state() != QProcess::NotRunning) {
        ::kill(-pid_t(import.processId()), SIGTERM);
        if (!import.waitForFinished(10000))
            ::kill(-pid_t(import.processId()), SIGKILL);
        import.waitForFinished();
    }
    if (!loaded())
        return "tqsl did not import the certificate: " + QString::fromUtf8(report);
    // tqsl keeps an imported key as it came; a key of a certificate request
    // is kept encrypted with the operator's password, as here.
    if (const QString error =
            RunTool(openssl, {"pkcs8", "-topk8", "-in", file("user.key"), "-v2", "aes-256-cbc",
                              "-passout", "pass:secret", "-out", file("encrypted.pem")});
        !error.isEmpty())
        return error;
    const QString keyFile = tqslDir + "/keys/K1ABC";
    QByteArray keys = ExportFolder::read(keyFile);
    const QByteArray encrypted = ExportFolder::read(file("encrypted.pem"));
    // The tag in front of the key states the length of what follows, so tag and key have to be
    // replaced together; with the old number a reader would take too many or too few bytes.
    const qsizetype from = keys.indexOf("<PRIVATE_KEY:");
    const qsizetype to = keys.indexOf("-----END PRIVATE KEY-----\n", from);
    if (from < 0 || to < 0 || encrypted.isEmpty())
        return "tqsl keeps its keys in another form: " + QString::fromUtf8(keys.left(200));
    // 26 is the length of the end line including its line feed, so the replaced stretch runs from
    // the tag to just behind the key.
    keys.replace(from, to + 26 - from,
                 "<PRIVATE_KEY:" + QByteArray::number(encrypted.size()) + ">" + encrypted);
    ExportFolder::write(keyFile, keys);
    // The name of the location has to be the one the export passes with -l, and its call that of
    // the certificate. It goes into the XML as it is, so it must not contain characters that have
    // a meaning there.
    ExportFolder::write(tqslDir + "/station_data",
                        "<?xml version=\"1.0\" ?>\n<StationDataFile>\n  <StationData name=\"" +
                            location.toUtf8() +
                            "\">\n    <CALL>K1ABC</CALL>\n    <DXCC>291</DXCC>\n"
                            "    <GRIDSQUARE>FN42</GRIDSQUARE>\n    <US_STATE>MA</US_STATE>\n"
                            "    <CQZ>5</CQZ>\n    <ITUZ>8</ITUZ>\n  </StationData>\n"
                            "</StationDataFile>\n");
    return {};
}

// The command lines of the running programs that name `text`.
QStringList CommandLinesNaming(const QString &text)
{
    QStringList out;
    // /proc has a folder for each process, named by its id, among others. Where no cmdline can be
    // opened the entry is skipped, which also covers a program that ended since the listing.
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile f("/proc/" + pid + "/cmdline");
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The arguments in cmdline are separated by zero bytes. As spaces they let a caller search
        // for an option in the form " -p ".
        const QString line = QString::fromLocal8Bit(f.readAll().replace('\0', ' '));
        if (line.contains(text))
            out << line;
    }
    return out;
}

// Lets the window run the installed tqsl, with xdotool typing the password as the operator would.
// The stages depend on their order: build the tqsl folder, start the export, wait for the prompt,
// read the command lines while it is open, type, and then check the signed file and the mail.
TEST_F(Signing, RealTqslAsksForThePasswordItselfSignsEveryContactAndTheFileIsMailed)
{
    // The tools are looked up before setUpSigning() narrows the PATH; afterwards they would not be
    // found.
    const QString tqsl = QStandardPaths::findExecutable("tqsl");
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString openssl = QStandardPaths::findExecutable("openssl");
    const QString gzip = QStandardPaths::findExecutable("gzip");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    const QString dbusRunSession = QStandardPaths::findExecutable("dbus-run-session");
    if (tqsl.isEmpty() || xvfb.isEmpty() || openssl.isEmpty() || gzip.isEmpty() ||
        xdotool.isEmpty() || dbusRunSession.isEmpty())
        GTEST_SKIP() << "tqsl, Xvfb, openssl, gzip, xdotool or dbus-run-session is not "
                        "installed";
    const QString dir = f.dir.filePath("lotw");
    QDir().mkpath(dir);
    velorin::testing::VirtualDisplay screen;
    ASSERT_TRUE(screen.start()) << "Xvfb did not start";
    // "Home QTH" is also what the upload callback of setUpSigning() confirms, so tqsl finds the
    // location the export names.
    const QString problem = MakeTqslFolder(openssl, tqsl, screen.display(), dir, "Home QTH");
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();

    // The program the window finds on the PATH runs the real tqsl on the
    // test's virtual display.
    QDir().mkpath(dir + "/bin");
    // The wrapper inherits the narrowed PATH and first sets a usual one, as env and
    // dbus-run-session have to be found. exec puts them in the place of the shell, and "$@" passes
    // the arguments on unchanged, so the file name with a space stays one argument.
    const QString wrapper =
        FakeTqsl(dir + "/bin", "PATH=/usr/local/bin:/usr/bin:/bin\nexport TQSLDIR='" + dir +
                                   "/tqsl'\nexport DISPLAY='" + screen.display() +
                                   "'\nunset XAUTHORITY\nexec " + TqslOnItsOwnBus(tqsl).join(' ') +
                                   " \"$@\"\n");
    velorin::testing::TinySmtpServer smtp(velorin::testing::TinySmtpServer::Mode::Accept);
    MailSettings mail;
    mail.host = "127.0.0.1";
    mail.port = smtp.port();
    mail.ssl = false;
    mail.from = "k1abc@example.org";
    mail.timeoutSeconds = 5;
    QString mailResult;

    Form33 w(g);
    setUpSigning(w, wrapper);
    w.mailTq8 = [&](const QString &file, std::function<void(const QString &)> a) {
        mailed = file;
        MailSignedFile(mail, "lotw-logs@example.org", "K1ABC", &w, file,
                       [&mailResult, a](const QString &result) {
                           mailResult = result;
                           a(result);
                       });
    };
    const QString exportPath = f.dir.filePath("ADIF/my log.adi");
    w.findChild<QLineEdit *>("Text1")->setText(exportPath);
    QSignalSpy ended(&w, &Form33::exportEnded);
    // The export is only started here. It cannot end before the prompt of tqsl is answered, so
    // exportTo() would wait in vain.
    w.findChild<QPushButton *>("Command1")->click();

    // tqsl's own window asks for the password; the operator types it there.
    const auto xdo = [&](const QStringList &arguments) {
        // The environment has the narrowed PATH by now, but xdotool is started by its full path;
        // what it needs is the virtual display, where the prompt appears.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", screen.display());
        env.remove("XAUTHORITY");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(xdotool, arguments);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    // xdotool prints the id of each matching window on a line of its own; the first one is taken.
    QString prompt;
    // The wait ends also when the export is over without a prompt. The check after it tells the
    // two apart and prints the messages of the window.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            prompt =
                xdo({"search", "--onlyvisible", "--name", "Enter passphrase"}).section('\n', 0, 0);
            return !prompt.isEmpty() || ended.count() > 0;
        },
        120000))
        << said.join('|').toStdString();
    ASSERT_FALSE(prompt.isEmpty()) << said.join('|').toStdString();
    // Read while the prompt is open, when tqsl is sure to be running; the path of the exported
    // file picks out its processes. The list must not be empty, or the loop would check nothing.
    const QStringList running = CommandLinesNaming(exportPath);
    ASSERT_FALSE(running.isEmpty());
    for (const QString &line : running) {
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
        EXPECT_FALSE(line.contains(" -p ")) << line.toStdString();
    }
    // The keys go to the window that has the focus, so the prompt gets it first, and --sync waits
    // until it has.
    xdo({"windowfocus", "--sync", prompt});
    xdo({"type", "secret"});
    xdo({"key", "Return"});
    ASSERT_TRUE(ended.count() > 0 || ended.wait(120000)) << said.join('|').toStdString();

    const QString signedFile = f.dir.filePath("ADIF/my log.tq8");
    ASSERT_TRUE(QFileInfo::exists(signedFile)) << said.join('|').toStdString();
    EXPECT_EQ(mailed, signedFile);
    EXPECT_EQ(mailResult, "ok");
    // A .tq8 file is compressed with gzip; its records can be read and counted only after
    // unpacking.
    QProcess gunzip;
    gunzip.start(gzip, {"-dc", signedFile});
    ASSERT_TRUE(gunzip.waitForFinished(20000));
    const QByteArray signedLog = gunzip.readAllStandardOutput();
    // Both contacts of the current log are there, each with a signature of its own, and the one of
    // the other log is not.
    EXPECT_EQ(signedLog.count("<Rec_Type:8>tCONTACT"), 2) << signedLog.left(400).toStdString();
    EXPECT_EQ(signedLog.count("<SIGN_LOTW_V2.0:"), 2);
    EXPECT_TRUE(signedLog.contains("<CALL:4>K1AA") && signedLog.contains("<CALL:4>K2BB"));
    EXPECT_FALSE(signedLog.contains("K3CC"));
    EXPECT_TRUE(smtp.transcript().contains("RCPT TO:<lotw-logs@example.org>"));
    const QByteArray message = smtp.data();
    EXPECT_TRUE(message.contains("Subject: TQ8 Submission de K1ABC"))
        << message.left(600).toStdString();
    EXPECT_TRUE(message.contains("my log.tq8"));
    // Nothing tqsl started stays on the suite's bus.
    if (QDBusConnection bus = QDBusConnection::sessionBus(); bus.isConnected())
        EXPECT_FALSE(bus.interface()->isServiceRegistered("org.a11y.Bus").value());
}

// Checks the helpers without starting a program. The arguments are a list, so the spaces in the
// path need no quotes; the trace line is the same command with quotes for reading. The name of the
// signed file keeps folder and base name and changes only the extension.
TEST(SigningCommand, NoPasswordOnTheCommandLine)
{
    const QStringList arguments = SigningArguments("Home", "/a b/all logs.adi");
    EXPECT_EQ(arguments,
              (QStringList{"-d", "-q", "-l", "Home", "/a b/all logs.adi", "-x", "-a", "all"}));
    EXPECT_EQ(SigningTraceLine("/usr/bin/tqsl", arguments),
              "\"/usr/bin/tqsl\" -d -q -l \"Home\" \"/a b/all logs.adi\" -x -a all");
    EXPECT_EQ(SignedFileName("/a b/all logs.adi"), "/a b/all logs.tq8");
}

} // namespace
} // namespace velorin

#include "exportwindow_test.moc"
