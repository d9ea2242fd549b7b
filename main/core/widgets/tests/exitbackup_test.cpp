/*
 * Runs the backup made at program exit on a temporary data folder with five databases, with the
 * question, the speech and the warnings replaced by callbacks that record them. Each run ends in a
 * callback whose bool says whether the closing goes on; the tests then compare that answer, the
 * messages and the files left on disk. The choice of paths and the move of the archive are also
 * tested alone, without a run. The last test leaves the warning callback unset, so a real message
 * box appears and a timer has to answer it.
 */
#include "main/core/widgets/exitbackup.h"

#include "main/core/globals.h"
#include "main/core/widgets/tests/backupfiles.h"
#include "testsupport/tempfolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <zip.h>

using namespace velorin;

namespace {

using velorin::testing::ArchiveEntries;
using velorin::testing::MakeDatabase;

// Compared as a whole list with what ArchiveEntries returns, so the order of the names counts as
// well as the names.
const QStringList kAll{"Antennas.db", "BandPlan.db", "Logbook.db", "SpotList.db",
                       "SpotterDistance.db"};

struct ExitBackupFixture
{
    // Declared first and so destroyed last, after the settings and callbacks that refer to paths
    // inside it.
    velorin::testing::TempFolder folder;
    Globals g;
    ExitBackupUi ui;
    QStringList questions, spoken, warnings;
    // Read when the question is put, not when the callback is set, so a test may change it at any
    // time before run().
    int answer = QMessageBox::Yes;

    // Leaves a set-up in which a backup is due, is asked about and is answered with Yes; each test
    // changes only what it is about. The callbacks hold this, so a fixture must be used where it
    // was built and not copied.
    ExitBackupFixture()
    {
        g.DataPath = folder.path();
        folder.makeFolder(QStringLiteral("Databases"));
        for (const QString &name : kAll)
            MakeDatabase(folder.file(QStringLiteral("Databases/") + name));
        g.Log.setPath(folder.file(QStringLiteral("Databases/Logbook.db")));
        g.BackupOnShutdown = true;
        // With 1 the operator is asked and all five databases are archived; with 2 nothing is
        // asked and only the log goes in.
        g.BackupLogShutdownPrompt = 1;
        ui.backup.pauseScale = 0;
        ui.ask = [this](const QString &q) {
            questions << q;
            return answer;
        };
        ui.speak = [this](const QString &q) { spoken << q; };
        ui.backup.warn = [this](const QString &w) { warnings << w; };
    }
    QString defaultArchive() const { return folder.file(QStringLiteral("Backup/Logbook.zip")); }

    // Runs the exit backup to its end with the event loop going.
    std::optional<bool> run()
    {
        // Stays empty if the callback does not come within 20 seconds. An empty optional equals
        // neither true nor false, so a run that never ends fails both kinds of expectation.
        std::optional<bool> goOn;
        RunExitBackup(g, nullptr, ui, [&goOn](bool on) { goOn = on; });
        (void)QTest::qWaitFor([&] { return goOn.has_value(); }, 20000);
        return goOn;
    }
};

} // namespace

