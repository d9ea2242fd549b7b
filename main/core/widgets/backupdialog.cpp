#include "main/core/widgets/backupdialog.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/waitseconds.h"
#include "main/core/zipbackup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <cmath>
#include <memory>

namespace velorin {

namespace {

const QString kTitle = QStringLiteral("Velorin");

void pause(const BackupUi &ui, int seconds)
{
    WaitSeconds(static_cast<qint32>(std::lround(seconds * ui.pauseScale)));
}

struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

BackupSettings BackupSettingsOf(const Globals &g)
{
    BackupSettings settings;
    settings.logbookPath = g.LogbookPath;
    settings.autoPath = g.BackupLogAutoPath;
    settings.autoPrompt = g.BackupLogAutoPrompt;
    settings.askToUpload = g.AskToUploadLogbook;
    settings.siteInUse = g.VelorinLive;
    return settings;
}

bool BackupDatabases(Globals &g, QWidget *parent, bool silent, const QString &archivePath,
                     const BackupSettings &settings, const BackupUi &ui)
{
    // The pauses run the event loop: a second backup must not start meanwhile.
    ReentryGuard guard(g.BackupInProgress);
    if (!guard.entered()) {
        DebugTrace(QStringLiteral("BackupDatabases: a backup is already running"));
        return false;
    }
    BusyCursor busy;
    const auto warn = [&](const QString &message) {
        if (ui.warn)
            ui.warn(message);
        else
            QMessageBox::warning(parent, kTitle, message);
    };

    std::unique_ptr<QProgressDialog> progress;
    if (!silent) {
        progress = std::make_unique<QProgressDialog>(parent);
        progress->setObjectName(QStringLiteral("Progress1"));
        progress->setWindowTitle(QStringLiteral("Backing up Databases"));
        progress->setLabelText(QStringLiteral("Preparing to compress files"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setRange(0, 600);
        progress->setMinimumDuration(0);
        progress->setValue(0);
        progress->show();
        pause(ui, 4);
    }
    const auto cancelled = [&] { return progress && progress->wasCanceled(); };

    const QString sourceFolder = g.DataPath + QStringLiteral("/Databases");
    const QList<BackupItem> items = BackupItems(LogbookFileForArchive(archivePath), silent);
    if (progress) {
        for (int i = 0; i < items.size() && !cancelled(); ++i) {
            progress->setValue((i + 1) * 100);
            progress->setLabelText(items[i].progressLine);
            pause(ui, 1);
        }
    }
    BackupResult result;
    if (cancelled()) {
        result.stage = BackupResult::Stage::Cancelled;
    } else {
        result = WriteBackupArchive(archivePath, sourceFolder, items, [&](double fraction) {
            if (!progress)
                return true;
            progress->setValue(500 + static_cast<int>(fraction * 100));
            QApplication::processEvents(); // lets Cancel be pressed
            return !progress->wasCanceled();
        });
    }
    if (progress && result.ok()) {
        progress->setValue(600);
        pause(ui, 4);
    }
    progress.reset();

    if (result.stage == BackupResult::Stage::Cancelled) {
        DebugTrace(QStringLiteral("Backup cancelled; ") + archivePath +
                   QStringLiteral(" unchanged"));
        return false;
    }
    if (!result.ok()) {
        DebugTrace(QStringLiteral("Backup failed: ") + result.error);
        warn(BackupFailureMessage(result, archivePath, sourceFolder));
        return false;
    }
    if (settings.siteInUse && settings.askToUpload && ui.offerUpload)
        ui.offerUpload(archivePath);
    return true;
}

QString PeriodicBackupPath(const Globals &g, const BackupSettings &settings)
{
    const QString folder =
        settings.autoPath.isEmpty() ? ProgramBackupFolder(g.DataPath) : settings.autoPath;
    return QDir(folder).filePath(BackupArchiveName(settings.logbookPath));
}

void OfferLogbookBackup(Globals &g, QWidget *parent, const BackupSettings &settings,
                        const BackupUi &ui)
{
    const QString archive = PeriodicBackupPath(g, settings);
    if (settings.autoPath.isEmpty())
        QDir().mkpath(QFileInfo(archive).absolutePath()); // the data folder's own backup folder
    if (settings.autoPrompt == 1) {
        const QString question =
            QStringLiteral("Back up logbook and support databases to ") + archive;
        const bool yes =
            ui.ask ? ui.ask(question)
                   : QMessageBox::question(parent, kTitle, question,
                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        if (yes)
            BackupDatabases(g, parent, false, archive, settings, ui);
    } else {
        BackupDatabases(g, parent, true, archive, settings, ui);
    }
    g.BackupCounter = 0;
}

} // namespace velorin
