#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "main/website/stationweb/webtransfers.h"

class QIODevice;
class QLabel;
class QWidget;

namespace velorin::website {

// What every request to the station web site service uses.
struct SiteAccess
{
    QString host;                // the service's host ("SiteServiceHost")
    QString accountCall;         // the call of the station's account on the service
    QString myCall;              // the station's own call ("Call=" of field updates)
    QString installationId;      // sent as "sn"
    stationweb::SiteAccount ftp; // the FTP account of the station's folder
    int connectTimeoutMs = 10000;
    int textTimeoutMs = 30000;  // texts, fields, counts
    int fileTimeoutMs = 300000; // files up and down
    qint64 maxTextBytes = 1 << 20;
    qint64 maxFileBytes = 64 << 20;

    // The station's folder on the service: the account call in lower case.
    QString folder() const { return accountCall.toLower(); }
    // "https://" + host + path (path starting with "/").
    QString url(const QString &path) const;
    // The address of a file of the station's folder.
    QString siteUrl(const QString &relativePath) const;
    // The FTP path of a file of the station's folder ("" folder: the folder itself).
    QString ftpPath(const QString &folder, const QString &name) const;
};

// What came back from one request; nothing came when `ok` is false (no
// answer, a refused connection, a non-success status, a cut or oversized
// answer, a cancel).
struct SiteAnswer
{
    bool ok = false;
    long httpStatus = 0;
    QByteArray body;
    QString error; // the client's last error text
    bool cancelled = false;
    QString text() const { return ok ? QString::fromUtf8(body) : QString(); }
};

// The upload script's answer codes and the texts the connection test shows
// for them; 10 stands for "no answer" and never comes from the service.
constexpr int kUploadNoAnswer = 10;
QString SiteUploadResultText(int code);
// The code in an upload answer's body; nothing when the body holds no whole
// number (an empty answer, an error page).
std::optional<int> SiteUploadCode(const QByteArray &body);
// Why an upload did not reach the site: the transfer's own error, the
// script's code, or an answer that is no code; nothing when it took it.
std::optional<QString> SiteUploadRefusal(const SiteAnswer &answer);

// One field of a multipart/form-data body.
struct FormField
{
    QString name;
    QByteArray value;
    QString fileName; // set: a file field
    bool isFile = false;
};
// The body and its content type; names and file names keep every character
// but the double quote, CR and LF, which go as %22, %0D and %0A.
struct MultipartForm
{
    QByteArray contentType;
    QByteArray body;
};
MultipartForm MultipartBody(const QList<FormField> &fields, const QByteArray &boundary);

// "Velorin Internet error: " + what + "."
QString InternetErrorText(const QString &what);
// The internet-error report: the message box, then "VelorinLive Error" in
// the status label (when given) unless the caller wrote it meanwhile. Does
// not wait for the box.
void ReportInternetError(QWidget *parent, QLabel *status, const QString &what);

// The requests and transfers of the station web site. Every operation runs
// off the window thread; its `done` runs on this object's thread, never
// after it is gone. cancel() ends everything under way, and each `done`
// then hears "nothing came".
class SiteClient : public QObject
{
    Q_OBJECT
public:
    explicit SiteClient(SiteAccess access, QObject *parent = nullptr);
    ~SiteClient() override;

    const SiteAccess &access() const { return m_access; }
    void setAccess(const SiteAccess &access) { m_access = access; }

    // A file of the station's folder as text; asked once more when the
    // first answer is empty. Empty when nothing came.
    void GetSiteText(const QString &relativePath, std::function<void(const QString &text)> done);
    // The same with the client's answer (its error text when nothing came).
    void GetSiteAnswer(const QString &relativePath,
                       std::function<void(const SiteAnswer &answer)> done);
    // The text of a full address; asked once more unless the first answer
    // is exactly "Y".
    void GetUrlText(const QString &address, std::function<void(const QString &text)> done);
    // The text of a full address; asked once more only when the first answer
    // is empty, so a first answer is never traded for a second.
    void GetWebText(const QString &address, std::function<void(const QString &text)> done);
    // A field of the station's account ("Y" for yes in yes/no fields).
    void ReadSiteField(const QString &field, std::function<void(const QString &value)> done);
    // Stores a field of the station's account; sent once more unless the
    // first answer is exactly "OK". `done` hears the last answer.
    void SendSiteField(const QString &field, const QString &value,
                       stationweb::FieldValue kind = stationweb::FieldValue::Text,
                       std::function<void(const QString &answer)> done = {});
    // Downloads a file of the station's folder (or a full https address)
    // into `localFile`, replaced only when the whole body came.
    void DownloadSiteFile(const QString &pathOrAddress, const QString &localFile,
                          std::function<void(bool ok)> done);
    // Stores a local file under its own name in `folder` of the station's
    // folder by FTP (over TLS only). 0 when stored, above 0 when not; the
    // exchange goes to the trace.
    void UploadSiteFileFtp(const QString &localFile, const QString &folder,
                           std::function<void(int result)> done);
    // Sends a local file to the upload script (multipart POST over https)
    // into `folder` ("." when empty), under `remoteName` (the local file's
    // name when empty). The answer's body is a SiteUploadResult.
    void UploadSiteFileHttp(const QString &localFile, const QString &folder,
                            std::function<void(const SiteAnswer &answer)> done,
                            const QString &remoteName = {});
    // A GET of a full address with everything that came back.
    void Get(const QString &address, std::function<void(const SiteAnswer &answer)> done);

    // What a job running off the window thread has at hand.
    struct Job
    {
        const SiteAccess &access;
        const std::atomic<bool> &abort;
        std::function<void(int percent)> report; // any thread; shown once per change
    };
    // Runs `work` off the window thread (cancel() reaches it through
    // `abort`); `done` hears its result on this object's thread.
    template <typename R> void run(std::function<R(const Job &)> work, std::function<void(R)> done)
    {
        auto result = std::make_shared<R>();
        runJob([work = std::move(work), result](const Job &job) { *result = work(job); },
               [result, done = std::move(done)] {
                   if (done)
                       done(std::move(*result));
               });
    }

    bool busy() const { return !m_running.empty(); }
    void cancel();

signals:
    // The percentage of the transfer under way.
    void progress(int percent);

private:
    void runJob(std::function<void(const Job &)> work, std::function<void()> done);

    SiteAccess m_access;
    QList<std::shared_ptr<std::atomic<bool>>> m_running;
};

// Blocking forms for a job's own thread; `percent` (may be empty) hears the
// share of the transfer done.
SiteAnswer FetchText(const SiteAccess &a, const QString &address, const std::atomic<bool> &abort,
                     const std::function<void(int)> &percent = {});
// Fetches into `sink` (appending); at most `maxBytes`.
SiteAnswer FetchInto(const SiteAccess &a, const QString &address, QIODevice *sink, qint64 maxBytes,
                     const std::atomic<bool> &abort, const std::function<void(int)> &percent = {});
SiteAnswer PostUpload(const SiteAccess &a, const QString &localFile, const QString &folder,
                      const QString &remoteName, const std::atomic<bool> &abort,
                      const std::function<void(int)> &percent = {});

} // namespace velorin::website
