/*
 * Runs the manual backup from its first question to the finished signal and checks where the ZIP
 * ends up. Backup supplies the operator's answers and a small fake archive, and records boxes,
 * archive paths and progress steps; a test sets the folders, calls run() and looks at the files.
 * The archive is first written in a hidden work folder and then moved, so tests look both in the
 * target folder and for leftovers. The last test kills a child process between the two steps and
 * starts again on what it left behind.
 */
#include "main/core/dbconnection.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/zipbackup.h"
#include "main/logbook/databaseprep.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/mainwindow/commands/manualbackup.h"
#include "main/mainwindow/commands/tests/backupkills.h"
#include "main/mainwindow/commands/tests/testcommandports.h"
#include "testsupport/beforefork.h"
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace velorin;
using velorin::testing::TempFolder;
using velorin::testing::TestManualBackupPorts;

namespace {

// Folders and answers are set on the object before run(), which builds the ports and the backup
// anew and waits until finished has been emitted.
struct Backup
{
    TempFolder tmp;
    Globals g;
    QStringList boxes;
    // Used up from the front, one for each box; after the last one a box gets Ok, which suits the
    // messages that follow the question.
    QList<int> answers;
    QStringList archives;
    // Without a value the folder chooser counts as cancelled.
    std::optional<QString> picked;
    QString offered;
    // Starts with a text that is no path, so the empty path sent when nothing was placed can be
    // told from no signal at all.
    QString placed = QStringLiteral("(none)");
    // The progress dialog's steps as "done/total text", "stop" when closed,
    // and "placed" where the ZIP was found in its folder.
    QStringList progress;
    // Where the test expects the ZIP; while it is empty, "placed" is not noted.
    QString target;
    // What the archive writer reports; its first field also decides whether a file is written at
    // all. The default is a success.
    BackupEnd written{true, 0, {}, {}};

    Backup()
    {
        g.DataPath = tmp.path();
        g.Log.setPath(tmp.file(QStringLiteral("Databases/Club.2024.db")));
    }

    void run()
    {
        auto ports = std::make_shared<TestManualBackupPorts>();
        ports->on.ask = [this](const QString &text, int, int) {
            boxes << text;
            return answers.isEmpty() ? int(QMessageBox::Ok) : answers.takeFirst();
        };
        ports->on.chooseFolder = [this](const QString &preset) {
            offered = preset;
            return picked;
        };
        ports->on.makeArchive = [this](const QString &path, BackupDone done) {
            archives << path;
            // f closes at the end of this block, before done() is called, so the bytes are on disk
            // when the move starts. If the file cannot be written, the ASSERT returns early,
            // done() is not called and the failure is reported.
            if (written.written) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("PK new") > 0);
            }
            done(written);
        };
        ports->on.showProgress = [this](int done, int total, const QString &text) {
            // The target is looked for only when a step is reported, so "placed" between 1/2 and
            // 2/2 shows that the move happened between those steps.
            if (!target.isEmpty() && QFileInfo::exists(target) && !progress.contains("placed"))
                progress << QStringLiteral("placed");
            progress << QStringLiteral("%1/%2 ").arg(done).arg(total) + text;
        };
        ports->on.stopProgress = [this] { progress << QStringLiteral("stop"); };
        ManualBackup b(g, ports);
        b.pauseScale = 0;
        bool ended = false;
        // Connected before run(), so that a backup that ends without a pause, inside run() itself,
        // is noticed too.
        QObject::connect(&b, &ManualBackup::finished, [&](const QString &at) {
            placed = at;
            ended = true;
        });
        b.run();
        // The pauses between the progress steps are timers.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));
    }
};

// The archive is written in a work folder of `folder` until it is placed.
bool InBackupWorkFolder(const QString &archive, const QString &folder)
{
    // The archive already has its final name, and its folder lies directly in the given one: for a
    // folder D the path is D/.velorin-work-placing-x/Club.2024.zip, where x can be any ending.
    const QFileInfo info(archive);
    return info.fileName() == QStringLiteral("Club.2024.zip") &&
           info.dir().dirName().startsWith(QStringLiteral(".velorin-work-placing-")) &&
           QFileInfo(info.dir().absolutePath()).absolutePath() ==
               QFileInfo(folder).absoluteFilePath();
}

