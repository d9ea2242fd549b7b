#pragma once

namespace velorin {

class MDIForm1;

// The open log window shows its rows and its clock's dates, and the Worked
// Before window its contacts, in the styles the settings dialogs saved just
// now.
void FollowDisplayStyles(MDIForm1 &main);

} // namespace velorin
