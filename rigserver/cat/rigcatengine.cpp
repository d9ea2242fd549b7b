/*
 * Drives one radio over the serial port or a TCP socket. An idle poll tick sends a waiting request
 * or, with none, asks for the frequency; the framer cuts what comes back into replies, each goes
 * to the job waiting for it, and that job's handler reports the values and lets the protocol name
 * the next query. bRigBusy is set while an exchange runs and makes further ticks count misses
 * instead of sending. Settings that need confirmation run as a sequence, one step per answer.
 * initRig must come first, as it sets up the framer and the start-up job. Requests and results sit
 * in the state shared with the server.
 */
#include "rigserver/cat/rigcatengine.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSettings>
#include <QTcpSocket>
#include <QTime>
#include <utility>

#include "rigserver/cat/catcw.h"
#include "rigserver/cat/replyparsers.h"
#include "rigserver/cat/textcommandport.h"
#include "rigserver/cat/tracetext.h"

namespace tavrix {

// The engine keeps using `server` after this call, its port and timers included, so the host has
// to outlive the engine returned here.
std::unique_ptr<CatEngine> makeCatEngine(cat::CatHost &server)
{
    return std::make_unique<cat::RigCatEngine>(server);
}

namespace cat {

namespace {

// A CI-V acknowledgement is FE FE E0 addr code FD: exactly six bytes with the code at index 4, FB
// for OK and FA for refused. The cast matters where char is signed, since FB would then read as -5
// and never equal 0xFB.
bool isIcomAck(const QByteArray &frame)
{
    return frame.size() == 6 && (quint8(frame[4]) == 0xFB || quint8(frame[4]) == 0xFA);
}

// Lists the jobs that a CI-V radio answers with an acknowledgement instead of data. route()
// compares this with the kind of frame that arrived, so a new setting job left out of the list
// would never receive its OK and would be offered data frames instead.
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

// The job whose reply a poll stage's query awaits.
Job jobOf(PollStage stage)
{
    // End and SMeter both fall to the default. The callers here deal with End before they ask, so
    // the signal job is not picked for it by mistake.
    switch (stage) {
    case PollStage::Frequency:
        return Job::JobFreq;
    case PollStage::Status:
        return Job::JobStatus;
    case PollStage::SplitStatus:
        return Job::JobSplitStatus;
    case PollStage::Mode:
        return Job::JobMode;
    case PollStage::CWBuffer:
        return Job::JobCWBuffer;
    default:
        return Job::JobSMeter;
    }
}

} // namespace

// Wires the host's serial port and timers and the engine's own socket to the handlers. The engine
// has no QObject parent, as the unique_ptr from makeCatEngine owns it; the socket and the text
// port are its children.
RigCatEngine::RigCatEngine(CatHost &server) : QObject(nullptr), CatEngine(server)
{
    connect(&server.rigPort(), &QSerialPort::readyRead, this, &RigCatEngine::onSerialData);
    connect(&server.rigPort(), &QSerialPort::errorOccurred, this, &RigCatEngine::onSerialError);
    connect(&server.keypadTimer(), &QTimer::timeout, this, &RigCatEngine::keypadTick);
    server.keypadTimer().setInterval(40);

    // While this timer runs, writeBytes queues commands instead of sending them, and endHold lets
    // them go. Precise, because a coarse Qt timer may be off by some five percent.
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(ClearHoldMs);
    m_holdTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_holdTimer, &QTimer::timeout, this, &RigCatEngine::endHold);
    m_receiveTimer.setSingleShot(true);
    connect(&m_receiveTimer, &QTimer::timeout, this, &RigCatEngine::onReceiveTimeout);
    m_reconnectTimer.setInterval(RetryMs);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        // The timer repeats until the port name stops being a remote one, so after a change to a
        // serial port it ends itself at its next tick.
        if (!state().RigPortName.toLower().contains(QLatin1String("remote ip"))) {
            m_reconnectTimer.stop();
            return;
        }
        // A live connection is left alone, and without a host there is nothing to dial; the timer
        // keeps running in both cases.
        if (m_socketConnected || m_socketHost.isEmpty())
            return;
        trace(QStringLiteral("Radio socket connecting again to ") + m_socketHost);
        // Drops an attempt that is still under way, since a socket that is not idle does not
        // accept a new connectToHost.
        m_socket->abort();
        m_socket->connectToHost(m_socketHost, m_socketPort);
    });

    m_socket = new QTcpSocket(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::connected, this, &RigCatEngine::onSocketConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        // Reads until nothing is left, in pieces of at most 1024 bytes. A reply cut in two by the
        // piece size is joined again by the framer, which keeps the unfinished part.
        while (m_socket->bytesAvailable() > 0) {
            const QByteArray data = m_socket->read(1024);
            if (data.isEmpty())
                break;
            receiveBytes(data);
        }
    });
    // A close by the far end makes Qt emit both an error and disconnected, so onSocketLost can run
    // twice for a single loss.
    connect(m_socket, &QTcpSocket::disconnected, this,
            [this] { onSocketLost(QStringLiteral("closed by the radio")); });
    connect(m_socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError) { onSocketLost(m_socket->errorString()); });

    m_textPort = new TextCommandPort([this](qint32 frequency) { fSetFreq(frequency); }, this);
    // The text port listens only when the operator has configured it.
    const QString file = server.settingsFile();
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QSettings settings(file, QSettings::IniFormat);
        // 0 stands for not configured. The range is tested as an int before the cast, because
        // 65536 would become 0 in a quint16, and listening on 0 means any free port.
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
    // Has to come before abort(), which emits disconnected on an open socket and would run
    // onSocketLost.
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

// Asked before traces that are costly to build, such as the hex text of each reply. trace() itself
// does not ask.
bool RigCatEngine::tracing()
{
    return server().traceOn();
}

// Built from the state on each call, so a changed family or CI-V address counts from the next call
// on. The address is cut to its low byte, the size it has in a frame. The const_cast is there
// because server() is not const.
RigContext RigCatEngine::context() const
{
    auto &self = const_cast<RigCatEngine &>(*this);
    const TavrixState &s = self.server().state();
    return RigContext{s.RigFamily, self.server().currentRig(), quint8(s.CIVAddress)};
}

const CatProtocol &RigCatEngine::protocol() const
{
    auto &self = const_cast<RigCatEngine &>(*this);
    return protocolOfFamily(self.server().state().RigFamily);
}

// Decided by the protocol's framing and not by the model or its maker. On such a bus replies are
// matched by kind and settings are checked for OK.
bool RigCatEngine::onCivBus() const
{
    return protocol().traits().framing == ReplyFraming::Civ;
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
    // The way out for commands to the radio here. The result counts bytes for the serial port
    // only: an empty command, a socket write and a failed write all return 0, so 0 alone does not
    // tell that something failed. A command held back returns its full size although nothing has
    // left yet.
    TavrixState &s = state();
    const auto traceCommand = [&] {
        if (!tracing())
            return;
        trace(label + QLatin1Char(' ') + hex(bytes) + QStringLiteral(" to ") + s.RigPortName);
        trace(QStringLiteral("To radio: ") +
              QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000.0) +
              QLatin1Char(' ') + latin(bytes));
    };
    // An empty command is traced and goes nowhere.
    if (bytes.isEmpty()) {
        traceCommand();
        return 0;
    }
    if (m_holdTimer.isActive()) {
        // Goes out when the hold after a CW clear ends, in order.
        m_heldWrites << CatWrite{bytes, label};
        trace(label + QStringLiteral(" waits for the end of the CW clear"));
        return qint32(bytes.size());
    }
    traceCommand();
    // receiveBytes compares this counter before and after a handler to learn whether a new
    // question went out. It rises even when the port then fails, but not for a command that is
    // held, which counts when it is really sent.
    ++m_writes;
    if (s.RigPortName.toLower().contains(QLatin1String("remote ip"))) {
        // Bytes for a socket that is down are dropped, not kept for later. This path leaves before
        // the receive timer below is started.
        if (m_socketConnected) {
            m_socket->write(bytes);
            trace(QStringLiteral("Rig IP wrote ") + hex(bytes));
        }
        return 0;
    }
    QSerialPort &port = server().rigPort();
    // A closed port takes the value of a failed write, so both end in the same traces.
    const qint64 written = port.isOpen() ? port.write(bytes) : -1;
    if (written > 0) {
        if (tracing())
            trace(QStringLiteral("Rig port wrote %1 characters for ").arg(written) + label);
    } else {
        trace(QStringLiteral("Rig port Write failed, no characters written for ") + label);
        trace(QStringLiteral("xRigPort reports: %1").arg(int(port.error())));
        if (port.error() != QSerialPort::NoError)
            trace(QStringLiteral("xRigPort error: ") + port.errorString());
    }
    // Sent or not, an answer the caller awaits and never gets ends in the
    // receive time-out, not in a rig that stays busy.
    m_replySinceWrite = false;
    m_sinceWrite.start();
    // Starting a running timer sets it back, so the 2000 ms count from the latest write and not
    // from the first of a series.
    m_receiveTimer.start(2000);
    return written > 0 ? qint32(written) : 0;
}

