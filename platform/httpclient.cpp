/*
 * Runs HTTP and FTP transfers through libcurl, each inside an Exchange that ties the handle, the
 * header list and the callbacks' Sink to one lifetime. fetch, fetchInto, post and the upload,
 * download and delete calls block the calling thread and watch an abort flag owned by the caller.
 * get() and the two "AndWait" calls run on a detached thread instead and share a Transfer with it;
 * the worker posts its result to the client's event loop while Transfer::owner is still set. get()
 * keeps its Transfer in m_current and answers by signal, whereas waitFor keeps its own local and
 * runs a nested event loop.
 */
#include "platform/httpclient.h"

#include "platform/tlsthreadstate.h"
#include "platform/workerjob.h"

#include <QEventLoop>
#include <QIODevice>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <curl/curl.h>
#include <functional>
#include <mutex>
#include <thread>

namespace velorin::platform {

// Held by both the client's side and the worker thread, so it outlives whichever lets go first.
// `abort` is atomic and read without the lock; `owner` must be read or cleared under `mutex`, so
// that a worker that finds it set can still post to a living client.
struct HttpClient::Transfer
{
    std::atomic<bool> abort{false};
    std::mutex mutex;
    HttpClient *owner = nullptr; // cleared when the client goes away
    quint64 id = 0;
    std::function<void(const Result &)> onDone; // runs on the owner's thread
};

namespace {

// An FTP transfer's address and login: libcurl keeps pointers to these texts
// until the transfer ends; the password is wiped when they go.
struct FtpLogin
{
    QByteArray url, user, password;
    bool tlsOnly;

    // A non-empty password demands TLS whatever `tlsAlways` says; without a password, TLS is
    // merely tried unless `tlsAlways` is set.
    FtpLogin(const QUrl &address, const QString &userName, const QString &pass, bool tlsAlways)
        : url(address.toEncoded()), user(userName.toUtf8()), password(pass.toUtf8()),
          tlsOnly(tlsAlways || !pass.isEmpty())
    {}
    ~FtpLogin() { password.fill('\0'); }
    FtpLogin(const FtpLogin &) = delete;
    FtpLogin &operator=(const FtpLogin &) = delete;

