// Single-contact uploads, the LoTW report download, file uploads and the
// station web site's short texts.
#include "calldata/lookup/addresstext.h"
#include "calldata/lookup/callbookanswers.h"
#include "calldata/lookup/pellumcontrolimpl.h"
#include "calldata/lookup/pellumshared.h"
#include "calldata/lookup/uploads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSqlQuery>
#include <filesystem>

namespace velorin::calldata {

QString PellumControl::webGet(const QString &url, long *status, QString *error)
{
    auto result = std::make_shared<platform::HttpClient::Result>();
    const auto options = WebOptions();
    if (!d->web.runAndWait([url, result, options](const std::atomic<bool> &abort) {
            *result = platform::HttpClient::fetch(url, options, abort);
        }))
        return {};
    if (status)
        *status = result->httpStatus;
    if (error)
        *error = result->error;
    return QString::fromUtf8(result->body);
}

// ---- eQSL and Club Log ----

qint16 PellumControl::SetEQSLParms(const QString &sUser, const QString &sPassword)
{
    pellumShared().EQSLUser = sUser;
    pellumShared().EQSLPassword = sPassword;
    return 1;
}

qint16 PellumControl::SubmitEQSL(const QString &sCall, const QString &sDate, const QString &sTime,
                                 const QString &sMode, const QString &sBand,
                                 const QString &sFrequency, const QString &sRST_Received,
                                 const QString &sRST_Sent, const QString &sComment)
{
    if (d->WebStopped)
        return 0;
    const PellumShared &s = pellumShared();
    const QsoForUpload q{sCall,      sDate,         sTime,     sMode,   sBand,
                         sFrequency, sRST_Received, sRST_Sent, sComment};
    if (const QString problem = UploadCheckMessage(q, s.EQSLUser, s.EQSLPassword);
        !problem.isEmpty()) {
        emit eQSLStatus(problem);
        return 0;
    }
    const QString url =
        s.Hosts.eqsl + QStringLiteral("/qslcard/importADIF.cfm?") +
        EncodedQuery({{QStringLiteral("ADIFData"), EqslUploadText(q, s.EQSLUser, s.EQSLPassword)}});
    const QString domain = s.Hosts.eqslReplyDomain;
    QPointer<PellumControl> alive(this);
    QString error;
    QString body = webGet(url, nullptr, &error);
    if (alive && body.isEmpty())
        body = webGet(url, nullptr, &error);
    if (!alive)
        return 0;
    if (body.isEmpty() && !error.isEmpty()) {
        emit eQSLStatus(QStringLiteral("Internet connection problem, no data sent"));
        return 0;
    }
    for (const QString &message : EqslReplyMessages(body, sCall, domain))
        emit eQSLStatus(message);
    return 0;
}

qint16 PellumControl::SubmitClubLog(const QString &sCall, const QString &, const QString &,
                                    const QString &, const QString &, const QString &,
                                    const QString &, const QString &, const QString &)
{
    if (d->WebStopped)
        return 0;
    // No Club Log account is held, so nothing can go.
    emit eQSLStatus(sCall.isEmpty()
                        ? QStringLiteral("Call not found, data not transferred to Club Log")
                        : QStringLiteral("Password not found, data not transferred to Club Log"));
    return 0;
}

// ---- LoTW and file transfers ----

qint32 PellumControl::GetLoTW(const QString &Username, const QString &Password,
                              const QString &StartDate, QString &Filename, const QString &MyCall)
{
    std::optional<qint32> result;
    QString saved = Filename;
    QPointer<PellumControl> alive(this);
    GetLoTWLater(Username, Password, StartDate, Filename, MyCall,
                 [&result, &saved](qint32 r, const QString &file) {
                     result = r;
                     saved = file;
                 });
    WaitUntil([&result, &alive] { return result.has_value() || !alive; });
    if (!alive)
        return 1;
    Filename = saved;
    return *result;
}

void PellumControl::GetLoTWLater(const QString &Username, const QString &Password,
                                 const QString &StartDate, const QString &FilenameIn,
                                 const QString &MyCall,
                                 std::function<void(qint32 result, const QString &file)> done)
{
    const PellumShared &s = pellumShared();
    d->LoTWCancelled = false;
    const QString logs = s.DataRoot + QStringLiteral("/Logs");
    auto log = std::make_shared<QFile>(logs + QStringLiteral("/ImportError.txt"));
    log->remove();
    log->open(QIODevice::WriteOnly | QIODevice::Truncate);
    const auto line = [log](const QString &text) {
        if (log->isOpen())
            log->write(text.toUtf8() + "\r\n");
    };
    const QStringList secrets{Password};
    const auto finish = [this, log, done](qint32 result, const QString &file) {
        log->close();
        if (result == 1)
            emit WebStatus(QStringLiteral("Connection error."));
        if (done)
            done(result, file);
    };
    QString Filename = FilenameIn;
    if (!s.WebConnected) {
        // Nothing was downloaded, so the host must not import anything.
        line(QStringLiteral("Web connection not available."));
        return finish(1, Filename);
    }
    const QString url = LoTWReportAddress(s.Hosts.lotw, Username, Password, StartDate, MyCall);
    line(MaskSecrets(url, secrets));

    QString folder = s.DataRoot + QStringLiteral("/adif");
    if (!QFileInfo(folder).isDir())
        folder = s.DataRoot + QStringLiteral("/../adif");
    const QString name = QFileInfo(Filename).fileName();
    if (!QFileInfo(folder).isDir() || name.isEmpty()) {
        line(QStringLiteral("Velorin can't find ADIF folder."));
        return finish(1, Filename);
    }
    Filename = QDir::cleanPath(folder + QLatin1Char('/') + name);
    const QString target = Filename;
    const QString partial = target + QStringLiteral(".part");

    auto session = std::make_shared<QFile>(logs + QStringLiteral("/LoTW_DL_Session.txt"));
    session->open(QIODevice::WriteOnly | QIODevice::Truncate);
    session->write(QStringLiteral("GET %1\r\n").arg(MaskSecrets(url, secrets)).toUtf8());

    emit LoTWDownloadStatus(100);
    auto outcome = std::make_shared<platform::HttpClient::Result>();
    auto head = std::make_shared<QByteArray>();
    platform::HttpClient::Options options = WebOptions();
    options.totalTimeoutMs = std::max(options.totalTimeoutMs, 10 * 60 * 1000);
    options.maxBodyBytes = qint64(1) << 30;
    d->lotwWeb.start(
        [url, partial, outcome, head, options](const std::atomic<bool> &abort) {
            QFile file(partial);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                outcome->error = file.errorString();
                return;
            }
            *outcome = platform::HttpClient::fetchInto(url, &file, options, abort);
            file.close();
            if (file.open(QIODevice::ReadOnly))
                *head = file.read(64 * 1024);
        },
        [this, outcome, head, session, secrets, line, finish, partial, target] {
            emit LoTWDownloadStatus(200);
            session->write(QStringLiteral("HTTP status %1 %2\r\n")
                               .arg(outcome->httpStatus)
                               .arg(MaskSecrets(outcome->error, secrets))
                               .toUtf8());
            session->close();
            qint32 result = 0;
            if (!outcome->ok()) {
                line(QStringLiteral("File not received from the ARRL."));
                line(MaskSecrets(outcome->error, secrets));
                result = 1;
            } else if (d->LoTWCancelled) {
                line(QStringLiteral("User cancelled LoTW download."));
                result = 1;
            } else if (!LooksLikeLoTWReport(*head)) {
                line(QStringLiteral("File not received from the ARRL."));
                line(QStringLiteral("The reply is not an ADIF report: ") +
                     MaskSecrets(QString::fromUtf8(head->left(200)).simplified(), secrets));
                result = 1;
            } else {
                std::error_code failure;
                std::filesystem::rename(partial.toStdString(), target.toStdString(), failure);
                if (failure) {
                    line(QStringLiteral("The report could not be saved: ") +
                         QString::fromStdString(failure.message()));
                    result = 1;
                }
            }
            if (result == 1)
                QFile::remove(partial);
            finish(result, target);
        });
}

