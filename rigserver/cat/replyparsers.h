#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "rigserver/cat/commandvalues.h"
#include "rigserver/cat/rigcontext.h"

namespace tavrix::cat {

// Whether a reply said anything the engine can use: a garbled reply frames
// like a good one but reads as nothing.
bool readsAnything(const RigReading &r);

// A CI-V reply frame of the rig (FE FE E0 addr ... FD). With `expectOk` the
// frame must be the rig's OK acknowledgement; otherwise any frame passes.
bool checkIcomStatus(const RigContext &rig, const QByteArray &reply, bool expectOk);

// The CI-V frequency field (five packed-decimal bytes, least significant
// first) at `from` (0-based) in 10 Hz units; 0 when a byte is not decimal.
qint32 civFrequency(const QByteArray &frame, int from);

// Replies of the poll exchange, by family: the frequency reply, the second
// reply (split frequency, Icom mode, Yaesu status flags), the third (split
// state, Kenwood information) and the fourth (mode).
RigReading parseFrequencyReply(const RigContext &rig, const QByteArray &reply);
RigReading parseStatusReply(const RigContext &rig, const QByteArray &reply);
RigReading parseSplitStatusReply(const RigContext &rig, const QByteArray &reply);
RigReading parseModeReply(const RigContext &rig, const QByteArray &reply);

// The rig's own mode value to the common mode numbering; nothing for a value
// the table does not list.
std::optional<int> kenwoodModeCode(int digit);
std::optional<int> icomModeCode(int modeByte);

// The mode name of a mode code for the family ("lsb", "cwr", ...); empty for a
// code the family does not name. `cwSideband` is "usb", "lsb" or "cus";
// `pendingFrequency` decides the K2's CW sideband.
QString decodeRigMode(const RigContext &rig, int code, const QString &cwSideband,
                      qint32 pendingFrequency);

// The signal reading of an S-meter reply (0..255 scale as the family gives
// it); nothing when the reply holds none.
std::optional<int> parseSMeterReply(const RigContext &rig, int catalogueRow,
                                    const QByteArray &reply);

} // namespace tavrix::cat
