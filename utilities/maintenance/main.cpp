/*
 * Starts the Qt application with the shared input guards in place, shows one maintenance window on
 * this user's files and runs until it is closed.
 */
#include "main/core/widgets/heldkeys.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/workfiles.h"
#include "utilities/maintenance/maintenancewindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The logbook, its compacted copy and backups are the user's alone.
    velorin::KeepNewFilesPrivate();
    // Qt needs the application object before a widget is made.
    QApplication app(argc, argv);
    velorin::ComboBoxesPickOnlyOnPurpose(&app);
    velorin::MenusTakeNoMiddleButton(&app);
    const velorin::HeldKeyGuard heldKeys;
    app.setApplicationName(velorin::maintenance::MaintenanceTitle());
    velorin::maintenance::vlmuMain window(velorin::maintenance::MaintenancePlaces::forThisUser());
    window.show();
    return app.exec();
}
