/*
 * Runs whole backups on small SQLite files in a temporary folder, with callbacks that record the
 * questions, warnings and upload offers in place of windows. The Fixture's backup() and offer()
 * start a backup, turn the event loop until the end callback has reported, and return its result.
 * The tests then compare the archive's entries, the recorded texts and the backup state held in
 * Globals. Tests of two overlapping backups start them directly, because the helpers return only
 * after the end or a timeout.
 */
#include "main/core/widgets/backupdialog.h"

#include "main/core/globals.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/widgets/tests/backupfiles.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <zip.h>

using namespace velorin;

namespace {

using velorin::testing::ArchiveEntries;
using velorin::testing::MakeDatabase;

// Compared with the recorded warnings as a whole, so a change of wording in the program has to be
// made here too.
const QString kStillRunning =
    QStringLiteral("A backup is still running: this backup was not made.");

// The callbacks in ui capture this, so a Fixture must stay where it was built and outlive any
// backup started with it.
struct Fixture
{
    // Declared first and so destroyed last: the folder is still there while the Globals are taken
    // down.
    velorin::testing::TempFolder folder;
    Globals g;
    BackupSettings settings;
    BackupUi ui;
    QStringList questions, warnings, uploads;
    BackupEnd ended; // the last backup's end as its caller heard it
    // Read at each question, so a test may change it after construction.
    bool answer = true;

    Fixture()
    {
        g.DataPath = folder.path();
        folder.makeFolder(QStringLiteral("Databases"));
        // Five databases in all, the logbook and four support ones: a full archive has five
        // entries, a logbook-only one has one.
        for (const char *name :
             {"Logbook.db", "SpotList.db", "BandPlan.db", "Antennas.db", "SpotterDistance.db"})
            MakeDatabase(folder.file(QStringLiteral("Databases/") + QLatin1String(name)));
        settings.logbookPath = folder.file(QStringLiteral("Databases/Logbook.db"));
        ui.pauseScale = 0;
        ui.ask = [this](const QString &q) {
            questions << q;
            return answer;
        };
        ui.warn = [this](const QString &w) { warnings << w; };
        ui.offerUpload = [this](const QString &a) { uploads << a; };
    }
    // The Fixture does not make the Backup folder. Tests that start BackupDatabases themselves
    // make it first; those that go through offer() alone leave that to the code they test.
    QString defaultArchive() const { return folder.file(QStringLiteral("Backup/Logbook.zip")); }

    // Runs a backup to its end with the event loop going, as the window does.
    std::optional<bool> backup(bool silent, const QString &archive)
    {
        // Still empty if no end is heard within 20 seconds. An empty optional equals neither true
        // nor false, so the caller's comparison then fails whichever result it expected.
        std::optional<bool> written;
        BackupDatabases(g, nullptr, silent, archive, settings, ui, [&](const BackupEnd &e) {
            written = e.written;
            ended = e;
        });
        QTest::qWaitFor([&] { return written.has_value(); }, 20000);
        return written;
    }
    // Waits as backup() does, but the settings decide where the archive goes and whether a
    // question comes first.
    std::optional<bool> offer()
    {
        std::optional<bool> written;
        OfferLogbookBackup(g, nullptr, settings, ui, [&](const BackupEnd &e) {
            written = e.written;
            ended = e;
        });
        QTest::qWaitFor([&] { return written.has_value(); }, 20000);
        return written;
    }
};

} // namespace

TEST(OfferLogbookBackup, InteractiveAsksAndKeepsAllDatabases)
{
    Fixture f;
    // Contacts are counted first so that the zero expected below shows a reset and not just a
    // fresh counter.
    for (int i = 0; i < 10; ++i)
        f.g.Backups.countContact(0);
    EXPECT_EQ(f.offer(), true);
    EXPECT_EQ(f.questions, QStringList{QStringLiteral("Back up logbook and support databases to ") +
                                       f.defaultArchive()});
    // ArchiveEntries sorts the names, so this is alphabetical order, not the order in which the
    // databases were made or packed.
    EXPECT_EQ(ArchiveEntries(f.defaultArchive()),
              QStringList({"Antennas.db", "BandPlan.db", "Logbook.db", "SpotList.db",
                           "SpotterDistance.db"}));
    EXPECT_EQ(f.g.Backups.counter(), 0);
    EXPECT_TRUE(f.uploads.isEmpty());
    EXPECT_FALSE(f.g.Backups.inProgress());
}

