#pragma once

#include "main/core/widgets/busypointer.h"

namespace velorin::spots::notifyrules {

// The busy pointer for the length of a scope, restored on every way out.
using BusyCursorScope = velorin::BusyPointer;

} // namespace velorin::spots::notifyrules