    void apply(CURL *curl) const
    {
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        // A password goes only over TLS; a server without it is refused.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(tlsOnly ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
};

// State the libcurl callbacks share during one exchange. The two flags record why writeBody
// stopped, since libcurl itself reports just a general write error; `written` counts bytes for
// memory and device alike.
struct Sink
{
    QByteArray body;
    QIODevice *device = nullptr; // when set, the body goes here
    qint64 written = 0;
    qint64 limit = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    const std::atomic<bool> *abort = nullptr;
    const std::function<void(qint64, qint64)> *progress = nullptr;
};

// libcurl ends the transfer when the return value differs from the size offered, which is how both
// refusals take effect. The limit is tested before anything is stored: with a limit of 1000 and
// 900 written, a block of 100 is kept and one of 101 is refused whole.
size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t bytes = size * count;
    if (sink->written + qint64(bytes) > sink->limit) {
        sink->tooLarge = true;
        return 0;
    }
    if (sink->device) {
        if (sink->device->write(data, qint64(bytes)) != qint64(bytes)) {
            sink->writeFailed = true;
            return 0;
        }
    } else {
        sink->body.append(data, qsizetype(bytes));
    }
    sink->written += qint64(bytes);
    return bytes;
}

// libcurl calls this on the transferring thread again and again, also while no data flows, so an
// abort need not wait for the next block; a non-zero return ends the transfer. Upload counts are
// reported as soon as there are any, download counts otherwise.
int checkAbort(void *user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
               curl_off_t upNow)
{
    const auto *sink = static_cast<Sink *>(user);
    if (sink->progress && *sink->progress) {
        if (upTotal > 0 || upNow > 0)
            (*sink->progress)(qint64(upNow), qint64(upTotal));
        else
            (*sink->progress)(qint64(downNow), qint64(downTotal));
    }
    return sink->abort->load() ? 1 : 0;
}

void initCurlOnce()
{
    // Threads that arrive together wait here until the first one has finished the initialisation.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void applyCommon(CURL *curl, Sink &sink, const HttpClient::Options &options, char *errorBuffer)
{
    // Transfers run on several threads, where time-outs must not rely on process-wide signals.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(options.totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host being contacted; a valid chain alone
    // is not enough.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // A certificate bundle named the usual OpenSSL way replaces the system's
    // (a site's own authority, a local test server).
    if (const char *bundle = std::getenv("SSL_CERT_FILE"); bundle && *bundle)
        curl_easy_setopt(curl, CURLOPT_CAINFO, bundle);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Progress calls are off by default; without this line checkAbort would not run and a raised
    // abort flag would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    sink.progress = &options.progress;
}

// The sink's flags and the abort flag are looked at first, because a callback that stops a
// transfer leaves libcurl with only a general error. After that the detailed message in the buffer
// is preferred, and the fixed text for the code serves when the buffer is empty.
QString describeFailure(CURLcode code, const Sink &sink, const char *errorBuffer,
                        const HttpClient::Options &options)
{
    if (sink.tooLarge)
        return QStringLiteral("response larger than %1 bytes").arg(options.maxBodyBytes);
    if (sink.writeFailed)
        return QStringLiteral("the received data could not be written");
    if (sink.abort->load())
        return QStringLiteral("aborted");
    const QString detail = QString::fromUtf8(errorBuffer);
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
}

// One curl exchange: the thread's TLS scope, the handle and the body it
// writes; the handle and its header list go before the scope ends.
struct Exchange
{
    // Keeps the address of `abort` and the device pointer, so both must live as long as the
    // exchange.
    Exchange(const HttpClient::Options &options, const std::atomic<bool> &abort, QIODevice *device)
    {
        sink.limit = options.maxBodyBytes;
        sink.abort = &abort;
        sink.device = device;
    }
    ~Exchange()
    {
        // The handle is null when curl_easy_init failed. It goes before the header list it refers
        // to; freeing a null list does nothing.
        if (curl)
            curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
    }
    Exchange(const Exchange &) = delete;
    Exchange &operator=(const Exchange &) = delete;

    // Callers must have checked that `curl` is not null.
    CURLcode perform(const HttpClient::Options &options)
    {
        applyCommon(curl, sink, options, errorBuffer);
        return curl_easy_perform(curl);
    }
    QString failure(CURLcode code, const HttpClient::Options &options) const
    {
        return describeFailure(code, sink, errorBuffer, options);
    }

    // Must stay the first member: members are built in this order, and the scope has to exist
    // before the next initialiser creates the handle.
    const TlsThreadScope tls;
    CURL *curl = curl_easy_init();
    curl_slist *headers = nullptr;
    Sink sink;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

QString ftpNoTls()
{
    return QStringLiteral("the FTP server offers no TLS; the password is not sent in clear");
}

// Keeps the Last-Modified text of the last response, as the server wrote it;
// a redirect's headers are dropped when the next response begins.
size_t KeepLastModified(char *data, size_t size, size_t count, void *user)
{
    const size_t bytes = size * count;
    auto *text = static_cast<QByteArray *>(user);
    const QByteArray line(data, qsizetype(bytes));
    // libcurl passes one complete header line per call, so testing the start is enough. The name
    // matches in any letter case and its 14 characters are cut off: "Last-Modified: Tue" leaves
    // "Tue". At most 100 bytes are kept.
    if (line.startsWith("HTTP/"))
        text->clear();
    else if (line.toLower().startsWith("last-modified:"))
        *text = line.mid(int(sizeof("last-modified:")) - 1).trimmed().left(100);
    return bytes;
}

// Borrows `device` and `postBody`, which must stay alive until perform() returns. A null
// `postBody` means GET; a null `device` gathers the reply in memory.
struct Request
{
    QString url;
    QIODevice *device = nullptr;
    const QByteArray *postBody = nullptr;
    QList<QByteArray> headers;
    QString user, password;
};

// Blocks until the exchange ends. Failures come back as text in `error`, and `body` is filled only
// when the exchange succeeded with a status below 400.
HttpClient::Result perform(const Request &request, const HttpClient::Options &options,
                           const std::atomic<bool> &abort)
{
    HttpClient::Result result;
    const QUrl parsed(request.url);
    if (!parsed.isValid() ||
        (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
        result.error = QStringLiteral("not an http or https address");
        return result;
    }
    Exchange exchange(options, abort, request.device);
    CURL *curl = exchange.curl;
    if (!curl) {
        result.error = QStringLiteral("HTTP client could not start");
        return result;
    }
    const QByteArray encoded = parsed.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // An https request is never followed to plain http: the request (a log
    // sync's installation id, a password) would go out in clear text.
    const bool secure = parsed.scheme() == QLatin1String("https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Velorin");
    // The append returns the head of the list, which must be stored each time; the exchange owns
    // the list and frees it.
    for (const QByteArray &line : request.headers)
        exchange.headers = curl_slist_append(exchange.headers, line.constData());
    if (exchange.headers)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, exchange.headers);
    if (request.postBody) {
        // libcurl reads the body through this pointer without copying it. The size is given
        // separately, so a body that contains zero bytes is sent whole.
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.postBody->constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.postBody->size()));
    }
    const QByteArray userText = request.user.toUtf8();
    QByteArray passwordText = request.password.toUtf8();
    // A login is set only when both parts are present. With CURLAUTH_ANY libcurl first learns
    // which methods the server accepts and then picks the strongest it supports, instead of
    // sending Basic at once.
    if (!userText.isEmpty() && !passwordText.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
        curl_easy_setopt(curl, CURLOPT_USERNAME, userText.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, passwordText.constData());
    }
    // Asks libcurl to parse the document's time; unless this is set, CURLINFO_FILETIME_T reports
    // -1.
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    QByteArray lastModifiedText;
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &KeepLastModified);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &lastModifiedText);
    const CURLcode code = exchange.perform(options);
    // The header text, status and time are read before the outcome is judged, so a failed result
    // carries them as well.
    result.lastModifiedText = QString::fromLatin1(lastModifiedText);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    // -1 means the time is unknown, and lastModified is then not set.
    curl_off_t modified = -1;
    if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &modified) == CURLE_OK && modified >= 0)
        result.lastModified = QDateTime::fromSecsSinceEpoch(qint64(modified), Qt::UTC);
    passwordText.fill('\0');
    // libcurl reports a forbidden redirect target as an unsupported protocol, with the 3xx status
    // still on record; the two together single out this case. A 404 reaches the status branch, so
    // its error page is not handed over as a body.
    if (code == CURLE_UNSUPPORTED_PROTOCOL && secure && result.httpStatus >= 300 &&
        result.httpStatus < 400)
        result.error = QStringLiteral("a redirect from https to another protocol was refused");
    else if (code != CURLE_OK)
        result.error = exchange.failure(code, options);
    else if (result.httpStatus >= 400)
        result.error = QStringLiteral("HTTP status %1").arg(result.httpStatus);
    else
        result.body = std::move(exchange.sink.body);
    return result;
}

