#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/settings/entitygrid.h"
#include "main/settings/referencedata.h"
#include "main/settings/tests/fixture.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// No callsign control: no call resolves.
struct NoCallResolution final : settings::CallResolution
{
    QString quickMasterPrefix(const QString &) override { return {}; }
    QString masterPrefix(const QString &) override { return {}; }
};

} // namespace

TEST(ReferenceDataWiring, CommandsReachTheWindowsThroughTheOpeners)
{
    velorin::testing::TempFolder dir;
    Globals g;
    g.DataPath = dir.path();
    g.NoSplash = true;
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    g.BandPlanDb = settings::testing::SmallBandPlan(dir);
    MDIForm1 w(g);
    w.show();
    w.commandBars().build(); // as the start-up does
    settings::RegisterReferenceDataWindows(w, g, std::make_shared<NoCallResolution>());
    for (const char *name :
         {"OpenEntityEditor", "OpenCtyComparator", "OpenEntityGrid", "OpenFCCConversion"})
        EXPECT_NE(w.commandBars().actionNamed(QLatin1String(name)), nullptr) << name;
    for (const char *name :
         {"OpenEntityEditor", "OpenCtyComparator", "OpenEntityGrid", "OpenFCCConversion"})
        EXPECT_TRUE(w.opener().isRegistered(QLatin1String(name))) << name;
    EXPECT_EQ(w.commandBars().action(CommandId::EntityGrid),
              w.commandBars().actionNamed(QStringLiteral("OpenEntityGrid")));
    w.commandBars().actionNamed(QStringLiteral("OpenEntityGrid"))->trigger();
    QWidget *host = w.opener().loadedForm(QStringLiteral("Form53"));
    ASSERT_NE(host, nullptr);
    auto *grid = host->findChild<settings::Form53 *>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->counts().active, 3);
}
