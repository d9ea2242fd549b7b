#include "rigserver/cat/rigcatengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSerialPort>
#include <QSettings>
#include <QTcpSocket>
#include <QTime>
#include <utility>

#include "rigserver/cat/catbytes.h"
#include "rigserver/cat/catcw.h"
#include "rigserver/cat/pegasusfiles.h"
#include "rigserver/cat/replyparsers.h"
#include "rigserver/cat/textcommandport.h"
#include "rigserver/host/clstavrix.h"
#include "rigserver/host/righiddenwindow.h"

namespace tavrix {

std::unique_ptr<CatEngine> makeCatEngine(clsTavrix &server)
{
    return std::make_unique<cat::RigCatEngine>(server);
}

namespace cat {

namespace {

QString latin(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

QString hex(const QByteArray &bytes)
{
    return formatHexBytes(latin(bytes));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool isIcomAck(const QByteArray &frame)
{
    return frame.size() == 6 && (quint8(frame[4]) == 0xFB || quint8(frame[4]) == 0xFA);
}

bool isAckJob(Job job)
{
    switch (job) {
    case Job::JobInit:
    case Job::JobSetFreqAck:
    case Job::JobSplitStep1:
    case Job::JobSplitSwitch1:
    case Job::JobSplitVfo1:
    case Job::JobBandwidthAck:
    case Job::JobEndSplit1:
    case Job::JobDataMode1:
    case Job::JobDataMode2:
    case Job::JobPTTAck:
        return true;
    default:
        return false;
    }
}

} // namespace

RigCatEngine::RigCatEngine(clsTavrix &server) : QObject(nullptr), CatEngine(server)
{
    RigHiddenWindow &window = server.hiddenWindow();
    connect(&window.rigPort, &QSerialPort::readyRead, this, &RigCatEngine::onSerialData);
    connect(&window.rigPort, &QSerialPort::errorOccurred, this, &RigCatEngine::onSerialError);
    connect(&window.kwm380Timer, &QTimer::timeout, this, &RigCatEngine::keypadTick);
    window.kwm380Timer.setInterval(40);

    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(ClearHoldMs);
    m_holdTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_holdTimer, &QTimer::timeout, this, &RigCatEngine::endHold);
    m_receiveTimer.setSingleShot(true);
    connect(&m_receiveTimer, &QTimer::timeout, this, &RigCatEngine::onReceiveTimeout);
    m_reconnectTimer.setInterval(RetryMs);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (!state().RigPortName.toLower().contains(QLatin1String("remote ip"))) {
            m_reconnectTimer.stop();
            return;
        }
        if (m_socketConnected || m_socketHost.isEmpty())
            return;
        trace(QStringLiteral("Radio socket connecting again to ") + m_socketHost);
        m_socket->abort();
        m_socket->connectToHost(m_socketHost, m_socketPort);
    });

    m_socket = new QTcpSocket(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::connected, this, &RigCatEngine::onSocketConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        while (m_socket->bytesAvailable() > 0) {
            const QByteArray data = m_socket->read(1024);
            if (data.isEmpty())
                break;
            receiveBytes(data);
        }
    });
    connect(m_socket, &QTcpSocket::disconnected, this,
            [this] { onSocketLost(QStringLiteral("closed by the radio")); });
    connect(m_socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError) { onSocketLost(m_socket->errorString()); });

    m_textPort = new TextCommandPort([this](qint32 frequency) { fSetFreq(frequency); }, this);
    // The text port listens only when the operator has configured it.
    const QString file = server.settingsFile();
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QSettings settings(file, QSettings::IniFormat);
        const int port = settings.value(QStringLiteral("Tavrix/TCPIOPort"), 0).toInt();
        if (port > 0 && port < 65536)
            openTextCommandPort(quint16(port),
                                settings.value(QStringLiteral("Tavrix/TCPIOAddress")).toString());
    }
}

RigCatEngine::~RigCatEngine()
{
    // Closing the socket here must not reach a server that is going away.
    m_reconnectTimer.stop();
    m_socket->disconnect(this);
    m_socket->abort();
}

TavrixState &RigCatEngine::state()
{
    return server().state();
}

void RigCatEngine::trace(const QString &text)
{
    server().WriteRigLog(text);
}

RigContext RigCatEngine::context() const
{
    auto &self = const_cast<RigCatEngine &>(*this);
    const TavrixState &s = self.server().state();
    return RigContext{s.RigFamily, self.server().currentRigCell(ColModel), quint8(s.CIVAddress)};
}

bool RigCatEngine::openTextCommandPort(quint16 port, const QString &address)
{
    QHostAddress host(QHostAddress::LocalHost);
    if (!address.trimmed().isEmpty() && !host.setAddress(address.trimmed())) {
        trace(QStringLiteral("TCPIO address not understood: ") + address);
        return false;
    }
    const bool ok = m_textPort->listen(port, host);
    trace(QStringLiteral("TCPIO ") +
          (ok ? QStringLiteral("listening on ") : QStringLiteral("cannot listen on ")) +
          host.toString() + QLatin1Char(':') + QString::number(port));
    return ok;
}

// Writer and bookkeeping.

qint32 RigCatEngine::writeBytes(const QByteArray &bytes, const QString &label)
{
    if (bytes.isEmpty())
        return 0;
    if (m_holdTimer.isActive()) {
        // Goes out when the hold after a CW clear ends, in order.
        m_heldWrites << CatWrite{bytes, label};
        trace(label + QStringLiteral(" waits for the end of the CW clear"));
        return qint32(bytes.size());
    }
    TavrixState &s = state();
    trace(label + QLatin1Char(' ') + hex(bytes) + QStringLiteral(" to ") + s.RigPortName);
    trace(QStringLiteral("To radio: ") +
          QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000.0) + QLatin1Char(' ') +
          latin(bytes));
    if (s.RigPortName.toLower().contains(QLatin1String("remote ip"))) {
        if (m_socketConnected) {
            m_socket->write(bytes);
            trace(QStringLiteral("Rig IP wrote ") + hex(bytes));
        }
        return 0;
    }
    QSerialPort &port = server().hiddenWindow().rigPort;
    const qint64 written = port.isOpen() ? port.write(bytes) : -1;
    if (written > 0) {
        trace(QStringLiteral("Rig port wrote %1 characters for ").arg(written) + label);
        m_replySinceWrite = false;
        m_sinceWrite.start();
        m_receiveTimer.start(2000);
        return qint32(written);
    }
    trace(QStringLiteral("Rig port Write failed, no characters written for ") + label);
    trace(QStringLiteral("xRigPort reports: %1").arg(int(port.error())));
    if (port.error() != QSerialPort::NoError)
        trace(QStringLiteral("xRigPort error: ") + port.errorString());
    return 0;
}

qint32 RigCatEngine::writeRigCommand(const QString &command, const QString &label)
{
    return writeBytes(command.toLatin1(), label);
}

void RigCatEngine::writeAll(const QList<CatWrite> &writes)
{
    for (const CatWrite &w : writes)
        writeBytes(w.bytes, w.label);
}

void RigCatEngine::endHold()
{
    const QList<CatWrite> held = std::exchange(m_heldWrites, {});
    writeAll(held);
}

void RigCatEngine::setReplyLength(int length)
{
    state().ExpectedReplyLength = qint16(length);
    m_framer.setExpectedLength(length);
}

