#include "main/core/globals.h"
#include "main/core/widgets/exitbackup.h"
#include "main/logbook/databaseprep.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/mainwindow/commands/tests/backupkills.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace velorin;
using velorin::testing::TempFolder;

namespace {

// Ends the process (-9) the moment a window of that title shows.
class KillWhenShown : public QObject
{
public:
    explicit KillWhenShown(QString title) : m_title(std::move(title)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->windowTitle() == m_title)
                ::kill(::getpid(), SIGKILL);
        return false;
    }

private:
    QString m_title;
};

} // namespace

// Killed (-9) once the exit backup's archive is whole and before it is moved
// into the operator's folder, the backup leaves nothing the next start keeps:
// no archive in the data folder, none in the operator's, the logbook as it
// was.
TEST(ExitBackup, KilledBeforeTheMoveTheNextStartLeavesNoArchiveBehind)
{
    TempFolder tmp;
    const QString databases = tmp.makeFolder(QStringLiteral("Databases"));
    const QString logbook = velorin::testing::LogbookWithOneContact(databases);
    const QString exitFolder = tmp.makeFolder(QStringLiteral("exit"));
    const auto exitSettings = [&exitFolder](Globals &g) {
        g.BackupOnShutdown = true;
        g.BackupLogShutdownPrompt = 1;
        g.BackupLogShutdownPath = exitFolder;
    };
    EXPECT_EXIT(
        {
            Globals g;
            g.DataPath = tmp.path();
            g.Log.setPath(logbook);
            exitSettings(g);
            ExitBackupUi ui;
            ui.ask = [](const QString &) { return int(QMessageBox::Yes); };
            ui.speak = [](const QString &) {};
            ui.backup.warn = [](const QString &) {};
            ui.backup.pauseScale = 0;
            // "Moving file" shows once the archive is whole, before the move.
            KillWhenShown killer(QStringLiteral("Moving file"));
            qApp->installEventFilter(&killer);
            bool ended = false;
            RunExitBackup(g, nullptr, ui, [&ended](bool) { ended = true; });
            (void)QTest::qWaitFor([&ended] { return ended; }, 60000);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    const auto archives = [&tmp] { return velorin::testing::ArchivesUnder(tmp.path()); };
    ASSERT_EQ(archives().size(), 1) << "the archive was finished before the kill";
    EXPECT_FALSE(QFileInfo::exists(exitFolder + QStringLiteral("/Logbook.zip")));

    const velorin::testing::NextStart next =
        velorin::testing::StartAfterAKill(tmp, databases, exitSettings);
    ASSERT_TRUE(next.prep.ok) << next.prep.error.toStdString();
    EXPECT_EQ(archives(), QStringList());
    EXPECT_EQ(next.logbook, logbook);
    velorin::testing::ExpectLogbookAsItWas(logbook);
}

namespace {

// Runs `script` in a shell the moment a window of that title shows, once:
// another process changes the folders while the program waits.
class RunWhenShown : public QObject
{
public:
    RunWhenShown(QString title, QString script)
        : m_title(std::move(title)), m_script(std::move(script))
    {}
    int exitCode = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (exitCode < 0 && event->type() == QEvent::Show)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->windowTitle() == m_title)
                exitCode =
                    QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), m_script});
        return false;
    }

private:
    QString m_title, m_script;
};

} // namespace

// The operator's folder gone and the data folder's place for the archive
// taken (by another process, once the archive is whole and before it is
// moved), and the data folder itself made read-only where the user is not
// root: the message names where the archive was kept, and it is still there,
// whole, after the next start's sweep.
TEST(ExitBackup, AnArchiveNeitherPlaceTookIsKeptWhereTheMessageSaysPastTheNextStart)
{
    TempFolder tmp;
    const QString databases = tmp.makeFolder(QStringLiteral("Databases"));
    const QString logbook = velorin::testing::LogbookWithOneContact(databases);
    const QString exitFolder = tmp.makeFolder(QStringLiteral("exit"));
    const auto exitSettings = [&exitFolder](Globals &g) {
        g.BackupOnShutdown = true;
        g.BackupLogShutdownPrompt = 1;
        g.BackupLogShutdownPath = exitFolder;
    };
    Globals g;
    g.DataPath = tmp.path();
    g.Log.setPath(logbook);
    exitSettings(g);
    QStringList told;
    ExitBackupUi ui;
    ui.ask = [](const QString &) { return int(QMessageBox::Yes); };
    ui.speak = [](const QString &) {};
    ui.backup.warn = [&told](const QString &text) { told << text; };
    ui.backup.pauseScale = 0;
    const QString place = tmp.file(QStringLiteral("Logbook.zip"));
    RunWhenShown blocker(QStringLiteral("Moving file"),
                         QStringLiteral("rm -rf '%1' && mkdir -p '%2/taken' && chmod 0500 '%3'")
                             .arg(exitFolder, place, tmp.path()));
    qApp->installEventFilter(&blocker);
    bool ended = false;
    RunExitBackup(g, nullptr, ui, [&ended](bool) { ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 60000));
    qApp->removeEventFilter(&blocker);
    ASSERT_EQ(blocker.exitCode, 0);
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    const QString lead = QStringLiteral("\n\nThe backup was kept as ");
    const qsizetype at = told[0].lastIndexOf(lead);
    ASSERT_GT(at, 0) << told[0].toStdString();
    const QString kept = told[0].mid(at + lead.size()).chopped(1);
    EXPECT_TRUE(QFileInfo(kept).isFile()) << kept.toStdString();
    EXPECT_NE(kept, place);

    const velorin::testing::NextStart next =
        velorin::testing::StartAfterAKill(tmp, databases, exitSettings);
    ASSERT_TRUE(next.prep.ok) << next.prep.error.toStdString();
    ASSERT_TRUE(QFileInfo(kept).isFile()) << "the sweep left " << kept.toStdString();
    EXPECT_EQ(velorin::testing::ArchivesUnder(tmp.path()), QStringList{kept});
    velorin::testing::ExpectLogbookAsItWas(logbook);
}
