/*
 * Exercises drawing through Pic, and the bare flood fill, by counting or probing pixels and by
 * asking Pic for sizes, values and signals. Tests build their own Pic, draw or add objects, and
 * read the result back through RenderImage, bitmap or PickColor; one scene is compared as a whole
 * with a stored picture. Fonts and the clipboard come from Qt's GUI layer, so a QGuiApplication
 * must exist before these run. Colours given as one integer hold red in the low byte, so 255 is
 * red and 0x00FFFF yellow.
 */
#include "main/canvas/canvascontrol.h"
#include "main/canvas/floodfill.h"
#include "testsupport/imagecompare.h"
#include "testsupport/tempfolder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin::canvas;
using velorin::testing::TempFolder;

namespace {

// Alpha plays no part, as rgb() returns an opaque value on both sides.
int CountColour(const QImage &image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}

} // namespace

TEST(CanvasDrawing, FloodFillFillsExactlyItsArea)
{
    // A 20 x 20 white square framed in black, inside a white 40 x 40 surface.
    const auto surface = [] {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::black);
        // drawRect with 21 outlines 22 by 22 pixels, from 10 to 31, leaving 20 by 20 inside. The
        // frame is 484 - 400 = 84 pixels, which is the 21 * 4 checked below.
        p.drawRect(10, 10, 21, 21);
        return image;
    };
    struct Case
    {
        const char *what;
        QPoint start;
        QColor colour;
        FloodMode mode;
        int painted;
    };
    const Case cases[] = {
        {"inside, area of white", {20, 20}, Qt::white, FloodMode::Area, 20 * 20},
        {"inside, up to black", {20, 20}, Qt::black, FloodMode::Boundary, 20 * 20},
        {"outside, area of white", {0, 0}, Qt::white, FloodMode::Area, 40 * 40 - 22 * 22},
        {"start not of the area colour", {20, 20}, Qt::black, FloodMode::Area, 0},
        {"start on the boundary", {10, 10}, Qt::black, FloodMode::Boundary, 0},
        {"start off the surface", {50, 5}, Qt::white, FloodMode::Area, 0},
    };
    for (const Case &c : cases) {
        // The fill changes the image it is given, so each case starts from a fresh surface.
        QImage image = surface();
        EXPECT_EQ(FloodFillImage(image, c.start, c.colour, c.mode, Qt::green), c.painted) << c.what;
        EXPECT_EQ(CountColour(image, Qt::green), c.painted) << c.what;
        EXPECT_EQ(CountColour(image, Qt::black), 21 * 4) << c.what << ": the frame stays";
    }

    Pic pic;
    pic.CreateBitmap("", 40, 40);
    pic.setForeColor(0);
    pic.DrawRectangle(10, 10, 22, 22);
    pic.setFillColor(255);
    // White is the area colour here: taken as a boundary colour it would stop the fill at its
    // white start pixel and give 0. The 22 by 22 rectangle leaves 20 by 20 = 400 pixels inside.
    EXPECT_EQ(pic.FloodFill(20, 20, 255, 255, 255, 1), 400);
    ASSERT_TRUE(pic.PickColor("", 20, 20));
    EXPECT_EQ(std::tuple(pic.PickedRed(), pic.PickedGreen(), pic.PickedBlue()),
              std::tuple(255, 0, 0));
    // Outside the frame the surface must still be white. Red is 255 in the fill colour too, so it
    // is the green of 255 that shows nothing leaked out.
    ASSERT_TRUE(pic.PickColor("", 5, 5));
    EXPECT_EQ(pic.PickedRed(), 255);
    EXPECT_EQ(pic.PickedGreen(), 255);
}

TEST(CanvasDrawing, TextWidthGrowsWithTextAndSize)
{
    Pic pic;
    pic.setFontName("DejaVu Sans");
    pic.setFontSize(10);
    const int one = pic.GetTextWidth("W");
    EXPECT_EQ(pic.GetTextWidth(""), 0);
    EXPECT_GT(one, 5);
    // Rounding of glyph widths to whole pixels can shift the sums a little, hence the margin of 2.
    EXPECT_NEAR(pic.GetTextWidth("WWWW"), 4 * one, 2);
    pic.setFontSize(20);
    EXPECT_NEAR(pic.GetTextWidth("W"), 2 * one, 2);
    // At 96 pixels per inch 20 points are about 27 pixels, so a line must be taller than 20.
    EXPECT_GT(pic.GetTextHeight(), 20);
}