void RigCatEngine::civPending(qint32 written, bool checkStatus, const QString &label)
{
    m_writtenCount = written;
    m_bCheckStatus = checkStatus;
    m_statusSource = label;
}

void RigCatEngine::resetRigJob()
{
    TavrixState &s = state();
    m_jobs.fill(0);
    s.PendingJob.clear();
    s.CopyAtoBPending = 0;
    m_sequence.clear();
    m_framer.clear();
    QSerialPort &port = server().hiddenWindow().rigPort;
    if (port.isOpen())
        port.clear(QSerialPort::Input);
    s.bRigBusy = false;
    s.RxBuffer.clear();
    m_receiveTimer.stop();
}

void RigCatEngine::SetPollInterval()
{
    TavrixState &s = state();
    int base = 300;
    if (s.RigFamily == 14 || s.RigFamily == 16)
        base = 1000;
    else if (server().currentRigCell(ColBaud) == QLatin1String("1200"))
        base = 750;
    QTimer &timer = server().hiddenWindow().pollTimer;
    timer.setInterval(int(std::lround(base * s.RefreshFactor)));
    timer.start();
}

void RigCatEngine::reportRigReady()
{
    Q_EMIT server().RigStatus(QStringLiteral("0"));
    Q_EMIT server().RigStatusAfterInit(true);
    server().ReportRigFault(0);
    SetPollInterval();
}

// Start-up.

qint32 RigCatEngine::initRig(int family)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const InitPlan plan = initSequence(rig, s.RigInitDone);
    m_framer.setTerminator(plan.terminator);
    m_framer.setCivAddress(isIcomFamily(family) ? rig.civAddress : 0);
    m_framer.setTextLines(!isYaesuBinary(family) && !isIcomFamily(family));
    s.ReplyTerminator = latin(plan.terminator);
    if (isIcomFamily(family)) {
        s.CIVPreamble = latin(rig.civHeader());
        s.CIVReplyOK = latin(rig.civOk());
    }
    m_rigSplitState = -1;
    m_lastRigMode.clear();
    if (family == 11 || family == 28)
        writeControlPort(0);
    if (plan.awaitsReply) {
        s.bRigBusy = true;
        setReplyLength(plan.replyLength);
        setJob(Job::JobInit);
        if (family == 1 || family == 2 || family == 3 || family == 17 || family == 19)
            trace(QStringLiteral("RigInit1_2=1"));
    }
    QSerialPort &port = server().hiddenWindow().rigPort;
    for (const CatWrite &w : plan.writes) {
        if (w.waitBefore && port.isOpen())
            port.waitForBytesWritten(1000);
        const qint32 n = writeBytes(w.bytes, w.label);
        if (isIcomFamily(family))
            civPending(n, true, QStringLiteral("fInitRig"));
    }
    if (plan.serialOnAtOnce)
        s.RigSerialOn = true;
    if (plan.readyAtOnce)
        reportRigReady();
    else if (family == 24)
        Q_EMIT server().RigStatusAfterInit(true);
    return plan.result;
}

void RigCatEngine::AfterInitRead0(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const int f = rig.family;
    trace(QStringLiteral("Got Init0: ") + hex(reply));
    auto testMessage = [&](bool ok) {
        trace(
            QStringLiteral("Test for ") + rig.model +
            (ok ? QStringLiteral(" connection succeeded") : QStringLiteral(" connection failed")));
    };
    const bool ok = identifiesRig(rig, reply);
    if (f == 17) {
        Q_EMIT server().RigStatus(reply.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        s.bRigBusy = false;
    } else if (f == 1 || f == 2 || f == 3 || f == 19 || f == 6 || f == 9 || f == 14 || f == 22 ||
               f == 23 || f == 25 || f == 26) {
        testMessage(ok);
        server().ReportRigFault(ok ? 0 : 1);
        if (ok)
            s.RigInitDone = true;
        if (isYaesuBinary(f))
            Q_EMIT server().RigStatus(latin(reply.left(3)));
        s.bRigBusy = false;
    } else if (f == 8 || f == 21) {
        // These radios answer their start-up query in several ways; any
        // answer counts.
        testMessage(ok);
        server().ReportRigFault(0);
        s.RigInitDone = true;
        s.bRigBusy = false;
    } else if (isIcomFamily(f)) {
        const bool passed = checkIcomStatus(rig, reply, m_bCheckStatus);
        testMessage(passed);
        if (passed || m_noRigTimeout) {
            server().ReportRigFault(0);
            s.RigInitDone = true;
            if (passed) {
                trace(QStringLiteral("RigOn set to true in AfterInitRead0"));
                s.RigSerialOn = true;
            }
        } else {
            server().ReportRigFault(1);
        }
        s.bRigBusy = false;
    }
    Q_EMIT server().RigChanged();
}

void RigCatEngine::AfterCheckTransmitRead(const QByteArray &reply)
{
    const RigContext rig = context();
    trace(QStringLiteral("Got CheckTransmit0: ") + hex(reply));
    if (rig.family == 8 && reply.startsWith("TQ")) {
        trace(QStringLiteral("Test for ") + rig.model + QStringLiteral(" Transmit succeeded"));
        trace(reply.size() > 2 && reply[2] == '1' ? QStringLiteral("Rig is in Transmit mode")
                                                  : QStringLiteral("Rig is in Receive mode"));
        resetRigJob();
    } else {
        trace(QStringLiteral("Test for ") + rig.model + QStringLiteral(" Transmit failed"));
    }
}

// Intake and dispatcher.

void RigCatEngine::onSerialData()
{
    QSerialPort &port = server().hiddenWindow().rigPort;
    // Always drained, also while the intake is off.
    const QByteArray data = port.readAll();
    if (!data.isEmpty())
        receiveBytes(data);
}

void RigCatEngine::receiveBytes(const QByteArray &data)
{
    TavrixState &s = state();
    if (!s.ReceiveEnabled)
        return;
    if (!m_framer.append(data))
        trace(QStringLiteral("Incoming data without a reply end dropped"));
    while (auto reply = m_framer.next()) {
        s.RxBuffer = latin(m_framer.pending());
        route(*reply);
    }
    s.RxBuffer = latin(m_framer.pending());
}

void RigCatEngine::route(const ReplyFramer::Reply &reply)
{
    TavrixState &s = state();
    m_replySinceWrite = true;
    const int family = s.RigFamily;
    if (family == 23 && m_framer.expectedLength() == 0) {
        routeOrion(reply.bytes);
        return;
    }
    if (reply.collision) {
        trace(QStringLiteral("Icom sent: ") + hex(reply.bytes));
        trace(QStringLiteral("CI-V collision, exchange ended"));
        s.bRigBusy = false;
        return;
    }
    const QByteArray &r = reply.bytes;
    if (r.contains("?;"))
        trace(QStringLiteral("Error response: ?;"));
    else if (r.contains("Z!"))
        trace(QStringLiteral("Error response: ") + latin(r));
    s.ReplyBuffer = latin(r);
    trace(QStringLiteral("Incoming Data: ") + hex(r) + QStringLiteral(" for JobID ") +
          QString::number(jobFlag(Job::JobInit)));
    trace(QStringLiteral("Incoming Data ASCII: ") + latin(r) + QStringLiteral(" of length ") +
          QString::number(r.size()));
    m_orionMissCount = 0;
    // On a CI-V bus an acknowledgement answers a setting and a data frame a
    // query; each goes to the first job of its kind.
    const bool icom = isIcomFamily(family);
    const bool ack = icom && isIcomAck(r);
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs[i] != 1)
            continue;
        const Job job = Job(i);
        if (icom && isAckJob(job) != ack)
            continue;
        m_jobs[i] = 0;
        callHandler(job, r);
        return;
    }
    trace(QStringLiteral("No waiting routines."));
}

