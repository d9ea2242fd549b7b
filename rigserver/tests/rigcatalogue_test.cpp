/*
 * Pins the rig catalogue, the maker menus and the small host helpers around them to literal values
 * written out here. Tests that need the catalogue build their own default RigTable, so no state
 * passes from one test to another and their order does not matter. The same data is reached in
 * three ways: by row and column, by maker and menu position, and by lookUpRig, which turns a menu
 * name into a row. Rows, columns, makers and menu positions count from 1, while the C++ arrays
 * holding the expected values count from 0. Changing a catalogue cell or a menu name therefore
 * usually means changing several tables below together.
 */
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <iterator>

#include "rigserver/cat/tracetext.h"
#include "rigserver/host/portnames.h"
#include "rigserver/host/rigcatalogue.h"

using namespace tavrix;

namespace {

// One expected cell, with row and column given as RigTable::cell takes them, both counted from 1.
// The text is read as Latin-1.
struct CellCase
{
    int row;
    int column;
    const char *text;
};

// The fixture is empty because the test needs nothing but its parameter; it exists to give the
// parameterised suite its name and type.
class CatalogueCells : public ::testing::TestWithParam<CellCase>
{};

TEST_P(CatalogueCells, ReadsTheStoredText)
{
    const RigTable table;
    // QString compares a null and an empty string as equal, so the cases with "" accept either
    // from a position outside the table.
    EXPECT_EQ(table.cell(GetParam().row, GetParam().column), QString::fromLatin1(GetParam().text));
}

// The outside positions sit right at the edges: row 65 follows the last row, 64, and column 16
// follows the last column, 15. Row -1 checks that a negative index gives an empty text too.
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueCells,
    ::testing::Values(CellCase{57, 1, "Velorin VP"}, CellCase{24, 1, "IC820"}, CellCase{9, 15, "Y"},
                      CellCase{1, 2, "4800"}, CellCase{35, 6, "21"}, CellCase{38, 2, "57600"},
                      CellCase{64, 1, "FTdx1200"}, CellCase{45, 10, "Y"}, CellCase{56, 10, "N"},
                      CellCase{4, 11, "N"}, CellCase{27, 12, "Y"}, CellCase{11, 15, "S"},
                      // Outside the table, row 0, column 0 and the one empty cell.
                      CellCase{0, 1, ""}, CellCase{5, 0, ""}, CellCase{65, 1, ""},
                      CellCase{1, 16, ""}, CellCase{-1, 1, ""}, CellCase{39, 14, ""}));

TEST(RigCatalogue, EveryRowHasItsFixedPortDefaultsAndAFamily)
{
    const RigTable table;
    for (int row = 1; row <= RigSize; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(table.cell(row, ColModel).isEmpty());
        EXPECT_EQ(table.cell(row, ColParity), QStringLiteral("N"));
        EXPECT_EQ(table.cell(row, ColDataBits), QStringLiteral("8"));
        // toInt() gives 0 for text that is not a number, so the lower bound of 1 also catches an
        // empty or non-numeric family cell.
        const int family = table.cell(row, ColFamily).toInt();
        EXPECT_GE(family, 1);
        EXPECT_LE(family, 28);
        // Column 8 is "Y" exactly in its seven rows.
        const bool col8 = QList<int>{1, 17, 35, 37, 43, 46, 60}.contains(row);
        // Both answers are compared, so a "Y" in an eighth row fails just as a missing one does.
        EXPECT_EQ(table.cell(row, 8), col8 ? QStringLiteral("Y") : QStringLiteral("N"));
    }
}