// Latin-1 keeps characters 0 to 255 as the same byte values, so a command with binary bytes in its
// text passes unchanged. Characters beyond that range become question marks.
qint32 RigCatEngine::writeRigCommand(const QString &command, const QString &label)
{
    return writeBytes(command.toLatin1(), label);
}

void RigCatEngine::writeAll(const QList<CatWrite> &writes)
{
    for (const CatWrite &w : writes)
        writeBytes(w.bytes, w.label);
}

// The list is emptied before the loop, as writeBytes may append to it. The single-shot timer has
// already gone inactive when its timeout arrives; were it still active, every command would be
// queued again instead of sent.
void RigCatEngine::endHold()
{
    const QList<CatWrite> held = std::exchange(m_heldWrites, {});
    writeAll(held);
}

// Keeps the state's copy and the framer's own length equal. Length 0 also has a meaning for
// route(): only then does a radio with named replies have them routed by prefix.
void RigCatEngine::setReplyLength(int length)
{
    state().ExpectedReplyLength = qint16(length);
    m_framer.setExpectedLength(length);
}

// Remembers what the next CI-V frame answers. `checkStatus` is true after a setting, whose reply
// must be an OK, and false after a query, whose data passes unchecked. The label names the command
// in the traces, so this is called right after each write.
void RigCatEngine::civPending(qint32 written, bool checkStatus, const QString &label)
{
    m_writtenCount = written;
    m_bCheckStatus = checkStatus;
    m_statusSource = label;
}

// Forgets everything that waits for an answer: job flags, the running sequence, a pending copy,
// unread input and the receive timer. Parked frequencies, queued tick steps and held writes stay.
// A caller that wants to undo a half-done sequence must call unansweredSequence() first, because
// its steps are gone afterwards.
void RigCatEngine::resetRigJob()
{
    TavrixState &s = state();
    m_jobs.fill(0);
    s.PendingJob.clear();
    s.CopyAtoBPending = 0;
    m_sequence.clear();
    m_sequenceStep = {};
    m_sequenceTurnsSplitOn = m_switchAfterSplitFrequency = m_switchTurnsSplitOn = false;
    discardRigInput();
    s.bRigBusy = false;
    m_receiveTimer.stop();
}

// What the radio sent and nobody has read yet, down to the port's own
// buffer: late bytes must not join the answer to the next question.
void RigCatEngine::discardRigInput()
{
    m_framer.clear();
    QSerialPort &port = server().rigPort();
    // clear() on a closed port raises a not-open error, which would be delivered to onSerialError.
    if (port.isOpen())
        port.clear(QSerialPort::Input);
    state().RxBuffer.clear();
}

// A slow poll given by the protocol wins over the baud rate, and 1200 baud gets 750 ms instead of
// 300. With a factor of 1.5 the usual 300 becomes 450; 750 times 0.75 is 562.5 and rounds to the
// even 562. start() also restarts a running timer, so the next tick is a full interval away.
void RigCatEngine::SetPollInterval()
{
    TavrixState &s = state();
    int base = 300;
    if (const int slow = protocol().traits().slowPollMs; slow > 0)
        base = slow;
    else if (server().currentRig().baudRate == 1200)
        base = 750;
    QTimer &timer = server().pollTimer();
    timer.setInterval(int(std::nearbyint(base * s.RefreshFactor))); // halves to even
    timer.start();
}

// The clients get the same news in the order, and with or without the plain status, that the
// start-up plan asks for. Every case ends by starting the poll timer, so polling begins with the
// ready report.
void RigCatEngine::reportRigReady(ReadyReport report)
{
    switch (report) {
    case ReadyReport::StatusFirst:
        server().raiseRigStatus(QStringLiteral("0"));
        server().raiseRigStatusAfterInit(true);
        server().ReportRigFault(0);
        break;
    case ReadyReport::FaultFirst:
        server().ReportRigFault(0);
        server().raiseRigStatus(QStringLiteral("0"));
        server().raiseRigStatusAfterInit(true);
        break;
    case ReadyReport::FaultWithoutStatus:
        server().ReportRigFault(0);
        server().raiseRigStatusAfterInit(true);
        break;
    }
    SetPollInterval();
}

// Start-up.

qint32 RigCatEngine::initRig(int)
{
    // Prepares the framer, resets what was known of the radio, marks the start-up job when an
    // answer is expected and then writes the commands of the plan. With an awaited answer the
    // start is finished later by AfterInitRead0. The plan depends on whether an earlier start
    // succeeded, through RigInitDone.
    TavrixState &s = state();
    const RigContext rig = context();
    const CatTraits &t = rig.protocol().traits();
    const bool civ = t.framing == ReplyFraming::Civ;
    const InitPlan plan = initSequence(rig, s.RigInitDone);
    // Set before the first write, so that the first answer is already cut with the right
    // terminator and address. Radios off the CI-V bus get address 0.
    m_framer.setTerminator(plan.terminator);
    m_framer.setCivAddress(civ ? rig.civAddress : 0);
    m_framer.setTextLines(t.framing == ReplyFraming::Text);
    s.ReplyTerminator = latin(plan.terminator);
    if (civ) {
        s.CIVPreamble = latin(rig.civHeader());
        s.CIVReplyOK = latin(rig.civOk());
        s.CIVReplyNG = latin(rig.civNg());
    }
    // A start on an open port, the program's own after a loss included.
    if (server().rigPort().isOpen())
        m_portLost = false;
    // A transmit asked for before this start is not keyed now, maybe long
    // after; a receive still goes out.
    if (s.PTTPending > 0 && s.PTTRequest != 1) {
        s.PTTPending = 0;
        trace(QStringLiteral("Transmit asked before the rig start dropped"));
    }
    // -1 matches no split state, so the first one read after a start is reported whatever it is.
    // Clearing the mode name below has the same purpose for CW: a radio already in CW counts as
    // having just entered it, and its pitch is asked.
    m_rigSplitState = -1;
    m_lastRigMode.clear();
    m_unreadableCount = 0;
    m_unreadableReported = false;
    m_cwPitchDue = false;
    if (t.clearsControlPortAtInit)
        writeControlPort(0);
    if (plan.awaitsReply) {
        // Busy flag, reply length and job are in place before the writes below, so that a quick
        // answer finds its job and a poll tick does not cut in.
        s.bRigBusy = true;
        setReplyLength(plan.replyLength);
        setJob(Job::JobInit);
        if (t.initWaitTrace)
            trace(QString::fromLatin1(t.initWaitTrace));
    }
    QSerialPort &port = server().rigPort();
    for (const CatWrite &w : plan.writes) {
        // Some commands may go only after the earlier ones have left the port. This blocks for up
        // to a second, and a closed port skips it.
        if (w.waitBefore && port.isOpen())
            port.waitForBytesWritten(1000);
        const qint32 n = writeBytes(w.bytes, w.label);
        // Called for every write, so after several commands the values of the last one stand.
        if (civ)
            civPending(n, true, QStringLiteral("fInitRig"));
    }
    if (plan.serialOnAtOnce)
        s.RigSerialOn = true;
    // Only a radio that is ready at once gets its fault cleared and its polling started here. One
    // that needs no port merely has its status raised.
    if (plan.readyAtOnce)
        reportRigReady(plan.readyReport);
    else if (t.readyWithoutPort)
        server().raiseRigStatusAfterInit(true);
    return plan.result;
}

