#include "main/core/settingsstore.h"
#include "main/mainwindow/about.h"
#include "main/mainwindow/mainwindowoptions.h"
#include "main/mainwindow/qrzpassword.h"
#include "main/mainwindow/splash.h"
#include "main/mainwindow/startupstage.h"
#include "main/mainwindow/statuspaneclick.h"
#include "main/mainwindow/windowhelpers.h"
#include "testsupport/modalanswer.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

using namespace velorin;
using velorin::testing::TempFolder;

TEST(StartupFailureLine, StageErrorAndSource)
{
    StartupStage s{4, QStringLiteral("Open BandPlan.mdb")};
    // The parts are joined by single blanks, and an empty part keeps its blank: the default stage
    // below leaves two at the front, and the empty source leaves one at the end.
    EXPECT_EQ(StartupFailureLine(s, 3024, QStringLiteral("Not found"), QStringLiteral("DAO")),
              QStringLiteral("4 Open BandPlan.mdb Startup 3024 Not found DAO"));
    EXPECT_EQ(StartupFailureLine(StartupStage{}, 5, QStringLiteral("x"), QString()),
              QStringLiteral("  Startup 5 x "));
    EXPECT_TRUE(StartupFailureNotice(s, QStringLiteral("Not found"), QStringLiteral("/t/vllog.txt"))
                    .contains(QStringLiteral("4 \"Open BandPlan.mdb\"")));
}

TEST(MainWindowOptions, BarStatusRepairOnlyForShownBarsStartingWithMinusOne)
{
    MainWindowOptions o;
    o.bars[0].show = true;
    o.bars[1].show = true;  // band bar, "1,-1,..." kept
    o.bars[2].show = false; // band plus bar, not shown
    o.bars[1].status = QStringLiteral("-1,5,5");
    o.bars[2].status = QStringLiteral("-1,5,5");
    o.bars[0].status = QStringLiteral("-1,0");
    // The repair replaces the whole text, not its first number: "-1,0" becomes the nine values of
    // the first bar and "-1,5,5" the three of the second. The third bar has the same bad start but
    // is not shown, so it keeps its text.
    RepairBarStatus(o);
    EXPECT_EQ(o.bars[0].status, QStringLiteral("1,1,1,1,1,1,0,1,1"));
    EXPECT_EQ(o.bars[1].status, QStringLiteral("1,1,1"));
    EXPECT_EQ(o.bars[2].status, QStringLiteral("-1,5,5"));
    // This text holds -1 as well, but it starts with 1 and comes through unchanged.
    EXPECT_EQ(o.TunerToolbarStatus, QStringLiteral("1,-1,-1,1,-1,-1,1,-1,-1"));
}

TEST(MainWindowOptions, DefaultsAndConversions)
{
    TempFolder tmp;
    SettingsStore s(tmp.file(QStringLiteral("v.ini")),
                    platform::DataProtection::Backend::KeyFileOnly);
    MainWindowOptions o;
    // Nothing has been saved yet, so the values checked next are the defaults.
    ReadMainWindowOptions(s, o);
    ReadPhoneLinkOptions(s, o);
    EXPECT_EQ(o.lPort, 30001);
    EXPECT_TRUE(o.ButtonText);
    EXPECT_TRUE(o.bars[0].show);
    // "-1" reads as true. The same options object is filled again below, so a second read must
    // replace what the first one left.
    s.save(QStringLiteral("Settings"), QStringLiteral("ShowBandbar"), QStringLiteral("-1"));
    s.save(QStringLiteral("Settings"), QStringLiteral("MobilePort"), QStringLiteral("4000"));
    ReadMainWindowOptions(s, o);
    ReadPhoneLinkOptions(s, o);
    EXPECT_TRUE(o.bars[1].show);
    EXPECT_EQ(o.lPort, 4000);
    // A text that is neither a number nor a truth value is not replaced by the default: reading
    // stops with a StartupError.
    s.save(QStringLiteral("Settings"), QStringLiteral("NoAudio"), QStringLiteral("maybe"));
    EXPECT_THROW(ReadMainWindowOptions(s, o), StartupError);
}

namespace {
// This and existsNo are passed in as the file check, so the test decides whether the program
// exists without needing it on disk.
bool existsYes(const QString &)
{
    return true;
}
bool existsNo(const QString &)
{
    return false;
}
} // namespace