qint32 PellumControl::CancelLoTWImport()
{
    d->LoTWCancelled = true;
    if (!d->WebStopped)
        d->lotwWeb.abort();
    return 1;
}

qint32 PellumControl::UploadLoTW(const QString &)
{
    return 0;
}

QString PellumControl::UploadFiles(const QVariant &strFileName, const QString &strURL,
                                   const QString &, const QVariant &, const QString &strUserName,
                                   const QString &strPassword)
{
    const QVariantList files = strFileName.toList();
    const QString path = files.isEmpty() ? strFileName.toString() : files.first().toString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    QString name = path;
    name = name.mid(
        std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1);
    const QByteArray body = MultipartUploadBody(name, file.readAll());
    auto result = std::make_shared<platform::HttpClient::Result>();
    platform::HttpClient::Options options = WebOptions();
    options.totalTimeoutMs = 20000;
    if (!d->web.runAndWait([=](const std::atomic<bool> &abort) {
            *result = platform::HttpClient::post(
                strURL, body,
                {QByteArrayLiteral("Content-Type: multipart/form-data; boundary=Xu02=$")},
                strUserName, strPassword, options, abort);
        }))
        return {};
    return result->ok() ? QString::fromUtf8(result->body) : result->error;
}

QString PellumControl::getFile(const QString &strFileName)
{
    QFile file(strFileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}

// ---- Station web site requests ----

QString PellumControl::siteText(const QString &url, bool retry)
{
    QPointer<PellumControl> alive(this);
    QString body = webGet(url);
    if (retry && alive && body.isEmpty())
        body = webGet(url);
    return body;
}

QString PellumControl::GetSpotComments(const QString &callsign)
{
    d->WebStopped = false;
    const QString body =
        siteText(pellumShared().Hosts.site + QStringLiteral("/orlimb/orlimbbiodxspot.php?call=") +
                     SpotCommentCallText(callsign),
                 true);
    if (TrimBlanks(body).isEmpty())
        return QStringLiteral("No spot comments found");
    if (body.toLower().contains(QLatin1String("not found:")))
        return QStringLiteral("No comments found at Sendora");
    return body;
}

namespace {

// The bulletin service's answer as GetDXNews gives it.
QString DXNewsAnswer(const QString &body)
{
    const QString lower = body.toLower();
    if (TrimBlanks(body).isEmpty())
        return QStringLiteral("No DX News found");
    if (lower.contains(QLatin1String("not found:")))
        return QStringLiteral("No news found at Sendora");
    if (lower.contains(QLatin1String("session timeout")))
        return QStringLiteral("ERROR: Please Retry (session timeout)");
    return body;
}

} // namespace

QString PellumControl::GetDXNews()
{
    d->WebStopped = false;
    return DXNewsAnswer(
        siteText(pellumShared().Hosts.site + QStringLiteral("/programs/GetDXNewsForVL.php"), true));
}

void PellumControl::GetDXNewsLater(std::function<void(const QString &news)> done)
{
    d->WebStopped = false;
    const QString url = pellumShared().Hosts.site + QStringLiteral("/programs/GetDXNewsForVL.php");
    auto body = std::make_shared<QString>();
    const auto options = WebOptions();
    // Asked a second time when the first answer is empty, as GetDXNews does.
    d->web.start(
        [url, body, options](const std::atomic<bool> &abort) {
            for (int attempt = 0; attempt < 2 && body->isEmpty() && !abort; ++attempt) {
                const auto result = platform::HttpClient::fetch(url, options, abort);
                *body = QString::fromUtf8(result.body);
            }
        },
        [body, done = std::move(done)] {
            if (done)
                done(DXNewsAnswer(*body));
        });
}

QString PellumControl::GetSunData()
{
    const QString body =
        siteText(pellumShared().Hosts.site + QStringLiteral("/programs/GetSun1.php"), false);
    return body.isEmpty() ? QStringLiteral("Connection Timed Out") : body;
}

QString PellumControl::GetLast4AudioClips()
{
    const PellumShared &s = pellumShared();
    return siteText(s.Hosts.site + QStringLiteral("/programs/GetLast10AudioClips.php?") +
                        EncodedQuery({{QStringLiteral("call"), s.MyCall}}),
                    false);
}

QString PellumControl::GetIsLoTW(const QString &callsign)
{
    if (!d->lotwOpen)
        return QStringLiteral("N");
    QSqlQuery q(QSqlDatabase::database(d->lotwConnection, false));
    q.prepare(QStringLiteral("SELECT 1 FROM LoTW WHERE Call = ? LIMIT 1"));
    q.addBindValue(callsign);
    return q.exec() && q.next() ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace velorin::calldata