// Every row reads, column 1 to 15, as the clients have always read it.
TEST(RigCatalogue, EveryCellOfEveryRowAsPublished)
{
    // One line per row in row order, with columns 1 to 15 separated by "|". In
    // "TS-870|9600|1|N|8|6|..." column 2 is 9600, column 3 is 1 and column 6, the family, is 6.
    // The doubled bar near the end of the Ham Radio Deluxe line is its empty column 14 and has to
    // stay, or the last column would move one place to the left.
    const char *const published[] = {
        "FT1000mp|4800|2|N|8|1|N|Y|N|Y|Y|N|Y|Y|Y",
        "FT1000D|4800|2|N|8|2|N|N|N|Y|Y|N|Y|Y|Y",
        "FT1000|4800|2|N|8|2|N|N|N|Y|Y|N|Y|Y|Y",
        "FT1000 ROM 1-5|4800|2|N|8|3|N|N|N|Y|N|N|Y|Y|Y",
        "FT990 ROM 1.3+|4800|2|N|8|2|N|N|N|N|Y|N|Y|Y|Y",
        "FT-Generic|4800|2|N|8|2|N|N|N|N|Y|N|Y|Y|Y",
        "FT747GX|4800|2|N|8|4|N|N|N|N|Y|N|Y|Y|Y",
        "FT757GX, II|4800|2|N|8|5|N|N|N|N|Y|N|Y|Y|Y",
        "TS-870|9600|1|N|8|6|N|N|Y|N|Y|N|Y|Y|Y",
        "Icom Generic|1200|1|N|8|7|N|N|N|N|Y|Y|N|Y|N",
        "K2|4800|2|N|8|8|N|N|Y|N|Y|N|Y|Y|S",
        "TS-850/950|4800|2|N|8|6|N|N|Y|N|Y|N|Y|Y|Y",
        "TS-2000|9600|2|N|8|9|N|N|Y|N|Y|N|Y|Y|Y",
        "Kenwood Generic|4800|2|N|8|9|N|N|Y|N|Y|N|Y|N|Y",
        "IC775|9600|1|N|8|10|N|N|N|N|Y|Y|N|Y|Y",
        "KWM380|9600|1|N|8|11|N|N|N|N|Y|Y|N|Y|Y",
        "FT1000mp Mark V|4800|2|N|8|1|N|Y|N|Y|Y|N|Y|Y|Y",
        "IC756PRO, II, III|9600|1|N|8|10|N|N|N|Y|Y|Y|N|Y|N",
        "IC761|1200|1|N|8|12|N|N|N|N|Y|Y|N|N|N",
        "FT847|4800|2|N|8|13|N|N|N|N|Y|N|N|Y|Y",
        "TS-440s|4800|2|N|8|14|N|N|Y|N|Y|N|Y|N|Y",
        "FT100D|4800|2|N|8|15|N|N|N|N|Y|N|N|Y|Y",
        "IC781|1200|1|N|8|16|N|N|N|N|Y|Y|N|N|N",
        "IC820|1200|1|N|8|12|N|N|N|N|Y|Y|N|N|N",
        "FT920|4800|2|N|8|17|N|N|N|N|Y|N|N|Y|Y",
        "IC751|1200|1|N|8|12|N|N|N|N|Y|Y|N|N|N",
        "Pegasus|1200|1|N|8|18|N|N|N|N|Y|Y|N|Y|N",
        "FT900|4800|2|N|8|19|N|N|N|N|Y|N|N|Y|Y",
        "IC746PRO|9600|1|N|8|10|N|N|N|N|Y|Y|N|Y|N",
        "IC718|4800|1|N|8|7|N|N|N|N|Y|Y|N|Y|N",
        "FT817/57/97|4800|2|N|8|13|N|N|N|N|Y|N|N|Y|Y",
        "DX-77|9600|2|N|8|20|N|N|N|N|Y|N|N|Y|Y",
        "IC7800|9600|1|N|8|10|N|N|N|Y|Y|Y|N|Y|N",
        "FT840|4800|2|N|8|19|N|N|N|N|Y|N|N|Y|Y",
        "FT2000|4800|1|N|8|21|N|Y|N|Y|Y|N|Y|Y|Y",
        "TS-570|9600|1|N|8|22|N|N|Y|N|Y|N|Y|Y|Y",
        "FTdx9000|4800|1|N|8|21|N|Y|Y|Y|Y|N|Y|Y|N",
        "Orion|57600|1|N|8|23|N|N|Y|Y|Y|N|N|Y|N",
        "Ham Radio Deluxe|57600|1|N|8|24|N|N|N|N|Y|N|N||N",
        "IC7000|9600|1|N|8|7|N|N|N|N|Y|Y|N|Y|N",
        "PowerSDR|9600|2|N|8|25|N|N|N|Y|Y|N|Y|Y|Y",
        "Omni VI+|19200|1|N|8|12|N|N|Y|N|Y|N|N|Y|N",
        "FT950|4800|1|N|8|21|N|Y|N|N|Y|N|Y|Y|Y",
        "IC7700|9600|1|N|8|7|N|N|N|N|Y|Y|N|Y|N",
        "K3 Dual Rx|38400|1|N|8|8|N|N|N|Y|Y|N|Y|Y|S",
        "FT450|4800|1|N|8|21|N|Y|N|N|Y|N|Y|Y|Y",
        "IC7600|9600|1|N|8|10|N|N|N|Y|Y|Y|N|Y|N",
        "IC7200|9600|1|N|8|7|N|N|N|N|Y|Y|N|Y|N",
        "TS-480|9600|2|N|8|9|N|N|Y|N|Y|N|Y|Y|Y",
        "Omni VII|57600|1|N|8|26|N|N|Y|N|Y|N|Y|Y|Y",
        "FTdx5000|4800|1|N|8|21|N|N|Y|Y|Y|N|Y|Y|N",
        "TS-590S|9600|2|N|8|9|N|N|Y|N|Y|N|Y|Y|Y",
        "IC7410|9600|1|N|8|10|N|N|N|Y|Y|Y|N|Y|N",
        "K3/KX3|38400|1|N|8|8|N|N|N|N|Y|N|Y|Y|S",
        "IC9100|9600|1|N|8|10|N|N|N|Y|Y|Y|N|Y|N",
        "K3|38400|1|N|8|8|N|N|N|N|Y|N|Y|Y|S",
        "Velorin VP|38400|1|N|8|8|N|N|N|N|Y|N|Y|Y|S",
        "SmartSDR|4800|2|N|8|9|N|N|Y|N|Y|N|Y|Y|S",
        "DX-SR8|9600|2|N|8|27|N|N|N|N|Y|N|N|Y|Y",
        "FT991|38400|1|N|8|21|N|Y|N|Y|Y|N|Y|Y|Y",
        "TS-990|9600|2|N|8|9|N|N|Y|N|Y|N|Y|Y|Y",
        "fldigi|9600|2|N|8|28|N|N|Y|N|Y|N|Y|Y|Y",
        "IC7300|9600|1|N|8|7|N|N|N|N|Y|Y|N|Y|N",
        "FTdx1200|4800|1|N|8|21|N|N|Y|Y|Y|N|Y|Y|N",
    };
    // Ties the list to RigSize at compile time: a catalogue row added without its line here does
    // not build, and published[row - 1] cannot run past the end of the array.
    static_assert(std::size(published) == RigSize);
    const RigTable table;
    for (int row = 1; row <= RigSize; ++row) {
        QStringList cells;
        for (int column = 1; column <= RigColumns; ++column)
            cells << table.cell(row, column);
        // join() keeps a separator around an empty cell, so a cell that loses its text shows up as
        // a difference instead of closing the gap.
        EXPECT_EQ(cells.join(QLatin1Char('|')), QLatin1String(published[row - 1])) << row;
    }
}

