/*
 * Runs a logbook backup without blocking the window, from the question to the closing report.
 * OfferLogbookBackup works out the archive path and asks first when the settings say so, and
 * BackupDatabases claims g.Backups and starts a job. The job moves on by timers, then writes the
 * archive on a worker thread; the two share one state object for progress, cancel and result. A
 * started job finishes in end(), which gives back the pointer and g.Backups before it reports to
 * the caller.
 */
#include "main/core/widgets/backupdialog.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/zipbackup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace velorin {

namespace {

const QString kTitle = QStringLiteral("Velorin");

// The number a failure is known by in the trace and the operator's message.
int BackupFailureNumber(BackupResult::Stage stage)
{
    switch (stage) {
    case BackupResult::Stage::ArchivePath:
        return 1;
    case BackupResult::Stage::Prepare:
        return 2;
    case BackupResult::Stage::Compress:
        return 3;
    // Neither is a failure, so both give 0; end() asks for a number only after ruling them out.
    case BackupResult::Stage::Done:
    case BackupResult::Stage::Cancelled:
        break;
    }
    return 0;
}

// What the writing thread and the window share.
struct WriteState
{
    std::atomic<int> permille{0};
    std::atomic<bool> cancel{false};
    // Not atomic: the window reads it only once the thread's finished signal has come.
    BackupResult result; // written by the thread before it ends
};

// One backup from its first step to its end: the progress dialog's pauses
// are timers and the archive is written on a thread, so the window keeps
// taking input; the job deletes itself at the end.
class BackupJob : public QObject
{
public:
    // The job gets no QObject parent, so closing the window does not delete it; end() does.
    BackupJob(Globals &g, QWidget *parent, bool silent, QString archivePath,
              BackupSettings settings, BackupUi ui, BackupDone done)
        : m_g(g), m_parent(parent), m_silent(silent), m_archive(std::move(archivePath)),
          m_settings(std::move(settings)), m_ui(std::move(ui)), m_done(std::move(done)),
          m_state(std::make_shared<WriteState>())
    {}

    void start()
    {
        // Override pointers stack up: this one is taken off once, in end(), so each way out of the
        // job has to go through there.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_items = BackupItems(LogbookFileForArchive(m_archive, m_g.Log.path()), m_silent);
        if (m_silent)
            return write();
        // Of the 600 steps each item shown takes 100 and the writing takes 500 to 600, so five
        // items lead exactly up to the writing.
        m_progress = NewShellProgress(m_parent, QStringLiteral("Backing up Databases"),
                                      QStringLiteral("Preparing to compress files"), 600, true);
        // Wide enough that the window manager shows the whole title beside
        // its buttons, not "Backin... bases".
        const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
        m_progress->setMinimumWidth(
            std::max(m_progress->sizeHint().width(),
                     title.horizontalAdvance(m_progress->windowTitle()) + 160));
        QObject::connect(m_progress, &QProgressDialog::canceled, this,
                         [state = m_state] { state->cancel = true; });
        m_progress->show();
        after(4, [this] { showItem(0); });
    }

private:
    void after(int seconds, std::function<void()> next)
    {
        AfterBackupPause(this, seconds, m_ui.pauseScale, std::move(next));
    }

    bool cancelled()
    {
        // Copies the dialog's state into the shared flag, the only one the worker looks at. A
        // silent run has no dialog and is never cancelled.
        if (m_progress && m_progress->wasCanceled())
            m_state->cancel = true;
        return m_state->cancel.load();
    }

    void showItem(int i)
    {
        // Tested before each item and once more before the writing, so a cancel during the pauses
        // ends the job before the worker exists.
        if (cancelled())
            return end(BackupResult{BackupResult::Stage::Cancelled, {}, {}, {}});
        if (i >= m_items.size())
            return write();
        // The first item, i = 0, sets the bar to 100, the second to 200.
        m_progress->setValue((i + 1) * 100);
        m_progress->setLabelText(m_items[i].progressLine);
        after(1, [this, i] { showItem(i + 1); });
    }