// The trace names the logbook it added and where the archive went; the
// support databases are added without a line of their own.
TEST(OfferLogbookBackup, TheTraceNamesTheLogbookAddedAndTheArchive)
{
    // Declared ahead of the Fixture, so that it captures from before the first step to after the
    // last.
    const velorin::testing::TraceCapture trace;
    Fixture f;
    EXPECT_EQ(f.offer(), true);
    EXPECT_EQ(ArchiveEntries(f.defaultArchive()).size(), 5);
    // The whole list is compared, so an extra line with either beginning, for a support database
    // say, fails the test as well.
    EXPECT_EQ(trace.linesStartingWith(
                  {QLatin1String("Log to zip: "), QLatin1String("Backed up files to ")}),
              QStringList({QStringLiteral("Log to zip: Logbook.db"),
                           QStringLiteral("Backed up files to ") + f.defaultArchive()}));
}

// The periodic backup into the data folder's own backup folder, named by a
// new installation's settings before it exists.
TEST(OfferLogbookBackup, MakesTheDataFoldersOwnBackupFolder)
{
    Fixture f;
    // With 2 the offer asks nothing and packs the logbook alone, hence the single entry expected
    // below.
    f.settings.autoPrompt = 2;
    f.settings.autoPath = f.folder.file(QStringLiteral("Backup"));
    EXPECT_EQ(f.offer(), true);
    EXPECT_TRUE(f.warnings.isEmpty());
    EXPECT_EQ(ArchiveEntries(f.defaultArchive()), QStringList{QStringLiteral("Logbook.db")});
}

// The offer is busy from its start, the question under the normal pointer,
// and gives the pointer back whatever the answer.
TEST(OfferLogbookBackup, BusyFromTheStartWithTheQuestionUnderTheNormalPointer)
{
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "Yes" : "No");
        Fixture f;
        f.answer = answer;
        // Empty when no override pointer was up at the question, which is a different failure from
        // a pointer of the wrong shape.
        std::optional<Qt::CursorShape> atQuestion;
        // Takes the place of the Fixture's recorder, so f.questions stays empty in this test.
        f.ui.ask = [&](const QString &) {
            if (const QCursor *c = QApplication::overrideCursor())
                atQuestion = c->shape();
            return answer;
        };
        EXPECT_EQ(f.offer(), answer);
        EXPECT_EQ(atQuestion, Qt::ArrowCursor) << "no busy pointer was up before the question";
        // Qt stacks override pointers and returns null only when each one set has been restored.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Two offers on one Fixture. The declined one writes nothing yet still sets the counter back to
// zero. The silent one writes its archive although answer is still false, since it never asks.
TEST(OfferLogbookBackup, DeclinedOrSilent)
{
    Fixture f;
    f.answer = false;
    for (int i = 0; i < 3; ++i)
        f.g.Backups.countContact(0);
    EXPECT_EQ(f.offer(), false);
    EXPECT_EQ(f.g.Backups.counter(), 0);
    EXPECT_FALSE(QFileInfo::exists(f.defaultArchive()));

    f.questions.clear();
    f.settings.autoPrompt = 2;
    f.settings.autoPath = f.folder.makeFolder(QStringLiteral("elsewhere"));
    // Both switches are on, and the upload is then offered with the path of the archive just
    // written.
    f.settings.siteInUse = f.settings.askToUpload = true;
    EXPECT_EQ(f.offer(), true);
    EXPECT_TRUE(f.questions.isEmpty());
    const QString archive = f.settings.autoPath + QStringLiteral("/Logbook.zip");
    EXPECT_EQ(ArchiveEntries(archive), QStringList{QStringLiteral("Logbook.db")});
    EXPECT_EQ(f.uploads, QStringList{archive});
}

