/*
 * Hands each frequency request straight to the protocol object that the rig context supplies, so
 * callers need not know the radio's family and no state is kept here.
 */
#include "rigserver/cat/frequencycommands.h"

#include "rigserver/cat/catprotocol.h"

namespace tavrix::cat {

QByteArray widenFrequencyDigits(const RigContext &rig, qint32 frequency)
{
    return rig.protocol().widenFrequencyDigits(rig, frequency);
}

QByteArray setFrequencyCommand(const RigContext &rig, qint32 frequency)
{
    return rig.protocol().setFrequencyCommand(rig, frequency);
}

FrequencyQuery frequencyQuery(const RigContext &rig, bool askVfoB)
{
    return rig.protocol().frequencyQuery(rig, askVfoB);
}

} // namespace tavrix::cat
