/*
 * Takes frequencies as decimal text from TCP peers: each request is read from the socket, checked
 * by parseRequest, handed to the sink given at construction and answered with OK or ERR. A peer
 * may send many requests over one connection.
 */
#include "rigserver/cat/textcommandport.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace tavrix::cat {

TextCommandPort::TextCommandPort(FrequencySink sink, QObject *parent)
    : QObject(parent), m_sink(std::move(sink)), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TextCommandPort::acceptConnections);
}

TextCommandPort::~TextCommandPort() = default;

bool TextCommandPort::listen(quint16 port, const QHostAddress &address)
{
    // QTcpServer refuses to listen while it already does, so closing first lets a second call
    // change port or address.
    close();
    return m_server->listen(address, port);
}

void TextCommandPort::close()
{
    // This ends only the listening; peers already connected are still served.
    m_server->close();
}

bool TextCommandPort::isListening() const
{
    return m_server->isListening();
}

quint16 TextCommandPort::serverPort() const
{
    return m_server->serverPort();
}

std::optional<qint32> TextCommandPort::parseRequest(const QByteArray &text)
{
    // Only the first word counts: "14025 CW" is read as 14025.
    const QByteArray first = text.trimmed().split(' ').value(0).trimmed();
    if (first.isEmpty() || first.size() > 10)
        return std::nullopt;
    for (char c : first)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Ten digits at most cannot overflow 64 bits, and the upper limit below fits qint32, so the
    // final cast loses nothing.
    const qint64 value = first.toLongLong();
    if (value < 100 || value > 999999999)
        return std::nullopt;
    return qint32(value);
}

void TextCommandPort::acceptConnections()
{
    // One signal may stand for several waiting peers, so all are taken.
    while (QTcpSocket *peer = m_server->nextPendingConnection()) {
        connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QTcpSocket::readyRead, this, [this, peer] {
            // A request ends at a line end or with what arrived: peers also
            // send the bare number and wait. Anything longer than 40 is not one.
            while (peer->bytesAvailable() > 0) {
                const QByteArray line = peer->canReadLine() ? peer->readLine(64) : peer->read(40);
                // The line end of a number sent on its own asks nothing.
                if (line.trimmed().isEmpty())
                    continue;
                const auto frequency = parseRequest(line.left(40));
                if (frequency) {
                    // The sink runs before the answer: OK means the number was handed on, not that
                    // a radio has tuned to it.
                    m_sink(*frequency);
                    peer->write("OK");
                } else {
                    peer->write("ERR");
                }
            }
        });
    }
}

} // namespace tavrix::cat
