/*
 * Carries out the requests to the station web site over HTTPS and FTP without holding up the
 * window. A public SiteClient call packs its arguments into a job, and runJob() takes the job off
 * the window thread with its own copy of the access data and its own abort flag. Inside the job
 * the blocking helpers do the transfer and shape what came back into a SiteAnswer or an Outcome,
 * which then reaches the caller's done on the client's thread. The flags of unfinished jobs stand
 * in m_running, the one list that busy() and cancel() work from.
 */
#include "main/website/siteclient.h"

#include "main/core/tracelog.h"
#include "main/core/widgets/programmessage.h"
#include "main/website/stationweb/sitetexts.h"
#include "platform/httpclient.h"

#include "platform/privatefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>

namespace velorin::website {

using platform::HttpClient;

namespace {

// The progress hook is set only when percent holds a function, and it keeps its own copy, so it
// does not depend on the caller's variable.
HttpClient::Options OptionsFor(const SiteAccess &a, int timeoutMs, qint64 maxBytes,
                               const std::function<void(int)> &percent)
{
    HttpClient::Options o;
    o.connectTimeoutMs = a.connectTimeoutMs;
    o.totalTimeoutMs = timeoutMs;
    o.maxBodyBytes = maxBytes;
    // An FTP upload sends the account's user and password, so this is set for every request and no
    // caller has to remember it.
    o.ftpTlsAlways = true;
    if (percent)
        o.progress = [percent](qint64 done, qint64 total) {
            // A total that is not known gives no report and no division by zero. 300 of 1200 bytes
            // gives 25; the bounds hold the figure at 100 if more arrives than was announced.
            if (total > 0)
                percent(int(qBound(qint64(0), done * 100 / total, qint64(100))));
        };
    return o;
}

// Success needs both a transfer that went through and a status from 200 to 299, so a page sent
// with a 404 counts as a failure.
SiteAnswer AnswerOf(const HttpClient::Result &r, const std::atomic<bool> &abort)
{
    SiteAnswer a;
    a.ok = r.ok() && r.httpStatus >= 200 && r.httpStatus < 300;
    a.httpStatus = r.httpStatus;
    // A transfer that worked but brought a bad status has no error text of its own, so one is made
    // from the status, such as "HTTP status 404".
    a.error = r.ok() && !a.ok ? QStringLiteral("HTTP status %1").arg(r.httpStatus) : r.error;
    // Read after the transfer has ended: a cancel that comes just too late leaves `cancelled` and
    // `ok` both true, so `cancelled` alone does not mean that nothing came.
    a.cancelled = abort.load();
    // The body of a failed request is left out, so an error page cannot be taken for the text or
    // file asked for.
    if (a.ok)
        a.body = r.body;
    return a;
}

QString FileNameOf(const QString &path)
{
    // A path written on another system may still use backslashes.
    const qsizetype cut =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // With no separator both searches give -1, and mid(0) returns the whole name. In
    // "C:\logs\a.txt" the last one is at 7, which leaves "a.txt"; a path ending in a separator
    // gives an empty name.
    return path.mid(cut + 1);
}

// What a transfer job hands back: whether it went well and its trace line,
// written on the window thread.
struct Outcome
{
    bool ok = false;
    QString trace;
};

// Adapts a plain done(bool) to a job that returns an Outcome. The trace line is written before
// done runs, so it precedes whatever done sets off.
std::function<void(Outcome)> Traced(std::function<void(bool)> done)
{
    return [done = std::move(done)](Outcome o) {
        if (!o.trace.isEmpty())
            DebugTrace(o.trace);
        if (done)
            done(o.ok);
    };
}

// The exchange is kept for uploads that went well too; the error text is added only to a failed
// one.
QString FtpTrace(const QString &log, const HttpClient::Result &r)
{
    return QStringLiteral("FTP Log: ") + log + (r.ok() ? QString() : r.error);
}

// The window's bar reads nought once a download or a read has ended.
template <typename R>
std::function<void(R)> EndingAtNought(SiteClient *client, std::function<void(R)> done)
{
    // Nought is sent before done runs, so a transfer that done starts does not have its bar reset
    // afterwards. The bare client pointer relies on runJob()'s completion not running once the
    // client is gone.
    return [client, done = std::move(done)](R result) {
        emit client->progress(0);
        if (done)
            done(std::move(result));
    };
}

QByteArray QuotedName(const QString &name)
{
    QByteArray out = name.toUtf8();
    out.replace('"', "%22");
    out.replace('\r', "%0D");
    out.replace('\n', "%0A");
    return out;
}

} // namespace

QString SiteAccess::url(const QString &path) const
{
    return QStringLiteral("https://") + host + path;
}

QString SiteAccess::siteUrl(const QString &relativePath) const
{
    // Each piece of the path goes percent-encoded; the "/" between stay.
    QStringList pieces;
    // Takes names as they are on disk: "pics/my map.png" becomes "pics/my%20map.png", while a name
    // already encoded is encoded again, "%20" turning into "%2520". A leading "/" makes an empty
    // first piece and so a double slash.
    for (const QString &piece : relativePath.split(QLatin1Char('/')))
        pieces << QString::fromLatin1(QUrl::toPercentEncoding(piece));
    return url(QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(folder())) +
               QLatin1Char('/') + pieces.join(QLatin1Char('/')));
}

