/*
 * Builds a link of three callbacks. The two rotor ones look the server up at each call, so the
 * link may be made before the server is there. `radio` and `speech` are not owned and must outlive
 * the link.
 */
#include "main/radio/serverrotorlink.h"

#include "main/mainwindow/startuphooks.h"
#include "main/radio/radiocontrol.h"
#include "tavrixproxy.h"

namespace velorin::radio {

RotorLink ServerRotorLink(const RadioControl *radio, WindowSpeech &speech)
{
    RotorLink link;
    link.setTrackRotor = [radio](bool track) {
        if (TavrixProxy *rig = radio ? radio->server() : nullptr)
            rig->SetTrackRotor(track);
    };
    link.setRotorAzimuth = [radio](qint16 rotor, qint16 azimuth) -> std::optional<qint16> {
        TavrixProxy *rig = radio ? radio->server() : nullptr;
        if (!rig)
            return std::nullopt;
        rig->SetRotorAzimuth(rotor, azimuth);
        // Says only that the turn was sent; the server's own answer is not read.
        return qint16(1);
    };
    link.speakSetBearing = [&speech](qint16 azimuth) { speech.speakSetBearing(azimuth); };
    return link;
}

} // namespace velorin::radio