HttpClient::Result performGet(const QString &url, const HttpClient::Options &options,
                              const std::atomic<bool> &abort)
{
    Request request;
    request.url = url;
    return perform(request, options, abort);
}

struct ListingSink
{
    QList<HttpClient::RemoteFile> files;
};

// Called for each entry that matches the wildcard. Skipping every one makes libcurl read the
// folder listing without downloading a file. Folders and links are left out, entries past 10000
// are dropped without an error, and a time the listing does not give stays unset.
long collectFile(const void *info, void *user, int)
{
    const auto *file = static_cast<const curl_fileinfo *>(info);
    auto *sink = static_cast<ListingSink *>(user);
    if (file->filetype == CURLFILETYPE_FILE && sink->files.size() < 10000) {
        HttpClient::RemoteFile remote;
        remote.name = QString::fromUtf8(file->filename);
        if (file->flags & CURLFINFOFLAG_KNOWN_TIME)
            remote.modified = QDateTime::fromSecsSinceEpoch(qint64(file->time), Qt::UTC);
        sink->files.append(remote);
    }
    return CURL_CHUNK_BGN_FUNC_SKIP;
}

// The FTP address of `path` on `host`; invalid when the host setting holds
// more than a host and port ("host:2121") or the path climbs out ("..").
QUrl FtpAddress(const QString &host, const QString &path)
{
    // "host:2121" passes, while "host/dir", "user@host" and "host?x" each fail one of the tests,
    // so the setting cannot slip in a path or a login.
    QUrl url(QStringLiteral("ftp://") + host, QUrl::StrictMode);
    const bool hostOnly = url.isValid() && !url.host().isEmpty() && url.path().isEmpty() &&
                          url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
    if (host.isEmpty() || !hostOnly || path.contains(QLatin1String("..")))
        return {};
    // setPath takes plain text: a '#' or '?' in a file name is escaped instead of ending the path.
    url.setPath(QLatin1Char('/') + path);
    return url.isValid() ? url : QUrl();
}