// The path has no leading "/" and, unlike siteUrl(), no percent-encoding. Account call AB1CD with
// "templates" and "layout.txt" gives "public_html/ab1cd/templates/layout.txt"; "" and "." both
// mean the station's folder itself.
QString SiteAccess::ftpPath(const QString &subFolder, const QString &name) const
{
    QString path = QStringLiteral("public_html/") + folder() + QLatin1Char('/');
    if (!subFolder.isEmpty() && subFolder != QLatin1String("."))
        path += subFolder + QLatin1Char('/');
    return path + name;
}

QString SiteUploadResultText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Velorin found your Live site.");
    case 2:
        return QStringLiteral("File too large.");
    case 3:
        return QStringLiteral("PHP files not allowed.");
    case 4:
        return QStringLiteral("Problem setting up folder for import on Sendora site.");
    case 5:
        return QStringLiteral("Problem transferring file on Sendora site.");
    case 6:
        return QStringLiteral("Problem restoring folder after transfer.");
    case kUploadNoAnswer:
        return QStringLiteral("Sendora did not repond.");
    case 100:
        return QStringLiteral("User account not found.");
    case 200:
        return QStringLiteral("Callsign not found.");
    // A code without a text of its own keeps its number, so 7 still tells the reader what the
    // script said.
    default:
        return QStringLiteral("Sendora answered with the unknown code %1.").arg(code);
    }
}

std::optional<int> SiteUploadCode(const QByteArray &body)
{
    const QByteArray t = body.trimmed();
    // Nine digits at most, so the largest value, 999999999, fits an int and toInt() cannot
    // overflow.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    // Digits only: " 2\r\n" gives 2 after trimming, while "-1", "2.0" or the start of an HTML page
    // gives nothing.
    for (const char c : t)
        if (c < '0' || c > '9')
            return std::nullopt;
    return t.toInt();
}

std::optional<QString> SiteUploadRefusal(const SiteAnswer &answer)
{
    // The script's code counts only when the HTTP exchange itself went well; a failure without any
    // error text is reported as no answer.
    if (!answer.ok)
        return answer.error.isEmpty() ? SiteUploadResultText(kUploadNoAnswer) : answer.error;
    const std::optional<int> code = SiteUploadCode(answer.body);
    // An empty optional does not equal 0, so a body without a code falls through to the refusal
    // below and is not taken for success.
    if (code == 0)
        return std::nullopt;
    return code ? SiteUploadResultText(*code) : QStringLiteral("an answer that is no code");
}

// The boundary must not occur in any field's value, or the receiver would cut the value there;
// this is not checked here, so the caller picks one that will not.
MultipartForm MultipartBody(const QList<FormField> &fields, const QByteArray &boundary)
{
    MultipartForm form;
    form.contentType = "multipart/form-data; boundary=" + boundary;
    for (const FormField &f : fields) {
        form.body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
                     QuotedName(f.name) + '"';
        // isFile decides, not whether fileName is filled: a plain field's fileName is ignored.
        if (f.isFile)
            form.body += "; filename=\"" + QuotedName(f.fileName) +
                         "\"\r\nContent-Type: application/octet-stream";
        form.body += "\r\n\r\n" + f.value + "\r\n";
    }
    // The two dashes after the last boundary mark the end of the form; without fields this line is
    // the whole body.
    form.body += "--" + boundary + "--\r\n";
    return form;
}

