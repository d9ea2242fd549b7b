#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace velorin {
class SettingsStore;
struct Globals;
} // namespace velorin

namespace velorin::website {

// Where and as whom the station's contacts are posted to the social service:
// its HTTP API endpoint ("TwitterEndpoint") and the account's access token
// ("TwitterToken", kept in the secret store, never in the INI file).
struct SocialAccount
{
    QString endpoint;
    QString token;
};

QString DefaultSocialEndpoint();
SocialAccount ReadSocialAccount(const SettingsStore &store);

// The JSON body of one post: {"text": ...}.
QByteArray SocialPostBody(const QString &text);

// Why a post cannot go to `endpoint`, empty when it can: the token goes only
// over https, or plain http to this machine.
QString SocialEndpointProblem(const QString &endpoint);

// Posts texts through the service's API, one request at a time aside from
// the window thread. `done` gets an empty text on success, else why it failed.
class SocialPoster : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QString &error)>;
    // The account is read from the program's settings at each post.
    explicit SocialPoster(const Globals &g, QObject *parent = nullptr);

    void post(const QString &text, Done done);

private:
    const Globals &m_g;
};

} // namespace velorin::website