    void write()
    {
        const QString sourceFolder = m_g.DataPath + QStringLiteral("/Databases");
        m_sourceFolder = sourceFolder;
        // The thread gets copies and its own share of the state, not the job itself, so it touches
        // no member or widget.
        auto *worker =
            QThread::create([state = m_state, archive = m_archive, sourceFolder, items = m_items] {
                state->result =
                    WriteBackupArchive(archive, sourceFolder, items, [&state](double fraction) {
                        state->permille = int(fraction * 1000);
                        // False once Cancel was pressed: this is how the request reaches the
                        // writer, at its next progress call.
                        return !state->cancel.load();
                    });
            });
        QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        // With the job as context this runs on the window's thread, which end() needs because it
        // deletes and opens widgets.
        QObject::connect(worker, &QThread::finished, this, [this] {
            m_watch.stop();
            const BackupResult result = m_state->result;
            // Only a success shows the full bar for a moment. The result is already copied, so a
            // Cancel pressed during that pause changes nothing.
            if (m_progress && result.ok()) {
                m_progress->setValue(600);
                after(4, [this, result] { end(result); });
            } else {
                end(result);
            }
        });
        if (m_progress) {
            QObject::connect(&m_watch, &QTimer::timeout, this, [this] {
                // Half written is permille 500, which gives 500 + 50 = 550 on the bar.
                if (!cancelled())
                    m_progress->setValue(500 + m_state->permille.load() / 10);
            });
            m_watch.start(100);
        }
        // Started last, with the handlers already connected, so that even a very short run is
        // noticed.
        worker->start();
    }

    void end(const BackupResult &result)
    {
        delete m_progress;
        m_progress = nullptr;
        QApplication::restoreOverrideCursor();
        // Released before the warning, the upload offer and the callback, so that any of them can
        // start another backup.
        m_g.Backups.end();
        BackupEnd ending;
        if (result.stage == BackupResult::Stage::Cancelled) {
            DebugTrace(QStringLiteral("Backup cancelled; ") + m_archive +
                       QStringLiteral(" unchanged"));
        } else if (!result.ok()) {
            DebugTrace(QStringLiteral("Backup failed: ") + result.error);
            ending.errorNumber = BackupFailureNumber(result.stage);
            ending.errorSource = m_archive;
            ending.errorDescription = result.error;
            WarnAboutBackup(m_parent, m_ui,
                            BackupFailureMessage(result, m_archive, m_sourceFolder));
        } else {
            ending.written = true;
            // A silent backup gets the offer too; it depends on the settings and on the caller
            // having supplied the function.
            if (m_settings.siteInUse && m_settings.askToUpload && m_ui.offerUpload)
                m_ui.offerUpload(m_archive);
        }
        if (m_done)
            m_done(ending);
        // Deferred, because end() runs inside a handler that belongs to this job.
        deleteLater();
    }

    Globals &m_g;
    QPointer<QWidget> m_parent;
    bool m_silent;
    QString m_archive;
    QString m_sourceFolder;
    BackupSettings m_settings;
    BackupUi m_ui;
    BackupDone m_done;
    QList<BackupItem> m_items;
    // Null in a silent run, which is why write() and cancelled() test it; showItem() is reached
    // only with a dialog.
    QProgressDialog *m_progress = nullptr;
    QTimer m_watch;
    std::shared_ptr<WriteState> m_state;
};

} // namespace

QProgressDialog *NewShellProgress(QWidget *parent, const QString &title, const QString &text,
                                  int steps, bool cancellable)
{
    auto *progress = new QProgressDialog(parent);
    progress->setAttribute(Qt::WA_DeleteOnClose, false);
    progress->setObjectName(QStringLiteral("Progress1"));
    progress->setWindowTitle(title);
    progress->setLabelText(text);
    if (!cancellable)
        progress->setCancelButton(nullptr);
    progress->setWindowModality(Qt::WindowModal);
    // With these two on, the dialog would reset and hide on reaching its maximum, and the full bar
    // would not stay visible.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setRange(0, steps);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    return progress;
}

