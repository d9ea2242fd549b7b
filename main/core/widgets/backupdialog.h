#pragma once

#include "main/core/hookmembers.h"

#include <QPointer>
#include <QString>
#include <functional>

class QProgressDialog;
class QWidget;

namespace velorin {

struct Globals;

// The backup settings of the operator and the state around them.
struct BackupSettings
{
    QString logbookPath;      // "Logbook"
    QString autoPath;         // "BackupLogAutoPath": empty for the data folder's backup folder
    qint32 autoPrompt = 1;    // "BackupLogAutoPrompt": 1 interactive, else silent
    bool askToUpload = false; // "AskToUploadLogbook"
    bool siteInUse = false;   // the station web site service is in use
};

// The operator's backup settings as the program holds them.
BackupSettings BackupSettingsOf(const Globals &g);

// How the backup talks to the operator; empty members use message boxes.
struct BackupUi
{
    std::function<void(const QString &message)> warn;
    std::function<bool(const QString &question)> ask;
    std::function<void(const QString &archivePath)> offerUpload; // "Upload Log to VelorinLive"
    double pauseScale = 1.0; // the pauses between steps; tests use 0
    using Members =
        MemberList<&BackupUi::warn, &BackupUi::ask, &BackupUi::offerUpload, &BackupUi::pauseScale>;
    using Optional = MemberList<
        // Empty: the backup's own message boxes; tests answer.
        &BackupUi::warn, &BackupUi::ask>;
};

// How a backup ended, for its caller: the archive written, or the failure
// that kept it from being written (none for a cancel or a refusal).
struct BackupEnd
{
    bool written = false;
    int errorNumber = 0;      // 0: no failure; 1 the folder, 2 preparing, 3 compressing
    QString errorSource;      // the archive being written
    QString errorDescription; // the reason

    bool failed() const { return errorNumber != 0; }
};

// A backup's warning to the operator: through ui.warn, else a message box
// titled "Velorin".
void WarnAboutBackup(QWidget *parent, const BackupUi &ui, const QString &message);

// What a backup's caller hears at its end.
using BackupDone = std::function<void(const BackupEnd &end)>;

// The shell's progress dialog "Progress1" over `parent`: window-modal, open
// until deleted, with `steps` as its range and a Cancel button only when
// `cancellable`.
QProgressDialog *NewShellProgress(QWidget *parent, const QString &title, const QString &text,
                                  int steps, bool cancellable);

// Runs `next` after a backup's pause of `seconds` times `scale` (tests use
// 0), in `context`'s thread; nothing once `context` is gone.
void AfterBackupPause(QObject *context, double seconds, double scale, std::function<void()> next);

// A backup's steps in the shell progress dialog: made at the first step,
// gone at stop() or with this object.
class ShellProgressSteps
{
public:
    ShellProgressSteps(QWidget *parent, const QString &title);
    ~ShellProgressSteps();
    ShellProgressSteps(const ShellProgressSteps &) = delete;
    ShellProgressSteps &operator=(const ShellProgressSteps &) = delete;

    // `done` steps of `total`, with its text line.
    void show(int done, int total, const QString &text);
    void stop();

private:
    QWidget *m_parent;
    QString m_title;
    QPointer<QProgressDialog> m_progress;
};

// Compresses the logbook named by the archive (and unless silent the support
// databases) into archivePath, with a progress dialog unless silent. The
// archive is written on a thread of its own while the window goes on; the
// dialog's pauses are timers. `done` comes at the end: true when the archive
// was written; a failure shows its message, a cancel changes nothing. A
// backup asked for while one runs is refused at once, and says so.
void BackupDatabases(Globals &g, QWidget *parent, bool silent, const QString &archivePath,
                     const BackupSettings &settings, const BackupUi &ui = {}, BackupDone done = {});

// The periodic backup: asks first when interactive, writes the archive into
// the backup folder and resets the contact counter, whatever the answer.
void OfferLogbookBackup(Globals &g, QWidget *parent, const BackupSettings &settings,
                        const BackupUi &ui = {}, BackupDone done = {});

// The archive path OfferLogbookBackup uses.
QString PeriodicBackupPath(const Globals &g, const BackupSettings &settings);

} // namespace velorin