TEST(ExitBackup, EachChoiceOfTheProgramExitPage)
{
    struct Case
    {
        const char *name;
        bool onShutdown, onlyAfterChange, logChanged;
        qint16 prompt;
        int answer;
        bool ownFolder;
        bool goOn;
        bool asked;
        QStringList entries; // empty: no archive
    };
    // No and Cancel both leave no archive, but only Cancel stops the closing. The first silent
    // case is given Cancel as its answer and still expects the closing to go on, which shows that
    // the answer is not consulted when nothing is asked.
    const Case cases[] = {
        {"off", false, false, true, 1, QMessageBox::Yes, false, true, false, {}},
        {"only after change, unchanged",
         true,
         true,
         false,
         1,
         QMessageBox::Yes,
         false,
         true,
         false,
         {}},
        {"only after change, changed", true, true, true, 1, QMessageBox::Yes, false, true, true,
         kAll},
        {"interactive, yes", true, false, false, 1, QMessageBox::Yes, false, true, true, kAll},
        {"interactive, no", true, false, false, 1, QMessageBox::No, false, true, true, {}},
        {"interactive, cancel", true, false, false, 1, QMessageBox::Cancel, false, false, true, {}},
        {"silent: the log only",
         true,
         false,
         false,
         2,
         QMessageBox::Cancel,
         false,
         true,
         false,
         {"Logbook.db"}},
        {"interactive, own folder", true, false, false, 1, QMessageBox::Yes, true, true, true,
         kAll},
        {"silent, own folder",
         true,
         false,
         false,
         2,
         QMessageBox::Yes,
         true,
         true,
         false,
         {"Logbook.db"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that neither an archive nor the log's changed mark
        // carries over to the next one.
        ExitBackupFixture f;
        f.g.BackupOnShutdown = c.onShutdown;
        f.g.BackupWhenChanges = c.onlyAfterChange;
        if (c.logChanged)
            f.g.Log.markChanged();
        f.g.BackupLogShutdownPrompt = c.prompt;
        f.answer = c.answer;
        if (c.ownFolder)
            f.g.BackupLogShutdownPath = f.folder.makeFolder(QStringLiteral("exit"));
        const QString archive =
            c.ownFolder ? f.folder.file(QStringLiteral("exit/Logbook.zip")) : f.defaultArchive();
        EXPECT_EQ(f.run(), c.goOn);
        EXPECT_EQ(f.questions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            // The question names the place where the archive ends up: with an own folder that is
            // exit/Logbook.zip, not the data folder where it is first built.
            const QString question = QStringLiteral("Back up logbook and support databases to ") +
                                     QDir::toNativeSeparators(archive);
            EXPECT_EQ(f.questions[0], question);
            EXPECT_EQ(f.spoken, f.questions);
        }
        EXPECT_EQ(ArchiveEntries(archive), c.entries);
        // An empty entry list alone would not tell a missing archive from one with nothing in it,
        // so the file's existence is checked too.
        EXPECT_EQ(QFileInfo::exists(archive), !c.entries.isEmpty());
        EXPECT_TRUE(f.warnings.isEmpty());
        // The running mark must be cleared on every way out, also after No, Cancel or a backup
        // that was not due.
        EXPECT_FALSE(f.g.Backups.inProgress());
        EXPECT_FALSE(QFileInfo::exists(f.folder.file(QStringLiteral("Logbook.zip"))))
            << "nothing built loose in the data folder";
    }
}

// A new installation's settings name the data folder's backup folder before
// it exists: the backup makes it (and only that folder).
TEST(ExitBackup, TheDataFoldersOwnBackupFolderIsMadeWhenTheSettingsNameIt)
{
    ExitBackupFixture f;
    f.g.BackupLogShutdownPrompt = 2;
    f.g.BackupLogShutdownPath = f.folder.file(QStringLiteral("Backup"));
    // The fixture has not made this folder, so if it is there afterwards the run made it.
    ASSERT_FALSE(QFileInfo::exists(f.g.BackupLogShutdownPath));
    EXPECT_EQ(f.run(), true);
    EXPECT_TRUE(f.warnings.isEmpty()) << f.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ArchiveEntries(f.defaultArchive()), QStringList{QStringLiteral("Logbook.db")});
}

TEST(ExitBackup, FailureIsReportedAndTheClosingGoesOn)
{
    for (const qint16 prompt : {qint16(1), qint16(2)}) {
        SCOPED_TRACE(prompt);
        ExitBackupFixture f;
        f.g.BackupLogShutdownPrompt = prompt;
        // A folder that is not there: the archive built in the data folder
        // cannot be moved there, and stays where it was built.
        f.g.BackupLogShutdownPath = f.folder.file(QStringLiteral("gone/away"));
        // Only the operator's Cancel holds up the closing; a failed move does not.
        EXPECT_EQ(f.run(), true);
        // Stops the test here if there is no warning, since the next check reads the first one.
        ASSERT_EQ(f.warnings.size(), 1);
        EXPECT_TRUE(f.warnings[0].startsWith(
            QStringLiteral("Error moving backup file to: ") +
            QDir::toNativeSeparators(f.folder.file(QStringLiteral("gone/away/Logbook.zip"))) +
            QStringLiteral("\n\n")))
            << f.warnings[0].toStdString();
        // Only checked for not being empty, because the contents differ: five databases with
        // prompt 1, the log alone with prompt 2.
        EXPECT_FALSE(ArchiveEntries(f.folder.file(QStringLiteral("Logbook.zip"))).isEmpty());
        // Unlike the data folder's own Backup folder, a missing folder of the operator's is not
        // created, nor is its parent.
        EXPECT_FALSE(QFileInfo::exists(f.folder.file(QStringLiteral("gone"))));
        EXPECT_FALSE(f.g.Backups.inProgress());
    }
}

TEST(ExitBackup, ABackupStillRunningIsSaidAndTheClosingGoesOn)
{
    ExitBackupFixture f;
    // Takes the running mark as another backup would and keeps it, so the exit backup finds one in
    // progress.
    ASSERT_TRUE(f.g.Backups.begin());
    EXPECT_EQ(f.run(), true);
    EXPECT_EQ(f.warnings.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(f.defaultArchive()));
}

TEST(ExitBackup, WhereEachFolderGetsTheArchive)
{
    const struct
    {
        const char *folder;
        const char *archive; // relative to the data folder unless it starts with "/"
        // Empty when the archive is written straight to its final place and no move follows.
        const char *movedTo;
    } cases[] = {{"", "Backup/Logbook.zip", ""},
                 {"   ", "Backup/Logbook.zip", ""},
                 {"/", "/Logbook.zip", ""},
                 {"/mn", "/mn/Logbook.zip", ""},
                 {"/srv/backups", "Logbook.zip", "/srv/backups/Logbook.zip"},
                 {"/srv/backups/", "Logbook.zip", "/srv/backups/Logbook.zip"}};
    // For "/srv/backups" the archive is built as /data/Velorin/Logbook.zip and then moved to
    // /srv/backups/Logbook.zip. A blank setting gives /data/Velorin/Backup/Logbook.zip at once,
    // and "/" and "/mn" are written to directly. A slash at the end of the folder must not be
    // doubled in the result.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        Globals g;
        g.DataPath = QStringLiteral("/data/Velorin");
        g.Log.setPath(QStringLiteral("/data/Velorin/Databases/Logbook.db"));
        g.BackupLogShutdownPath = QLatin1String(c.folder);
        const ExitBackupPlan plan = PlanExitBackup(g);
        const QString archive = QLatin1String(c.archive);
        EXPECT_EQ(plan.archivePath, archive.startsWith(QLatin1Char('/'))
                                        ? archive
                                        : g.DataPath + QLatin1Char('/') + archive);
        EXPECT_EQ(plan.movedTo, QLatin1String(c.movedTo));
        // The operator is told the final place: the target of the move if there is one, otherwise
        // the path written to.
        EXPECT_EQ(plan.question, QStringLiteral("Back up logbook and support databases to ") +
                                     (plan.movedTo.isEmpty() ? plan.archivePath : plan.movedTo));
    }
    Globals g;
    g.DataPath = QStringLiteral("/data/Velorin");
    g.Log.setPath(QStringLiteral("/data/Velorin/Databases/Logbook.db"));
    // The data folder's own backup folder, as the settings name it by
    // default: written there directly.
    g.BackupLogShutdownPath = QStringLiteral("/data/Velorin/Backup");
    EXPECT_EQ(PlanExitBackup(g).archivePath, QStringLiteral("/data/Velorin/Backup/Logbook.zip"));
    EXPECT_TRUE(PlanExitBackup(g).movedTo.isEmpty());
    // The data folder named as the operator's: nothing to move.
    g.BackupLogShutdownPath = QStringLiteral("/data/Velorin/");
    EXPECT_EQ(PlanExitBackup(g).archivePath, QStringLiteral("/data/Velorin/Logbook.zip"));
    EXPECT_TRUE(PlanExitBackup(g).movedTo.isEmpty());
}

