/*
 * Checks backups from end to end: real SQLite files go into a zip archive, come out again and are
 * compared by their rows. BackupFixture provides the two folders and remembers what each database
 * was given, while unzip() and query() read the results without the code under test. Around the
 * plain case stand the ones that could lose a log: a crashed writer, a killed or cancelled backup,
 * rows still in a write-ahead log, and an archive that cannot reach its place. In these an earlier
 * archive or the new one must survive, and work files must not pile up.
 */
#include "main/core/zipbackup.h"

#include "main/core/backupstate.h"
#include "main/core/workfiles.h"

#include "testsupport/beforefork.h"
#include "testsupport/crashedwriter.h"
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace velorin;

namespace {

// The seed makes a failure repeatable, and random bytes hardly compress, so the archives stay
// about as large as their input.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (char &c : data)
        c = static_cast<char>(gen.bounded(256));
    return data;
}

// Every entry of an archive by name.
std::map<QString, QByteArray> unzip(const QString &path)
{
    // An archive that cannot be opened gives an empty map, which the callers notice by its size or
    // by a missing name.
    std::map<QString, QByteArray> files;
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!za)
        return files;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, i, 0, &st);
        // The size in the entry's record is the unpacked one, so a single read fills the buffer.
        QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_file_t *f = zip_fopen_index(za, i, 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        files[QString::fromUtf8(st.name)] = data;
    }
    zip_close(za);
    return files;
}

QStringList leftovers(const QString &folder)
{
    // QDir passes over dot files unless asked for hidden ones, and an unfinished archive might be
    // such a file.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part"));
}

