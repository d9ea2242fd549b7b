#pragma once

#include "main/core/hookmembers.h"
#include "main/logbook/export/asyncask.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace velorin {

struct Globals;
class cSimpleCDBurner;

// What the spot-data backup shows and says beside its boxes, as the
// logbook backup does.
class SpotBackupFeedback
{
public:
    virtual ~SpotBackupFeedback() = default;
    // Speaks a question as it is asked, for the operator who works by voice.
    virtual void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) = 0;
    // The progress window "Back up file": `done` steps of `total` with its
    // text, shown until stopProgress().
    virtual void showProgress(int done, int total, const QString &text) = 0;
    virtual void stopProgress() = 0;
};

// The spot-data backup of the main window: Spotlist.ZIP into the spot
// backup folder, a folder picked in the backup folder dialog, or onto a
// disc when the folder names a writer. The archive is built beside its
// place (or in the disc's staging folder) and replaces an old one only
// when complete; every failure is reported.
class SpotBackupCommand : public QObject
{
    Q_OBJECT

public:
    SpotBackupCommand(Globals &g, QWidget *window, SpotBackupFeedback &feedback,
                      QObject *parent = nullptr);
    ~SpotBackupCommand() override;

    MessageHook messageBox;
    // The backup folder dialog for kind 3: the folder chosen, nothing on Cancel.
    std::function<std::optional<QString>(const QString &preset)> pickFolder;
    // The xorriso program (empty: the PATH's).
    QString burnerProgram;
    // The progress window's pauses, in seconds, are multiplied by it.
    double pauseScale = 1.0;

    void BackupSpotData();

signals:
    void finished();

private:
    void backupTo(const QString &folder, bool storeSetting);
    // The preset folder's backup, its steps in the progress window.
    void backupWithSteps(const QString &folder);
    void speakAndAsk(const QString &text, int buttons, std::function<void(int)> then);
    // Burns the spot archive to `device`: the one compressed already at
    // `archive` (moved into the staging folder), else a new one.
    void burnTo(const QString &device, const QString &archive = QString());
    void ask(const QString &text, int icon, int buttons, std::function<void(int)> then);
    void done(const QString &failure, bool quiet = false);

    Globals &m_g;
    QWidget *m_window;
    SpotBackupFeedback &m_feedback;
    std::unique_ptr<cSimpleCDBurner> m_burner;
};

// Restores the logbook from a ZIP backup at the next start: the archive's
// name must match the logbook's, the operator confirms, the archive is
// extracted apart and its logbook kept as the pending restore only when it
// opens. Unless `quiet`, the restart message follows and `closeWindow` runs.
class RestoreHooks
{
public:
    virtual ~RestoreHooks() = default;
    // A message box (title "Velorin"): the button pressed.
    virtual int messageBox(const QString &text, int icon, int buttons) = 0;
    virtual QString openArchive(const QString &folder) = 0; // empty: cancelled
    virtual void closeWindow() = 0;
};
void RestoreLogFromZip(Globals &g, bool quiet, const QString &startFolder, RestoreHooks &hooks);

} // namespace velorin
