#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "rigserver/cat/frequencycommands.h"
#include "rigserver/cat/rigcontext.h"

namespace tavrix::cat {

// One write to the rig with its trace label.
struct CatWrite
{
    QByteArray bytes;
    QString label;
    bool waitBefore = false; // the rig needs a pause before this command
};

// The end of a reply: ";" for the semicolon families, CR for the Ten-Tec text
// families, FD for CI-V; empty for the families framed by length.
QByteArray replyTerminator(int family);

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
    qint32 result = 1;
};
InitPlan initSequence(const RigContext &rig, bool rigInitDone);

// Whether a reply to the start-up query identifies the family's radio.
bool identifiesRig(const RigContext &rig, const QByteArray &reply);

// Transmit / receive; empty bytes for families without a CAT PTT command.
CatWrite pttCommand(const RigContext &rig, bool transmit, const QByteArray &customCommand);

// The mode command and the settings it reads and keeps.
struct ModeSettings
{
    QString cwSideband; // "usb", "lsb", "cus"; the rules may rewrite it
    qint32 pendingFrequency = 0;
    QString bwDefaults; // Icom: when, CW filter, SSB filter
    bool ssbFilterSent = false;
    bool cwFilterSent = false;
};
// The operator's mode names in the order of the mode tables; -1 for a name
// the tables do not hold.
int modeIndex(const QString &mode);
struct ModeCommand
{
    QList<CatWrite> writes;
    QString commandedMode; // the mode after the CW-sideband rule
    int replyLength = 0;   // acknowledgement length where the family sends one
    bool acknowledged = false;
    QStringList notes;      // trace lines of the building
    bool modeError = false; // a known mode that no command could be built for
};
// Empty writes for a mode the family does not know.
ModeCommand modeCommand(const RigContext &rig, const QString &mode, ModeSettings &settings);

// False for a radio that cannot work split over CAT.
bool splitAvailable(const RigContext &rig);

// Split: the frequency to VFO B and split on (unless only the frequency is
// wanted or split is to stay off); split off; split by transmit VFO letter.
QList<CatWrite> splitFrequencyCommands(const RigContext &rig, qint32 frequency, bool onlyFrequency,
                                       bool splitOff, bool dualRx);
QList<CatWrite> endSplitCommands(const RigContext &rig);
QList<CatWrite> setSplitCommands(const RigContext &rig, const QString &vfo);

// S-meter query (and its reply length for the length-framed families).
FrequencyQuery sMeterQuery(const RigContext &rig);

// Dual receive on/off and the copy of VFO A to VFO B (the K3 Dual Rx copies
// the last mode given to its sub receiver).
QList<CatWrite> dualReceiveCommands(const RigContext &rig, bool on);
CatWrite copyAtoBCommand(const RigContext &rig, const QByteArray &subRxModeCommand = {});

// Filter width of the main receiver ("wide" or anything else = narrow) for
// the mode code the rig reported; `bwChoices` gets its default when empty.
QList<CatWrite> bandwidthCommands(const RigContext &rig, const QString &word, int modeCode,
                                  QString &bwChoices);
QList<CatWrite> bandwidthBCommands(const RigContext &rig, const QString &word, int modeCode);

// "FA<3B>" style text of the operator's raw command to bytes; nothing when a
// bracketed piece is not a hexadecimal byte.
std::optional<QByteArray> decodeRadioCommand(const QString &text);

} // namespace tavrix::cat
