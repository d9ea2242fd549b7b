#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace velorin::calldata::testing {

// The Python stand-in for the web services, on 127.0.0.1, with the routes a
// test gives it and a log of every request it received.
class ServiceServer
{
public:
    explicit ServiceServer(const QString &folder);
    ~ServiceServer();

    bool started() const { return m_port > 0; }
    QString base() const;

    // The n-th request of `path` gets bodies[n]; the last body repeats.
    void route(const QString &path, const QStringList &bodies, int status = 200);
    // Accepts the request and never answers.
    void hang(const QString &path);
    // Answers `bytes` bytes of filler.
    void flood(const QString &path, qint64 bytes);

    QList<QJsonObject> requests(const QString &path = {}) const;
    // Waits until the server saw the client close a hung request.
    bool waitForClosed(const QString &path) const;

private:
    void writeRoutes();

    QString m_folder;
    QJsonObject m_routes;
    QProcess m_process;
    int m_port = 0;
};

} // namespace velorin::calldata::testing