// Curl's own record of an FTP exchange, the password masked.
int collectFtpLog(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    // File data is left out, so the log holds just libcurl's remarks and the dialogue with the
    // server.
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    auto *log = static_cast<QString *>(user);
    QString line = QString::fromUtf8(data, qsizetype(size));
    if (type == CURLINFO_HEADER_OUT && line.startsWith(QLatin1String("PASS ")))
        line = QStringLiteral("PASS ****\n");
    // The size is tested before the line is added, so the last line may run past 65536 characters;
    // later ones are dropped while the transfer goes on.
    if (log->size() < 64 * 1024)
        *log += line;
    return 0;
}

struct FileSource
{
    QIODevice *file = nullptr;
};

// Returning 0 tells libcurl that the file has ended, so a read error, which QIODevice reports as
// -1, has to become an abort instead.
size_t readFile(char *buffer, size_t size, size_t count, void *user)
{
    auto *source = static_cast<FileSource *>(user);
    const qint64 n = source->file->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

HttpClient::FtpListing performFtpList(const QString &host, const QString &user,
                                      const QString &password, const QString &folder,
                                      const QString &pattern, bool passive,
                                      const HttpClient::Options &options,
                                      const std::atomic<bool> &abort)
{
    HttpClient::FtpListing listing;
    // The pattern forms the last part of the address, which is where libcurl looks for it once
    // wildcard matching is on.
    const QUrl url = FtpAddress(host, folder + QLatin1Char('/') + pattern);
    if (url.isEmpty()) {
        listing.error = QStringLiteral("no valid FTP server set");
        return listing;
    }
    Exchange exchange(options, abort, nullptr);
    CURL *curl = exchange.curl;
    if (!curl) {
        listing.error = QStringLiteral("FTP client could not start");
        return listing;
    }
    ListingSink files;
    const FtpLogin login(url, user, password, options.ftpTlsAlways);
    login.apply(curl);
    curl_easy_setopt(curl, CURLOPT_WILDCARDMATCH, 1L);
    curl_easy_setopt(curl, CURLOPT_CHUNK_BGN_FUNCTION, collectFile);
    curl_easy_setopt(curl, CURLOPT_CHUNK_DATA, &files);
    // Switches to active mode, where the server opens the data connection to this side; "-" lets
    // libcurl choose the local address.
    if (!passive)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    const CURLcode code = exchange.perform(options);
    // A pattern that matches nothing ends with CURLE_REMOTE_FILE_NOT_FOUND; that counts as an
    // empty list, not as an error.
    if (code == CURLE_USE_SSL_FAILED)
        listing.error = ftpNoTls();
    else if (code != CURLE_OK && code != CURLE_REMOTE_FILE_NOT_FOUND)
        listing.error = exchange.failure(code, options);
    else
        listing.files = std::move(files.files);
    return listing;
}

// Runs `work` on its own thread and hands the result to `transfer`'s owner.
template <typename Work>
void runDetached(std::shared_ptr<HttpClient::Transfer> transfer, Work work,
                 std::function<void(HttpClient *, quint64, HttpClient::Result)> deliver)
{
    // Nobody joins this thread, so whatever it uses is captured by value, and its share in
    // `transfer` keeps the abort flag alive to the end.
    std::thread([transfer, work = std::move(work), deliver = std::move(deliver)]() mutable {
        HttpClient::Result result = work(transfer->abort);
        // Locked only after the work, so a long transfer does not block the client. Holding the
        // lock from the owner test to the posting keeps `owner` from being cleared in between. The
        // queued call then runs `deliver` on the owner's thread.
        std::lock_guard lock(transfer->mutex);
        if (HttpClient *owner = transfer->owner) {
            const quint64 id = transfer->id;
            QMetaObject::invokeMethod(
                owner, [owner, id, result, deliver] { deliver(owner, id, result); },
                Qt::QueuedConnection);
        }
    }).detach();
}

} // namespace