TEST(DXAtlasCheck, PathAndEnabledFlag)
{
    bool enabled = true;
    QString path;
    // Without a bar the text cannot be taken apart: the result is false and the flag keeps its
    // earlier value.
    EXPECT_FALSE(CheckDXAtlasParms(QStringLiteral("no bar here"), enabled, path, existsYes));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(CheckDXAtlasParms(QStringLiteral("YNYY|/opt/dxatlas/DxAtlas.exe|"), enabled, path,
                                  existsYes));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(path, QStringLiteral("/opt/dxatlas/DxAtlas.exe"));
    path.clear();
    // The result tells whether the text could be read, not whether the program is there. With the
    // file missing it is still true and the path is still filled in, but the flag goes from true
    // to false.
    EXPECT_TRUE(CheckDXAtlasParms(QStringLiteral("YYYY|/gone|"), enabled, path, existsNo));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(path, QStringLiteral("/gone"));
}

TEST(Version, TextHasThreeNumbersWithoutLeadingZeros)
{
    // Each part is read as a number, so "07" becomes 7; with no text all three parts are 0.
    EXPECT_EQ(ProgramVersionText(QStringLiteral("2.07.0")), QStringLiteral("Version 2.7.0"));
    EXPECT_EQ(ProgramVersionText(QString()), QStringLiteral("Version 0.0.0"));
}

TEST(Splash, FixedSizeCentredAndBorderless)
{
    frmSplash1 s{QString()};
    EXPECT_EQ(s.size(), QSize(600, 300));
    EXPECT_TRUE(s.windowFlags() & Qt::FramelessWindowHint);
}

// The picture the splash reads is shipped: a 600 × 300 picture in the
// splash's shape (clear at its corners), readable under its .jpg name.
TEST(Splash, ItsPictureIsShippedInItsShape)
{
    // SHIPPED_BMPS has to be a string literal set by the build, since it is joined to the file
    // name at compile time. JPEG has no transparency, so the clear corner checked below also shows
    // that the file holds another format and is recognised by its content, not by its name.
    const QImage shipped(QStringLiteral(SHIPPED_BMPS "/splash4.jpg"));
    ASSERT_FALSE(shipped.isNull());
    EXPECT_EQ(shipped.size(), QSize(600, 300));
    EXPECT_EQ(qAlpha(shipped.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shipped.pixel(300, 150)), 255);
}

TEST(About, SupportMailLink)
{
    const QString link = SupportMailLink(QStringLiteral("help@x.example"), QStringLiteral("K1ABC"),
                                         QStringLiteral("Debian"), QStringLiteral("Icom"),
                                         QStringLiteral("IC-7300"), QStringLiteral("1.2.3"));
    // The subject still has plain blanks here; they become %20 when the link is handed on as an
    // encoded URL, as the test of the click on the address shows.
    EXPECT_TRUE(link.startsWith(
        QStringLiteral("mailto:help@x.example?subject=Tech Support Request from K1ABC&body=")));
    EXPECT_TRUE(
        link.contains(QStringLiteral("problem:%0D%0A%0D%0A%0D%0A%0D%0AMy call: K1ABC%0D%0A")));
    EXPECT_TRUE(link.contains(QStringLiteral("%0D%0ARig: Icom IC-7300 %0D%0AVelorin version: ")));
    EXPECT_TRUE(link.endsWith(QStringLiteral("Velorin version: 1.2.3%0D%0A")));
    // Line breaks have to be written as %0D%0A in a mailto link, so no raw one may slip in from
    // the text.
    EXPECT_FALSE(link.contains(QLatin1Char('\n')));
}