TEST(RigCatalogue, FamiliesHoldTheirModels)
{
    // Pairs of a family number and the rows that must carry it. A family can cross makers: family
    // 12 holds the Icom rows 19, 24 and 26 and also row 42, the Omni VI+.
    const RigTable table;
    const QList<QPair<int, QList<int>>> families = {
        {7, {10, 30, 40, 44, 48, 63}},      {8, {11, 45, 54, 56, 57}},
        {9, {13, 14, 49, 52, 58, 61}},      {10, {15, 18, 29, 33, 47, 53, 55}},
        {21, {35, 37, 43, 46, 51, 60, 64}}, {12, {19, 24, 26, 42}},
    };
    for (const auto &[family, rows] : families) {
        for (int row : rows)
            EXPECT_EQ(table.cell(row, ColFamily).toInt(), family) << row;
    }
}

// The Kenwood and Elecraft models of the older text protocols trace the busy
// flag as their S-meter is asked; no other model does.
TEST(RigCatalogue, BusyTraceOnSignalQueryBelongsToItsModels)
{
    // The models are named by their exact catalogue text, not by row number, so moving a row does
    // not disturb this test but renaming one does.
    const QStringList tracing = {QStringLiteral("TS-870"),     QStringLiteral("K2"),
                                 QStringLiteral("TS-850/950"), QStringLiteral("TS-570"),
                                 QStringLiteral("K3 Dual Rx"), QStringLiteral("K3/KX3"),
                                 QStringLiteral("K3"),         QStringLiteral("Velorin VP")};
    int count = 0;
    for (int row = 1; row <= cat::RigModelCount; ++row) {
        const cat::RigCaps &caps = cat::rigCapsAt(row);
        const bool expected = tracing.contains(QString::fromLatin1(caps.model));
        EXPECT_EQ(caps.tracesBusyOnSignalQuery, expected) << caps.model;
        // The bool adds 1 for each model that has the flag. Comparing the total with the list's
        // length catches a name above that matches no row: the loop could pass without noticing
        // it, but the count would come to 7 instead of 8.
        count += caps.tracesBusyOnSignalQuery;
    }
    EXPECT_EQ(count, tracing.size());
    EXPECT_FALSE(cat::noRigCaps().tracesBusyOnSignalQuery);
}

