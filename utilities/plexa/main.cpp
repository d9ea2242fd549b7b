#include "main/core/widgets/heldkeys.h"
#include "main/core/widgets/itemchoice.h"
#include "utilities/plexa/plexawindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    velorin::ComboBoxesPickOnlyOnPurpose(&app);
    velorin::MenusTakeNoMiddleButton(&app);
    const velorin::HeldKeyGuard heldKeys;
    velorin::plexa::MainForm window;
    window.show();
    return app.exec();
}
