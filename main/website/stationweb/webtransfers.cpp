/*
 * Uploads files to the station's folder by FTP and sends its web requests, among them the log post
 * with one repeat. SendFile1 blocks until the transfer is over, and RunOffWindowThread can move
 * such work to another thread and bring its result back. Web requests run asynchronously: each
 * goes through StationSite::fetch, which gives it an HttpClient of its own as a child of the site
 * object.
 */
#include "main/website/stationweb/webtransfers.h"

#include "main/core/tracelog.h"
#include "platform/httpclient.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace velorin::stationweb {

namespace {

platform::HttpClient::Options SiteOptions()
{
    return platform::HttpClient::Options{10000, 60000, 1 << 20};
}

} // namespace

bool SendFile1(const QString &localPath, const QString &folder, const QString &myCall,
               const SiteAccount &account, QString *log)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (log)
            *log = QStringLiteral("cannot read ") + localPath;
        return false;
    }
    // With call "W1AW", folder "audio" and a local file "clip.mp3" the path becomes
    // "public_html/w1aw/audio/clip.mp3".
    QString remote = QStringLiteral("public_html/") + myCall.toLower() + QLatin1Char('/');
    if (!folder.isEmpty())
        remote += folder + QLatin1Char('/');
    remote += QFileInfo(localPath).fileName();
    // Nothing sets this flag, so an upload cannot be cancelled once it has started.
    const std::atomic<bool> abort{false};
    QString exchange;
    const platform::HttpClient::Result r =
        platform::HttpClient::uploadFtp(account.host, account.user, account.password, remote, &file,
                                        SiteOptions(), abort, &exchange);
    // The log is replaced, not extended. On failure the error text follows the exchange with the
    // server.
    if (log)
        *log = r.ok() ? exchange : exchange + r.error;
    return r.ok();
}

QString OrlimbFieldUrl(const QString &host, const QString &myCall, const QString &field,
                       const QString &data, FieldValue kind)
{
    // Only a note has its line feeds turned into "<P>"; in other values they are encoded as %0A.
    // The host goes in as it stands.
    return QStringLiteral("https://") + host + QStringLiteral("/programs/orlimbupdate.php?Call=") +
           FormEncode(myCall) + QStringLiteral("&Field=") + FormEncode(field) +
           QStringLiteral("&Data=") +
           (kind == FieldValue::Note ? NetLogNotes(data) : FormEncode(data));
}

// `work` must not be empty and runs on a pool thread, while `done` runs in the thread of
// `context`. If `context` is destroyed first, `done` is never called, but `work` runs on, so it
// must not use anything that `context` owns.
void RunOffWindowThread(QObject *context, std::function<QVariant()> work,
                        std::function<void(const QVariant &)> done)
{
    auto *watcher = new QFutureWatcher<QVariant>(context);
    // Connected before setFuture, so that work which finishes at once is not missed.
    QObject::connect(watcher, &QFutureWatcher<QVariant>::finished, context, [watcher, done] {
        const QVariant result = watcher->result();
        watcher->deleteLater();
        if (done)
            done(result);
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

StationSite::StationSite(QObject *parent) : QObject(parent) {}

// Clients still running are children and are deleted with this object, without their callbacks
// being called. A caller that needs an end to its request uses abortTransfers first.
StationSite::~StationSite() = default;

void StationSite::get(const QString &url, std::function<void(const QString &body)> done)
{
    fetch(url, [done](const platform::HttpClient::Result &r) {
        if (done)
            done(QString::fromUtf8(r.body));
    });
}

void StationSite::fetch(const QString &url,
                        std::function<void(const platform::HttpClient::Result &)> done)
{
    auto *http = new platform::HttpClient(SiteOptions(), this);
    connect(http, &platform::HttpClient::progress, this, &StationSite::transferProgress);
    connect(http, &platform::HttpClient::finished, this,
            [http, done](const platform::HttpClient::Result &r) {
                // The client is still emitting its signal here, so it is deleted later by the
                // event loop and not at once.
                http->deleteLater();
                if (done)
                    done(r);
            });
    http->get(url);
}

void StationSite::abortTransfers()
{
    // fetch makes each client a direct child, so this search finds the running requests without a
    // separate list.
    for (platform::HttpClient *http :
         findChildren<platform::HttpClient *>(QString(), Qt::FindDirectChildrenOnly))
        http->abort();
}

void StationSite::PutNetLog(const QString &host, const NetLogRecord &record,
                            const NetLogContext &context,
                            std::function<void(const QString &answer)> done)
{
    const QString query = NetLogQuery(record, context);
    DebugTrace(QStringLiteral("PutNetLog query: ") + query);
    sendNetLog(QStringLiteral("https://") + host + QStringLiteral("/programs/log.php?") + query, 1,
               std::move(done));
}

void StationSite::sendNetLog(const QString &url, int attempt,
                             std::function<void(const QString &)> done)
{
    // fetch connects with this object as receiver, so the captured `this` is not used after its
    // destruction.
    fetch(url, [this, url, attempt, done](const platform::HttpClient::Result &r) {
        const QString answer = QString::fromUtf8(r.body);
        // The comparison is exact, and a failed request also ends up here through its body. The
        // same address is sent again as attempt 2, whose answer is final whatever it says, so
        // `done` runs once, with the last answer.
        if (answer != QLatin1String("Y") && attempt == 1) {
            sendNetLog(url, 2, done);
            return;
        }
        if (attempt == 2)
            DebugTrace(QStringLiteral("PutLog: ") + answer);
        DebugTrace(QStringLiteral("PutNetLog answer: ") + answer);
        // A post that never reached the site says why.
        if (!r.ok())
            DebugTrace(QStringLiteral("PutNetLog error: ") + r.error);
        if (done)
            done(answer);
    });
}

} // namespace velorin::stationweb
