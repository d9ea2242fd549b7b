#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/settings/entitygrid.h"
#include "main/settings/referencedata.h"
#include "main/settings/tests/fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// No callsign control: no call resolves.
struct NoCallResolution final : settings::CallResolution
{
    QString quickMasterPrefix(const QString &) override { return {}; }
    QString masterPrefix(const QString &) override { return {}; }
};

// Remembers the calls the entity editor opened on.
struct RecordedCallResolution final : settings::CallResolution
{
    QStringList asked;
    QString quickMasterPrefix(const QString &call) override
    {
        asked << call;
        return {};
    }
    QString masterPrefix(const QString &) override { return {}; }
};

// Cancels the modal window the next turn shows.
void CancelNextModal()
{
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
}

// A main window on a small band plan, with the reference-data windows
// registered as the start-up does.
struct ReferenceDataFrame
{
    explicit ReferenceDataFrame(std::shared_ptr<settings::CallResolution> calls)
    {
        g.DataPath = dir.path();
        g.NoSplash = true;
        g.Settings =
            std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        g.BandPlanDb = settings::testing::SmallBandPlan(dir);
        window = std::make_unique<MDIForm1>(g);
        window->show();
        window->commandBars().build();
        settings::RegisterReferenceDataWindows(*window, g, std::move(calls));
    }

    velorin::testing::TempFolder dir;
    Globals g;
    std::unique_ptr<MDIForm1> window;
};

} // namespace

TEST(ReferenceDataWiring, CommandsReachTheWindowsThroughTheOpeners)
{
    ReferenceDataFrame f(std::make_shared<NoCallResolution>());
    MDIForm1 &w = *f.window;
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

TEST(ReferenceDataWiring, TheEditorOpensOnTheHandedPrefixAndTheMenuReopensOnIt)
{
    auto calls = std::make_shared<RecordedCallResolution>();
    ReferenceDataFrame f(calls);
    MDIForm1 &w = *f.window;
    CancelNextModal();
    w.commandBars().actionNamed(QStringLiteral("OpenEntityEditor"))->trigger();
    CancelNextModal();
    settings::OpenEntityEditorOn(w, QStringLiteral("KG4AA"));
    CancelNextModal();
    w.commandBars().actionNamed(QStringLiteral("OpenEntityEditor"))->trigger();
    EXPECT_EQ(calls->asked,
              (QStringList{QString(), QStringLiteral("KG4AA"), QStringLiteral("KG4AA")}));
}
