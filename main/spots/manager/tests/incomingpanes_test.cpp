/*
 * Pins down which splitter shares and pane heights the incoming panes hand out for storing. Both
 * tests start from the same restored values: while the panes are hidden or not on screen the
 * restored heights come back, and once they are shown there the measured sizes take over.
 */
#include "main/spots/manager/incomingpanes.h"

#include <QApplication>
#include <QTableView>
#include <QTextEdit>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace velorin::spots::manager;

namespace {

// grid stays declared before panes: members are initialised in that order, and panes binds to the
// widget grid points to.
struct Panes
{
    QTableView *grid = new QTableView; // the panes own it
    IncomingPanes panes{*grid, nullptr};
    Panes()
    {
        PaneHeights heights;
        heights.telnet = 1500;
        heights.web = 3000;
        heights.packet = 4500;
        panes.restore({30, 60, 70}, heights);
    }
};

} // namespace

TEST(IncomingPanes, KeepTheStoredSharesUnlessShownOnScreen)
{
    const struct
    {
        bool shown;
        bool onScreen;
        std::array<int, 3> splits;
    } cases[] = {
        {false, true, {100, 60, 100}}, // hidden: the grid has it all
        {false, false, {100, 60, 100}},
        {true, false, {30, 60, 70}}, // not on screen: nothing to measure
    };
    for (const auto &c : cases) {
        Panes p;
        p.panes.setShown(c.shown);
        EXPECT_EQ(p.panes.shown(), c.shown);
        EXPECT_EQ(p.panes.splitsToKeep(c.onScreen), c.splits) << c.shown << c.onScreen;
        const PaneHeights h = p.panes.heightsToKeep(c.onScreen);
        EXPECT_EQ(h.telnet, 1500);
        EXPECT_EQ(h.web, 3000);
        EXPECT_EQ(h.packet, 4500);
    }
}

TEST(IncomingPanes, ShownOnScreenTheyKeepWhatTheOperatorSees)
{
    Panes p;
    p.panes.setShown(true);
    p.panes.resize(600, 800);
    p.panes.show();
    // Lets the pending show and resize events run, so that the sizes read below are laid-out ones.
    QApplication::processEvents();
    const std::array<int, 3> kept = p.panes.splitsToKeep(true);
    const std::array<int, 3> stored{30, 60, 70};
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_LE(std::abs(kept[i] - stored[i]), 2) << i << ": " << kept[i];
    const PaneHeights h = p.panes.heightsToKeep(true);
    auto *web = p.panes.findChild<QTextEdit *>(QStringLiteral("WebText"));
    auto *telnet = p.panes.findChild<QTextEdit *>(QStringLiteral("TelnetText"));
    // Both pointers are dereferenced from here on, so a failed lookup ends the test.
    ASSERT_TRUE(web && telnet);
    // Heights are kept in fifteenths of a pixel: a box 100 pixels high gives 1500.
    EXPECT_EQ(h.web, web->height() * 15);
    EXPECT_EQ(h.telnet, telnet->height() * 15);
    EXPECT_GT(h.web, 0);
    // Hidden again the text panes go and the grid stays.
    p.panes.setShown(false);
    EXPECT_TRUE(web->isHidden());
    EXPECT_FALSE(p.grid->isHidden());
}
