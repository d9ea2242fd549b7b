#pragma once

#include <QByteArray>
#include <QString>

#include "rigserver/cat/commandvalues.h"
#include "rigserver/cat/rigcontext.h"

namespace tavrix::cat {

// The decimal digits of a frequency (10 Hz units) widened to the family's
// width and unit: zeros in front and behind, chosen by the digit count. Short
// texts are read as MHz or kHz the way the radios' own keypads read them.
// Empty for a family without a frequency command.
QByteArray widenFrequencyDigits(const RigContext &rig, qint32 frequency);

// The command that moves VFO A to a frequency (10 Hz units); empty for the
// families that take no CAT frequency command.
QByteArray setFrequencyCommand(const RigContext &rig, qint32 frequency);

FrequencyQuery frequencyQuery(const RigContext &rig, bool askVfoB = false);

} // namespace tavrix::cat
