/*
 * Passes each reply to the protocol of the rig in hand, so that callers need not know the command
 * family. Only the frequency result is adjusted on the way back.
 */
#include "rigserver/cat/replyparsers.h"

#include "rigserver/cat/catprotocol.h"

namespace tavrix::cat {

// An unusable reading counts as nothing, whatever its fields hold. modeRead is enough by itself,
// which covers a mode reply whose code was not recognised.
bool readsAnything(const RigReading &r)
{
    return r.usable &&
           (r.frequency > 0 || r.splitFrequency || r.modeCode || r.modeRead || r.splitState);
}

RigReading parseFrequencyReply(const RigContext &rig, const QByteArray &reply)
{
    RigReading r = rig.protocol().parseFrequencyReply(rig, reply);
    // Brings a negative result to 0, which readsAnything() takes as no frequency.
    if (r.frequency < 0)
        r.frequency = 0;
    return r;
}

RigReading parseStatusReply(const RigContext &rig, const QByteArray &reply)
{
    return rig.protocol().parseStatusReply(rig, reply);
}

RigReading parseSplitStatusReply(const RigContext &rig, const QByteArray &reply)
{
    return rig.protocol().parseSplitStatusReply(rig, reply);
}

RigReading parseModeReply(const RigContext &rig, const QByteArray &reply)
{
    return rig.protocol().parseModeReply(rig, reply);
}

QString decodeRigMode(const RigContext &rig, int code, const QString &cwSideband,
                      qint32 pendingFrequency)
{
    return rig.protocol().decodeRigMode(rig, code, cwSideband, pendingFrequency);
}

std::optional<int> parseSMeterReply(const RigContext &rig, int catalogueRow,
                                    const QByteArray &reply)
{
    return rig.protocol().parseSMeterReply(rig, catalogueRow, reply);
}

} // namespace tavrix::cat
