#include "main/core/dbconnection.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/zipbackup.h"
#include "main/logbook/databaseprep.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "testsupport/beforefork.h"
#include "testsupport/crashedwriter.h"
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velorin;
using velorin::testing::Exec;
using velorin::testing::Scalar;

namespace {

// Each test gets a new fixture object, so nothing carries over between tests. Within one test, a
// second run() sees the data folder, the globals and the warnings as the first left them.
class Prep : public ::testing::Test
{
protected:
    // Only the paths are set here: the data folder exists but has no Databases folder in it, and
    // the three database files named are not made. A test that wants a file there before the first
    // start creates the folder itself. The world facts path and the settings store are also left
    // for the tests that need them.
    void SetUp() override
    {
        shipped = dir.makeFolder(QStringLiteral("program/Databases"));
        // A small stand-in for the shipped band plan.
        ASSERT_TRUE(
            velorin::testing::WriteBandPlanStandIn(shipped + QStringLiteral("/BandPlan.db")));
        g.DataPath = dir.makeFolder(QStringLiteral("data"));
        const QString db = g.DataPath + QStringLiteral("/Databases/");
        g.BandPlanDb = db + QStringLiteral("BandPlan.db");
        g.SpotListDb = db + QStringLiteral("SpotList.db");
        g.AntennasDb = db + QStringLiteral("Antennas.db");
        g.Log.setLogName(QStringLiteral("Main"));
    }

    // Plays one program start. The default stands for a run that did not end cleanly, so a plain
    // run() has the databases read through in full; run(true) takes the quicker way that only
    // opens them.
    DatabasePrepResult run(bool lastRunEndedCleanly = false)
    {
        DatabasePrepOptions o;
        o.lastRunEndedCleanly = lastRunEndedCleanly;
        o.shippedDatabases = shipped;
        o.programFolder = dir.file(QStringLiteral("program"));
        // Messages are appended and never cleared by a start. A test that counts warnings over
        // several starts has to clear the list in between, or count those of the earlier starts as
        // well.
        o.warn = [this](const QString &m) { warnings << m; };
        return PrepareDatabases(g, o);
    }

    // Declared first and so destroyed last: g and whatever it still holds go before the folder
    // object does.
    velorin::testing::TempFolder dir;
    QString shipped;
    Globals g;
    QStringList warnings;
};

} // namespace

TEST_F(Prep, FreshDataFolderGetsEveryDatabase)
{
    // What is shipped may be anyone's to read; the copies are the user's.
    QFile::setPermissions(shipped + QStringLiteral("/BandPlan.db"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                              QFile::ReadOther);
    const DatabasePrepResult r = run();
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join(QLatin1Char(0x0a)));
    // The list mixes files with the folders Logs, QSL and audio; QFile::exists() answers true for
    // both.
    for (const char *f : {"Databases/Logbook.db", "Databases/BandPlan.db", "Databases/SpotList.db",
                          "Databases/Antennas.db", "Databases/VLLogTemplate.vll",
                          "Databases/LoTWUsers.db", "Logs", "QSL", "audio"})
        EXPECT_TRUE(QFile::exists(g.DataPath + QLatin1Char('/') + QLatin1String(f))) << f;
    EXPECT_EQ(g.Log.path(), g.DataPath + QStringLiteral("/Databases/Logbook.db"));
    EXPECT_TRUE(IsLogbookFile(g.Log.path()));
    // Qt keeps one hex digit each for owner, user, group and other. The mask 0x0777 drops the
    // owner digit, and read plus write for the user alone is 0x0600. Had the band plan's copy
    // taken over the group and other read bits set above, the result would be 0x0644 and the check
    // would fail.
    for (const QString &copy : {g.Log.path(), g.BandPlanDb})
        EXPECT_EQ(QFile::permissions(copy) & 0x0777, QFile::ReadUser | QFile::WriteUser)
            << qPrintable(copy);
    EXPECT_TRUE(r.logCheckPassed);
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    EXPECT_EQ(g.Log.qslSent(), QStringLiteral("N"));
    // Every log name in this list is closed by a bar, the last one too, so a single log gives
    // "Main|" and not "Main".
    EXPECT_EQ(g.Log.allLogSelected(), QStringLiteral("Main|"));
    EXPECT_TRUE(g.NoIgnoredSegments);
    EXPECT_TRUE(g.FactbookMapsMissing);
    EXPECT_EQ(Scalar(g.DataPath + QStringLiteral("/Databases/LoTWUsers.db"),
                     QStringLiteral("SELECT count(*) FROM LoTW"))
                  .toInt(),
              0);
    // A second start finds everything in place and changes no contact.
    ASSERT_TRUE(
        Exec(g.Log.path(),
             {QStringLiteral("INSERT INTO MainLog (log_name, call) VALUES ('Main', 'K1A')")}));
    // The second start counts as one after an unclean end, so the full read of the databases has
    // to pass as well and must still give no warning.
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(Scalar(g.Log.path(), QStringLiteral("SELECT call FROM MainLog")).toString(),
              QStringLiteral("K1A"));
}

// Both files hold the same junk but weigh differently: the logbook ends the start, the spot list
// is only warned of. The spot list is named in the warnings even though the logbook fails, so one
// damaged file does not hide the other.
TEST_F(Prep, DamagedDatabasesAreNamedAndLeftUntouched)
{
    QDir().mkpath(g.DataPath + QStringLiteral("/Databases"));
    const QByteArray junk("This is a text file, not a database. It must stay as it is.");
    dir.writeFile(QStringLiteral("data/Databases/SpotList.db"), junk);
    dir.writeFile(QStringLiteral("data/Databases/Logbook.db"), junk);
    const DatabasePrepResult r = run();
    EXPECT_FALSE(r.ok); // no usable logbook, and the damaged one is not replaced
    EXPECT_EQ(dir.readFile(QStringLiteral("data/Databases/SpotList.db")), junk);
    EXPECT_EQ(dir.readFile(QStringLiteral("data/Databases/Logbook.db")), junk);
    EXPECT_TRUE(warnings.join(QLatin1Char('\n')).contains(g.SpotListDb));
    // The logbook's damage is the reason the start ends: told once, with the
    // file, the reason and that the file is left as it was.
    const QString logbook = g.DataPath + QStringLiteral("/Databases/Logbook.db");
    EXPECT_EQ(warnings.filter(logbook).size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    // value(0) gives an empty string when no warning names the logbook, so the comparison fails in
    // an orderly way where first() on an empty list would not. The size check above does not stop
    // the test.
    EXPECT_EQ(warnings.filter(logbook).value(0), r.error);
    EXPECT_TRUE(r.error.contains(logbook)) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("not a Velorin database")));
    EXPECT_TRUE(r.error.contains(QStringLiteral("left as it is")));
    // No work file may be made out of a spot list that is not a database.
    EXPECT_FALSE(QFile::exists(g.DataPath + QStringLiteral("/Databases/spottemp.db")));
}