void RigCatEngine::routeOrion(const QByteArray &r)
{
    TavrixState &s = state();
    s.ReplyBuffer = latin(r);
    trace(QStringLiteral("Incoming Data: ") + hex(r));
    m_orionMissCount = 0;
    const QByteArray head = r.left(2);
    if (head == "@A") {
        m_orionPollStep = 1;
        m_jobs[size_t(Job::JobFreq)] = 0;
        ParseFrequencyReply(r);
    } else if (head == "@B") {
        m_orionPollStep = 2;
        m_jobs[size_t(Job::JobStatus)] = 0;
        AfterStatusRead(r);
    } else if (head == "@R") {
        m_orionPollStep = 3;
        if (jobFlag(Job::JobInit) < 1) {
            m_jobs[size_t(Job::JobMode)] = 0;
            AfterModeRead(r);
        } else {
            m_jobs[size_t(Job::JobInit)] = 0;
            AfterInitRead0(r);
            SetPollInterval();
        }
    } else if (head == "@K") {
        m_orionPollStep = 4;
        m_jobs[size_t(Job::JobSplitStatus)] = 0;
        AfterSplitStatusRead(r);
    } else if (head == "@S") {
        m_orionPollStep = 5;
        m_jobs[size_t(Job::JobSMeter)] = 0;
        ParseSMeterReply(r);
    } else if (head == "!Z") {
        trace(QStringLiteral("Error response: ") + latin(r));
        s.ReplyBuffer.clear();
        trace(QStringLiteral("Resetting Polling"));
        resetRigJob();
    }
}

void RigCatEngine::callHandler(Job job, const QByteArray &r)
{
    switch (job) {
    case Job::JobCheckTransmit:
        AfterCheckTransmitRead(r);
        break;
    case Job::JobInit:
        AfterInitRead0(r);
        SetPollInterval();
        break;
    case Job::JobFreq:
        ParseFrequencyReply(r);
        break;
    case Job::JobStatus:
        AfterStatusRead(r);
        break;
    case Job::JobSplitStatus:
        AfterSplitStatusRead(r);
        break;
    case Job::JobMode:
        AfterModeRead(r);
        break;
    case Job::JobSMeter:
        ParseSMeterReply(r);
        break;
    case Job::JobCWBuffer:
        ParseCWBufferReply(r);
        break;
    case Job::JobCATCWBuffer:
        if (!r.isEmpty())
            SendK3CWChunk();
        break;
    case Job::JobSplitStep1:
    case Job::JobEndSplit1:
    case Job::JobSplitSwitch1:
    case Job::JobSplitVfo1:
        onSequenceStep(job, r);
        break;
    default:
        onAcknowledgement(job, r);
        break;
    }
}

void RigCatEngine::onAcknowledgement(Job job, const QByteArray &r)
{
    const RigContext rig = context();
    if (isIcomFamily(rig.family)) {
        const bool ok = checkIcomStatus(rig, r, true);
        trace(QStringLiteral("Icom status check returns ") +
              (ok ? QStringLiteral("TRUE (OK)") : QStringLiteral("FALSE (not OK)")));
        if (!ok) {
            if (job == Job::JobSetFreqAck)
                trace(QStringLiteral("Icom Set Freq error"));
            else if (job == Job::JobPTTAck)
                trace(QStringLiteral("Icom set PTT failed"));
        }
    } else if (rig.family == 13 && job == Job::JobPTTAck) {
        state().bRigBusy = false;
    } else if (rig.family == 27 && !r.contains("OK")) {
        trace(QStringLiteral("Alinco bad data after ") + m_statusSource + QStringLiteral(": ") +
              latin(r));
    }
}

void RigCatEngine::runAcknowledgedSequence(const QList<CatWrite> &writes, Job job)
{
    m_sequence = writes;
    m_sequenceJob = job;
    onSequenceStep(job, {});
}

void RigCatEngine::onSequenceStep(Job job, const QByteArray &r)
{
    TavrixState &s = state();
    const RigContext rig = context();
    if (!r.isEmpty() && isIcomFamily(rig.family) && !checkIcomStatus(rig, r, true)) {
        trace(QStringLiteral("Icom refused ") + m_statusSource +
              QStringLiteral(", sequence ended"));
        m_sequence.clear();
    }
    if (m_sequence.isEmpty()) {
        s.bRigBusy = false;
        return;
    }
    const CatWrite next = m_sequence.takeFirst();
    s.bRigBusy = true;
    setJob(job);
    civPending(writeBytes(next.bytes, next.label), true, next.label);
}

// Poll exchange.

qint32 RigCatEngine::fGetFreq()
{
    TavrixState &s = state();
    m_framer.clear();
    s.RxBuffer.clear();
    if (!s.RigSerialOn)
        return 0;
    const RigContext rig = context();
    switch (rig.family) {
    case 11:
    case 28:
        m_readSplitFrequency = m_lastSetSplitFrequencyText.toInt();
        return m_lastSetFrequencyText.toInt();
    case 18:
        return readPegasus();
    case 24:
        return 0;
    default:
        break;
    }
    if (rig.family == 23)
        m_orionPollStep = 0;
    const FrequencyQuery q = frequencyQuery(rig, false);
    if (q.command.isEmpty())
        return 0;
    setJob(Job::JobFreq);
    setReplyLength(q.replyLength);
    const qint32 n = writeBytes(q.command, QStringLiteral("Get Freq"));
    if (isIcomFamily(rig.family))
        civPending(n, false, QStringLiteral("fGetFreq"));
    return 0;
}

void RigCatEngine::sendNext(Job job, const QByteArray &command, const QString &label,
                            int replyLength)
{
    setJob(job);
    setReplyLength(replyLength);
    const qint32 n = writeBytes(command, label);
    if (isIcomFamily(state().RigFamily))
        civPending(n, false, label);
}

// The step goes on unless a frequency waits: then the frequency (after a
// waiting mode) goes out and the exchange ends. True when it went on.
bool RigCatEngine::goOnOrApply()
{
    if (state().PendingFrequency <= 0)
        return true;
    const RigContext rig = context();
    const bool keepMode = isIcomFamily(rig.family) || (isKenwoodStyle(rig.family) &&
                                                       (rig.isElecraftK3() || rig.modelHas("K2")));
    applyPendingFrequency(!keepMode);
    return false;
}

void RigCatEngine::applyPendingFrequency(bool modeFirst)
{
    TavrixState &s = state();
    if (modeFirst && s.ModePending) {
        s.ModePending = false;
        fSetMode(s.ModeToSend);
    }
    fSetFreq(s.PendingFrequency);
    s.bRigBusy = false;
    s.PendingFrequency = 0;
}

void RigCatEngine::reportMode(int code)
{
    TavrixState &s = state();
    m_rigModeCode = code;
    const QString name = decodeRigMode(context(), code, s.CWSideband, s.PendingFrequency);
    m_lastRigMode = name;
    if (isIcomFamily(s.RigFamily))
        trace(QStringLiteral("Icom mode is ") + name);
    s.ReportedMode = name;
    server().ReportRigMode(name);
}

