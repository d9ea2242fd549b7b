#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// Opens QSO Edit modally over the log window in use; false when no log
// window shows contacts.
bool OpenQsoEditWindow(MDIForm1 &window, StationServices &s, Globals &g);

} // namespace velorin
