/*
 * Posts a text to Twitter as JSON with a bearer token. Each post reads endpoint and token afresh
 * from the settings, checks them and sends the request on a worker thread. A problem found before
 * sending reaches the caller's callback inside post itself; the outcome of a request comes later.
 */
#include "main/website/socialpost.h"

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "platform/httpclient.h"

#include <QFutureWatcher>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace velorin::website {

namespace {} // namespace

QString DefaultSocialEndpoint()
{
    return QStringLiteral("https://api.twitter.com/2/tweets");
}

SocialAccount ReadSocialAccount(const SettingsStore &store)
{
    SocialAccount a;
    a.endpoint =
        StoredSetting(store, QStringLiteral("TwitterEndpoint"), DefaultSocialEndpoint()).trimmed();
    // A stored endpoint of blanks is trimmed to nothing and falls back to the default here.
    if (a.endpoint.isEmpty())
        a.endpoint = DefaultSocialEndpoint();
    a.token = StoredSetting(store, QStringLiteral("TwitterToken")).trimmed();
    return a;
}

QByteArray SocialPostBody(const QString &text)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("text"), text}})
        .toJson(QJsonDocument::Compact);
}

QString SocialEndpointProblem(const QString &endpoint)
{
    const QUrl url(endpoint, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("the Twitter endpoint \"%1\" is no web address").arg(endpoint);
    if (url.scheme() == QLatin1String("https"))
        return {};
    // QHostAddress understands only numeric addresses, so localhost is compared by name. Plain
    // http to other hosts is refused; it would carry the token unencrypted.
    const QHostAddress host(url.host());
    if (url.scheme() == QLatin1String("http") &&
        (url.host() == QLatin1String("localhost") || host.isLoopback()))
        return {};
    return QStringLiteral("the Twitter endpoint \"%1\" is not https").arg(endpoint);
}

SocialPoster::SocialPoster(const Globals &g, QObject *parent) : QObject(parent), m_g(g) {}

void SocialPoster::post(const QString &text, Done done)
{
    const SocialAccount a = m_g.Settings ? ReadSocialAccount(*m_g.Settings) : SocialAccount{};
    QString problem = SocialEndpointProblem(a.endpoint);
    // A missing token replaces an endpoint problem, so without settings, where both are empty, the
    // token is reported.
    if (a.token.isEmpty())
        problem = QStringLiteral("no Twitter access token is set");
    if (!problem.isEmpty()) {
        if (done)
            done(problem);
        return;
    }
    auto *watcher = new QFutureWatcher<platform::HttpClient::Result>(this);
    // Connected before setFuture, so a quick finish is not missed. The watcher is the poster's
    // child: if the poster goes first, done is not called.
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done] {
        watcher->deleteLater();
        const platform::HttpClient::Result r = watcher->result();
        if (done)
            done(r.error);
    });
    const QByteArray body = SocialPostBody(text);
    const QList<QByteArray> headers = {QByteArrayLiteral("Content-Type: application/json"),
                                       QByteArrayLiteral("Authorization: Bearer ") +
                                           a.token.toUtf8()};
    // The worker gets copies and no this, so it does not depend on the poster's lifetime.
    watcher->setFuture(QtConcurrent::run([endpoint = a.endpoint, body, headers] {
        static const std::atomic<bool> never{false};
        platform::HttpClient::Options options;
        options.maxBodyBytes = 64 * 1024;
        return platform::HttpClient::post(endpoint, body, headers, {}, {}, options, never);
    }));
}

} // namespace velorin::website