void RigCatEngine::reportSplitFrequency(qint32 frequency)
{
    if (frequency > 0 && frequency != m_lastSplitFrequency) {
        m_lastSplitFrequency = frequency;
        server().ReportSplitFrequency(frequency);
        trace(QStringLiteral("Got split freq: ") + QString::number(frequency));
    }
}

void RigCatEngine::ParseFrequencyReply(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const int f = rig.family;
    const RigReading r = parseFrequencyReply(rig, reply);
    if (!r.usable) {
        if (isIcomFamily(f) || f == 13 || f == 19 || f == 20 || f == 27)
            s.bRigBusy = false;
        return;
    }
    const bool statusBlock = (f >= 1 && f <= 5) || f == 15 || f == 17 || f == 19 || f == 20;
    if (statusBlock && r.splitFrequency)
        m_splitFrequency = *r.splitFrequency;
    if (r.frequency > 0) {
        server().ReportFrequency(r.frequency);
        trace(QStringLiteral("Got freq: ") + QString::number(r.frequency));
    }
    if (statusBlock)
        reportSplitFrequency(m_splitFrequency);
    if (r.modeCode)
        reportMode(*r.modeCode);
    if (f == 3 || f == 4 || f == 5) {
        if (r.splitState && *r.splitState != m_rigSplitState) {
            m_rigSplitState = *r.splitState;
            server().ReportSplitState(qint16(m_rigSplitState));
        }
        if (f == 5 || f == 4)
            s.bRigBusy = false;
        return;
    }
    if (f == 27) {
        sendNext(Job::JobStatus, "AL~RR_TXF\r\n", QStringLiteral("Get Split"), 21);
        return;
    }
    if (!goOnOrApply())
        return;
    switch (f) {
    case 13:
        fGetSMeter();
        break;
    case 1:
        sendNext(Job::JobStatus, bytes({0, 0, 0, 1, 0xFA}), QStringLiteral("Read Status:"), 6);
        break;
    case 2:
        sendNext(Job::JobStatus, bytes({0, 0, 0, 0, 0xFA}), QStringLiteral("Read Status:"), 5);
        break;
    case 6:
    case 8:
    case 9:
    case 14:
    case 22:
    case 21:
        sendNext(Job::JobStatus, "FB;", QStringLiteral("Get Split Freq"));
        break;
    case 7:
    case 10:
    case 12:
    case 16:
        sendNext(Job::JobStatus, rig.civHeader() + char(0x04) + char(0xFD),
                 QStringLiteral("Get Mode"));
        break;
    case 15:
    case 17:
        sendNext(Job::JobStatus, bytes({0, 0, 0, 1, 0xFA}), QStringLiteral("Get Status"), 8);
        break;
    case 19:
        sendNext(Job::JobStatus, bytes({0, 0, 0, 1, 0xFA}), QStringLiteral("Get Split"),
                 rig.model == QLatin1String("FT840") ? 5 : 6);
        break;
    case 20:
        sendNext(Job::JobStatus, "AL3I\r", QStringLiteral("Get Split"), 12);
        break;
    case 23:
        sendNext(Job::JobStatus, "?BF\r", QStringLiteral("Get Split Freq"));
        break;
    case 25:
        sendNext(Job::JobStatus, "ZZFB;", QStringLiteral("Get Sub Freq"));
        break;
    case 26:
        sendNext(Job::JobStatus, "?B\r", QStringLiteral("Get Sub Freq"));
        break;
    default:
        s.bRigBusy = false;
        break;
    }
}

void RigCatEngine::AfterStatusRead(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const int f = rig.family;
    const RigReading r = parseStatusReply(rig, reply);
    if (!r.usable) {
        if (isIcomFamily(f))
            s.bRigBusy = false;
        return;
    }
    if (r.splitFrequency && f != 27) {
        m_splitFrequency = *r.splitFrequency;
        reportSplitFrequency(m_splitFrequency);
    } else if (r.splitFrequency) {
        server().ReportSplitFrequency(*r.splitFrequency);
    }
    if (r.modeCode)
        reportMode(*r.modeCode);
    switch (f) {
    case 1:
    case 2:
    case 3:
    case 15:
    case 17:
    case 19:
        trace(QStringLiteral("Got Status: ") + hex(reply));
        if (r.splitState && *r.splitState != m_rigSplitState) {
            m_rigSplitState = *r.splitState;
            server().ReportSplitState(qint16(m_rigSplitState));
        }
        s.SplitActive = r.splitState.value_or(0) == 1;
        if (goOnOrApply())
            fGetSMeter();
        break;
    case 6:
    case 9:
    case 14:
    case 22:
        if (goOnOrApply())
            sendNext(Job::JobSplitStatus, "IF;", QStringLiteral("Get Info"));
        break;
    case 8:
    case 21:
        if (goOnOrApply())
            sendNext(Job::JobSplitStatus, "FT;", QStringLiteral("Get VFO Status"));
        break;
    case 7:
    case 10: {
        if (s.PendingFrequency > 0) {
            fSetFreq(s.PendingFrequency);
            s.bRigBusy = false;
            s.PendingFrequency = 0;
        } else if (rig.model == QLatin1String("IC7800") || rig.model == QLatin1String("IC7700") ||
                   rig.model == QLatin1String("IC7600")) {
            sendNext(Job::JobSplitStatus, rig.civHeader() + char(0x0F) + char(0xFD),
                     QStringLiteral("Get Split on/off"));
        } else {
            fGetSMeter();
        }
        break;
    }
    case 12:
    case 16:
        s.bRigBusy = false;
        break;
    case 20:
        trace(QStringLiteral("Alinco split is ") +
              (r.splitState.value_or(0) ? QStringLiteral("ON") : QStringLiteral("OFF")));
        server().ReportSplitState(qint16(r.splitState.value_or(0)));
        if (goOnOrApply())
            fGetSMeter();
        break;
    case 23:
        if (goOnOrApply())
            sendNext(Job::JobSplitStatus, "?KV\r", QStringLiteral("Get VFO Status"));
        break;
    case 25:
        if (goOnOrApply())
            sendNext(Job::JobSplitStatus, "ZZIF;", QStringLiteral("Get VFO Status"));
        break;
    case 26:
        if (goOnOrApply())
            sendNext(Job::JobSplitStatus, "?N\r", QStringLiteral("Get VFO Status"));
        break;
    case 27:
        sendNext(Job::JobSplitStatus, "AL~RR_RFM\r\n", QStringLiteral("Get mode"), 15);
        break;
    default:
        s.bRigBusy = false;
        break;
    }
}

void RigCatEngine::AfterSplitStatusRead(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const int f = rig.family;
    const RigReading r = parseSplitStatusReply(rig, reply);
    if (!r.usable) {
        s.bRigBusy = false;
        return;
    }
    if (r.splitState) {
        trace(QStringLiteral("Got split: ") + QString::number(*r.splitState));
        s.SplitActive = *r.splitState == 1;
        server().ReportSplitState(qint16(*r.splitState));
    }
    if (r.modeCode)
        reportMode(*r.modeCode);
    switch (f) {
    case 8:
    case 21:
        if (goOnOrApply())
            sendNext(Job::JobMode, f == 21 ? "MD0;" : "MD;", QStringLiteral("GetMode"));
        break;
    case 6:
    case 9:
    case 14:
    case 22:
    case 25:
        if (goOnOrApply())
            fGetSMeter();
        break;
    case 7:
    case 10:
        fGetSMeter();
        break;
    case 23:
        if (goOnOrApply())
            sendNext(Job::JobMode, "?RMM\r", QStringLiteral("Get Mode"));
        break;
    case 26:
        if (goOnOrApply())
            sendNext(Job::JobMode, "?M\r", QStringLiteral("Get Mode"));
        break;
    case 27:
        sendNext(Job::JobMode, "AL~SR_SPL\r\n", QStringLiteral("Get Split status"), 15);
        s.bRigBusy = false;
        break;
    default:
        s.bRigBusy = false;
        break;
    }
}

