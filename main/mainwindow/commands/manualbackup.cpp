/*
 * Carries the operator's backup from the first question to the placed ZIP. run() settles the
 * folder, archiveAndPlace() has the ports write the ZIP into a temporary work folder, and
 * placeAt() moves it to its folder or hands it to burn(). The later stages run from callbacks, so
 * what they share lives in members: m_work holds the archive until it is moved, and m_keptAs says
 * where it goes when it cannot be placed. Early ends emit finished() too, with an empty path where
 * nothing was made.
 */
#include "main/mainwindow/commands/manualbackup.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/backupdialog.h"
#include "main/core/workfiles.h"
#include "main/core/zipbackup.h"
#include "main/logbook/export/backup/cdburner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>

namespace velorin {

namespace {

const QString MovingText = QStringLiteral("Moving compressed Logbook backup");

} // namespace

QString ZipTraceLine(const BackupEnd &end)
{
    if (!end.failed())
        return QStringLiteral("Zip OK");
    return QStringLiteral("Zip error ") + QString::number(end.errorNumber) +
           QStringLiteral(" Source: ") + end.errorSource + QStringLiteral(" Descr: ") +
           end.errorDescription;
}

QString ReplaceFile(const QString &from, const QString &to)
{
    // PlaceArchive names the stage it ended at. Move and Replace get different texts because the
    // first concerns the target folder and the second the file already there; Replace leaves the
    // switch for the shared return at the end.
    switch (PlaceArchive(from, to).stage) {
    case ArchivePlacement::Stage::Done:
        return QString();
    case ArchivePlacement::Stage::Move:
        return QStringLiteral("The backup could not be moved to ") +
               QDir::toNativeSeparators(QFileInfo(to).absolutePath()) + QLatin1Char('.');
    case ArchivePlacement::Stage::Replace:
        break;
    }
    return QStringLiteral("The backup could not replace ") + QDir::toNativeSeparators(to) +
           QLatin1Char('.');
}

ManualBackup::ManualBackup(Globals &g, std::shared_ptr<ManualBackupPorts> ports, QObject *parent)
    : QObject(parent), m_g(g), m_ports(std::move(ports))
{
    Q_ASSERT(m_ports);
}
ManualBackup::~ManualBackup() = default;

QString ManualBackup::zipName() const
{
    // The log's current path names the archive; the chosen path stands in while that one is empty.
    return BackupArchiveName(m_g.Log.path().isEmpty() ? m_g.Log.chosenPath() : m_g.Log.path());
}

void ManualBackup::report(const QString &text, int icon)
{
    m_ports->ask(text, icon, QMessageBox::Ok);
}

void ManualBackup::run()
{
    const QString zip = zipName();
    const QString data = m_g.DataPath;
    const QString programBackup = ProgramBackupFolder(data);
    DebugTrace(QStringLiteral("BackupLogManualPath(1): ") + m_g.Backups.logManualPath());
    // Remembers which setting gave the folder. It later decides the wording of the question,
    // whether the ZIP result is traced and whether progress is shown, which the folder text alone
    // could not tell.
    enum class Case { Manual, Exit, Default } which;
    QString folder;
    QString question;
    if (!m_g.Backups.logManualPath().isEmpty()) {
        which = Case::Manual;
        folder = m_g.Backups.logManualPath();
    } else if (!m_g.BackupLogShutdownPath.isEmpty()) {
        which = Case::Exit;
        folder = m_g.BackupLogShutdownPath;
    } else {
        which = Case::Default;
        folder = programBackup;
    }
    question =
        which == Case::Default
            ? QStringLiteral("Back up Log and support databases to Velorin Backup directory?")
            : QStringLiteral("Back up Log and support databases to ") + folder + QLatin1Char('?');
    // Spoken ahead of ask(), because ask() returns only with the operator's answer.
    m_ports->speakDialog(question, true, true);
    const int answer = m_ports->ask(question, QMessageBox::Question,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const auto afterAnswer = [&] {
        DebugTrace((which == Case::Manual ? QStringLiteral("BackupLogManualPath(2): ") + folder
                                          : QStringLiteral("pBackupLogShutdownPath(3): ") +
                                                m_g.BackupLogShutdownPath) +
                   QStringLiteral(" stemp2: /") + zip);
    };
    if (answer == QMessageBox::Cancel) {
        afterAnswer();
        emit finished(QString());
        return;
    }
    if (answer == QMessageBox::Yes) {
        afterAnswer();
        // Has to come before the folder test, which would turn down a program backup folder that
        // has not been made yet.
        MakeIfProgramBackupFolder(data, folder);
        // A disc writer names a device and not a directory, so it is exempt from the folder test;
        // placeAt() makes the same distinction later.
        if (!IsDiscWriter(folder) && !QFileInfo(folder).isDir()) {
            report(QStringLiteral("Folder does not exist."), QMessageBox::Warning);
            emit finished(QString());
            return;
        }
        // The program's own backup folder takes the ZIP without the progress
        // steps; only the manual folder's backup traces how the ZIP went.
        archiveAndPlace(data + QLatin1Char('/') + zip, folder, which == Case::Manual,
                        which == Case::Default ? Placing::Directly : Placing::Steps);
        return;
    }
    // No: the operator picks the folder.
    afterAnswer();
    // The dialog opens at the manual folder, or at the home folder when none is set or the set one
    // is gone.
    QString chosen = m_g.Backups.logManualPath();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        chosen = QDir::homePath();
    DebugTrace(QStringLiteral("sPathReturned(4): ") + chosen);
    // Cancel in the folder dialog backs nothing up and keeps the setting.
    const std::optional<QString> picked = m_ports->chooseFolder(chosen);
    DebugTrace(QStringLiteral("sPathReturned(5): ") + picked.value_or(QString()));
    if (!picked || picked->isEmpty()) {
        emit finished(QString());
        return;
    }
    chosen = *picked;
    m_g.Backups.chooseLogManualFolder(chosen);
    DebugTrace(QStringLiteral("sPathReturned(5): ") + chosen);
    MakeIfProgramBackupFolder(data, chosen);
    if (!IsDiscWriter(chosen) && !QFileInfo(chosen).isDir()) {
        report(QStringLiteral("Folder does not exist."), QMessageBox::Warning);
        emit finished(QString());
        return;
    }
    // The work folder is created beside the place where the archive is kept, so that directory
    // must exist before archiveAndPlace() starts.
    QDir().mkpath(programBackup);
    archiveAndPlace(programBackup + QLatin1Char('/') + zip, chosen, false, Placing::Finish);
}

void ManualBackup::archiveAndPlace(const QString &keptAs, const QString &folder, bool traceZip,
                                   Placing placing)
{
    // The finished archive waits for its move in a work folder beside the
    // place it is kept when it cannot be placed: a kill before the move
    // leaves nothing the next start would not clear.
    m_keptAs = keptAs;
    // QTemporaryDir deletes its folder when it is destroyed. Held as a member, it outlives this
    // function while the archive is written; as a local it would take the staging file with it on
    // return.
    m_work = std::make_unique<QTemporaryDir>(
        WorkFolderTemplate(QFileInfo(keptAs).absolutePath(), QStringLiteral("placing")));
    if (!m_work->isValid()) {
        report(QStringLiteral("The backup could not be prepared in ") +
                   QDir::toNativeSeparators(QFileInfo(keptAs).absolutePath()) +
                   QStringLiteral(": ") + m_work->errorString(),
               QMessageBox::Warning);
        m_work.reset();
        emit finished(QString());
        return;
    }
    // The staging file already bears the final name, since placeAt() and burn() build their target
    // from it: a ZIP kept as Backup/x.zip is staged as x.zip and lands as x.zip in the chosen
    // folder.
    const QString staging = m_work->filePath(QFileInfo(keptAs).fileName());
    // The archive is written while the window goes on; this object waits.
    m_ports->makeArchive(staging, [self = QPointer<ManualBackup>(this), staging, folder, traceZip,
                                   placing](const BackupEnd &end) {
        // The window stays usable during the writing, so this object may be deleted before the
        // callback comes; the QPointer is null then.
        if (!self)
            return;
        if (traceZip)
            DebugTrace(ZipTraceLine(end));
        // No archive, nothing to place: the backup said why.
        if (!end.written) {
            self->m_work.reset();
            emit self->finished(QString());
            return;
        }
        // Directly and Finish place the archive at once. Only Steps shows step 1 of 2 and pauses
        // before the move.
        if (placing != Placing::Steps)
            return self->placeAt(staging, folder, placing);
        self->m_ports->showProgress(1, 2, MovingText);
        AfterBackupPause(self, 1, self->pauseScale, [self, staging, folder, placing] {
            if (self)
                self->placeAt(staging, folder, placing);
        });
    });
}

QString ManualBackup::keepUnplaced(const QString &staging)
{
    // The archive must leave the work folder before the reset, which deletes that folder and
    // everything still in it.
    const QString kept = KeepUnplacedArchive(*m_work, staging, m_keptAs);
    m_work.reset();
    return kept;
}

void ManualBackup::placeAt(const QString &staging, const QString &folder, Placing placing)
{
    if (IsDiscWriter(folder)) {
        m_ports->stopProgress();
        burn(staging, folder);
        return;
    }
    const QString target = folder + QLatin1Char('/') + QFileInfo(staging).fileName();
    const QString failure = ReplaceFile(staging, target);
    // The older file may still be in place here. The new archive is saved to its kept place and
    // finished() reports that path instead of the target.
    if (!failure.isEmpty()) {
        m_ports->stopProgress();
        const QString kept = keepUnplaced(staging);
        report(failure + QStringLiteral("\n\n") + ArchiveKeptText(kept), QMessageBox::Warning);
        emit finished(kept);
        return;
    }
    m_work.reset();
    if (placing == Placing::Directly) {
        emit finished(target);
        return;
    }
    // Reached by Steps and Finish. The dialog stays up for the pause, and only then is it closed
    // and the result reported.
    m_ports->showProgress(2, 2, MovingText);
    AfterBackupPause(this, 2, pauseScale, [this, target] {
        m_ports->stopProgress();
        emit finished(target);
    });
}

void ManualBackup::burn(const QString &staging, const QString &device)
{
    // Copied into the Burn callback below, which may run after burn() has returned; a reference to
    // this local would dangle then.
    const auto failed = [this](const QString &description) {
        report(QStringLiteral("An error occurred while trying to burn the files.\n\n") +
                   description,
               QMessageBox::Warning);
        emit finished(QString());
    };
    m_burner = std::make_unique<cSimpleCDBurner>();
    BurnerError error;
    if (!m_burner->Initialise(m_g.DataPath + QStringLiteral("/CDBurn"), burnerProgram, &error)) {
        keepUnplaced(staging);
        failed(error.description);
        return;
    }
    m_burner->setRecorder(device);
    const QString onDisc =
        m_burner->BurnStagingAreaFolder() + QLatin1Char('/') + QFileInfo(staging).fileName();
    // The ZIP has to stand in the burner's staging area before Burn starts. If it cannot be moved
    // there, it is kept first and the failure reported second, because failed() also emits
    // finished().
    if (const QString failure = ReplaceFile(staging, onDisc); !failure.isEmpty()) {
        keepUnplaced(staging);
        failed(failure);
        return;
    }
    m_work.reset();
    m_burner->Burn([this, failed, onDisc](const QString &burnFailure) {
        if (!burnFailure.isEmpty())
            failed(burnFailure);
        else
            emit finished(onDisc);
    });
}

} // namespace velorin