QString InternetErrorText(const QString &what)
{
    return QStringLiteral("Velorin Internet error: ") + what + QLatin1Char('.');
}

void ReportInternetError(QWidget *parent, QLabel *status, const QString &what)
{
    auto *box = NewProgramBox(parent, QMessageBox::NoIcon, QStringLiteral("Velorin"),
                              InternetErrorText(what));
    box->setObjectName(QStringLiteral("InternetError"));
    // The box does not hold the caller: a status it writes after the report
    // is its own ending and stands when the box closes.
    QPointer<QLabel> label(status);
    // Kept to tell later whether the caller has moved on. If the label still reads
    // "Downloading..." when the box closes, it turns to the error text; if it reads anything else
    // by then, it is left alone. The QPointer covers a label destroyed while the box is open.
    const QString before = status ? status->text() : QString();
    QObject::connect(box, &QMessageBox::finished, box, [label, before](int) {
        if (label && label->text() == before)
            label->setText(QStringLiteral("VelorinLive Error"));
    });
    box->open();
}

SiteAnswer FetchText(const SiteAccess &a, const QString &address, const std::atomic<bool> &abort,
                     const std::function<void(int)> &percent)
{
    return AnswerOf(
        HttpClient::fetch(address, OptionsFor(a, a.textTimeoutMs, a.maxTextBytes, percent), abort),
        abort);
}

// The size limit is the caller's, the time limit that of files. The sink is neither closed nor
// rolled back here, so after a failure the caller must drop what it holds, as DownloadSiteFile
// does.
SiteAnswer FetchInto(const SiteAccess &a, const QString &address, QIODevice *sink, qint64 maxBytes,
                     const std::atomic<bool> &abort, const std::function<void(int)> &percent)
{
    return AnswerOf(HttpClient::fetchInto(address, sink,
                                          OptionsFor(a, a.fileTimeoutMs, maxBytes, percent), abort),
                    abort);
}

// Reports local trouble the same way as transfer trouble, through an answer with ok false and an
// error text. The file is held to maxFileBytes; the maxTextBytes passed with the request limits
// the script's answer.
SiteAnswer PostUpload(const SiteAccess &a, const QString &localFile, const QString &folder,
                      const QString &remoteName, const std::atomic<bool> &abort,
                      const std::function<void(int)> &percent)
{
    SiteAnswer answer;
    QFile file(localFile);
    // The size is tested before anything is read, so an oversized file never gets into memory.
    // Both failures share this branch, and isOpen() tells them apart for the message.
    if (!file.open(QIODevice::ReadOnly) || file.size() > a.maxFileBytes) {
        answer.error = file.isOpen() ? QStringLiteral("the file is too large to send: ") + localFile
                                     : QStringLiteral("cannot read ") + localFile;
        return answer;
    }
    QList<FormField> fields;
    // The file is held in memory whole, and once more inside the finished form, so a file near the
    // limit takes about twice its size.
    fields << FormField{QStringLiteral("uploaded"), file.readAll(),
                        remoteName.isEmpty() ? FileNameOf(localFile) : remoteName, true};
    fields << FormField{QStringLiteral("uid"), a.folder().toUtf8(), {}, false};
    fields << FormField{QStringLiteral("sn"), a.installationId.toUtf8(), {}, false};
    fields << FormField{
        QStringLiteral("fol"), folder.isEmpty() ? QByteArray(".") : folder.toUtf8(), {}, false};
    // A new random UUID for each upload makes it practically impossible for the boundary to turn
    // up inside the file.
    const QByteArray boundary = "----Velorin" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const MultipartForm form = MultipartBody(fields, boundary);
    const QString address =
        a.url(QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(a.folder())) +
              QStringLiteral("/up_file.php"));
    // No "Expect: 100-continue": not every script's server answers it.
    return AnswerOf(
        HttpClient::post(address, form.body, {"Content-Type: " + form.contentType, "Expect:"}, {},
                         {}, OptionsFor(a, a.fileTimeoutMs, a.maxTextBytes, percent), abort),
        abort);
}

SiteClient::SiteClient(SiteAccess access, QObject *parent)
    : QObject(parent), m_access(std::move(access))
{}