// Judges the answer to the start-up query in the way the protocol asks for. RigInitDone is set
// where the radio proved itself and is not cleared on a failure. The poll timer is not touched
// here; both callers start it right afterwards, also when the check failed.
void RigCatEngine::AfterInitRead0(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const CatTraits &t = rig.protocol().traits();
    trace(QStringLiteral("Got Init0: ") + hex(reply));
    auto testMessage = [&](bool ok) {
        trace(
            QStringLiteral("Test for ") + rig.model() +
            (ok ? QStringLiteral(" connection succeeded") : QStringLiteral(" connection failed")));
    };
    switch (t.initCheck) {
    case InitCheck::StatusEcho:
        // An empty answer is passed on as "0" and anything else as "1". This check leaves
        // RigInitDone alone.
        server().raiseRigStatus(reply.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        s.bRigBusy = false;
        break;
    case InitCheck::Identity: {
        if (const QString found = rig.protocol().identityTrace(rig); !found.isEmpty())
            trace(found);
        // The wrong radio is reported as fault 1, but the busy flag still falls below, so polling
        // can go on.
        const bool ok = identifiesRig(rig, reply);
        testMessage(ok);
        server().ReportRigFault(ok ? 0 : 1);
        if (ok)
            s.RigInitDone = true;
        if (t.initStatusToClient)
            server().raiseRigStatus(latin(reply.left(3)));
        s.bRigBusy = false;
        break;
    }
    case InitCheck::AnyAnswer:
        // These radios answer their start-up query in several ways; any
        // answer counts.
        testMessage(identifiesRig(rig, reply));
        server().ReportRigFault(0);
        s.RigInitDone = true;
        s.bRigBusy = false;
        break;
    case InitCheck::CivOk: {
        // A refusal is forgiven when the operator has turned the time-out off: the fault is
        // cleared and the start counts as done. RigSerialOn is still set by a real OK only.
        const bool passed = icomStatusCheck(reply, m_bCheckStatus);
        testMessage(passed);
        if (passed || m_noRigTimeout) {
            server().ReportRigFault(0);
            s.RigInitDone = true;
            if (passed) {
                trace(QStringLiteral("Sent rig OK, err: "));
                trace(QStringLiteral("RigOn set to true in AfterInitRead0"));
                s.RigSerialOn = true;
            }
        } else {
            server().ReportRigFault(1);
        }
        s.bRigBusy = false;
        break;
    }
    case InitCheck::None:
        break;
    }
    server().raiseRigChanged();
}

// The answer shows that the radio is alive, so polling starts over whether it transmits or
// receives. An unreadable answer changes nothing: the busy flag stays and the miss count runs on
// towards recovery.
void RigCatEngine::AfterCheckTransmitRead(const QByteArray &reply)
{
    const RigContext rig = context();
    trace(QStringLiteral("Got CheckTransmit0: ") + hex(reply));
    if (const auto transmitting = rig.protocol().transmitTestAnswer(reply)) {
        trace(QStringLiteral("Test for ") + rig.model() + QStringLiteral(" Transmit succeeded"));
        trace(*transmitting ? QStringLiteral("Rig is in Transmit mode")
                            : QStringLiteral("Rig is in Receive mode"));
        resetRigJob();
    } else {
        trace(QStringLiteral("Test for ") + rig.model() + QStringLiteral(" Transmit failed"));
    }
}

// Intake and dispatcher.

void RigCatEngine::onSerialData()
{
    QSerialPort &port = server().rigPort();
    // Always drained, also while the intake is off.
    const QByteArray data = port.readAll();
    if (!data.isEmpty())
        receiveBytes(data);
}

// Feeds the framer and hands out complete replies one by one. Events raised meanwhile are held, so
// that the values of one exchange reach the clients together.
void RigCatEngine::receiveBytes(const QByteArray &data)
{
    TavrixState &s = state();
    if (!s.ReceiveEnabled)
        return;
    // Only the two dropping cases are traced; whatever was kept is handled by the loop below,
    // which finds nothing when no reply is complete yet.
    switch (m_framer.append(data)) {
    case ReplyFramer::Intake::Overflowed:
        trace(QStringLiteral("Incoming data without a reply end dropped"));
        break;
    case ReplyFramer::Intake::ShortDropped:
        trace(QStringLiteral("Short incoming text: ") + latin(data));
        break;
    case ReplyFramer::Intake::Kept:
        break;
    }
    server().holdEvents();
    while (auto reply = m_framer.next()) {
        s.RxBuffer = latin(m_framer.pending());
        // If the handler wrote nothing, the loop takes the next reply. If it asked something, for
        // example the mode after a frequency answer, bytes already queued behind that answer
        // cannot belong to the new question.
        const quint64 writes = m_writes;
        route(*reply);
        // What came behind the reply was sent before the question its
        // handler just asked: it is no answer to it.
        if (m_writes != writes) {
            if (!m_framer.pending().isEmpty()) {
                trace(QStringLiteral("Incoming data behind the reply dropped: ") +
                      hex(m_framer.pending()));
                m_framer.clear();
            }
            break;
        }
    }
    server().stopHoldingEvents();
    // In the middle of an exchange the events stay held for the replies still to come; pollTick
    // sends what an unfinished exchange leaves behind.
    if (!s.bRigBusy)
        server().sendHeldEvents();
    s.RxBuffer = latin(m_framer.pending());
}

// Finds the waiting job for one reply. Radios with named replies go by prefix, but only while no
// fixed reply length is set; all others go to the first flagged job in the order of the Job enum.
void RigCatEngine::route(const ReplyFramer::Reply &reply)
{
    TavrixState &s = state();
    // Set for any reply, also a collision or one that no job wants: it records that the radio
    // spoke after the last write.
    m_replySinceWrite = true;
    if (protocol().traits().routesByPrefix && m_framer.expectedLength() == 0) {
        routeByPrefix(reply.bytes);
        return;
    }
    if (protocol().traits().framing == ReplyFraming::Civ)
        trace(QStringLiteral("Icom sent: ") + hex(reply.bytes));
    // The exchange is given up without a handler, and the next idle tick starts again.
    if (reply.collision) {
        trace(QStringLiteral("CI-V collision, exchange ended"));
        s.bRigBusy = false;
        return;
    }
    const QByteArray &r = reply.bytes;
    // An error answer is only traced here. It still goes to the waiting job, whose parser decides
    // what to make of it.
    if (r.contains("?;"))
        trace(QStringLiteral("Error response: ?;"));
    else if (r.contains("Z!"))
        trace(QStringLiteral("Error response: ") + latin(r));
    s.ReplyBuffer = latin(r);
    if (tracing()) {
        trace(QStringLiteral("Incoming Data: ") + hex(r) + QStringLiteral(" for JobID ") +
              QString::number(jobFlag(Job::JobInit)));
        trace(QStringLiteral("Incoming Data ASCII: ") + latin(r) + QStringLiteral(" of length ") +
              QString::number(r.size()));
    }
    // Any answer ends the run of silent ticks that busyTick counts before it gives the radio up.
    m_reissueCount = 0;
    // On a CI-V bus an acknowledgement answers a setting and a data frame a
    // query; each goes to the first job of its kind.
    const bool icom = onCivBus();
    const bool ack = icom && isIcomAck(r);
    // One reply serves one job. With JobFreq and JobPTTAck both waiting on a CI-V bus, an FB frame
    // goes to the PTT job and the frequency job keeps waiting for its data frame.
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs[i] != 1)
            continue;
        const Job job = Job(i);
        // A radio without the pitch query refuses it with an NG frame.
        if (icom && isAckJob(job) != ack && job != Job::JobCWPitch)
            continue;
        // Cleared before the handler runs, since a handler may flag the same job again: each step
        // of a sequence does so for the next one.
        m_jobs[i] = 0;
        // A reading passes the check whatever it holds; the check traces it.
        if (icom && !ack && !icomStatusCheck(r, m_bCheckStatus)) {
            s.bRigBusy = false;
            return;
        }
        callHandler(job, r);
        return;
    }
    // Reached by replies nobody asked for, or by a frame of a kind that no flagged job expects.
    trace(QStringLiteral("No waiting routines."));
}

