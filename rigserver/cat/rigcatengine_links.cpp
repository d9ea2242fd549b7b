#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSerialPort>
#include <QTcpSocket>
#include <algorithm>
#include <utility>

#include "rigserver/cat/pegasusfiles.h"
#include "rigserver/cat/rigcatengine.h"
#include "rigserver/cat/rigport.h"
#include "rigserver/cat/tracetext.h"

// How the CAT engine reaches radios other than over an open serial port: a
// network socket, a port that went away, a control program's exchange
// files and a keypad on the parallel port.
namespace tavrix::cat {

// Network radio.

qint32 RigCatEngine::InitRadioSocket(qint32 port, const QString &address)
{
    m_reconnectTimer.stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_socketConnected = false;
    if (port <= 0 || port > 65535 || address.trimmed().isEmpty()) {
        trace(QStringLiteral("Radio socket not initialized, no address or port"));
        return 0;
    }
    m_socketHost = address.trimmed();
    m_socketPort = quint16(port);
    m_socket->connectToHost(m_socketHost, m_socketPort);
    state().RigPortName = QStringLiteral("Remote IP");
    trace(QStringLiteral("Radio socket initialized, IP: ") + m_socketHost +
          QStringLiteral(" port: ") + QString::number(port));
    return 1;
}

void RigCatEngine::onSocketConnected()
{
    m_reconnectTimer.stop();
    server().raiseRigStatusAfterInit(true);
    trace(QStringLiteral("Port open OK: ") + state().RigPortName);
    m_socketConnected = true;
    state().RigInitDone = false;
    initRig(state().RigFamily);
}

void RigCatEngine::onSocketLost(const QString &why)
{
    const bool wasConnected = m_socketConnected;
    m_socketConnected = false;
    if (m_socketHost.isEmpty())
        return;
    if (wasConnected) {
        trace(QStringLiteral("Radio socket lost: ") + why);
        putBackOnReturn(unansweredSequence());
        dropCATCW();
        resetRigJob();
        state().RigInitDone = false;
        server().raiseRigStatus(QStringLiteral("Radio connection lost"));
        server().raiseRigStatusAfterInit(false);
        server().raiseRigFault(2);
    }
    if (!m_reconnectTimer.isActive())
        m_reconnectTimer.start();
}

// Serial port faults.

void RigCatEngine::onSerialError()
{
    QSerialPort &port = server().rigPort();
    const auto error = port.error();
    if (error == QSerialPort::NoError)
        return;
    trace(QStringLiteral("Communications error: %1 ").arg(int(error)) + port.errorString());
    // The device went away (a USB adapter unplugged): close, report, and try
    // again on the poll's ticks.
    if (!portDeviceGone(port, error) || !port.isOpen())
        return;
    // A step still waiting in the write buffer never reached the radio.
    const UnansweredSequence left = unansweredSequence(port.bytesToWrite() == 0);
    port.close();
    m_portLost = true;
    putBackOnReturn(left);
    dropCATCW();
    resetRigJob();
    m_sincePortTry.start();
    state().RigInitDone = false;
    trace(QStringLiteral("Rig port lost: ") + port.portName());
    server().raiseRigStatus(QStringLiteral("Rig port lost"));
    server().raiseRigStatusAfterInit(false);
    server().ReportRigFault(2);
}

// CW text the radio was not yet given is not keyed when the link returns,
// maybe long after; CW sending through the radio has ended.
void RigCatEngine::dropCATCW()
{
    m_catCWQueue.clear();
    m_catCWPending = false;
    if (std::exchange(m_cwBusy, false))
        server().raiseCWDone();
}

void RigCatEngine::tryReopenPort()
{
    if (m_sincePortTry.isValid() && m_sincePortTry.elapsed() < RetryMs)
        return;
    m_sincePortTry.start();
    QSerialPort &port = server().rigPort();
    if (port.portName().isEmpty() || !QFileInfo::exists(devicePathOf(port)))
        return;
    if (!port.open(QIODevice::ReadWrite))
        return;
    m_portLost = false;
    trace(QStringLiteral("Rig port open again: ") + port.portName());
    server().raiseRigStatusAfterInit(true);
    state().RigInitDone = false;
    initRig(state().RigFamily);
}

void RigCatEngine::onReceiveTimeout()
{
    TavrixState &s = state();
    if (s.RigPortName.toLower().contains(QLatin1String("remote ip")))
        return;
    if (m_replySinceWrite)
        return;
    // An answer awaited outside an exchange (a frequency set between polls)
    // ends here too: otherwise a later reply would be taken for it.
    const bool waiting = std::any_of(m_jobs.begin(), m_jobs.end(), [](qint32 f) { return f == 1; });
    if (!s.bRigBusy && !waiting)
        return;
    trace(QStringLiteral("Connection to ") + QString::fromLatin1(server().currentRig().model) +
          QStringLiteral(" timed out, data not received from radio"));
    // A port that went away was reported once, by its own event.
    if (s.bRigBusy && !m_noRigTimeout && !m_portLost)
        server().ReportRigFault(2);
    const UnansweredSequence left = unansweredSequence();
    resetRigJob();
    if (m_noRigTimeout)
        s.RigSerialOn = true;
    putBack(left);
}

// Pegasus bridge.

qint32 RigCatEngine::readPegasus()
{
    TavrixState &s = state();
    QFile file(QDir(s.TenTecControlPath).filePath(QLatin1String(PegasusStateFile)));
    if (s.TenTecControlPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(file.read(4096));
    trace(QStringLiteral("Pegasus read at ") + file.fileName());
    const PegasusState p = parsePegasusState(text);
    trace(QStringLiteral("Pegasus freq read is ") + QString::number(p.frequency));
    server().ReportFrequency(p.frequency);
    if (p.mode) {
        server().ReportRigMode(*p.mode);
        // Until a mode is set from here, requests carry the radio's own.
        if (m_pegasusMode.isEmpty())
            m_pegasusMode = *p.mode;
    }
    if (p.splitLine) {
        // A transmit line without a number changes nothing.
        m_readSplitFrequency = p.splitFrequency;
        server().ReportSplitFrequency(p.splitFrequency);
        if (p.splitFrequency > 0 && s.LastSplitState != 1) {
            server().ReportSplitState(1);
            s.LastSplitState = 1;
        }
    } else if (s.LastSplitState != 0) {
        server().ReportSplitState(0);
        s.LastSplitState = 0;
    }
    return p.frequency;
}

void RigCatEngine::writePegasus(qint32 frequency, const QString &mode, qint32 splitFrequency)
{
    TavrixState &s = state();
    const QDir folder(s.TenTecControlPath);
    if (!pegasusFolderExists(s.TenTecControlPath)) {
        trace(QStringLiteral("Pegasus folder not found: ") + s.TenTecControlPath);
        return;
    }
    if (frequency > 0)
        m_pegasusFrequency = frequency;
    if (!mode.isEmpty())
        m_pegasusMode = mode;
    if (splitFrequency > 0)
        m_pegasusSplit = splitFrequency;
    // Split off forgets VFO B: split on again waits for a new one.
    if (!s.SplitActive)
        m_pegasusSplit = 0;
    else if (m_pegasusSplit <= 0)
        return;
    const QString text = pegasusRequestText(m_pegasusFrequency, m_pegasusMode.toUpper(),
                                            m_pegasusSplit, s.SplitActive);
    if (text.isEmpty())
        return;
    // The control program's own state file is never written.
    velorin::platform::PrivateSaveFile file(folder.filePath(QLatin1String(PegasusRequestFile)));
    if (file.open(QIODevice::WriteOnly) && file.write(text.toLatin1()) >= 0 && file.commit())
        trace((s.SplitActive ? QStringLiteral("Ten-Tec split=on write: ")
                             : QStringLiteral("Ten-Tec split=off write: ")) +
              text);
    else
        trace(QStringLiteral("Pegasus request not written: ") + file.errorString());
}

// Keypad radio.

void RigCatEngine::writeControlPort(quint8 value)
{
    const QString port = state().ControlParallelPort;
    if (port.isEmpty())
        return;
    if (!server().writeParallelByte(port, value))
        trace(QStringLiteral("Parallel port write failed: ") + port);
}

void RigCatEngine::keypadTick()
{
    TavrixState &s = state();
    static const QString keys = QStringLiteral("1234567890.!");
    static const quint8 codes[] = {17, 33, 65, 18, 34, 66, 20, 36, 68, 40, 24, 0};
    QTimer &timer = server().keypadTimer();
    if (!m_keypadBusy && s.KeypadKeyDown) {
        timer.stop();
        s.KeypadKeyDown = false;
        writeControlPort(0);
    } else if (s.KeypadIndex > s.KeypadText.size()) {
        m_keypadBusy = false;
        s.KeypadKeyDown = true;
        writeControlPort(72);
    } else {
        m_keypadBusy = true;
        if (s.KeypadKeyDown) {
            writeControlPort(0);
            s.KeypadKeyDown = false;
            ++s.KeypadIndex;
        } else {
            s.KeypadKeyDown = true;
            const int at = int(keys.indexOf(s.KeypadText.at(qMax(0, s.KeypadIndex - 1))));
            const quint8 code = at >= 0 ? codes[at] : 0;
            writeControlPort(code);
            trace(QStringLiteral("KWM380 write %1 returned 0").arg(code));
        }
    }
}

} // namespace tavrix::cat
