/*
 * Packs the logbook into a zip archive, keeps the FTP account in an ini file and sends a file to
 * the server in the background. BackupUpload::start() copies all that the transfer needs into a
 * worker thread; the state both sides use is in Shared, held by shared_ptr so that it outlives
 * whichever goes first. Progress travels through a ProgressRelay and the outcome through
 * QThread::finished, both queued to the object's thread, which therefore needs an event loop.
 * `running` is cleared there and not in the worker.
 */
#include "utilities/maintenance/logbackup.h"

#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/zipbackup.h"
#include "platform/httpclient.h"
#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace velorin::maintenance {

QString BackupArchiveFileName(const QString &myCall, const QDateTime &localTime)
{
    // A portable call ("K1ABC/P") cannot stand in a file name as it is.
    QString call = myCall;
    call.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    call.remove(QLatin1Char('.'));
    // "K1ABC/P" at 14:05:09 on 3 July 2024 gives "K1ABC-P14050907032024.zip".
    return call + localTime.toString(QStringLiteral("HHmmssMMddyyyy")) + QStringLiteral(".zip");
}

QString BackUpLogToZip(const QString &archivePath, const QString &logbookPath)
{
    const QFileInfo logbook(logbookPath);
    if (!logbook.isFile())
        return logbookPath + QStringLiteral(" not found!");
    const BackupResult result = WriteBackupArchive(
        archivePath, logbook.absolutePath(),
        {BackupItem{QStringLiteral("Compressing Logbook database"), logbook.fileName(), true}});
    if (result.ok())
        return {};
    // A failure for which no message is made up falls back on the raw error, so that the caller
    // still gets a reason.
    const QString message = BackupFailureMessage(result, archivePath, logbook.absolutePath());
    return message.isEmpty() ? result.error : message;
}

QString UploadSettings::iniPath()
{
    return QFileInfo(DefaultSettingsPath()).absolutePath() + QStringLiteral("/Maintenance.ini");
}

namespace {

platform::DataProtection::Backend Backend(bool keyFileOnly)
{
    return keyFileOnly ? platform::DataProtection::Backend::KeyFileOnly
                       : platform::DataProtection::Backend::Automatic;
}

} // namespace

UploadSettings UploadSettings::load(const QString &iniPath, bool keyFileOnly)
{
    const SettingsStore store(iniPath, Backend(keyFileOnly));
    const QString section = QStringLiteral("Upload");
    // The values follow the order of the struct's fields: server, user, password.
    return {store.get(section, QStringLiteral("FtpServer")),
            store.get(section, QStringLiteral("FtpUser")),
            store.get(section, QStringLiteral("FtpPassword"))};
}

bool UploadSettings::save(const QString &iniPath, bool keyFileOnly) const
{
    // The file holds the FTP account: the user's alone, never a link's target.
    if (!platform::PrepareSettingsFile(iniPath))
        return false;
    SettingsStore store(iniPath, Backend(keyFileOnly));
    const QString section = QStringLiteral("Upload");
    // Stops at the first value that fails, so a false may leave the earlier ones already set in
    // the store; sync() comes last.
    return store.save(section, QStringLiteral("FtpServer"), server) &&
           store.save(section, QStringLiteral("FtpUser"), user) &&
           store.save(section, QStringLiteral("FtpPassword"), password) && store.sync();
}

struct BackupUpload::Shared
{
    // Set by the window's side, read by the worker and by the progress slot.
    std::atomic<bool> abort{false};
    std::atomic<bool> running{false};
    QString exchange, error; // written by the worker before it ends
};

namespace {

// Carries the worker's progress to the window thread; it lives until the
// worker has ended, so a window that goes first is never reached.
class ProgressRelay : public QObject
{
    Q_OBJECT
signals:
    void progress(int percent);
};

} // namespace

BackupUpload::BackupUpload(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{}

BackupUpload::~BackupUpload()
{
    // A transfer still running ends promptly on its own; it reports to nobody.
    m_shared->abort = true;
}

bool BackupUpload::isRunning() const
{
    return m_shared->running;
}

void BackupUpload::cancel()
{
    m_shared->abort = true;
}

bool BackupUpload::start(const UploadSettings &settings, const QString &localFile,
                         const QString &remoteName)
{
    if (m_shared->running)
        return false;
    // The same Shared serves every upload of this object, so a cancel of the last one must be
    // cleared before the new worker starts.
    m_shared->abort = false;
    m_shared->running = true;
    const std::shared_ptr<Shared> shared = m_shared;
    auto *relay = new ProgressRelay;
    // Reports queued before a cancel arrive after it: they are stale.
    connect(
        relay, &ProgressRelay::progress, this,
        [this, shared](int percent) {
            if (!shared->abort)
                emit progress(percent);
        },
        Qt::QueuedConnection);
    // Drops the leading slash: "a.zip" becomes "pub/users/quorvane/incoming/a.zip".
    const QString remote =
        QString::fromLatin1(kIncomingFolder).mid(1) + QLatin1Char('/') + remoteName;
    QThread *worker = QThread::create([shared, relay, settings, localFile, remote] {
        platform::HttpClient::Options options;
        options.totalTimeoutMs = 15 * 60 * 1000;
        options.ftpTlsAlways = !settings.password.isEmpty();
        // Starts below any percentage so that 0 is reported too; after that only a changed value
        // is sent, and 1 MB of 3 gives 33 once.
        int last = -1;
        options.progress = [&last, relay](qint64 done, qint64 total) {
            const int percent = total > 0 ? int(done * 100 / total) : 0;
            if (percent != last) {
                last = percent;
                emit relay->progress(percent);
            }
        };
        QFile file(localFile);
        platform::HttpClient::Result result;
        QString exchange;
        if (!file.open(QIODevice::ReadOnly))
            result.error = localFile + QStringLiteral(" cannot be read: ") + file.errorString();
        else
            result =
                platform::HttpClient::uploadFtp(settings.server, settings.user, settings.password,
                                                remote, &file, options, shared->abort, &exchange);
        // A cancel that comes too late, after the whole file went through, stays a success.
        if (shared->abort && !result.ok())
            result.error = QStringLiteral("the upload was cancelled");
        shared->exchange = exchange;
        shared->error = result.error;
    });
    connect(worker, &QThread::finished, relay, &QObject::deleteLater);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Tied to `this`: once the object is gone the slot is not called. `running` falls before the
    // signal so that a slot of finished() can start the next upload.
    connect(worker, &QThread::finished, this, [this, shared] {
        shared->running = false;
        emit finished(shared->exchange, shared->error);
    });
    worker->start();
    return true;
}

} // namespace velorin::maintenance

#include "logbackup.moc"
