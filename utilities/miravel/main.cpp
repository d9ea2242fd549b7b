/*
 * Creates the application first, since widgets need it, applies the shared input helpers, then
 * shows the server window with this machine's IPv4 addresses and runs the event loop until it
 * ends.
 */
#include "main/core/widgets/heldkeys.h"
#include "main/core/widgets/itemchoice.h"
#include "utilities/miravel/echoserver.h"
#include "utilities/miravel/miravelwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    velorin::ComboBoxesPickOnlyOnPurpose(&app);
    velorin::MenusTakeNoMiddleButton(&app);
    const velorin::HeldKeyGuard heldKeys;
    app.setApplicationName(QStringLiteral("Miravel"));
    velorin::miravel::formMain window(velorin::miravel::formMain::defaultCertificateFolder(),
                                      velorin::miravel::LocalAddresses());
    window.show();
    return app.exec();
}