TEST(RigMakers, NamesCountsAndOutOfRangeAnswers)
{
    // countModels takes the list function itself, not a maker number. Makers run from 1 to 12, and
    // the numbers on either side, 0 and 13, give an empty name.
    EXPECT_EQ(countModels(rigManufacturer), 12);
    EXPECT_TRUE(rigManufacturer(0).isEmpty());
    EXPECT_TRUE(rigManufacturer(13).isEmpty());
    EXPECT_EQ(rigManufacturer(11), QStringLiteral("Quorvane"));
    // Model counts for makers 1 to 12 in order. They add up to 90, the total that the menu test
    // below expects as well.
    const int counts[] = {23, 9, 41, 3, 1, 4, 2, 1, 2, 2, 1, 1};
    for (int maker = 1; maker <= 12; ++maker)
        EXPECT_EQ(rigNumberModels(maker), counts[maker - 1]) << maker;
    for (int maker : {0, 13, -1})
        EXPECT_EQ(rigNumberModels(maker), 0);
    // The two kinds of miss answer differently: an unknown maker gives the word "none", while a
    // model number past the end of a known maker's list gives an empty string, as with model 42 of
    // maker 3's 41.
    EXPECT_EQ(rigModel(0, 1), QStringLiteral("none"));
    EXPECT_EQ(rigModel(13, 1), QStringLiteral("none"));
    EXPECT_EQ(rigModel(3, 42), QString());
    // Makers 8 and 12 have a single model and return it even for a number outside their list, here
    // 7 and 0.
    EXPECT_EQ(rigModel(8, 7), QStringLiteral("Ham Radio Deluxe"));
    EXPECT_EQ(rigModel(12, 0), QStringLiteral("fldigi"));
    EXPECT_EQ(rigModel(1, 20), QStringLiteral("FTdx1200"));
    EXPECT_EQ(rigModel(1, 24), QString());
    EXPECT_EQ(countModels(remoteModel), 0);
}

