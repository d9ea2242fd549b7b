/*
 * Plays the server side of FTP's control channel from its thread's event loop, so a client
 * blocking that thread gets no answer. Commands from all connections share one list, in the order
 * read.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <functional>

namespace velorin::testing {

// A control-connection-only FTP server on 127.0.0.1: greets, answers each
// command with `reply` and keeps every command it was sent.
class ScriptedFtpServer : public QTcpServer
{
public:
    using Reply = std::function<QByteArray(const QByteArray &command)>;

    explicit ScriptedFtpServer(Reply reply) : m_reply(std::move(reply))
    {
        // Port 0 lets the system pick a free port; serverPort() then tells which.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                s->write("220 ready\r\n");
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    // One readyRead may bring several commands or part of one; an unfinished line
                    // stays buffered until its end arrives.
                    while (s->canReadLine()) {
                        const QByteArray line = s->readLine().trimmed();
                        commands << line;
                        s->write(m_reply(line) + "\r\n");
                    }
                });
            }
        });
    }

    // Compares prefixes, case included: "STOR" finds "STOR log.txt" but not "stor log.txt".
    bool sent(const char *command) const
    {
        return std::any_of(commands.begin(), commands.end(),
                           [command](const QByteArray &c) { return c.startsWith(command); });
    }

    QList<QByteArray> commands;

private:
    Reply m_reply;
};

} // namespace velorin::testing