TEST(CanvasDrawing, SurfacesCopyResizeSaveAndLoad)
{
    TempFolder folder;
    Pic pic;
    pic.setBackColor(0x00FF00);
    pic.CreateBitmap("base", 30, 20);
    EXPECT_TRUE(pic.BitmapExists("base"));
    EXPECT_FALSE(pic.BitmapExists("other"));
    ASSERT_TRUE(pic.CopyBitmap("base", ""));
    EXPECT_EQ(pic.CanvasWidth(), 30);
    EXPECT_TRUE(pic.ResizeBitmap("base", 60, 10));
    EXPECT_EQ(pic.bitmap("base").size(), QSize(60, 10));
    EXPECT_FALSE(pic.CopyBitmap("other", "base"));
    ASSERT_TRUE(pic.SaveBitmap(folder.file("base.png"), "base"));
    ASSERT_TRUE(pic.LoadBitmap(folder.file("base.png"), "again"));
    EXPECT_EQ(pic.bitmap("again").pixelColor(3, 3), QColor(0, 255, 0));
    ASSERT_TRUE(pic.FitTrackerToBitmap("again"));
    EXPECT_EQ(QRect(pic.TrackerLeft(), pic.TrackerTop(), pic.TrackerWidth(), pic.TrackerHeight()),
              QRect(0, 0, 60, 10));

    // Paths are only ever read as pictures: text is refused, nothing is kept.
    folder.writeFile("notes.png", "not a picture at all");
    EXPECT_FALSE(pic.LoadBitmap(folder.file("notes.png"), "bad"));
    EXPECT_FALSE(pic.LoadBitmap(folder.file("absent.png"), "bad"));
    EXPECT_FALSE(pic.BitmapExists("bad"));

    // The clipboard may hold something from elsewhere, so it is emptied before the paste that must
    // fail.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(pic.PasteBitmap("clip"));
    EXPECT_FALSE(pic.BitmapExists("clip"));
    ASSERT_TRUE(pic.CopyToClipboard("again"));
    ASSERT_TRUE(pic.PasteBitmap("clip"));
    EXPECT_EQ(pic.bitmap("clip").size(), QSize(60, 10));
}

TEST(CanvasDrawing, PaintingRaisesDrawRequestsForPicturesAndOwnerDrawnOnly)
{
    Pic pic;
    pic.AddObject("bmp1", 1, 0, 0, 10, 10, "", "");
    pic.AddObject("t", 2, 0, 0, 10, 10, "x", "");
    pic.AddObject("rep", 7, 1, 2, 3, 4, "r", "k=v;");
    QSignalSpy repaint(&pic, &Pic::Repaint);
    QSignalSpy draws(&pic, &Pic::DrawObject);
    // The handler plays the part of the owner: its paint pass is what raises DrawObject. Were the
    // nested Redraw obeyed, it would call this handler again without end.
    QObject::connect(&pic, &Pic::Repaint, &pic, [&] {
        pic.PaintBegin();
        pic.PaintObjects();
        pic.PaintEnd();
        pic.Redraw(); // a nested redraw from the handler is ignored
    });
    pic.Redraw();
    EXPECT_EQ(repaint.size(), 1);
    ASSERT_EQ(draws.size(), 2);
    // Signal arguments follow AddObject's order, so 0 is the name, 1 the kind and 6 the text. The
    // text object "t" raises no request.
    EXPECT_EQ(draws[0][0].toString(), "bmp1");
    EXPECT_EQ(draws[1][0].toString(), "rep");
    EXPECT_EQ(draws[1][1].toInt(), 7);
    EXPECT_EQ(draws[1][6].toString(), "r");
}