// A band plan that cannot be opened ends the start at its own stage, after
// the logbook is in place; the file is left as it was.
TEST_F(Prep, ABandPlanThatCannotBeOpenedEndsTheStartAtItsStage)
{
    // The second case has the right first 16 bytes of an SQLite file and nothing valid behind
    // them. The explicit length of 16 keeps the zero byte that belongs to that signature, which
    // the constructor would otherwise stop at; with 4080 filler bytes the file is 4096 bytes long.
    // It passes a look at the signature and fails only when it is really opened.
    const struct
    {
        const char *name;
        std::optional<QByteArray> contents; // none: neither here nor shipped
        // Whether the file is also named in a warning. With no file at all there is nothing
        // damaged to tell of, and only the result's error names the path.
        bool warned;
    } cases[] = {
        {"text", QByteArray("a band plan typed by hand, not a database"), true},
        {"damaged", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a'), true},
        {"missing", std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins with an empty data folder. With the logbook of the case before still
        // there, the later check that the logbook stages came first would prove nothing.
        QDir(g.DataPath).removeRecursively();
        QDir().mkpath(g.DataPath + QStringLiteral("/Databases"));
        warnings.clear();
        const QString shippedPlan = shipped + QStringLiteral("/BandPlan.db");
        // The shipped plan is moved away for the case without a file, as the start would otherwise
        // copy it and succeed. It is moved back right after the start, before the checks, since
        // the last start of this test needs it.
        const QString aside = shippedPlan + QStringLiteral(".aside");
        if (c.contents)
            dir.writeFile(QStringLiteral("data/Databases/BandPlan.db"), *c.contents);
        else
            ASSERT_TRUE(QFile::rename(shippedPlan, aside));
        const DatabasePrepResult r = run();
        if (!c.contents)
            ASSERT_TRUE(QFile::rename(aside, shippedPlan));
        EXPECT_FALSE(r.ok);
        // The stage number tells where the start stopped. The stage's text says BandPlan.mdb while
        // the error names the real path, which ends in BandPlan.db; both texts are held to
        // exactly.
        EXPECT_EQ(r.stage, 4);
        EXPECT_EQ(r.stageText, QStringLiteral("Open BandPlan.mdb"));
        EXPECT_TRUE(r.error.contains(g.BandPlanDb)) << r.error.toStdString();
        EXPECT_TRUE(IsLogbookFile(g.Log.path())) << "the logbook stages came first";
        EXPECT_EQ(warnings.filter(g.BandPlanDb).size(), c.warned ? 1 : 0)
            << warnings.join(QLatin1Char('\n')).toStdString();
        if (c.contents)
            EXPECT_EQ(dir.readFile(QStringLiteral("data/Databases/BandPlan.db")), *c.contents);
        else
            EXPECT_FALSE(QFile::exists(g.BandPlanDb));
    }
    // With the shipped band plan back the next start goes through.
    QFile::remove(g.BandPlanDb);
    EXPECT_TRUE(run().ok);
}

// The whole logbook is read through only after a run that did not end
// cleanly; after a clean one it is opened, so a large log starts quickly.
TEST_F(Prep, ALogbookDamagedInsideIsCaughtAfterAnUncleanEnd)
{
    QDir().mkpath(g.DataPath + QStringLiteral("/Databases"));
    const QString logbook = g.DataPath + QStringLiteral("/Databases/Logbook.db");
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    {
        // The block closes the connection before the file is opened for raw writing below. Bytes
        // changed under an open connection could be hidden by its page cache or written over
        // again.
        DbConnection c(logbook);
        QSqlDatabase db = c.db();
        // One transaction for all rows; otherwise each of the 3000 inserts would be a commit of
        // its own, with its own wait for the disk.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO MainLog (call, comment) VALUES (?, ?)"));
        // 3000 rows of 200 characters make at least 600,000 bytes, so the middle of the file lies
        // beyond 300,000, far from the header and the schema at the front.
        for (int i = 0; i < 3000; ++i) {
            q.addBindValue(QStringLiteral("K%1ZZ").arg(i));
            q.addBindValue(QString(200, QLatin1Char('x')));
            ASSERT_TRUE(q.exec());
        }
        db.commit();
    }
    QFile f(logbook);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // Overwrites 4096 bytes in the middle and leaves the length as it was. The front of the file
    // still reads well, so opening it works and only a full read meets the damage.
    f.seek(size / 2);
    f.write(QByteArray(4096, '\xff'));
    f.close();
    const QByteArray damaged = dir.readFile(QStringLiteral("data/Databases/Logbook.db"));

    // The same file is valid when only opened and corrupt when read through, which is the default
    // of the check. Without both answers the two starts below would show no difference between a
    // clean and an unclean end.
    EXPECT_EQ(CheckDatabaseFile(logbook, nullptr, DatabaseCheck::Open), DatabaseFileState::Valid);
    EXPECT_EQ(CheckDatabaseFile(logbook), DatabaseFileState::Corrupt);
    const DatabasePrepResult r = run(false);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(logbook)) << r.error.toStdString();
    // Compared before the last start, so that one is known to meet the same damaged bytes the
    // refused start met.
    EXPECT_EQ(dir.readFile(QStringLiteral("data/Databases/Logbook.db")), damaged);
    EXPECT_TRUE(run(true).ok);
}

// The band plan and the spot list follow the logbook's rule: read through
// after an unclean end, only opened after a clean one.
TEST_F(Prep, DatabasesDamagedInsideAreCaughtAfterAnUncleanEnd)
{
    // Makes sound databases to damage: the band plan comes from the shipped copy, the spot list is
    // made by the start itself, as the fixture ships none.
    ASSERT_TRUE(run(true).ok);
    // Each fill statement has one placeholder, so the loop below can bind the same 200 characters
    // for either table. The band plan is needed for the start to succeed; a bad spot list costs a
    // warning and the start goes on.
    const struct
    {
        const char *name;
        QString path;
        QString fill;
        bool endsTheStart;
    } cases[] = {
        {"band plan", g.BandPlanDb,
         QStringLiteral("INSERT INTO BandDetails (Band, Mode) VALUES (20, ?)"), true},
        {"spot list", g.SpotListDb, QStringLiteral("INSERT INTO spots (note) VALUES (?)"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The block ends the connection before the file is damaged from outside, for the same
            // reason as in the logbook's test.
            DbConnection db(c.path);
            QSqlDatabase d = db.db();
            d.transaction();
            QSqlQuery q(d);
            ASSERT_TRUE(q.prepare(c.fill));
            for (int i = 0; i < 3000; ++i) {
                q.addBindValue(QString(200, QLatin1Char('x')));
                ASSERT_TRUE(q.exec());
            }
            d.commit();
        }
        QFile f(c.path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray whole = f.readAll();
        // Reading the whole file has left the position at its end. Without going back to the
        // middle the write would append 4096 bytes and damage nothing.
        f.seek(whole.size() / 2);
        f.write(QByteArray(4096, '\xff'));
        f.close();
        // These two stop the test, as the starts that follow say nothing unless the damage is of
        // just this kind: deep enough to escape an open, and real enough for a full read to find.
        ASSERT_EQ(CheckDatabaseFile(c.path, nullptr, DatabaseCheck::Open),
                  DatabaseFileState::Valid);
        ASSERT_EQ(CheckDatabaseFile(c.path), DatabaseFileState::Corrupt);
        QFile read(c.path);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        const QByteArray damaged = read.readAll();
        read.close();

        warnings.clear();
        const DatabasePrepResult unclean = run(false);
        // For the band plan this expects a failed start at stage 4, for the spot list a good one.
        // In both cases exactly one warning names the file.
        EXPECT_EQ(unclean.ok, !c.endsTheStart);
        if (c.endsTheStart)
            EXPECT_EQ(unclean.stage, 4);
        EXPECT_EQ(warnings.filter(c.path).size(), 1)
            << warnings.join(QLatin1Char('\n')).toStdString();
        QFile after(c.path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), damaged) << "a damaged file is left as it was";
        after.close();

        // Cleared so that the warning of the unclean start is not taken for one of this start,
        // which only opens the file and must not mention it.
        warnings.clear();
        EXPECT_TRUE(run(true).ok);
        EXPECT_TRUE(warnings.filter(c.path).isEmpty())
            << warnings.join(QLatin1Char('\n')).toStdString();
        // The next case starts from a sound file.
        QFile::remove(c.path);
        ASSERT_TRUE(run(true).ok);
    }
}

// A pending restore is nothing but a logbook lying in the Backup folder: no setting or flag is set
// here. The calls LIVE and RESTORED tell the two logbooks apart afterwards.
TEST_F(Prep, PendingRestoreReplacesLogbookAndKeepsTheOldOne)
{
    ASSERT_TRUE(run().ok);
    ASSERT_TRUE(
        Exec(g.Log.path(),
             {QStringLiteral("INSERT INTO MainLog (log_name, call) VALUES ('Main', 'LIVE')")}));
    dir.makeFolder(QStringLiteral("data/Backup"));
    const QString restore = g.DataPath + QStringLiteral("/Backup/Logbook.db");
    ASSERT_TRUE(CreateEmptyLogbook(restore));
    ASSERT_TRUE(
        Exec(restore,
             {QStringLiteral("INSERT INTO MainLog (log_name, call) VALUES ('Main', 'RESTORED')")}));
    ASSERT_TRUE(run().ok);
    // The file has to be gone from the Backup folder, or the next start would restore it again
    // over contacts logged since.
    EXPECT_FALSE(QFile::exists(restore));
    EXPECT_EQ(Scalar(g.Log.path(), QStringLiteral("SELECT call FROM MainLog")).toString(),
              QStringLiteral("RESTORED"));
    // The pattern ends in .db and so counts databases only, not a journal kept beside one. Exactly
    // one replaced logbook must be there, and it still holds the LIVE contact.
    const QStringList kept = QDir(g.DataPath + QStringLiteral("/Databases"))
                                 .entryList({QStringLiteral("Logbook-replaced-*.db")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(Scalar(g.DataPath + QStringLiteral("/Databases/") + kept.first(),
                     QStringLiteral("SELECT call FROM MainLog"))
                  .toString(),
              QStringLiteral("LIVE"));

    // A restore file that is not a logbook is left where it is.
    dir.writeFile(QStringLiteral("data/Backup/Logbook.db"), "garbage");
    // A bad restore file does not end the start: the logbook in use stays, and the last warning
    // names the file that was passed over.
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(dir.readFile(QStringLiteral("data/Backup/Logbook.db")), QByteArray("garbage"));
    EXPECT_EQ(Scalar(g.Log.path(), QStringLiteral("SELECT call FROM MainLog")).toString(),
              QStringLiteral("RESTORED"));
    EXPECT_TRUE(warnings.last().contains(restore));
}

// SQLite finds a rollback journal by name, as the database's path with "-journal" added. Left
// behind, the old journal would be rolled into the restored logbook and spoil it; lost, the
// replaced logbook would stay half written. So the two have to move as a pair, with names that
// still match.
TEST_F(Prep, PendingRestoreTakesTheReplacedLogbooksJournalAlong)
{
    ASSERT_TRUE(run().ok);
    ASSERT_TRUE(
        Exec(g.Log.path(),
             {QStringLiteral("INSERT INTO MainLog (log_name, call) VALUES ('Main', 'LIVE')")}));
    // The program died inside a write: the logbook has its hot journal beside it.
    const QString live = dir.file(QStringLiteral("live.db"));
    // The writer's half-finished state is made from a separate copy, so source and target of that
    // helper are different files.
    ASSERT_TRUE(QFile::copy(g.Log.path(), live));
    ASSERT_TRUE(velorin::testing::CopyAsCrashedWriter(live, g.Log.path()));
    // An older run unpacked its restores into "backup": that one is found too.
    dir.makeFolder(QStringLiteral("data/backup"));
    const QString restore = g.DataPath + QStringLiteral("/backup/Logbook.db");
    ASSERT_TRUE(CreateEmptyLogbook(restore));
    ASSERT_TRUE(
        Exec(restore,
             {QStringLiteral("INSERT INTO MainLog (log_name, call) VALUES ('Main', 'RESTORED')")}));

    // Called directly, without the rest of the start, so the files are seen as the restore alone
    // left them. The empty callback means no one is told of anything.
    ASSERT_TRUE(CompletePendingRestore(g.DataPath, g.Log.path(), {}));
    // Looked at before the first query, since opening a database makes SQLite act on a journal it
    // finds beside it.
    EXPECT_FALSE(QFile::exists(g.Log.path() + QStringLiteral("-journal")));
    EXPECT_EQ(Scalar(g.Log.path(), QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
    // All calls are joined into one string, so a stray row shows at once: a LIVE contact mixed in
    // would add a comma and a second name.
    EXPECT_EQ(
        Scalar(g.Log.path(), QStringLiteral("SELECT group_concat(call) FROM MainLog")).toString(),
        QStringLiteral("RESTORED"));
    // The replaced logbook rolls back to what it held, with its own journal.
    const QString databases = g.DataPath + QStringLiteral("/Databases/");
    // This pattern takes the journal too. QDir sorts by name unless told otherwise, and "….db"
    // comes before "….db-journal", so the database is at index 0 and its journal at index 1.
    const QStringList kept =
        QDir(databases).entryList({QStringLiteral("Logbook-replaced-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 2) << kept.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(kept[1].endsWith(QStringLiteral(".db-journal")));
    // Opening the kept logbook lets SQLite roll back the unfinished write with the journal beside
    // it. Afterwards it is whole again and holds the one contact from before.
    EXPECT_EQ(Scalar(databases + kept[0], QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
    EXPECT_EQ(Scalar(databases + kept[0], QStringLiteral("SELECT group_concat(call) FROM MainLog"))
                  .toString(),
              QStringLiteral("LIVE"));
}

// The target's folder is never made, so the move has nowhere to go. A failure must be reported as
// false and by one message that names both the file and the place it was meant for, and the
// restore file must stay byte for byte, ready for a later try.
TEST_F(Prep, PendingRestoreThatCannotBeCompletedIsToldAndLeavesBothFiles)
{
    dir.makeFolder(QStringLiteral("data/backup"));
    const QString restore = g.DataPath + QStringLiteral("/backup/Logbook.db");
    ASSERT_TRUE(CreateEmptyLogbook(restore));
    const QByteArray restored = dir.readFile(QStringLiteral("data/backup/Logbook.db"));
    // The logbook lies on a folder that is gone (a drive not mounted).
    const QString logbook = dir.file(QStringLiteral("unmounted/Logbook.db"));
    QStringList told;
    EXPECT_FALSE(CompletePendingRestore(g.DataPath, logbook,
                                        [&told](const QString &text) { told << text; }));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(restore)) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("could not be moved to ") + logbook));
    EXPECT_EQ(dir.readFile(QStringLiteral("data/backup/Logbook.db")), restored);
}

// The first start makes the default logbook; only then is another path configured that does not
// exist. The second start has to warn, open the default one and take the operator's data from it.
TEST_F(Prep, MissingConfiguredLogbookFallsBackToTheDefaultOne)
{
    ASSERT_TRUE(run().ok);
    // Gives the default logbook values of its own, so the checks at the end can tell that its rows
    // were read and not some preset.
    ASSERT_TRUE(Exec(
        g.Log.path(),
        {QStringLiteral(
             "UPDATE LogList SET Operator = 'N0CALL', LogName = 'Pat' WHERE Log_Name = 'Main'"),
         QStringLiteral("INSERT INTO LogList (Log_Name, AllLogs) VALUES ('DX', 1)")}));
    // The fixture has no settings store, so until here no logbook was configured. From now on the
    // entry Logbook in the section Settings names the one to open.
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    const QString gone = dir.file(QStringLiteral("elsewhere/Old.db"));
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("Logbook"), gone);
    ASSERT_TRUE(run().ok);
    // One warning over both starts: the first one, with nothing configured, must have been silent.
    // The text is compared whole, with its line breaks and the name logbook.mdb, though the file
    // opened is Logbook.db.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(), QStringLiteral("Velorin can't find log:\n") + gone +
                                    QStringLiteral("\nReverting to 'logbook.mdb'."));
    EXPECT_EQ(g.Log.path(), g.DataPath + QStringLiteral("/Databases/Logbook.db"));
    // Call and name come from the row of the log in use, Main: Operator becomes MyCall, LogName
    // becomes MyName.
    EXPECT_EQ(g.MyCall, QStringLiteral("N0CALL"));
    EXPECT_EQ(g.MyName, QStringLiteral("Pat"));
    // The added log DX has AllLogs set to 1 and joins the list behind Main, each name closed by
    // its bar.
    EXPECT_EQ(g.Log.allLogSelected(), QStringLiteral("Main|DX|"));
}

// A logbook of an older release the start falls back to gets the note and
// grid colour columns as the configured logbook would: the notes it holds
// are stored at once.
TEST_F(Prep, AnOlderLogbookFallenBackToGainsItsNoteColumns)
{
    // Makes a logbook of the present layout, from which the columns are then dropped to give the
    // older one.
    ASSERT_TRUE(run().ok);
    ASSERT_TRUE(Exec(g.Log.path(), {QStringLiteral("ALTER TABLE LogList DROP COLUMN ALNote"),
                                    QStringLiteral("ALTER TABLE LogList DROP COLUMN DXSMNote"),
                                    QStringLiteral("ALTER TABLE LogConfig DROP COLUMN GridFore"),
                                    QStringLiteral("ALTER TABLE LogConfig DROP COLUMN GridBack")}));
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("Logbook"),
                     dir.file(QStringLiteral("elsewhere/Old.db")));
    ASSERT_TRUE(run().ok);
    ASSERT_EQ(g.Log.path(), g.DataPath + QStringLiteral("/Databases/Logbook.db"));
    // The success of the statements is the check: SQLite refuses an UPDATE that names a column the
    // table does not have, so all four must have been added during the start.
    EXPECT_TRUE(
        Exec(g.Log.path(), {QStringLiteral("UPDATE LogList SET ALNote = 'a', DXSMNote = 'b'"),
                            QStringLiteral("UPDATE LogConfig SET GridFore = 1, GridBack = 2")}));
}

// The data folder's logbook named in another letter case is the one the
// start falls back to: no new, empty logbook is made beside it.
TEST_F(Prep, MissingConfiguredLogbookFallsBackToTheDefaultOneOfAnyCase)
{
    // The file is put there before any start and in lower case. The contact in it shows later that
    // this very logbook was opened and not an empty one of the usual name.
    QDir().mkpath(g.DataPath + QStringLiteral("/Databases"));
    const QString own = g.DataPath + QStringLiteral("/Databases/logbook.db");
    ASSERT_TRUE(CreateEmptyLogbook(own));
    ASSERT_TRUE(Exec(own, {QStringLiteral("INSERT INTO MainLog (log_name, call) VALUES ('Main', "
                                          "'K1ABC')")}));
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    const QString gone = dir.file(QStringLiteral("elsewhere/Old.db"));
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("Logbook"), gone);
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Velorin can't find log:\n") + gone +
                                    QStringLiteral("\nReverting to 'logbook.mdb'.")});
    // The path must keep the spelling found on disk. With the usual spelling it would name another
    // file on a file system that tells upper from lower case.
    EXPECT_EQ(g.Log.path(), own);
    EXPECT_EQ(Scalar(own, QStringLiteral("SELECT call FROM MainLog")).toString(),
              QStringLiteral("K1ABC"));
    // Has a meaning only where logbook.db and Logbook.db are two files, which this test relies on.
    EXPECT_FALSE(QFile::exists(g.DataPath + QStringLiteral("/Databases/Logbook.db")));
}

// Neither the configured logbook nor a default one exists, so there is nothing to fall back to and
// another message is due than for a fallback. The new logbook goes to the data folder's usual
// place, not to the path configured.
TEST_F(Prep, ConfiguredLogbookMissingWithoutDefaultMakesANewOneAndSaysSo)
{
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("Logbook"),
                     dir.file(QStringLiteral("gone.db")));
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(warnings,
              QStringList{QStringLiteral(
                  "A serious logbook error has occurred.  Velorin is creating a new Logbook.")});
    EXPECT_TRUE(IsLogbookFile(g.DataPath + QStringLiteral("/Databases/Logbook.db")));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("gone.db"))));
}

