/*
 * Runs a Python script as a child process and steers it through two files in the given folder:
 * routes.json, rewritten whole at each change of a route, and requests.log, read back to see what
 * arrived. The constructor blocks until the script prints its port; if that fails, the port stays
 * 0 and started() answers false.
 */
#include "serviceserver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace velorin::calldata::testing {

ServiceServer::ServiceServer(const QString &folder) : m_folder(folder)
{
    // Written before the start, so the script finds a route file from the beginning.
    writeRoutes();
    m_process.setProgram(QStringLiteral(VELORIN_PYTHON3));
    m_process.setArguments({QStringLiteral(CALLDATA_TEST_DATA "/serviceserver.py"),
                            m_folder + QStringLiteral("/routes.json"),
                            m_folder + QStringLiteral("/requests.log")});
    m_process.start();
    if (!m_process.waitForStarted(30000))
        return;
    // canReadLine() is asked first because a line that is already buffered would bring no new
    // ready signal.
    while (m_process.canReadLine() || m_process.waitForReadyRead(30000)) {
        if (!m_process.canReadLine())
            continue;
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("port ")) {
            m_port = line.mid(5).toInt();
            break;
        }
    }
}

ServiceServer::~ServiceServer()
{
    // Closing its input lets the script end by itself; it is killed if it has not done so after 5
    // seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QString ServiceServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void ServiceServer::route(const QString &path, const QStringList &bodies, int status)
{
    QJsonObject r;
    r[QStringLiteral("bodies")] = QJsonArray::fromStringList(bodies);
    r[QStringLiteral("status")] = status;
    m_routes[path] = r;
    writeRoutes();
}

void ServiceServer::hang(const QString &path)
{
    m_routes[path] = QJsonObject{{QStringLiteral("hang"), true}};
    writeRoutes();
}

void ServiceServer::flood(const QString &path, qint64 bytes)
{
    m_routes[path] = QJsonObject{{QStringLiteral("size"), double(bytes)}};
    writeRoutes();
}

void ServiceServer::writeRoutes()
{
    QFile f(m_folder + QStringLiteral("/routes.json"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QJsonDocument(m_routes).toJson());
}

QList<QJsonObject> ServiceServer::requests(const QString &path) const
{
    QList<QJsonObject> out;
    QFile f(m_folder + QStringLiteral("/requests.log"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // Drops the empty piece after the last line break and the lines about closed connections,
        // which have no path.
        if (o.contains(QStringLiteral("path")) &&
            (path.isEmpty() || o.value(QStringLiteral("path")).toString() == path))
            out << o;
    }
    return out;
}

bool ServiceServer::waitForClosed(const QString &path) const
{
    const auto closed = [&] {
        QFile f(m_folder + QStringLiteral("/requests.log"));
        // Compared as raw text, so the spacing must match the log's exactly.
        return f.open(QIODevice::ReadOnly) &&
               f.readAll().contains(QStringLiteral("{\"closed\": \"%1\"}").arg(path).toUtf8());
    };
    return QTest::qWaitFor(closed, 15000);
}

} // namespace velorin::calldata::testing