// The move replaces an older archive only once the new one is there; each
// failure has its own message.
TEST(ExitBackup, MovingTheArchiveKeepsTheOlderOneUntilTheNewOneIsIn)
{
    struct Case
    {
        const char *name;
        bool older;         // an older archive is there
        bool olderIsFolder; // what is there is a folder of that name
        bool folderMissing; // the operator's folder is not there
        // The expected beginnings of the messages, in order. A folder in the way gives two, as
        // first the removal and then the move fails.
        QStringList messages;
    };
    const QString del = QStringLiteral("Error deleting original backup file: ");
    const QString mov = QStringLiteral("Error moving backup file to: ");
    const Case cases[] = {{"nothing there", false, false, false, {}},
                          {"older archive replaced", true, false, false, {}},
                          {"a folder in the way", false, true, false, {del, mov}},
                          {"folder missing", false, false, true, {mov}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        velorin::testing::TempFolder t;
        const QString from = t.file(QStringLiteral("Logbook.zip"));
        // Plain text instead of a real archive: "new" and "old" are enough to tell which file
        // ended up at the target.
        t.writeFile(QStringLiteral("Logbook.zip"), QByteArrayLiteral("new"));
        const QString folder =
            c.folderMissing ? t.file(QStringLiteral("away")) : t.makeFolder(QStringLiteral("exit"));
        const QString to = folder + QStringLiteral("/Logbook.zip");
        if (c.older)
            t.writeFile(QStringLiteral("exit/Logbook.zip"), QByteArrayLiteral("old"));
        // The folder inside keeps the obstacle from being empty, and its survival is checked at
        // the end to show that nothing in it was deleted.
        if (c.olderIsFolder)
            t.makeFolder(QStringLiteral("exit/Logbook.zip/inside"));
        const ArchiveMoveResult r = MoveBackupArchive(from, to);
        const QStringList messages = ArchiveMoveMessages(r, to);
        ASSERT_EQ(messages.size(), c.messages.size())
            << messages.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < messages.size(); ++i) {
            EXPECT_TRUE(messages[i].startsWith(c.messages[i] + to + QStringLiteral("\n\n")));
            // The two extra characters are the line breaks after the path, so a longer message
            // must carry a reason after them.
            EXPECT_GT(messages[i].size(), (c.messages[i] + to).size() + 2) << "with its reason";
        }
        QFile moved(to);
        if (c.messages.isEmpty()) {
            ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
            EXPECT_EQ(moved.readAll(), QByteArrayLiteral("new"));
            EXPECT_FALSE(QFileInfo::exists(from));
        } else {
            EXPECT_TRUE(QFileInfo::exists(from)) << "the new archive stays where it was built";
        }
        // Neither a finished nor a failed move may leave the older archive behind under this name.
        EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral(".old")));
        if (c.olderIsFolder)
            EXPECT_TRUE(QFileInfo::exists(to + QStringLiteral("/inside")));
    }
}

