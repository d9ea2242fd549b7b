/*
 * Runs a TCP echo service whose clients sit in numbered slots of m_clients. A new descriptor goes
 * to pending(), which wraps it in a socket, and then to established(), which counts it against the
 * limit or aborts it; from there dataAvailable() reads, writes back and logs. The lambdas
 * connected to a socket carry its slot number, so slots are reused but not removed. A client's
 * counted flag and m_connected change together, which keeps a repeated close or error from
 * lowering the count twice.
 */
#include "utilities/miravel/echoserver.h"

#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <algorithm>
#include <cmath>
#include <functional>

namespace velorin::miravel {

namespace {

// Hands each pending connection over as a descriptor so that every client
// can be a plain or a TLS socket as secure mode says when it arrives.
class PendingServer : public QTcpServer
{
public:
    // Must be set before the server listens: incomingConnection() calls it unchecked, and calling
    // an empty std::function throws.
    std::function<void(qintptr)> onPending;

protected:
    void incomingConnection(qintptr descriptor) override { onPending(descriptor); }
};

} // namespace

QStringList LocalAddressTexts(const QList<QHostAddress> &addresses)
{
    QList<quint32> v4;
    for (const QHostAddress &a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            v4 << a.toIPv4Address();
    // Sorted as numbers, so an address ending in 9 comes before its neighbour ending in 10;
    // sorting the texts would swap them.
    std::sort(v4.begin(), v4.end());
    QStringList texts;
    for (quint32 a : v4)
        texts << QHostAddress(a).toString();
    return texts;
}

QStringList LocalAddresses()
{
    return LocalAddressTexts(QNetworkInterface::allAddresses());
}

std::optional<int> BoxNumber(const QString &text, int low, int high)
{
    // Text after the number is ignored: "12abc" gives 12. With the default rounding mode "2.5"
    // gives 2 and "3.5" gives 4.
    static const QRegularExpression leading(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = leading.match(text.trimmed());
    const double value = m.hasMatch() ? m.captured(0).toDouble() : 0.0;
    const double rounded = std::nearbyint(value);
    // The range is tested on the double because casting a value that does not fit an int is
    // undefined.
    if (!std::isfinite(rounded) || rounded < low || rounded > high)
        return std::nullopt;
    return int(rounded);
}

bool AppendToBoundedLog(QString &log, const QString &line)
{
    // The 2 stands for the line end. A log of 29980 characters takes a line of 18 uncut (30000 in
    // all); a line of 19 cuts it to 5000 first and leaves 5021.
    const qsizetype added = line.size() + 2;
    const bool cut = log.size() + added > 30000;
    if (cut)
        log = log.right(5000);
    log += line;
    log += QStringLiteral("\r\n");
    return cut;
}

QString AppendBounded(const QString &log, const QString &line)
{
    QString next = log;
    AppendToBoundedLog(next, line);
    return next;
}

QString CertificateWarning(const QString &certificateFolder)
{
    return QStringLiteral("The security interface could not be initialized or a security "
                          "certificate\r\nis not properly installed on this system.\r\n"
                          "Please install a certificate using openssl with the name: localhost\r\n"
                          "(localhost.crt and localhost.key in ") +
           certificateFolder + QStringLiteral(")");
}

EchoServer::EchoServer(const QString &certificateFolder, QObject *parent)
    : QObject(parent), m_certificateFolder(certificateFolder)
{
    auto *server = new PendingServer;
    server->setParent(this);
    server->onPending = [this](qintptr d) { pending(d); };
    m_server = server;
}

EchoServer::~EchoServer() = default;

EchoServer::ListenResult EchoServer::listen(const QString &address, quint16 port, int *errorNumber)
{
    const QHostAddress host(address.trimmed());
    // A text that does not parse as an address leaves the host null and is reported without trying
    // the port.
    if (host.isNull()) {
        if (errorNumber)
            *errorNumber = int(QAbstractSocket::SocketAddressNotAvailableError);
        emit stateChanged();
        return ListenResult::OtherError;
    }
    if (m_server->listen(host, port)) {
        emit stateChanged();
        return ListenResult::Ok;
    }
    const auto error = m_server->serverError();
    if (errorNumber)
        *errorNumber = int(error);
    emit stateChanged();
    // A refused permission is answered like a port in use; the caller still gets the exact number
    // through errorNumber.
    return error == QAbstractSocket::AddressInUseError ||
                   error == QAbstractSocket::SocketAccessError
               ? ListenResult::PortInUse
               : ListenResult::OtherError;
}

void EchoServer::pause()
{
    // The client sockets are children of this object, not of m_server, so closing the server
    // leaves them connected.
    m_server->close();
    emit stateChanged();
}

bool EchoServer::isListening() const
{
    return m_server->isListening();
}

quint16 EchoServer::serverPort() const
{
    return m_server->serverPort();
}

void EchoServer::pending(qintptr descriptor)
{
    // The lowest free slot wins: when client 2 of 3 leaves, the next one becomes number 2 and the
    // others keep theirs.
    int number = 0;
    for (int i = 0; i < m_clients.size(); ++i)
        if (!m_clients[i].socket ||
            m_clients[i].socket->state() == QAbstractSocket::UnconnectedState) {
            number = i + 1;
            break;
        }
    if (number == 0) {
        m_clients.append(Client{});
        number = int(m_clients.size());
    }
    if (m_clients[number - 1].socket)
        m_clients[number - 1].socket->deleteLater();
    auto *socket = new QSslSocket(this);
    // Filled before any signal is connected, because the handlers find the socket through its
    // number. It starts uncounted, so a client turned away later does not lower m_connected.
    m_clients[number - 1] = {socket, false};
    // On failure the slot holds an unconnected socket, or null once that is deleted, and the
    // search above takes it again.
    if (!socket->setSocketDescriptor(descriptor)) {
        socket->deleteLater();
        return;
    }
    connect(socket, &QSslSocket::readyRead, this, [this, number] { dataAvailable(number); });
    // Unread input stays with the sender while the echo waits.
    socket->setReadBufferSize(m_writeLimit);
    // Resumes a loop that stopped at the write limit; input already buffered might bring no
    // further readyRead.
    connect(socket, &QSslSocket::bytesWritten, this, [this, number] { dataAvailable(number); });
    // Under TLS the backlog also includes encrypted bytes, which shrink only as this signal
    // reports them sent.
    connect(socket, &QSslSocket::encryptedBytesWritten, this,
            [this, number] { dataAvailable(number); });
    connect(socket, &QSslSocket::disconnected, this, [this, number] { peerClosed(number); });
    connect(
        socket, &QSslSocket::errorOccurred, this, [this, number](QAbstractSocket::SocketError e) {
            // A close by the peer is no failure here; the disconnected signal handles it.
            if (e != QAbstractSocket::RemoteHostClosedError)
                failed(number, QStringLiteral("An error occurred during read.  Error "), int(e));
        });
    if (m_secure) {
        const QString base = m_certificateFolder + QStringLiteral("/localhost");
        QFile certFile(base + QStringLiteral(".crt"));
        QFile keyFile(base + QStringLiteral(".key"));
        // Both files are read anew for each secure connection, so a replaced pair works without a
        // restart. A file that cannot be opened yields empty bytes and so a null certificate or
        // key.
        const QSslCertificate cert(certFile.open(QIODevice::ReadOnly) ? certFile.readAll()
                                                                      : QByteArray());
        const QByteArray keyBytes =
            keyFile.open(QIODevice::ReadOnly) ? keyFile.readAll() : QByteArray();
        const QSslKey rsaKey(keyBytes, QSsl::Rsa);
        // The key type is not known beforehand: RSA is tried first, then elliptic curve.
        const QSslKey key = rsaKey.isNull() ? QSslKey(keyBytes, QSsl::Ec) : rsaKey;
        if (cert.isNull() || key.isNull()) {
            // One box, not one per client that tries.
            if (!m_certificateWarned)
                emit message(CertificateWarning(m_certificateFolder), MessageKind::Warning);
            else
                emit logLine(QStringLiteral("Rejected connection: no security certificate"));
            m_certificateWarned = true;
            // Aborted before established() runs, so this client was never counted and peerClosed()
            // ignores it.
            socket->abort();
            return;
        }
        socket->setLocalCertificate(cert);
        socket->setPrivateKey(key);
        socket->startServerEncryption();
    }
    // Does not wait for the TLS handshake, so a client still negotiating already takes up a place
    // within the limit.
    established(number);
}

void EchoServer::established(int number)
{
    QSslSocket *socket = m_clients[number - 1].socket;
    const QString peer = socket->peerAddress().toString();
    // A limit of 0 rejects everyone. Rejection leaves the count as it was, so stateChanged is not
    // emitted.
    if (m_connected < m_limit) {
        ++m_connected;
        m_clients[number - 1].counted = true;
        emit logLine(
            QStringLiteral("Accepted connection from iPhone %1 at %2").arg(number).arg(peer));
        emit stateChanged();
    } else {
        emit logLine(QStringLiteral("Rejected connection from iPhone at ") + peer);
        socket->abort();
    }
}

void EchoServer::dataAvailable(int number)
{
    QSslSocket *socket = m_clients[number - 1].socket;
    // Drains what arrived in chunks, each echoed at once and logged on its own line.
    while (socket && m_clients[number - 1].counted && socket->bytesAvailable() > 0 &&
           socket->bytesToWrite() + socket->encryptedBytesToWrite() < m_writeLimit) {
        // With 2500 bytes waiting, the chunks are 1024, 1024 and 452. The limit is checked before
        // each chunk, so a plain backlog can exceed it by up to 1023 bytes.
        const QByteArray chunk = socket->read(kChunk);
        if (chunk.isEmpty())
            break;
        if (socket->write(chunk) < 0) {
            failed(number, QStringLiteral("An error occurred during write.  Error "),
                   int(socket->error()));
            return;
        }
        emit logLine(QStringLiteral("iPhone says: ") + QString::fromLatin1(chunk));
    }
}

qint64 EchoServer::pendingEcho(int number) const
{
    const QSslSocket *socket =
        number >= 1 && number <= m_clients.size() ? m_clients[number - 1].socket.data() : nullptr;
    return socket ? socket->bytesToWrite() + socket->encryptedBytesToWrite() : 0;
}

void EchoServer::peerClosed(int number)
{
    Client &c = m_clients[number - 1];
    // Reached for rejected and dropped clients too, since abort() also emits disconnected; only a
    // counted one is logged and subtracted.
    if (!c.counted)
        return;
    c.counted = false;
    --m_connected;
    emit logLine(QStringLiteral("iPhone %1 disconnected").arg(number));
    emit stateChanged();
}

void EchoServer::failed(int number, const QString &what, int error)
{
    if (!m_clients[number - 1].counted)
        return;
    emit message(what + QString::number(error), MessageKind::Plain);
    drop(number);
    emit stateChanged();
}

void EchoServer::drop(int number)
{
    Client &c = m_clients[number - 1];
    // The flag is cleared before abort(), which emits disconnected at once; otherwise peerClosed()
    // would run in full for a client being dropped. Callers emit stateChanged themselves.
    if (c.counted) {
        c.counted = false;
        --m_connected;
    }
    if (c.socket)
        c.socket->abort();
}

void EchoServer::disconnectAll()
{
    for (int i = 1; i <= m_clients.size(); ++i)
        if (m_clients[i - 1].counted)
            drop(i);
    emit stateChanged();
}

} // namespace velorin::miravel