HttpClient::Result HttpClient::fetch(const QString &url, const Options &options,
                                     const std::atomic<bool> &abort)
{
    // Blocks the calling thread; another thread can end the transfer early by setting `abort`.
    initCurlOnce();
    return performGet(url, options, abort);
}

namespace {

// One FTP exchange with `remotePath` below the login folder: `configure`
// sets what the exchange does; the log never holds the password.
HttpClient::Result performFtp(const QString &host, const QString &user, const QString &password,
                              const QString &remotePath, const HttpClient::Options &options,
                              const std::atomic<bool> &abort, QString *log, QIODevice *sink,
                              const std::function<void(CURL *)> &configure, bool folder = false)
{
    initCurlOnce();
    HttpClient::Result result;
    const QUrl url = FtpAddress(host, remotePath);
    // libcurl treats an address ending in '/' as a folder to list, so such a path is refused where
    // a file is meant.
    if (url.isEmpty() || (!folder && remotePath.endsWith(QLatin1Char('/')))) {
        result.error = QStringLiteral("no valid FTP server set");
        return result;
    }
    Exchange exchange(options, abort, sink);
    CURL *curl = exchange.curl;
    if (!curl) {
        result.error = QStringLiteral("FTP client could not start");
        return result;
    }
    QString record;
    const FtpLogin login(url, user, password, options.ftpTlsAlways);
    login.apply(curl);
    // Binary mode: the bytes pass unchanged, without conversion of line ends.
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    // Anything `configure` gives libcurl a pointer to must stay alive until this function returns.
    configure(curl);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, collectFtpLog);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &record);
    // libcurl calls the debug function only in verbose mode, so the record would stay empty
    // without this.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    const CURLcode code = exchange.perform(options);
    // TLS was demanded and could not be had; this gets its own message, since the remedy lies with
    // the server or the login.
    if (code == CURLE_USE_SSL_FAILED)
        result.error = ftpNoTls();
    else if (code != CURLE_OK)
        result.error = exchange.failure(code, options);
    else if (!sink)
        result.body = std::move(exchange.sink.body);
    // Filled after a failed exchange too, when it is most useful; the early returns above leave
    // `*log` as it was.
    if (log)
        *log = record;
    return result;
}

} // namespace

HttpClient::Result HttpClient::uploadFtp(const QString &host, const QString &user,
                                         const QString &password, const QString &remotePath,
                                         QIODevice *source, const Options &options,
                                         const std::atomic<bool> &abort, QString *log)
{
    // Checked before any connection is made, so an unreadable source leaves nothing on the server.
    if (!source || !source->isReadable()) {
        Result result;
        result.error = QStringLiteral("the file to send cannot be read");
        return result;
    }
    // May live on this frame because performFtp returns only after the transfer has ended.
    FileSource file{source};
    return performFtp(
        host, user, password, remotePath, options, abort, log, nullptr,
        [&file, source](CURL *curl) {
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFile);
            curl_easy_setopt(curl, CURLOPT_READDATA, &file);
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(source->size()));
            // Missing folders in the path are created; should creating one fail, entering it is
            // tried once more, which helps when another session has just made it.
            curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
        });
}

HttpClient::Result HttpClient::downloadFtp(const QString &host, const QString &user,
                                           const QString &password, const QString &remotePath,
                                           QIODevice *sink, const Options &options,
                                           const std::atomic<bool> &abort, QString *log)
{
    if (!sink || !sink->isWritable()) {
        Result result;
        result.error = QStringLiteral("the received data could not be written");
        return result;
    }
    // Retrieving is what libcurl does by default, so there is nothing to configure. The data goes
    // to `sink` and result.body stays empty.
    return performFtp(host, user, password, remotePath, options, abort, log, sink, [](CURL *) {});
}