// The menus as stored settings name their models: every text, in its order,
// byte for byte.
TEST(RigMakers, TheMenusListTheModelsAsTheSettingsStoredThem)
{
    // Menu texts in menu order. The position matters as much as the spelling, since rigModel is
    // asked by number and the row lists in the lookup test below rely on the same order.
    const QList<QPair<int, QStringList>> menus = {
        {1,
         {"FT100D", "FT450",    "FT480",          "FT747GX",  "FT757GX, II",     "FT817/57/97",
          "FT840",  "FT847",    "FT900",          "FT920",    "FT950",           "FT990 ROM 1.3+",
          "FT991",  "FT1000",   "FT1000 ROM 1-5", "FT1000mp", "FT1000mp Mark V", "FT1000D",
          "FT2000", "FTdx1200", "FTdx5000",       "FTdx9000", "FT-Generic"}},
        {2,
         {"TS-440s", "TS-480", "TS-570", "TS-590S", "TS-850/950", "TS-870", "TS-990", "TS-2000",
          "Kenwood Generic"}},
        {3,
         {"IC271",
          "IC275",
          "IC375",
          "IC471",
          "IC475",
          "IC575",
          "IC706",
          "IC706MKII",
          "IC706MKIIg",
          "IC707",
          "IC718",
          "IC725",
          "IC726",
          "IC729",
          "IC735",
          "IC736",
          "IC737",
          "IC738",
          "IC746",
          "IC746PRO",
          "IC751A",
          "IC756",
          "IC756PRO, II, III",
          "IC761",
          "IC765",
          "IC775",
          "IC781",
          "IC820",
          "IC821",
          "IC910",
          "IC970",
          "IC1271",
          "IC1275",
          "IC7000",
          "IC7200",
          "IC7300",
          "IC7410",
          "IC7600",
          "IC7700",
          "IC7800",
          "IC9100"}},
        {4, {"K2", "K3/KX3", "K3 Dual Rx"}},
        {5, {"KWM380"}},
        {6, {"Pegasus", "Orion", "Omni VI+", "Omni VII"}},
        {7, {"DX-77", "DX-SR8"}},
        {8, {"Ham Radio Deluxe"}},
        {9, {"PowerSDR", "SmartSDR"}},
        {10, {"Omni-Rig 1", "Omni-Rig 2"}},
        {11, {"Velorin VP"}},
        {12, {"fldigi"}},
    };
    int listed = 0;
    for (const auto &[maker, models] : menus) {
        QStringList built;
        for (int which = 1; which <= rigNumberModels(maker); ++which)
            built << rigModel(maker, which);
        EXPECT_EQ(built, models) << maker;
        // The number after the last must give an empty text. Makers with one model are excused,
        // because they may answer with that model whatever the number.
        EXPECT_TRUE(rigModel(maker, rigNumberModels(maker) + 1).isEmpty() ||
                    rigNumberModels(maker) == 1)
            << maker;
        listed += int(models.size());
    }
    EXPECT_EQ(listed, 90);
    // The makers' own list functions, placed in maker order so that index maker - 1 picks the
    // right one. Swapping two entries would compare one maker's first model with another's menu.
    const QList<QString (*)(int)> lists = {
        yaesuModel,  kenwoodModel, icomModel,      elecraftModel, collinsModel,  tenTecModel,
        alincoModel, hrdModel,     flexRadioModel, afreetModel,   quorvaneModel, fennorModel};
    for (int maker = 1; maker <= ManufacturerCount; ++maker)
        EXPECT_EQ(lists[maker - 1](1), menus[maker - 1].second.first()) << maker;
}

