#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <QUdpSocket>
#include <array>
#include <memory>

namespace tavrix {
class clsTavrix;
}

namespace tavrix::rotor {

// One rotor serial port and the read job of its last query.
struct RotorPort
{
    QSerialPort serial;
    QString name; // as last opened, ending in ":"
    struct Settings
    {
        QString baud = QStringLiteral("4800");
        QString parity = QStringLiteral("N");
        qint16 stopBits = 1;
        QString hand;
    } settings; // as last opened
    QByteArray received;
    int wanted = 0;
    bool reading = false;
    QTimer answer; // no answer in time
    QTimer quiet;  // the answer stopped coming
};

// Up to three rotators on serial ports, the PstRotator datagram link and
// the tracking query.
class RotorController : public QObject
{
    Q_OBJECT
public:
    explicit RotorController(clsTavrix &server, QObject *parent = nullptr);
    ~RotorController() override;

    // Milliseconds a controller has to answer, and between tracking queries.
    int answerTimeoutMs = 1500;
    int trackingPeriodMs = 1000;

    qint16 RotorInit(const QString &rotorType);
    qint16 RotorPortInit(const QString &port, const QString &baud, const QString &parity,
                         qint16 stopBits, const QString &hand);
    // The earlier opening: a port opened with a handshake, or the second and
    // third port, traces no failed opening.
    qint16 RotorPortInitOLD(const QString &port, const QString &baud, const QString &parity,
                            qint16 stopBits, const QString &hand);
    qint16 SetRotorAzimuth(qint16 rotor, qint16 azimuth);
    qint16 SetRotorStop(qint16 rotor);
    qint16 SetRotorTurn(qint16 rotor, bool clockwise);
    qint32 InitRotor(qint32 port, const QString &address);
    void SetTrackRotor(bool track);
    QString GetRotorPosition(qint16 rotor);
    QString GetRotorBearing(qint16 rotor, const QString &data);
    void closeAll();

    bool linkConnected() const;
    void linkSend(const QByteArray &datagram);

    int protocol() const { return m_protocol; }
    bool busy() const { return m_busy; }
    // The position tick runs only while tracking is on.
    bool trackingTickActive() const { return m_tracking.isActive(); }
    bool heathEchoPending() const { return m_heathEchoPending; }
    // Bytes of a port's answer still being gathered (port 1..3).
    int pendingBytes(int port) const { return int(m_ports.at(port - 1)->received.size()); }

private:
    enum class Opening { Current, Old };
    qint16 openPort(const QString &port, const QString &baud, const QString &parity,
                    qint16 stopBits, const QString &hand, Opening opening);
    RotorPort *selected();
    int selectedNumber() const;
    qint64 write(RotorPort *port, const QByteArray &bytes);
    bool startRead(RotorPort *port, int length);
    void onReadyRead(int index);
    void finishRead(int index, bool timedOut);
    void trackingTick();
    void trace(const QString &text);

    clsTavrix &m_server;
    std::array<std::unique_ptr<RotorPort>, 3> m_ports;
    QUdpSocket m_link;
    bool m_linkAimed = false;
    QTimer m_tracking;
    QElapsedTimer m_sinceQuery;
    int m_queryWaitMs = 0;
    bool m_busy = false;
    int m_protocol = 0;
    bool m_typeKnown = false;
    bool m_track = false;
    bool m_m2NewVersion = false;
    bool m_heathEchoPending = false;
    int m_lastBearing = 0;
    int m_lastTraced = -1;
    bool m_faultShown = false;
};

} // namespace tavrix::rotor
