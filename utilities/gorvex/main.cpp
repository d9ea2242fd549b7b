/*
 * Starts Gorvex: sets up the application-wide input handling, finds the band plan and the logbook,
 * and shows the window until it is closed.
 */
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/heldkeys.h"
#include "main/core/widgets/itemchoice.h"
#include "utilities/common/dataroot.h"
#include "utilities/gorvex/gorvexwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    velorin::ComboBoxesPickOnlyOnPurpose(&app);
    velorin::MenusTakeNoMiddleButton(&app);
    // Named, so that it lives until main returns; an unnamed temporary would be gone at the end of
    // this statement.
    const velorin::HeldKeyGuard heldKeys;
    app.setApplicationName(QStringLiteral("Gorvex"));
    using namespace velorin;
    const QString root = utilities::ResolveDataRoot();
    // The logbook of the settings; the suite's default one when none is set.
    QString logbook =
        StoredSetting(SettingsStore(DefaultSettingsPath()), QStringLiteral("Logbook"));
    if (logbook.isEmpty())
        logbook = utilities::DatabaseFile(root, QStringLiteral("Logbook.db"));
    gorvex::Form1 window(utilities::DatabaseFile(root, QStringLiteral("BandPlan.db")), logbook);
    window.show();
    return app.exec();
}