void AfterBackupPause(QObject *context, double seconds, double scale, std::function<void()> next)
{
    // Four seconds at scale 0.5 wait 2000 ms. At scale 0 the step still runs from the event loop,
    // not inside this call, and it is dropped if the context is deleted first.
    QTimer::singleShot(int(std::lround(seconds * 1000 * scale)), context, std::move(next));
}

ShellProgressSteps::ShellProgressSteps(QWidget *parent, const QString &title)
    : m_parent(parent), m_title(title)
{}

ShellProgressSteps::~ShellProgressSteps()
{
    stop();
}

void ShellProgressSteps::show(int done, int total, const QString &text)
{
    // Made at the first step, so work without steps shows no dialog. Later calls reuse it, and the
    // range follows a total that changes.
    if (!m_progress)
        m_progress = NewShellProgress(m_parent, m_title, text, total, false);
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    m_progress->setLabelText(text);
    m_progress->show();
}

void ShellProgressSteps::stop()
{
    delete m_progress.data();
}

void WarnAboutBackup(QWidget *parent, const BackupUi &ui, const QString &message)
{
    if (ui.warn)
        ui.warn(message);
    else
        ShowTitledMessage(parent, QMessageBox::Warning, kTitle, message, QMessageBox::Ok);
}

BackupSettings BackupSettingsOf(const Globals &g)
{
    BackupSettings settings;
    settings.logbookPath = g.Log.path();
    settings.autoPath = g.BackupLogAutoPath;
    settings.autoPrompt = g.BackupLogAutoPrompt;
    settings.askToUpload = g.AskToUploadLogbook;
    settings.siteInUse = g.VelorinLive;
    return settings;
}

void BackupDatabases(Globals &g, QWidget *parent, bool silent, const QString &archivePath,
                     const BackupSettings &settings, const BackupUi &ui, BackupDone done)
{
    // One backup at a time: the window takes input while one runs.
    if (!g.Backups.begin()) {
        DebugTrace(QStringLiteral("BackupDatabases: a backup is already running"));
        // The operator asked for this one (or answered Yes): not a word would
        // read as a backup made.
        WarnAboutBackup(parent, ui,
                        QStringLiteral("A backup is still running: this backup was not made."));
        // Here the callback runs before this function returns; for a job that starts, it runs
        // later from the event loop.
        if (done)
            done(BackupEnd{});
        return;
    }
    auto *job = new BackupJob(g, parent, silent, archivePath, settings, ui, std::move(done));
    job->start();
}

QString PeriodicBackupPath(const Globals &g, const BackupSettings &settings)
{
    const QString folder =
        settings.autoPath.isEmpty() ? ProgramBackupFolder(g.DataPath) : settings.autoPath;
    return QDir(folder).filePath(BackupArchiveName(settings.logbookPath));
}

void OfferLogbookBackup(Globals &g, QWidget *parent, const BackupSettings &settings,
                        const BackupUi &ui, BackupDone done)
{
    // Busy from the offer's start to its end; the question shows the normal
    // pointer.
    const BusyPointer busy;
    const QString archive = PeriodicBackupPath(g, settings);
    MakeIfProgramBackupFolder(g.DataPath, QFileInfo(archive).absolutePath());
    // Only the value 1 asks; any other backs up silently.
    if (settings.autoPrompt == 1) {
        const QString question =
            QStringLiteral("Back up logbook and support databases to ") + archive;
        const bool yes = [&] {
            const NormalPointer normal;
            return ui.ask
                       ? ui.ask(question)
                       : ShowTitledMessage(parent, QMessageBox::Question, kTitle, question,
                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        }();
        // Restarted on a No as well, and before the backup begins, so also when that backup fails
        // or is refused.
        g.Backups.restartCount();
        if (yes)
            BackupDatabases(g, parent, false, archive, settings, ui, std::move(done));
        else if (done)
            done(BackupEnd{});
    } else {
        g.Backups.restartCount();
        // The busy pointer above lasts only for this call; the job holds its own wait pointer
        // until it ends.
        BackupDatabases(g, parent, true, archive, settings, ui, std::move(done));
    }
}

} // namespace velorin
