#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "rigserver/cat/commandvalues.h"
#include "rigserver/cat/rigcontext.h"

namespace tavrix::cat {

// How replies are cut: by count (binary radios), by count or line (text
// radios framed by length), by terminator, or as CI-V frames on a bus.
enum class ReplyFraming { Binary, Text, Civ };

// How the answer to the start-up query is judged.
enum class InitCheck {
    None,       // nothing is awaited
    Identity,   // the answer must name the radio; a fault otherwise
    AnyAnswer,  // any answer will do
    StatusEcho, // the answer's presence is passed on as the rig status
    CivOk,      // the CI-V OK frame
};

// Where the frequency comes from and where settings go.
enum class RadioLink {
    Cat,           // commands and replies on the rig port or socket
    LastWritten,   // nothing is read back: the values last written stand
    ExchangeFiles, // a control program's exchange files
    ProgramLink,   // another program reached by its own link
};

// How split commands reach the radio.
enum class SplitDelivery {
    Direct,          // all at once
    Acknowledged,    // one after each OK answer
    PerTick,         // one per poll tick
    PerTickRepeated, // one per poll tick, the set-up repeated step by step
    // The split frequency's answer read first; the split switch then goes
    // on an idle poll tick of its own, its answer read too.
    AnsweredThenSwitch,
};

// How a mode request reaches the radio.
enum class ModeDelivery {
    Pending,  // parked for the poll
    Paced,    // taken by the poll's paced steps
    Reported, // no radio: reported back at once
    Kept,     // kept as the current mode only
    AtOnce,   // handed to the link at once
};

// How the poll gives up on a radio that stopped answering.
enum class BusyRecovery {
    Reset,       // reset the job and report a fault
    ElecraftK3,  // report a fault unless time-outs are bypassed
    Silent,      // clear the busy state without a word
    ReissueStep, // ask the step again, give up after two rounds
};

// The steps of a poll exchange, in the order the handlers meet them.
enum class PollStage { Frequency, Status, SplitStatus, Mode, CWBuffer, SMeter, End };

// What the poll does after a reply of one stage.
struct NextQuery
{
    PollStage stage = PollStage::End; // SMeter: the signal query; End: done
    QByteArray command;
    QString label;
    int replyLength = 0;
    bool pendingFirst = true;  // a waiting frequency goes out instead
    bool keepBusy = false;     // End: the exchange stays marked busy
    bool releasesBusy = false; // the query goes out, the exchange ends
    QString statusSource;      // the CI-V check's name of the query, when not its label

    // The signal query next.
    static NextQuery signal(bool pendingFirst = true)
    {
        NextQuery next;
        next.stage = PollStage::SMeter;
        next.pendingFirst = pendingFirst;
        return next;
    }
};

// An answer a command waits for.
struct AnswerPlan
{
    bool awaited = false;
    int replyLength = 0;       // 0: the framing stays as it is
    bool onlyWhenIdle = false; // not while another reply is awaited
};

// The rig port's lines a radio needs.
struct PortLines
{
    bool hardwareHandshake = false;
    bool tracesHandshake = false;   // "Orion/Omni VII handshaking enabled"
    std::optional<bool> fixedLevel; // RTS and DTR set so, whatever was configured
    bool settles = true;            // raised lines get time before the first command
};

// What the engine asks of a protocol and need not compute: the capabilities
// table of one protocol family.
struct CatTraits
{
    ReplyFraming framing = ReplyFraming::Text;
    RadioLink link = RadioLink::Cat;
    InitCheck initCheck = InitCheck::None;
    bool initStatusToClient = false;      // the answer's first bytes go out as the rig status
    bool readyWithoutPort = false;        // ready for the client as soon as it is started
    bool clearsControlPortAtInit = false; // the keypad lines are released first
    const char *initWaitTrace = nullptr;  // traced while the start-up answer is awaited

    int slowPollMs = 0;          // a slow radio's poll interval; 0: by baud rate
    bool pollsByCat = true;      // the poll sends requests and queries
    bool blindPoll = false;      // nothing is read back: parked requests only
    bool pacedSteps = false;     // frequency, split end and mode one per tick first
    bool parksFrequency = false; // a frequency always waits for the poll
    ModeDelivery modeDelivery = ModeDelivery::Pending;
    bool copiesAtoB = false;
    bool tracesDualCount = false;    // the dual-receive write's count goes to the trace
    bool reportsModeAsGiven = false; // the mode reported is the one asked for
    // The mode read from the radio has no names of its own: the mode last set
    // or reported stands.
    bool modeNamedByLastText = false;
    bool routesByPrefix = false; // replies name their query

