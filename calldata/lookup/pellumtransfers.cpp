// Single-contact uploads, the LoTW report download, file uploads and the
// station web site's short texts.
#include "calldata/lookup/addresstext.h"
#include "calldata/lookup/callbookanswers.h"
#include "calldata/lookup/pellumcontrolimpl.h"
#include "calldata/lookup/pellumshared.h"
#include "calldata/lookup/uploads.h"
#include "platform/privatefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <filesystem>

namespace velorin::calldata {

// Fetches on the runner's worker and hands the last answer to `done`. A try counts as answered
// once its body is not empty, whatever the HTTP status: an error page with text ends the loop, an
// empty 200 is asked for again. Callers must therefore judge the status themselves.
void WebGetLater(WebRunner &web, const QString &url, int attempts,
                 std::function<void(const platform::HttpClient::Result &answer)> done)
{
    // Owned by both lambdas together, so the answer outlives this call however late they run.
    auto result = std::make_shared<platform::HttpClient::Result>();
    const auto options = WebOptions();
    web.start(
        [url, attempts, result, options](const std::atomic<bool> &abort) {
            // With attempts at 2 the second fetch happens only if the first body was empty. The
            // abort flag is read before each try, so an abort between two tries starts no further
            // request; with none made, the result stays as constructed.
            for (int attempt = 0; attempt < attempts && !abort; ++attempt) {
                *result = platform::HttpClient::fetch(url, options, abort);
                if (!result->body.isEmpty())
                    break;
            }
        },
        [result, done = std::move(done)] {
            if (done)
                done(*result);
        });
}

// ---- eQSL and Club Log ----

qint16 PellumControl::SetEQSLParms(const QString &sUser, const QString &sPassword)
{
    // Kept in the shared state unchecked; an empty user or password is refused later, by
    // UploadCheckMessage at the time of an upload.
    pellumShared().EQSLUser = sUser;
    pellumShared().EQSLPassword = sPassword;
    return 1;
}

// Returns 0 before the outcome is known. No callback is passed on, so the outcome is heard only
// through eQSLStatus.
qint16 PellumControl::SubmitEQSL(const QString &sCall, const QString &sDate, const QString &sTime,
                                 const QString &sMode, const QString &sBand,
                                 const QString &sFrequency, const QString &sRST_Received,
                                 const QString &sRST_Sent, const QString &sComment)
{
    SubmitEQSLLater(sCall, sDate, sTime, sMode, sBand, sFrequency, sRST_Received, sRST_Sent,
                    sComment, {});
    return 0;
}

// Checks the contact, sends it as one GET and turns the reply into messages. `answered` can run
// inside this call, when the web is stopped or the check fails, so a caller must be ready for it
// before calling.
void PellumControl::SubmitEQSLLater(const QString &sCall, const QString &sDate,
                                    const QString &sTime, const QString &sMode,
                                    const QString &sBand, const QString &sFrequency,
                                    const QString &sRST_Received, const QString &sRST_Sent,
                                    const QString &sComment,
                                    std::function<void(const QStringList &messages)> answered)
{
    // Each message goes out as the event and to this upload's own caller.
    const auto raise = [this, answered](const QStringList &messages) {
        // The events go out before the callback. With an empty list no event is sent, yet the
        // callback still runs, so a caller waiting for it is released.
        for (const QString &message : messages)
            emit eQSLStatus(message);
        if (answered)
            answered(messages);
    };
    if (d->WebStopped) {
        raise({});
        return;
    }
    const PellumShared &s = pellumShared();
    // Filled by position, with the received report before the sent one; a swap would compile and
    // upload the two reports exchanged.
    const QsoForUpload q{sCall,      sDate,         sTime,     sMode,   sBand,
                         sFrequency, sRST_Received, sRST_Sent, sComment};
    if (const QString problem = UploadCheckMessage(q, s.EQSLUser, s.EQSLPassword);
        !problem.isEmpty()) {
        raise({problem});
        return;
    }
    const QString url =
        s.Hosts.eqsl + QStringLiteral("/qslcard/importADIF.cfm?") +
        EncodedQuery({{QStringLiteral("ADIFData"), EqslUploadText(q, s.EQSLUser, s.EQSLPassword)}});
    // Copied now, because the shared settings may change before the reply is compared with it.
    const QString domain = s.Hosts.eqslReplyDomain;
    // An empty answer is asked for once more.
    WebGetLater(d->web, url, 2,
                [raise, call = sCall, domain](const platform::HttpClient::Result &answer) {
                    // Only an empty body together with a failed request counts as a connection
                    // problem. An empty body from a successful request, or an error page with
                    // text, goes to EqslReplyMessages, which reports that no reply was received
                    // when its marker is absent.
                    const QString body = QString::fromUtf8(answer.body);
                    if (body.isEmpty() && !answer.ok()) {
                        raise({QStringLiteral("Internet connection problem, no data sent")});
                        return;
                    }
                    raise(EqslReplyMessages(body, call, domain));
                });
}

// Sends nothing and looks only at whether the call is empty, to choose the message. The return
// value is 0 on both paths, so it tells the caller nothing.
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

void PellumControl::GetLoTWLater(const QString &Username, const QString &Password,
                                 const QString &StartDate, const QString &FilenameIn,
                                 const QString &MyCall,
                                 std::function<void(qint32 result, const QString &file)> done)
{
    // Runs in two halves. This call opens the logs, settles the target file and starts the
    // download; the completion lambda judges the received file and renames it. Both halves end in
    // `finish`, which passes 0 for a saved report and 1 for anything else.
    const PellumShared &s = pellumShared();
    // Cleared before the start, or a cancel left over from an earlier download would discard this
    // one.
    d->LoTWCancelled = false;
    const QString logs = s.DataRoot + QStringLiteral("/Logs");
    auto log = std::make_shared<QFile>(logs + QStringLiteral("/ImportError.txt"));
    // Removed first, so that a failed open does not leave an earlier import's log to be taken for
    // this one's.
    log->remove();
    platform::OpenPrivateFile(*log, QIODevice::WriteOnly | QIODevice::Truncate);
    const auto line = [log](const QString &text) {
        // A log that could not be opened does not stop the download; its lines are dropped.
        if (log->isOpen())
            log->write(text.toUtf8() + "\r\n");
    };
    // The request address carries the password, and an error text or reply may repeat it. The
    // address, the fetch error and the quoted reply therefore pass through MaskSecrets before they
    // are written to either log.
    const QStringList secrets{Password};
    // Closes the log before calling back, so that `done` can read the complete file. Result 1
    // raises the same "Connection error." for every cause, a missing folder or a cancel included;
    // the log holds the actual reason.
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

    // Looks for the folder inside the data root first, then beside it: with a root of /srv/data
    // that is /srv/data/adif, then /srv/data/../adif.
    QString folder = s.DataRoot + QStringLiteral("/adif");
    if (!QFileInfo(folder).isDir())
        folder = s.DataRoot + QStringLiteral("/../adif");
    // Only the last part of the caller's path is used: "old/report.adi" becomes "report.adi" in
    // the folder found above. A path ending in a slash leaves no name and is refused.
    const QString name = QFileInfo(Filename).fileName();
    if (!QFileInfo(folder).isDir() || name.isEmpty()) {
        line(QStringLiteral("Velorin can't find ADIF folder."));
        return finish(1, Filename);
    }
    // Kept with its "..": the folder found is the one written to, also when
    // the data folder is a link to another place.
    Filename = folder + QLatin1Char('/') + name;
    // The download goes to report.adi.part and takes the name report.adi only after passing the
    // checks, so a failed transfer leaves an earlier report untouched.
    const QString target = Filename;
    const QString partial = target + QStringLiteral(".part");

    auto session = std::make_shared<QFile>(logs + QStringLiteral("/LoTW_DL_Session.txt"));
    platform::OpenPrivateFile(*session, QIODevice::WriteOnly | QIODevice::Truncate);
    session->write(QStringLiteral("GET %1\r\n").arg(MaskSecrets(url, secrets)).toUtf8());

    // 100 goes out before the request starts. The 200 below is sent as soon as the transfer is
    // over, before the result is judged, so it marks the end and not success.
    emit LoTWDownloadStatus(100);
    auto outcome = std::make_shared<platform::HttpClient::Result>();
    auto head = std::make_shared<QByteArray>();
    platform::HttpClient::Options options = WebOptions();
    // At least ten minutes, 600000 ms; a longer general limit is kept.
    options.totalTimeoutMs = std::max(options.totalTimeoutMs, 10 * 60 * 1000);
    // 1 << 30 is 1073741824 bytes, the most the report may hold.
    options.maxBodyBytes = qint64(1) << 30;
    // The report has a runner of its own, which lets CancelLoTWImport abort it without touching
    // the requests on d->web.
    d->lotwWeb.start(
        [url, partial, outcome, head, options](const std::atomic<bool> &abort) {
            // If the partial file cannot be opened, nothing is fetched and the reason stays in
            // outcome->error for the session log.
            QFile file(partial);
            if (!platform::OpenPrivateFile(file, QIODevice::WriteOnly | QIODevice::Truncate,
                                           &outcome->error))
                return;
            *outcome = platform::HttpClient::fetchInto(url, &file, options, abort);
            // Closed before the second open, so that buffered bytes have reached the file when its
            // head is read. Reading 65536 bytes is enough for the check and avoids loading a
            // report of up to a gigabyte.
            file.close();
            QFile received(partial);
            if (received.open(QIODevice::ReadOnly))
                *head = received.read(64 * 1024);
        },
        [this, outcome, head, session, secrets, line, finish, partial, target] {
            emit LoTWDownloadStatus(200);
            session->write(QStringLiteral("HTTP status %1 %2\r\n")
                               .arg(outcome->httpStatus)
                               .arg(MaskSecrets(outcome->error, secrets))
                               .toUtf8());
            session->close();
            qint32 result = 0;
            // The failures are tested before the rename, so only a complete, wanted and recognised
            // report replaces the target. The cancel flag is still tested after a successful
            // fetch, because a cancel can come too late to stop the transfer.
            if (!outcome->ok()) {
                line(QStringLiteral("File not received from the ARRL."));
                line(MaskSecrets(outcome->error, secrets));
                result = 1;
            } else if (d->LoTWCancelled) {
                line(QStringLiteral("User cancelled LoTW download."));
                result = 1;
            } else if (!LooksLikeLoTWReport(*head)) {
                line(QStringLiteral("File not received from the ARRL."));
                // Masked before the cut to 200 characters: a cut through the password would leave
                // a piece that no longer matches the whole secret.
                line(QStringLiteral("The reply is not an ADIF report: ") +
                     MaskSecrets(QString::fromUtf8(*head), secrets).left(200).simplified());
                result = 1;
            } else {
                std::error_code failure;
                // Both names lie in one folder, so this is a plain rename, and an existing report
                // is replaced. The error_code form reports failure here instead of throwing out of
                // the completion.
                std::filesystem::rename(partial.toStdString(), target.toStdString(), failure);
                if (failure) {
                    line(QStringLiteral("The report could not be saved: ") +
                         QString::fromStdString(failure.message()));
                    result = 1;
                }
            }
            // After a successful rename the partial name no longer exists; after a failure the
            // rejected bytes are removed here.
            if (result == 1)
                QFile::remove(partial);
            // The target name is passed after a failure too, so the host must look at the result
            // before importing it.
            finish(result, target);
        });
}

// Sets the flag before aborting, so that the completion finds it set. The flag stays set until the
// next GetLoTWLater clears it, and 1 is returned even when no download is running.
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

// Sends one file: of a list only the first entry is taken. The file is read completely before the
// request starts, so later changes to it do not matter. A file that cannot be opened is reported
// through `done` inside this call.
void PellumControl::UploadFilesLater(const QVariant &strFileName, const QString &strURL,
                                     const QString &, const QVariant &, const QString &strUserName,
                                     const QString &strPassword,
                                     std::function<void(const QString &answer)> done)
{
    const QVariantList files = strFileName.toList();
    // An empty list falls back to reading the variant as a plain path.
    const QString path = files.isEmpty() ? strFileName.toString() : files.first().toString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (done)
            done(file.errorString());
        return;
    }
    QString name = path;
    // Takes both kinds of separator, whatever the platform: in C:\logs\a.adi the last one is at 7,
    // so the name starts at 8. With no separator both searches give -1 and the whole text is kept.
    name = name.mid(
        std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1);
    const QByteArray body = MultipartUploadBody(name, file.readAll());
    auto result = std::make_shared<platform::HttpClient::Result>();
    platform::HttpClient::Options options = WebOptions();
    options.totalTimeoutMs = 20000;
    // The boundary in the header must be the one MultipartUploadBody writes, or the receiver
    // cannot split the body. The captures are copies, since this function's locals are gone when
    // the request runs late.
    d->web.start(
        [=](const std::atomic<bool> &abort) {
            *result = platform::HttpClient::post(
                strURL, body,
                {QByteArrayLiteral("Content-Type: multipart/form-data; boundary=Xu02=$")},
                strUserName, strPassword, options, abort);
        },
        [result, done = std::move(done)] {
            if (done)
                done(result->ok() ? QString::fromUtf8(result->body) : result->error);
        });
}

