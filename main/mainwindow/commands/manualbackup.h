#pragma once

#include "main/core/widgets/backupdialog.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace velorin {

struct Globals;
class cSimpleCDBurner;

// What the manual backup needs of the frame and the backup.
class ManualBackupPorts
{
public:
    virtual ~ManualBackupPorts() = default;
    virtual int ask(const QString &text, int icon, int buttons) = 0;
    virtual void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) = 0;
    // The backup folder dialog: the folder chosen, nothing on Cancel.
    virtual std::optional<QString> chooseFolder(const QString &preset) = 0;
    // Writes the archive; `done` tells how it ended (a failure has said why).
    virtual void makeArchive(const QString &archivePath, BackupDone done) = 0;
    // The shell progress dialog: `done` steps of `total` with its text line,
    // shown until stopProgress().
    virtual void showProgress(int done, int total, const QString &text) = 0;
    virtual void stopProgress() = 0;
};

// The operator's immediate backup (1087): the logbook and the support
// databases as one ZIP into the manual backup folder, the exit backup
// folder, the program's backup folder, a folder picked in the backup folder
// dialog, or a disc when the folder names a disc writer.
class ManualBackup : public QObject
{
    Q_OBJECT

public:
    ManualBackup(Globals &g, std::shared_ptr<ManualBackupPorts> ports, QObject *parent = nullptr);
    ~ManualBackup() override;

    // The xorriso program (empty: the PATH's).
    QString burnerProgram;
    // The pauses that let the operator read the progress; tests use 0.
    double pauseScale = 1.0;

    void run();

signals:
    // The ZIP was placed (its path) or the backup ended without one (empty).
    void finished(const QString &placedAt);

private:
    // How the ZIP goes from the staging file to its folder.
    enum class Placing {
        Steps,   // steps 1 and 2 of 2 around the move (the confirmed folders)
        Finish,  // step 2 of 2 after it (a folder picked in the folder window)
        Directly // no progress (the program's own backup folder)
    };
    // Writes the archive and places it in `folder`; `keptAs` is where it
    // stays when it cannot be placed.
    void archiveAndPlace(const QString &keptAs, const QString &folder, bool traceZip,
                         Placing placing);
    // Moves an archive that could not be placed to m_keptAs; where it is.
    QString keepUnplaced(const QString &staging);
    void placeAt(const QString &staging, const QString &folder, Placing placing);
    void burn(const QString &staging, const QString &device);
    void report(const QString &text, int icon);
    QString zipName() const;

    Globals &m_g;
    const std::shared_ptr<ManualBackupPorts> m_ports;
    std::unique_ptr<cSimpleCDBurner> m_burner;
    // The archive's work folder until it is placed.
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_keptAs;
};

// The trace line of the manual backup's archive: "Zip OK", or the pending
// failure's number, source and description.
QString ZipTraceLine(const BackupEnd &end);

// Moves `from` to `to` under a temporary name beside `to`, then replaces
// `to`: an older backup is lost only once the new one is in place. The
// error text, empty on success.
QString ReplaceFile(const QString &from, const QString &to);

} // namespace velorin
