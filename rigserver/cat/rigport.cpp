#include "rigserver/cat/rigport.h"

#include <QFileInfo>
#include <QTimer>

#include "rigserver/cat/catprotocol.h"
#include "rigserver/host/clstavrix.h"
#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixparts.h"

namespace tavrix {

std::optional<PortSettings> parsePortSettings(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    PortSettings settings;
    bool ok = false;
    settings.baudRate = parts[0].trimmed().toInt(&ok);
    if (!ok || settings.baudRate <= 0)
        return std::nullopt;
    const QString parity = parts[1].trimmed().toUpper();
    if (parity == QLatin1String("N"))
        settings.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("E"))
        settings.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("O"))
        settings.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("M"))
        settings.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("S"))
        settings.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return std::nullopt;
    settings.dataBits = QSerialPort::DataBits(bits);
    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        settings.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("2"))
        settings.stopBits = QSerialPort::TwoStop;
    else if (stop == QLatin1String("1.5"))
        settings.stopBits = QSerialPort::OneAndHalfStop;
    else
        return std::nullopt;
    return settings;
}

bool clsTavrix::fInitRigPort(int family, QVariant *result)
{
    TavrixState &s = m_state;
    QSerialPort &port = m_window->rigPort;
    if (s.OmniRigOn) {
        Q_EMIT RigStatusAfterInit(true);
        *result = QVariant();
        return true;
    }
    s.bRigBusy = false;
    s.RxBuffer.clear();

    bool opened = true;
    bool settleFirst = false;
    // A start still waiting for its lines to settle is overtaken by this one.
    const quint64 generation = ++m_rigPortGeneration;
    const cat::RigContext rig{family, currentRigCell(ColModel), quint8(s.CIVAddress)};
    const cat::RadioLink link = rig.protocol().traits().link;
    const bool linked = link == cat::RadioLink::LastWritten || link == cat::RadioLink::ProgramLink;
    const bool touchesPort = !(linked || s.RigInitDone);
    if (touchesPort) {
        s.LastSplitState = 3;
        QString settingsText = s.RigPortParams;
        if (settingsText.isEmpty() || settingsText.contains(QLatin1String("Baud"))) {
            settingsText = currentRigCell(ColBaud) + QLatin1Char(',') + currentRigCell(ColParity) +
                           QLatin1Char(',') + currentRigCell(ColDataBits) + QLatin1Char(',') +
                           currentRigCell(ColStopBits);
        }
        const QString name = s.RigPortName.isEmpty() ? QStringLiteral("COM1") : s.RigPortName;
        WriteRigLog(QStringLiteral("Rig Port parameters: ") + name + QStringLiteral(", ") +
                    s.RigPortParams);
        if (port.isOpen()) {
            WriteRigLog(QStringLiteral("Reiniting serial port, port was open"));
            port.clear(QSerialPort::Input);
            port.close();
        }
        m_links->releasePortForRig(name);
        WriteRigLog(QStringLiteral("Attempting port init for RigNumber %1").arg(family));
        WriteRigLog(QStringLiteral("Initializing port: ") + name + QLatin1Char(' ') + settingsText);
        if (name.toLower() == QLatin1String("remote ip")) {
            WriteRigLog(QStringLiteral("Initialize port bypassed because Remote IP."));
            *result = 1;
            return true;
        }

        const QString path = devicePathFor(name);
        const auto settings = parsePortSettings(settingsText);
        if (path.isEmpty() || !QFileInfo::exists(path) || !settings) {
            Q_EMIT RigStatusAfterInit(false);
            s.ExpectedReplyLength = 0;
            s.ReplyTerminator.clear();
            s.RigInitDone = false;
            WriteRigLog(name + QStringLiteral(" is reported to be in use or not available."));
            *result = 0;
            return false;
        }
        port.setPortName(path);
        port.setBaudRate(settings->baudRate);
        port.setParity(settings->parity);
        port.setDataBits(settings->dataBits);
        port.setStopBits(settings->stopBits);
        port.setReadBufferSize(1024);
        port.setFlowControl(QSerialPort::NoFlowControl);
        const cat::PortLines lines = rig.protocol().portLines(rig);
        if (lines.hardwareHandshake) {
            port.setFlowControl(QSerialPort::HardwareControl);
            if (lines.tracesHandshake)
                WriteRigLog(QStringLiteral("Orion/Omni VII handshaking enabled"));
        }
        opened = port.open(QIODevice::ReadWrite);
        if (!opened)
            WriteRigLog(QStringLiteral("XRigPort open error: ") + port.errorString());
        if (opened) {
            if (lines.fixedLevel) {
                port.setRequestToSend(*lines.fixedLevel);
                port.setDataTerminalReady(*lines.fixedLevel);
            } else {
                port.setRequestToSend(s.RigRTSHigh);
                port.setDataTerminalReady(s.RigDTRHigh);
                WriteRigLog(QStringLiteral("Rig Port DTR set to ") +
                            (s.RigDTRHigh ? QStringLiteral("high") : QStringLiteral("low")));
                WriteRigLog(QStringLiteral("Rig Port RTS set to ") +
                            (s.RigRTSHigh ? QStringLiteral("high") : QStringLiteral("low")));
            }
            settleFirst = lines.settles && (s.RigDTRHigh || s.RigRTSHigh);
        }
        if (opened && port.isOpen()) {
            Q_EMIT RigStatusAfterInit(true);
            WriteRigLog(QStringLiteral("Port open OK: ") + name);
        } else {
            opened = false;
            Q_EMIT RigStatusAfterInit(false);
            WriteRigLog(QStringLiteral("Port open failed: ") + name);
        }
    }

    s.ExpectedReplyLength = 0;
    s.ReplyTerminator.clear();
    if (port.isOpen())
        port.clear(QSerialPort::Input);
    s.RigInitDone = false;
    if (!opened) {
        *result = 0;
        return false;
    }
    if (!settleFirst) {
        *result = m_cat->initRig(family);
        return true;
    }
    // DTR or RTS just raised: the radio's interface settles for two seconds
    // before the first command. The call returns now; the timer starts the rig.
    QTimer::singleShot(2000, this, [this, family, generation] {
        if (generation != m_rigPortGeneration || !m_window->rigPort.isOpen())
            return;
        m_window->rigPort.clear(QSerialPort::Input);
        m_cat->initRig(family);
    });
    *result = 1;
    return true;
}

} // namespace tavrix
