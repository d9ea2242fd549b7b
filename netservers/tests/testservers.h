#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <utility>

namespace velorin::testing {

// A DX-cluster node on 127.0.0.1 for tests: it greets each connection with
// `greeting` and records everything the client sends.
class TestClusterNode : public QTcpServer
{
public:
    explicit TestClusterNode(QByteArray greeting = {}) : m_greeting(std::move(greeting))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *next = nextPendingConnection()) {
                m_client = next;
                ++m_connections;
                connect(next, &QTcpSocket::readyRead, this,
                        [this, next] { m_received += next->readAll(); });
                if (!m_greeting.isEmpty())
                    next->write(m_greeting);
            }
        });
    }

    quint16 port() const { return serverPort(); }
    bool hasClient() const { return m_client && m_client->state() == QTcpSocket::ConnectedState; }
    int connections() const { return m_connections; }
    QByteArray received() const { return m_received; }

    // Sends one packet and pushes it out at once.
    void send(const QByteArray &bytes)
    {
        if (m_client) {
            m_client->write(bytes);
            m_client->flush();
        }
    }
    void closeClient()
    {
        if (m_client)
            m_client->disconnectFromHost();
    }

private:
    QByteArray m_greeting;
    QPointer<QTcpSocket> m_client;
    QByteArray m_received;
    int m_connections = 0;
};

// A small HTTP server on 127.0.0.1 whose answers the test chooses: a page
// per path (or per path and query), a reply that is not HTTP, or no reply at
// all; answers may wait until a number of requests has come in.
class TestHttpServer : public QTcpServer
{
public:
    enum class Mode { Pages, NeverAnswer, Malformed };

    TestHttpServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *next = nextPendingConnection())
                connect(next, &QTcpSocket::readyRead, this, [this, next] { answer(next); });
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    void setPage(const QByteArray &path, const QByteArray &body) { m_pages.insert(path, body); }
    void setMode(Mode mode) { m_mode = mode; }
    // No request is answered before `count` requests have come in.
    void holdUntilRequests(int count) { m_holdUntil = count; }
    QList<QByteArray> requests() const { return m_requests; }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &pending = m_partial[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QByteArray target = pending.split(' ').value(1);
        pending.clear();
        m_requests.append(target);
        if (m_mode == Mode::NeverAnswer)
            return;
        if (m_mode == Mode::Malformed) {
            socket->write("garbage\x01\x02 not http at all\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        m_held.append({QPointer<QTcpSocket>(socket), target});
        if (m_requests.size() < m_holdUntil)
            return;
        for (const auto &[held, heldTarget] : std::exchange(m_held, {}))
            if (held)
                reply(held, heldTarget);
    }

    void reply(QTcpSocket *socket, const QByteArray &target)
    {
        const QByteArray path = target.split('?').value(0);
        auto page = m_pages.constFind(target);
        if (page == m_pages.constEnd())
            page = m_pages.constFind(path);
        const QByteArray body = page == m_pages.constEnd() ? QByteArray("missing") : *page;
        const QByteArray status = page == m_pages.constEnd() ? "404 Not Found" : "200 OK";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    Mode m_mode = Mode::Pages;
    QHash<QByteArray, QByteArray> m_pages;
    QHash<QTcpSocket *, QByteArray> m_partial;
    QList<QByteArray> m_requests;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_held;
    int m_holdUntil = 0;
};

} // namespace velorin::testing
