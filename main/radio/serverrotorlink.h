#pragma once

#include "main/core/speechtext.h"

namespace velorin {
class WindowSpeech;
}

namespace velorin::radio {

class RadioControl;

// The rotor link of the windows that turn the rotor through the radio's
// server: the turn is sent without waiting, as no caller uses the answer and
// a busy server must not hold a window; the bearing is announced by the
// program's speech. Without a radio or its server the turn is skipped and
// the bearing still announced.
RotorLink ServerRotorLink(const RadioControl *radio, WindowSpeech &speech);

} // namespace velorin::radio
