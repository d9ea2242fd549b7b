#pragma once

#include <QString>
#include <optional>

#include "main/core/globals.h"
#include "main/core/rigrequests.h"
#include "main/mainwindow/commands/commandchecks.h"

namespace velorin {

// What the radio and tuning commands need of the radio control, the radio
// server and the frame. Without a radio server its commands do nothing.
class RadioCommandPorts
{
public:
    virtual ~RadioCommandPorts() = default;
    // Where the commands' tuning, split and mode requests go.
    virtual RigRequests &rigRequests() = 0;
    // Applies the pending split end, re-tune, tune and split, in that order.
    virtual void applyPending() = 0;
    virtual void radioSelect(const QString &letter) = 0;
    virtual void assignCurrentRig(const QString &letter) = 0;
    virtual void setUpRig() = 0;
    virtual void updateRigToolbar(const QString &letter) = 0;
    virtual void setPTT(bool transmit) = 0;
    virtual bool pttOn() = 0;
    virtual void handleMessageKey(qint16 keyCode, qint16 shift) = 0;
    // A voice message was handed to the player and has not ended.
    virtual bool voiceMessageUnderway() = 0;
    virtual void turnRotorTo(qint16 rotor, qint16 degrees) = 0;
    virtual void setRotorStop(qint16 rotor) = 0;
    virtual void clearMapRotorTurn() = 0;
    virtual void smartSdrUseTx(bool sliceB) = 0;
    // Nothing when the server does not answer.
    virtual std::optional<bool> smartSdrUsingSliceB() = 0;
    virtual bool programFileExists(const QString &commandLine) = 0;
    virtual bool fileExists(const QString &path) = 0;
    virtual bool startProgram(const QString &commandLine) = 0;
    virtual QString setting(const char *key, const QString &def) = 0;
    virtual void trace(const QString &text) = 0;
    virtual void warn(const QString &text) = 0;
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
bool RunRadioCommand(int id, Globals &g, RadioCommandPorts &ports, CommandChecks &checks);

// The ids RunRadioCommand answers.
QList<int> RadioCommandIds();

} // namespace velorin