// Runs one query on a database file: the first column of every row.
QVariantList query(const QString &path, const QString &sql)
{
    // Qt keeps connections in one table by name, so each call takes a new name and cannot replace
    // one in use.
    static int n = 0;
    const QString name = QStringLiteral("zip-test-%1").arg(++n);
    QVariantList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A file that does not open and a statement that fails both give an empty list, the same
        // as a query without rows.
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    rows << q.value(0);
            q.finish();
            db.close();
        }
    }
    // Outside the block above, because the handle and the query must be gone before the connection
    // is removed.
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// A database of one table whose single row holds random bytes (none for 0).
void writeDatabase(const QString &path, const QByteArray &blob)
{
    query(path, QStringLiteral("CREATE TABLE t (b BLOB)"));
    if (!blob.isEmpty()) {
        const QString name = QStringLiteral("zip-fill");
        {
            // Needs a connection of its own, as query() takes plain SQL and cannot bind the blob.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO t VALUES (?)"));
            q.addBindValue(blob);
            q.exec();
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

// A temporary folder with the databases on one side and the archives on the other. The folder must
// stay the first member: members are initialized in the order of declaration, and the two paths
// are made inside it.
struct BackupFixture
{
    velorin::testing::TempFolder folder;
    QString databases = folder.makeFolder(QStringLiteral("Databases"));
    QString backup = folder.makeFolder(QStringLiteral("backup"));
    // The blob given to each database, by file name, to compare with what the archive gives back.
    std::map<QString, QByteArray> written;

    void write(const QString &name, int size, quint32 seed)
    {
        written[name] = randomBytes(size, seed);
        writeDatabase(databases + QLatin1Char('/') + name, written[name]);
    }

    // The rows of one database of an archive, as they come back.
    QVariantList restored(const std::map<QString, QByteArray> &files, const QString &name,
                          const QString &sql = QStringLiteral("SELECT b FROM t"))
    {
        // SQLite needs a file, so the entry is written out first, under a prefix that keeps it
        // apart from the original. A name missing from the archive throws in at() and so fails the
        // test.
        const QString file = QStringLiteral("restored-") + name;
        folder.writeFile(file, files.at(name));
        return query(folder.file(file), sql);
    }
};

} // namespace

TEST(BackupNames, BothWaysAlsoWithTwoDots)
{
    const struct
    {
        const char *logbook, *archive;
    } cases[] = {{"Logbook.db", "Logbook.zip"},
                 {"My.Log.db", "My.Log.zip"},
                 {"/data/Databases/Contest 2026.db", "Contest 2026.zip"}};
    for (const auto &c : cases) {
        EXPECT_EQ(BackupArchiveName(QLatin1String(c.logbook)), QLatin1String(c.archive));
        // The way back gives a bare file name, since the archive's name says nothing about the
        // folder of the databases. Only the last extension changes, so "My.Log.zip" leads to
        // "My.Log.db" and not to "My.db".
        EXPECT_EQ(LogbookFileForArchive(QStringLiteral("/backup/") + QLatin1String(c.archive)),
                  QFileInfo(QLatin1String(c.logbook)).fileName());
    }
    // A logbook without an extension keeps its whole name.
    EXPECT_EQ(BackupArchiveName(QStringLiteral("/d/Logbook")), QStringLiteral("Logbook.zip"));
    // The flag limits the backup to the logbook itself; without it four further databases join.
    EXPECT_EQ(BackupItems(QStringLiteral("My.Log.db"), true).size(), 1);
    EXPECT_EQ(BackupItems(QStringLiteral("My.Log.db"), false).size(), 5);
}

// Four of the five databases exist. The fifth is listed as skipped and the backup still succeeds,
// so a missing side database is no failure, unlike a missing logbook.
TEST(WriteBackupArchive, HoldsEveryDatabaseAsStored)
{
    BackupFixture f;
    f.write(QStringLiteral("My.Log.db"), 300000, 1);
    f.write(QStringLiteral("SpotList.db"), 5000, 2);
    f.write(QStringLiteral("bandplan.db"), 70000, 3); // other letter case on disk
    f.write(QStringLiteral("Antennas.db"), 0, 4);
    const QString archive = f.backup + QStringLiteral("/My.Log.zip");
    const auto items = BackupItems(LogbookFileForArchive(archive), false);

    std::vector<double> seen;
    // Returning true lets the backup go on; a false would cancel it.
    const BackupResult r = WriteBackupArchive(archive, f.databases, items, [&](double fraction) {
        seen.push_back(fraction);
        return true;
    });
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.skipped, QStringList{QStringLiteral("SpotterDistance.db")});
    EXPECT_FALSE(seen.empty());
    const auto files = unzip(archive);
    EXPECT_EQ(files.size(), 4u);
    // Rows are compared and not file bytes, since what counts is the content that comes back. The
    // lookup by name also shows that the entry keeps the spelling found on disk, "bandplan.db".
    for (const auto &[name, data] : f.written)
        EXPECT_EQ(f.restored(files, name),
                  data.isEmpty() ? QVariantList{} : QVariantList{QVariant(data)})
            << name.toStdString();
    EXPECT_TRUE(leftovers(f.backup).isEmpty());

    const BackupResult silent =
        WriteBackupArchive(archive, f.databases, BackupItems(QStringLiteral("My.Log.db"), true));
    ASSERT_TRUE(silent.ok());
    // The second archive replaces the first: one entry is left, not the four from before.
    EXPECT_EQ(unzip(archive).size(), 1u);
}

TEST(WriteBackupArchive, LogbookLeftByACrashedWriterIsBackedUpAsCommitted)
{
    BackupFixture f;
    f.write(QStringLiteral("Logbook.db"), 1000, 5);
    const QString logbook = f.databases + QStringLiteral("/Logbook.db");
    const QString live = f.folder.file(QStringLiteral("live.db"));
    // The copy holds the committed state, from which the helper then builds the logbook as a
    // crashed writer would leave it.
    ASSERT_TRUE(QFile::copy(logbook, live));
    ASSERT_TRUE(velorin::testing::CopyAsCrashedWriter(live, logbook));
    // Guards the setup: if the two files were equal, the checks below would pass without proving
    // anything.
    ASSERT_NE(f.folder.readFile(QStringLiteral("Databases/Logbook.db")),
              f.folder.readFile(QStringLiteral("live.db")))
        << "pages of the unfinished transaction are in the file";

    const QString archive = f.backup + QStringLiteral("/Logbook.zip");
    const BackupResult r =
        WriteBackupArchive(archive, f.databases, BackupItems(QStringLiteral("Logbook.db"), true));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const auto files = unzip(archive);
    // A copy of the bare file could mix pages of the unfinished transaction with committed ones,
    // which this check would report.
    EXPECT_EQ(
        f.restored(files, QStringLiteral("Logbook.db"), QStringLiteral("PRAGMA integrity_check")),
        QVariantList{QStringLiteral("ok")});
    EXPECT_EQ(f.restored(files, QStringLiteral("Logbook.db")),
              QVariantList{QVariant(f.written[QStringLiteral("Logbook.db")])});
    // The table of the unfinished transaction must be gone, as if the write had never begun.
    EXPECT_TRUE(f.restored(files, QStringLiteral("Logbook.db"),
                           QStringLiteral("SELECT name FROM sqlite_master WHERE name = "
                                          "'crash_filler'"))
                    .isEmpty());
}

// The archive holds the log: the user's alone, whatever the umask.
TEST(WriteBackupArchive, ArchiveIsTheUsersAlone)
{
    BackupFixture f;
    f.write(QStringLiteral("Logbook.db"), 100, 6);
    const QString archive = f.backup + QStringLiteral("/Logbook.zip");
    // The umask belongs to the whole process, so the old one is put back for the tests that
    // follow.
    const mode_t before = ::umask(022);
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        ::umask(mask);
        ASSERT_TRUE(WriteBackupArchive(archive, f.databases,
                                       BackupItems(QStringLiteral("Logbook.db"), true))
                        .ok());
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(archive).constData(), &st), 0);
        // The mask strips the file type and leaves the permission bits. With umask 022 an ordinary
        // new file would be 0644, readable by others, so 0600 has to be set by the backup itself.
        EXPECT_EQ(st.st_mode & 0777, mode_t(0600)) << std::oct << mask;
    }
    ::umask(before);
}