void RigCatEngine::AfterModeRead(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const RigReading r = parseModeReply(rig, reply);
    if (!r.usable) {
        s.bRigBusy = false;
        return;
    }
    if (r.modeCode)
        reportMode(*r.modeCode);
    if (rig.family == 27) {
        if (r.splitState) {
            server().ReportSplitState(qint16(*r.splitState));
            server().NotifySplitChange(*r.splitState);
        }
        s.bRigBusy = false;
        return;
    }
    if (!goOnOrApply())
        return;
    if (rig.family == 8 && (rig.modelHas("3") || rig.model == QLatin1String("Velorin VP")))
        sendNext(Job::JobCWBuffer, "TB;", QStringLiteral("Get CW Data"));
    else
        fGetSMeter();
}

void RigCatEngine::ParseCWBufferReply(const QByteArray &reply)
{
    if (context().family != 8)
        return;
    if (const auto r = parseCWBufferReply(reply)) {
        if (!r->decoded.isEmpty()) {
            Q_EMIT server().CWCharacterSent(r->decoded);
            trace(QStringLiteral("Incoming CW data: ") + r->decoded);
        }
        if (reply.size() > 2) {
            if (r->waiting != m_cwBufferCount) {
                m_cwBufferCount = r->waiting;
                Q_EMIT server().NewCWBuffer(r->waiting);
            }
            if (r->waiting == 0 && m_cwBusy) {
                m_cwBusy = false;
                Q_EMIT server().CWDone();
                trace(QStringLiteral("K3 CW outgoing buffer empty"));
            } else if (r->waiting > 0) {
                m_cwBusy = true;
            }
        }
    }
    fGetSMeter();
}

void RigCatEngine::queueCATCW(const QString &text)
{
    m_catCWQueue += text;
    m_catCWPending = !m_catCWQueue.isEmpty();
}

void RigCatEngine::stopCATCW(bool clearRadio)
{
    m_catCWQueue.clear();
    m_catCWPending = false;
    if (!clearRadio)
        return;
    writeBytes("RX;", QStringLiteral("Clear CW & Data Buffer"));
    // The radio needs a moment before it takes anything again.
    m_holdTimer.start();
}

void RigCatEngine::SendQueuedCATCW()
{
    const RigContext rig = context();
    if (rig.isElecraftK3()) {
        SendK3CWChunk();
        setJob(Job::JobCATCWBuffer);
        writeBytes("TB;", QStringLiteral("Check CW buffer"));
        return;
    }
    // The K2 takes the Kenwood "KY" text as well.
    if (rig.family != 6 && rig.family != 9 && rig.family != 8)
        return;
    bool more = false;
    const QByteArray command = nextKenwoodCWCommand(m_catCWQueue, state().RemoteOn,
                                                    rig.model == QLatin1String("TS-590S"), more);
    m_catCWPending = more;
    if (!command.isEmpty())
        writeBytes(command, QStringLiteral("Send CW: ") + latin(command));
}

void RigCatEngine::SendK3CWChunk()
{
    if (context().family != 8 || m_catCWQueue.isEmpty())
        return;
    bool more = false;
    const QByteArray command =
        nextK3CWCommand(m_catCWQueue, state().RemoteOn, state().NewCWInterval, more);
    m_catCWPending = more;
    writeBytes(command, QStringLiteral("Send CW: ") + latin(command));
}

qint16 RigCatEngine::fGetSMeter()
{
    TavrixState &s = state();
    if (!m_sMeterOn) {
        s.bRigBusy = false;
        return 0;
    }
    if (server().currentRigCell(ColSignalMeter) == QLatin1String("N") || !s.RigSerialOn) {
        s.bRigBusy = false;
        return 100;
    }
    const RigContext rig = context();
    const FrequencyQuery q = sMeterQuery(rig);
    if (q.command.isEmpty()) {
        s.bRigBusy = false;
        return 0;
    }
    sendNext(Job::JobSMeter, q.command,
             isKenwoodStyle(rig.family) || isIcomFamily(rig.family)
                 ? QStringLiteral("Get S-Meter")
                 : QStringLiteral("Get Signal Level"),
             q.replyLength);
    return 0;
}

void RigCatEngine::ParseSMeterReply(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const auto value = parseSMeterReply(rig, s.CurrentRigPos, reply);
    if (value) {
        m_lastSMeter = qint16(*value);
        Q_EMIT server().RigSignalStrength(m_lastSMeter);
        trace(QStringLiteral("Got Signal Strength: ") + QString::number(*value));
    } else if ((rig.family == 4 || rig.family == 5) && reply.isEmpty()) {
        return;
    }
    s.bRigBusy = false;
}

