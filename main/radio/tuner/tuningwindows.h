#pragma once

namespace velorin {
class MDIForm1;
struct Globals;
namespace radio {
class RadioControl;
}
} // namespace velorin

namespace velorin::radio {

// Registers the Tuner, the Morse Code window and the band plan editor with
// the main window's openers, routes their commands (1025 deferred Tuner,
// 1033 Morse Code, 1084 band plan) and ties them to the radio control.
void RegisterTuningWindows(MDIForm1 &window, Globals &g, RadioControl &radio);

} // namespace velorin::radio
