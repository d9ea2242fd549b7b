/*
 * Decides whether the closing program backs up its databases, asks first when the settings say so,
 * has the archive written and then moves it to its final folder. PlanExitBackup works out the
 * paths without writing anything; RunExitBackup carries the plan out and hands over to an
 * ArchiveMoveJob when the plan names a move. The steps are chained by callbacks, so `done` can run
 * after RunExitBackup has returned. A shared temporary folder holds the archive between the
 * writing and the move and has to last until the move is over.
 */
#include "main/core/widgets/exitbackup.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/workfiles.h"
#include "main/core/zipbackup.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <memory>

namespace velorin {

namespace {

const QString kTitle = QStringLiteral("Velorin");

// The move into the operator's folder and what it tells, with the
// "Moving file" progress while it runs when the operator was asked.
class ArchiveMoveJob : public QObject
{
public:
    // `from` stands in `work`; it goes to `keptAs` when it cannot be moved.
    ArchiveMoveJob(QWidget *parent, std::shared_ptr<QTemporaryDir> work, QString from, QString to,
                   QString keptAs, bool withProgress, ExitBackupUi ui,
                   std::function<void(bool)> done)
        : m_parent(parent), m_work(std::move(work)), m_from(std::move(from)), m_to(std::move(to)),
          m_keptAs(std::move(keptAs)), m_withProgress(withProgress), m_ui(std::move(ui)),
          m_done(std::move(done))
    {}

    // Without progress the move runs at once, inside this call; with it, the window gets two
    // scaled seconds on the screen first.
    void start()
    {
        if (!m_withProgress)
            return move();
        m_progress = NewShellProgress(m_parent, QStringLiteral("Moving file"),
                                      QStringLiteral("Moving compressed databases"), 1, false);
        m_progress->show();
        after(2, [this] { move(); });
    }

private:
    // With a `pauseScale` of 0.5, 2 seconds become lround(2 * 1000 * 0.5) = 1000 ms; a scale of 0
    // still returns to the event loop before `next` runs. The job is the timer's context object,
    // so nothing is called on a job that is already destroyed.
    void after(int seconds, std::function<void()> next)
    {
        QTimer::singleShot(int(std::lround(seconds * 1000 * m_ui.backup.pauseScale)), this,
                           std::move(next));
    }

    void move()
    {
        const ArchiveMoveResult result = MoveBackupArchive(m_from, m_to);
        m_messages = ArchiveMoveMessages(result, m_to);
        // Has to come before the reset below, as `m_from` stands in the work folder. The text goes
        // on the last message only, so that two messages name the kept archive once.
        if (!m_messages.isEmpty())
            m_messages.last() += QStringLiteral("\n\n") +
                                 ArchiveKeptText(KeepUnplacedArchive(*m_work, m_from, m_keptAs));
        // Lets go of this job's share only: the folder lives until the last holder is gone, and
        // the backup's callback holds a share too.
        m_work.reset();
        DebugTrace(m_messages.isEmpty() ? QStringLiteral("Exit backup moved to ") + m_to
                                        : m_messages.join(QLatin1Char(' ')));
        if (!m_progress)
            return tell();
        m_progress->setValue(1);
        // The full bar stays for the pause and is deleted before the first message box opens.
        after(2, [this] {
            delete m_progress;
            m_progress = nullptr;
            tell();
        });
    }

    // One message at a time, each waiting for its OK without holding the
    // event loop; the closing goes on after the last.
    void tell()
    {
        if (m_messages.isEmpty()) {
            // Reports true after a failed move as well: the operator has been told by then, and
            // only Cancel at the question stops the closing.
            if (m_done)
                m_done(true);
            // The job is created without a parent, so it ends itself here, after its last message.
            deleteLater();
            return;
        }
        const QString text = m_messages.takeFirst();
        // A `warn` hook returns without a box to wait for, so the next message follows directly;
        // there are two at most.
        if (m_ui.backup.warn) {
            m_ui.backup.warn(text);
            return tell();
        }
        auto *box = NewProgramBox(m_parent, QMessageBox::Information, kTitle, text);
        connect(box, &QMessageBox::finished, this, [this] { tell(); });
        box->open();
    }

    // Turns null if the window is destroyed during the backup or a pause, instead of dangling.
    QPointer<QWidget> m_parent;
    std::shared_ptr<QTemporaryDir> m_work;
    QString m_from, m_to, m_keptAs;
    bool m_withProgress;
    ExitBackupUi m_ui;
    std::function<void(bool)> m_done;
    QStringList m_messages;
    QProgressDialog *m_progress = nullptr;
};

// An exit backup that was not made: traced and told, the closing goes on.
void WarnNotMade(QWidget *parent, const ExitBackupUi &ui, const QString &message)
{
    DebugTrace(message);
    WarnAboutBackup(parent, ui.backup, message);
}

} // namespace

ExitBackupPlan PlanExitBackup(const Globals &g)
{
    ExitBackupPlan plan;
    // With "only after changes" set and an unchanged log nothing is due; without that setting the
    // log's state is not looked at.
    plan.due = g.BackupOnShutdown && (!g.BackupWhenChanges || g.Log.changedSinceBackup());
    plan.ask = g.BackupLogShutdownPrompt == 1;
    const QString name = BackupArchiveName(g.Log.path());
    const QString folder = g.BackupLogShutdownPath.trimmed();
    const QString own = ProgramBackupFolder(g.DataPath);
    // The data folder's own backup folder, which the settings name by
    // default, is no folder of the operator's: nothing to move.
    const bool ownFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) ==
                           QDir::cleanPath(QFileInfo(own).absoluteFilePath());
    // The length is taken after trimming: "/mnt/usb" has 8 characters, so the archive is built
    // under the data folder and moved; "/bk" has 3 and is written to directly; an empty setting
    // ends in the program's own backup folder.
    if (folder.isEmpty() || ownFolder) {
        plan.archivePath = QDir(own).filePath(name);
    } else if (folder.size() >= 4) {
        plan.archivePath = QDir(g.DataPath).filePath(name);
        plan.movedTo = QDir(folder).filePath(name);
        // The data folder itself: the archive is already where it goes.
        if (QDir::cleanPath(QFileInfo(plan.movedTo).absoluteFilePath()) ==
            QDir::cleanPath(QFileInfo(plan.archivePath).absoluteFilePath()))
            plan.movedTo.clear();
    } else {
        plan.archivePath = QDir(folder).filePath(name);
    }
    // Names the place where the archive ends up, not the data folder it passes through on its way.
    plan.question =
        QStringLiteral("Back up logbook and support databases to ") +
        QDir::toNativeSeparators(plan.movedTo.isEmpty() ? plan.archivePath : plan.movedTo);
    return plan;
}