// Radios whose replies name their query: each reply goes to the handler of
// its stage, whatever was asked last.
void RigCatEngine::routeByPrefix(const QByteArray &r)
{
    TavrixState &s = state();
    s.ReplyBuffer = latin(r);
    trace(QStringLiteral("Incoming Data: ") + hex(r));
    m_reissueCount = 0;
    // A prefix the protocol does not know is ignored and leaves all jobs waiting.
    const std::optional<PollStage> stage = protocol().stageOfReply(r);
    if (!stage)
        return;
    // The protocol uses End for an error answer. Everything waiting is dropped, and the next idle
    // tick begins with the frequency.
    if (*stage == PollStage::End) {
        trace(QStringLiteral("Error response: ") + latin(r));
        s.ReplyBuffer.clear();
        trace(QStringLiteral("Resetting Polling"));
        resetRigJob();
        return;
    }
    // busyTick repeats the handler of this stage when the query after it stays unanswered, so it
    // must be noted before the handler sends that query.
    m_answeredStage = *stage;
    // The start-up query asks for the mode too.
    if (*stage == PollStage::Mode && jobFlag(Job::JobInit) >= 1) {
        // A mode answer during the start-up completes it and is not reported as a mode; the first
        // poll reads the mode again.
        m_jobs[size_t(Job::JobInit)] = 0;
        AfterInitRead0(r);
        SetPollInterval();
        return;
    }
    const Job job = jobOf(*stage);
    // Cleared whether or not the job was waiting, as these radios may answer in another order than
    // they were asked.
    m_jobs[size_t(job)] = 0;
    readReply(job, r);
}

// Runs the reader of a job that reads a value; false tells callHandler that the job is a setting
// or the start-up. busyTick also calls it with an empty reply to send a stage's follow-up query
// again, so the readers must cope with no bytes.
bool RigCatEngine::readReply(Job job, const QByteArray &r)
{
    using Reader = void (RigCatEngine::*)(const QByteArray &);
    static constexpr std::pair<Job, Reader> Readers[] = {
        {Job::JobCheckTransmit, &RigCatEngine::AfterCheckTransmitRead},
        {Job::JobFreq, &RigCatEngine::ParseFrequencyReply},
        {Job::JobStatus, &RigCatEngine::AfterStatusRead},
        {Job::JobSplitStatus, &RigCatEngine::AfterSplitStatusRead},
        {Job::JobMode, &RigCatEngine::AfterModeRead},
        {Job::JobSMeter, &RigCatEngine::ParseSMeterReply},
        {Job::JobCWPitch, &RigCatEngine::ParseCWPitchReply},
        {Job::JobCWBuffer, &RigCatEngine::ParseCWBufferReply},
    };
    for (const auto &[readBy, reader] : Readers) {
        if (readBy == job) {
            (this->*reader)(r);
            return true;
        }
    }
    return false;
}

// Readings go first. What remains are the start-up, buffered CW, split steps and plain
// acknowledgements; a new job without a case of its own ends in onAcknowledgement.
void RigCatEngine::callHandler(Job job, const QByteArray &r)
{
    if (readReply(job, r))
        return;
    switch (job) {
    case Job::JobInit:
        AfterInitRead0(r);
        SetPollInterval();
        break;
    case Job::JobCATCWBuffer:
        // The answer about the radio's CW buffer is the pace for the next piece of text, so an
        // empty answer sends nothing.
        if (!r.isEmpty()) {
            trace(QStringLiteral("K3 CW: ") + latin(r));
            SendK3CWChunk();
        }
        break;
    case Job::JobSplitStep1:
    case Job::JobSplitSwitch1:
        // The same two jobs serve two kinds of split. Radios that answer the frequency and then
        // need a switch have their own handlers; for the others each answer is a step of the
        // acknowledged sequence.
        if (protocol().traits().splitDelivery == SplitDelivery::AnsweredThenSwitch) {
            if (job == Job::JobSplitStep1)
                splitFrequencyAnswered(r);
            else
                splitSwitchAnswered(r);
            break;
        }
        onSequenceStep(job, r);
        break;
    case Job::JobEndSplit1:
    case Job::JobSplitVfo1:
        onSequenceStep(job, r);
        break;
    default:
        onAcknowledgement(job, r);
        break;
    }
}

// The CI-V check of a reply, traced: an acknowledgement must be the rig's OK
// frame; a data reply passes whatever it holds.
bool RigCatEngine::icomStatusCheck(const QByteArray &reply, bool checkStatus)
{
    trace(QStringLiteral("Icom status check: offset=0; checkstatus= ") + boolText(checkStatus) +
          QStringLiteral("; source=") + m_statusSource);
    // A query is answered with data, not with OK, so there is nothing to compare. The source label
    // in the trace is the one set last by civPending.
    if (!checkStatus) {
        trace(QStringLiteral("Icom status check (checkstatus = False) read ") + hex(reply));
        return true;
    }
    trace(QStringLiteral("Icom status check read ") + hex(reply));
    const bool ok = checkIcomStatus(context(), reply, true);
    trace(QStringLiteral("Icom status check returns ") +
          (ok ? QStringLiteral("TRUE (OK)") : QStringLiteral("FALSE (not OK)")));
    return ok;
}

// Takes the answers to settings that stand alone, outside a sequence. A refusal is traced and not
// repeated; the next poll reads what the radio really has.
void RigCatEngine::onAcknowledgement(Job job, const QByteArray &r)
{
    const RigContext rig = context();
    const CatProtocol &p = rig.protocol();
    const CatTraits &t = p.traits();
    if (t.framing == ReplyFraming::Civ) {
        const bool ok = icomStatusCheck(r, true);
        if (!ok) {
            if (job == Job::JobSetFreqAck)
                trace(QStringLiteral("Icom Set Freq error"));
            else if (job == Job::JobPTTAck)
                trace(QStringLiteral("Icom set PTT failed"));
            else if (job == Job::JobDataMode1)
                trace(QStringLiteral("Icom set mode failed"));
            else if (job == Job::JobDataMode2)
                trace(QStringLiteral("Icom set lsb-d1 failed."));
        }
        if (job == Job::JobDataMode1) {
            // The mode this confirmation answers, not one read since.
            const QByteArray data = p.dataModeCommand(rig, m_commandedMode);
            // The data mode goes out after the mode's own answer, so the two settings do not share
            // one acknowledgement. Its answer returns here as JobDataMode2, which starts nothing
            // more. An empty command means the mode has no data step.
            if (!data.isEmpty()) {
                setJob(Job::JobDataMode2);
                const qint32 n = writeBytes(data, QStringLiteral("lsb-d1 mode set"));
                civPending(n, true, QStringLiteral("lsb-d1 mode set"));
            }
        }
    } else if (t.pttAnswerEndsBusy && job == Job::JobPTTAck) {
        state().bRigBusy = false;
    } else if (t.badAnswerTrace && !p.acceptsAnswer(r)) {
        // Named after the job the answer belongs to: the pending label is
        // kept for CI-V radios only.
        const QString what = job == Job::JobSetFreqAck  ? QStringLiteral("set freq")
                             : job == Job::JobPTTAck    ? QStringLiteral("set PTT")
                             : job == Job::JobDataMode1 ? QStringLiteral("set mode")
                                                        : m_statusSource;
        trace(QString::fromLatin1(t.badAnswerTrace) + what + QStringLiteral(": ") + latin(r));
    }
}

// Starts a list of settings that go out one by one, each after the answer to the one before. The
// empty reply passed on tells onSequenceStep that this is the start. Whether split was on is noted
// now, because a refused or unanswered sequence must not switch off a split the radio had before.
// An empty list ends at once.
void RigCatEngine::runAcknowledgedSequence(const QList<CatWrite> &writes, Job job)
{
    m_sequence = writes;
    m_sequenceJob = job;
    m_sequenceMoved = false;
    m_sequenceSplitWasOn = state().SplitActive;
    onSequenceStep(job, {});
}

