#pragma once

#include "main/logwindow/grid/loggridmodel.h"

namespace velorin {

class MDIForm1;
struct Globals;

// The operator's styles for the grid's frequencies, dates and times.
GridDisplay GridDisplayOf(const Globals &g);

// The open log window shows its rows and its clock's dates, and the Worked
// Before window its contacts, in the styles the settings dialogs saved just
// now.
void FollowDisplayStyles(MDIForm1 &main);

} // namespace velorin
