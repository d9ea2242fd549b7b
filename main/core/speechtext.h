#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "main/core/globals.h"
#include "main/core/hookmembers.h"

namespace velorin {

// The spoken word of one call-sign character ("K" gives "Keylo"); any
// other text, lower-case letters included, comes back unchanged.
QString SpellCallPhonetically(const QString &character);

// Each character followed by a blank, so that the speech engine says it
// alone ("59" gives "5 9 ").
QString EachCharacterSpaced(const QString &text);

// "14.025.00" gives "14 point 0 2 5  point 0 0"; empty for an empty or zero
// frequency and for a text without a point.
QString SpellFrequencyForSpeech(const QString &frequency);

// The pause that marked-up speech texts carry: 75 ms of silence, written
// as SAPI reads it.
QString SpeechPause();

// A marked-up text as the desktop's voice takes it: it reads no SAPI
// markup, so each pause is said as the pause of a comma.
QString PlainSpeechText(const QString &markup);

// A sound file marker of an announcement queue whose leading "*" is taken
// off ("name*rest"): the name; every occurrence of it and every "**" leave
// the queue, then everything up to and through the next "*".
QString TakeClipFileMarker(QString &queue);

// The voice flags named by the tokens of "SpeakControl" ("|dxsm|al|h|").
VoiceFlags ParseSpeakControl(const QString &speakControl);

// What turning the rotor needs of the radio server and the speech output.
struct RotorLink
{
    std::function<void(bool track)> setTrackRotor;
    // The server's answer; nothing when the server could not be reached.
    std::function<std::optional<qint16>(qint16 rotor, qint16 azimuth)> setRotorAzimuth;
    std::function<void(qint16 azimuth)> speakSetBearing;
    using Members = MemberList<&RotorLink::setTrackRotor, &RotorLink::setRotorAzimuth,
                               &RotorLink::speakSetBearing>;
};

// Turns the rotor when one is configured or the station is operated
// remotely, and announces the bearing; the server's answer, 0 when it failed
// or nothing was turned.
qint16 TurnRotorTo(const RotorLink &link, bool remote, bool rotorEnabled, bool mapTrackRotor,
                   qint16 rotor, qint16 azimuth);

// "bearing set to N degrees", spoken when VoiceSetBearing is on.
QString SetBearingSpeech(qint16 azimuth);

} // namespace velorin