// A missing, unreadable or empty file all give an empty text. Latin-1 turns each byte into one
// character, so a two-byte UTF-8 letter arrives as two characters.
QString PellumControl::getFile(const QString &strFileName)
{
    QFile file(strFileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}

// ---- Station web site requests ----

namespace {

// A failed request also lands in the first case, because SiteAnswer passes on only the body and
// that is then empty.
QString SpotCommentsAnswer(const QString &body)
{
    if (TrimBlanks(body).isEmpty())
        return QStringLiteral("No spot comments found");
    if (body.toLower().contains(QLatin1String("not found:")))
        return QStringLiteral("No comments found at Sendora");
    return body;
}

// The tests run in order, so a page with both "not found:" and "session timeout" is reported as
// not found. Both are searched in the lower-cased text; the body itself is returned unchanged.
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

// The site's answer as text, handed through `answer` to `done`.
std::function<void(const platform::HttpClient::Result &)>
SiteAnswer(std::function<QString(const QString &body)> answer,
           std::function<void(const QString &)> done)
{
    // The HTTP status is dropped here, so `answer` has to turn an empty body into whatever text
    // the user should see.
    return [answer = std::move(answer), done = std::move(done)](const auto &result) {
        if (done)
            done(answer(QString::fromUtf8(result.body)));
    };
}

} // namespace

// Clears WebStopped, which also lets the eQSL, weather and beacon events go out again. The call is
// already escaped by SpotCommentCallText and must not be encoded a second time.
void PellumControl::GetSpotCommentsLater(const QString &callsign,
                                         std::function<void(const QString &comments)> done)
{
    d->WebStopped = false;
    WebGetLater(d->web,
                pellumShared().Hosts.site + QStringLiteral("/orlimb/orlimbbiodxspot.php?call=") +
                    SpotCommentCallText(callsign),
                2, SiteAnswer(SpotCommentsAnswer, std::move(done)));
}

void PellumControl::GetDXNewsLater(std::function<void(const QString &news)> done)
{
    d->WebStopped = false;
    WebGetLater(d->web, pellumShared().Hosts.site + QStringLiteral("/programs/GetDXNewsForVL.php"),
                2, SiteAnswer(DXNewsAnswer, std::move(done)));
}

// Asks once only and leaves WebStopped as it is. Only a completely empty body counts as a timeout;
// one made of blanks is passed on.
void PellumControl::GetSunDataLater(std::function<void(const QString &sunData)> done)
{
    WebGetLater(d->web, pellumShared().Hosts.site + QStringLiteral("/programs/GetSun1.php"), 1,
                SiteAnswer(
                    [](const QString &body) {
                        return body.isEmpty() ? QStringLiteral("Connection Timed Out") : body;
                    },
                    std::move(done)));
}

// The body goes through unchanged, so a request that brought nothing arrives as an empty text.
void PellumControl::GetLast4AudioClipsLater(std::function<void(const QString &clips)> done)
{
    const PellumShared &s = pellumShared();
    WebGetLater(d->web,
                s.Hosts.site + QStringLiteral("/programs/GetLast10AudioClips.php?") +
                    EncodedQuery({{QStringLiteral("call"), s.MyCall}}),
                1, SiteAnswer([](const QString &body) { return body; }, std::move(done)));
}

// A local lookup with no web request. "N" also stands for a table that is not open or a query that
// failed, so it does not prove the call is absent. The call is compared as passed, without
// trimming or upper-casing here.
QString PellumControl::GetIsLoTW(const QString &callsign)
{
    if (!d->lotw.isOpen())
        return QStringLiteral("N");
    QSqlQuery q(d->lotw.database());
    q.prepare(QStringLiteral("SELECT 1 FROM LoTW WHERE Call = ? LIMIT 1"));
    q.addBindValue(callsign);
    return q.exec() && q.next() ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace velorin::calldata