// The menu's models and the catalogue's rows come from one table: a row the
// menu does not offer is one of three, and a menu model without a row is
// driven by the Icom generic row or by none.
TEST(RigMakers, MenuModelsAndCatalogueRowsShareTheirNames)
{
    const RigTable table;
    QStringList menu;
    for (int maker = 1; maker <= ManufacturerCount; ++maker)
        for (int which = 1; which <= rigNumberModels(maker); ++which)
            menu << rigModel(maker, which);
    QStringList notInMenu;
    for (int row = 1; row <= RigSize; ++row)
        if (!menu.contains(table.cell(row, ColModel)))
            notInMenu << table.cell(row, ColModel);
    // The rows are walked upwards, so the names come in row order (10, 26, 56), and the list
    // comparison is sensitive to that order.
    EXPECT_EQ(notInMenu, (QStringList{"Icom Generic", "IC751", "K3"}));
    QStringList withoutRow;
    for (const QString &model : std::as_const(menu))
        if (QString::fromLatin1(cat::rigCapsOfModel(model).model).isEmpty())
            withoutRow << model;
    // The 29 are made up of 26 Icom models, the FT480 and the two Omni-Rig entries.
    EXPECT_EQ(withoutRow.size(), 29);
    EXPECT_EQ(withoutRow.filter(QRegularExpression(QStringLiteral("^IC"))).size(), 26);
    EXPECT_TRUE(withoutRow.contains(QStringLiteral("FT480")));
    EXPECT_TRUE(withoutRow.contains(QStringLiteral("Omni-Rig 1")));
    EXPECT_TRUE(withoutRow.contains(QStringLiteral("Omni-Rig 2")));
}

// Each maker's list, model 1 first, gives these rows.
TEST(RigLookup, EveryListedModelFindsItsRow)
{
    const RigTable table;
    // Position i in a list is menu model i + 1, and 0 means that no row is found: the third model
    // of maker 1, the FT480, has none. Maker 3 is left out because its models without a row go to
    // the generic one, which the next test covers.
    const QList<QPair<int, QList<int>>> expected = {
        {1, {22, 46, 0, 7, 8, 31, 34, 20, 28, 25, 43, 5, 60, 3, 4, 1, 17, 2, 35, 64, 51, 37, 6}},
        {2, {21, 49, 36, 52, 12, 9, 61, 13, 14}},
        {4, {11, 54, 45}},
        {5, {16}},
        {6, {27, 38, 42, 50}},
        {7, {32, 59}},
        {8, {39}},
        {9, {41, 58}},
        {10, {0, 0}},
        {11, {57}},
        {12, {62}},
    };
    for (const auto &[maker, rows] : expected) {
        for (int i = 0; i < rows.size(); ++i) {
            const RigLookup found = lookUpRig(table, maker, rigModel(maker, i + 1));
            EXPECT_EQ(found.row, rows[i]) << maker << "/" << (i + 1);
            // Holds for row 0 as well: cell() gives an empty text there, toInt() makes it 0, and
            // so a lookup that finds nothing must report family 0.
            EXPECT_EQ(found.family, table.cell(rows[i], ColFamily).toInt());
        }
    }
}

