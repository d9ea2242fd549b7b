#pragma once

// What a window set's registration takes, declared only: the main window,
// the global state and the radio control.
namespace velorin {
class MDIForm1;
struct Globals;
namespace radio {
class RadioControl;
}
} // namespace velorin
