/*
 * Saves, adds and removes entities in a small database and checks what is left behind, both by
 * reading the tables with plain SQL and by asking a separate resolver which entity a key leads to.
 * The fixture builds a new database for each test, with four entities, six current links and one
 * retired link. The expected ids and counts below rest on that start, so a change to those rows
 * changes the tests too.
 */
#include "calldata/entity/bandplantables.h"
#include "main/settings/entitystore.h"
#include "main/settings/tests/entitystorefixture.h"
#include "main/settings/tests/fixture.h"

#include <gtest/gtest.h>

using namespace velorin::settings;
using namespace velorin::settings::testing;

namespace {

class Store : public EntityStoreTest
{};

// Fields that the store accepts as they stand, so that a test can spoil or change one of them. The
// position differs from the stored 44.35 and -78.75, which makes a save visible. The dxcc is left
// empty, and the tests that call saveEntity set it first.
EntityFields Canada()
{
    EntityFields f;
    f.country = QStringLiteral("Canada");
    f.prefix = QStringLiteral("VE");
    f.cqZone = QStringLiteral("5");
    f.ituZone = QStringLiteral("9");
    f.continent = QStringLiteral("NA");
    f.latitude = QStringLiteral("45.5");
    f.longitude = QStringLiteral("-73.5");
    f.timeOffset = QStringLiteral("5");
    return f;
}

} // namespace

TEST_F(Store, ComparatorSaveDetachesRemovedLinksAndStoresNewOnes)
{
    // VA removed, VY2 added; VE1ABC kept.
    QList<ListedPrefix> list{{"VE", 1}, {"VE1ABC", 6}, {"VY2", 0}};
    ASSERT_TRUE(store.saveComparatorEdits(1, Canada(), list)) << store.lastError().toStdString();
    // The save writes back into the list: the entry passed with link id 0 now carries the id of
    // its new row. The links stored before have ids 1 to 6.
    EXPECT_GT(list[2].linkId, 6);
    // A link missing from the list keeps its row and only loses its entity, so VA is still found,
    // with plink 0.
    EXPECT_EQ(rows("SELECT prefix, plink FROM plink WHERE prefix IN ('VA','VY2') ORDER BY id"),
              (QStringList{"VA|0", "VY2|1"}));
    EXPECT_EQ(rows("SELECT cq_zone, latitude, longitude FROM prefixes WHERE ID = 1"),
              QStringList{"5|45.5|-73.5"});
    EXPECT_EQ(resolved("VY2"), 1);
    // A second save finds the stored row and adds none.
    ASSERT_TRUE(store.saveComparatorEdits(1, Canada(), list));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM plink WHERE prefix = 'VY2'"), QStringList{"1"});
    // Detached rows stay in the table until this call deletes them.
    ASSERT_TRUE(store.deleteDetachedLinks());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM plink WHERE plink = 0"), QStringList{"0"});
    EXPECT_EQ(resolved("VA"), 0);
}

TEST_F(Store, NumbersThatAreNoNumbersAreRefusedAndNothingIsWritten)
{
    struct Case
    {
        QString EntityFields::*field;
        // 4O ends in the letter O and 12E in a letter after good digits, so reading just the
        // leading digits would let them through. 41 and 91 are numbers, but out of range.
        const char *value;
    } cases[] = {{&EntityFields::cqZone, "4O"},     {&EntityFields::cqZone, "41"},
                 {&EntityFields::ituZone, "x"},     {&EntityFields::latitude, "91"},
                 {&EntityFields::longitude, "12E"}, {&EntityFields::timeOffset, "five"}};
    const QStringList before = rows("SELECT * FROM prefixes");
    for (const Case &c : cases) {
        EntityFields f = Canada();
        f.*c.field = QLatin1String(c.value);
        QList<ListedPrefix> list{{"VY0", 0}};
        EXPECT_FALSE(store.saveComparatorEdits(1, f, list)) << c.value;
        EXPECT_TRUE(store.lastError().contains(QLatin1String(c.value))) << c.value;
        EXPECT_EQ(store.addCtyEntity(999, f, list), 0) << c.value;
    }
    EXPECT_EQ(rows("SELECT * FROM prefixes"), before);
    // VY0 was passed as a new link in each round, so a row here would mean that links were stored
    // although the fields were refused.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM plink WHERE prefix = 'VY0'"), QStringList{"0"});
}

TEST_F(Store, NewCtyEntityGetsItsLinksAndIsMaster)
{
    // The apostrophe would end a string literal if the key were pasted into SQL, so it tests both
    // the insert and the look-up.
    QList<ListedPrefix> list{{"VY0", 0}, {"VY0'X", 0}};
    const qint32 id = store.addCtyEntity(700, Canada(), list);
    ASSERT_GT(id, 4);
    EXPECT_EQ(rows("SELECT DXCC, prefix, master_prefix, use, deleted FROM prefixes WHERE ID = "
                   "(SELECT MAX(ID) FROM prefixes)"),
              QStringList{"700|VE|VE|1|0"});
    EXPECT_EQ(store.links(id).size(), 2);
    EXPECT_EQ(resolved("VY0'X"), id);
}