QStringList BackupWorkFolders(const QString &folder)
{
    // The folder names begin with a dot, so without QDir::Hidden the list would be empty on Unix
    // and the checks for leftovers would pass for nothing.
    return QDir(folder).entryList({QStringLiteral(".velorin-work-*")}, QDir::Dirs | QDir::Hidden);
}

} // namespace

TEST(ManualBackup, YesPlacesTheZipInTheManualFolderReplacingTheOldOne)
{
    Backup b;
    b.g.Backups.chooseLogManualFolder(b.tmp.makeFolder(QStringLiteral("usb")));
    b.tmp.writeFile(QStringLiteral("usb/Club.2024.zip"), "PK old");
    b.answers = {QMessageBox::Yes};
    b.run();
    EXPECT_EQ(b.boxes, QStringList{QStringLiteral("Back up Log and support databases to ") +
                                   b.g.Backups.logManualPath() + QLatin1Char('?')});
    ASSERT_EQ(b.archives.size(), 1);
    // For the manual folder the archive is put together in the data folder, not on the target.
    EXPECT_TRUE(InBackupWorkFolder(b.archives.first(), b.tmp.path()))
        << b.archives.first().toStdString();
    EXPECT_EQ(b.tmp.readFile(QStringLiteral("usb/Club.2024.zip")), QByteArray("PK new"));
    EXPECT_FALSE(QFileInfo::exists(b.tmp.file(QStringLiteral("Club.2024.zip")))) << "moved";
    EXPECT_EQ(BackupWorkFolders(b.tmp.path()), QStringList());
    // Hidden files count too: neither the old ZIP under another name nor a partial copy is left
    // next to the new one.
    EXPECT_EQ(QDir(b.g.Backups.logManualPath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(ManualBackup, BothFoldersEmptyGoesToTheProgramsBackupFolder)
{
    Backup b;
    b.answers = {QMessageBox::Yes};
    b.run();
    // With neither folder set, the question names no path, and the ZIP goes to Backup under the
    // data folder.
    EXPECT_EQ(b.boxes,
              QStringList{"Back up Log and support databases to Velorin Backup directory?"});
    EXPECT_EQ(b.tmp.readFile(QStringLiteral("Backup/Club.2024.zip")), QByteArray("PK new"));

    Backup exitFolder;
    exitFolder.g.BackupLogShutdownPath = exitFolder.tmp.makeFolder(QStringLiteral("exit"));
    exitFolder.answers = {QMessageBox::Yes};
    exitFolder.run();
    EXPECT_EQ(exitFolder.tmp.readFile(QStringLiteral("exit/Club.2024.zip")), QByteArray("PK new"));
}

// A new installation: the settings name the program's backup folder, which
// does not exist yet; the first backup makes it.
TEST(ManualBackup, FirstBackupOfANewInstallationMakesTheProgramsBackupFolder)
{
    for (const bool manual : {true, false}) {
        Backup b;
        const QString folder = b.tmp.file(QStringLiteral("Backup"));
        if (manual)
            b.g.Backups.chooseLogManualFolder(folder);
        else
            b.g.BackupLogShutdownPath = folder;
        ASSERT_FALSE(QFileInfo::exists(b.tmp.file(QStringLiteral("Backup"))));
        b.answers = {QMessageBox::Yes};
        b.run();
        // One box, the question: this folder is not reported as missing, unlike another folder
        // that is gone.
        EXPECT_EQ(b.boxes.size(), 1) << b.boxes.join('|').toStdString();
        EXPECT_EQ(b.tmp.readFile(QStringLiteral("Backup/Club.2024.zip")), QByteArray("PK new"))
            << manual;
        EXPECT_EQ(b.placed, b.tmp.file(QStringLiteral("Backup/Club.2024.zip")));
    }
}

TEST(ManualBackup, MissingFolderSaysSoAndWritesNothing)
{
    Backup b;
    b.g.Backups.chooseLogManualFolder(b.tmp.file(QStringLiteral("gone")));
    b.answers = {QMessageBox::Yes};
    b.run();
    EXPECT_EQ(b.boxes.value(1), QStringLiteral("Folder does not exist."));
    // The folder is checked before any archive is made.
    EXPECT_TRUE(b.archives.isEmpty());
    EXPECT_EQ(b.placed, QString());
}

TEST(ManualBackup, NoAsksForAFolderWhichBecomesTheManualFolder)
{
    Backup b;
    b.g.Backups.chooseLogManualFolder(b.tmp.makeFolder(QStringLiteral("usb")));
    b.picked = b.tmp.makeFolder(QStringLiteral("chosen"));
    b.answers = {QMessageBox::No};
    b.run();
    EXPECT_EQ(b.offered, b.tmp.file(QStringLiteral("usb")));
    ASSERT_EQ(b.archives.size(), 1);
    // After No the work folder lies in the data folder's Backup, not in the data folder itself as
    // it does for the confirmed manual folder.
    EXPECT_TRUE(InBackupWorkFolder(b.archives.first(), b.tmp.file(QStringLiteral("Backup"))));
    EXPECT_EQ(b.tmp.readFile(QStringLiteral("chosen/Club.2024.zip")), QByteArray("PK new"));
    EXPECT_EQ(BackupWorkFolders(b.tmp.file(QStringLiteral("Backup"))), QStringList());
    EXPECT_EQ(b.g.Backups.logManualPath(), *b.picked);

    // Cancel in the chooser backs nothing up and keeps the manual folder.
    Backup cancelled;
    cancelled.g.Backups.chooseLogManualFolder(cancelled.tmp.makeFolder(QStringLiteral("usb")));
    cancelled.answers = {QMessageBox::No};
    cancelled.run();
    EXPECT_TRUE(cancelled.archives.isEmpty());
    EXPECT_EQ(cancelled.placed, QString());
    EXPECT_EQ(cancelled.g.Backups.logManualPath(), cancelled.tmp.file(QStringLiteral("usb")));
    EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/Club.2024.zip")));

    // A manual folder that is gone offers the home folder.
    Backup gone;
    gone.g.Backups.chooseLogManualFolder(gone.tmp.file(QStringLiteral("gone")));
    gone.picked = gone.tmp.file(QStringLiteral("also gone"));
    gone.answers = {QMessageBox::No};
    gone.run();
    EXPECT_EQ(gone.offered, QDir::homePath());
    EXPECT_EQ(gone.boxes.value(1), QStringLiteral("Folder does not exist."));
    // The picked folder becomes the setting even though it does not exist and the backup to it was
    // refused.
    EXPECT_EQ(gone.g.Backups.logManualPath(), *gone.picked);
}

TEST(ManualBackup, CancelDoesNothing)
{
    Backup b;
    b.answers = {QMessageBox::Cancel};
    b.run();
    EXPECT_TRUE(b.archives.isEmpty());
    EXPECT_EQ(b.boxes.size(), 1);
}

TEST(ManualBackup, AFailedMoveIsReportedAndWhatWasThereIsKept)
{
    Backup b;
    b.g.Backups.chooseLogManualFolder(b.tmp.makeFolder(QStringLiteral("usb")));
    // A folder of the ZIP's name cannot be replaced by a file.
    b.tmp.makeFolder(QStringLiteral("usb/Club.2024.zip"));
    // The file inside keeps the folder from being empty, and reading it back shows that the folder
    // was left as it was.
    b.tmp.writeFile(QStringLiteral("usb/Club.2024.zip/keep.txt"), "keep");
    b.answers = {QMessageBox::Yes};
    b.run();
    EXPECT_TRUE(b.boxes.value(1).startsWith(QStringLiteral("The backup could not replace ")))
        << b.boxes.join('|').toStdString();
    EXPECT_TRUE(b.boxes.value(1).contains(QStringLiteral("The backup was kept as ")));
    EXPECT_EQ(b.tmp.readFile(QStringLiteral("usb/Club.2024.zip/keep.txt")), QByteArray("keep"));
    // After the failed move the archive is in the data folder under its plain name, out of the
    // work folder.
    EXPECT_EQ(b.tmp.readFile(QStringLiteral("Club.2024.zip")), QByteArray("PK new")) << "kept";
    EXPECT_EQ(QDir(b.g.Backups.logManualPath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              1)
        << "no temporary file left";
}

// The confirmed folders (manual, exit) show "Moving compressed Logbook
// backup" at step 1 of 2 before the move and step 2 of 2 after it; the
// program's own backup folder takes the ZIP without steps; a folder picked
// in the folder window shows step 2 of 2 once it is there.
TEST(ManualBackup, MovingTheZipShowsItsTwoSteps)
{
    const QString moving = QStringLiteral("Moving compressed Logbook backup");
    struct StepCase
    {
        const char *name;
        // A function rather than fixed paths, because the folders lie in the temporary folder that
        // each new Backup makes.
        std::function<void(Backup &)> set;
        QStringList progress;
    };
    const StepCase cases[] = {
        {"manual folder",
         [](Backup &b) {
             b.g.Backups.chooseLogManualFolder(b.tmp.makeFolder(QStringLiteral("usb")));
             b.target = b.tmp.file(QStringLiteral("usb/Club.2024.zip"));
             b.answers = {QMessageBox::Yes};
         },
         {"1/2 " + moving, "placed", "2/2 " + moving, "stop"}},
        {"exit folder",
         [](Backup &b) {
             b.g.BackupLogShutdownPath = b.tmp.makeFolder(QStringLiteral("exit"));
             b.target = b.tmp.file(QStringLiteral("exit/Club.2024.zip"));
             b.answers = {QMessageBox::Yes};
         },
         {"1/2 " + moving, "placed", "2/2 " + moving, "stop"}},
        {"the program's backup folder",
         [](Backup &b) {
             // No step is reported for this folder, so the expected list is empty although target
             // is set.
             b.target = b.tmp.file(QStringLiteral("Backup/Club.2024.zip"));
             b.answers = {QMessageBox::Yes};
         },
         {}},
        {"a folder picked after No",
         [](Backup &b) {
             // The first step is left out after No: the ZIP is already in place when 2/2 is shown.
             b.picked = b.tmp.makeFolder(QStringLiteral("chosen"));
             b.target = b.tmp.file(QStringLiteral("chosen/Club.2024.zip"));
             b.answers = {QMessageBox::No};
         },
         {"placed", "2/2 " + moving, "stop"}},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        Backup b;
        c.set(b);
        b.run();
        EXPECT_EQ(b.progress, c.progress);
        EXPECT_EQ(b.placed, b.target);
        EXPECT_EQ(QFile(b.target).size(), 6);
    }

    // A move that fails closes the dialog before it says so.
    Backup failed;
    failed.g.Backups.chooseLogManualFolder(failed.tmp.makeFolder(QStringLiteral("usb")));
    failed.tmp.makeFolder(QStringLiteral("usb/Club.2024.zip"));
    failed.answers = {QMessageBox::Yes};
    failed.run();
    // No 2/2 here: the second step is shown only after a move that worked.
    EXPECT_EQ(failed.progress, (QStringList{"1/2 " + moving, "stop"}));
}

// The manual folder's backup traces how the ZIP went: "Zip OK", or the
// failure's number, source and description; nothing is placed after one.
TEST(ManualBackup, TheManualFoldersZipIsTracedWithItsError)
{
    TempFolder traceFolder;
    const QString traceFile = traceFolder.file(QStringLiteral("vllog.txt"));
    auto trace = std::make_shared<TraceLog>();
    ASSERT_EQ(trace->open(traceFile), TraceLog::OpenResult::Opened);
    // The trace goes through the process-wide globals, not through the g of a Backup. Other tests
    // in the process share them, so the old values are kept and put back before the checks.
    Globals &g = globals();
    const auto previousTrace = g.TraceFile;
    const bool previousDevel = g.Devel;
    g.TraceFile = trace;
    g.Devel = true;

    Backup ok;
    ok.g.Backups.chooseLogManualFolder(ok.tmp.makeFolder(QStringLiteral("usb")));
    ok.answers = {QMessageBox::Yes};
    ok.run();

    Backup failing;
    failing.g.Backups.chooseLogManualFolder(failing.tmp.makeFolder(QStringLiteral("usb")));
    failing.answers = {QMessageBox::Yes};
    const QString staging = failing.tmp.file(QStringLiteral("Club.2024.zip"));
    // The writer reports error 3 and makes no file; the path just serves as the source named in
    // the trace.
    failing.written = BackupEnd{false, 3, staging, QStringLiteral("No space left on device")};
    failing.run();

    // The exit folder's backup does not trace it.
    Backup exitFolder;
    exitFolder.g.BackupLogShutdownPath = exitFolder.tmp.makeFolder(QStringLiteral("exit"));
    exitFolder.answers = {QMessageBox::Yes};
    exitFolder.written = BackupEnd{false, 2, QStringLiteral("/elsewhere.zip"), QStringLiteral("x")};
    exitFolder.run();

    // With both folders empty the exit folder is named, empty as it is.
    Backup neither;
    neither.answers = {QMessageBox::Yes};
    neither.run();
    // A folder picked after No is traced when it is returned and when it becomes the setting.
    Backup picking;
    picking.answers = {QMessageBox::No};
    picking.picked = picking.tmp.makeFolder(QStringLiteral("picked"));
    picking.run();

    g.TraceFile = previousTrace;
    g.Devel = previousDevel;
    // Closed before the file is read, so that the lines written are in it.
    trace->close();
    const QByteArray log = traceFolder.readFile(QStringLiteral("vllog.txt"));
    // Three of the five backups succeed, but one line is expected: the two without a manual folder
    // do not trace their ZIP this way.
    EXPECT_EQ(log.count(" Zip OK\r\n"), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(
        (" Zip error 3 Source: " + staging + " Descr: No space left on device\r\n").toUtf8()))
        << log.toStdString();
    EXPECT_FALSE(log.contains("Zip error 2")) << log.toStdString();
    // Both backups with no folder set: Yes, and No with a folder picked.
    EXPECT_EQ(log.count(" pBackupLogShutdownPath(3):  stemp2: /Club.2024.zip\r\n"), 2)
        << log.toStdString();
    EXPECT_EQ(log.count((" sPathReturned(5): " + *picking.picked + "\r\n").toUtf8()), 2)
        << log.toStdString();
    EXPECT_EQ(failing.placed, QString());
    // The archive failed, so the move and its first step were not begun.
    EXPECT_TRUE(failing.progress.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(failing.tmp.file(QStringLiteral("usb/Club.2024.zip"))));
}

// Killed (-9) once the archive is finished and before it is moved, the
// backup leaves nothing the next start does not clear: no archive stays in
// the data folder, none reached the manual folder, and the logbook is as it
// was.
TEST(ManualBackup, KilledBeforeTheMoveTheNextStartLeavesNoArchiveBehind)
{
    // Made in the parent process: the killed child runs no destructors, so the files it leaves
    // stay for the checks.
    TempFolder tmp;
    const QString databases = tmp.makeFolder(QStringLiteral("Databases"));
    const QString logbook = velorin::testing::LogbookWithOneContact(databases);
    const QString usb = tmp.makeFolder(QStringLiteral("usb"));
    // A fork carries over just the calling thread, so pool threads still at work would be missing
    // in the child.
    velorin::testing::EmptyThreadPoolBeforeFork();
    // The block runs in a child process; what it changes in memory is lost, and only its files
    // reach the checks. Should the kill not happen, the child ends with code 0 and the check for
    // SIGKILL fails.
    EXPECT_EXIT(
        {
            Globals g;
            g.DataPath = tmp.path();
            g.Log.setPath(logbook);
            g.Backups.chooseLogManualFolder(usb);
            auto ports = std::make_shared<TestManualBackupPorts>();
            ports->on.ask = [](const QString &, int, int) { return int(QMessageBox::Yes); };
            ports->on.makeArchive = [databases](const QString &path, BackupDone done) {
                // The real archive writer is used here, so a whole ZIP of the logbook is on disk
                // at the kill.
                const BackupResult r = WriteBackupArchive(
                    path, databases, BackupItems(QStringLiteral("Logbook.db"), false));
                done(BackupEnd{r.ok(), r.ok() ? 0 : 3, path, r.error});
            };
            // Step 1 of 2 shows once the archive is whole, before the move.
            ports->on.showProgress = [](int step, int, const QString &) {
                // SIGKILL cannot be caught, so no cleanup in the child runs after it.
                if (step == 1)
                    ::kill(::getpid(), SIGKILL);
            };
            ManualBackup backup(g, ports);
            backup.pauseScale = 0;
            backup.run();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    const auto archives = [&tmp] { return velorin::testing::ArchivesUnder(tmp.path()); };
    // Without this, the later check for no archives could pass because none had been written.
    ASSERT_EQ(archives().size(), 1) << "the archive was finished before the kill";
    EXPECT_FALSE(QFileInfo::exists(usb + QStringLiteral("/Logbook.zip")));

    const velorin::testing::NextStart next = velorin::testing::StartAfterAKill(
        tmp, databases, [&usb](Globals &g) { g.Backups.chooseLogManualFolder(usb); });
    ASSERT_TRUE(next.prep.ok) << next.prep.error.toStdString();
    EXPECT_EQ(archives(), QStringList());
    EXPECT_EQ(BackupWorkFolders(tmp.path()), QStringList());
    EXPECT_EQ(next.logbook, logbook);
    // The clearing up must take the archive alone and leave the logbook's contact in place.
    velorin::testing::ExpectLogbookAsItWas(logbook);
}
