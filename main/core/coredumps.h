#pragma once

namespace velorin {

// The process leaves no core dump and cannot be read by another process of
// the user (ptrace): its memory holds the station's passwords while they are
// used. True when both took.
bool SwitchOffCoreDumps();

} // namespace velorin
