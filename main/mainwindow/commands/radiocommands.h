#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "main/core/globals.h"
#include "main/core/hookmembers.h"

namespace velorin {

// What the radio and tuning commands need of the radio control, the radio
// server and the frame. A missing member does nothing (no server running).
struct RadioCommandPorts
{
    // Applies the pending split end, re-tune, tune and split, in that order.
    std::function<void()> applyPending;
    std::function<void(const QString &letter)> radioSelect;
    std::function<void(const QString &letter)> assignCurrentRig;
    std::function<void()> setUpRig;
    std::function<void(const QString &letter)> updateRigToolbar;
    std::function<void(bool transmit)> setPTT;
    std::function<bool()> pttOn;
    std::function<void(qint16 keyCode, qint16 shift)> handleMessageKey;
    std::function<void(qint16 rotor, qint16 degrees)> turnRotorTo;
    std::function<void(qint16 rotor)> setRotorStop;
    std::function<void()> clearMapRotorTurn;
    std::function<void(bool sliceB)> smartSdrUseTx;
    // Nothing when the server does not answer.
    std::function<std::optional<bool>()> smartSdrUsingSliceB;
    std::function<bool(const QString &commandLine)> programFileExists;
    std::function<bool(const QString &path)> fileExists;
    std::function<bool(const QString &commandLine)> startProgram;
    std::function<QString(const char *key, const QString &def)> setting;
    std::function<void(const QString &text)> trace;
    std::function<void(const QString &text)> warn;
    // The checked mark of a command of the bars.
    std::function<bool(int id)> checked;
    std::function<void(int id, bool on)> setChecked;
    using Members =
        MemberList<&RadioCommandPorts::applyPending, &RadioCommandPorts::radioSelect,
                   &RadioCommandPorts::assignCurrentRig, &RadioCommandPorts::setUpRig,
                   &RadioCommandPorts::updateRigToolbar, &RadioCommandPorts::setPTT,
                   &RadioCommandPorts::pttOn, &RadioCommandPorts::handleMessageKey,
                   &RadioCommandPorts::turnRotorTo, &RadioCommandPorts::setRotorStop,
                   &RadioCommandPorts::clearMapRotorTurn, &RadioCommandPorts::smartSdrUseTx,
                   &RadioCommandPorts::smartSdrUsingSliceB, &RadioCommandPorts::programFileExists,
                   &RadioCommandPorts::fileExists, &RadioCommandPorts::startProgram,
                   &RadioCommandPorts::setting, &RadioCommandPorts::trace, &RadioCommandPorts::warn,
                   &RadioCommandPorts::checked, &RadioCommandPorts::setChecked>;
};

// The band buttons 1103 to 1113.
struct BandButton
{
    int id;
    const char *band;           // "160M"
    RadioFrequency memoryProbe; // a frequency inside the band's memory slot
    RadioFrequency defaultTune; // when the slot is empty
};
const BandButton *FindBandButton(int id);

// The frequency a band button tunes to: the band's memory slot, or its
// default when the slot was never used.
RadioFrequency BandButtonFrequency(const BandButton &button,
                                   const std::array<RadioFrequency, 28> &memory);

// The mode text of a mode button (1124 to 1130), empty for other ids.
QString ModeButtonText(int id);
// The offset of a split button (1134 to 1138) in 10 Hz units; 0 for others.
RadioFrequency SplitButtonOffset(int id);
// The function key (112 .. 120) of a voice keyer button (1154 to 1162); 0 for others.
qint16 VoiceKeyerKey(int id);
// The heading of a compass button (1167 to 1174); -1 for others.
int CompassHeading(int id);

// Runs one radio, tuning, keying or rotor command; false for an id that is
// not one of them.
bool RunRadioCommand(int id, Globals &g, const RadioCommandPorts &ports);

// The ids RunRadioCommand answers.
QList<int> RadioCommandIds();

} // namespace velorin