TEST(CanvasDrawing, SceneRendersLikeTheReference)
{
    TempFolder folder;
    folder.writeFile("broken.jpg", "<html>not a picture</html>");
    Pic pic;
    pic.setBackColor(0xF0F0F0);
    pic.CreateBitmap("", 240, 160);
    pic.setForeColor(0x808080);
    pic.DrawGrid(0, 0, 40, 40, 6, 4);
    pic.setForeColor(0);
    pic.setFontName("DejaVu Sans");
    pic.setFontSize(9);
    pic.DrawText(4, 142, "grid");
    pic.setFillColor(0x00FFFF);
    pic.setFillStyle(0);
    pic.DrawRoundRect(170, 120, 60, 30, 12, 12);
    pic.AddObject("r", 4, 10, 10, 80, 50, "",
                  "ForeColor=RGB(0,0,128);FillColor=RGB(255,200,0);PenWidth=2;");
    pic.AddObject("c", 5, 100, 10, 60, 60, "",
                  "ForeColor=RGB(200,0,0);FillColor=RGB(0,160,0);FillStyle=6;");
    pic.AddObject("e", 6, 160, 20, 70, 40, "", "ForeColor=RGB(0,0,0);");
    pic.AddObject("l", 3, 10, 150, 140, -60, "", "ForeColor=RGB(0,0,255);PenWidth=3;");
    pic.AddObject("t", 2, 20, 80, 200, 30, "W1AW  59",
                  "FontName=DejaVu Sans;FontSize=14;FontBold=1;ForeColor=RGB(128,0,128);");
    pic.AddObject("bmpx", 1, 180, 80, 40, 30, folder.file("broken.jpg"), "");
    pic.CreateBitmap("dial", 50, 30);
    pic.CreateGauge("g", "dial", "Left=120;Top=110;X=25;Y=28;Length=24;MinValue=0;MaxValue=10;",
                    "");
    pic.SetGaugeValue("g", 7.5);

    const QImage image = pic.RenderImage();
    ASSERT_EQ(image.size(), QSize(240, 160));
    const QString reference = QStringLiteral(CANVAS_TEST_DATA "/scene.png");
    // With this variable set the reference is overwritten just before it is loaded, so such a run
    // compares the image with itself and proves nothing about the drawing.
    if (qEnvironmentVariableIsSet("VELORIN_WRITE_REFERENCES"))
        image.save(reference);
    // The PNG may load in another format, hence the conversion. A missing file gives a null image,
    // and the size check then stops the test with its path.
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), image.size()) << "reference " << reference.toStdString();
    const auto [worst, far] = velorin::testing::ImageDifference(image, expected);
    // Up to 60 of the 38400 pixels, about 0.16 percent, may lie far from the reference.
    EXPECT_LE(far, 60) << "pixels far from the reference (worst " << worst << ")";
}

TEST(CanvasDrawing, PictureObjectsShowTheirFileOrTheBitmapOfTheirName)
{
    TempFolder folder;
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(folder.file("blue.png")));
    folder.writeFile("fake.png", "GIF89a but not really");
    struct Case
    {
        const char *what;
        QString path;
        bool namedBitmap;
        QColor centre;
    };
    const Case cases[] = {
        {"file", folder.file("blue.png"), false, Qt::blue},
        {"bitmap of the same name wins", folder.file("blue.png"), true, Qt::green},
        {"missing file: placeholder", folder.file("gone.png"), false, QColor(240, 240, 240)},
        {"not a picture: placeholder", folder.file("fake.png"), false, QColor(240, 240, 240)},
    };
    for (const Case &c : cases) {
        // A new Pic per case keeps the green bitmap of the second case from standing in for the
        // files of the next.
        Pic pic;
        pic.CreateBitmap("", 60, 60);
        if (c.namedBitmap) {
            pic.setBackColor(0x00FF00);
            pic.CreateBitmap("bmp1", 4, 4);
        }
        pic.AddObject("bmp1", 1, 10, 10, 40, 20, c.path, "");
        // The box spans 10 to 49 by 10 to 29. The point (30, 12) lies inside the placeholder's
        // border and clear of its diagonals, which cross near (30, 20), so it shows the grey
        // filling.
        EXPECT_EQ(pic.RenderImage().pixelColor(30, 12), c.centre) << c.what;
    }
}