SiteClient::~SiteClient()
{
    // Only raises the flags and does not wait. A job still running holds its own share of its flag
    // and its own access data, so it can end after the client is gone.
    cancel();
}

// Entries stay in m_running until each job's completion runs, so busy() may still be true right
// after this. Jobs started later get new flags and are not affected.
void SiteClient::cancel()
{
    for (const auto &flag : m_running)
        flag->store(true);
}

void SiteClient::runJob(std::function<void(const Job &)> work, std::function<void()> done)
{
    auto abort = std::make_shared<std::atomic<bool>>(false);
    m_running << abort;
    // A copy, so setAccess() during a job changes only the jobs started after it.
    const SiteAccess access = m_access;
    QPointer<SiteClient> self(this);
    // Starts at -1 so that a first report of 0 gets through. After that only changes pass: 12, 12,
    // 13 is shown as 12 and 13.
    auto last = std::make_shared<std::atomic<int>>(-1);
    auto report = [self, last](int percent) {
        if (last->exchange(percent) == percent)
            return;
        // Reports come from the job's thread, so the signal is posted to the application's thread
        // and `self` is tested there, just before use. A test on the job's thread could be
        // outdated by the time the signal is sent.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, percent] {
                if (self)
                    emit self->progress(percent);
            },
            Qt::QueuedConnection);
    };
    stationweb::RunOffWindowThread(
        this,
        [work = std::move(work), access, abort, report] {
            // Job holds references to the copies in this lambda, so work must not keep the Job, or
            // pass it on, beyond its own return. The empty QVariant is enough because run()
            // carries the result in shared memory.
            work(Job{access, *abort, report});
            return QVariant();
        },
        [this, abort, done = std::move(done)](const QVariant &) {
            // Removed before done runs, so inside done this job no longer counts as busy and the
            // next one can be started.
            m_running.removeOne(abort);
            if (done)
                done();
        });
}

// One request only, with no repeat and no return of the bar to nought. FetchLayout builds its own
// repeat rule on it.
void SiteClient::Get(const QString &address, std::function<void(const SiteAnswer &)> done)
{
    run<SiteAnswer>(
        [address](const Job &j) { return FetchText(j.access, address, j.abort, j.report); },
        std::move(done));
}

// A failed request and an empty file both arrive as empty text; use GetSiteAnswer where the
// difference matters.
void SiteClient::GetSiteText(const QString &relativePath, std::function<void(const QString &)> done)
{
    GetSiteAnswer(relativePath, [done = std::move(done)](const SiteAnswer &answer) {
        if (done)
            done(answer.text());
    });
}

void SiteClient::GetSiteAnswer(const QString &relativePath,
                               std::function<void(const SiteAnswer &)> done)
{
    run<SiteAnswer>(
        [relativePath](const Job &j) {
            const QString address = j.access.siteUrl(relativePath);
            SiteAnswer answer = FetchText(j.access, address, j.abort, j.report);
            // text() is empty for a failed request as well, so both cases get one more try and the
            // second answer stands, with its error. With the default limits two tries can take
            // about 60 seconds; a cancel skips the second.
            if (answer.text().isEmpty() && !j.abort)
                answer = FetchText(j.access, address, j.abort, j.report);
            return answer;
        },
        EndingAtNought<SiteAnswer>(this, std::move(done)));
}

void SiteClient::GetUrlText(const QString &address, std::function<void(const QString &)> done)
{
    run<QString>(
        [address](const Job &j) {
            const QString text = FetchText(j.access, address, j.abort, j.report).text();
            // Anything but "Y" is asked again and the second answer stands even if it differs: "N"
            // followed by a failure gives empty text.
            if (text == QLatin1String("Y") || j.abort)
                return text;
            return FetchText(j.access, address, j.abort, j.report).text();
        },
        EndingAtNought<QString>(this, std::move(done)));
}

void SiteClient::GetWebText(const QString &address, std::function<void(const QString &)> done)
{
    run<QString>(
        [address](const Job &j) {
            const QString text = FetchText(j.access, address, j.abort, j.report).text();
            // Here a first "N" stands, since any text at all ends the asking.
            if (!text.isEmpty() || j.abort)
                return text;
            return FetchText(j.access, address, j.abort, j.report).text();
        },
        EndingAtNought<QString>(this, std::move(done)));
}

