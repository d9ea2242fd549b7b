#include "rigserver/rotor/rotorcontroller.h"

#include <QHostAddress>

#include "platform/serialports.h"
#include "rigserver/cat/catengine.h"
#include "rigserver/cat/rigport.h"
#include "rigserver/host/rigcatalogue.h"
#include "rigserver/host/riglogs.h"
#include "rigserver/host/tavrixparts.h"
#include "rigserver/host/tavrixserver.h"
#include "rigserver/rotor/rotorprotocol.h"

namespace tavrix::rotor {

namespace {

// More than any controller's answer line: bytes beyond it without a line end
// are noise and only the newest are kept.
constexpr int MaxAnswerBytes = 256;

void keepNewest(QByteArray &received)
{
    if (received.size() > MaxAnswerBytes)
        received.remove(0, received.size() - MaxAnswerBytes);
}

bool applySettings(QSerialPort &port, const QString &baud, const QString &parity, int stopBits)
{
    bool ok = port.setBaudRate(baud.toInt() > 0 ? baud.toInt() : 4800);
    const QString p = parity.toUpper();
    ok &= port.setParity(p == QLatin1String("E")   ? QSerialPort::EvenParity
                         : p == QLatin1String("O") ? QSerialPort::OddParity
                                                   : QSerialPort::NoParity);
    ok &= port.setDataBits(QSerialPort::Data8);
    ok &= port.setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    return ok;
}

} // namespace

RotorController::RotorController(clsTavrix &server, QObject *parent)
    : QObject(parent), m_server(server)
{
    for (int i = 0; i < 3; ++i) {
        m_ports[i] = std::make_unique<RotorPort>();
        RotorPort &p = *m_ports[i];
        p.serial.setObjectName(i == 0 ? QStringLiteral("IORotor")
                                      : QStringLiteral("IORotor%1").arg(i));
        p.answer.setSingleShot(true);
        p.quiet.setSingleShot(true);
        connect(&p.serial, &QSerialPort::readyRead, this, [this, i] { onReadyRead(i); });
        connect(&p.answer, &QTimer::timeout, this, [this, i] { finishRead(i, true); });
        connect(&p.quiet, &QTimer::timeout, this, [this, i] { finishRead(i, false); });
        connect(&p.serial, &QSerialPort::errorOccurred, this,
                [this, i](QSerialPort::SerialPortError e) {
                    if (e == QSerialPort::ReadError || e == QSerialPort::ResourceError)
                        trace(QStringLiteral("Rotor %1 event error: ").arg(i + 1) +
                              m_ports[i]->serial.errorString() + QStringLiteral(" Errpos = 0"));
                    if (portDeviceGone(m_ports[i]->serial, e) && m_ports[i]->serial.isOpen()) {
                        m_ports[i]->serial.close();
                        trace(QStringLiteral("Rotor %1 port lost").arg(i + 1));
                        Q_EMIT m_server.RotorStatus(true, QStringLiteral("Rotor port lost"));
                    }
                });
    }
    m_tracking.setObjectName(QStringLiteral("RotorTracking"));
    connect(&m_tracking, &QTimer::timeout, this, &RotorController::trackingTick);
    m_tracking.setInterval(250); // runs only while tracking is on
}

RotorController::~RotorController()
{
    closeAll();
}

void RotorController::trace(const QString &text)
{
    m_server.WriteRigLog(text);
}

int RotorController::selectedNumber() const
{
    const int n = m_server.state().RotorPortNumber;
    return n >= 1 && n <= 3 ? n : 0;
}

RotorPort *RotorController::selected()
{
    const int n = selectedNumber();
    return n ? m_ports[n - 1].get() : nullptr;
}

qint64 RotorController::write(RotorPort *port, const QByteArray &bytes)
{
    if (!port || !port->serial.isOpen() || bytes.isEmpty())
        return 0;
    return port->serial.write(bytes);
}

void RotorController::closeAll()
{
    for (auto &p : m_ports) {
        p->answer.stop();
        p->quiet.stop();
        p->reading = false;
        velorin::platform::CloseSerialPortAfterSending(p->serial);
    }
    m_busy = false;
    m_heathEchoPending = false;
}

qint16 RotorController::RotorInit(const QString &rotorType)
{
    m_typeKnown = true;
    const QString t = rotorType.toLower();
    const int protocol = rotorProtocolForName(rotorType);
    if (protocol == None) {
        m_typeKnown = false;
    } else if (protocol == M2 || protocol == YaesuA || protocol == YaesuB) {
        trace(protocol == M2 ? QStringLiteral("M2 being initialized.")
                             : QStringLiteral("Yaesu initialized."));
        const qint64 n = write(selected(), rotorStartupCommand(protocol));
        trace((protocol == M2 ? QStringLiteral("M2 Set Request Update: ")
                              : QStringLiteral("Yaesu rotor init write returned ")) +
              QString::number(n));
    } else if (protocol == RotorEZ || protocol == DCU1) {
        trace(QStringLiteral("Rotor-EZ/Hygain/Green Heron initialized."));
    } else {
        for (const RotorModel &m : rotorCatalogue())
            if (m.name.toLower() == t) {
                trace(m.name + QStringLiteral(" initialized."));
                break;
            }
    }
    m_protocol = protocol;
    m_faultShown = false;
    trace(QStringLiteral("Rotor active = ") + QString::number(protocol));
    return qint16(protocol);
}

qint16 RotorController::RotorPortInit(const QString &port, const QString &baud,
                                      const QString &parity, qint16 stopBits, const QString &hand)
{
    return openPort(port, baud, parity, stopBits, hand, Opening::Current);
}

qint16 RotorController::RotorPortInitOLD(const QString &port, const QString &baud,
                                         const QString &parity, qint16 stopBits,
                                         const QString &hand)
{
    return openPort(port, baud, parity, stopBits, hand, Opening::Old);
}

qint16 RotorController::openPort(const QString &port, const QString &baud, const QString &parity,
                                 qint16 stopBits, const QString &hand, Opening opening)
{
    if (m_busy)
        return 0;
    m_busy = true;
    if (port.isEmpty() || port.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        trace(QStringLiteral("Attempted Rotor open port ") + port);
        m_busy = false;
        return 1;
    }
    QString name = port;
    if (!name.contains(QLatin1Char(':')))
        name += QLatin1Char(':');
    const QString settings =
        QStringLiteral("Baud=%1 Parity=%2 Data=8 Stop=%3").arg(baud, parity).arg(stopBits);
    const int n = selectedNumber();
    if (!n) {
        m_busy = false;
        return 0;
    }
    RotorPort &p = *m_ports[n - 1];
    p.answer.stop();
    p.quiet.stop();
    p.reading = false;
    // An echo read cut short here never ends by itself.
    m_heathEchoPending = false;
    const bool handshake = hand == QLatin1String("RTS");
    // The earlier opening records the outcome only for port 1 without a handshake.
    const bool recorded = opening == Opening::Current || (!handshake && n == 1);
    if (opening == Opening::Old && p.serial.isOpen())
        p.serial.clear();
    p.serial.close();
    p.serial.setPortName(m_server.devicePathFor(port));
    applySettings(p.serial, baud, parity, stopBits);
    const bool opened = p.serial.open(QIODevice::ReadWrite);
    if (opened) {
        // The M2 wants RTS/CTS and DTR raised; the others no handshake.
        p.serial.setFlowControl(handshake ? QSerialPort::HardwareControl
                                          : QSerialPort::NoFlowControl);
        if (handshake)
            p.serial.setDataTerminalReady(true);
        else if (!recorded)
            p.serial.setDataTerminalReady(false);
    }
    if (recorded && !opened)
        trace(QStringLiteral("Rotor %1 open failed").arg(n));
    p.name = name;
    p.settings = {baud, parity, stopBits, hand};
    trace(QStringLiteral("Rotor %1 open returned %2").arg(n).arg(opened ? 1 : 0));
    trace(QStringLiteral("Rotor %1 IO status: ").arg(n) +
          describeCommStatus(commStatusWord(p.serial)));
    trace(QStringLiteral("Rotor %1 port: ").arg(n) + port.toUpper() + QStringLiteral(" Params: ") +
          settings);
    m_busy = false;
    return opened ? 1 : 0;
}

qint16 RotorController::SetRotorAzimuth(qint16 rotor, qint16 azimuth)
{
    if (azimuth < 0 || azimuth > 359) {
        trace(QStringLiteral("Rotor azimuth out of range: ") + QString::number(azimuth));
        azimuth = qint16(((azimuth % 360) + 360) % 360);
    }
    Q_EMIT m_server.RotorPosition(azimuth);
    const QString a = azimuthText(azimuth);
    if (m_server.state().RigPortName.toLower().contains(QLatin1String("remote ip"))) {
        m_server.catEngine().writeRigCommand(QStringLiteral("RO") + a + QLatin1Char(';'),
                                             QStringLiteral("Rotor bearing now ") + a);
        return 0;
    }
    trace(QStringLiteral("Rotor %1 bearing requested: ").arg(rotor) + a);
    RotorPort *port = selected();
    // Only the rotor's own port, found closed, opens again, as it was set up.
    if (port && !port->serial.isOpen() && rotor != PstRotator && rotor != 10 && rotor != Arswin) {
        const RotorPort::Settings was = port->settings;
        RotorPortInit(port->name, was.baud, was.parity, was.stopBits, was.hand);
    }
    switch (rotor) {
    case Arswin:
        trace(QStringLiteral("GA:") + a + QStringLiteral(" not written: ARSWIN is not available."));
        break;
    case PstRotator:
    case 10: {
        const QByteArray d = pstRotatorAzimuth(azimuth);
        linkSend(d);
        trace(QString::fromLatin1(d));
        break;
    }
    default: {
        const QList<QByteArray> commands = rotorGoToCommands(rotor, azimuth, m_m2NewVersion);
        if (rotor == Heath && port)
            port->serial.clear();
        qint64 n = 0;
        for (const QByteArray &c : commands)
            n = write(port, c);
        if (rotor == Heath) {
            // Without a read nothing would end the echo wait.
            m_heathEchoPending = startRead(port, 2);
            n = m_heathEchoPending ? 1 : 0;
        }
        const QString written = goToTraceText(
            rotor, commands.isEmpty() ? QString() : QString::fromLatin1(commands.last()), a, n);
        if (!written.isEmpty())
            trace(written);
        break;
    }
    }
    return 0;
}

qint16 RotorController::SetRotorStop(qint16 rotor)
{
    if (rotor == Arswin) {
        trace(QStringLiteral("GA:-1 STOP not written: ARSWIN is not available."));
        return 0;
    }
    if (rotor == PstRotator || rotor == 10) {
        linkSend(pstRotatorStop());
        trace(QString::fromLatin1(pstRotatorStop()));
    }
    write(selected(), rotorStopCommand(rotor));
    return 0;
}

qint16 RotorController::SetRotorTurn(qint16 rotor, bool clockwise)
{
    write(selected(), rotorTurnCommand(rotor, clockwise));
    return 0;
}

qint32 RotorController::InitRotor(qint32 port, const QString &address)
{
    m_link.abort();
    const QString name = address.trimmed();
    if (name.isEmpty() || port <= 0 || port > 65535) {
        trace(QStringLiteral("PstRotator address not usable: ") + address + QLatin1Char(':') +
              QString::number(port));
        m_linkAimed = false;
        return 0;
    }
    // PstRotator may run on another computer known by its name; the name
    // is looked up for an IPv4 address, the kind the setting usually holds.
    if (const QHostAddress host(name); !host.isNull())
        m_link.connectToHost(host, quint16(port));
    else
        m_link.connectToHost(name, quint16(port), QIODevice::ReadWrite,
                             QAbstractSocket::IPv4Protocol);
    m_linkAimed = true;
    return 0;
}

bool RotorController::linkConnected() const
{
    return m_linkAimed && m_link.state() == QAbstractSocket::ConnectedState;
}

void RotorController::linkSend(const QByteArray &datagram)
{
    if (m_linkAimed)
        m_link.write(datagram);
}

void RotorController::SetTrackRotor(bool track)
{
    m_track = track;
    if (track && !m_tracking.isActive())
        m_tracking.start();
    else if (!track)
        m_tracking.stop();
}

bool RotorController::startRead(RotorPort *port, int length)
{
    if (!port || !port->serial.isOpen() || length <= 0)
        return false;
    port->received.clear();
    port->wanted = length;
    port->reading = true;
    port->answer.start(answerTimeoutMs);
    return true;
}

QString RotorController::GetRotorPosition(qint16 rotor)
{
    if (m_heathEchoPending)
        return {};
    if (rotor == Arswin) {
        trace(QStringLiteral("Interrogate ARSWIN with RA: not sent: ARSWIN is not available."));
        return {};
    }
    const QByteArray query = rotorPositionQuery(rotor, m_m2NewVersion);
    RotorPort *port = selected();
    if (query.isEmpty() || !port)
        return {};
    if (rotor == Heath)
        trace(QStringLiteral("Interrogate Heath with ") + QString::fromLatin1(query).trimmed());
    // A query that cannot go out is told as its failure, not as a status.
    if (!port->serial.isOpen()) {
        trace(QStringLiteral("GetRotorPosition error: the rotor port is not open"));
        return {};
    }
    const qint64 n = write(port, query);
    if (n < 0) {
        trace(QStringLiteral("GetRotorPosition error: ") + port->serial.errorString());
        return {};
    }
    startRead(port, rotorReadLength(rotor, selectedNumber()));
    trace(QStringLiteral("Rotor GetRotorPosition status: ") + QString::number(n));
    return {};
}

void RotorController::onReadyRead(int index)
{
    RotorPort &p = *m_ports[index];
    const QByteArray data = p.serial.readAll();
    if (!p.reading) {
        // Unasked text (a controller that reports by itself): decode it too.
        p.received += data;
        keepNewest(p.received);
        if (p.received.contains('\n') || p.received.contains('\r')) {
            p.reading = true;
            finishRead(index, false);
        }
        return;
    }
    p.received += data;
    keepNewest(p.received);
    if (p.received.size() >= p.wanted || p.received.contains('\n') || p.received.contains('\r'))
        finishRead(index, false);
    else
        p.quiet.start(100);
}

void RotorController::finishRead(int index, bool timedOut)
{
    RotorPort &p = *m_ports[index];
    if (!p.reading)
        return;
    p.reading = false;
    p.answer.stop();
    p.quiet.stop();
    const QString text = QString::fromLatin1(p.received);
    p.received.clear();
    m_busy = false;
    const QString prefix = QStringLiteral("Rotor %1 ").arg(index + 1);
    // The Heath echoes an azimuth command; its line feed (or silence) ends it.
    const bool echo = m_heathEchoPending;
    if (timedOut || text.contains(QLatin1Char('\n')))
        m_heathEchoPending = false;
    if (text.isEmpty()) {
        trace(prefix + QStringLiteral("did not answer"));
        if (index == 0)
            trace(QStringLiteral("Port status: ") + describeCommStatus(commStatusWord(p.serial)));
        if (!m_faultShown) {
            m_faultShown = true;
            Q_EMIT m_server.RotorStatus(true, QStringLiteral("The rotor does not answer."));
        }
        return;
    }
    if (m_faultShown) {
        m_faultShown = false;
        Q_EMIT m_server.RotorStatus(false, QString());
    }
    trace(prefix + QStringLiteral("event buffer1: ") + text);
    if (echo)
        return;
    GetRotorBearing(qint16(m_protocol), text);
    // What else waits on the second and third port belongs to no query.
    if (index > 0)
        p.serial.clear(QSerialPort::Input);
    const QString read = prefix + QStringLiteral("event read: ") + text +
                         QStringLiteral(" of length ") + QString::number(text.size());
    trace(read);
    trace(read + (index == 0 ? QStringLiteral(" + JobResult = 1") : QString()) +
          QStringLiteral(" + JobType = 4 (no error) ErrPos = 0"));
}

QString RotorController::GetRotorBearing(qint16 rotor, const QString &data)
{
    bool newForm = false;
    const QString text = decodeRotorBearing(rotor, data, newForm);
    m_m2NewVersion |= newForm;
    if (rotor == RotorEZ)
        trace(QStringLiteral("Rotor-EZ/Green Heron returned '") + data + QLatin1Char('\''));
    if (rotor == M2 && !data.isEmpty()) {
        trace(QStringLiteral("M2 read: ") + data);
        if (newForm)
            trace(QStringLiteral("M2 read (new version) position returned ") + text);
        else if (!text.isEmpty())
            trace(QStringLiteral("M2 read (old version) position returned ") + text);
    }
    if (text.isEmpty()) {
        trace(QStringLiteral("Rotor %1 bearing is unknown (error). ").arg(rotor) +
              localDateTimeText());
        return text;
    }
    if (!bearingValue(text)) {
        trace(QStringLiteral("Rotor %1 bearing is unknown (error). ").arg(rotor) +
              localDateTimeText());
        return text;
    }
    const int bearing = bearingDegrees(text);
    if (bearing != m_lastTraced) {
        m_lastTraced = bearing;
        trace(QStringLiteral("Rotor %1 bearing is ").arg(rotor) + text + QLatin1Char(' ') +
              localDateTimeText());
    }
    if (bearing < m_lastBearing - 1 || bearing > m_lastBearing + 1) {
        m_lastBearing = bearing;
        Q_EMIT m_server.RotorPosition(qint16(bearing));
    }
    return text;
}

void RotorController::trackingTick()
{
    // Software CW keys on this thread's timing: no queries meanwhile.
    if (!m_track || m_server.stationLinks().sendingSoftwareCW())
        return;
    trace(QStringLiteral("Rotor az query timed ****************"));
    if (m_busy)
        return;
    if (m_sinceQuery.isValid() && m_sinceQuery.elapsed() < m_queryWaitMs)
        return;
    m_sinceQuery.start();
    // Without a known rotor the next look comes ten seconds on.
    if (!m_typeKnown || m_protocol < 1) {
        m_queryWaitMs = 10 * 1000;
        return;
    }
    m_queryWaitMs = trackingPeriodMs;
    m_busy = true;
    trace(QStringLiteral("Rotor GetPosition: ") + QString::number(m_protocol));
    GetRotorPosition(qint16(m_protocol));
    // Protocols answered elsewhere, or not at all, start no read.
    RotorPort *port = selected();
    if (!port || !port->reading)
        m_busy = false;
}

} // namespace tavrix::rotor