// Asked, the move shows its progress; a failed move is told in an
// information box, and the closing goes on once it is acknowledged.
TEST(ExitBackup, AFailedMoveIsToldInAnInformationBoxAndTheClosingGoesOn)
{
    ExitBackupFixture f;
    // Without the callback the failure is shown in a real message box.
    f.ui.backup.warn = nullptr;
    f.ui.backup.pauseScale = 0.05; // long enough to see each dialog
    f.g.BackupLogShutdownPath = f.folder.file(QStringLiteral("gone/away"));
    QStringList seenTitles;
    QString told;
    int icon = -1;
    QTimer watch;
    // Fires while run() keeps the event loop going. It notes the title of each visible window and
    // presses OK on a message box, without which the closing would wait until run() gives up. The
    // text and icon are read before the click, as the box may be gone after it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (!seenTitles.contains(w->windowTitle()))
                seenTitles << w->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                told = box->text();
                // Overwrites the -1 set above, which is no icon value, so a box that never
                // appeared cannot pass the icon check.
                icon = box->icon();
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    watch.start(5);
    EXPECT_EQ(f.run(), true);
    EXPECT_TRUE(seenTitles.contains(QStringLiteral("Moving file")))
        << seenTitles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Error moving backup file to: ")))
        << told.toStdString();
    // The message says where the archive is, and it is there, out of its
    // work folder.
    const QString kept = f.folder.file(QStringLiteral("Logbook.zip"));
    EXPECT_TRUE(told.endsWith(QStringLiteral("\n\nThe backup was kept as ") + kept + '.'))
        << told.toStdString();
    EXPECT_EQ(ArchiveEntries(kept), kAll);
    // The Hidden filter is needed because names beginning with a dot count as hidden on Unix and
    // would otherwise be left out of the list.
    EXPECT_EQ(QDir(f.folder.path())
                  .entryList({QStringLiteral(".velorin-work-*")}, QDir::Dirs | QDir::Hidden),
              QStringList());
    EXPECT_EQ(icon, int(QMessageBox::Information));
}
