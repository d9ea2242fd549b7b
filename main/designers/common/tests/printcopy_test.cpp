#include "main/designers/common/printcopy.h"

#include "main/canvas/canvascontrol.h"
#include "main/designers/common/hatchlines.h"
#include "testsupport/tempfolder.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::designers;
using velorin::canvas::Pic;
using velorin::testing::TempFolder;

namespace {

QString Line(const Pic &pic, int i)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 [%7]")
        .arg(pic.ObjectName(i))
        .arg(pic.ObjectKind(i))
        .arg(pic.ObjectLeft(i))
        .arg(pic.ObjectTop(i))
        .arg(pic.ObjectWidth(i))
        .arg(pic.ObjectHeight(i))
        .arg(pic.ObjectAttributes(i));
}

struct Design
{
    TempFolder folder;
    Pic design, print;
    QString picture, qslFolder;

    Design()
    {
        design.setFillNumbering(canvas::FillNumbering::Designer);
        print.setFillNumbering(canvas::FillNumbering::Designer);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        picture = folder.file(QStringLiteral("flag.png"));
        image.save(picture);
        qslFolder = folder.makeFolder(QStringLiteral("qsl"));
        image.save(qslFolder + QStringLiteral("/logo.png"));
    }
    void copy(int factor)
    {
        print.ClearObjects();
        CaptureObjectAttributes(
            design, print,
            {factor, QStringLiteral("Liberation Serif"), qslFolder, CardContactFields()});
    }
};

} // namespace

