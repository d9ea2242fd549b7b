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