TEST_F(Prep, OlderSpotListGetsItsConditionsFilledInEveryRule)
{
    QDir().mkpath(g.DataPath + QStringLiteral("/Databases"));
    // A spot list with just enough columns to be taken for an older one. The table response has
    // two rules and none of the columns Condition11 to Condition13.
    ASSERT_TRUE(Exec(g.SpotListDb,
                     {QStringLiteral("CREATE TABLE spots (dx VARCHAR(20))"),
                      QStringLiteral("CREATE TABLE tempspot (dx VARCHAR(20))"),
                      QStringLiteral("CREATE TABLE folders (name VARCHAR(50), count INTEGER)"),
                      QStringLiteral("CREATE TABLE response (RuleName VARCHAR(50))"),
                      QStringLiteral("INSERT INTO response VALUES ('One'), ('Two')")}));
    ASSERT_TRUE(run().ok);
    // A row counts only when all three columns hold their default text; a column left at NULL
    // would not match. Both rules must qualify, not just the first.
    EXPECT_EQ(
        Scalar(g.SpotListDb,
               QStringLiteral(
                   "SELECT COUNT(*) FROM response WHERE Condition11 = 'a specified continent' "
                   "AND Condition12 = 'a specified band' AND Condition13 = 'a specified distance'"))
            .toInt(),
        2);
    // The next start adds nothing and overwrites no rule.
    ASSERT_TRUE(Exec(g.SpotListDb, {QStringLiteral("UPDATE response SET Condition11 = 'EU'")}));
    // The columns exist now and hold the operator's value. Filling them again would bring the
    // count of EU rules from 2 down to 0.
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(Scalar(g.SpotListDb,
                     QStringLiteral("SELECT COUNT(*) FROM response WHERE Condition11 = 'EU'"))
                  .toInt(),
              2);
}

