#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <utility>

#include "rigserver/cat/catengine.h"
#include "rigserver/cat/cathost.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/frequencycommands.h"
#include "rigserver/cat/replyframer.h"
#include "rigserver/cat/replyparsers.h"
#include "rigserver/cat/rigcommands.h"

class QTcpSocket;

namespace tavrix::cat {

class TextCommandPort;

// Job flags in the order in which a reply is offered to them.
enum class Job : int {
    JobCheckTransmit,
    JobInit,
    JobFreq,
    JobStatus,
    JobSplitStatus,
    JobMode,
    JobCWBuffer,
    JobSMeter,
    JobSetFreqAck,
    JobSplitStep1,
    JobSplitSwitch1,
    JobSplitVfo1,
    JobBandwidthAck,
    JobEndSplit1,
    JobDataMode1,
    JobDataMode2,
    JobPTTAck,
    JobCWPitch,
    JobCATCWBuffer,
    Count
};

// The CAT engine of every rig family: the poll on the server's event loop,
// the reply intake and dispatcher, and the transports over the rig's serial
// port and a network socket. What to send and how to read a reply it asks
// the rig's protocol (catprotocol.h). The members are spread by concern over
// rigcatengine.cpp (start-up, intake, poll), rigcatengine_commands.cpp (the
// client's requests) and rigcatengine_links.cpp (socket, lost port, exchange
// files, keypad).
class RigCatEngine : public QObject, public CatEngine
{
    Q_OBJECT
public:
    explicit RigCatEngine(CatHost &server);
    ~RigCatEngine() override;

    qint32 initRig(int family) override;
    qint16 setFreq(qint32 frequency) override;
    void getFreq() override { fGetFreq(); }
    void setMode(const QString &mode) override { fSetMode(mode); }
    QVariant setSplitFreq(qint32 frequency, bool onlyFrequency) override;
    QVariant endSplitFreq() override;
    qint16 setPTT(bool transmit) override;
    qint16 setEDSP(qint16 bandwidth, const QString &mode) override;
    qint32 writeRigCommand(const QString &command, const QString &label) override;
    void resetRigJob() override;
    void pollTick() override;
    void meterTick() override {}

    qint16 SetBandwidth(const QString &bw) override;
    qint16 SetBandwidthB(const QString &bw) override;
    void GetSignalLevel() override;
    qint16 SetSignalMeterOn(bool meterOn) override;
    qint16 SetBWChoices(const QString &choices) override;
    qint16 SetNoRigTimeout(bool bypass) override;
    qint16 SetBWDefaults(const QString &defaults) override;
    qint16 SetRigRefreshFactor(const QString &factor) override;
    qint16 SetRigHold(bool off) override;
    qint32 InitRadioSocket(qint32 port, const QString &address) override;
    qint32 SendRadioCommand(const QString &command) override;

    // Received bytes from the serial port or the socket.
    void receiveBytes(const QByteArray &data);
    // CW text to send over CAT; the keying layer queues it.
    bool queueCATCW(const QString &text) override;
    bool catCWWaiting() override { return !m_catCWQueue.isEmpty(); }
    void stopCATCW(bool clearRadio) override;
    void dropCATCW() override;
    bool keysCWByCommand() override;
    void takeBackCATCW() override;
    // The second after a CW clear, while writes wait.
    bool holdingWrites() const { return m_holdTimer.isActive(); }
    // The auxiliary text port; closed unless configured.
    bool openTextCommandPort(quint16 port, const QString &address = {});
    TextCommandPort *textCommandPort() const { return m_textPort; }

    RigContext context() const;
    bool rigSocketConnected() const override { return m_socketConnected; }
    qint32 jobFlag(Job job) const { return m_jobs[size_t(job)]; }
    int rigModeCode() const { return m_rigModeCode; }
    bool rigPortLost() const { return m_portLost; }

