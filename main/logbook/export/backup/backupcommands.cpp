/*
 * Runs two operator commands: the spot-data backup and the logbook restore from a ZIP. The backup
 * is a chain of callbacks: BackupSpotData asks, the answer leads to backupTo or backupWithSteps,
 * and either hands over to burnTo when the destination is a disc writer. The outcome comes
 * together in done(), and `finished` tells the caller that the command is over, also after a
 * cancelled question. The restore is a plain sequence instead: it waits for each hook's return
 * value and leaves the unpacking to ExtractLogbookArchive.
 */
#include "main/logbook/export/backup/backupcommands.h"

#include "main/core/conversions.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/backupdialog.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/zipbackup.h"
#include "main/logbook/export/backup/cdburner.h"
#include "main/logbook/export/backup/logrestore.h"
#include "main/logbook/export/backup/spotbackup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>

namespace velorin {

SpotBackupCommand::SpotBackupCommand(Globals &g, QWidget *window, SpotBackupFeedback &feedback,
                                     QObject *parent)
    : QObject(parent), m_g(g), m_window(window), m_feedback(feedback)
{}

// Defined here because the header only forward-declares cSimpleCDBurner, and unique_ptr needs the
// complete type to delete it.
SpotBackupCommand::~SpotBackupCommand() = default;

// The answer arrives in `then`, so whatever depends on it belongs in that callback and not after
// the call.
void SpotBackupCommand::ask(const QString &text, int icon, int buttons,
                            std::function<void(int)> then)
{
    AskAsync(m_window, messageBox, text, icon, buttons, std::move(then));
}

void SpotBackupCommand::speakAndAsk(const QString &text, int buttons, std::function<void(int)> then)
{
    m_feedback.speakDialog(text, true, true);
    ask(text, QMessageBox::Question, buttons, std::move(then));
}

// A failure wins over `quiet`: done(QString(), true) emits `finished` without a box, while a
// failure text is still shown as a warning. Where a box is shown, `finished` waits for its answer,
// so the caller does not go on underneath it.
void SpotBackupCommand::done(const QString &failure, bool quiet)
{
    if (!failure.isEmpty()) {
        ask(failure, QMessageBox::Warning, QMessageBox::Ok, [this](int) { emit finished(); });
        return;
    }
    if (quiet) {
        emit finished();
        return;
    }
    ask(QStringLiteral("Spot data backup created successfully"), QMessageBox::NoIcon,
        QMessageBox::Ok, [this](int) { emit finished(); });
}

void SpotBackupCommand::BackupSpotData()
{
    // A copy, captured by value below, because the answer may come after this function has
    // returned.
    const QString s = m_g.Backups.spotsManualPath();
    if (s.isEmpty()) {
        speakAndAsk(QStringLiteral("Back up Spot Data to Velorin Backup directory?"),
                    QMessageBox::Ok | QMessageBox::Cancel, [this](int answer) {
                        if (answer != QMessageBox::Ok) {
                            emit finished();
                            return;
                        }
                        // This folder is the built-in default and may not exist yet. Passing false
                        // leaves the setting alone, so the default is not recorded as the
                        // operator's choice.
                        const QString folder = ProgramBackupFolder(m_g.DataPath);
                        QDir().mkpath(folder);
                        backupTo(folder, false);
                    });
        return;
    }
    // After Yes the length of the preset picks the route: "/dev/sr0" has 8 characters and gets the
    // progress steps, while "/" or "E:/" has at most 3 and goes straight to backupTo.
    speakAndAsk(QStringLiteral("Back up Spot Data to ") + s + QLatin1Char('?'),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, [this, s](int answer) {
                    if (answer == QMessageBox::Yes) {
                        // A folder of its own or a disc writer (more than a drive)
                        // gets the steps in the progress window; a drive goes at once.
                        if (s.size() > 3)
                            backupWithSteps(s);
                        else
                            backupTo(s, false);
                        return;
                    }
                    // Yes has returned above, so what is neither Yes nor No ends the command here,
                    // and No goes on to the folder dialog.
                    if (answer != QMessageBox::No) {
                        emit finished();
                        return;
                    }
                    // Pick a folder; Cancel keeps the preset, as the dialog's callers expect.
                    const QString preset =
                        IsDiscWriter(s) || QFileInfo(s).isDir() ? s : QDir::rootPath();
                    // An unset pickFolder counts as Cancel, since both give nullopt and fall back
                    // to the preset. The preset is never empty here, so `r` is empty only if the
                    // picker itself returned an empty string.
                    const std::optional<QString> picked =
                        pickFolder ? pickFolder(preset) : std::nullopt;
                    const QString r = picked.value_or(preset);
                    if (r.isEmpty()) {
                        emit finished();
                        return;
                    }
                    backupTo(r, true);
                });
}

void SpotBackupCommand::backupTo(const QString &folder, bool storeSetting)
{
    // The choice is stored before the backup runs, so it is kept even when compressing fails.
    // Globals serves the rest of this run; the settings store is written only when there is one.
    if (storeSetting) {
        m_g.Backups.chooseSpotsManualFolder(folder);
        if (m_g.Settings)
            StoreSetting(*m_g.Settings, QStringLiteral("BackupSpotsManualPath"), folder);
    }
    // Must come before the file path is built: a writer such as "/dev/sr0" is a device, and
    // appending "/" and the archive name to it gives no usable path.
    if (IsDiscWriter(folder)) {
        burnTo(folder);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString failure = ZipSpotDatabase(m_g.DataPath + QStringLiteral("/Databases"),
                                            folder + QLatin1Char('/') + SpotArchiveName());
    // Qt stacks override cursors, so each set needs its own restore. It comes before done() so
    // that the message box does not open under the wait cursor.
    QApplication::restoreOverrideCursor();
    done(failure);
}

void SpotBackupCommand::backupWithSteps(const QString &folder)
{
    const QString moving = QStringLiteral("Moving compressed Spotlist backup");
    const bool disc = IsDiscWriter(folder);
    // A disc's archive waits in the data folder until the burner takes it.
    const QString archive = (disc ? m_g.DataPath : folder) + QLatin1Char('/') + SpotArchiveName();
    m_feedback.showProgress(0, 2, QStringLiteral("Compressing Spotlist database"));
    // The lambda runs after the pause, when the `folder` reference and the locals may be gone,
    // hence the captures by value. The three stages are nested so that each starts only once the
    // one before it has ended.
    AfterBackupPause(this, 2, pauseScale, [this, folder, moving, disc, archive] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QString failure =
            ZipSpotDatabase(m_g.DataPath + QStringLiteral("/Databases"), archive);
        QApplication::restoreOverrideCursor();
        if (!failure.isEmpty()) {
            m_feedback.stopProgress();
            done(failure);
            return;
        }
        m_feedback.showProgress(1, 2, moving);
        AfterBackupPause(this, 1, pauseScale, [this, folder, moving, disc, archive] {
            // For a disc the move is still to come and burnTo does it. For a folder the archive
            // was compressed straight into its place, so nothing is left to move.
            if (disc) {
                m_feedback.stopProgress();
                burnTo(folder, archive);
                return;
            }
            m_feedback.showProgress(2, 2, moving);
            AfterBackupPause(this, 2, pauseScale, [this] {
                // Quiet, because the progress window has already shown step 2 of 2; a burn ends
                // with the success box instead.
                m_feedback.stopProgress();
                done(QString(), true);
            });
        });
    });
}

void SpotBackupCommand::burnTo(const QString &device, const QString &archive)
{
    // Captures just `this`, so it can be copied into the Burn callback and used after burnTo has
    // returned.
    const auto burnFailed = [this](const QString &description) {
        done(QStringLiteral("An error occurred while trying to burn the files.\r\n\r\n") +
             description);
    };
    // A member and not a local, because the burn goes on after this function returns. Assigning a
    // new burner destroys the previous one, whose destructor lets a running xorriso finish.
    m_burner = std::make_unique<cSimpleCDBurner>();
    BurnerError error;
    // Has to come before BurnStagingAreaFolder(), which returns the folder stored here.
    if (!m_burner->Initialise(m_g.DataPath + QStringLiteral("/CDBurn"), burnerProgram, &error)) {
        burnFailed(error.description);
        return;
    }
    m_burner->setRecorder(device);
    const QString staged = m_burner->BurnStagingAreaFolder() + QLatin1Char('/') + SpotArchiveName();
    QString failure;
    if (archive.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        failure = ZipSpotDatabase(m_g.DataPath + QStringLiteral("/Databases"), staged);
        QApplication::restoreOverrideCursor();
    } else {
        // QFile::rename does not overwrite, so an archive left from an earlier burn must go first.
        // If it cannot be removed, the rename fails and reports it.
        QFile::remove(staged);
        if (!QFile::rename(archive, staged))
            failure = QStringLiteral("The compressed Spotlist backup could not be moved to ") +
                      m_burner->BurnStagingAreaFolder();
    }
    if (!failure.isEmpty()) {
        burnFailed(failure);
        return;
    }
    m_burner->Burn([this, burnFailed](const QString &burnFailure) {
        if (!burnFailure.isEmpty())
            burnFailed(burnFailure);
        else
            done(QString());
    });
}

// `quiet` drops only the restart message and the closing of the window; the questions and failure
// boxes before them still appear. The start folder falls back from the argument to the manual
// backup path, then to the program's backup folder.
void RestoreLogFromZip(Globals &g, bool quiet, const QString &startFolder, RestoreHooks &hooks)
{
    QString folder = startFolder;
    if (folder.isEmpty())
        folder = g.Backups.logManualPath();
    if (folder.isEmpty())
        folder = ProgramBackupFolder(g.DataPath);
    const QString archive = hooks.openArchive(folder);
    if (archive.isEmpty())
        return;
    const auto show = [&hooks](const QString &text, int icon, int buttons) {
        return hooks.messageBox(text, icon, buttons);
    };
    const QString nameMessage = RestoreNameMessage(g.Log.path(), archive);
    if (!nameMessage.isEmpty()) {
        show(nameMessage, QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    const QFileInfo info(archive);
    if (!info.isFile()) {
        show(archive + QStringLiteral(" not found."), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // The date is that of the ZIP file itself, not of the logbook inside it.
    if (show(QStringLiteral("Replace existing log with one dated ") +
                 GeneralDateTimeText(info.lastModified()) + QLatin1Char('?'),
             QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    show(QStringLiteral("The remaining support databases can be found in the Velorin Backup "
                        "folder for manual restoration."),
         QMessageBox::NoIcon, QMessageBox::Ok);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RestoreResult r = ExtractLogbookArchive(archive, g.DataPath, g.Log.path());
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        show(r.message, r.unpackFailed ? QMessageBox::NoIcon : QMessageBox::Warning,
             QMessageBox::Ok);
        return;
    }
    // Skipped entries do not fail the restore; they are just named in the trace.
    if (!r.skipped.isEmpty())
        TraceAlways(
            QStringLiteral("Restore left out entries that are no database of the backup: ") +
            r.skipped.join(QStringLiteral(", ")));
    if (quiet)
        return;
    show(QStringLiteral("Please restart Velorin to complete Logbook restore."),
         QMessageBox::Information, QMessageBox::Ok);
    hooks.closeWindow();
}

} // namespace velorin