TEST_F(Prep, BandPlanOfAnEarlierReleaseGainsTheEntityColumns)
{
    // The older tables go into the shipped plan before the first start, so they pass through both
    // steps: the copy into the data folder and the upgrade there.
    ASSERT_TRUE(Exec(shipped + QStringLiteral("/BandPlan.db"),
                     {QStringLiteral("CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix "
                                     "VARCHAR(20), DXCC SMALLINT, End_Date VARCHAR(12))"),
                      QStringLiteral("INSERT INTO prefixes VALUES (281, 'EA', 281, '')"),
                      QStringLiteral("CREATE TABLE plink (prefix VARCHAR(30) NOT NULL, plink "
                                     "SMALLINT, inactive VARCHAR(1))"),
                      QStringLiteral("INSERT INTO plink VALUES ('EA', 281, NULL)"),
                      QStringLiteral("CREATE TABLE plinkold (prefix VARCHAR(30) NOT NULL, plink "
                                     "SMALLINT, Before VARCHAR(4))")}));
    ASSERT_TRUE(run().ok);
    // Joins three added columns in one string: prefix EA, deleted 0, use 1 give "EA01". In SQL a
    // NULL in such a join makes the whole result NULL, so a column that was added but not filled
    // fails the check as well.
    EXPECT_EQ(Scalar(g.BandPlanDb, QStringLiteral("SELECT prefix || deleted || use FROM prefixes"))
                  .toString(),
              QStringLiteral("EA01"));
    // The table plink had no id before; its one row must have been given number 1.
    EXPECT_EQ(
        Scalar(g.BandPlanDb, QStringLiteral("SELECT id FROM plink WHERE prefix = 'EA'")).toInt(),
        1);
}