    // Seconds between attempts to reach a network radio or a lost port again.
    static constexpr int RetryMs = 2000;
    // How long nothing reaches the radio after its CW buffer was cleared.
    static constexpr int ClearHoldMs = 1000;
    // The fault value of a radio whose answers cannot be read; 1 is a failed
    // start-up test, 2 a radio that does not answer.
    static constexpr qint16 UnreadableFault = 3;

private:
    TavrixState &state();
    void trace(const QString &text);
    bool tracing();
    const CatProtocol &protocol() const;
    bool onCivBus() const;
    qint32 writeBytes(const QByteArray &bytes, const QString &label);
    void writeAll(const QList<CatWrite> &writes);
    void endHold();
    void setReplyLength(int length);
    void setJob(Job job) { m_jobs[size_t(job)] = 1; }
    void civPending(qint32 written, bool checkStatus, const QString &label);

    // Dispatcher and handlers.
    void route(const ReplyFramer::Reply &reply);
    void routeByPrefix(const QByteArray &reply);
    void callHandler(Job job, const QByteArray &reply);
    // The reader of a reply to `job`, where it has one of its own; false
    // where it has none.
    bool readReply(Job job, const QByteArray &reply);
    void AfterInitRead0(const QByteArray &reply);
    void AfterCheckTransmitRead(const QByteArray &reply);
    void ParseFrequencyReply(const QByteArray &reply);
    void AfterStatusRead(const QByteArray &reply);
    void AfterSplitStatusRead(const QByteArray &reply);
    void AfterModeRead(const QByteArray &reply);
    void ParseSMeterReply(const QByteArray &reply);
    void ParseCWPitchReply(const QByteArray &reply);
    void onAcknowledgement(Job job, const QByteArray &reply);
    void ParseCWBufferReply(const QByteArray &reply);
    void SendK3CWChunk();
    void SendQueuedCATCW();
    void onSequenceStep(Job job, const QByteArray &reply);
    void continueExchange(PollStage done, const RigContext &rig);
    void noteReading(const RigReading &reading, const QByteArray &reply);
    // A split-status or mode reading noted and traced; false, with the poll
    // no longer busy, when the reply is of no use.
    bool acceptReading(PollStage stage, const RigContext &rig, const RigReading &reading,
                       const QByteArray &reply);
    void reportKeepingExchange(qint16 fault);
    void busyTick(const RigContext &rig);
    void discardRigInput();

    // Exchange steps.
    qint32 fGetFreq();
    qint16 fSetFreq(qint32 frequency);
    void fSetMode(const QString &mode);
    // The mode last commanded, sent again within the split set-up.
    void resendCommandedMode();
    void sendMode(const QString &requested);
    void fSetSplit(const QString &vfo);
    void fSetDual(const QString &onOff);
    void fCopyAtoB();
    void pollTickWithoutQueries();
    void applyDualRxRequest();
    void TraceRigPortStatus();
    bool icomStatusCheck(const QByteArray &reply, bool checkStatus);
    bool splitUnavailable(const RigContext &rig);
    qint16 fGetSMeter();
    void fGetCWPitch();
    // The CI-V check names the query by `statusSource`, or by its label.
    void sendNext(Job job, const QByteArray &command, const QString &label, int replyLength = 0,
                  const QString &statusSource = {});
    bool goOnOrApply();
    void applyPendingFrequency(bool modeFirst);
    void reportMode(int code);
    void reportModeOf(const RigReading &r);
    void reportSplitFrequency(qint32 frequency);
    void runAcknowledgedSequence(const QList<CatWrite> &writes, Job job);
    struct UnansweredSequence
    {
        CatWrite step; // empty: no sequence was running
        Job job = Job::JobSplitStep1;
        bool splitWanted = false; // a split it was to turn on, not on before
        QList<CatWrite> back;
    };
    // `stepSent`: the step awaiting its answer went out.
    UnansweredSequence unansweredSequence(bool stepSent = true) const;
    void putBack(const UnansweredSequence &left);
    // A split the cut sequence did not confirm is off; true when it left
    // steps that put the radio back.
    bool splitNotOnAfter(const UnansweredSequence &left);
    // A sequence cut short by the lost port or socket: split is off now, and
    // what the radio took is put back once it is reached again.
    void putBackOnReturn(const UnansweredSequence &left);
    bool putBackAfterReturn();
    // The split frequency and switch whose answers are read (the DX-SR8).
    void splitSwitchOnNextTick();
    void splitFrequencyAnswered(const QByteArray &reply);
    void splitSwitchAnswered(const QByteArray &reply);
    void writeSplitSwitch(const QList<CatWrite> &writes, bool on);
    void SetPollInterval();
    void reportRigReady(ReadyReport report);
    qint32 readPegasus();
    void writePegasus(qint32 frequency, const QString &mode, qint32 splitFrequency);