    bool frequencyReplyHoldsSplit = false; // the frequency reply carries VFO B
    bool unusableFrequencyEndsExchange = false;
    bool unusableStatusEndsExchange = false;
    bool statusSplitOnChange = false;     // split state of the status reply: reported on change
    bool statusSplitAlways = false;       // ... reported every time
    bool splitReadingReportedRaw = false; // VFO B reported every time it is read
    bool sMeterWaitsForAnswer = false;    // an empty signal reply keeps the exchange open
    const char *sMeterLabel = "Get Signal Level";

    const char *setFrequencyLabel = "Set Freq";
    AnswerPlan setFrequencyAnswer;
    bool setFrequencyReturnsOne = false;
    AnswerPlan pttAnswer;
    bool pttAnswerEndsBusy = false;
    SplitDelivery splitDelivery = SplitDelivery::Direct;
    // AnsweredThenSwitch: the lengths of the split frequency's and of the
    // split switch's answers.
    int splitFrequencyAnswerLength = 0;
    int splitSwitchAnswerLength = 0;
    bool splitResendsMode = false;           // the mode goes again before a split set-up
    bool splitModeWithFrequencyOnly = false; // ... also when only VFO B's frequency is set
    const char *badAnswerTrace = nullptr;    // an answer without "OK" is traced so
};

// One protocol family: its capabilities, commands, reply parsers and the
// steps of its poll exchange. Model differences inside a family are read
// from the context's model entry (rigcaps.h).
class CatProtocol
{
public:
    virtual ~CatProtocol() = default;

    virtual const CatTraits &traits() const = 0;

    // Start-up.
    virtual QByteArray replyTerminator() const { return {}; }
    virtual InitPlan initSequence(const RigContext &rig, bool rigInitDone) const;
    virtual bool identifiesRig(const RigContext &, const QByteArray &) const { return false; }
    // The second command of a data mode, sent once the mode command is confirmed.
    virtual QByteArray dataModeCommand(const RigContext &, const QString &) const { return {}; }
    // The trace naming the radio whose identity the start-up answer is tested for.
    virtual QString identityTrace(const RigContext &) const { return {}; }

    // Frequency.
    virtual QByteArray widenFrequencyDigits(const RigContext &, qint32) const { return {}; }
    // The command that moves VFO A to a frequency: the widened digits in the
    // family's frame; empty where there are no digits.
    QByteArray setFrequencyCommand(const RigContext &rig, qint32 frequency) const
    {
        const QByteArray digits = widenFrequencyDigits(rig, frequency);
        return digits.isEmpty() ? QByteArray() : frequencyCommand(rig, digits);
    }
    virtual QByteArray frequencyCommand(const RigContext &, const QByteArray &) const { return {}; }
    virtual FrequencyQuery frequencyQuery(const RigContext &, bool) const { return {}; }

    // Transmit, mode, split, receivers, filters.
    virtual CatWrite pttCommand(const RigContext &, bool, const QByteArray &) const { return {}; }
    // The mode command: the family's CW-sideband rule, then its command for
    // the mode's place in the mode list.
    ModeCommand modeCommand(const RigContext &rig, const QString &mode,
                            ModeSettings &settings) const;
    virtual QString cwSidebandMode(const RigContext &, const QString &mode, ModeSettings &) const
    {
        return mode;
    }
    virtual void addModeCommand(const RigContext &, int, const QString &, ModeSettings &,
                                ModeCommand &) const
    {}
    virtual bool splitAvailable(const RigContext &) const { return true; }
    virtual QList<CatWrite> splitFrequencyCommands(const RigContext &, qint32, bool, bool,
                                                   bool) const
    {
        return {};
    }
    // `dualRx`: the second receiver is on (a dual-receive radio turns it off).
    virtual QList<CatWrite> endSplitCommands(const RigContext &, bool /*dualRx*/) const
    {
        return {};
    }
    // The trace line of the split-frequency commands; empty for none.
    virtual QString splitTrace(const RigContext &, bool, bool) const { return {}; }
    // Split on with VFO B transmitting.
    virtual QList<CatWrite> transmitOnBCommands(const RigContext &) const { return {}; }
    virtual QList<CatWrite> dualReceiveCommands(const RigContext &, bool) const { return {}; }
    virtual CatWrite copyAtoBCommand(const RigContext &, const QByteArray &) const { return {}; }
    virtual bool refusesBandwidth(const RigContext &) const { return false; }
    virtual QList<CatWrite> bandwidthCommands(const RigContext &, const QString &, int,
                                              QString &) const
    {
        return {};
    }
    virtual QList<CatWrite> bandwidthBCommands(const RigContext &, const QString &, int) const
    {
        return {};
    }
    // The DSP filter commands of `setEDSP`; `pitchCode` is the CW pitch code.
    virtual QList<QByteArray> edspCommands(qint16, const QString &, int) const { return {}; }