TEST(RigLookup, IcomModelsFallBackToTheGenericRow)
{
    const RigTable table;
    // The Icom models that have a catalogue row of their own. Other names in the Icom menu must
    // land on row 10, Icom Generic, whose family is 7.
    const QList<QPair<QString, int>> own = {
        {"IC718", 30},  {"IC746PRO", 29}, {"IC756PRO, II, III", 18},
        {"IC761", 19},  {"IC775", 15},    {"IC781", 23},
        {"IC820", 24},  {"IC7000", 40},   {"IC7200", 48},
        {"IC7300", 63}, {"IC7410", 53},   {"IC7600", 47},
        {"IC7700", 44}, {"IC7800", 33},   {"IC9100", 55}};
    int generic = 0;
    for (int i = 1; i <= 41; ++i) {
        const QString model = icomModel(i);
        const RigLookup found = lookUpRig(table, 3, model);
        auto it = std::find_if(own.begin(), own.end(), [&](auto &p) { return p.first == model; });
        if (it != own.end()) {
            EXPECT_EQ(found.row, it->second) << model.toStdString();
        } else {
            EXPECT_EQ(found.row, 10) << model.toStdString();
            EXPECT_EQ(found.family, 7);
            ++generic;
        }
        EXPECT_TRUE(found.isIcom);
    }
    // 41 menu models less the 15 listed above. A name in that list that the menu does not contain
    // would push this count up.
    EXPECT_EQ(generic, 26);
    // The lookup ignores letter case, and it searches by name without regard to the maker: a
    // TS-2000 asked for under maker 1 still gives row 13.
    EXPECT_EQ(lookUpRig(table, 3, QStringLiteral("ic7300")).row, 63);
    EXPECT_EQ(lookUpRig(table, 1, QStringLiteral("TS-2000")).row, 13);
    // Only the fallback differs here: the same unknown names give row 10 under maker 3 and row 0
    // under maker 2.
    for (const char *model : {"", "none", "XYZ"}) {
        EXPECT_EQ(lookUpRig(table, 3, QString::fromLatin1(model)).row, 10);
        EXPECT_EQ(lookUpRig(table, 2, QString::fromLatin1(model)).row, 0);
    }
}

TEST(RigLookup, OtherMakersDoNotSearch)
{
    const RigTable table;
    // Maker 10 is a real maker whose two models have no row; the others lie outside 1 to 12. In
    // both cases `searched` must stay false along with row 0.
    for (int maker : {0, 10, 13, -4, 1000}) {
        const RigLookup found = lookUpRig(table, maker, QStringLiteral("Omni-Rig 1"));
        EXPECT_EQ(found.row, 0);
        EXPECT_FALSE(found.searched);
    }
    EXPECT_TRUE(lookUpRig(table, 6, QStringLiteral("Omni VI+")).isOmniVIPlus);
    EXPECT_FALSE(lookUpRig(table, 6, QStringLiteral("Orion")).isOmniVIPlus);
    EXPECT_EQ(lookUpRig(table, 12, QStringLiteral("fldigi")).family, 28);
}

TEST(RigAddresses, DefaultAddressesOfModels)
{
    // Addresses are hexadecimal text without a leading zero, so the IC735 gives "4". Unlike
    // lookUpRig, this function minds letter case: "IC7300" gives "94" but "ic7300" gives "00". The
    // combined menu name "IC756PRO, II, III" gives "0", although "IC756PRO" alone gives "5C".
    const QList<QPair<QString, QString>> cases = {
        {"IC7300", "94"},           {"IC706MKIIg", "58"}, {"IC735", "4"},   {"IC751A", "1C"},
        {"IC756PRO, II, III", "0"}, {"TS-2000", "00"},    {"ic7300", "00"}, {"IC756PRO", "5C"}};
    for (const auto &[model, address] : cases)
        EXPECT_EQ(rigDefaultAddress(model), address) << model.toStdString();
    // Here the model is passed without its "IC" and the address comes back as a number: 86 is hex
    // 56 and 102 is hex 66. An unknown model gives 0.
    EXPECT_EQ(icomAddressForModel(QStringLiteral("746")), 86);
    EXPECT_EQ(icomAddressForModel(QStringLiteral("746PRO")), 102);
    EXPECT_EQ(icomAddressForModel(QStringLiteral("9999")), 0);
}

TEST(CivFrames, BuiltFromTheAddress)
{
    // A CI-V frame names the receiver before the sender, and E0 is the controller. The preamble is
    // addressed to the radio (5E, E0), so the replies carry the two the other way round (E0, 5E).
    // FB accepts, FA refuses and FD ends the frame.
    EXPECT_EQ(formatHexBytes(civPreamble(0x5E)), QStringLiteral("FE|FE|5E|E0|"));
    EXPECT_EQ(formatHexBytes(civReplyOk(0x5E)), QStringLiteral("FE|FE|E0|5E|FB|FD|"));
    EXPECT_EQ(formatHexBytes(civReplyNg(4)), QStringLiteral("FE|FE|E0|04|FA|FD|"));
}

