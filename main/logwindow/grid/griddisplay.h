#pragma once

#include "main/logwindow/grid/loggridmodel.h"

namespace velorin {

struct Globals;

// The operator's styles for the grid's frequencies, dates and times.
GridDisplay GridDisplayOf(const Globals &g);

} // namespace velorin
