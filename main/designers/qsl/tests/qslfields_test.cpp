/*
 * Checks the field table, the composed texts and the window geometry through plain function calls;
 * no designer window is opened. An entry number such as 7 or 21 means the same row in the
 * captions, the catalogue, DefaultLeft and FieldText, so moving a row breaks several checks at
 * once. The tests share no state and run in any order.
 */
#include "main/designers/qsl/qslfields.h"
#include "main/designers/qsl/qsllayout.h"

#include <gtest/gtest.h>

using namespace velorin::designers::qsl;

TEST(QslFields, CatalogueNamesAndTheObjectsEntries)
{
    const QStringList captions = QslFieldCaptions();
    // Asserted, not just expected: captions[24] below would read past the end of a shorter list.
    ASSERT_EQ(captions.size(), 25);
    EXPECT_EQ(captions[2], QStringLiteral("Address 1"));
    EXPECT_EQ(captions[24], QStringLiteral("Trim Guides!"));
    EXPECT_STREQ(QslFieldCatalogue()[9].object, "report");
    EXPECT_STREQ(QslFieldCatalogue()[19].object, "ARRL");
    // Letter case counts in the lookup: "Report" finds entry 9 and "report" finds none, although
    // the catalogue spells that entry's object "report". The empty name finds none either.
    const std::pair<const char *, std::optional<int>> entries[] = {
        {"Call", 0},    {"Grid", 8},
        {"Report", 9},  {"report", std::nullopt},
        {"RigPwr", 21}, {"rigpwr", std::nullopt},
        {"Msg", 16},    {"", std::nullopt},
        {"Flag", 18}};
    for (const auto &[name, entry] : entries)
        EXPECT_EQ(FieldEntryOfObject(QLatin1String(name)), entry) << name;
    // Country at half the card, County and County ST 200 left of it.
    EXPECT_EQ(DefaultLeft(7, 528.0667), 264);
    // Half of 528.0667 is 264.03, placed at 264; 264 - 200 = 64.
    EXPECT_EQ(DefaultLeft(5, 528.0667), 64);
    EXPECT_EQ(DefaultLeft(6, 528.0667), 64);
    EXPECT_EQ(DefaultLeft(8, 528.0667), 50);
}

TEST(QslFields, TextsWhileDesigning)
{
    FieldSources s;
    s.myCall = QStringLiteral("W1AW");
    s.myCity = QStringLiteral("Newington");
    s.myState = QStringLiteral("CT");
    s.myZip = QStringLiteral("06111");
    s.myCounty = QStringLiteral("Hartford");
    s.myGridSquare = QStringLiteral("FN31pr");
    s.myMailAddress = QStringLiteral("w1aw@arrl.org");
    s.myUrl = QStringLiteral("arrl.org");
    // Entry 12 shows its placeholder although a model is set here; only entry 21 uses the model,
    // in capitals.
    s.rigModel = QStringLiteral("ic-7300");
    const std::pair<int, const char *> texts[] = {
        {0, "W1AW"},
        {4, "Newington, CT 06111"},
        {6, "Hartford, CT"},
        {8, "Grid Square: FN31pr"},
        {10, "Email: w1aw@arrl.org"},
        {11, "URL: arrl.org"},
        {12, "Rig: Rig goes here"},
        {13, "Power: Power goes here"},
        {14, "Antenna: Antenna goes here"},
        {15, "Amplifier: Amplifier goes here"},
        {16, "QSL Note from log goes here"},
        {20, "QSL manager"},
        {21, "Rig: IC-7300"},
        {9, ""},
    };
    for (const auto &[entry, text] : texts)
        EXPECT_EQ(FieldText(entry, s), QLatin1String(text)) << entry;
    EXPECT_EQ(DefaultTextAttributes(QStringLiteral("13"), 16, 0, 128, 255),
              QStringLiteral("FontName=13;FontSize=16;ForeColor=RGB(0,128,255);FontBold=0"));
    EXPECT_EQ(
        DefaultCallAttributes(127),
        QStringLiteral("FontName=15;FontSize=127;ForeColor=RGB(255,0,0);FillStyle=1;FontBold=0"));
}

TEST(QslLayout, BothOrientations)
{
    const DesignerGeometry land = LayoutDesigner(false, 100, 0);
    EXPECT_EQ(land.vCardWidth, 5.5);
    EXPECT_EQ(land.vCardHeight, 3.5);
    EXPECT_EQ(land.windowWidth, 10190);
    EXPECT_EQ(land.windowHeight, 5760 + 585 + 1000);
    // Lengths count 1440 to the inch, and the canvas is one unit larger each way: 5.5 * 1440 + 1 =
    // 7921 and 3.5 * 1440 + 1 = 5041.
    EXPECT_EQ(land.canvas, QRect(360, 360, 7921, 5041));
    EXPECT_EQ(land.shadow, QRect(435, 435, 7921, 5041));
    EXPECT_EQ(land.palette.topLeft(), QPoint(20, 5810));
    EXPECT_EQ(land.chooser.topLeft(), QPoint(20 + 3855 + 1000, 5810));
    EXPECT_EQ(land.fillLabel, QPoint(4875 - 800, 6010));
    EXPECT_EQ(land.xLabel, QPoint(10190 - 900, 5850));
    EXPECT_EQ(land.yLabel, QPoint(10190 - 900, 6120));
    EXPECT_EQ(land.fieldPicker.top(), 260);
    // QRect::bottom() is top + height - 1, hence the 1 added.
    EXPECT_EQ(land.fieldPicker.bottom() + 1, 5760); // level with the card area's bottom
    const CardPrintSlots &ls = land.printSlots;
    EXPECT_EQ(QList<qint32>({ls.lSlot1Left, ls.lSlot1Top, ls.lCardHeightTw, ls.lCardWidthTw,
                             ls.lSlot2Left, ls.lSlot2Top}),
              QList<qint32>({1440, 820, 5040, 7920, 1440, 8640}));

    const DesignerGeometry port = LayoutDesigner(true, 100, 120);
    EXPECT_EQ(port.vCardWidth, 3.5);
    EXPECT_EQ(port.windowHeight, 8280 + 2000 + 120);
    EXPECT_EQ(port.canvas, QRect(360, 180, 5041, 7921));
    const CardPrintSlots &ps = port.printSlots;
    // An upright card has its second slot beside the first, not below it.
    EXPECT_EQ(QPoint(ps.lSlot2Left, ps.lSlot2Top), QPoint(7920, 820));

    // An index card offset that overflows 16 bits keeps the previous top.
    EXPECT_EQ(LayoutDesigner(false, 32100, 0, 777).printSlots.lSlot1Top, 777);
    // The top is the offset plus 720, as 100 gave 820: 32047 + 720 = 32767 still fits, 32100 + 720
    // = 32820 does not.
    EXPECT_EQ(LayoutDesigner(false, 32047, 0, 777).printSlots.lSlot1Top, 32767);
}
