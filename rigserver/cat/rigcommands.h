#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "rigserver/cat/commandvalues.h"
#include "rigserver/cat/rigcontext.h"

namespace tavrix::cat {

// The end of a reply: ";" for the semicolon families, CR for the Ten-Tec text
// families, FD for CI-V; empty for the families framed by length.
QByteArray replyTerminator(int family);

InitPlan initSequence(const RigContext &rig, bool rigInitDone);

// Whether a reply to the start-up query identifies the family's radio.
bool identifiesRig(const RigContext &rig, const QByteArray &reply);

// Transmit / receive; empty bytes for families without a CAT PTT command.
CatWrite pttCommand(const RigContext &rig, bool transmit, const QByteArray &customCommand);

// Empty writes for a mode the family does not know.
ModeCommand modeCommand(const RigContext &rig, const QString &mode, ModeSettings &settings);

// False for a radio that cannot work split over CAT.
bool splitAvailable(const RigContext &rig);

// Split: the frequency to VFO B and split on (unless only the frequency is
// wanted or split is to stay off); split off; split by transmit VFO letter.
QList<CatWrite> splitFrequencyCommands(const RigContext &rig, qint32 frequency, bool onlyFrequency,
                                       bool splitOff, bool dualRx);
QList<CatWrite> endSplitCommands(const RigContext &rig, bool dualRx);
QList<CatWrite> setSplitCommands(const RigContext &rig, const QString &vfo);

// The steps of a sequence that still go once an earlier one was refused or
// went unanswered; `moved`: the radio took a step a toggle among them undoes.
QList<CatWrite> StepsPuttingBack(const QList<CatWrite> &steps, bool moved);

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
