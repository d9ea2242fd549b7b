#pragma once

#include <QString>
#include <QTime>

#include "main/core/globals.h"

namespace velorin {

// Four-digit clock texts: hours times 100 plus minutes, zero-padded.
QString UtcClockText(qint32 hhmm);
// Local time on the 24-hour clock, whatever the desktop's format.
QString LocalClockText(const QTime &time);

// "9 hours 05 minutes: local time", "zero hours zero minutes: coordinated
// universal time".
QString TimePhrase(const QString &clock4, bool local);

// " mode is upper sideband"; empty for a mode without a spoken word.
QString ModePhrase(const QString &mode);

// The current-radio phrase; empty when nothing is to be said.
QString CurrentRigPhrase(const QString &interfaceName, bool remoteEnabled);

// The prompt of a message box with its key hint.
QString DialogPhrase(const QString &prompt, bool escapeToClose, bool okToAccept);

// " frequency is 14 point 0 2 5 ..." or, with split on, " split frequency
// is ...", in the operator's display style.
QString FrequencyPhrase(RadioFrequency frequency, bool splitOn, RadioFrequency split, qint32 style);

} // namespace velorin
