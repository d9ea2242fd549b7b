#include "main/canvas/canvascontrol.h"
#include "main/core/alertqueues.h"
#include "main/core/settingsstore.h"
#include "main/spots/manager/bandspanel.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/tests/testspotservices.h"
#include "main/spots/map/tests/mapfixture.h"
#include "main/spots/rules/quickfilterstate.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::spots::manager::Form6;
using velorin::testing::MapFixture;

namespace {

// The spot manager over the fixture's spot list, as the program opens it.
std::unique_ptr<Form6> OpenSpotManager(Globals &g, QuickFilterState &filter, AlertQueues &queues,
                                       spots::manager::SpotManagerPresence &presence,
                                       QStringList &said)
{
    auto s = std::make_unique<spots::manager::TestServices>();
    s->on.message = [&said](const QString &text) { said << text; };
    // The stored folder as the settings give it by default: Inbox.
    g.SpotFolders.select(3);
    auto manager = std::make_unique<Form6>(g, filter, queues, presence, std::move(s));
    manager->show();
    return manager;
}

QStringList Listed(const Form6 &manager)
{
    QStringList out;
    for (int r = 0; r < manager.model()->rowCount(); ++r)
        out << manager.model()->text(r, QStringLiteral("dx"));
    out.sort();
    return out;
}

// A band chosen on the Bands panel narrows the spot list and the map's pins,
// each rebuilt once on the next turn; the pump and the map's tick then find
// nothing left to do. A change the map makes while the spot manager is
// closed is in the list it opens with.
TEST_F(MapFixture, APanelChangeRebuildsTheListAndTheMapOnceAndAClosedManagerSeesIt)
{
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    addSpot("W1AW", 702500, 41, -72, 0, "Inbox", 40);
    addSpot("W2AW", 1402500, 41, -72, 0, "Inbox", 20);
    filter.update([](SpotQuickFilter &q) {
        q.engaged = true;
        q.currentBand = false;
    });
    auto map = open();
    AlertQueues queues; // outlives the manager
    spots::manager::SpotManagerPresence presence; // as well
    std::unique_ptr<Form6> manager = OpenSpotManager(g, filter, queues, presence, messages);
    QCoreApplication::processEvents();
    manager->pumpTick();
    map->timerTick();
    ASSERT_EQ(Listed(*manager), (QStringList{QStringLiteral("W1AW"), QStringLiteral("W2AW")}));
    ASSERT_EQ(map->Pic1->ObjectCount(), 2);
    ASSERT_TRUE(manager->bandsPanel());

    QSignalSpy listed(manager.get(), &Form6::listRefreshed);
    const int pinReads = map->pinReads();
    manager->bandsPanel()->bandClicked(3, Qt::NoModifier); // 40 m
    EXPECT_TRUE(filter.filter().bands[3]);
    QCoreApplication::processEvents();
    EXPECT_EQ(listed.count(), 1);
    EXPECT_EQ(map->pinReads(), pinReads + 1);
    EXPECT_EQ(Listed(*manager), QStringList{QStringLiteral("W1AW")});
    EXPECT_EQ(map->Pic1->ObjectCount(), 1);
    EXPECT_TRUE(map->item("DX40")->isChecked());
    manager->pumpTick();
    map->timerTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(listed.count(), 1);
    EXPECT_EQ(map->pinReads(), pinReads + 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

    // Closed: the map's "current band" item follows the radio's 20 m.
    manager.reset();
    map->itemClicked(QStringLiteral("DXCurrent"));
    QCoreApplication::processEvents();
    EXPECT_EQ(map->pinReads(), pinReads + 2);
    EXPECT_EQ(map->Pic1->ObjectCount(), 1);
    manager = OpenSpotManager(g, filter, queues, presence, messages);
    EXPECT_EQ(Listed(*manager), QStringList{QStringLiteral("W2AW")});
}

} // namespace