TEST(TraceFormats, HexBytesCommStatusAndPitchCodes)
{
    // Each byte is followed by its own bar, the last one included, so a text of three characters
    // gives three bars.
    EXPECT_EQ(formatHexBytes(QStringLiteral("IF;")), QStringLiteral("49|46|3B|"));
    EXPECT_EQ(formatHexBytes(QString()), QString());
    EXPECT_EQ(describeCommStatus(0), QString());
    // 65793 is 65536 + 256 + 1, three separate status bits, and each adds its own text ending in
    // "; ". With no bit set the result is empty.
    EXPECT_EQ(describeCommStatus(65793),
              QStringLiteral("Input buffer Overflow; Output buffer full; CTS is ON; "));
    // The values follow (hz - 300) / 3: 600 gives 300 / 3 = 100, and 200 gives -100 / 3, cut to
    // -33. Pitches below 300 Hz thus yield negative codes instead of stopping at 0.
    const QList<QPair<int, int>> pitches = {{600, 100}, {750, 150}, {300, 0}, {200, -33}};
    for (const auto &[hz, code] : pitches)
        EXPECT_EQ(cwPitchCode(qint16(hz)), code) << hz;
}

TEST(PortNames, ComNamesMapToDevices)
{
    // Stands in for the configured port mapping and knows COM5 alone; an empty answer means that
    // nothing is configured for the name.
    const auto configured = [](const QString &com) {
        return com == QLatin1String("COM5") ? QStringLiteral("/dev/ttyUSB0") : QString();
    };
    // A configured device wins, so COM5 gives ttyUSB0; otherwise COMn becomes ttyS(n - 1), as COM1
    // gives ttyS0. Letter case and a trailing colon do not matter. COM0 is not a valid COM number
    // and is treated like any bare device name, which gets "/dev/" in front. The two names
    // containing ".." give an empty path, as does a colon by itself.
    const QList<QPair<QString, QString>> cases = {
        {"COM1", "/dev/ttyS0"},        {"com3:", "/dev/ttyS2"},      {"COM5", "/dev/ttyUSB0"},
        {"/dev/pts/7", "/dev/pts/7"},  {"ttyACM0", "/dev/ttyACM0"},  {"", ""},
        {"../etc/passwd", ""},         {"/dev/../etc/x", ""},        {"COM0", "/dev/COM0"},
        {"/dev/pts/7:", "/dev/pts/7"}, {"ttyACM0:", "/dev/ttyACM0"}, {":", ""}};
    for (const auto &[name, path] : cases)
        EXPECT_EQ(devicePathForPort(name, configured), path) << name.toStdString();
    EXPECT_EQ(comPortNumber(QStringLiteral("COM12:")), 12);
    EXPECT_EQ(comPortNumber(QStringLiteral("LPT1")), 0);
}

} // namespace

#include "rigserver/host/processpriority.h"

namespace {

TEST(ProcessPriority, WordsNameTheClasses)
{
    // Nice values run backwards: -20 is the most favoured and 19 the least. The words are matched
    // without regard to letter case.
    EXPECT_EQ(tavrix::niceValueForPriority(QStringLiteral("REALTIME")), -20);
    EXPECT_EQ(tavrix::niceValueForPriority(QStringLiteral("Normal")), 0);
    EXPECT_EQ(tavrix::niceValueForPriority(QStringLiteral("idle")), 19);
    EXPECT_EQ(tavrix::niceValueForPriority(QStringLiteral("high")), -10);
    EXPECT_FALSE(tavrix::niceValueForPriority(QStringLiteral("low")));
    // Only the unknown word is passed to SetProcessPriority, which must report failure; the words
    // that do name a class are checked through niceValueForPriority alone.
    EXPECT_FALSE(tavrix::SetProcessPriority(QStringLiteral("low")));
}

} // namespace