    // Replies.
    virtual RigReading parseFrequencyReply(const RigContext &, const QByteArray &) const;
    virtual RigReading parseStatusReply(const RigContext &, const QByteArray &) const;
    virtual RigReading parseSplitStatusReply(const RigContext &, const QByteArray &) const;
    virtual RigReading parseModeReply(const RigContext &, const QByteArray &) const;
    virtual QString decodeRigMode(const RigContext &, int, const QString &, qint32) const
    {
        return {};
    }
    virtual FrequencyQuery sMeterQuery(const RigContext &) const { return {}; }
    virtual std::optional<int> parseSMeterReply(const RigContext &, int, const QByteArray &) const
    {
        return std::nullopt;
    }
    // The raw frequency reply as some radios trace it; empty for the others.
    virtual QString frequencyReplyTrace(const QByteArray &) const { return {}; }
    // The trace lines of an S-meter reading `value` read from `reply`; none
    // for a family that traces nothing.
    virtual QStringList sMeterTrace(const RigContext &, const QByteArray &, int value) const
    {
        return {QStringLiteral("Got Signal Strength: ") + QString::number(value)};
    }
    // The radio's CW pitch query (empty where it has none) and the pitch in
    // hertz that its answer gives.
    virtual FrequencyQuery cwPitchQuery(const RigContext &) const { return {}; }
    virtual std::optional<int> parseCWPitchReply(const RigContext &, const QByteArray &) const
    {
        return std::nullopt;
    }
    // The trace lines of a reply of the read cycle's step `stage` (Status,
    // SplitStatus or Mode) and what it gave; the split step traces its
    // state by default.
    virtual QStringList replyTrace(PollStage stage, const QByteArray &, const RigReading &r) const
    {
        if (stage == PollStage::SplitStatus && r.splitState)
            return {QStringLiteral("Got split: ") + QString::number(*r.splitState)};
        return {};
    }
    // The trace lines of decoding mode `code` into `name`.
    virtual QStringList modeDecodeTrace(const RigContext &, int, const QString &) const
    {
        return {};
    }
    // The answer's acceptance where the family sends a text answer.
    virtual bool acceptsAnswer(const QByteArray &) const { return true; }

    // The poll.
    virtual NextQuery after(PollStage done, const RigContext &rig) const;
    // The stage a reply answers, for radios whose replies name their query;
    // End for an error answer, nothing for an unknown one.
    virtual std::optional<PollStage> stageOfReply(const QByteArray &) const { return std::nullopt; }
    // Busy ticks before the poll gives up, and how.
    virtual int missLimit(const RigContext &) const { return 3; }
    virtual BusyRecovery busyRecovery(const RigContext &) const { return BusyRecovery::Reset; }
    // The query of a radio that may be transmitting, sent at the miss limit.
    virtual QByteArray transmitTest(const RigContext &) const { return {}; }
    // Whether a reply answers that query, and then whether it transmits.
    virtual std::optional<bool> transmitTestAnswer(const QByteArray &) const
    {
        return std::nullopt;
    }
    // A waiting frequency goes out without a waiting mode first (handlers),
    // and before a waiting mode (poll tick).
    virtual bool pendingFrequencyKeepsMode(const RigContext &) const { return false; }
    virtual bool frequencyBeforeMode(const RigContext &) const { return false; }

    // The rig port's handshake and line levels.
    virtual PortLines portLines(const RigContext &) const { return {}; }
};

// A family without a protocol: no commands, no replies.
const CatProtocol &noProtocol();

} // namespace tavrix::cat