// Two band plans of the same layout meet: the operator's, where all keys point to entity 1, and
// the shipped one, where four of them point to entity 1043 with other zones. The start has to
// bring over the new entity and links but keep any link the operator has changed.
TEST_F(Prep, BandPlanOfAnEarlierReleaseGainsThePrefixRowsWithZonesOfTheirOwn)
{
    // The tables and the one entity both plans share: Canada with the zones 05 and 09, and use set
    // to 1.
    const QStringList tables = {
        QStringLiteral("CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix VARCHAR(20), "
                       "DXCC SMALLINT, Country VARCHAR(60), Latitude DOUBLE, Longitude DOUBLE, "
                       "Time_Offset DOUBLE, CQ_Zone VARCHAR(10), ITU_Zone VARCHAR(10), Continent "
                       "VARCHAR(2), Abbreviation VARCHAR(20), Begin_Date VARCHAR(12), End_Date "
                       "VARCHAR(12), prefix VARCHAR(20), deleted BOOLEAN NOT NULL DEFAULT 0, use "
                       "BOOLEAN NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE plink (id INTEGER PRIMARY KEY, prefix VARCHAR(30) NOT NULL, "
                       "plink INTEGER, inactive VARCHAR(1))"),
        QStringLiteral("CREATE TABLE plinkold (id INTEGER PRIMARY KEY, prefix VARCHAR(30) NOT "
                       "NULL, plink INTEGER, Before VARCHAR(4))"),
        QStringLiteral("INSERT INTO prefixes VALUES (1, 'VE', 1, 'Canada', 44.35, -78.75, 5, '05', "
                       "'09', 'NA', 'VE', '', '', 'VE', 0, 1)"),
    };
    const QStringList links = {
        QStringLiteral("('VE', 1, NULL)"), QStringLiteral("('VE3', 1, NULL)"),
        QStringLiteral("('VA3', 1, NULL)"), QStringLiteral("('VE7', 1, NULL)"),
        QStringLiteral("('VE3XYZ', 1, '!')")};
    // The operator's plan never sets user_version, which SQLite then reports as 0; the shipped one
    // sets it to 1. That number tells the two states apart.
    QStringList old = tables;
    for (const QString &l : links)
        old << QStringLiteral("INSERT INTO plink (prefix, plink, inactive) VALUES ") + l;
    QStringList shippedPlan = tables;
    shippedPlan << QStringLiteral("INSERT INTO prefixes VALUES (1043, 'VE', 1, 'Canada', 44.35, "
                                  "-78.75, 5, '04', '04', 'NA', 'VE', '', '', 'VE3', 0, 0)")
                << QStringLiteral(
                       "INSERT INTO plink (prefix, plink, inactive) VALUES ('VE', 1, NULL), "
                       "('VE3', 1043, NULL), ('VA3', 1043, NULL), ('VE7', 1043, "
                       "NULL), ('VE3XYZ', 1043, '!')")
                << QStringLiteral("PRAGMA user_version = 1");
    ASSERT_TRUE(Exec(shipped + QStringLiteral("/BandPlan.db"), shippedPlan));
    QDir().mkpath(g.DataPath + QStringLiteral("/Databases"));
    // The operator has moved VE7 to an entity of his own.
    old << QStringLiteral("INSERT INTO prefixes VALUES (2000, 'VE', 1, 'Canada', 49, -123, 8, "
                          "'03', '02', 'NA', 'VE', '', '', 'VE7', 0, 0)")
        << QStringLiteral("UPDATE plink SET plink = 2000 WHERE prefix = 'VE7'");
    // Put in place before the start, so the shipped plan is not simply copied over it.
    ASSERT_TRUE(Exec(g.BandPlanDb, old));

    ASSERT_TRUE(run().ok);
    // Follows a key through its link to its entity and gives the CQ zone, the ITU zone and the use
    // flag. VE3 linked to 1043 gives "04/04 0"; linked to entity 1 it gives "05/09 1".
    const auto zonesOf = [this](const char *key) {
        return Scalar(g.BandPlanDb,
                      QStringLiteral("SELECT p.CQ_Zone || '/' || p.ITU_Zone || ' ' || p.use FROM "
                                     "plink l JOIN prefixes p ON p.ID = l.plink WHERE l.prefix = "
                                     "'%1'")
                          .arg(QLatin1String(key)))
            .toString();
    };
    EXPECT_EQ(zonesOf("VE3"), QStringLiteral("04/04 0"));
    EXPECT_EQ(zonesOf("VA3"), QStringLiteral("04/04 0"));
    EXPECT_EQ(zonesOf("VE3XYZ"), QStringLiteral("04/04 0"));
    EXPECT_EQ(zonesOf("VE"), QStringLiteral("05/09 1"));
    EXPECT_EQ(zonesOf("VE7"), QStringLiteral("03/02 0")); // the operator's own link stays
    // The three are entity 1, the added 1043 and the operator's 2000. The added row must keep its
    // number, as the links refer to it.
    EXPECT_EQ(Scalar(g.BandPlanDb, QStringLiteral("SELECT COUNT(*) FROM prefixes")).toInt(), 3);
    EXPECT_EQ(Scalar(g.BandPlanDb, QStringLiteral("PRAGMA user_version")).toInt(), 1);
    // Once: a key the operator moves back later stays where he put it.
    ASSERT_TRUE(Exec(g.BandPlanDb, {QStringLiteral("UPDATE plink SET plink = 1 WHERE prefix = "
                                                   "'VA3'")}));
    // The version number is already 1, so this start leaves the links alone. The count of 3 shows
    // that entity 1043 was not added a second time either.
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(zonesOf("VA3"), QStringLiteral("05/09 1"));
    EXPECT_EQ(Scalar(g.BandPlanDb, QStringLiteral("SELECT COUNT(*) FROM prefixes")).toInt(), 3);
}