ArchiveMoveResult MoveBackupArchive(const QString &from, const QString &to)
{
    ArchiveMoveResult result;
    const ArchivePlacement placed = PlaceArchive(from, to);
    // At a stage other than these two both texts stay empty, which ArchiveMoveMessages and the job
    // take as success.
    if (placed.stage == ArchivePlacement::Stage::Move) {
        result.moveError = placed.error;
    } else if (placed.stage == ArchivePlacement::Stage::Replace) {
        // What stands there cannot be taken away, so the archive is not moved.
        result.deleteError = placed.error;
        // Filled as well, so that this case gives two messages: why the old file stayed, and that
        // the new one was not moved.
        result.moveError = placed.error;
    }
    return result;
}

QStringList ArchiveMoveMessages(const ArchiveMoveResult &result, const QString &to)
{
    const QString where = QDir::toNativeSeparators(to) + QStringLiteral("\n\n");
    QStringList messages;
    // The delete message comes first, so the move message is the last one, to which the job adds
    // where the archive was kept.
    if (!result.deleteError.isEmpty())
        messages << QStringLiteral("Error deleting original backup file: ") + where +
                        result.deleteError;
    if (!result.moveError.isEmpty())
        messages << QStringLiteral("Error moving backup file to: ") + where + result.moveError;
    return messages;
}

void RunExitBackup(Globals &g, QWidget *parent, const ExitBackupUi &ui,
                   std::function<void(bool goOn)> done)
{
    const ExitBackupPlan plan = PlanExitBackup(g);
    if (!plan.due)
        return done(true);
    // Tested before the question, so the operator is not asked about a backup that cannot start.
    if (g.Backups.inProgress()) {
        WarnNotMade(parent, ui,
                    QStringLiteral("A backup is still running: the exit backup was not made."));
        return done(true);
    }
    MakeIfProgramBackupFolder(
        g.DataPath,
        QFileInfo(plan.movedTo.isEmpty() ? plan.archivePath : plan.movedTo).absolutePath());
    if (plan.ask) {
        if (ui.speak)
            ui.speak(plan.question);
        const int answer =
            ui.ask ? ui.ask(plan.question)
                   : ShowTitledMessage(parent, QMessageBox::Question, kTitle, plan.question,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return done(false);
        // No skips the backup but not the closing.
        if (answer != QMessageBox::Yes)
            return done(true);
    }
    // An archive bound for the operator's folder waits for its move in a
    // work folder the next start clears: a kill before the move leaves no
    // archive behind in the data folder.
    std::shared_ptr<QTemporaryDir> work;
    QString written = plan.archivePath;
    if (!plan.movedTo.isEmpty()) {
        const QString beside = QFileInfo(plan.archivePath).absolutePath();
        // Shared, because the callback below is stored in a std::function, which needs a copyable
        // callable, and a QTemporaryDir cannot be copied. It stands beside the fallback path, in
        // the data folder.
        work =
            std::make_shared<QTemporaryDir>(WorkFolderTemplate(beside, QStringLiteral("placing")));
        if (!work->isValid()) {
            WarnNotMade(parent, ui,
                        QStringLiteral("The exit backup could not be prepared in ") +
                            QDir::toNativeSeparators(beside) + QStringLiteral(": ") +
                            work->errorString());
            return done(true);
        }
        // Keeps the archive's file name; only the folder differs from `archivePath`.
        written = work->filePath(QFileInfo(plan.archivePath).fileName());
    }
    DebugTrace(QStringLiteral("Exit backup to ") + written);
    BackupSettings settings = BackupSettingsOf(g);
    settings.askToUpload = false; // no upload offer from a closing program
    // The window may be gone by the time the backup ends, so the callback holds this guarded
    // pointer and not `parent`.
    QPointer<QWidget> owner(parent);
    // `done` is moved into the callback and must not be used after this point. `ui` is copied, as
    // the caller's object may not live until the callback runs.
    BackupDatabases(g, parent, !plan.ask, written, settings, ui.backup,
                    [done = std::move(done), plan, owner, ui, work, written](const BackupEnd &end) {
                        // Nothing is moved after a failed backup; the closing goes on.
                        if (!end.written) {
                            DebugTrace(QStringLiteral("Exit backup not written: ") + written);
                            return done(true);
                        }
                        if (plan.movedTo.isEmpty())
                            return done(true);
                        // Takes its own share of `work`, so the folder outlives this callback
                        // while the job waits in its pauses.
                        auto *job = new ArchiveMoveJob(owner, work, written, plan.movedTo,
                                                       plan.archivePath, plan.ask, ui, done);
                        job->start();
                    });
}

} // namespace velorin