// A backup killed while it writes leaves its unfinished archive beside the
// target and an empty work folder beside the databases: never a copy of the
// logbook (nor one in /tmp: the work folder is the copies' place). The next
// start's sweep clears both
// and the earlier archive stays as it was.
TEST(WriteBackupArchive, AKilledBackupLeavesNoCopyOfTheLogbook)
{
    BackupFixture f;
    // Large enough to have the progress reported on the way, so the kill comes while the archive
    // is still being written.
    f.write(QStringLiteral("Logbook.db"), 3000000, 21);
    f.write(QStringLiteral("SpotList.db"), 2000000, 22);
    const QString archive = f.backup + QStringLiteral("/Logbook.zip");
    const QByteArray earlier("an earlier archive");
    f.folder.writeFile(QStringLiteral("backup/Logbook.zip"), earlier);
    // The check below forks, and just the calling thread lives on in the child, so pool threads
    // should be gone before.
    velorin::testing::EmptyThreadPoolBeforeFork();
    EXPECT_EXIT(
        {
            WriteBackupArchive(archive, f.databases,
                               BackupItems(QStringLiteral("Logbook.db"), false),
                               [](double fraction) {
                                   // SIGKILL cannot be caught and runs no destructors, so whatever
                                   // is on disk at this moment stays there. Should the progress
                                   // never pass 0.3, the child exits normally and the check fails.
                                   if (fraction > 0.3)
                                       ::kill(::getpid(), SIGKILL);
                                   return true;
                               });
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    EXPECT_EQ(f.folder.readFile(QStringLiteral("backup/Logbook.zip")), earlier);
    EXPECT_FALSE(leftovers(f.backup).isEmpty()) << "the unfinished archive, beside its target";
    const QStringList work =
        QDir(f.databases)
            .entryList({QStringLiteral(".velorin-work-backup-*")}, QDir::Dirs | QDir::Hidden);
    // Exactly one work folder must be there; first() below relies on it, and its name is compared
    // with what the sweep removes.
    ASSERT_EQ(work.size(), 1);
    EXPECT_TRUE(QDir(f.databases + QLatin1Char('/') + work.first())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty())
        << "no copy of a database stays behind";
    // The sweep returns the names it removed and looks at one folder per call, so both places are
    // swept.
    EXPECT_FALSE(RemoveStaleWorkFiles(f.backup).isEmpty());
    EXPECT_EQ(RemoveStaleWorkFiles(f.databases), work);
    EXPECT_TRUE(leftovers(f.backup).isEmpty());
    EXPECT_TRUE(QDir(f.databases)
                    .entryList({QStringLiteral(".velorin-work-*")}, QDir::Dirs | QDir::Hidden)
                    .isEmpty());
    // The operator's own files of the same folders stay.
    EXPECT_EQ(f.folder.readFile(QStringLiteral("backup/Logbook.zip")), earlier);
    EXPECT_TRUE(QFileInfo::exists(f.databases + QStringLiteral("/Logbook.db")));
}

TEST(WriteBackupArchive, CancelHalfWayKeepsTheEarlierArchive)
{
    BackupFixture f;
    f.write(QStringLiteral("Logbook.db"), 2000000, 7);
    f.write(QStringLiteral("SpotList.db"), 2000000, 8);
    const QString archive = f.backup + QStringLiteral("/Logbook.zip");
    const QByteArray earlier("an earlier archive");
    f.folder.writeFile(QStringLiteral("backup/Logbook.zip"), earlier);

    // The callback refuses as soon as the progress reaches 0.4, after part of the data has been
    // written. The new archive must then vanish and the earlier one keep its bytes.
    const BackupResult r =
        WriteBackupArchive(archive, f.databases, BackupItems(QStringLiteral("Logbook.db"), false),
                           [](double fraction) { return fraction < 0.4; });
    EXPECT_EQ(r.stage, BackupResult::Stage::Cancelled);
    // The user chose to cancel, so there is nothing to report.
    EXPECT_TRUE(BackupFailureMessage(r, archive, f.databases).isEmpty());
    EXPECT_EQ(f.folder.readFile(QStringLiteral("backup/Logbook.zip")), earlier);
    EXPECT_TRUE(leftovers(f.backup).isEmpty());
}

TEST(WriteBackupArchive, FailuresGiveTheirMessageAndTouchNothing)
{
    BackupFixture f;
    f.write(QStringLiteral("Logbook.db"), 1000, 9);
    const QByteArray earlier("kept");
    f.folder.writeFile(QStringLiteral("backup/My.zip"), earlier);

    // The logbook named by the archive is missing.
    const QString archive = f.backup + QStringLiteral("/My.zip");
    // "My.zip" leads to "My.db", which was not written. The logbook is required, so this is an
    // error of the compress stage and not a skipped file.
    BackupResult r =
        WriteBackupArchive(archive, f.databases, BackupItems(LogbookFileForArchive(archive), true));
    EXPECT_EQ(r.stage, BackupResult::Stage::Compress);
    EXPECT_TRUE(
        BackupFailureMessage(r, archive, f.databases)
            .startsWith(QStringLiteral("Your back up failed while zipping the files.\r\n\r\n"
                                       "Error in: 3 ") +
                        archive));
    // The earlier archive keeps its content although the new one was meant for the same name.
    EXPECT_EQ(f.folder.readFile(QStringLiteral("backup/My.zip")), earlier);

    // A folder that does not exist.
    const QString nowhere = f.folder.file(QStringLiteral("no/such/Logbook.zip"));
    r = WriteBackupArchive(nowhere, f.databases, BackupItems(QStringLiteral("Logbook.db"), true));
    EXPECT_EQ(r.stage, BackupResult::Stage::ArchivePath);
    EXPECT_TRUE(BackupFailureMessage(r, nowhere, f.databases)
                    .startsWith(QStringLiteral("Log back up failed to find the back up path.")));

    // A read-only folder (root may write anywhere, so only for other users).
    if (geteuid() != 0) {
        const QString locked = f.folder.makeFolder(QStringLiteral("locked"));
        // The folder can be read and entered, but nothing can be created in it, so the backup
        // fails before it packs anything.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        const QString target = locked + QStringLiteral("/Logbook.zip");
        r = WriteBackupArchive(target, f.databases,
                               BackupItems(QStringLiteral("Logbook.db"), true));
        EXPECT_EQ(r.stage, BackupResult::Stage::Prepare);
        EXPECT_TRUE(
            BackupFailureMessage(r, target, f.databases)
                .startsWith(QStringLiteral("Your back up failed preparing to zip the file.")));
        EXPECT_FALSE(QFileInfo::exists(target));
        // Write permission comes back so that the temporary folder can be cleared at the end.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// The count lives with the caller and is raised through the reference on each contact. Types 2, 3
// and 4 fall due at the first, tenth and hundredth contact, while 0 and 1 do not ask at all.
TEST(CountContactForBackup, OfferDueByType)
{
    const struct
    {
        qint32 type;
        int dueAt; // 0: never within 150 contacts
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 10}, {4, 100}};
    for (const auto &c : cases) {
        qint16 counter = 0;
        int firstDue = 0;
        // Stops at the first offer, so the contact number kept is the earliest one due.
        for (int contact = 1; contact <= 150 && !firstDue; ++contact)
            if (CountContactForBackup(counter, c.type))
                firstDue = contact;
        EXPECT_EQ(firstDue, c.dueAt) << "type " << c.type;
    }
    // After a declined offer the caller resets the counter: the next one is ten later.
    qint16 counter = 0;
    // With a reset after each offer, 25 contacts give offers at 10 and 20; the last five are not
    // enough for a third.
    int offers = 0;
    for (int contact = 1; contact <= 25; ++contact)
        if (CountContactForBackup(counter, 3)) {
            ++offers;
            counter = 0;
        }
    EXPECT_EQ(offers, 2);
}

// In this mode SQLite puts committed rows in a file beside the database first. A backup that read
// the main file alone would miss them.
TEST(WriteBackupArchive, CommittedRowsInAWriteAheadLogAreBackedUp)
{
    velorin::testing::TempFolder folder;
    const QString databases = folder.makeFolder(QStringLiteral("Databases"));
    const QString logbook = databases + QStringLiteral("/Logbook.db");
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wal"));
        db.setDatabaseName(logbook);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        // Without automatic checkpoints the rows stay in the log file and are not moved into the
        // database behind the test's back.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE MainLog (call TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO MainLog VALUES ('K1ABC'), ('DL1XYZ')")));
        // Confirms that the log file is there. Closing the last connection would normally fold it
        // into the database and delete it, so the backup has to run before the close below.
        ASSERT_TRUE(QFileInfo::exists(logbook + QStringLiteral("-wal")));

        // The program keeps its connection open while the backup runs.
        const QString archive = folder.file(QStringLiteral("Logbook.zip"));
        const BackupResult r =
            WriteBackupArchive(archive, databases, BackupItems(QStringLiteral("Logbook.db"), true));
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        folder.writeFile(QStringLiteral("restored.db"),
                         unzip(archive).at(QStringLiteral("Logbook.db")));
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wal"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("restored"));
        db.setDatabaseName(folder.file(QStringLiteral("restored.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM MainLog")) && q.next());
        // Both rows must be in the single file from the archive, which has no log file beside it.
        EXPECT_EQ(q.value(0).toInt(), 2);
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("restored"));
}

// An archive that cannot reach its place is kept under a name of its own
// beside it when only the place is taken, and in its work folder under the
// kept name when its folder takes nothing: the next start's sweep leaves
// both, and still clears a work folder without a kept archive.
TEST(KeepUnplacedArchive, WhatTheMessageNamesOutlivesTheSweep)
{
    velorin::testing::TempFolder tmp;
    // Builds a finished archive waiting in its work folder. It checks with EXPECT, since ASSERT
    // returns without a value and cannot be used in a function that returns a path.
    const auto staged = [&tmp](QTemporaryDir &work) {
        EXPECT_TRUE(work.isValid());
        const QString staging = work.filePath(QStringLiteral("Logbook.zip"));
        QFile f(staging);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("archive");
        return staging;
    };
    // The place taken by a folder with something in it.
    tmp.writeFile(QStringLiteral("Logbook.zip/inside"), "x");
    // A folder with content cannot be replaced by renaming a file onto it, so the archive has to
    // settle for a name beside it.
    QTemporaryDir first(WorkFolderTemplate(tmp.path(), QStringLiteral("placing")));
    const QString beside =
        KeepUnplacedArchive(first, staged(first), tmp.file(QStringLiteral("Logbook.zip")));
    EXPECT_TRUE(QFileInfo(beside).fileName().startsWith(QStringLiteral("Logbook.kept-")))
        << beside.toStdString();
    EXPECT_EQ(QFileInfo(beside).absolutePath(), tmp.path());
    // Once the archive has moved out, its work folder has no more use and is removed.
    EXPECT_FALSE(QFileInfo::exists(first.path()));

    // A folder that is not there takes nothing.
    QTemporaryDir second(WorkFolderTemplate(tmp.path(), QStringLiteral("placing")));
    const QString staging = staged(second);
    const QString inWork =
        KeepUnplacedArchive(second, staging, tmp.file(QStringLiteral("gone/Logbook.zip")));
    // The new name inside the work folder is what tells the sweep to spare it; an archive under
    // its plain staging name is cleared.
    EXPECT_EQ(inWork, KeptArchivePath(staging));
    EXPECT_EQ(QFileInfo(inWork).fileName(), QStringLiteral("Logbook.kept.zip"));
    QTemporaryDir killed(WorkFolderTemplate(tmp.path(), QStringLiteral("placing")));
    staged(killed);
    // Leaves the folder on disk as a killed program would, so that the sweep is what has to remove
    // it.
    killed.setAutoRemove(false);

    // The list must name this one folder alone, which shows that the work folder with the kept
    // archive was passed over.
    EXPECT_EQ(RemoveStaleWorkFiles(tmp.path()), QStringList{QFileInfo(killed.path()).fileName()});
    for (const QString &kept : {beside, inWork}) {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << kept.toStdString();
        // The content counts too: the paths shown to the user must still lead to the whole
        // archive.
        EXPECT_EQ(f.readAll(), QByteArray("archive"));
    }
}
