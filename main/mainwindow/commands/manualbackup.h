#pragma once

#include <QObject>
#include <QString>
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
    // Writes the archive; `done` gets false when it was not written (it said
    // why).
    virtual void makeArchive(const QString &archivePath,
                             std::function<void(bool written)> done) = 0;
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

    void run();

signals:
    // The ZIP was placed (its path) or the backup ended without one (empty).
    void finished(const QString &placedAt);

private:
    void archiveAndPlace(const QString &staging, const QString &folder, bool traceZip);
    void placeAt(const QString &staging, const QString &folder);
    void burn(const QString &staging, const QString &device);
    void report(const QString &text, int icon);
    QString zipName() const;

    Globals &m_g;
    const std::shared_ptr<ManualBackupPorts> m_ports;
    std::unique_ptr<cSimpleCDBurner> m_burner;
};

// The ZIP's name: the logbook's file name without its extension, + ".zip"
// (Club.2024.db gives Club.2024.zip).
QString ManualBackupZipName(const QString &logbookPath);

// Moves `from` to `to` under a temporary name beside `to`, then replaces
// `to`: an older backup is lost only once the new one is in place. The
// error text, empty on success.
QString ReplaceFile(const QString &from, const QString &to);

} // namespace velorin
