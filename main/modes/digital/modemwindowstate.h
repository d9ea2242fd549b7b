#pragma once

namespace velorin {
struct Globals;
}

namespace velorin::modes {

// Sets which modem window is open (0 none, 1 the RTTY window, 2 the PSK
// window) and the copies the radio control and the other windows read.
void SetOpenDigitalWindow(Globals &g, int window);

// A modem window became the active one: it holds the keyboard and, until the
// operator tunes from the tuning dial, band spotter or spot grid, the tuning.
void ModemWindowActivated(Globals &g);

} // namespace velorin::modes