TEST_F(Store, EditorSaveMovesLinksBetweenCurrentAndRetired)
{
    // The indexes below need the links in the order of their rows: VE, VA, VE1ABC.
    const QList<LinkRow> current = store.links(1);
    ASSERT_EQ(current.size(), 3);
    EntityFields f = Canada();
    f.dxcc = QStringLiteral("1");
    f.use = true;
    // VA retired before 1995, VE1ABC stays special, KZ5 restored as a special call.
    QList<EditedLink> edited{{'A', current[0].id, "VE", true, false, ""},
                             {'A', current[1].id, "VA", false, false, "1995"},
                             {'A', current[2].id, "VE1ABC", true, true, ""}};
    // An 'A' entry names a row of the current links by id, a 'D' entry one of the retired links.
    // VA comes as 'A' but no longer active, so the save moves it to plinkold with its year.
    ASSERT_TRUE(store.saveEntity(1, f, edited)) << store.lastError().toStdString();
    EXPECT_EQ(rows("SELECT prefix, plink, Before FROM plinkold ORDER BY id"),
              (QStringList{"KZ5|4|1980", "VA|1|1995"}));
    EXPECT_EQ(resolved("VA"), 0);
    resolver.refresh();
    ASSERT_NE(resolver.findRetiredLink(QStringLiteral("VA")), nullptr);

    const qint32 retiredKz5 = store.retiredLinks(4).at(0).id;
    EntityFields zone;
    zone.country = QStringLiteral("Canal Zone");
    zone.prefix = QStringLiteral("KZ5");
    zone.dxcc = QStringLiteral("43");
    zone.deleted = true;
    // The opposite move: a 'D' entry marked active returns to plink, and its special flag becomes
    // the '!' there.
    ASSERT_TRUE(store.saveEntity(4, zone, {{'D', retiredKz5, "KZ5", true, true, "1980"}}));
    EXPECT_EQ(rows("SELECT prefix, plink, inactive FROM plink WHERE plink = 4"),
              QStringList{"KZ5|4|!"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM plinkold WHERE plink = 4"), QStringList{"0"});
    EXPECT_EQ(resolved("KZ5"), 4);
}

TEST_F(Store, DatesNumbersAndMastersOfTheEditorSave)
{
    EntityFields f = Canada();
    f.dxcc = QStringLiteral("1");
    f.use = true;
    f.timeOffset = QStringLiteral("-5.5");
    f.latitude = QString();
    f.beginDate = QStringLiteral("11/15/1945");
    f.endDate = QStringLiteral("no date");
    ASSERT_TRUE(store.saveEntity(1, f, {}));
    // An empty latitude is stored as 0 and an end date that is no date as nothing, while a dxcc
    // that is no number makes the next save fail.
    EXPECT_EQ(rows("SELECT time_offset, latitude, Begin_Date, End_Date FROM prefixes WHERE ID = 1"),
              QStringList{"-5.5|0|11/15/1945|"});
    f.dxcc = QStringLiteral("one");
    EXPECT_FALSE(store.saveEntity(1, f, {}));
    // Two masters of one number: the count leaves out the row being saved.
    EXPECT_EQ(store.countDxccMasters(1), 1);
    EXPECT_EQ(store.countDxccMasters(1, 1), 0);
}

TEST_F(Store, PrefixOnTwoEntitiesAndAddRemove)
{
    // KG4 stands for Guantanamo Bay and the United States: removing one
    // link leaves the other.
    const qint32 usLink = store.links(3).at(0).id;
    // KG4 is the first link of entity 3 because its row was stored before that of K.
    ASSERT_TRUE(store.removeLink('A', usLink));
    EXPECT_EQ(rows("SELECT plink FROM plink WHERE prefix = 'KG4'"), QStringList{"2"});
    ASSERT_TRUE(store.addLink(QStringLiteral("KG4"), 3));
    EXPECT_EQ(rows("SELECT plink FROM plink WHERE prefix = 'KG4' ORDER BY id"),
              (QStringList{"2", "3"}));

    const qint32 id = store.addEntity(QStringLiteral("New Land"));
    ASSERT_GT(id, 4);
    ASSERT_TRUE(store.addLink(QStringLiteral("XX9"), id));
    EXPECT_EQ(resolved("XX9"), id);
    ASSERT_TRUE(store.removeEntity(id));
    EXPECT_EQ(resolved("XX9"), 0);
    EXPECT_FALSE(store.entity(id));
    // KG4 was removed and added again, and XX9 went with its entity, so the count is back at six.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM plink"), QStringList{"6"});
}
