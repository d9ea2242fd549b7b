#include "utilities/maintenance/maintenancewindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Maintenance"));
    velorin::maintenance::vlmuMain window(velorin::maintenance::MaintenancePlaces::forThisUser());
    window.show();
    return app.exec();
}