// The logbook in use kept in a folder of the operator's is the one backed up,
// not a file of its name in the Databases folder (a first start's empty
// logbook, say), nor is the backup told as made without it.
TEST(BackupDatabases, TheLogbookInUseIsBackedUpWhereverItIsKept)
{
    Fixture f;
    const QString inUse = f.folder.file(QStringLiteral("Logs/Logbook.db"));
    f.folder.makeFolder(QStringLiteral("Logs"));
    MakeDatabase(inUse);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), inUse);
        db.setDatabaseName(inUse);
        ASSERT_TRUE(db.open());
        // MakeDatabase gives both logbooks a table t. Only the one in use gets contacts, which
        // tells at the end which of the two was packed.
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE contacts (call)")));
        db.close();
    }
    // Comes after the block has destroyed db: Qt wants no QSqlDatabase object left on a connection
    // that is being removed.
    QSqlDatabase::removeDatabase(inUse);
    f.g.Log.setPath(inUse);
    f.settings.logbookPath = inUse;
    EXPECT_EQ(f.offer(), true);
    // Two files named Logbook.db exist by now, and exactly one may be in the archive.
    EXPECT_EQ(ArchiveEntries(f.defaultArchive()).count(QStringLiteral("Logbook.db")), 1);

    // The archive's logbook, unpacked: the one in use, with its table.
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(f.defaultArchive()).constData(), ZIP_RDONLY, &error);
    ASSERT_TRUE(za);
    QByteArray bytes;
    // If the entry does not open, bytes stays empty. SQLite takes an empty file for a database
    // without tables, so the last check fails.
    if (zip_file_t *entry = zip_fopen(za, "Logbook.db", 0)) {
        char buffer[4096];
        // zip_fread returns 0 at the end of the entry and -1 on an error; either ends the loop.
        for (zip_int64_t n; (n = zip_fread(entry, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, qsizetype(n));
        zip_fclose(entry);
    }
    zip_close(za);
    const QString unpacked = f.folder.file(QStringLiteral("unpacked.db"));
    f.folder.writeFile(QStringLiteral("unpacked.db"), bytes);
    QStringList tables;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), unpacked);
        db.setDatabaseName(unpacked);
        ASSERT_TRUE(db.open());
        tables = db.tables();
        db.close();
    }
    QSqlDatabase::removeDatabase(unpacked);
    EXPECT_TRUE(tables.contains(QStringLiteral("contacts"))) << tables.join(u',').toStdString();
}

// Fails in two ways: a file is missing while zipping (error 3), then the backup path itself is
// missing (error 1). The warnings add up, so the second failure's is at index 1.
TEST(BackupDatabases, FailureWarnsAndKeepsTheEarlierArchive)
{
    Fixture f;
    f.folder.makeFolder(QStringLiteral("Backup"));
    f.folder.writeFile(QStringLiteral("Backup/Other.zip"), "earlier");
    // The archive names a logbook that is not there.
    EXPECT_EQ(f.backup(false, f.folder.file(QStringLiteral("Backup/Other.zip"))), false);
    // Has to be an assertion, because the next check reads the first element.
    ASSERT_EQ(f.warnings.size(), 1);
    EXPECT_TRUE(
        f.warnings[0].startsWith(QStringLiteral("Your back up failed while zipping the files.")));
    // The earlier content is no ZIP archive at all, so any rewriting of the file would show.
    EXPECT_EQ(f.folder.readFile(QStringLiteral("Backup/Other.zip")), QByteArray("earlier"));
    // The caller hears the failure's number, the archive and the reason.
    EXPECT_EQ(f.ended.errorNumber, 3);
    EXPECT_EQ(f.ended.errorSource, f.folder.file(QStringLiteral("Backup/Other.zip")));
    EXPECT_TRUE(f.ended.errorDescription.startsWith(QStringLiteral("File not found: ")))
        << f.ended.errorDescription.toStdString();

    f.settings.autoPath = f.folder.file(QStringLiteral("missing/folder"));
    f.settings.autoPrompt = 2;
    EXPECT_EQ(f.offer(), false);
    ASSERT_EQ(f.warnings.size(), 2);
    EXPECT_TRUE(
        f.warnings[1].startsWith(QStringLiteral("Log back up failed to find the back up path.")));
    EXPECT_EQ(f.ended.errorNumber, 1);
}