HttpClient::Result HttpClient::deleteFtp(const QString &host, const QString &user,
                                         const QString &password, const QString &remotePath,
                                         const Options &options, const std::atomic<bool> &abort,
                                         QString *log)
{
    // The login folder stays the current one; DELE names the whole path.
    const QByteArray command = "DELE " + remotePath.toUtf8();
    // The command is sent as it stands, and a line break in the name would begin a second FTP
    // command. The test for ".." is repeated here because this path is not part of the address
    // that FtpAddress checks.
    if (remotePath.isEmpty() || remotePath.endsWith(QLatin1Char('/')) ||
        remotePath.contains(QLatin1String("..")) || command.contains('\r') ||
        command.contains('\n')) {
        Result result;
        result.error = QStringLiteral("not a file name");
        return result;
    }
    curl_slist *quote = curl_slist_append(nullptr, command.constData());
    // The empty path addresses the login folder. NOBODY keeps libcurl from listing it, so the
    // exchange amounts to the login and the quoted command.
    Result result = performFtp(
        host, user, password, QString(), options, abort, log, nullptr,
        [quote](CURL *curl) {
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
            curl_easy_setopt(curl, CURLOPT_QUOTE, quote);
        },
        true);
    // libcurl uses the list during the exchange without copying it, so it can be freed only now.
    curl_slist_free_all(quote);
    return result;
}

HttpClient::Result HttpClient::fetchInto(const QString &url, QIODevice *sink,
                                         const Options &options, const std::atomic<bool> &abort)
{
    initCurlOnce();
    Request request;
    request.url = url;
    // With a device set, the data is written there as it arrives and result.body stays empty.
    request.device = sink;
    return perform(request, options, abort);
}

HttpClient::Result HttpClient::post(const QString &url, const QByteArray &body,
                                    const QList<QByteArray> &headers, const QString &user,
                                    const QString &password, const Options &options,
                                    const std::atomic<bool> &abort)
{
    initCurlOnce();
    Request request;
    request.url = url;
    // Only the address is kept, which holds because perform() finishes before `body` can go.
    request.postBody = &body;
    request.headers = headers;
    request.user = user;
    request.password = password;
    return perform(request, options, abort);
}

HttpClient::HttpClient(QObject *parent) : HttpClient(Options{}, parent) {}

HttpClient::HttpClient(Options options, QObject *parent) : QObject(parent), m_options(options)
{
    initCurlOnce();
}

HttpClient::~HttpClient()
{
    // A worker may still be running and holds a plain pointer to this object, so the job has to be
    // left before the object goes.
    LeaveJob(m_current, &Transfer::abort);
}

bool HttpClient::isRunning() const
{
    return m_current != nullptr;
}

// Just raises the flag. The worker notices it in checkAbort, and `finished` still follows with an
// error. Transfers started by waitFor are not in m_current and so are not reached.
void HttpClient::abort()
{
    if (m_current)
        m_current->abort = true;
}

void HttpClient::get(const QString &url)
{
    // One get() runs at a time: the former job is left first, and a late answer from it fails the
    // id test in deliver().
    LeaveJob(m_current, &Transfer::abort);
    auto transfer = std::make_shared<Transfer>();
    transfer->owner = this;
    transfer->id = m_nextId++;
    m_current = transfer;
    // A copy, because the worker may outlive the client and because this transfer adds its own
    // progress function.
    Options options = m_options;
    // The worker's percentages reach the client's thread while it waits,
    // each one once.
    options.progress = [transfer, last = std::make_shared<std::atomic<int>>(-1)](qint64 done,
                                                                                 qint64 total) {
        // The total is 0 while the size is unknown, and no percentage can be worked out then.
        if (total <= 0)
            return;
        // 50 of 200 bytes gives 25; the clamp holds the value within 0 to 100 even if more arrives
        // than was announced.
        const int percent = int(std::clamp<qint64>(done * 100 / total, 0, 100));
        // exchange() stores the new value and returns the former one, so a repeated percentage
        // stops here. Starting at -1 lets the first 0 through.
        if (last->exchange(percent) == percent)
            return;
        std::lock_guard lock(transfer->mutex);
        if (HttpClient *owner = transfer->owner) {
            const quint64 id = transfer->id;
            QMetaObject::invokeMethod(
                owner,
                [owner, id, percent] {
                    // This runs later on the client's thread, when another get() may already have
                    // replaced the transfer.
                    if (owner->m_current && owner->m_current->id == id)
                        emit owner->progress(percent);
                },
                Qt::QueuedConnection);
        }
    };
    runDetached(
        transfer,
        [url, options](const std::atomic<bool> &abort) { return performGet(url, options, abort); },
        [](HttpClient *owner, quint64 id, HttpClient::Result result) {
            owner->deliver(id, result);
        });
}

