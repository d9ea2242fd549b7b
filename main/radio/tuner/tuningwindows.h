#pragma once

#include "main/core/hookmembers.h"
#include "main/radio/registrationfwd.h"

#include <QString>
#include <functional>

class QObject;

namespace velorin::radio {

// The beacon clock of the callsign-data control and the web server's time
// look-up, for the Tuner's beacon captions and its Beacons tool.
struct TuningServices
{
    std::function<qint16()> beaconBaseSlot;
    std::function<void(qint16 offset)> setBeaconBandOffset;
    std::function<QString(qint16 slot, qint16 field)> beaconData;
    // Hands the clock's slot changes (slot, call, entity) to a receiver.
    std::function<void(QObject *receiver,
                       std::function<void(const QString &, const QString &, const QString &)>)>
        onBeaconChange;
    std::function<void(const QString &timeServer)> startTimeFind;
    // Hands the web server's new local time to a receiver.
    std::function<void(QObject *receiver, std::function<void(const QString &)>)> onNewLocalTime;
    using Members =
        MemberList<&TuningServices::beaconBaseSlot, &TuningServices::setBeaconBandOffset,
                   &TuningServices::beaconData, &TuningServices::onBeaconChange,
                   &TuningServices::startTimeFind, &TuningServices::onNewLocalTime>;
};

// Registers the Tuner, the Morse Code window and the band plan editor with
// the main window's openers and ties them to the radio control.
void RegisterTuningWindows(MDIForm1 &window, Globals &g, RadioControl &radio,
                           TuningServices services = {});

// Their commands (1025 deferred Tuner, 1033 Morse Code, 1084 band plan);
// false for any other.
bool TuningWindowCommand(MDIForm1 &window, int id);

} // namespace velorin::radio