void RigCatEngine::pollTick()
{
    if (m_holdTimer.isActive())
        return;
    TavrixState &s = state();
    const RigContext rig = context();
    if (s.bRigBusy) {
        const bool k3 = rig.isElecraftK3();
        const int limit = k3 ? 10 : (rig.family == 23 ? 2 : 3);
        trace(QStringLiteral("*** Timer *** Busy"));
        ++m_pollMissCount;
        if (m_pollMissCount == limit && (rig.modelHas("K3") || rig.modelHas("KX3"))) {
            trace(QStringLiteral("K3 may be in transmit"));
            setJob(Job::JobCheckTransmit);
            writeBytes("TQ;", QStringLiteral("Test Transmit"));
        }
        if (m_pollMissCount < limit + 2)
            return;
        if (k3) {
            trace(QStringLiteral("K3/KX3 isn't responding"));
            if (!m_noRigTimeout) {
                trace(QStringLiteral("Resetting Polling"));
                server().ReportRigFault(2);
                resetRigJob();
                s.ReplyBuffer.clear();
            }
        } else if (rig.family == 18) {
            s.bRigBusy = false;
            m_pollMissCount = 0;
        } else if (rig.family == 23) {
            m_framer.clear();
            s.RxBuffer.clear();
            s.ReplyBuffer.clear();
            if (m_noRigTimeout) {
                m_orionMissCount = 0;
            } else if (++m_orionMissCount >= 2) {
                trace(QStringLiteral("Timer stopped"));
                server().hiddenWindow().pollTimer.stop();
                server().ReportRigFault(2);
                trace(QStringLiteral("TenTec Orion is not responding"));
                resetRigJob();
                s.RigSerialOn = false;
                m_orionMissCount = 0;
            } else {
                m_pollMissCount = 0;
                switch (m_orionPollStep) {
                case 0:
                    fGetFreq();
                    break;
                case 1:
                    ParseFrequencyReply({});
                    break;
                case 2:
                    AfterStatusRead({});
                    break;
                case 3:
                    AfterModeRead({});
                    break;
                case 4:
                    AfterSplitStatusRead({});
                    break;
                default:
                    ParseSMeterReply({});
                    break;
                }
            }
        } else {
            trace(QStringLiteral("Resetting Polling"));
            trace(QStringLiteral("Rig port is open: ") +
                  boolText(server().hiddenWindow().rigPort.isOpen()));
            resetRigJob();
            if (!m_noRigTimeout) {
                m_pollMissCount = 0;
                s.bRigBusy = false;
                server().ReportRigFault(2);
                trace(QStringLiteral("Timer stopped"));
            }
        }
        return;
    }

    trace(QStringLiteral("*** Timer"));
    m_pollMissCount = 0;
    if (m_rigHold || server().stationLinks().sendingSoftwareCW())
        return;
    if (s.MainFrequencyValue > 0) {
        const qint32 f = s.MainFrequencyValue;
        s.MainFrequencyValue = 0;
        server().SetFreq(f);
    }
    const bool remote = s.RigPortName.toLower().contains(QLatin1String("remote ip"));
    const bool reachable =
        remote ? m_socketConnected : server().hiddenWindow().rigPort.isOpen() || rig.family == 18;
    if (rig.family != 24 && !(s.RigSerialOn && reachable)) {
        trace(QStringLiteral("Rig off"));
        s.LastSentFrequency = s.PendingFrequency;
        if (!remote && m_portLost)
            tryReopenPort();
        return;
    }
    const int f = rig.family;
    if (f == 5 && !m_tickQueue.isEmpty()) {
        const CatWrite w = m_tickQueue.takeFirst();
        writeBytes(w.bytes, w.label);
        return;
    }
    if (f == 5) {
        if (s.PendingFrequency >= 1) {
            fSetFreq(s.PendingFrequency);
            s.PendingFrequency = 0;
            return;
        }
        if (s.EndSplitPending) {
            endSplitFreq();
            s.EndSplitPending = false;
            s.SplitActive = false;
            return;
        }
        if (!s.ModeToSend.isEmpty()) {
            fSetMode(s.ModeToSend);
            s.ModeToSend.clear();
            return;
        }
    }
    if (f == 3) {
        pollTickWithoutQueries();
        return;
    }
    if (f == 24 || f == 28 || f == 11 || f == 0)
        return;
    if (!m_tickQueue.isEmpty()) {
        const CatWrite w = m_tickQueue.takeFirst();
        writeBytes(w.bytes, w.label);
        return;
    }
    if (m_catCWPending) {
        m_catCWPending = false;
        SendQueuedCATCW();
        return;
    }
    if (m_radioCommandQueued) {
        m_radioCommandQueued = false;
        writeBytes(m_queuedRadioCommand, QStringLiteral("Remote radio command"));
        m_queuedRadioCommand.clear();
        return;
    }
    if (s.PTTPending > 0) {
        s.PTTPending = 0;
        setPTT(s.PTTRequest != 1);
        return;
    }
    if (s.PendingFrequency < 1) {
        if (s.ModePending) {
            s.ModePending = false;
            fSetMode(s.ModeToSend);
        } else if (s.CopyAtoBPending >= 1) {
            fCopyAtoB();
        } else if (s.SplitVFOPending) {
            fSetSplit(s.SplitVFO);
            s.SplitVFOPending = false;
        } else if (s.SplitSetCount >= 1 || s.SplitRepeatCount > 0) {
            setSplitFreq(s.SplitFrequencyToSet, s.SplitOnlyFreq);
            if (s.SplitSetCount > 0)
                --s.SplitSetCount;
            if (f == 4 || f == 5)
                ++s.SplitRepeatCount;
        } else if (s.DualRxRequest >= 1) {
            if (s.DualRxRequest == 2 && !s.DualRxOn)
                fSetDual(QStringLiteral("on"));
            else if (s.DualRxRequest == 1 && s.DualRxOn)
                fSetDual(QStringLiteral("off"));
            s.DualRxRequest = 0;
        } else if (s.EndSplitPending) {
            s.EndSplitPending = false;
            endSplitFreq();
        } else {
            m_orionPollStep = 0;
            s.bRigBusy = true;
            fGetFreq();
        }
        return;
    }
    if ((isKenwoodStyle(f) && (rig.isElecraftK3() || rig.modelHas("K2"))) || !s.ModePending) {
        fSetFreq(s.PendingFrequency);
        s.PendingFrequency = 0;
    } else {
        s.ModePending = false;
        fSetMode(s.ModeToSend);
    }
}

// A radio without split by CAT gets nothing; the trace says why.
bool RigCatEngine::splitUnavailable(const RigContext &rig)
{
    if (splitAvailable(rig))
        return false;
    trace(QStringLiteral("Split is not available by CAT on the ") + rig.model);
    return true;
}

// The early FT-1000 ROMs are not read back: each tick writes one parked
// request (frequency, mode, split) and otherwise asks for the S-meter.
void RigCatEngine::pollTickWithoutQueries()
{
    TavrixState &s = state();
    if (!m_tickQueue.isEmpty()) {
        const CatWrite w = m_tickQueue.takeFirst();
        writeBytes(w.bytes, w.label);
    } else if (s.PendingFrequency >= 1) {
        fSetFreq(s.PendingFrequency);
        s.PendingFrequency = 0;
    } else if (s.ModePending) {
        s.ModePending = false;
        fSetMode(s.ModeToSend);
    } else if (s.SplitVFOPending) {
        s.SplitVFOPending = false;
        fSetSplit(s.SplitVFO);
    } else if (s.SplitSetCount >= 1) {
        --s.SplitSetCount;
        setSplitFreq(s.SplitFrequencyToSet, s.SplitOnlyFreq);
    } else if (s.EndSplitPending) {
        s.EndSplitPending = false;
        endSplitFreq();
    } else if (m_sMeterRequest) {
        m_sMeterRequest = false;
        fGetSMeter();
    }
}

// Commands.

qint16 RigCatEngine::fSetFreq(qint32 frequency)
{
    TavrixState &s = state();
    s.PendingFrequency = frequency;
    const RigContext rig = context();
    switch (rig.family) {
    case 11:
    case 28:
        server().StartKWM380Entry(frequency);
        m_lastSetFrequencyText = QString::number(frequency);
        server().ReportFrequency(frequency);
        return 0;
    case 18:
        if (!s.TenTecControlPath.isEmpty() && QDir(s.TenTecControlPath).exists())
            writePegasus(frequency, {}, 0);
        return 0;
    case 24:
        return 1;
    default:
        break;
    }
    const QByteArray command = setFrequencyCommand(rig, frequency);
    if (command.isEmpty())
        return 0;
    const bool icom = isIcomFamily(rig.family);
    if (icom || rig.family == 27)
        setJob(Job::JobSetFreqAck);
    if (rig.family == 27)
        setReplyLength(23);
    const QString label =
        isKenwoodStyle(rig.family) ? QStringLiteral("Write Frequency") : QStringLiteral("Set Freq");
    const qint32 n = writeBytes(command, label);
    if (icom)
        civPending(n, true, QStringLiteral("fSetFreq"));
    return rig.family == 25 ? 1 : qint16(n);
}

qint16 RigCatEngine::setFreq(qint32 frequency)
{
    return fSetFreq(frequency);
}