// With steps A, B and C, the OK for A sends B and the OK for B sends C; the OK for C ends the
// sequence and clears the busy flag. If B is refused, C is dropped unless it belongs to the steps
// that put the radio back.
void RigCatEngine::onSequenceStep(Job job, const QByteArray &r)
{
    TavrixState &s = state();
    const bool answered = !r.isEmpty();
    // Only CI-V has a refusal here. On other radios any answer with bytes counts as accepted.
    const bool refused = answered && onCivBus() && !icomStatusCheck(r, true);
    if (refused) {
        trace(m_sequenceStep.refusal.isEmpty() ? QStringLiteral("Icom refused ") + m_statusSource +
                                                     QStringLiteral(", sequence ended")
                                               : m_sequenceStep.refusal);
        // The rest is dropped, but what the radio took is put back.
        m_sequence = StepsPuttingBack(m_sequence, m_sequenceMoved);
        // A split the radio refused is not on; one it had before stays.
        if (std::exchange(m_sequenceTurnsSplitOn, false) && !m_sequenceSplitWasOn) {
            s.SplitActive = false;
            server().ReportSplitState(0);
        }
    } else if (answered) {
        // Records whether the radio now stands away from where it began: an accepted ordinary step
        // sets it, and an accepted put-back step clears it.
        m_sequenceMoved = m_sequenceStep.putBack == PutBack::No;
    }
    if (m_sequence.isEmpty()) {
        m_sequenceStep = {};
        s.bRigBusy = false;
        // Split is reported as on only now, after the last answer. exchange() clears the wish, so
        // the next sequence does not inherit it.
        if (std::exchange(m_sequenceTurnsSplitOn, false)) {
            s.SplitActive = true;
            server().ReportSplitState(1);
        }
        return;
    }
    // The step leaves the list but stays in m_sequenceStep, where its refusal text, its put-back
    // kind and, on silence, its bytes are looked up.
    m_sequenceStep = m_sequence.takeFirst();
    s.bRigBusy = true;
    setJob(job);
    civPending(writeBytes(m_sequenceStep.bytes, m_sequenceStep.label), true, m_sequenceStep.label);
}

// The radio went silent inside a sequence, which the watchdog's reset ends:
// what the radio took is put back once the reset is done, and a split it did
// not confirm is off. A toggle whose own answer is missing is not sent again,
// as the radio may have taken it.
RigCatEngine::UnansweredSequence RigCatEngine::unansweredSequence(bool stepSent) const
{
    UnansweredSequence left;
    left.step = m_sequenceStep;
    left.job = m_sequenceJob;
    // A split that was on before the sequence is not to be reported off when the radio falls
    // silent.
    left.splitWanted = m_sequenceTurnsSplitOn && !m_sequenceSplitWasOn;
    // A step that went out counts as taken. If it was itself the put-back toggle, the radio is
    // regarded as no longer moved, so the toggle is not undone twice. A step that never left goes
    // back to the front of the list and is judged with the rest.
    if (stepSent || left.step.bytes.isEmpty())
        left.back = StepsPuttingBack(m_sequence,
                                     m_sequenceMoved && left.step.putBack != PutBack::WhenMoved);
    else
        left.back = StepsPuttingBack(QList<CatWrite>{left.step} + m_sequence, m_sequenceMoved);
    return left;
}

// Called after the reset, since it starts a new sequence that the reset would wipe out. With no
// sequence left over it does nothing.
void RigCatEngine::putBack(const UnansweredSequence &left)
{
    // The link went while the sequence ran: the radio is put back once it
    // is reached again.
    const bool remote = state().RigPortName.toLower().contains(QLatin1String("remote ip"));
    // A socket tells its state directly, while for the serial port a noted loss decides.
    if (remote ? !m_socketConnected : m_portLost) {
        putBackOnReturn(left);
        return;
    }
    if (!splitNotOnAfter(left))
        return;
    trace(QStringLiteral("No answer to ") + left.step.label +
          QStringLiteral(", putting the radio back"));
    // Runs under the job of the broken sequence, so the answers take the same way back to
    // onSequenceStep.
    runAcknowledgedSequence(left.back, left.job);
}

// Besides answering whether steps remain to be sent, this reports the split as off when the
// sequence meant to turn it on and never got that confirmed. An empty step means no sequence was
// running.
bool RigCatEngine::splitNotOnAfter(const UnansweredSequence &left)
{
    if (left.step.bytes.isEmpty())
        return false;
    if (left.splitWanted) {
        state().SplitActive = false;
        server().ReportSplitState(0);
    }
    return !left.back.isEmpty();
}

// Keeps the steps with the family and CI-V address of the radio they belong to. A later call with
// steps of its own replaces the earlier ones.
void RigCatEngine::putBackOnReturn(const UnansweredSequence &left)
{
    if (!splitNotOnAfter(left))
        return;
    m_backOnReturn = left;
    const RigContext rig = context();
    m_backOnReturnRig = {rig.family, rig.civAddress};
}

// The first idle tick with the same radio reached again puts it back.
bool RigCatEngine::putBackAfterReturn()
{
    if (m_backOnReturn.back.isEmpty())
        return false;
    // Taken out before the comparison, so there is one try: if another radio answers now, the
    // steps are dropped and never reach it.
    const UnansweredSequence left = std::exchange(m_backOnReturn, {});
    const RigContext rig = context();
    if (m_backOnReturnRig != std::pair<int, quint8>{rig.family, rig.civAddress})
        return false;
    trace(QStringLiteral("Radio reached again after ") + left.step.label +
          QStringLiteral(", putting the radio back"));
    runAcknowledgedSequence(left.back, left.job);
    return true;
}

// Poll exchange.

qint32 RigCatEngine::fGetFreq()
{
    // Opens a poll exchange. On a CAT link the result is 0 and the frequency arrives later in
    // ParseFrequencyReply; only the links without a query return a value here.
    TavrixState &s = state();
    // Bytes left from an earlier exchange would otherwise be joined to the front of the coming
    // answer.
    m_framer.clear();
    s.RxBuffer.clear();
    if (!s.RigSerialOn)
        return 0;
    const RigContext rig = context();
    const CatProtocol &p = rig.protocol();
    switch (p.traits().link) {
    case RadioLink::LastWritten:
        // Nothing is read from this kind of radio: the texts last written to it stand in for its
        // answer, and a text that is no number gives 0.
        m_readSplitFrequency = m_lastSetSplitFrequencyText.toInt();
        return m_lastSetFrequencyText.toInt();
    case RadioLink::ExchangeFiles:
        return readPegasus();
    case RadioLink::ProgramLink:
        return 0;
    case RadioLink::Cat:
        break;
    }
    m_answeredStage.reset();
    const FrequencyQuery q = frequencyQuery(rig, false);
    if (q.command.isEmpty())
        return 0;
    // Job and length come before the write, so the reply cannot arrive ahead of them.
    setJob(Job::JobFreq);
    setReplyLength(q.replyLength);
    const qint32 n = writeBytes(q.command, QStringLiteral("Get Freq"));
    if (p.traits().framing == ReplyFraming::Civ)
        civPending(n, false, QStringLiteral("fGetFreq"));
    return 0;
}

// Sends one query of an exchange with its job and reply length set first. On CI-V it is noted as a
// query, so its data is not tested for OK; without a source of its own the label serves the
// traces.
void RigCatEngine::sendNext(Job job, const QByteArray &command, const QString &label,
                            int replyLength, const QString &statusSource)
{
    setJob(job);
    setReplyLength(replyLength);
    const qint32 n = writeBytes(command, label);
    if (onCivBus())
        civPending(n, false, statusSource.isEmpty() ? label : statusSource);
}

// The step goes on unless a frequency waits: then the frequency (after a
// waiting mode) goes out and the exchange ends. True when it went on.
bool RigCatEngine::goOnOrApply()
{
    if (state().PendingFrequency <= 0)
        return true;
    const RigContext rig = context();
    // Where the protocol keeps the mode for later, the frequency goes alone and ModePending stays
    // set, so a following tick sends the mode.
    applyPendingFrequency(!rig.protocol().pendingFrequencyKeepsMode(rig));
    return false;
}

// Ends the running exchange with the waiting settings instead of the next query. The parked
// frequency is cleared after it was sent and the busy flag falls, so the next tick is free to
// poll.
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