// Goes through GetUrlText, so any value but "Y" costs two requests. The call and the field name
// are encoded because they stand in the query.
void SiteClient::ReadSiteField(const QString &field, std::function<void(const QString &)> done)
{
    GetUrlText(m_access.url(QStringLiteral("/programs/orlimbgetdata.php?Call=") +
                            stationweb::FormEncode(m_access.accountCall) +
                            QStringLiteral("&Field=") + stationweb::FormEncode(field)),
               std::move(done));
}

void SiteClient::SendSiteField(const QString &field, const QString &value,
                               stationweb::FieldValue kind,
                               std::function<void(const QString &)> done)
{
    const QString address =
        stationweb::OrlimbFieldUrl(m_access.host, m_access.myCall, field, value, kind);
    run<QString>(
        [address](const Job &j) {
            // The value travels in the address of a GET, and no progress is passed on. When the
            // first answer is lost after the site has stored the value, the same value is sent
            // again.
            const QString answer = FetchText(j.access, address, j.abort).text();
            if (answer == QLatin1String("OK") || j.abort)
                return answer;
            return FetchText(j.access, address, j.abort).text();
        },
        std::move(done));
}

void SiteClient::DownloadSiteFile(const QString &pathOrAddress, const QString &localFile,
                                  std::function<void(bool)> done)
{
    run<Outcome>(
        [pathOrAddress, localFile](const Job &j) {
            // Only an https address is used as given; any other text, a plain http address
            // included, is taken as a path in the station's folder and encoded.
            const QString address = pathOrAddress.contains(QLatin1String("https://"))
                                        ? pathOrAddress
                                        : j.access.siteUrl(pathOrAddress);
            velorin::platform::PrivateSaveFile out(localFile);
            if (!out.open(QIODevice::WriteOnly))
                return Outcome{false, QStringLiteral("Download file: cannot write ") + localFile};
            const SiteAnswer a =
                FetchInto(j.access, address, &out, j.access.maxFileBytes, j.abort, j.report);
            // Without commit() the local file keeps its earlier content, so a download that breaks
            // off does not spoil a good copy.
            if (!a.ok) {
                out.cancelWriting();
                return Outcome{false, QStringLiteral("Download file failed: ") + address +
                                          QLatin1Char(' ') + a.error};
            }
            // Writing can still fail at this last step, so commit()'s own result is what done
            // hears.
            return Outcome{out.commit(), QString()};
        },
        EndingAtNought<Outcome>(this, Traced(std::move(done))));
}

void SiteClient::UploadSiteFileFtp(const QString &localFile, const QString &folder,
                                   std::function<void(int)> done)
{
    run<Outcome>(
        [localFile, folder](const Job &j) {
            QFile file(localFile);
            if (!file.open(QIODevice::ReadOnly))
                return Outcome{false, QStringLiteral("FTP Log: cannot read ") + localFile};
            QString log;
            // Blocks until the upload ends, which is why the open file and the log can be locals
            // of the job. The remote name is the local file's, without its folders.
            const HttpClient::Result r = HttpClient::uploadFtp(
                j.access.ftp.host, j.access.ftp.user, j.access.ftp.password,
                j.access.ftpPath(folder, FileNameOf(localFile)), &file,
                OptionsFor(j.access, j.access.fileTimeoutMs, j.access.maxTextBytes, j.report),
                j.abort, &log);
            return Outcome{r.ok(), FtpTrace(log, r)};
        },
        Traced([done = std::move(done)](bool ok) {
            // Turns success into 0 and failure into 1, so a caller must not read the number as
            // true for success.
            if (done)
                done(ok ? 0 : 1);
        }));
}

void SiteClient::UploadSiteFileHttp(const QString &localFile, const QString &folder,
                                    std::function<void(const SiteAnswer &)> done,
                                    const QString &remoteName)
{
    run<SiteAnswer>(
        [localFile, folder, remoteName](const Job &j) {
            // The file is first opened here, so an unreadable one is reported through done, not at
            // the call. An ok answer only means the script replied; SiteUploadRefusal tells
            // whether it took the file.
            return PostUpload(j.access, localFile, folder, remoteName, j.abort, j.report);
        },
        std::move(done));
}

} // namespace velorin::website