void RigCatEngine::fSetMode(const QString &requested)
{
    TavrixState &s = state();
    const RigContext rig = context();
    if (rig.family == 11 || rig.family == 28)
        return;
    const QString name = requested.toLower();
    if (rig.family == 18) {
        writePegasus(0, name, 0);
        return;
    }
    if (!m_lastRigMode.isEmpty() && name == m_lastRigMode)
        return;
    trace(QStringLiteral("Setting mode: ") + name);
    m_mode.cwSideband = s.CWSideband;
    m_mode.pendingFrequency = s.PendingFrequency;
    const ModeCommand c = modeCommand(rig, name, m_mode);
    s.CWSideband = m_mode.cwSideband;
    m_commandedMode = c.commandedMode;
    if (c.writes.isEmpty())
        return;
    if (c.acknowledged)
        setJob(Job::JobDataMode1);
    if (c.replyLength > 0)
        setReplyLength(c.replyLength);
    for (const CatWrite &w : c.writes) {
        if (w.bytes.startsWith("MD$"))
            m_subRxModeCommand = w.bytes;
        const qint32 n = writeBytes(w.bytes, w.label);
        if (isIcomFamily(rig.family))
            civPending(n, true, QStringLiteral("Set Mode"));
    }
}

QVariant RigCatEngine::setSplitFreq(qint32 frequency, bool onlyFrequency)
{
    TavrixState &s = state();
    if (!s.RigSerialOn)
        return {};
    const RigContext rig = context();
    const int f = rig.family;
    if (f == 11 || f == 28) {
        m_lastSetSplitFrequencyText = QString::number(frequency);
        return 0;
    }
    if (f == 18) {
        if (!s.TenTecControlPath.isEmpty() && QDir(s.TenTecControlPath).exists()) {
            s.SplitActive = true;
            writePegasus(0, {}, frequency);
        }
        return 0;
    }
    if ((isKenwoodFamily(f) || f == 15 || f == 19 || f == 25) && !m_commandedMode.isEmpty() &&
        !onlyFrequency)
        fSetMode(m_commandedMode);
    if (splitUnavailable(rig))
        return 0;
    const QList<CatWrite> writes =
        splitFrequencyCommands(rig, frequency, onlyFrequency, s.SplitOffRequested, s.DualRxOn);
    if (isIcomFamily(f)) {
        server().ReportSplitFrequency(frequency);
        runAcknowledgedSequence(writes, Job::JobSplitStep1);
    } else if (f == 3) {
        m_tickQueue += writes;
    } else if (f == 4 || f == 5) {
        m_tickQueue += writes;
        s.SplitRepeatCount = -1;
    } else {
        writeAll(writes);
    }
    m_splitFrequency = frequency;
    if (!onlyFrequency && !s.SplitOffRequested) {
        s.SplitActive = true;
        server().ReportSplitState(1);
    }
    return 0;
}

QVariant RigCatEngine::endSplitFreq()
{
    TavrixState &s = state();
    const RigContext rig = context();
    const QList<CatWrite> writes = endSplitCommands(rig);
    qint32 written = 0;
    if (rig.family == 18) {
        writePegasus(0, {}, 0);
    } else if (isIcomFamily(rig.family)) {
        runAcknowledgedSequence(writes, Job::JobEndSplit1);
        written = writes.isEmpty() ? 0 : int(writes.first().bytes.size());
    } else if (rig.family == 3) {
        m_tickQueue += writes; // one command per tick, as the rig is paced
    } else {
        for (const CatWrite &w : writes)
            written += writeBytes(w.bytes, w.label);
    }
    s.SplitActive = false;
    server().ReportSplitState(0);
    return written;
}

void RigCatEngine::fSetSplit(const QString &vfo)
{
    const RigContext rig = context();
    if (splitUnavailable(rig))
        return;
    const QList<CatWrite> writes = setSplitCommands(rig, vfo);
    if (isIcomFamily(rig.family))
        runAcknowledgedSequence(writes, Job::JobSplitVfo1);
    else if (rig.family == 3)
        m_tickQueue += writes;
    else
        writeAll(writes);
    if (!writes.isEmpty()) {
        state().SplitActive = vfo == QLatin1String("B");
        server().ReportSplitState(vfo == QLatin1String("B") ? 1 : 0);
    }
}

void RigCatEngine::fSetDual(const QString &onOff)
{
    const RigContext rig = context();
    const bool on = onOff.toLower() != QLatin1String("off");
    state().DualRxOn = on;
    const QList<CatWrite> writes = dualReceiveCommands(rig, on);
    if (rig.family == 10 && !writes.isEmpty())
        setJob(Job::JobPTTAck);
    for (const CatWrite &w : writes) {
        const qint32 n = writeBytes(w.bytes, w.label);
        if (rig.family == 10)
            civPending(n, true, QStringLiteral("Set PTT"));
    }
}

void RigCatEngine::fCopyAtoB()
{
    state().CopyAtoBPending = 0;
    const CatWrite w = copyAtoBCommand(context(), m_subRxModeCommand);
    writeBytes(w.bytes, w.label);
}

qint16 RigCatEngine::setPTT(bool transmit)
{
    const RigContext rig = context();
    trace(QStringLiteral("Setting PTT: ") + boolText(transmit));
    const CatWrite w = pttCommand(rig, transmit, state().CustomPTTCommand.toLatin1());
    if (w.bytes.isEmpty())
        return 1;
    const bool icom = rig.family == 7 || rig.family == 10;
    if (rig.family == 13) {
        // The one-byte answer would break a five-byte reply still awaited;
        // the poll's repeat sends the command once the exchange is over.
        if (state().bRigBusy)
            return 1;
        state().bRigBusy = true;
        setReplyLength(1);
    }
    if (icom || rig.family == 27 || rig.family == 13)
        setJob(Job::JobPTTAck);
    if (rig.family == 27)
        setReplyLength(17);
    const qint32 n = writeBytes(w.bytes, w.label);
    if (icom)
        civPending(n, true, QStringLiteral("Set PTT"));
    return n == 5 ? 0 : 1;
}

qint16 RigCatEngine::setEDSP(qint16 bandwidth, const QString &mode)
{
    const RigContext rig = context();
    if (rig.family != 1)
        return 0;
    const int pitch = (state().CWPitchCode * 3 + 300) / 10;
    QList<QByteArray> commands;
    const QString m = mode.toLower();
    if (m == QLatin1String("rtty")) {
        if (bandwidth == 1)
            commands << bytes({0, 0, 0, 0x40, 0x75});
        else if (bandwidth == 2)
            commands << bytes({0, 0, 0x30, 0x48, 0x75});
    } else if (m == QLatin1String("cw")) {
        if (bandwidth == 1)
            commands << bytes({0, 0, 0, 0x40, 0x75});
        else if (bandwidth == 60)
            commands << bytes({0, 0, pitch, 0x47, 0x75});
        else if (bandwidth == 120)
            commands << bytes({0, 0, pitch, 0x46, 0x75});
        else if (bandwidth == 240)
            commands << bytes({0, 0, pitch, 0x45, 0x75});
    } else if (m == QLatin1String("lpf") || m == QLatin1String("hpf")) {
        if (bandwidth == 1)
            commands << bytes({0, 0, 0, 0x42, 0x75}) << bytes({0, 0, 0x96, 0x41, 0x75})
                     << bytes({0, 0, 0, 0x40, 0x75});
        else if (m == QLatin1String("lpf"))
            commands << bytes({0, 0, 0, 0x42, 0x75}) << bytes({0, 0, bandwidth & 0xFF, 0x41, 0x75});
        else
            commands << bytes({0, 0, 0x96, 0x41, 0x75})
                     << bytes({0, 0, bandwidth & 0xFF, 0x42, 0x75});
    }
    qint32 n = 0;
    for (const QByteArray &c : commands)
        n = writeBytes(c, QStringLiteral("Set EDSP"));
    return qint16(n);
}