// Turns a mode code into a name, remembers both and reports the name. The code is kept even when
// the name comes from elsewhere, because reportModeOf repeats it for an unlisted mode value.
void RigCatEngine::reportMode(int code)
{
    TavrixState &s = state();
    m_rigModeCode = code;
    const RigContext rig = context();
    QString name;
    if (!s.RigSerialOn)
        name = m_lastRigMode; // a rig not (or no longer) marked on keeps its mode
    else if (rig.protocol().traits().modeNamedByLastText)
        name = s.CurrentModeText.toLower();
    else {
        name = decodeRigMode(rig, code, s.CWSideband, s.PendingFrequency);
        if (tracing())
            for (const QString &line : rig.protocol().modeDecodeTrace(rig, code, name))
                trace(line);
    }
    // Only the change into CW asks for the pitch: "usb" to "cwr" does, "cw" to "cwr" does not. The
    // old name is compared before it is overwritten below, and the query itself waits for an idle
    // tick.
    if (name.startsWith(QLatin1String("cw")) && !m_lastRigMode.startsWith(QLatin1String("cw")) &&
        !rig.protocol().cwPitchQuery(rig).command.isEmpty())
        m_cwPitchDue = true;
    m_lastRigMode = name;
    if (onCivBus())
        trace(QStringLiteral("Icom mode is ") + name);
    s.ReportedMode = name;
    server().ReportRigMode(name);
}

// A mode value the family's table does not list keeps the code read last,
// which is reported again.
void RigCatEngine::reportModeOf(const RigReading &r)
{
    if (r.modeCode)
        reportMode(*r.modeCode);
    else if (r.modeRead)
        reportMode(m_rigModeCode);
}

// Reports changes only: 1402500 read on ten polls is sent once. Zero and negative values count as
// no reading and leave the last one in place.
void RigCatEngine::reportSplitFrequency(qint32 frequency)
{
    if (frequency > 0 && frequency != m_lastSplitFrequency) {
        m_lastSplitFrequency = frequency;
        server().ReportSplitFrequency(frequency);
        trace(QStringLiteral("Got split freq: ") + QString::number(frequency));
    }
}

// The protocol's next step after a reply: the next query, the signal
// query, or the end of the exchange.
void RigCatEngine::continueExchange(PollStage done, const RigContext &rig)
{
    // The protocol may let a waiting frequency go first. In that case goOnOrApply has sent it and
    // closed the exchange, so no further query may follow.
    const NextQuery next = rig.protocol().after(done, rig);
    if (next.pendingFirst && !goOnOrApply())
        return;
    switch (next.stage) {
    case PollStage::End:
        // Some protocols end their queries here but want the busy flag to stay up.
        if (!next.keepBusy)
            state().bRigBusy = false;
        break;
    case PollStage::SMeter:
        fGetSMeter();
        break;
    default:
        sendNext(jobOf(next.stage), next.command, next.label, next.replyLength, next.statusSource);
        // Cleared after the send: this query does not block the next tick, and its answer may come
        // when it likes.
        if (next.releasesBusy)
            state().bRigBusy = false;
        break;
    }
}

// A garbled answer keeps what the radio said last; a run of them as long as
// a silent radio is given tells the client once, and the first readable
// answer after that tells it the radio is back.
void RigCatEngine::noteReading(const RigReading &reading, const QByteArray &reply)
{
    if (reply.isEmpty())
        return; // a step run again without an answer
    if (readsAnything(reading)) {
        m_unreadableCount = 0;
        if (m_unreadableReported) {
            m_unreadableReported = false;
            trace(QStringLiteral("Radio answers can be read again"));
            reportKeepingExchange(0);
        }
        return;
    }
    trace(QStringLiteral("Unreadable answer dropped: ") + hex(reply));
    const RigContext rig = context();
    // Tested for equality so that the fault is told once. With a limit of 3 the fifth unreadable
    // answer in a row reports it, the sixth and later ones do not, and one readable answer sets
    // the count back to 0.
    if (++m_unreadableCount != rig.protocol().missLimit(rig) + 2)
        return;
    m_unreadableReported = true;
    trace(QStringLiteral("Radio answers cannot be read"));
    reportKeepingExchange(UnreadableFault);
}

// The poll goes on through the report, so it hears when answers come good.
void RigCatEngine::reportKeepingExchange(qint16 fault)
{
    TavrixState &s = state();
    const bool busy = s.bRigBusy;
    server().ReportRigFault(fault);
    s.bRigBusy = busy;
}

// First stage of the poll exchange. Which parts of the reply count depends on the family: some
// radios send split and mode along with the frequency, others leave them to later queries.
void RigCatEngine::ParseFrequencyReply(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const CatTraits &t = rig.protocol().traits();
    const RigReading r = parseFrequencyReply(rig, reply);
    noteReading(r, reply);
    if (tracing())
        if (const QString raw = rig.protocol().frequencyReplyTrace(reply); !raw.isEmpty())
            trace(raw);
    // Either the exchange ends here or the busy flag stays up, in which case the coming ticks
    // count misses until busyTick recovers.
    if (!r.usable) {
        if (t.unusableFrequencyEndsExchange)
            s.bRigBusy = false;
        return;
    }
    if (t.frequencyReplyHoldsSplit && r.splitFrequency)
        m_splitFrequency = *r.splitFrequency;
    if (r.frequency > 0) {
        server().ReportFrequency(r.frequency);
        if (tracing())
            trace(QStringLiteral("Got freq: ") + QString::number(r.frequency));
    }
    if (t.frequencyReplyHoldsSplit)
        reportSplitFrequency(m_splitFrequency);
    reportModeOf(r);
    // Radios whose one status reply holds everything.
    if (r.splitState && *r.splitState != m_rigSplitState) {
        m_rigSplitState = *r.splitState;
        server().ReportSplitState(qint16(m_rigSplitState));
    }
    continueExchange(PollStage::Frequency, rig);
}

// Second stage: split frequency, mode or status flags, whichever the reading holds. Absent parts
// are skipped.
void RigCatEngine::AfterStatusRead(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const CatProtocol &p = rig.protocol();
    const CatTraits &t = p.traits();
    const RigReading r = parseStatusReply(rig, reply);
    noteReading(r, reply);
    if (!r.usable) {
        if (t.unusableStatusEndsExchange)
            s.bRigBusy = false;
        return;
    }
    // The usual way goes through reportSplitFrequency, which drops zeros and repeats. Families
    // reported raw pass on every reading as it is.
    if (r.splitFrequency && !t.splitReadingReportedRaw) {
        m_splitFrequency = *r.splitFrequency;
        reportSplitFrequency(m_splitFrequency);
    } else if (r.splitFrequency) {
        server().ReportSplitFrequency(*r.splitFrequency);
        trace(QStringLiteral("Got split freq: ") + QString::number(*r.splitFrequency));
    }
    reportModeOf(r);
    if (tracing())
        for (const QString &line : p.replyTrace(PollStage::Status, reply, r))
            trace(line);
    // One kind of radio reports the split state only when it changes, and a reply without a state
    // sets SplitActive to false. The other kind reports on each reply, with 0 for none, and leaves
    // SplitActive as it was.
    if (t.statusSplitOnChange) {
        if (r.splitState && *r.splitState != m_rigSplitState) {
            m_rigSplitState = *r.splitState;
            server().ReportSplitState(qint16(m_rigSplitState));
        }
        s.SplitActive = r.splitState.value_or(0) == 1;
    } else if (t.statusSplitAlways) {
        server().ReportSplitState(qint16(r.splitState.value_or(0)));
    }
    continueExchange(PollStage::Status, rig);
}

// Shared entry check of the third and fourth stages. An unusable reply ends the exchange there,
// unlike in the first two stages, where the protocol decides.
bool RigCatEngine::acceptReading(PollStage stage, const RigContext &rig, const RigReading &r,
                                 const QByteArray &reply)
{
    noteReading(r, reply);
    if (!r.usable) {
        state().bRigBusy = false;
        return false;
    }
    if (tracing())
        for (const QString &line : rig.protocol().replyTrace(stage, reply, r))
            trace(line);
    return true;
}

