#pragma once

#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingsstore.h"
#include "main/mainwindow/mainwindow.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>

namespace velorin::designers::testing {

// The main window on the settings file of `home` (or of a home the test
// shares between two starts, read as a start of the program reads it), for
// the tests of a designer inside it: the designer registers its opener,
// then `start` shows the frame.
struct DesignerFrame
{
    velorin::testing::TempFolder home;
    Globals g;
    std::unique_ptr<MDIForm1> window;

    explicit DesignerFrame(const velorin::testing::TempFolder *sharedHome = nullptr)
    {
        const velorin::testing::TempFolder &h = sharedHome ? *sharedHome : home;
        g.Settings = std::make_shared<SettingsStore>(
            h.file(QStringLiteral("Velorin.ini")), platform::DataProtection::Backend::KeyFileOnly);
        MainWindowPlacement placement;
        if (sharedHome)
            LoadGlobalSettings(*g.Settings, g, placement);
        g.DataPath = h.path();
        window = std::make_unique<MDIForm1>(g);
        window->messageBox = [](const QString &, int, int) { return int(QMessageBox::No); };
    }
    void start()
    {
        window->show();
        window->activateWindow();
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

} // namespace velorin::designers::testing
