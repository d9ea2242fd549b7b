/*
 * Checks the label field functions and the print copy against exact expected values. The field
 * tests call functions that depend on their arguments alone: the entry table first, then texts,
 * positions and attribute strings, then the sizes of the report block, the map and the grid. The
 * hatch test counts the lines that fill a shape and checks where they run. The last test fills a
 * design canvas once and copies it to a print canvas at several factors, emptying the print canvas
 * before each copy.
 */
#include "main/canvas/canvascontrol.h"
#include "main/designers/common/hatchlines.h"
#include "main/designers/common/printcopy.h"
#include "main/designers/labels/labelfields.h"

#include <gtest/gtest.h>

namespace velorin::designers::labels {
namespace {

TEST(LabelFields, OneTableOverTheEntries)
{
    // The size check has to be fatal, because the at() calls below it need an index inside the
    // list.
    const QStringList captions = LabelFieldCaptions();
    ASSERT_EQ(captions.size(), 25);
    EXPECT_EQ(captions.first(), "Mailing Label");
    EXPECT_EQ(captions.at(22), "Rig/Pwr+");
    EXPECT_EQ(captions.at(23), "No Lines");
    EXPECT_EQ(captions.at(24), "No Headers");
    // A name's position in this list is its entry number. There are 23 names for 25 captions: the
    // last two, No Lines and No Headers, are entries without an object.
    const QStringList objects = {"MailingLabel", "report", "Call",     "Name",    "Adr1",  "Adr2",
                                 "Csz",          "County", "CountyST", "Country", "Grid",  "Email",
                                 "URL",          "Rig",    "Pwr",      "Ant",     "Amp",   "Msg",
                                 "Map",          "Flag",   "ARRL",     "Mgr",     "RigPwr"};
    for (int i = 0; i < objects.size(); ++i)
        EXPECT_EQ(LabelFieldOfObject(objects.at(i)), i) << objects.at(i).toStdString();
    // Names match by exact case, so "report" is entry 1 while "Report" is nothing. A miss is an
    // empty result and not 0, since 0 is the valid entry of MailingLabel.
    for (const char *other : {"Report", "arrl", "call", "", "No Lines", "s1"})
        EXPECT_FALSE(LabelFieldOfObject(QLatin1String(other))) << other;
    int plain = 0;
    for (int i = 0; i < 25; ++i)
        plain += IsPlainTextField(i);
    EXPECT_EQ(plain, 17);
}

TEST(LabelFields, TextsPlacesAndAttributes)
{
    // With every source left at its default, the fixed parts of a text still appear: entry 6 keeps
    // its comma and two blanks, and a missing rig reads NONE.
    LabelFieldSources s;
    EXPECT_EQ(LabelFieldText(6, s), ",  ");
    EXPECT_EQ(LabelFieldText(11, s), "Email: ");
    EXPECT_EQ(LabelFieldText(13, s), "Rig: NONE");
    EXPECT_EQ(LabelFieldText(22, s), "Rig: NONE");
    EXPECT_EQ(LabelFieldText(14, s), "Power: Power goes here");
    EXPECT_EQ(LabelFieldText(17, s), "QSL message goes here");
    EXPECT_EQ(LabelFieldText(21, s), "QSL manager");
    s.myCounty = "Hartford";
    s.myState = "CT";
    s.myGridSquare = "FN31";
    // Given in lower case to show that the rig text is put in capitals.
    s.currentRig = "ic-7300";
    EXPECT_EQ(LabelFieldText(8, s), "Hartford, CT");
    EXPECT_EQ(LabelFieldText(10, s), "Grid Square: FN31");
    EXPECT_EQ(LabelFieldText(13, s), "Rig: IC-7300");

    // Entry 9 starts at the middle of the canvas, the others here 200 to the left of it: 500 / 2 -
    // 200 = 50. A narrow canvas gives a negative left, 300 / 2 - 200 = -50, which is not raised to
    // zero. Fractions are dropped, so 401 gives 200 for entry 9 and 0 for entry 7.
    struct Place
    {
        int entry;
        double canvas;
        int left;
    } places[] = {{9, 500, 250}, {7, 500, 50},  {8, 500, 50}, {7, 300, -50},
                  {3, 500, 50},  {10, 500, 50}, {7, 401, 0},  {9, 401, 200}};
    for (const Place &p : places)
        EXPECT_EQ(LabelFieldLeft(p.entry, p.canvas), p.left) << p.entry << " " << p.canvas;
    EXPECT_EQ(LabelFieldCatalogue()[10].fontSize, 12);
    EXPECT_EQ(LabelFieldCatalogue()[3].fontSize, 20);

    EXPECT_EQ(LabelTextAttributes("3", 20, 255, 0, 0),
              "FontName=3;FontSize=20;ForeColor=RGB(255,0,0);FontBold=0");
    EXPECT_EQ(LabelBoxAttributes(),
              "PenWidth=2;FillColor=RGB(255,255,255);FillStyle=1;ForeColor=RGB(0,0,0)");
}

TEST(LabelFields, ReportBlockMapAndGridFollowTheLabel)
{
    // A label 2.5 inches wide at 15 twips per pixel is 2.5 * 1440 / 15 = 240 pixels. The box
    // starts 5 percent in, at 12, and takes 90 percent, 216. At 4 inches, 384 pixels, the results
    // 19.2 and 345.6 round to 19 and 346.
    EXPECT_EQ(DefaultReportBox(2.5, 1, 15, 15), (LabelBox{12, 20, 216, 48}));
    EXPECT_EQ(DefaultReportBox(4, 1, 15, 15), (LabelBox{19, 20, 346, 48}));

    struct Map
    {
        QSize picture;
        // Nonzero when a map was already placed: the new picture then takes the kept width and a
        // height from its own proportions, 200 * 150 / 300 = 100, not the kept 90.
        qint32 keptLeft;
        QSize kept;
        double wide, high;
        // Empty when no size can be given: a picture side is zero, or the scaled height comes to
        // nothing, as for 100000 by 1.
        std::optional<QSize> fitted;
    } maps[] = {
        {{300, 200}, 0, {}, 3750, 9000, QSize(230, 153)},
        {{200, 400}, 0, {}, 9000, 4500, QSize(140, 280)},
        {{120, 80}, 0, {}, 3750, 9000, QSize(120, 80)},
        {{400, 400}, 0, {}, 3750, 1500, QSize(230, 230)},
        {{300, 200}, 35, {150, 90}, 3750, 9000, QSize(150, 100)},
        {{0, 0}, 0, {}, 3750, 9000, std::nullopt},
        {{300, 0}, 0, {}, 3750, 9000, std::nullopt},
        {{100000, 1}, 0, {}, 3750, 9000, std::nullopt},
    };
    // The longer side is held to the room less 20 pixels: 3750 / 15 - 20 = 230, and 200 * 230 /
    // 300 gives 153. A tall picture goes by height, 4500 / 15 - 20 = 280. A square goes by width,
    // and a smaller picture is never enlarged.
    for (const Map &m : maps)
        EXPECT_EQ(FitMapSize(m.picture, m.keptLeft, m.kept, m.wide, m.high, 15, 15), m.fitted)
            << m.picture.width() << "x" << m.picture.height();

    // 3628.8 twips are 2.52 inches, or 241.92 pixels, so eight lines to the inch means a step of
    // 12. The counts round to nearest: 241.92 / 12 = 20.16 gives 20, and 128.64 / 12 = 10.72 gives
    // 11.
    EXPECT_EQ(LabelGridPass(3628.8, 1929.6, 15, 15, 2.52, 1.34, 8), (GridPass{12, 12, 20, 11}));
    EXPECT_EQ(LabelGridPass(3628.8, 1929.6, 15, 15, 2.52, 1.34, 4), (GridPass{24, 24, 10, 5}));
    EXPECT_EQ(LabelGridPass(3628.8, 1929.6, 15, 15, 2.52, 1.34, 1), (GridPass{96, 96, 3, 1}));
    // A label without width gives an empty pass instead of a division by zero.
    EXPECT_EQ(LabelGridPass(3628.8, 1929.6, 15, 15, 0, 1.34, 8), GridPass{});
}

TEST(LabelPrintCopy, HatchesAsLines)
{
    const auto count = [](int w, int h, int kind, const char *style) {
        return HatchLines(10, 20, w, h, kind, QLatin1String(style)).size();
    };
    // Heights 75 and 105 fit a count of height / 30, halves rounded to even, less one: 2.5 becomes
    // 2 and leaves 1, 3.5 becomes 4 and leaves 3. The style is compared as text, so "02" draws
    // nothing although "2" does.
    struct Case
    {
        int w, h, kind;
        const char *style;
        qsizetype lines;
    } cases[] = {
        {100, 75, 4, "6", 1}, {100, 105, 4, "6", 3}, {90, 90, 5, "6", 6},
        {120, 60, 6, "6", 3}, {100, 75, 4, "8", 0},  {100, 75, 4, "02", 0},
        {100, 75, 4, "1", 0}, {100, 75, 4, "0", 0},  {100, 75, 7, "6", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(count(c.w, c.h, c.kind, c.style), c.lines)
            << c.w << "x" << c.h << " kind " << c.kind << " style " << c.style;

    const QList<HatchLine> horizontal = HatchLines(10, 20, 100, 105, 4, "6");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(horizontal.at(i), (HatchLine{"x", 10, 20 + 30 * (i + 1), 100, 0}));

    // A tall rectangle's rising lines all end on its right edge.
    for (const HatchLine &l : HatchLines(10, 20, 30, 90, 4, "2")) {
        EXPECT_EQ(l.x1, 10) << l.y1;
        EXPECT_EQ(l.x1 + l.dx, 40) << l.y1;
    }
    // A 120 by 60 rectangle gets five rising lines, the one from (L, T + 60)
    // to (L + 60, T) twice; none starts on the bottom edge right of L + 60,
    // so the lower right corner stays bare. The falling lines likewise leave
    // the upper right corner bare.
    const QList<HatchLine> rising = HatchLines(0, 0, 120, 60, 4, "2");
    ASSERT_EQ(rising.size(), 5);
    // A negative last value means the line runs upwards from its start.
    EXPECT_EQ(rising.count(HatchLine{"x", 0, 60, 60, -60}), 2);
    for (const HatchLine &l : rising)
        EXPECT_FALSE(l.y1 == 60 && l.x1 > 60) << l.x1;
    const QList<HatchLine> falling = HatchLines(0, 0, 120, 60, 4, "5");
    ASSERT_EQ(falling.size(), 5);
    for (const HatchLine &l : falling)
        EXPECT_FALSE(l.y1 == 0 && l.x1 > 60) << l.x1;
    // An ellipse 120 by 120: chords for c from -60 to 60 only.
    EXPECT_EQ(HatchLines(0, 0, 120, 120, 6, "2").size(), 5);
}

// A label design of every kind the copy treats apart.
struct Copy
{
    canvas::Pic design, print;

    Copy()
    {
        design.setFillNumbering(canvas::FillNumbering::Designer);
        print.setFillNumbering(canvas::FillNumbering::Designer);
        design.CreateBitmap(QString(), 400, 100);
        design.AddObject("Call", 2, 10, 10, 80, 23, "W1AW",
                         "FontName=15;FontSize=12;ForeColor=RGB(255,0,0);FontBold=1");
        // The keys stand in another order than on Call, FontBold is absent and the size has a
        // leading blank and a fraction, so reading attributes by position would fail here.
        design.AddObject("t1", 2, 5, 5, 40, 20, "TNX",
                         "FontName=1;ForeColor=RGB(0,0,0);FontSize= 7.5");
        design.AddObject("s1", 4, 20, 30, 60, 40, "",
                         "FillStyle=4;PenWidth=2;ForeColor=RGB(0,0,0);FillColor=RGB(255,0,0)");
        design.AddObject("linp1", 7, 1, 1, 9000, 0, "", "PenWidth=1;ForeColor=RGB(0,0,255)");
        for (const char *contact :
             {"MailingLabel", "Msg", "Rig", "RIG", "RigPwr", "Pwr", "Ant", "Amp", "Mgr"})
            design.AddObject(QLatin1String(contact), 2, 50, 5, 209, 23, "x",
                             "FontName=1;FontSize=12;ForeColor=RGB(0,0,0)");
        // These only begin like contact fields and must survive, which rules out matching by
        // prefix.
        for (const char *kept : {"Rigs", "Msg2"})
            design.AddObject(QLatin1String(kept), 2, 50, 5, 209, 23, "y",
                             "FontName=1;FontSize=12;ForeColor=RGB(0,0,0)");
    }

    void build(int factor)
    {
        // The same print canvas serves one factor after another; without clearing, objects of the
        // previous factor would remain beside the new ones.
        print.ClearObjects();
        PrintCopyOptions o;
        o.factor = factor;
        o.callFont = QStringLiteral("Arial Black");
        o.leftOut = LabelContactFields();
        CaptureObjectAttributes(design, print, o);
    }
    QString attributes(const char *name)
    {
        return print.ObjectAttributes(print.ObjectIndex(QLatin1String(name)));
    }
};

TEST(LabelPrintCopy, ContactFieldsLeftOutAndValuesScaled)
{
    Copy c;
    for (const int factor : {2, 3}) {
        c.build(factor);
        // Index 0 means that no object has the name, as real indexes start at 1.
        for (const char *gone : {"MailingLabel", "Msg", "Rig", "RIG", "RigPwr", "Pwr", "Mgr"})
            EXPECT_EQ(c.print.ObjectIndex(QLatin1String(gone)), 0) << gone << " " << factor;
        EXPECT_GT(c.print.ObjectIndex("Rigs"), 0);
        EXPECT_GT(c.print.ObjectIndex("Msg2"), 0);
        const int call = c.print.ObjectIndex("Call");
        EXPECT_EQ(c.print.ObjectLeft(call), 10 * factor);
        EXPECT_EQ(c.print.ObjectWidth(call), 80 * factor);
        EXPECT_EQ(c.print.ObjectText(call), "W1AW");
        EXPECT_TRUE(c.attributes("Call").startsWith(
            QStringLiteral("FontName=15;FontSize= %1;").arg(12 * factor)))
            << c.attributes("Call").toStdString();
        // Sizes keep their fraction, 7.5 * 3 = 22.5, and a whole result is written without one.
        // The semicolon after the size, which the design lacks, shows that the string is rebuilt
        // and not patched.
        EXPECT_TRUE(c.attributes("t1").contains(factor == 3 ? "FontSize= 22.5;" : "FontSize= 15;"));
        // The pen width scales with the factor. The fill style changes from 4 to 0 because the
        // pattern is carried by separate line objects.
        EXPECT_EQ(c.attributes("s1"), QStringLiteral("PenWidth= %1;ForeColor=RGB(0,0,0);"
                                                     "FillStyle=0;FillColor=RGB(255,0,0)")
                                          .arg(2 * factor));
        EXPECT_EQ(c.print.SelectedObject(), QString());
    }
    c.build(4);
    // 9000 * 4 would be 36000, so the width stops at the limit of 32000.
    EXPECT_EQ(c.print.ObjectWidth(c.print.ObjectIndex("linp1")), 32000);
    // Both diagonal families of pattern 4, in the fill colour, right after the shape.
    const int shape = c.print.ObjectIndex("s1");
    EXPECT_EQ(c.print.ObjectKind(shape + 1), 3);
    EXPECT_EQ(c.print.ObjectAttributes(shape + 1), "PenWidth=1;ForeColor=RGB(255,0,0)");
}

} // namespace
} // namespace velorin::designers::labels