void RigCatEngine::AfterSplitStatusRead(const QByteArray &reply)
{
    const RigContext rig = context();
    const RigReading r = parseSplitStatusReply(rig, reply);
    if (!acceptReading(PollStage::SplitStatus, rig, r, reply))
        return;
    // Only state 1 counts as split for the engine, while the clients get the number as read.
    if (r.splitState) {
        state().SplitActive = *r.splitState == 1;
        server().ReportSplitState(qint16(*r.splitState));
    }
    reportModeOf(r);
    continueExchange(PollStage::SplitStatus, rig);
}

void RigCatEngine::AfterModeRead(const QByteArray &reply)
{
    const RigContext rig = context();
    const RigReading r = parseModeReply(rig, reply);
    if (!acceptReading(PollStage::Mode, rig, r, reply))
        return;
    reportModeOf(r);
    // A mode reply that carries the split state.
    if (r.splitState) {
        // Reported on every mode reply that carries it, not only on a change.
        server().ReportSplitState(qint16(*r.splitState));
        server().NotifySplitChange(*r.splitState);
    }
    continueExchange(PollStage::Mode, rig);
}

// Handles decoded CW text and the number of characters still waiting in the radio. If the number
// goes from 0 to 5 and back to 0, the clients hear 5, then 0, then that sending is done, the last
// once only because m_cwBusy falls with it.
void RigCatEngine::ParseCWBufferReply(const QByteArray &reply)
{
    if (const auto r = parseCWBufferReply(reply)) {
        if (!r->decoded.isEmpty()) {
            server().raiseCWCharacterSent(r->decoded);
            trace(QStringLiteral("Incoming CW data: ") + r->decoded);
        }
        // Two characters or fewer hold no number, so the buffer count stays as it was.
        if (reply.size() > 2) {
            if (r->waiting != m_cwBufferCount) {
                m_cwBufferCount = r->waiting;
                server().raiseNewCWBuffer(r->waiting);
            }
            if (r->waiting == 0 && m_cwBusy) {
                m_cwBusy = false;
                server().raiseCWDone();
                trace(QStringLiteral("K3 CW outgoing buffer empty"));
            } else if (r->waiting > 0) {
                m_cwBusy = true;
            }
        }
    }
    // Also after an unreadable reply, so that a bad CW answer does not stop the poll exchange.
    continueExchange(PollStage::CWBuffer, context());
}

// Asks for the signal level; the value comes later in ParseSMeterReply. The result is 100 when the
// model has no meter or the rig is off, otherwise 0. Every early return clears the busy flag,
// since no answer will come to do it.
qint16 RigCatEngine::fGetSMeter()
{
    TavrixState &s = state();
    if (!m_sMeterOn) {
        s.bRigBusy = false;
        return 0;
    }
    // An empty signalMeter does not equal false, so a model without a value is not turned away at
    // this point.
    if (server().currentRig().signalMeter == false || !s.RigSerialOn) {
        s.bRigBusy = false;
        return 100;
    }
    const RigContext rig = context();
    const FrequencyQuery q = sMeterQuery(rig);
    if (q.command.isEmpty()) {
        s.bRigBusy = false;
        return 0;
    }
    if (rig.caps().tracesBusyOnSignalQuery)
        trace(QStringLiteral("bRigBusy in fGetSMeter: ") + boolText(s.bRigBusy));
    sendNext(Job::JobSMeter, q.command, QString::fromLatin1(rig.protocol().traits().sMeterLabel),
             q.replyLength, QStringLiteral("Get Sig Level"));
    return 0;
}

// Usually the last step of an exchange, so it clears the busy flag whether or not the value could
// be read. An unreadable answer raises nothing and keeps the last reading.
void RigCatEngine::ParseSMeterReply(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const auto value = parseSMeterReply(rig, s.CurrentRigPos, reply);
    if (value) {
        m_lastSMeter = qint16(*value);
        // The Omni VII traces its reply before the reading is raised.
        const QStringList lines =
            tracing() ? rig.protocol().sMeterTrace(rig, reply, *value) : QStringList();
        // All trace lines but the last go out ahead of the reading, the last one after it. With no
        // lines or one, the loop does nothing.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            trace(lines.at(i));
        server().raiseRigSignalStrength(m_lastSMeter);
        if (!lines.isEmpty())
            trace(lines.last());
    } else if (rig.protocol().traits().sMeterWaitsForAnswer && reply.isEmpty()) {
        // An empty reply comes from a repeated step, not from the radio. These radios stay busy
        // and go on waiting for the real one.
        return;
    }
    s.bRigBusy = false;
}

// The pitch the radio's CW sidetone has.
void RigCatEngine::fGetCWPitch()
{
    const RigContext rig = context();
    const FrequencyQuery q = rig.protocol().cwPitchQuery(rig);
    if (q.command.isEmpty())
        return;
    // Set only once a command is known to exist, because without a query no answer would clear it.
    state().bRigBusy = true;
    sendNext(Job::JobCWPitch, q.command,
             q.command == "CW;" ? QStringLiteral("Get CW  pitch") : QStringLiteral("Get CW pitch"),
             q.replyLength);
}

void RigCatEngine::ParseCWPitchReply(const QByteArray &reply)
{
    TavrixState &s = state();
    const RigContext rig = context();
    // Cleared first, so a refusal or a garbled answer ends the wait as well. The pitch is not
    // asked again until the radio next enters CW or is started anew.
    s.bRigBusy = false;
    const std::optional<int> hertz = rig.protocol().parseCWPitchReply(rig, reply);
    if (!hertz) {
        trace(QStringLiteral("Unreadable answer dropped: ") + hex(reply));
        return;
    }
    trace(QStringLiteral("Got cw pitch: ") + QString::number(*hertz));
    s.CWPitch = qint16(*hertz);
    server().reportCWPitch();
}

// The poll.

// The rig port's handshake and its bytes waiting either way.
void RigCatEngine::TraceRigPortStatus()
{
    QSerialPort &port = server().rigPort();
    // The signal lines can be read on an open port only; a closed one is traced as 0.
    const int lines = port.isOpen() ? int(port.pinoutSignals()) : 0;
    trace(QStringLiteral("Asking for handshake status returned: %1").arg(lines));
    trace(QStringLiteral("Asking outcount returned: %1").arg(port.bytesToWrite()));
    trace(QStringLiteral("Asking incount returned: %1").arg(port.bytesAvailable()));
}

// A tick that finds the last request unanswered counts the miss; past the
// protocol's limit it gives up the way the protocol says.
void RigCatEngine::busyTick(const RigContext &rig)
{
    TavrixState &s = state();
    const CatProtocol &p = rig.protocol();
    const int limit = p.missLimit(rig);
    trace(QStringLiteral("*** Timer *** Busy"));
    TraceRigPortStatus();
    // With a limit of 3, the third silent tick sends the transmit test where the protocol has one,
    // the fourth waits, and the fifth and later ones recover. pollTick sets the count to 0 on the
    // first tick that is not busy.
    ++m_pollMissCount;
    const QByteArray transmitTest = p.transmitTest(rig);
    // Tested for equality, so the question goes out once per silent spell. A radio may leave
    // queries unanswered while it transmits, and its answer here restarts the polling without a
    // fault.
    if (m_pollMissCount == limit && !transmitTest.isEmpty()) {
        trace(QStringLiteral("K3 may be in transmit"));
        setJob(Job::JobCheckTransmit);
        writeBytes(transmitTest, QStringLiteral("Test Transmit"));
    }
    if (m_pollMissCount < limit + 2)
        return;
    switch (p.busyRecovery(rig)) {
    case BusyRecovery::ElecraftK3:
        trace(QStringLiteral("K3/KX3 isn't responding"));
        // With the time-out turned off this kind of radio is simply waited for: nothing is reset
        // and the busy flag stays.
        if (!m_noRigTimeout) {
            trace(QStringLiteral("Resetting Polling"));
            server().ReportRigFault(2);
            resetRigJob();
            s.ReplyBuffer.clear();
        }
        break;
    case BusyRecovery::Silent:
        // Just lets the next tick ask again; nobody is told.
        s.bRigBusy = false;
        m_pollMissCount = 0;
        break;
    case BusyRecovery::ReissueStep:
        // Late bytes of the silent step are thrown away before it is asked again.
        discardRigInput();
        s.ReplyBuffer.clear();
        // Without the time-out the radio is asked again on every silent
        // tick and never given up.
        if (m_noRigTimeout) {
            m_reissueCount = 0;
        } else if (++m_reissueCount >= 2) {
            // Second recovery without any answer between: polling stops altogether and the rig is
            // marked off, so a new start is needed.
            trace(QStringLiteral("Timer stopped"));
            server().pollTimer().stop();
            server().ReportRigFault(2);
            trace(QStringLiteral("TenTec Orion is not responding"));
            resetRigJob();
            s.RigSerialOn = false;
            m_reissueCount = 0;
            break;
        }
        // The step whose answer is missing runs again; the miss count goes
        // on, so the next silent tick recovers again.
        if (!m_answeredStage) {
            // No stage has answered in this exchange, so it is the frequency query itself that is
            // repeated.
            fGetFreq();
            return;
        }
        // Runs the reader of the last answered stage with an empty reply, which makes it send the
        // query that follows that stage.
        readReply(jobOf(*m_answeredStage), {});
        break;
    case BusyRecovery::Reset: {
        trace(QStringLiteral("Resetting Polling"));
        trace(QStringLiteral("Rig port is open: ") + boolText(server().rigPort().isOpen()));
        // Has to be taken before resetRigJob, which empties the sequence.
        const UnansweredSequence left = unansweredSequence();
        resetRigJob();
        // The jobs are reset in either case; the setting only decides whether the clients are told
        // of a fault.
        if (!m_noRigTimeout) {
            m_pollMissCount = 0;
            s.bRigBusy = false;
            server().ReportRigFault(2);
            trace(QStringLiteral("Timer stopped"));
        }
        putBack(left);
        break;
    }
    }
}