// The label templates and the award application forms.
TEST_F(Prep, ShippedLabelTemplatesAndFormsAreCopiedOnceAndOwnCopiesKept)
{
    // In both folders one file is new to the data folder and one is there already with other
    // contents. The first kind must arrive, the second must keep the operator's text.
    dir.writeFile(QStringLiteral("program/QSL/QSL (30252, 30320).label"), "shipped");
    dir.writeFile(QStringLiteral("program/QSL/QSLBrother.lbx"), "shipped");
    dir.writeFile(QStringLiteral("data/QSL/QSLBrother.lbx"), "own");
    dir.writeFile(QStringLiteral("program/Award/WASApplication.pdf"), "shipped");
    dir.writeFile(QStringLiteral("program/Award/DXCCApplication.pdf"), "shipped");
    dir.writeFile(QStringLiteral("data/Award/DXCCApplication.pdf"), "own");
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(dir.readFile(QStringLiteral("data/QSL/QSL (30252, 30320).label")), "shipped");
    EXPECT_EQ(dir.readFile(QStringLiteral("data/QSL/QSLBrother.lbx")), "own");
    EXPECT_EQ(dir.readFile(QStringLiteral("data/Award/WASApplication.pdf")), "shipped");
    EXPECT_EQ(dir.readFile(QStringLiteral("data/Award/DXCCApplication.pdf")), "own");
}

// The build ships the five forms the award windows fill, each a PDF form.
// Designs an earlier run kept in a "qsl" folder beside "QSL" join the one
// QSL folder, a name both held stays apart, and the remembered designs follow.
TEST_F(Prep, AQslFolderOfAnotherCaseJoinsTheQslFolder)
{
    // Two files are found only in "qsl", while logo.bmp is in both folders with different
    // contents. This needs a file system where the two folder names differ.
    dir.writeFile(QStringLiteral("data/qsl/card.qtt"), "card");
    dir.writeFile(QStringLiteral("data/qsl/sheet.lbt"), "labels");
    dir.writeFile(QStringLiteral("data/qsl/logo.bmp"), "older logo");
    dir.writeFile(QStringLiteral("data/QSL/logo.bmp"), "logo");
    // The remembered paths lead into the folder that is about to be emptied. They have to change
    // along with the move, or the designs could no longer be found; the photo folder keeps its
    // closing slash.
    g.Reports.setQSLDefaultScript(g.DataPath + QStringLiteral("/qsl/card.qtt"));
    g.Reports.setLabelDefaultScript(g.DataPath + QStringLiteral("/qsl/sheet.lbt"));
    g.Reports.setPhotoFolder(g.DataPath + QStringLiteral("/qsl/"));
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(dir.readFile(QStringLiteral("data/QSL/card.qtt")), "card");
    EXPECT_EQ(dir.readFile(QStringLiteral("data/QSL/sheet.lbt")), "labels");
    // Neither logo may overwrite the other: each stays in the folder it was in, and that is why
    // the old folder is still there after this start.
    EXPECT_EQ(dir.readFile(QStringLiteral("data/QSL/logo.bmp")), "logo");
    EXPECT_EQ(dir.readFile(QStringLiteral("data/qsl/logo.bmp")), "older logo");
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("data/qsl/card.qtt"))));
    EXPECT_EQ(g.Reports.QSLDefaultScript(), g.DataPath + QStringLiteral("/QSL/card.qtt"));
    EXPECT_EQ(g.Reports.LabelDefaultScript(), g.DataPath + QStringLiteral("/QSL/sheet.lbt"));
    EXPECT_EQ(g.Reports.PhotoFolder(), g.DataPath + QStringLiteral("/QSL/"));

    // Once all is moved the other folder is gone.
    QFile::remove(dir.file(QStringLiteral("data/qsl/logo.bmp")));
    // With its last file removed the old folder is empty, and the next start takes it away. As
    // long as a file is left in it, it stays.
    ASSERT_TRUE(run().ok);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("data/qsl"))));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("data/QSL"))).isDir());
}