void HttpClient::deliver(quint64 id, const Result &result)
{
    // Drops a result that was queued before its transfer was replaced or left.
    if (!m_current || m_current->id != id)
        return;
    // Cleared before the signal, so a slot connected to `finished` sees isRunning() as false, can
    // read the new error and may start the next get() at once.
    m_current.reset();
    m_lastError = result.error;
    emit finished(result);
}

namespace {

// What a bounded wait shares with the delivery it waits for. The delivery
// holds it too, so a reply that comes after the wait gave up writes into
// this, never into the waiter's finished frame.
struct Waiter
{
    HttpClient::Result result;
    bool done = false;
    QPointer<QEventLoop> loop;
};

} // namespace

// Runs `work` on a worker and waits at most `waitMs` in a nested event loop. That loop delivers
// the worker's queued reply, so the call belongs on the client's own thread. Other events of that
// thread are handled meanwhile, user input excepted.
template <typename Work> HttpClient::Result HttpClient::waitFor(Work work, int waitMs)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->owner = this;
    transfer->id = m_nextId++;
    auto waiter = std::make_shared<Waiter>();
    QEventLoop loop;
    waiter->loop = &loop;
    runDetached(transfer, std::move(work),
                [waiter](HttpClient *, quint64, HttpClient::Result result) {
                    waiter->result = std::move(result);
                    waiter->done = true;
                    // The pointer is null once the wait has given up; a late reply then changes
                    // nothing but the shared waiter.
                    if (waiter->loop)
                        waiter->loop->quit();
                });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    // At least 1 ms, so a zero or negative bound still passes through the loop and ends by
    // time-out.
    bound.start(qMax(1, waitMs));
    if (!waiter->done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiter->loop = nullptr;
    {
        // From here on the worker finds no owner and posts nothing. A reply queued just before
        // still holds the waiter and does no harm.
        std::lock_guard lock(transfer->mutex);
        transfer->owner = nullptr;
    }
    // The flag makes the abandoned worker stop at its next progress call. Seconds are rounded up
    // for the message: 1500 ms reads as 2 s.
    if (!waiter->done) {
        transfer->abort = true;
        waiter->result = Result{};
        waiter->result.error = QStringLiteral("no answer within %1 s").arg((waitMs + 999) / 1000);
    }
    m_lastError = waiter->result.error;
    return waiter->result;
}

HttpClient::Result HttpClient::getAndWait(const QString &url, int waitMs)
{
    const Options options = m_options;
    return waitFor(
        [url, options](const std::atomic<bool> &abort) { return performGet(url, options, abort); },
        waitMs);
}

HttpClient::FtpListing HttpClient::listFtpAndWait(const QString &host, const QString &user,
                                                  const QString &password, const QString &folder,
                                                  const QString &pattern, bool passive, int waitMs)
{
    // Shared with the worker, which may go on writing to it after the wait has timed out and this
    // frame is gone.
    auto listing = std::make_shared<FtpListing>();
    const Options options = m_options;
    const Result result = waitFor(
        [=](const std::atomic<bool> &abort) {
            *listing =
                performFtpList(host, user, password, folder, pattern, passive, options, abort);
            Result r;
            r.error = listing->error;
            return r;
        },
        waitMs);
    FtpListing out;
    // The files are read only after a successful wait; following a time-out the worker could still
    // be filling the list.
    if (result.ok())
        out.files = listing->files;
    out.error = result.error;
    return out;
}

} // namespace velorin::platform
