#include "main/core/widgets/exitbackup.h"

#include "main/core/globals.h"
#include "main/core/widgets/tests/backupfiles.h"
#include "testsupport/tempfolder.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <zip.h>

using namespace velorin;

namespace {

using velorin::testing::ArchiveEntries;
using velorin::testing::MakeDatabase;

const QStringList kAll{"Antennas.db", "BandPlan.db", "Logbook.db", "SpotList.db",
                       "SpotterDistance.db"};

struct ExitBackupFixture
{
    velorin::testing::TempFolder folder;
    Globals g;
    ExitBackupUi ui;
    QStringList questions, spoken, warnings;
    int answer = QMessageBox::Yes;

    ExitBackupFixture()
    {
        g.DataPath = folder.path();
        folder.makeFolder(QStringLiteral("Databases"));
        for (const QString &name : kAll)
            MakeDatabase(folder.file(QStringLiteral("Databases/") + name));
        g.LogbookPath = folder.file(QStringLiteral("Databases/Logbook.db"));
        g.BackupOnShutdown = true;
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
        ExitBackupFixture f;
        f.g.BackupOnShutdown = c.onShutdown;
        f.g.BackupWhenChanges = c.onlyAfterChange;
        f.g.LogChanged = c.logChanged;
        f.g.BackupLogShutdownPrompt = c.prompt;
        f.answer = c.answer;
        if (c.ownFolder)
            f.g.BackupLogShutdownPath = f.folder.makeFolder(QStringLiteral("exit"));
        const QString archive =
            c.ownFolder ? f.folder.file(QStringLiteral("exit/Logbook.zip")) : f.defaultArchive();
        EXPECT_EQ(f.run(), c.goOn);
        EXPECT_EQ(f.questions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            const QString question = QStringLiteral("Back up logbook and support databases to ") +
                                     QDir::toNativeSeparators(archive);
            EXPECT_EQ(f.questions[0], question);
            EXPECT_EQ(f.spoken, f.questions);
        }
        EXPECT_EQ(ArchiveEntries(archive), c.entries);
        EXPECT_EQ(QFileInfo::exists(archive), !c.entries.isEmpty());
        EXPECT_TRUE(f.warnings.isEmpty());
        EXPECT_FALSE(f.g.BackupInProgress);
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
        // A folder that is not there: the archive cannot be written.
        f.g.BackupLogShutdownPath = f.folder.file(QStringLiteral("gone/away"));
        EXPECT_EQ(f.run(), true);
        ASSERT_EQ(f.warnings.size(), 1);
        EXPECT_FALSE(f.warnings[0].isEmpty());
        EXPECT_FALSE(QFileInfo::exists(f.folder.file(QStringLiteral("gone"))));
        EXPECT_FALSE(f.g.BackupInProgress);
    }
}

TEST(ExitBackup, ABackupStillRunningIsSaidAndTheClosingGoesOn)
{
    ExitBackupFixture f;
    f.g.BackupInProgress = true;
    EXPECT_EQ(f.run(), true);
    EXPECT_EQ(f.warnings.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(f.defaultArchive()));
}