// Needs no data folder and no start: it reads the built files themselves from a path fixed when
// the test is compiled.
TEST(ShippedForms, TheFiveApplicationFormsAreBuilt)
{
    for (const char *name : {"DXCCApplication.pdf", "DXCCQRPApp.pdf", "DXCCMillApp.pdf",
                             "WASApplication.pdf", "WACApplication.pdf"}) {
        QFile f(QStringLiteral(SHIPPED_AWARD "/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        // A PDF begins with "%PDF-", and one with fillable fields has an /AcroForm entry. The
        // entry is searched for in the raw bytes, so it must not lie inside a compressed part of
        // the file.
        EXPECT_TRUE(bytes.startsWith("%PDF-")) << name;
        EXPECT_TRUE(bytes.contains("/AcroForm")) << name;
    }
}

TEST_F(Prep, ShippedSoundsAtlasPagesAndFactbookRowsAreCopiedWhereMissing)
{
    // The html pages use two subfolders that differ only in case, Images and images. A file from
    // each is listed, so both must be copied under their own spelling.
    for (const char *name :
         {"audio/comb3.wav", "audio/xcomb3.wav", "audio/ding.wav", "Maps/Europe.pdf",
          "Maps/MAPPER.PNT", "html/qrz.gif", "html/Images/nav2.gif", "html/images/stzw.gif"})
        dir.writeFile(QStringLiteral("program/") + QLatin1String(name), "shipped");
    dir.writeFile(QStringLiteral("data/audio/ding.wav"), "own");
    // Makes a Country table with one row per abbreviation given; an empty list makes a table with
    // no rows. The table must not exist yet, since it is created here.
    const auto countryRows = [](const QString &path, const QStringList &rows) {
        QStringList statements{QStringLiteral("CREATE TABLE Country (abbreviation TEXT, name "
                                              "TEXT, flagsmall INTEGER, FlagLarge INTEGER, Map "
                                              "INTEGER, MapReference TEXT)")};
        for (const QString &r : rows)
            statements << QStringLiteral("INSERT INTO Country VALUES ('%1','',1,0,1,'')").arg(r);
        return Exec(path, statements);
    };
    // Two countries are shipped, DL and K. The numbers of rows used below, 2 and 1, tell the
    // shipped rows from the operator's own.
    ASSERT_TRUE(countryRows(shipped + QStringLiteral("/WorldFacts.db"), {"DL", "K"}));
    // An earlier start left an empty table behind: it is filled.
    g.WorldFactsDb = g.DataPath + QStringLiteral("/Databases/WorldFacts.db");
    dir.makeFolder(QStringLiteral("data/Databases"));
    ASSERT_TRUE(countryRows(g.WorldFactsDb, {}));
    ASSERT_TRUE(run().ok);
    EXPECT_EQ(dir.readFile(QStringLiteral("data/audio/comb3.wav")), "shipped");
    EXPECT_EQ(dir.readFile(QStringLiteral("data/audio/xcomb3.wav")), "shipped");
    EXPECT_EQ(dir.readFile(QStringLiteral("data/audio/ding.wav")), "own");
    EXPECT_EQ(dir.readFile(QStringLiteral("data/Maps/Europe.pdf")), "shipped");
    for (const char *name : {"qrz.gif", "Images/nav2.gif", "images/stzw.gif"})
        EXPECT_EQ(dir.readFile(QStringLiteral("data/html/") + QLatin1String(name)), "shipped");
    // The coastline file is read from the program folder, not copied.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("data/Maps/MAPPER.PNT"))));
    // Gives -1 when the query fails, so a table that is not there is not confused with an empty
    // one, which counts 0.
    const auto count = [](const QString &path) {
        DbConnection db(path);
        QSqlQuery q(db.db());
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM Country")) && q.next()
                   ? q.value(0).toInt()
                   : -1;
    };
    EXPECT_EQ(count(g.WorldFactsDb), 2);
    // The operator's own rows stay.
    ASSERT_TRUE(countryRows(g.WorldFactsDb + QStringLiteral(".own"), {"F"}));
    QFile::remove(g.WorldFactsDb);
    QFile::rename(g.WorldFactsDb + QStringLiteral(".own"), g.WorldFactsDb);
    ASSERT_TRUE(run().ok);
    // Shipped rows go only into an empty table. With one row there nothing is added, or the count
    // would be 3.
    EXPECT_EQ(count(g.WorldFactsDb), 1);
}

// A fresh data folder gets the CTY country file the program ships; one the
// operator put there, in any letter case, stays as it is.
TEST_F(Prep, TheShippedCtyFileReachesAFreshDataFolderOnly)
{
    // The shipped file is made here and opened up to all readers, so that the copy's narrower
    // permissions can only come from the start.
    QFile shippedCty(shipped + QStringLiteral("/cty.dat"));
    ASSERT_TRUE(shippedCty.open(QIODevice::WriteOnly));
    shippedCty.write("Sov Mil Order of Malta:   15:  28:  EU:   41.90:   -12.43:    -1.0:  1A:\r\n"
                     "    1A;\r\n");
    shippedCty.close();
    // Shipped files are readable to all; the copy is the user's alone.
    shippedCty.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(run().ok);
    QFile copied(g.DataPath + QStringLiteral("/Databases/cty.dat"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copied.readAll().startsWith("Sov Mil Order of Malta:"));
    copied.close();
    // Keeps only the four read and write bits for group and others; none of them may be set.
    EXPECT_EQ(copied.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                      QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // The first copy has to go, or it would still be found below. With only the upper-case file in
    // place, the start must see that as the country file and not add a cty.dat beside it.
    ASSERT_TRUE(QFile::remove(copied.fileName()));
    QFile own(g.DataPath + QStringLiteral("/Databases/CTY.DAT"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the operator's own file");
    own.close();
    ASSERT_TRUE(run().ok);
    EXPECT_FALSE(QFile::exists(copied.fileName()));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("the operator's own file"));
}

TEST_F(Prep, VoiceOptionsOfTheSettingsHoldFromTheStart)
{
    // The spot manager tests the flags, not the text: they must not wait for
    // the settings dialog to be saved again.
    g.SpeakControl = QStringLiteral("|dxsm|sb|");
    ASSERT_TRUE(run().ok);
    EXPECT_TRUE(g.Voice.VoiceSpotManager);
    EXPECT_TRUE(g.Voice.VoiceSetBearing);
    EXPECT_FALSE(g.Voice.VoiceSpotActions);
    EXPECT_FALSE(g.Voice.VoiceAdvancedLog);
}

namespace {

// The hidden files a folder holds: what a killed backup or move leaves.
QStringList hiddenLeftovers(const QString &folder)
{
    // Qt leaves out names beginning with a dot unless QDir::Hidden is given. QDir::Files keeps the
    // entries "." and "..", which are folders, out of the list.
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// The exit backup stages its archive in the data folder and then moves it
// into the operator's folder. Killed (-9) while compressing, it leaves its
// unfinished archive in the data folder; killed while the archive is copied
// into a folder on another file system, a hidden part-copy there. The next
// start removes both, and nothing of the operator's.
TEST_F(Prep, WhatAKilledExitBackupLeftGoesAtTheNextStart)
{
    const QString databases = dir.makeFolder(QStringLiteral("data/Databases"));
    // 1500 random blocks of 4000 bytes are about 6 MB that hardly compress, so the backup takes
    // long enough to be stopped midway. This database has no logbook tables, and the result of the
    // later start is therefore not looked at.
    ASSERT_TRUE(Exec(databases + QStringLiteral("/Logbook.db"),
                     {QStringLiteral("CREATE TABLE filler (b BLOB)"),
                      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < 1500) INSERT INTO filler SELECT "
                                     "randomblob(4000) FROM n")}));
    const QString staged = g.DataPath + QStringLiteral("/Logbook.zip");

    // Killed while compressing.
    velorin::testing::EmptyThreadPoolBeforeFork();
    // The block runs in a child process, so the kill ends the child and not the tests. Should it
    // never come, the child leaves with code 0 and the expectation fails.
    EXPECT_EXIT(
        {
            WriteBackupArchive(staged, databases, BackupItems(QStringLiteral("Logbook.db"), true),
                               [](double fraction) {
                                   // SIGKILL cannot be caught, so no cleanup of the backup gets to
                                   // run. It strikes at the first progress report above 20
                                   // percent, with the archive begun but not finished.
                                   if (fraction > 0.2)
                                       ::kill(::getpid(), SIGKILL);
                                   return true;
                               });
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    ASSERT_FALSE(hiddenLeftovers(g.DataPath).isEmpty()) << "the kill came too late";

    // Killed while the archive is copied into the operator's folder on another
    // file system (the copy takes a while; a rename would leave nothing).
    struct stat here
    {
    }, there{};
    QTemporaryDir other(QStringLiteral("/dev/shm/velorin-prep-XXXXXX"));
    // The device numbers are compared only after both stat calls have succeeded. Equal numbers
    // mean one file system, where a move is a mere rename and leaves no part-copy.
    const bool otherDevice = other.isValid() && ::stat("/dev/shm", &there) == 0 &&
                             ::stat(QFile::encodeName(g.DataPath).constData(), &here) == 0 &&
                             here.st_dev != there.st_dev;
    // A folder beside the data folder serves when there is no second file system, so the checks at
    // the end run either way.
    QString operatorFolder = dir.makeFolder(QStringLiteral("operator"));
    if (otherDevice) {
        operatorFolder = other.path();
        QFile archive(staged);
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
        // 64 blocks of 1 MiB make a 64 MiB archive, large enough for the copy to be still under
        // way when its hidden file is first seen.
        const QByteArray block(1 << 20, 'z');
        for (int i = 0; i < 64; ++i)
            archive.write(block);
        archive.close();
        // A plain fork instead of a death test, because the parent has to watch the folder while
        // the child copies. The child ends by _Exit(), which runs no destructors, so it does not
        // remove the temporary folders the parent still uses.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlaceArchive(staged, operatorFolder + QStringLiteral("/Logbook.zip"));
            std::_Exit(0);
        }
        // Waits for the copy to begin, not for a time.
        int status = 0;
        // Looks every 100 microseconds and stops as soon as the part-copy appears or the child has
        // ended. Without the second condition a copy that finished early would leave the loop
        // waiting for ever.
        while (hiddenLeftovers(operatorFolder).isEmpty() && ::waitpid(child, &status, WNOHANG) == 0)
            ::usleep(100);
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        // Tells a child ended by the signal from one that finished its move. In the second case
        // there would be no leftover and the start would have nothing to remove.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the move ended before the kill";
        ASSERT_FALSE(hiddenLeftovers(operatorFolder).isEmpty());
    }
    const QByteArray operatorsOwn("the operator's own file");
    {
        // A hidden file that the leftovers' search finds just as well. The start must go by the
        // names its own backup uses and not clear out all that begins with a dot.
        QFile own(operatorFolder + QStringLiteral("/.notes"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write(operatorsOwn);
    }

    // The start knows the folder to look in from this path only; the test has no settings store.
    g.BackupLogShutdownPath = operatorFolder;
    run();
    EXPECT_EQ(hiddenLeftovers(g.DataPath), QStringList());
    EXPECT_EQ(hiddenLeftovers(operatorFolder), QStringList{QStringLiteral(".notes")});
    // The backup only reads the logbook, so all 1500 rows must have survived the kill and the
    // start.
    EXPECT_EQ(Scalar(databases + QStringLiteral("/Logbook.db"),
                     QStringLiteral("SELECT COUNT(*) FROM filler"))
                  .toInt(),
              1500);
    // Comes last so that the checks above still run on a machine with one file system; only the
    // part about the copy is then reported as skipped.
    if (!otherDevice)
        GTEST_SKIP() << "no second file system for the move's copy";
}

// A compaction writes its work file into Databases and stages its copy beside
// the database it replaces. What it left there goes at the next start; files
// of those names in the operator's folders (backup folders, the data folder,
// the logbook's folder) stay as they are.
TEST_F(Prep, ACompactionsLeftoversGoOnlyWhereItWritesThem)
{
    // Lays out the data folder first, so the second start finds real databases beside the
    // leftovers.
    ASSERT_TRUE(run().ok);
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    const QString logbook = dir.file(QStringLiteral("contests/Contest 2025.db"));
    QDir().mkpath(QFileInfo(logbook).absolutePath());
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("Logbook"), logbook);
    // The manual, automatic and exit backup folders are all set, as each is a place a start could
    // look into and wrongly clear.
    g.Backups.chooseLogManualFolder(dir.makeFolder(QStringLiteral("usb")));
    g.BackupLogAutoPath = dir.makeFolder(QStringLiteral("auto"));
    g.BackupLogShutdownPath = dir.makeFolder(QStringLiteral("exit"));

    const QByteArray own("the operator's own file");
    // The names are those of compaction files, but the places are not where one writes. Beside the
    // logbook even the name matters: Other.db.new belongs to no database in use and stays, while
    // Contest 2025.db.new is listed as a leftover below.
    const QStringList operatorsFiles{
        "usb/Contest 2025.db.new",  "usb/logtemp.db",      "usb/spottemp.db-journal",
        "auto/SpotList.db.new",     "auto/spottemp.db",    "exit/logtemp.db-wal",
        "data/Contest 2025.db.new", "data/spottemp.db",    "data/logtemp.db",
        "contests/Other.db.new",    "contests/logtemp.db", "contests/spottemp.db-shm"};
    for (const QString &file : operatorsFiles)
        dir.writeFile(file, own);
    // The work files with their journals lie in Databases; a staged copy lies beside its database
    // under that name plus ".new".
    const QStringList leftovers{
        "data/Databases/spottemp.db",     "data/Databases/spottemp.db-journal",
        "data/Databases/logtemp.db",      "data/Databases/logtemp.db-wal",
        "data/Databases/SpotList.db.new", "contests/Contest 2025.db.new"};
    for (const QString &file : leftovers)
        dir.writeFile(file, "left by a killed compaction");

    ASSERT_TRUE(run().ok) << warnings.join(QLatin1Char('\n')).toStdString();
    // Makes sure the configured logbook was opened. After a fallback to the default one, the
    // folder contests would no longer be the logbook's folder and the checks below would test
    // something else.
    EXPECT_EQ(g.Log.path(), logbook);
    for (const QString &file : operatorsFiles)
        EXPECT_EQ(dir.readFile(file), own) << file.toStdString();
    for (const QString &file : leftovers)
        EXPECT_FALSE(QFileInfo::exists(dir.file(file))) << file.toStdString();
    EXPECT_TRUE(IsLogbookFile(logbook));
}

// The start compacts the spot list into a work file; a start that ends
// cleanly leaves no copy of it for the next start to find.
TEST_F(Prep, ACleanStartLeavesNoCompactionWorkFile)
{
    const QString work = g.DataPath + QStringLiteral("/Databases/spottemp.db");
    // The first start is one after an unclean end, the second one after a clean end, so both ways
    // through the start are covered. The spot list itself must also pass the full read after each.
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(run(start > 0).ok);
        EXPECT_FALSE(QFileInfo::exists(work)) << "start " << start;
        EXPECT_EQ(CheckDatabaseFile(g.SpotListDb), DatabaseFileState::Valid);
    }
}

// Every file the program opens by name from its data folder or its own
// folder and does not make itself comes with the build: a first start from
// the built program's folder lays it out where the program looks. (Files the
// program writes before it reads them, such as the recorded messages, the
// pages it builds or the filled-in forms, are not listed.)
TEST_F(Prep, EveryFileTheProgramOpensByNameIsInTheBuildOrTheFirstStartsLayout)
{
    // Says where a file must be found: DataFolder asks for a copy in the data folder even if the
    // program folder has one, Either is content with one of the two.
    enum Where { DataFolder, ProgramFolder, Either };
    struct Row
    {
        QString path;
        Where where;
    };
    QList<Row> rows;
    for (const char *name :
         {"audio/comb3.wav", "audio/xcomb3.wav", "audio/ding.wav", "audio/beep.wav",
          "html/Images/nav2.gif", "html/chaticon.gif", "html/cal.jpg", "html/hand.cur",
          "html/paint.cur", "html/picker.cur", "QSL/QSLBrother.lbx", "QSL/QSL (30252, 30320).label",
          "Award/WASApplication.pdf", "Award/WACApplication.pdf", "Databases/BandPlan.db",
          "Databases/cty.dat", "Bmps/splash4.jpg"})
        rows << Row{QLatin1String(name), DataFolder};
    // The phone's key sounds.
    for (const char *key : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "star", "#"})
        rows << Row{QStringLiteral("audio/DTMF/%1.wav").arg(QLatin1String(key)), DataFolder};
    // Read from the data folder when the operator put one there, else from
    // the program's.
    rows << Row{QStringLiteral("Maps/MAPPER.PNT"), Either}
         << Row{QStringLiteral("Databases/uscounty.db"), Either};

    DatabasePrepOptions o;
    o.shippedDatabases = QStringLiteral(SHIPPED_DATABASES);
    o.programFolder = QStringLiteral(PROGRAM_FOLDER);
    o.warn = [this](const QString &m) { warnings << m; };
    ASSERT_TRUE(PrepareDatabases(g, o).ok) << warnings.join(u'|').toStdString();
    for (const Row &r : rows) {
        // isFile() is false for a folder of the same name, so only a real file counts.
        const bool inData = QFileInfo(QDir(g.DataPath).filePath(r.path)).isFile();
        const bool inProgram = QFileInfo(QDir(o.programFolder).filePath(r.path)).isFile();
        // Maps/MAPPER.PNT, for example, is not copied by the start, so it is found through the
        // program folder; a DTMF sound there but not in the data folder would fail.
        const bool found = r.where == DataFolder      ? inData
                           : r.where == ProgramFolder ? inProgram
                                                      : inData || inProgram;
        EXPECT_TRUE(found) << r.path.toStdString();
    }
}
