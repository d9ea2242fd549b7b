/*
 * Starts and closes the radio link of clsTavrix and answers which ports the machine has. RigInit
 * looks the model up, stores its family and CIV bytes in m_state, and starts the kind of link that
 * the family's protocol names; the Cat kind goes on to fInitRigPort, which opens m_window->rigPort
 * and hands over to m_cat->initRig. CloseRig stops the timers, drops pending work and closes the
 * port. m_rigPortGeneration ties a delayed start to the call that asked for it, and a set
 * RigInitDone makes fInitRigPort leave the port as it is.
 */
#include <QFileInfo>
#include <QTimer>

#include "platform/serialports.h"
#include "rigserver/cat/catengine.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/pegasusfiles.h"
#include "rigserver/cat/rigport.h"
#include "rigserver/cat/tracetext.h"
#include "rigserver/host/portnames.h"
#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixparts.h"
#include "rigserver/host/tavrixserver.h"

namespace tavrix {

// Acts only while RemoteOn is set, and returns 0 whether or not a command went out. "b" is sent as
// "RIB;".
qint16 clsTavrix::SetCurrentRig(const QString &RigABCD)
{
    if (m_state.RemoteOn) {
        const QString letter = RigABCD.toUpper();
        // The size test is needed besides contains(), which would accept an empty string and a run
        // such as "BC".
        if (letter.size() != 1 || !QStringLiteral("ABCD").contains(letter)) {
            WriteRigLog(QStringLiteral("Select radio remote: no radio ") + RigABCD);
            return 0;
        }
        const QString command = QStringLiteral("RI") + RigABCD.toUpper() + QLatin1Char(';');
        m_cat->writeRigCommand(command, QStringLiteral("Select radio remote ") + RigABCD);
    }
    return 0;
}

// Returns 0 when the model is not in the table or its link cannot be started. The family and CIV
// fields must be stored before the link starts, because fInitRigPort builds its RigContext from
// them.
qint16 clsTavrix::RigInit(qint16 Manufacturer, const QString &RigType)
{
    if (m_state.OmniRigOn) {
        m_state.OmniRigOn = false;
        WriteRigLog(QStringLiteral("Omni is disabled"));
        m_links->releaseOmniRig();
    }
    qint16 result = 0;
    WriteRigLog(QStringLiteral("RigOn set to false on radio init start"));
    m_state.RigSerialOn = false;
    m_state.ReceiveEnabled = true;

    // Numbers from 1000 up skip the table, so the family, row and CIV bytes already in m_state
    // stay in force and pick the link below.
    if (Manufacturer >= 1000) {
        result = 1;
    } else {
        WriteRigLog(QStringLiteral("Attempting rig init with manufacturer ") +
                    QString::number(Manufacturer) + QStringLiteral(" and model ") + RigType +
                    QLatin1Char('.'));
        m_rigTable.load();
        const RigLookup found = lookUpRig(m_rigTable, Manufacturer, RigType);
        if (found.searched) {
            m_state.RigFamily = quint8(found.family);
            if (found.isIcom) {
                m_state.CIVPreamble = civPreamble(m_state.CIVAddress);
                m_state.CIVReplyOK = civReplyOk(m_state.CIVAddress);
                m_state.CIVReplyNG = civReplyNg(m_state.CIVAddress);
                WriteRigLog(QStringLiteral("Icom rig address decimal ") +
                            QString::number(m_state.CIVAddress) + QStringLiteral(" is being used"));
                WriteRigLog(QStringLiteral("Icom ") + m_rigTable.cell(found.row, ColModel) +
                            QStringLiteral(" is being used"));
            } else if (found.isOmniVIPlus) {
                m_state.CIVAddress = 4;
                m_state.CIVPreamble = civPreamble(4);
                m_state.CIVReplyOK = civReplyOk(4);
                m_state.CIVReplyNG = civReplyNg(4);
                WriteRigLog(QStringLiteral("Omni preamble ") + formatHexBytes(m_state.CIVPreamble));
                WriteRigLog(QStringLiteral("Omni rig address decimal 4 is being used"));
            } else {
                m_state.CIVAddress = 0;
            }
        } else {
            m_state.RigFamily = 0;
        }
        m_state.CurrentRigPos = qint16(found.row);
        WriteRigLog(QStringLiteral("Rig init started: Array pos %1; Manufacturer %2; Rig type %3; "
                                   "Rigno %4")
                        .arg(found.row)
                        .arg(Manufacturer)
                        .arg(RigType.trimmed())
                        .arg(m_state.RigFamily));
        // Row 0 counts as not found, so a usable model sits at row 1 or higher.
        if (found.row > 0) {
            WriteRigLog(QStringLiteral("Rig array index %1 found.").arg(found.row));
            result = 1;
        } else {
            WriteRigLog(QStringLiteral("Error: Rig not found in list of supported rigs."));
        }
    }

    const int family = m_state.RigFamily;
    const cat::RadioLink link = cat::protocolOfFamily(family).traits().link;
    if (result == 1 && link == cat::RadioLink::Cat) {
        QVariant initResult;
        // The bool alone decides here; initResult is not read. True means that the port is ready,
        // and it also comes back while the first command still waits for the lines to settle.
        if (fInitRigPort(family, &initResult)) {
            WriteRigLog(QStringLiteral("Rig init started OK for RigNumber %1 returned success")
                            .arg(family));
            WriteRigLog(QStringLiteral("RigOn set to true after init"));
            m_state.RigSerialOn = true;
        } else {
            // The caller must not go on with PTT, filters and S-meter.
            WriteRigLog(QStringLiteral("Rig init for RigNumber %1 returned failure: the rig port "
                                       "could not be opened")
                            .arg(family));
            result = 0;
        }
    } else if (result == 1 && link == cat::RadioLink::LastWritten) {
        m_window->pollTimer.setInterval(400);
        m_window->pollTimer.start();
    } else if (result == 1 && link == cat::RadioLink::ExchangeFiles) {
        if (cat::pegasusFolderExists(m_state.TenTecControlPath)) {
            Q_EMIT RigStatus(QStringLiteral("0"));
            ReportRigFault(0);
            m_window->pollTimer.setInterval(400);
            m_window->pollTimer.start();
        } else {
            result = 0;
        }
    } else if (result == 1 && link == cat::RadioLink::ProgramLink) {
        // A failed link leaves at once: unlike the other failures it clears bTimeoutTimerSet and
        // sends no RigChanged.
        if (!m_links->openHamRadioDeluxe()) {
            WriteRigLog(QStringLiteral("RigOn set to false on error"));
            m_state.RigSerialOn = false;
            m_state.bTimeoutTimerSet = false;
            return 0;
        }
        m_cat->getFreq();
        Q_EMIT RigStatus(QStringLiteral("0"));
        ReportRigFault(0);
        m_window->pollTimer.setInterval(200);
        m_window->pollTimer.start();
    }

    if (result == 1) {
        m_state.RigSerialOn = true;
        // The meter tick only feeds the Orlimb link: without it the timer
        // would wake the server every second for nothing.
        if (m_state.OrlimbLinkOpen)
            m_window->meterTimer.start();
    }
    // A result of 0 also gets here, so the time stamp is renewed and RigChanged goes out even for
    // a radio that was not found.
    m_state.iTimeoutTimer = wholeSecondsSinceMidnight();
    m_state.bTimeoutTimerSet = true;
    Q_EMIT RigChanged();
    return result;
}

void clsTavrix::ReportRigFault(qint16 value)
{
    // For a remote port a positive fault is dropped whole: no trace, no signal, and bRigBusy stays
    // as it was. The port name needs only to contain the words, in any case; a value of 0 still
    // passes.
    if (value > 0 && m_state.RigPortName.toLower().contains(QLatin1String("remote ip")))
        return;
    WriteRigLog(value == 0 ? QStringLiteral("Got Rig OK") : QStringLiteral("Rig fault"));
    m_state.bRigBusy = false;
    Q_EMIT RigFault(value);
}

// The first character is DTR and the rest is RTS: "10" gives DTR high and RTS low. Only "0" means
// low, so an empty text gives both high. The values are just stored here; fInitRigPort puts them
// on the lines at the next opening, unless the protocol fixes the level.
qint16 clsTavrix::SetRigHandshaking(const QString &DTRRTS)
{
    m_state.RigDTRHigh = DTRRTS.left(1) != QLatin1String("0");
    m_state.RigRTSHigh = DTRRTS.mid(1) != QLatin1String("0");
    return 1;
}

// The stored number is the place in ZABCD: "Z" gives 0, "A" gives 1 and "D" gives 4. Lower case,
// longer or unknown text leaves the old number, and the answer is 1 either way.
qint32 clsTavrix::SetSelectedRigNumber(const QDBusVariant &sWhich)
{
    static const QString letters = QStringLiteral("ZABCD");
    const QString which = sWhich.variant().toString();
    if (which.size() == 1 && letters.contains(which))
        m_state.SelectedRadioNumber = qint32(letters.indexOf(which));
    return 1;
}

void clsTavrix::closeRigPort()
{
    m_links->rigPortClosing();
    velorin::platform::CloseSerialPortAfterSending(m_window->rigPort);
}

qint16 clsTavrix::CloseRig()
{
    // The new generation outdates a start still waiting in fInitRigPort's timer, even if the port
    // is open again by the time it fires.
    ++m_rigPortGeneration;
    m_state.bRigBusy = false;
    m_window->pollTimer.stop();
    m_window->pollTimer.setInterval(0);
    m_window->meterTimer.stop();
    WriteRigLog(QStringLiteral("Timer enabled: ") + (m_window->pollTimer.isActive()
                                                         ? QStringLiteral("True")
                                                         : QStringLiteral("False")));
    m_cat->resetRigJob();
    // Text queued for this radio's own keyer is never keyed on the next one.
    m_cat->dropCATCW();
    m_state.RigSerialOn = false;
    WriteRigLog(QStringLiteral("RigOn set to false on CloseRig"));
    m_state.ReplyBuffer.clear();
    closeRigPort();
    m_state.RigInitDone = false;
    return 0;
}

// Closes the port without CloseRig's other steps: it stops no timer and resets no rig job itself.
// Answers -1 when an open port was closed, and 0 when it was not open or stayed open.
qint32 clsTavrix::SetCloseRigPort(const QString &which)
{
    QSerialPort &port = m_window->rigPort;
    const bool wasOpen = port.isOpen();
    closeRigPort();
    const bool closed = wasOpen && !port.isOpen();
    WriteRigLog(which + (closed ? QStringLiteral(" closed")
                                : QStringLiteral(" failed to close, maybe not in use")));
    m_state.RigInitDone = false;
    return closed ? -1 : 0;
}

qint32 clsTavrix::SmartSDRUseTX(bool which)
{
    if (m_state.SmartSDROff)
        return 1;
    m_state.bSetFreqFromTXOnly = which;
    WriteRigLog(QStringLiteral("SmartSDR, bSetFreqFromTXOnly, set to ") +
                (which ? QStringLiteral("True") : QStringLiteral("False")));
    m_state.SliceBInUse = which;
    return 1;
}

// Reading also writes: with SmartSDROff set, SliceBInUse is cleared, and clearing SmartSDROff
// later does not by itself bring it back.
bool clsTavrix::SmartSDRUsingSliceB()
{
    if (m_state.SmartSDROff)
        m_state.SliceBInUse = false;
    return m_state.SliceBInUse;
}

qint32 clsTavrix::GetNumberSerialPorts()
{
    return qint32(velorin::platform::SerialPortDevices().size());
}

QString clsTavrix::GetSerialPortName(qint32 which)
{
    // USB adapters by their stable names, as the radio settings list them.
    const QStringList ports = velorin::platform::SerialPortDevices();
    if (which < 0 || which >= ports.size())
        return {};
    return ports.at(which);
}

// Used here means not available, so a name with no device behind it also answers true.
bool clsTavrix::GetIsPortUsed(const QString &which)
{
    return !portAvailable(which);
}

bool clsTavrix::portAvailable(const QString &portName) const
{
    const QString path = devicePathFor(portName);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // The server's own open rig port counts as taken without a probe. That is why fInitRigPort
    // closes the port before it asks, or reopening the same one would be refused.
    if (m_window->rigPort.isOpen() && devicePathOf(m_window->rigPort) == path)
        return false;
    QSerialPort probe;
    probe.setPortName(path);
    if (!probe.open(QIODevice::ReadWrite))
        return false;
    probe.close();
    return true;
}

// Checks that the device exists but does not open it, so a port in use is listed too. 3 gives
// "COM3:" with its colon; numbers outside 1 to 255 give an empty string.
QString clsTavrix::ListSerialPorts(qint16 ComPort)
{
    if (ComPort >= 256 || ComPort < 1)
        return {};
    const QString name = QStringLiteral("COM%1").arg(ComPort);
    const QString path = devicePathFor(name);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return name + QLatin1Char(':');
}

QString clsTavrix::ListParallelPorts(qint16 port)
{
    return port == 1 ? QStringLiteral("LPT1:") : QString();
}

// Returns false only when the port is unavailable or fails to open, and *result is then 0. On
// true, *result holds initRig's answer, 1 for a remote port or a delayed start, or an empty value
// while OmniRig is on.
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
    const cat::RigContext rig{family, currentRig(), quint8(s.CIVAddress)};
    const cat::RadioLink link = rig.protocol().traits().link;
    const bool linked = link == cat::RadioLink::LastWritten || link == cat::RadioLink::ProgramLink;
    // A linked radio, or a call with RigInitDone still set, skips the opening and goes straight to
    // initRig below.
    const bool touchesPort = !(linked || s.RigInitDone);
    if (touchesPort) {
        s.LastSplitState = 3;
        QString settingsText = s.RigPortParams;
        // An empty text, or one with the word Baud in it, is replaced by the catalogue row: baud,
        // parity, data bits and stop bits, joined by commas.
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
            closeRigPort();
        }
        // Comes before the portAvailable test, whose probe fails while another holder keeps the
        // device to itself.
        m_links->releasePortForRig(name);
        WriteRigLog(QStringLiteral("Attempting port init for RigNumber %1").arg(family));
        WriteRigLog(QStringLiteral("Initializing port: ") + name + QLatin1Char(' ') + settingsText);
        if (name.toLower() == QLatin1String("remote ip")) {
            WriteRigLog(QStringLiteral("Initialize port bypassed because Remote IP."));
            *result = 1;
            // A socket that connected before this call started the radio
            // as the model then chosen; this model is started now.
            if (m_cat->rigSocketConnected()) {
                s.ExpectedReplyLength = 0;
                s.ReplyTerminator.clear();
                s.RigInitDone = false;
                m_cat->initRig(family);
            }
            return true;
        }