TEST(PrintCopy, EveryKindEnlargedAtTwoAndThree)
{
    Design d;
    Pic &p = d.design;
    p.AddObject("Call", 2, 61, 26, 209, 23, "W1AW",
                "FontName=15;FontSize=120;ForeColor=RGB(255,0,0);FillStyle=1;FontBold=0");
    p.AddObject("Name", 2, 300, 200, 209, 23, "Hiram",
                "FontName=1;FontSize=10;ForeColor=RGB(0,0,0);FontBold=1;FontItalic=1");
    for (const char *field : {"Msg", "RIG", "rigpwr", "Mgr"})
        p.AddObject(field, 2, 50, 240, 209, 23, "per contact", "FontName=1;FontSize=10");
    p.AddObject("Msg1", 2, 50, 260, 209, 23, "kept", "FontName=1;FontSize= 12");
    p.AddObject("l1", 3, 10, 10, 50, 0, "", "PenWidth=2;ForeColor=RGB(0,0,255)");
    p.AddObject(
        "s1", 4, 20, 20, 100, 50, "",
        "FillStyle=1;PenWidth=2;ForeColor=RGB(255,0,0);FillStyle=1;FillColor=RGB( 0, 255, 0)");
    p.AddObject("s2", 4, 200, 20, -45, 30, "",
                "FillStyle=5;PenWidth=2;ForeColor=RGB(0,0,0);FillColor=RGB( 255, 0, 0)");
    p.AddObject("report", 7, 70, 200, 200, 100, "",
                "PenWidth=2;FillColor=RGB(255,255,255);FillStyle=1;ForeColor=RGB(0,0,0)");
    p.AddObject("Flag", 1, 21, 50, 40, 20, d.picture, "");
    p.AddObject("bmp1", 7, 5, 5, 40, 20, "/no/such/folder/logo.png", "");
    p.AddObject("BMP2", 7, 5, 5, 40, 20, d.picture, "");

    d.copy(2);
    const QStringList expected = {
        "Call 2 122 52 418 46 [FontName=15;FontSize= 240;ForeColor=RGB(255,0,0);FontBold=0;"
        "FontItalic=;FontStrikeout=;FontUnderline=]",
        "Name 2 600 400 418 46 [FontName=1;FontSize= 20;ForeColor=RGB(0,0,0);FontBold=1;"
        "FontItalic=1;FontStrikeout=;FontUnderline=]",
        "Msg1 2 100 520 418 46 [FontName=1;FontSize= 24;ForeColor=;FontBold=;FontItalic=;"
        "FontStrikeout=;FontUnderline=]",
        "l1 3 20 20 100 0 [PenWidth= 4;ForeColor=RGB(0,0,255)]",
        "s1 4 40 40 200 100 [PenWidth= 4;ForeColor=RGB(255,0,0);FillStyle=1;FillColor=RGB( 0, 255, "
        "0)]",
        "s2 4 400 40 -90 60 [PenWidth= 4;ForeColor=RGB(0,0,0);FillStyle=0;FillColor=RGB( 255, 0, "
        "0)]",
    };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Line(d.print, i + 1), expected[i]);
    // The hatch of s2 follows it, drawn over the box turned the right way round.
    const auto hatch = HatchLines(310, 40, 90, 60, 4, QStringLiteral("5"));
    ASSERT_FALSE(hatch.isEmpty());
    for (int i = 0; i < hatch.size(); ++i) {
        const int at = expected.size() + 1 + i;
        EXPECT_EQ(d.print.ObjectName(at), hatch[i].name);
        EXPECT_EQ(d.print.ObjectKind(at), 3);
        EXPECT_EQ(d.print.ObjectLeft(at), hatch[i].x1);
        EXPECT_EQ(d.print.ObjectAttributes(at),
                  QStringLiteral("PenWidth=1;ForeColor=RGB( 255, 0, 0)"));
    }
    const int after = expected.size() + int(hatch.size()) + 1;
    EXPECT_EQ(Line(d.print, after), QStringLiteral("report 7 140 400 400 200 [PenWidth= 4;"
                                                   "ForeColor=RGB(0,0,0);FillStyle=1;"
                                                   "FillColor=RGB(255,255,255)]"));
    EXPECT_EQ(Line(d.print, after + 1), QStringLiteral("Flag 1 42 100 80 40 []"));
    EXPECT_EQ(d.print.bitmap(QStringLiteral("Flag")).size(), QSize(80, 40));
    // A picture whose folder is gone is found in the qsl folder.
    EXPECT_EQ(d.print.ObjectText(after + 2), d.qslFolder + QStringLiteral("/logo.png"));
    EXPECT_EQ(d.print.bitmap(QStringLiteral("bmp1")).size(), QSize(80, 40));
    // Capitals are no picture prefix: copied, but no bitmap.
    EXPECT_EQ(d.print.ObjectName(after + 3), QStringLiteral("BMP2"));
    EXPECT_FALSE(d.print.BitmapExists(QStringLiteral("BMP2")));
    EXPECT_EQ(d.print.ObjectCount(), after + 3);
    // The design is left as it was; the print canvas draws with the last shape's pen.
    EXPECT_EQ(d.design.ObjectLeft(1), 61);
    EXPECT_EQ(d.print.PenWidth(), 2);

    d.copy(3);
    EXPECT_EQ(Line(d.print, 2), QStringLiteral("Name 2 900 600 627 69 [FontName=1;FontSize= 30;"
                                               "ForeColor=RGB(0,0,0);FontBold=1;FontItalic=1;"
                                               "FontStrikeout=;FontUnderline=]"));
    EXPECT_EQ(d.print.PenWidth(), 3);
}

TEST(PrintCopy, WidthsAreCutAndBoxesBeyondSixteenBitsLeftOut)
{
    Design d;
    d.design.AddObject("wide", 4, 0, 0, 11000, 20, "", "FillStyle=0;PenWidth=1");
    d.design.AddObject("far", 4, 20000, 0, 10, 10, "", "FillStyle=0;PenWidth=1");
    d.design.AddObject("near", 6, 10, 10, 20, 10, "", "FillStyle=0;PenWidth=1");
    d.copy(3);
    ASSERT_EQ(d.print.ObjectCount(), 2);
    EXPECT_EQ(Line(d.print, 1), QStringLiteral("wide 4 0 0 32000 60 [PenWidth= 3;ForeColor=;"
                                               "FillStyle=0;FillColor=]"));
    EXPECT_EQ(d.print.ObjectName(2), QStringLiteral("near"));

    // An empty design gives an empty copy.
    Design empty;
    empty.copy(2);
    EXPECT_EQ(empty.print.ObjectCount(), 0);
}

