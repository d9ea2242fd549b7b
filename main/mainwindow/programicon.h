#pragma once

#include <QIcon>

namespace velorin {

// The program's icon: the main window's, and with it every window of the
// program that has none of its own (the windows inside the main window, the
// outside ones and the dialogs).
QIcon ProgramIcon();

} // namespace velorin