    // Transports.
    void onSerialData();
    void onSerialError();
    void onReceiveTimeout();
    void onSocketConnected();
    void onSocketLost(const QString &why);
    void tryReopenPort();
    void keypadTick();
    void writeControlPort(quint8 value);

    std::array<qint32, size_t(Job::Count)> m_jobs{};
    ReplyFramer m_framer;
    QList<CatWrite> m_sequence; // acknowledged steps still to send
    Job m_sequenceJob = Job::JobSplitStep1;
    // The sequence turns split on: reported once its last step is taken,
    // taken back when a step is refused.
    bool m_sequenceTurnsSplitOn = false;
    // Split was on before the sequence: one cut short leaves it on.
    bool m_sequenceSplitWasOn = false;
    CatWrite m_sequenceStep;                    // the step awaiting its answer
    bool m_sequenceMoved = false;               // the radio took a step a later one undoes
    bool m_switchAfterSplitFrequency = false;   // the switch follows the frequency's OK
    bool m_switchTurnsSplitOn = false;          // the switch awaited is split on
    QList<CatWrite> m_tickQueue;                // one write per poll tick
    UnansweredSequence m_backOnReturn;          // steps for the radio once reached again
    std::pair<int, quint8> m_backOnReturnRig{}; // their radio's family and address
    ModeSettings m_mode;
    QString m_commandedMode;
    QByteArray m_subRxModeCommand; // the K3's last sub-receiver mode command
    QString m_lastRigMode;
    QString m_bwChoices;
    int m_rigModeCode = 1;
    qint32 m_splitFrequency = 0;
    qint32 m_lastSplitFrequency = 0;
    int m_rigSplitState = -1;
    qint32 m_readSplitFrequency = 0;
    bool m_bCheckStatus = false; // the next CI-V answer must be the OK frame
    QString m_statusSource;      // label of the command that answer belongs to
    qint32 m_writtenCount = 0;
    int m_pollMissCount = 0;
    // The last stage a radio answered whose replies name their query;
    // nothing while its frequency query is out.
    std::optional<PollStage> m_answeredStage;
    int m_reissueCount = 0;
    // Poll replies in a row that framed but read as nothing, and whether
    // the client was told the radio's answers cannot be read.
    int m_unreadableCount = 0;
    bool m_unreadableReported = false;
    // The radio went to CW: its pitch is asked on the next idle tick.
    bool m_cwPitchDue = false;
    bool m_noRigTimeout = false;
    bool m_sMeterOn = false;
    bool m_sMeterRequest = false;
    bool m_rigHold = false;
    qint16 m_lastSMeter = 0;
    bool m_radioCommandQueued = false;
    QByteArray m_queuedRadioCommand;
    QString m_lastSetFrequencyText;
    QString m_lastSetSplitFrequencyText;
    QString m_pegasusMode;
    qint32 m_pegasusFrequency = 0;
    qint32 m_pegasusSplit = 0;
    bool m_keypadBusy = false;
    QString m_catCWQueue;
    bool m_catCWPending = false;
    bool m_cwBusy = false;
    int m_cwBufferCount = -1;

    QTcpSocket *m_socket = nullptr;
    bool m_socketConnected = false;
    QString m_socketHost;
    quint16 m_socketPort = 0;
    QTimer m_holdTimer;
    QList<CatWrite> m_heldWrites;
    QTimer m_reconnectTimer;
    QTimer m_receiveTimer;
    QElapsedTimer m_sinceWrite;
    bool m_replySinceWrite = false;
    // Commands sent to the radio so far: tells a reply's handler that asked
    // the next question.
    quint64 m_writes = 0;
    bool m_portLost = false;
    QElapsedTimer m_sincePortTry;
    TextCommandPort *m_textPort = nullptr;
};

} // namespace tavrix::cat