TEST(TelnetNode, EntryChoiceHostAndNode)
{
    // Entries are separated by ^ and read host|port@node. The third has an empty node, and the
    // last piece, "login", is not an entry, which gives four to choose from.
    const QString list = QStringLiteral("dx.one.example|7300@N1ONE^dx.two.example|23@N2TWO^"
                                        "three|23@^four|8000@K4FOUR^login");
    struct Case
    {
        int current;
        const char *host;
        // Entries count from 1. Choices 0 and 5 name none of the four, so both fall back to the
        // first.
        const char *node;
    } cases[] = {{0, "dx.one.example", "N1ONE"},
                 {1, "dx.one.example", "N1ONE"},
                 {5, "dx.one.example", "N1ONE"},
                 {2, "dx.two.example", "N2TWO"},
                 {3, "three", ""},
                 {4, "four", "K4FOUR"}};
    for (const Case &c : cases) {
        const TelnetNode n = ChooseTelnetNode(list, c.current);
        EXPECT_EQ(n.host, QString::fromLatin1(c.host)) << c.current;
        EXPECT_EQ(n.node, QString::fromLatin1(c.node)) << c.current;
    }
    // The fallback is reported too: asked for 0, the function returns 1 as the entry in use.
    EXPECT_EQ(ChooseTelnetNode(list, 0).currentUrl, 1);
    EXPECT_EQ(PacketNodeCommand(QStringLiteral("Connect"), QStringLiteral("N1ABC-5")),
              QStringLiteral("Connect N1ABC-5\n\r"));
}

TEST(WindowHelpers, SplitFileIntoParts)
{
    TempFolder tmp;
    tmp.writeFile(QStringLiteral("log.zip"), QByteArray(2500, 'x'));
    tmp.writeFile(QStringLiteral("log.zip.4"), "old");
    // 2500 bytes in parts of 1000 make two full parts and one of 500. The older log.zip.4 is left
    // alone, so a caller must go by the returned count and not by the part files found in the
    // folder.
    EXPECT_EQ(SplitFileIntoParts(tmp.file(QStringLiteral("log.zip")), 1000), 3);
    EXPECT_EQ(tmp.readFile(QStringLiteral("log.zip.1")).size(), 1000);
    EXPECT_EQ(tmp.readFile(QStringLiteral("log.zip.3")).size(), 500);
    EXPECT_EQ(tmp.readFile(QStringLiteral("log.zip.4")), QByteArray("old"));
    tmp.writeFile(QStringLiteral("exact"), QByteArray(1000, 'y'));
    // A file of exactly one part's size gives one part, with no empty second one.
    EXPECT_EQ(SplitFileIntoParts(tmp.file(QStringLiteral("exact")), 1000), 1);
    tmp.writeFile(QStringLiteral("empty"), QByteArray());
    // An empty file and a missing one both give 0, so the count alone does not tell them apart.
    EXPECT_EQ(SplitFileIntoParts(tmp.file(QStringLiteral("empty")), 1000), 0);
    EXPECT_EQ(SplitFileIntoParts(tmp.file(QStringLiteral("missing")), 1000), 0);
}

// The check looks at the program the command line would start: its first
// word, quoted or not, absolute, on the PATH or in the program's folder; a
// line with arguments is no longer taken for a file name.
TEST(WindowHelpers, ProgramFileExistsLooksAtTheProgramTheLineStarts)
{
    TempFolder tmp;
    tmp.writeFile(QStringLiteral("my prog"), "#!/bin/sh\n");
    const QString prog = tmp.file(QStringLiteral("my prog"));
    // The execute permission is what makes this file count as a program; notes.txt is written
    // without it and is refused below although it exists.
    ASSERT_TRUE(
        QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    tmp.writeFile(QStringLiteral("notes.txt"), "not a program");
    const QString folder = tmp.path();
    EXPECT_TRUE(ProgramFileExists(QLatin1Char('"') + prog + QStringLiteral("\" /x y"), folder));
    EXPECT_TRUE(ProgramFileExists(QStringLiteral("\"my prog\" --help"), folder)) << "beside us";
    EXPECT_TRUE(ProgramFileExists(QStringLiteral("sh -c true"), folder)) << "on the PATH";
    // The expected path is looked up, not written out, because the folder of sh differs between
    // systems.
    EXPECT_EQ(ProgramOfCommandLine(QStringLiteral("sh -c true"), folder),
              QStandardPaths::findExecutable(QStringLiteral("sh")));
    EXPECT_FALSE(ProgramFileExists(tmp.file(QStringLiteral("notes.txt")), folder))
        << "not a program";
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("/no/such/program --x"), folder));
    EXPECT_FALSE(ProgramFileExists(QString(), folder));
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("c:\\windows\\notepad.exe"), folder));
}

