#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The values the protocol families build their commands into and read their
// replies into.
namespace tavrix::cat {

// Whether a step of a sequence takes the radio back to where the sequence
// found it, and so still goes after an earlier step was refused or went
// unanswered: `Always` for a plain selection, `WhenMoved` for a toggle, which
// goes only when the radio took a step the toggle undoes.
enum class PutBack { No, Always, WhenMoved };

// One write to the rig with its trace label.
struct CatWrite
{
    QByteArray bytes;
    QString label;
    bool waitBefore = false; // the rig needs a pause before this command
    // The trace line when the radio refuses this step of a sequence; empty
    // for the general one.
    QString refusal = {};
    PutBack putBack = PutBack::No;
    // A split set-up that sends the mode again sends it just before this
    // step: the mode command sets the VFO selected at that point.
    bool modeBefore = false;
};

// How a rig ready without an answer is told to the client: the families
// differ in the order of the events, and the oldest Yaesus send no status.
enum class ReadyReport { StatusFirst, FaultFirst, FaultWithoutStatus };

// What start-up sends to a freshly opened rig and what it then waits for.
struct InitPlan
{
    QList<CatWrite> writes;
    QByteArray terminator;
    int replyLength = 0;
    bool awaitsReply = false;    // the next reply is the identity answer
    bool readyAtOnce = false;    // no answer expected: the rig counts as ready
    bool serialOnAtOnce = false; // CAT traffic is switched on without an answer
    bool startsPoll = false;     // the poll timer starts at once
    ReadyReport readyReport = ReadyReport::StatusFirst;
    qint32 result = 1;
};

// The mode command and the settings it reads and keeps.
struct ModeSettings
{
    QString cwSideband; // "usb", "lsb", "cus"; the rules may rewrite it
    qint32 pendingFrequency = 0;
    QString bwDefaults; // Icom: when, CW filter, SSB filter
    bool ssbFilterSent = false;
    bool cwFilterSent = false;
    // The mode asked for is the one last commanded (the split set-up sends
    // it again): each rule's test sees what the one before it made of it.
    bool againAsCommanded = false;
};

struct ModeCommand
{
    QList<CatWrite> writes;
    QString commandedMode; // the mode after the CW-sideband rule
    // The mode as the caller holds it: the one asked for, or the rule's
    // result when the commanded mode itself is sent again.
    QString callerMode;
    int replyLength = 0; // acknowledgement length where the family sends one
    bool acknowledged = false;
    QString statusSource = QStringLiteral("Set Mode"); // names the answer check in the trace
    QStringList notes;                                 // trace lines of the building
    bool modeError = false; // a known mode that no command could be built for
};

// The frequency query of the poll and the length of its reply (0: the reply
// ends with the family's terminator).
struct FrequencyQuery
{
    QByteArray command;
    int replyLength = 0;
};

// What one poll reply says about the radio. A field without value was not in
// the reply. `usable` false: the reply is too short or fails its frame check
// and the exchange step stops without going on.
struct RigReading
{
    bool usable = true;
    qint32 frequency = 0; // VFO A, 10 Hz units; 0 = none
    std::optional<qint32> splitFrequency;
    std::optional<int> modeCode; // the common mode numbering (0 lsb, 1 usb, 2 cw, ...)
    // The reply held a mode value, also one the family's table does not
    // list: the radio's mode is then reported under the code read last.
    bool modeRead = false;
    std::optional<int> splitState;
};

// A reading of a reply that cannot be used.
inline RigReading unusable()
{
    RigReading r;
    r.usable = false;
    return r;
}

} // namespace tavrix::cat
