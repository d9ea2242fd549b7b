#pragma once

namespace velorin {
struct Globals;
}

namespace velorin::modes {

// Sets which modem window is open (0 none, 1 the RTTY window, 2 the PSK
// window) and the copies the radio control and the other windows read.
void SetOpenDigitalWindow(Globals &g, int window);

} // namespace velorin::modes