// A path with blanks, as the program pickers fill it in, starts that
// program; a line that is no file as a whole is split into its words.
TEST(WindowHelpers, ALineThatNamesAFileWithBlanksIsThatProgramAlone)
{
    TempFolder tmp;
    tmp.writeFile(QStringLiteral("My Tools/prog"), "#!/bin/sh\n");
    const QString prog = tmp.file(QStringLiteral("My Tools/prog"));
    // No execute permission is set here: for splitting a line into words it is enough that the
    // file exists.
    ASSERT_TRUE(QFile::exists(prog));
    const QString folder = tmp.path();
    EXPECT_EQ(CommandLineWords(prog, folder), QStringList{prog});
    // A name relative to the program's folder comes back as the full path.
    EXPECT_EQ(CommandLineWords(QStringLiteral("My Tools/prog"), folder), QStringList{prog})
        << "beside us";
    EXPECT_EQ(CommandLineWords(QLatin1Char('"') + prog + QStringLiteral("\" -x"), folder),
              (QStringList{prog, QStringLiteral("-x")}));
    // The unquoted blank in "My Tools" does not end the program's name, because the words up to
    // "prog" together name a file. The rest is split as usual, and the quotes keep "a b.mp3" in
    // one piece.
    EXPECT_EQ(CommandLineWords(prog + QStringLiteral(" \"a b.mp3\" -x"), folder),
              (QStringList{prog, QStringLiteral("a b.mp3"), QStringLiteral("-x")}))
        << "unquoted, with its arguments";
    EXPECT_EQ(CommandLineWords(QStringLiteral("sh -c true"), folder),
              (QStringList{QStandardPaths::findExecutable(QStringLiteral("sh")),
                           QStringLiteral("-c"), QStringLiteral("true")}));
    EXPECT_TRUE(CommandLineWords(QStringLiteral("  "), folder).isEmpty());
    EXPECT_EQ(ProgramOfCommandLine(prog, folder), prog);
}

TEST(RunProgramAndWait, ReturnsAtOnceReportsTheEndAndRunsOneAtATime)
{
    QWidget owner;
    int ended = 0;
    const auto onEnd = [&ended] { ++ended; };
    // A program that runs until its input closes: it ends when the test says.
    ASSERT_TRUE(RunProgramAndWait(QStringLiteral("sh -c read"), 1, &owner, onEnd));
    // The process is a child of the owner under a fixed object name, which is how the test gets
    // hold of it.
    auto *running = owner.findChild<QProcess *>(QStringLiteral("RunProgramAndWait"));
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(running->waitForStarted());
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(RunProgramAndWait(QStringLiteral("true"), 1, &owner, onEnd))
        << "a second run while the first goes on";
    // Closing the input gives the shell's read an end of file, so the program finishes without a
    // timed sleep.
    running->closeWriteChannel();
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended == 1; }, 10000));
    // Once the first run has ended the same owner can start another. The refused call must not
    // have counted as an end, so the total goes from 1 to 2.
    EXPECT_TRUE(RunProgramAndWait(QStringLiteral("true"), 1, &owner, onEnd));
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended == 2; }, 10000));
}

// A program that cannot start is told, and the caller that waits for its
// end goes on (once); a line with no program gives false and no end.
TEST(RunProgramAndWait, ProgramThatCannotStartIsReportedInABox)
{
    const struct
    {
        const char *commandLine;
        bool started;
    } cases[] = {{"/no/such/program --x", true}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        QWidget owner;
        int ended = 0;
        // A missing program still gives true here: the failure is told through the box and the end
        // callback, not through the result. Just the empty line gives false, and it gets the box
        // without an end.
        EXPECT_EQ(RunProgramAndWait(QLatin1String(c.commandLine), 1, &owner, [&ended] { ++ended; }),
                  c.started);
        QMessageBox *box = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return (box = owner.findChild<QMessageBox *>(QStringLiteral("RunProgramError")));
            },
            10000));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().startsWith(QStringLiteral("Error starting task Export Error:\n")));
        // The program's line is shown as written, whatever it holds.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        // For the empty line this holds at once, as the count is already 0. The posted events are
        // therefore run and the count checked again, to catch an end that comes late or twice.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended == (c.started ? 1 : 0); }, 10000));
        velorin::testing::DrainPostedEvents();
        EXPECT_EQ(ended, c.started ? 1 : 0);
        box->close();
    }
}

