#include "main/core/globals.h"
#include "main/spots/cluster/terminalpanes.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::cluster;

namespace {

QAction *Tool(QWidget &w, const char *name)
{
    return w.findChild<QAction *>(QLatin1String(name));
}

} // namespace

// The bar sits in the window's layout under its own name; every tool keeps
// its name and caption, its tip only when the operator wants tool tips, and
// a click runs what the tool names with the window it belongs to.
TEST(TerminalBar, ToolsTakeNamesCaptionsTipsAndClicks)
{
    for (const bool tips : {true, false}) {
        Globals g;
        g.DisplayToolTips = tips;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QToolBar *bar = AddWindowBar(window, *layout, tips);
        EXPECT_EQ(bar->objectName(), QStringLiteral("ActiveBar1"));
        EXPECT_EQ(layout->indexOf(bar), 0);
        QList<QWidget *> ran;
        AddBarTools<QWidget>(*bar, window, g,
                             {{"tbOne", "&One", "First tool", [&ran](QWidget *w) { ran << w; }},
                              {"tbTwo", "T&wo", "Second tool", nullptr}});
        ASSERT_EQ(bar->actions().size(), 2);
        QAction *one = Tool(window, "tbOne");
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one->text(), QStringLiteral("&One"));
        EXPECT_EQ(one->toolTip() == QStringLiteral("First tool"), tips)
            << one->toolTip().toStdString();
        one->trigger();
        EXPECT_EQ(ran, QList<QWidget *>{&window});
        Tool(window, "tbTwo")->trigger(); // nothing wired
        EXPECT_EQ(ran.size(), 1);
    }
}

// A click on the Hold tool does not flip its mark by itself: the mark is
// what the hold function sets, whatever it was before.
TEST(TerminalBar, HoldToolMarkFollowsTheHoldState)
{
    Globals g;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QToolBar *bar = AddWindowBar(window, *layout, g.DisplayToolTips);
    AddBarTools<QWidget>(*bar, window, g, {{"tbHold", "H&old", "Stop incoming spots", nullptr}});
    bool held = false;
    int toggles = 0;
    QAction *hold = nullptr;
    hold = WireHoldTool(window, "tbHold", [&] {
        ++toggles;
        held = !held;
        hold->setChecked(held);
    });
    ASSERT_EQ(hold, Tool(window, "tbHold"));
    EXPECT_TRUE(hold->isCheckable());
    hold->trigger();
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(hold->isChecked());
    hold->trigger();
    EXPECT_EQ(toggles, 2);
    EXPECT_FALSE(hold->isChecked());
}
