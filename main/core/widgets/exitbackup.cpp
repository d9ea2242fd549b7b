#include "main/core/widgets/exitbackup.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/zipbackup.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace velorin {

ExitBackupPlan PlanExitBackup(const Globals &g)
{
    ExitBackupPlan plan;
    plan.due = g.BackupOnShutdown && (!g.BackupWhenChanges || g.LogChanged);
    plan.ask = g.BackupLogShutdownPrompt == 1;
    const QString folder = g.BackupLogShutdownPath.trimmed().isEmpty()
                               ? ProgramBackupFolder(g.DataPath)
                               : g.BackupLogShutdownPath.trimmed();
    plan.archivePath = QDir(folder).filePath(BackupArchiveName(g.LogbookPath));
    plan.question = QStringLiteral("Back up logbook and support databases to ") +
                    QDir::toNativeSeparators(plan.archivePath);
    return plan;
}

void RunExitBackup(Globals &g, QWidget *parent, const ExitBackupUi &ui,
                   std::function<void(bool goOn)> done)
{
    const ExitBackupPlan plan = PlanExitBackup(g);
    if (!plan.due)
        return done(true);
    if (g.BackupInProgress) {
        const QString message =
            QStringLiteral("A backup is still running: the exit backup was not made.");
        DebugTrace(message);
        if (ui.backup.warn)
            ui.backup.warn(message);
        else
            QMessageBox::warning(parent, QStringLiteral("Velorin"), message);
        return done(true);
    }
    MakeIfProgramBackupFolder(g.DataPath, QFileInfo(plan.archivePath).absolutePath());
    if (plan.ask) {
        if (ui.speak)
            ui.speak(plan.question);
        const int answer =
            ui.ask
                ? ui.ask(plan.question)
                : QMessageBox::question(parent, QStringLiteral("Velorin"), plan.question,
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return done(false);
        if (answer != QMessageBox::Yes)
            return done(true);
    }
    DebugTrace(QStringLiteral("Exit backup to ") + plan.archivePath);
    BackupSettings settings = BackupSettingsOf(g);
    settings.askToUpload = false; // no upload offer from a closing program
    BackupDatabases(g, parent, !plan.ask, plan.archivePath, settings, ui.backup,
                    [done = std::move(done), archive = plan.archivePath](bool written) {
                        if (!written)
                            DebugTrace(QStringLiteral("Exit backup not written: ") + archive);
                        done(true);
                    });
}

} // namespace velorin