TEST(BackupDatabases, SecondBackupWhileOneWaitsIsRefused)
{
    Fixture f;
    f.folder.makeFolder(QStringLiteral("Backup"));
    f.ui.pauseScale = 0.01; // the dialog's pauses: the window takes input meanwhile
    std::optional<bool> first, second;
    BackupDatabases(f.g, nullptr, false, f.defaultArchive(), f.settings, f.ui,
                    [&first](const BackupEnd &e) { first = e.written; });
    EXPECT_TRUE(f.g.Backups.inProgress());
    // The dialog leaves room for its whole title beside the frame's buttons.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(w)) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Backing up Databases"));
            // The title is measured in the title bar's own font and 150 pixels are added: a title
            // 140 wide needs a dialog of at least 290.
            EXPECT_GE(dialog->width(), QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                                               .horizontalAdvance(dialog->windowTitle()) +
                                           150);
        }
    BackupDatabases(f.g, nullptr, true, f.defaultArchive(), f.settings, f.ui,
                    [&second](const BackupEnd &e) { second = e.written; });
    // No event loop turn lies between the call and this check, so the refusal must be reported
    // before BackupDatabases returns.
    ASSERT_EQ(second, false); // refused at once
    // The second backup was a silent one, yet its refusal is still told to the operator.
    EXPECT_EQ(f.warnings, QStringList{kStillRunning});
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 20000));
    EXPECT_TRUE(*first);
    EXPECT_FALSE(f.g.Backups.inProgress());
    EXPECT_EQ(ArchiveEntries(f.defaultArchive()).size(), 5);
}

// The periodic offer answered Yes, or a silent one, while another backup is
// being written: the operator hears that none was made.
TEST(OfferLogbookBackup, WhileABackupRunsSaysNoneWasMade)
{
    for (const qint32 prompt : {1, 2}) {
        SCOPED_TRACE(prompt);
        Fixture f;
        f.folder.makeFolder(QStringLiteral("Backup"));
        f.ui.pauseScale = 0.01;
        std::optional<bool> first, second;
        BackupDatabases(f.g, nullptr, false, f.defaultArchive(), f.settings, f.ui,
                        [&first](const BackupEnd &e) { first = e.written; });
        f.settings.autoPrompt = prompt;
        OfferLogbookBackup(f.g, nullptr, f.settings, f.ui,
                           [&second](const BackupEnd &e) { second = e.written; });
        EXPECT_EQ(second, false);
        EXPECT_EQ(f.warnings, QStringList{kStillRunning});
        EXPECT_EQ(f.g.Backups.counter(), 0);
        // The first backup's callback refers to this pass's locals, so the pass must not end
        // before it has run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 20000));
        EXPECT_TRUE(*first);
    }
}

TEST(BackupDatabases, CancelLeavesTheEarlierArchive)
{
    Fixture f;
    f.folder.makeFolder(QStringLiteral("Backup"));
    f.folder.writeFile(QStringLiteral("Backup/Logbook.zip"), "earlier");
    // Queued before the backup starts, and run once the event loop turns inside backup(). If it
    // found no dialog it would cancel nothing, and the check for false would fail.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QProgressDialog *>(w))
                dialog->cancel();
    });
    EXPECT_EQ(f.backup(false, f.defaultArchive()), false);
    // A cancelled backup reports false like a failed one, but without a warning.
    EXPECT_TRUE(f.warnings.isEmpty());
    EXPECT_EQ(f.folder.readFile(QStringLiteral("Backup/Logbook.zip")), QByteArray("earlier"));
}
