#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

namespace velorin::maintenance {

// The remote folder backups go to.
inline constexpr const char *kIncomingFolder = "/pub/users/quorvane/incoming";

// "<call>HHmmssMMddyyyy.zip" of the local time; "/" and "\" of the call
// become "-", dots go.
QString BackupArchiveFileName(const QString &myCall, const QDateTime &localTime);

// Packs the logbook into a new archive at `archivePath` (written beside and
// put in place when complete). Empty on success, else the reason.
QString BackUpLogToZip(const QString &archivePath, const QString &logbookPath);

// Where the upload goes, from Maintenance.ini (section "Upload": "FtpServer",
// "FtpUser", "FtpPassword", the password kept protected).
struct UploadSettings
{
    QString server, user, password;

    static QString iniPath(); // beside the suite's Velorin.ini
    static UploadSettings load(const QString &iniPath, bool keyFileOnly = false);
    bool save(const QString &iniPath, bool keyFileOnly = false) const;
};

// One upload of a file to the incoming folder, on a worker thread: progress
// and the outcome come back as signals on the creating thread.
class BackupUpload : public QObject
{
    Q_OBJECT
public:
    explicit BackupUpload(QObject *parent = nullptr);
    ~BackupUpload() override;

    // Starts the transfer of `localFile` as `remoteName`; false when one runs.
    bool start(const UploadSettings &settings, const QString &localFile, const QString &remoteName);
    bool isRunning() const;
    // Breaks the transfer off; finished() follows.
    void cancel();

signals:
    void progress(int percent);
    // The exchange with the server (the password masked) and the error, empty
    // on success.
    void finished(const QString &exchange, const QString &error);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace velorin::maintenance
