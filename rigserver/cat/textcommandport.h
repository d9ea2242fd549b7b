#pragma once

#include <QHostAddress>
#include <QObject>
#include <functional>
#include <optional>

class QTcpServer;

namespace tavrix::cat {

// The auxiliary text port: a peer sends a main-VFO frequency (10 Hz units) as
// text and gets "OK" back. It listens only when configured, on the loopback
// address unless the operator names another, and takes only a plain number of
// a radio's range.
class TextCommandPort : public QObject
{
    Q_OBJECT
public:
    using FrequencySink = std::function<void(qint32)>;

    explicit TextCommandPort(FrequencySink sink, QObject *parent = nullptr);
    ~TextCommandPort() override;

    bool listen(quint16 port, const QHostAddress &address = QHostAddress::LocalHost);
    void close();
    bool isListening() const;
    quint16 serverPort() const;

    // The frequency of a received text; nothing for anything but digits (in
    // 10 Hz units, 1 kHz .. 99 GHz) optionally followed by blank-separated
    // words.
    static std::optional<qint32> parseRequest(const QByteArray &text);

private:
    void acceptConnections();

    FrequencySink m_sink;
    QTcpServer *m_server = nullptr;
};

} // namespace tavrix::cat