// The heartbeat of the engine. A busy tick only counts a miss. An idle one checks that the radio
// can be reached and then does the first thing that applies: put the radio back, send a queued
// step, send one waiting request, or start a new poll exchange. Doing one thing per tick gives the
// radio an interval to digest each command.
void RigCatEngine::pollTick()
{
    // What an exchange left unfinished raised waits no longer.
    server().sendHeldEvents();
    // Busy or not, resting or not.
    server().askWinKeyerSpeedPot();
    // Writes are queued during the hold, so neither a poll nor a miss would mean anything.
    if (m_holdTimer.isActive())
        return;
    TavrixState &s = state();
    const RigContext rig = context();
    const CatProtocol &p = rig.protocol();
    const CatTraits &t = p.traits();
    if (s.bRigBusy) {
        busyTick(rig);
        return;
    }

    trace(QStringLiteral("*** Timer"));
    m_pollMissCount = 0;
    // Software CW is timed by this program, so no CAT traffic is started while it runs.
    if (m_rigHold || server().sendingSoftwareCW())
        return;
    if (s.MainFrequencyValue > 0) {
        const qint32 f = s.MainFrequencyValue;
        s.MainFrequencyValue = 0;
        server().setFrequency(f);
    }
    const bool remote = s.RigPortName.toLower().contains(QLatin1String("remote ip"));
    // A link through exchange files needs no open port.
    const bool reachable = remote
                               ? m_socketConnected
                               : server().rigPort().isOpen() || t.link == RadioLink::ExchangeFiles;
    if (t.link != RadioLink::ProgramLink && !(s.RigSerialOn && reachable)) {
        trace(QStringLiteral("Rig off"));
        s.LastSentFrequency = s.PendingFrequency;
        // A lost serial port is tried again from here. The socket has a timer of its own for that.
        if (!remote && m_portLost)
            tryReopenPort();
        return;
    }
    // Comes before all requests, since it starts a sequence whose answers must not mix with
    // theirs.
    if (putBackAfterReturn())
        return;
    // A split frequency asked for while the steps of the last one still go
    // out starts them over with the new one.
    if (t.splitDelivery == SplitDelivery::PerTickRepeated && s.SplitSetCount > 0)
        m_tickQueue.clear();
    // These radios take a single command per tick. With nothing waiting, control falls through to
    // the common part below.
    if (t.pacedSteps) {
        // One step of what waits, before anything else.
        if (!m_tickQueue.isEmpty()) {
            const CatWrite w = m_tickQueue.takeFirst();
            writeBytes(w.bytes, w.label);
            return;
        }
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
    // Radios that cannot be read back take their own path and never reach the query at the end.
    if (t.blindPoll) {
        pollTickWithoutQueries();
        return;
    }
    if (!t.pollsByCat)
        return;
    // Steps a setting left in the queue go out before any new request, so that they are not
    // interleaved with another command.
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
    // 1 asks for receive and becomes setPTT(false); any other request keys the transmitter. Keying
    // comes ahead of frequency, mode and split.
    if (s.PTTPending > 0) {
        s.PTTPending = 0;
        setPTT(s.PTTRequest != 1);
        return;
    }
    // A waiting frequency has precedence over the whole chain below. In the chain the first match
    // wins and the others wait for later ticks, so a new poll starts only when nothing is waiting.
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
            // Without paced steps the count falls by one per tick, so a count of 2 sends the split
            // frequency on two ticks.
            setSplitFreq(s.SplitFrequencyToSet, s.SplitOnlyFreq);
            // Paced steps go out once, with the latest request.
            if (t.splitDelivery == SplitDelivery::PerTickRepeated)
                s.SplitSetCount = 0;
            else if (s.SplitSetCount > 0)
                --s.SplitSetCount;
            // A waiting second-receiver request goes out on a tick of its
            // own after the split steps: sent with the first of them it would
            // make the next build its commands for dual receive, which turns
            // the split off again.
            if (t.splitDelivery == SplitDelivery::PerTickRepeated)
                ++s.SplitRepeatCount;
        } else if (s.DualRxRequest >= 1) {
            applyDualRxRequest();
        } else if (s.EndSplitPending) {
            s.EndSplitPending = false;
            endSplitFreq();
        } else if (m_cwPitchDue) {
            m_cwPitchDue = false;
            fGetCWPitch();
        } else {
            // A new exchange has no answered stage yet; a value from the last one would make
            // recovery repeat the wrong step.
            m_answeredStage.reset();
            s.bRigBusy = true;
            fGetFreq();
        }
        return;
    }
    // With both waiting, one goes now and the other on the next free tick; the protocol says which
    // is first.
    if (p.frequencyBeforeMode(rig) || !s.ModePending) {
        fSetFreq(s.PendingFrequency);
        s.PendingFrequency = 0;
    } else {
        s.ModePending = false;
        fSetMode(s.ModeToSend);
    }
}

// A receiver request: on or off when the radio is not already so.
void RigCatEngine::applyDualRxRequest()
{
    // 2 asks for on and 1 for off. A request for the state already in force sends nothing but is
    // used up all the same, so it does not come back on the next tick.
    TavrixState &s = state();
    if (s.DualRxRequest < 1)
        return;
    if (s.DualRxRequest == 2 && !s.DualRxOn)
        fSetDual(QStringLiteral("on"));
    else if (s.DualRxRequest == 1 && s.DualRxOn)
        fSetDual(QStringLiteral("off"));
    s.DualRxRequest = 0;
}

// The early FT-1000 ROMs are not read back: each tick writes one parked
// request (frequency, mode, split) and otherwise asks for the S-meter.
void RigCatEngine::pollTickWithoutQueries()
{
    // With no answers to wait for, the tick itself is the pacing: the first match writes and the
    // rest wait. Steps left by an earlier command go first, so a setting of several parts is
    // finished before the next one starts.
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
        // Counted down before sending, so a count of 3 repeats the split frequency on three ticks,
        // provided nothing higher in the chain is waiting.
        --s.SplitSetCount;
        setSplitFreq(s.SplitFrequencyToSet, s.SplitOnlyFreq);
    } else if (s.EndSplitPending) {
        s.EndSplitPending = false;
        endSplitFreq();
    } else if (m_sMeterRequest) {
        // The level is asked once per request and not on every tick.
        m_sMeterRequest = false;
        fGetSMeter();
    }
}

} // namespace cat
} // namespace tavrix