        const QString path = devicePathFor(name);
        const auto settings = parsePortSettings(settingsText);
        if (!portAvailable(name)) {
            Q_EMIT RigStatusAfterInit(false);
            s.ExpectedReplyLength = 0;
            s.ReplyTerminator.clear();
            s.RigInitDone = false;
            WriteRigLog(name + QStringLiteral(" is reported to be in use or not available."));
            *result = 0;
            return false;
        }
        port.setPortName(path);
        // A settings text the port cannot take is passed over: the port keeps
        // the settings it has and still opens, as the trace above shows.
        if (settings) {
            port.setBaudRate(settings->baudRate);
            port.setParity(settings->parity);
            port.setDataBits(settings->dataBits);
            port.setStopBits(settings->stopBits);
        }
        port.setReadBufferSize(1024);
        // The port object is reused from radio to radio, so a hardware handshake set for the one
        // before is taken off first.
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
        // Qt sets RTS and DTR only on an open port, so this cannot move up to the other settings.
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
    // A linked radio can get here with the port closed, where clear() would fail. Old input is
    // thrown away so that it does not precede the first reply.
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
        // Both tests count: CloseRig or a newer fInitRigPort changes the generation, while
        // SetCloseRigPort only closes the port and leaves the number as it was.
        if (generation != m_rigPortGeneration || !m_window->rigPort.isOpen())
            return;
        m_window->rigPort.clear(QSerialPort::Input);
        m_cat->initRig(family);
    });
    *result = 1;
    return true;
}

} // namespace tavrix