TEST(CanvasDrawing, LevelBarsFillTheirColumnFromTheBottom)
{
    Pic pic;
    pic.setBackColor(0);
    pic.CreateBitmap(QString(), 40, 60);
    // Two malformed bars must be refused: the first has three position numbers instead of four,
    // the second a letter in place of a number. The accepted one after them shows that leading
    // blanks are allowed.
    EXPECT_FALSE(pic.CreateLevelBar(QStringLiteral("1"), QStringLiteral("1,0,10"),
                                    QStringLiteral("1,10,0,255,0,1,2,3,4,5,6")));
    EXPECT_FALSE(pic.CreateLevelBar(QStringLiteral("1"), QStringLiteral("10,0,10,60"),
                                    QStringLiteral("1,x,0,255,0,1,2,3,4,5,6")));
    ASSERT_TRUE(pic.CreateLevelBar(QStringLiteral("1"), QStringLiteral(" 10,0,10,60"),
                                   QStringLiteral("1, 10,0,255,0,200,0,0,255,255,0")));
    EXPECT_EQ(pic.LevelBarCount(), 1);
    EXPECT_EQ(pic.LevelBarValue(QStringLiteral("1")), 10);
    // 127.5 of 255 is half, so in a column 60 high the level stands near y 30: y 50 is filled and
    // y 10 is empty. Column x 10 belongs to the frame.
    EXPECT_TRUE(pic.SetLevelBarValue(QStringLiteral("1"), 255.0 / 2));
    EXPECT_FALSE(pic.SetLevelBarValue(QStringLiteral("2"), 5));
    const QImage image = pic.RenderImage();
    EXPECT_EQ(image.pixelColor(15, 50), QColor(200, 0, 0)) << "filled below the level";
    EXPECT_EQ(image.pixelColor(15, 10), QColor(0, 0, 0)) << "empty above it";
    EXPECT_EQ(image.pixelColor(10, 10), QColor(255, 255, 0)) << "the frame";
    EXPECT_TRUE(pic.DeleteLevelBar(QStringLiteral("1")));
    EXPECT_EQ(pic.LevelBarCount(), 0);
    // A deleted bar reads as 0, so the value alone cannot tell it from a bar standing at 0.
    EXPECT_EQ(pic.LevelBarValue(QStringLiteral("1")), 0);
}

TEST(CanvasDrawing, LayersPaintWithWhiteTransparent)
{
    Pic pic;
    pic.setBackColor(0x0000FF); // red
    pic.CreateBitmap(QString(), 20, 20);
    QImage layer(20, 20, QImage::Format_RGB32);
    layer.fill(Qt::white);
    // Light grey checks that near-white colours are not dropped with white: this pixel keeps its
    // colour, while its white neighbour lets the red through.
    layer.setPixelColor(5, 5, QColor(192, 192, 192));
    pic.SetBitmap(QStringLiteral("layer"), layer);
    EXPECT_TRUE(pic.DrawBitmapTransparent(QStringLiteral("layer"), 0, 0));
    const QImage shown = pic.bitmap(QString());
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(192, 192, 192));
    EXPECT_EQ(shown.pixelColor(6, 5), QColor(255, 0, 0));
    EXPECT_FALSE(pic.DrawBitmapTransparent(QStringLiteral("none"), 0, 0));
}

TEST(CanvasDrawing, ObjectsRenderOntoTheSurfaceAndGaugesGoByName)
{
    Pic pic;
    pic.CreateBitmap(QString(), 40, 40);
    // FillColor without a FillStyle fills solid, so (15, 15), inside the black outline, must be
    // green.
    ASSERT_TRUE(pic.AddObject(QStringLiteral("Ball1"), KindRectangle, 10, 10, 10, 10, QString(),
                              QStringLiteral("FillColor=RGB(0,255,0);ForeColor=RGB(0,0,0);")));
    pic.RenderObjects();
    EXPECT_EQ(pic.bitmap(QString()).pixelColor(15, 15), QColor(0, 255, 0));
    EXPECT_EQ(pic.ObjectCount(), 1); // still a hit target
    ASSERT_TRUE(pic.CreateGauge(QStringLiteral("gauMeter"), QString(),
                                QStringLiteral("X=20;Y=20;Length=10;MinValue=0;MaxValue=360;"),
                                QString()));
    EXPECT_TRUE(pic.SetGaugeValue(QStringLiteral("gauMeter"), 90));
    // Gauge names match without regard to case; the second delete below finds nothing and must
    // report it.
    EXPECT_DOUBLE_EQ(pic.GaugeValue(QStringLiteral("GAUMETER")), 90);
    EXPECT_TRUE(pic.DeleteGauge(QStringLiteral("gaumeter")));
    EXPECT_FALSE(pic.GaugeExists(QStringLiteral("gauMeter")));
    EXPECT_FALSE(pic.DeleteGauge(QStringLiteral("gaumeter")));
}