namespace {
// Stands in for the desktop's mail program.
class MailCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name through the meta-object, so it must stay a slot
    // called "open" that takes a QUrl. Q_OBJECT in a source file also needs the .moc include that
    // follows the tests using it.
    void open(const QUrl &url) { urls << url; }
};
} // namespace

TEST(About, ClickOnTheSupportAddressHandsTheRequestToTheMailProgram)
{
    MailCatcher mail;
    // The handler is set for the whole process and points at a local object. The guard is declared
    // after the catcher and so runs before it is destroyed, even when an ASSERT leaves the test
    // early.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
    const auto unset =
        qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); });
    frmAbout about(QStringLiteral("K1ABC"), QStringLiteral("Icom"), QStringLiteral("IC-7300"));
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    auto *label = about.findChild<QLabel *>(QStringLiteral("Label2"));
    ASSERT_TRUE(label);
    // The click has to land on the link's text, so it goes near the left edge at half the label's
    // height, after the window is exposed and laid out.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, label->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mail.urls.isEmpty(); }, 5000));
    EXPECT_EQ(mail.urls.size(), 1);
    // The line breaks stay encoded on their way to the mail program.
    const QString sent = mail.urls.first().toString(QUrl::FullyEncoded);
    EXPECT_TRUE(sent.startsWith(QStringLiteral("mailto:") + frmAbout::supportAddress() +
                                QStringLiteral("?subject=Tech%20Support%20Request%20from%20K1ABC"
                                               "&body=Please%20provide%20help")));
    EXPECT_TRUE(sent.contains(QStringLiteral("%0D%0A%0D%0A%0D%0A%0D%0AMy%20call:%20K1ABC%0D%0A")));
    EXPECT_TRUE(sent.contains(QStringLiteral("%0D%0ARig:%20Icom%20IC-7300%20%0D%0A")));
    EXPECT_TRUE(about.isVisible()); // the window stays open
}

#include "helpers_test.moc"

// The callbook password prompt: what was typed comes back on OK (Return or
// the button), nothing on Cancel (Esc or the button), however much was typed.
TEST(QrzPasswordPrompt, TypedTextOnOkOnlyHiddenWhileTyped)
{
    struct Case
    {
        const char *answer;
        // No value means cancelled, which differs from an empty password confirmed with OK.
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"Return", QStringLiteral("oldnew")},
        {"OKButton", QStringLiteral("oldnew")},
        {"Escape", std::nullopt},
        {"CancelButton", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // Both are filled in while the dialog is open and checked after the call has returned.
        QString labelText;
        bool hidden = false;
        // Answered once the prompt is on screen and takes keys.
        velorin::testing::ModalAnswer<Dialog32> prompt([&](Dialog32 &dialog) {
            Dialog32 *d = &dialog;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("QRZ Password"));
            labelText = d->findChild<QLabel *>(QStringLiteral("Label1"))->text();
            auto *text = d->findChild<QLineEdit *>(QStringLiteral("Text1"));
            hidden = text->echoMode() == QLineEdit::Password;
            text->setFocus();
            // End puts the cursor behind "old" and drops any selection, so that typing adds to the
            // text and gives "oldnew" instead of replacing it.
            QTest::keyClick(text, Qt::Key_End);
            QTest::keyClicks(text, QStringLiteral("new"));
            const QString answer = QLatin1String(c.answer);
            // Return and Escape are sent as keys to the text box; the other answers are object
            // names of buttons to click.
            if (answer == QStringLiteral("Return"))
                QTest::keyClick(text, Qt::Key_Return);
            else if (answer == QStringLiteral("Escape"))
                QTest::keyClick(text, Qt::Key_Escape);
            else
                QTest::mouseClick(d->findChild<QPushButton *>(answer), Qt::LeftButton);
        });
        // This call blocks until the dialog closes, so the answer above has to be set up first.
        EXPECT_EQ(AskQrzPassword(QStringLiteral("old")), c.expected);
        EXPECT_EQ(labelText, QStringLiteral("Please enter QRZ Password:"));
        EXPECT_TRUE(hidden);
    }
}
