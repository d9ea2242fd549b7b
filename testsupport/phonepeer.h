#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QTest>

namespace velorin::testing {

// A phone app on 127.0.0.1, or on another address of the loopback net, that
// keeps everything the phone link sends it.
struct Phone
{
    int waitMs = 5000; // for each wait below
    QTcpSocket socket;
    QByteArray heard;
    explicit Phone(quint16 port, const QHostAddress &from = {},
                   const QHostAddress &to = QHostAddress(QHostAddress::LocalHost))
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { heard += socket.readAll(); });
        if (!from.isNull())
            socket.bind(from);
        socket.connectToHost(to, port);
    }
    // Sent as soon as the connection is up (a stranger refused at once may
    // be gone before a test looks).
    void sayWhenUp(const QByteArray &text)
    {
        QObject::connect(&socket, &QTcpSocket::connected, [this, text] { socket.write(text); });
    }
    bool closed()
    {
        return QTest::qWaitFor(
            [this] { return socket.state() == QAbstractSocket::UnconnectedState; }, waitMs);
    }
    bool up()
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; },
                               waitMs);
    }
    void say(const QByteArray &text)
    {
        socket.write(text);
        socket.flush();
    }
    bool hears(const QByteArray &text)
    {
        return QTest::qWaitFor([&] { return heard.contains(text); }, waitMs);
    }
};

} // namespace velorin::testing