qint16 RigCatEngine::SetBandwidth(const QString &bw)
{
    const RigContext rig = context();
    const QString word = bw.toLower();
    if (rig.family == 10 &&
        (rig.model == QLatin1String("IC7800") || rig.model == QLatin1String("IC7700")))
        return 1;
    const QList<CatWrite> writes = bandwidthCommands(rig, word, m_rigModeCode, m_bwChoices);
    qint32 n = 0;
    for (const CatWrite &w : writes)
        n = writeBytes(w.bytes, w.label);
    if (!writes.isEmpty() && isIcomFamily(rig.family)) {
        setJob(Job::JobBandwidthAck);
        civPending(n, true, writes.last().label);
    }
    return qint16(n);
}

qint16 RigCatEngine::SetBandwidthB(const QString &bw)
{
    qint32 n = 0;
    for (const CatWrite &w : bandwidthBCommands(context(), bw, m_rigModeCode))
        n = writeBytes(w.bytes, w.label);
    return qint16(n);
}

void RigCatEngine::GetSignalLevel()
{
    m_sMeterRequest = server().currentRigCell(ColSignalMeter) == QLatin1String("Y") && m_sMeterOn;
}

qint16 RigCatEngine::SetSignalMeterOn(bool meterOn)
{
    trace(meterOn ? QStringLiteral("S-meter has been asked to turn on.")
                  : QStringLiteral("S-meter has been asked to turn off."));
    m_sMeterOn = meterOn;
    return 0;
}

qint16 RigCatEngine::SetBWChoices(const QString &choices)
{
    m_bwChoices = choices;
    trace(QStringLiteral("Set CWnCWwSSBnSSBw preferences to: ") + choices);
    return 0;
}

qint16 RigCatEngine::SetNoRigTimeout(bool bypass)
{
    m_noRigTimeout = bypass;
    trace(QStringLiteral("NoRigTimeout set to: ") + boolText(bypass));
    return 0;
}

qint16 RigCatEngine::SetBWDefaults(const QString &defaults)
{
    m_mode.bwDefaults = defaults;
    trace(QStringLiteral("Set Filter Defaults to: ") + defaults);
    return 0;
}

qint16 RigCatEngine::SetRigRefreshFactor(const QString &factor)
{
    // The number at the start of the text, with a point as separator.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto match = number.match(factor);
    double value = match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0;
    if (!match.hasMatch() || value < 0.3 || value > 10)
        value = 1;
    state().RefreshFactor = value;
    trace(QStringLiteral("Rig refresh factor: ") + factor);
    return 0;
}

qint16 RigCatEngine::SetRigHold(bool)
{
    m_rigHold = false;
    return 0;
}

qint32 RigCatEngine::SendRadioCommand(const QString &command)
{
    const auto decoded = decodeRadioCommand(command);
    if (!decoded) {
        trace(QStringLiteral("Radio command not understood: ") + command);
        return 1;
    }
    m_queuedRadioCommand = *decoded;
    m_radioCommandQueued = true;
    trace(QStringLiteral("Radio command queued: ") + hex(*decoded));
    return 0;
}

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
    Q_EMIT server().RigStatusAfterInit(true);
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
        resetRigJob();
        state().RigInitDone = false;
        Q_EMIT server().RigStatus(QStringLiteral("Radio connection lost"));
        Q_EMIT server().RigStatusAfterInit(false);
        Q_EMIT server().RigFault(2);
    }
    if (!m_reconnectTimer.isActive())
        m_reconnectTimer.start();
}

// Serial port faults.

void RigCatEngine::onSerialError()
{
    QSerialPort &port = server().hiddenWindow().rigPort;
    const auto error = port.error();
    if (error == QSerialPort::NoError)
        return;
    trace(QStringLiteral("Communications error: %1 ").arg(int(error)) + port.errorString());
    if (error != QSerialPort::ResourceError || !port.isOpen())
        return;
    // The device went away (a USB adapter unplugged): close, report, and try
    // again on the poll's ticks.
    port.close();
    resetRigJob();
    m_portLost = true;
    m_sincePortTry.start();
    state().RigInitDone = false;
    trace(QStringLiteral("Rig port lost: ") + port.portName());
    Q_EMIT server().RigStatus(QStringLiteral("Rig port lost"));
    Q_EMIT server().RigStatusAfterInit(false);
    server().ReportRigFault(2);
}

void RigCatEngine::tryReopenPort()
{
    if (m_sincePortTry.isValid() && m_sincePortTry.elapsed() < RetryMs)
        return;
    m_sincePortTry.start();
    QSerialPort &port = server().hiddenWindow().rigPort;
    if (port.portName().isEmpty() || !QFileInfo::exists(port.portName()))
        return;
    if (!port.open(QIODevice::ReadWrite))
        return;
    m_portLost = false;
    trace(QStringLiteral("Rig port open again: ") + port.portName());
    Q_EMIT server().RigStatusAfterInit(true);
    state().RigInitDone = false;
    initRig(state().RigFamily);
}

void RigCatEngine::onReceiveTimeout()
{
    TavrixState &s = state();
    if (s.RigPortName.toLower().contains(QLatin1String("remote ip")))
        return;
    if (!s.bRigBusy || m_replySinceWrite)
        return;
    trace(QStringLiteral("Connection to ") + server().currentRigCell(ColModel) +
          QStringLiteral(" timed out, data not received from radio"));
    if (!m_noRigTimeout)
        server().ReportRigFault(2);
    resetRigJob();
    if (m_noRigTimeout)
        s.RigSerialOn = true;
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
    m_readSplitFrequency = p.splitFrequency;
    if (p.splitFrequency > 0) {
        server().ReportSplitFrequency(p.splitFrequency);
        if (s.LastSplitState != 1) {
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
    if (s.TenTecControlPath.isEmpty() || !folder.exists()) {
        trace(QStringLiteral("Pegasus folder not found: ") + s.TenTecControlPath);
        return;
    }
    if (frequency > 0)
        m_pegasusFrequency = frequency;
    if (!mode.isEmpty())
        m_pegasusMode = mode;
    if (splitFrequency > 0)
        m_pegasusSplit = splitFrequency;
    const QString text =
        pegasusRequestText(m_pegasusFrequency, m_pegasusMode, m_pegasusSplit, s.SplitActive);
    if (text.isEmpty())
        return;
    // The control program's own state file is never written.
    QSaveFile file(folder.filePath(QLatin1String(PegasusRequestFile)));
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
    if (!server().stationLinks().writeParallelByte(port, value))
        trace(QStringLiteral("Parallel port write failed: ") + port);
}

void RigCatEngine::keypadTick()
{
    TavrixState &s = state();
    static const QString keys = QStringLiteral("1234567890.!");
    static const quint8 codes[] = {17, 33, 65, 18, 34, 66, 20, 36, 68, 40, 24, 0};
    QTimer &timer = server().hiddenWindow().kwm380Timer;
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

} // namespace cat
} // namespace tavrix
