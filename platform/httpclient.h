#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QIODevice;

namespace velorin::platform {

// One HTTP(S)/FTP client over libcurl. Every transfer runs on a worker
// thread so the event loop never waits on the network; results come back on
// the client's own thread. Transfers have time-outs, https is verified (against
// the bundle SSL_CERT_FILE names when set, else the system's authorities), and a
// body above the size limit ends the transfer with an error.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int connectTimeoutMs = 10000;
        int totalTimeoutMs = 30000;
        qint64 maxBodyBytes = 4 * 1024 * 1024;
        // FTP logs in only over TLS, whatever the password (an account of
        // the station's own site).
        bool ftpTlsAlways = false;
        // Called on the transfer's thread with the bytes moved so far and
        // the total when known (0 when not): downloads count what came in,
        // uploads what went out.
        std::function<void(qint64 done, qint64 total)> progress{};
    };

    struct Result
    {
        QByteArray body;
        QString error; // empty on success
        long httpStatus = 0;
        QDateTime lastModified;   // invalid when the server gave none
        QString lastModifiedText; // the server's own Last-Modified text, empty when none
        bool ok() const { return error.isEmpty(); }
    };

    struct RemoteFile
    {
        QString name;
        QDateTime modified;
    };

    struct FtpListing
    {
        QList<RemoteFile> files;
        QString error;
    };

    struct Transfer; // one transfer's state shared with its worker thread

    explicit HttpClient(QObject *parent = nullptr);
    HttpClient(Options options, QObject *parent = nullptr);
    ~HttpClient() override;

    // Starts a GET; finished() follows. A request already running is
    // aborted first (its result is not reported).
    void get(const QString &url);
    bool isRunning() const;
    // Ends the running request promptly; finished() reports "aborted".
    void abort();

    // Below what a D-Bus caller waits for an answer (25 s).
    static constexpr int kBusCallWaitMs = 15000;

    // A GET that waits at most `waitMs` while the event loop keeps running.
    // An aborted, failed or unanswered request gives an empty body; a late
    // reply is dropped.
    Result getAndWait(const QString &url, int waitMs = kBusCallWaitMs);

    // Lists the files matching `pattern` in `folder` of an FTP server.
    // Waits like getAndWait. `password` is never logged and goes only over
    // TLS: a server without TLS is refused with a reason.
    FtpListing listFtpAndWait(const QString &host, const QString &user, const QString &password,
                              const QString &folder, const QString &pattern, bool passive,
                              int waitMs = kBusCallWaitMs);

    QString lastErrorText() const { return m_lastError; }

    // Blocking forms for a caller's own worker thread; `abort` ends them
    // promptly. Never call them on a window thread.
    static Result fetch(const QString &url, const Options &options, const std::atomic<bool> &abort);
    // Writes the body into `sink` instead of memory; the size limit holds.
    static Result fetchInto(const QString &url, QIODevice *sink, const Options &options,
                            const std::atomic<bool> &abort);
    // Stores what `source` holds as `remotePath` (below the login folder,
    // missing folders made) on an FTP server. The password goes only over
    // TLS and never into `log`, which receives the exchange.
    static Result uploadFtp(const QString &host, const QString &user, const QString &password,
                            const QString &remotePath, QIODevice *source, const Options &options,
                            const std::atomic<bool> &abort, QString *log = nullptr);
    // Retrieves `remotePath` (below the login folder) of an FTP server into
    // `sink`; the size limit holds. Login as for uploadFtp.
    static Result downloadFtp(const QString &host, const QString &user, const QString &password,
                              const QString &remotePath, QIODevice *sink, const Options &options,
                              const std::atomic<bool> &abort, QString *log = nullptr);
    // Deletes `remotePath` (below the login folder) on an FTP server.
    static Result deleteFtp(const QString &host, const QString &user, const QString &password,
                            const QString &remotePath, const Options &options,
                            const std::atomic<bool> &abort, QString *log = nullptr);
    // POSTs `body` with the extra header lines; `user`/`password` (both
    // non-empty) go as server credentials and are never logged.
    static Result post(const QString &url, const QByteArray &body, const QList<QByteArray> &headers,
                       const QString &user, const QString &password, const Options &options,
                       const std::atomic<bool> &abort);
    Options options() const { return m_options; }

signals:
    void finished(const velorin::platform::HttpClient::Result &result);
    // The running request's percentage done, each time it changes.
    void progress(int percent);

private:
    void deliver(quint64 id, const Result &result);
    template <typename Work> Result waitFor(Work work, int waitMs);

    Options m_options;
    std::shared_ptr<Transfer> m_current;
    quint64 m_nextId = 1;
    QString m_lastError;
};

} // namespace velorin::platform
