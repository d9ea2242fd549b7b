#pragma once

namespace velorin::platform {

// The process leaves no core dump and cannot be read by another process of
// the user (ptrace): its memory holds the station's passwords while they are
// used. The program and its three servers call it first in main. True when
// both took.
bool SwitchOffCoreDumps();

} // namespace velorin::platform