// A shape too big for the print canvas once enlarged is not copied, but the
// lines of its pattern that fit are; a picture too big to stretch stays loaded.
TEST(PrintCopy, BeyondSixteenBitsOnlyTheStepThatFailsIsSkipped)
{
    Design d;
    d.design.AddObject("tall", 4, 10, 10, 20, 12000, "",
                       "FillStyle=6;PenWidth=1;ForeColor=RGB(0,0,0);FillColor=RGB(255,0,0)");
    d.design.AddObject("far", 4, 20000, 0, 10, 10, "", "FillStyle=6;FillColor=RGB(0,0,255)");
    d.copy(3);
    // 36000 high: lines 30 apart from y 60 down to the last that fits, 32760.
    ASSERT_EQ(d.print.ObjectCount(), 1091);
    EXPECT_EQ(d.print.ObjectIndex(QStringLiteral("tall")), 0);
    EXPECT_EQ(Line(d.print, 1),
              QStringLiteral("x 3 30 60 60 0 [PenWidth=1;ForeColor=RGB(255,0,0)]"));
    EXPECT_EQ(d.print.ObjectTop(1091), 32760);

    // A picture too wide to stretch is copied 32000 wide with its image as loaded.
    Design wide;
    wide.design.AddObject("wideflag", 1, 0, 0, 9000, 20, wide.picture, "");
    wide.copy(4);
    ASSERT_EQ(wide.print.ObjectCount(), 1);
    EXPECT_EQ(wide.print.ObjectWidth(1), 32000);
    EXPECT_EQ(wide.print.bitmap(QStringLiteral("wideflag")).size(), QSize(40, 20));
}

// The enlarged copy hatches a rectangle up to the last line of each family
// and an ellipse only across the band of its longer half axis.
TEST(PrintCopy, HatchesEndAtEachFamilysLastLine)
{
    struct Case
    {
        const char *what;
        int kind, width, height;
        int lines;
        int lastStart; // the left of the last line from the bottom edge, or -1
    };
    const Case cases[] = {
        // 300 by 90 enlarged: 3 lines from the left edge, 9 from the bottom
        // (k = 0 .. 8), the last starting at x + 240.
        {"rectangle, rising", 4, 150, 45, 12, 240},
        // 300 by 300 enlarged: c from -150 to 150 in steps of 30.
        {"ellipse, rising", 6, 150, 150, 11, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Design d;
        d.design.AddObject("s1", c.kind, 10, 10, c.width, c.height, "",
                           "FillStyle=2;PenWidth=1;ForeColor=RGB(0,0,0);FillColor=RGB(0,0,255)");
        d.copy(2);
        QList<int> starts;
        for (int i = 1; i <= d.print.ObjectCount(); ++i)
            if (d.print.ObjectKind(i) == 3)
                starts << d.print.ObjectLeft(i) - 20;
        EXPECT_EQ(starts.size(), c.lines);
        if (c.lastStart >= 0 && !starts.isEmpty())
            EXPECT_EQ(starts.last(), c.lastStart);
    }
}

// The print canvas draws in the colour the last shape's fill colour text
// begins with, read number by number as the text stands.
TEST(PrintCopy, ThePrintCanvasTakesTheLastShapesFillColour)
{
    struct Case
    {
        const char *fill;
        int colour;
    };
    const Case cases[] = {
        {"RGB(0,128,255)", 128 * 256 + 255 * 65536},
        {"RGB( 12.6, 0, 1)", 13 + 65536},
        {"RGB(7,8)", 7 + 8 * 256},
        {"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fill);
        Design d;
        d.print.setForeColor(0x00FF00);
        d.design.AddObject(
            "s1", 4, 10, 10, 40, 40, "",
            QStringLiteral("FillStyle=1;PenWidth=1;ForeColor=RGB(0,0,0);FillColor=") +
                QLatin1String(c.fill));
        d.copy(2);
        EXPECT_EQ(d.print.ForeColor(), c.colour);
        EXPECT_EQ(d.print.PenWidth(), 2);
    }
}
