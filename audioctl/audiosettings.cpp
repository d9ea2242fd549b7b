/*
 * Holds the one settings object of the process and can return it to its starting values.
 */
#include "audioctl/audiosettings.h"

namespace velorin::audio {

AudioSettings &audioSettings()
{
    static AudioSettings settings;
    return settings;
}

// Repeats the initialisers in the struct, so a changed default must be edited in both places.
void AudioSettings::resetToStartValues()
{
    view = Waterfall;
    viewEntered = false;
    lineR = 0;
    lineG = 255;
    lineB = 0;
    markerR = 0;
    markerG = 255;
    markerB = 0;
    linePosition = 0;
    markerPosition = 0;
    frozen = false;
    channel = 0;
    traceRed = 0;
    scanDirection = 0;
    gainDivisor = 256;
    device = 0;
}

} // namespace velorin::audio
