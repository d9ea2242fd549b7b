/*
 * Checks that a tool bar moved to another edge is kept in a settings file under its window kind's
 * name and found there by a new window. Each Store::open() makes a new SettingsStore on the same
 * file, and each ToolWindow starts with the bar at the top, so a restored place can only come from
 * the file.
 */
#include "main/core/widgets/bararrangement.h"

#include "main/core/settingsstore.h"
#include "testsupport/tempfolder.h"

#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <gtest/gtest.h>

namespace velorin {
namespace {

struct Store
{
    testing::TempFolder folder;
    std::unique_ptr<SettingsStore> open() const
    {
        return std::make_unique<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                               platform::DataProtection::Backend::KeyFileOnly);
    }
};

// A plain window whose bar sits in a frame of its own, as the tool windows build it.
struct ToolWindow
{
    QWidget owner;
    QToolBar *bar = new QToolBar(&owner);
    QMainWindow *frame = nullptr;
    ToolWindow()
    {
        // Qt's saved main window state tells tool bars apart by object name.
        bar->setObjectName(QStringLiteral("CommandBars1"));
        bar->addAction(QStringLiteral("Scan"));
        frame = BarFrame(&owner, bar, new QLabel(QStringLiteral("canvas")));
        owner.resize(400, 300);
        frame->resize(400, 300);
    }
};

TEST(BarArrangement, AMovedBarIsFoundWhereItWasLeftAfterARestart)
{
    Store s;
    {
        // This block is the first run: its window and store are destroyed before the second run
        // opens the file.
        ToolWindow w;
        auto store = s.open();
        EXPECT_FALSE(RestoreBarArrangement(*w.frame, store.get(), QStringLiteral("Tracker")));
        EXPECT_EQ(w.frame->toolBarArea(w.bar), Qt::TopToolBarArea);
        // The operator drags the bar to the left edge.
        w.frame->addToolBar(Qt::LeftToolBarArea, w.bar);
        ASSERT_TRUE(KeepBarArrangement(*w.frame, store.get(), QStringLiteral("Tracker")));
    }
    ToolWindow again;
    auto store = s.open();
    ASSERT_TRUE(RestoreBarArrangement(*again.frame, store.get(), QStringLiteral("Tracker")));
    EXPECT_EQ(again.frame->toolBarArea(again.bar), Qt::LeftToolBarArea);
    // Another kind of window keeps its own.
    ToolWindow other;
    // The same store under another name: nothing is kept there, so the bar stays at the top.
    EXPECT_FALSE(RestoreBarArrangement(*other.frame, store.get(), QStringLiteral("CircleMap")));
    EXPECT_EQ(other.frame->toolBarArea(other.bar), Qt::TopToolBarArea);
}

TEST(BarArrangement, ADamagedOrMissingStoreLeavesTheBuiltInArrangement)
{
    Store s;
    auto store = s.open();
    // Something is stored under the right name but cannot be used, which is a different case from
    // nothing stored.
    store->save(QStringLiteral("VelorinBars"), QStringLiteral("Tracker"), QStringLiteral("@@@"));
    ToolWindow w;
    EXPECT_FALSE(RestoreBarArrangement(*w.frame, store.get(), QStringLiteral("Tracker")));
    // A null store is allowed: restoring and keeping both just return false.
    EXPECT_FALSE(RestoreBarArrangement(*w.frame, nullptr, QStringLiteral("Tracker")));
    EXPECT_FALSE(KeepBarArrangement(*w.frame, nullptr, QStringLiteral("Tracker")));
    EXPECT_EQ(w.frame->toolBarArea(w.bar), Qt::TopToolBarArea);
    EXPECT_TRUE(w.bar->isMovable());
}

} // namespace
} // namespace velorin
