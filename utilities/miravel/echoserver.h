#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class QSslSocket;
class QTcpServer;

namespace velorin::miravel {

// The machine's IPv4 addresses as texts, ascending by address, loopback
// included; every one is listed.
QStringList LocalAddressTexts(const QList<QHostAddress> &addresses);
QStringList LocalAddresses();

// A box's number: the leading number of the trimmed text (0 when none),
// rounded with halves to even; nullopt when it is outside [low, high].
std::optional<int> BoxNumber(const QString &text, int low, int high);

// The log after one more line: bounded to 30000 characters by first cutting
// it to its last 5000.
QString AppendBounded(const QString &log, const QString &line);
// The same in place; true when the log was cut first.
bool AppendToBoundedLog(QString &log, const QString &line);

// The lines of the warning shown when secure mode has no usable certificate.
QString CertificateWarning(const QString &certificateFolder);

// How a message box of the server's is marked: a warning (exclamation) or
// a plain note (no icon).
enum class MessageKind { Plain, Warning };

// The echo service: listens on an address and port, serves up to a limit of
// clients, and writes every chunk a client sends (at most 1024 bytes) back
// to it. Clients keep their socket numbers; a freed number is reused.
class EchoServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kChunk = 1024;

    // `certificateFolder` holds localhost.crt and localhost.key for secure mode.
    explicit EchoServer(const QString &certificateFolder, QObject *parent = nullptr);
    ~EchoServer() override;

    enum class ListenResult { Ok, PortInUse, OtherError };
    ListenResult listen(const QString &address, quint16 port, int *errorNumber = nullptr);
    // Stops listening; connected clients stay.
    void pause();
    bool isListening() const;
    quint16 serverPort() const;

    void setLimit(int limit) { m_limit = limit; }
    // How much echo may wait for a client that does not read before its
    // input is left unread (the sender then waits, not our memory).
    void setWriteLimit(qint64 bytes) { m_writeLimit = bytes; }
    // The echo waiting to go to client `number` (1 based).
    qint64 pendingEcho(int number) const;
    int limit() const { return m_limit; }
    int connectedClients() const { return m_connected; }
    int socketsCreated() const { return int(m_clients.size()); }
    // Secure mode for connections accepted from now on; a missing
    // certificate is told once each time it is switched on.
    void setSecure(bool on)
    {
        m_secure = on;
        m_certificateWarned = false;
    }
    // Closes every connected client; listening goes on.
    void disconnectAll();

signals:
    void logLine(const QString &line);
    // A failure the operator sees in a message box.
    void message(const QString &text, velorin::miravel::MessageKind kind);
    // The listening state or the number of clients changed.
    void stateChanged();

private:
    struct Client
    {
        QPointer<QSslSocket> socket;
        bool counted = false;
    };

    void pending(qintptr descriptor);
    void established(int number);
    void dataAvailable(int number);
    void peerClosed(int number);
    void failed(int number, const QString &what, int error);
    void drop(int number);

    QTcpServer *m_server = nullptr;
    QString m_certificateFolder;
    QList<Client> m_clients; // socket i is m_clients[i - 1]
    int m_limit = 10;
    int m_connected = 0;
    qint64 m_writeLimit = 64 * 1024;
    bool m_secure = false;
    bool m_certificateWarned = false;
};

} // namespace velorin::miravel
