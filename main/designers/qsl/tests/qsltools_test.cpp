#include "main/designers/qsl/tests/qsldesignerfixture.h"

#include "main/designers/common/colourpalette.h"
#include "main/designers/common/fillstylepicker.h"
#include "main/designers/common/textfit.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QWindow>

using namespace velorin;
using namespace velorin::designers;
using namespace velorin::designers::qsl;
using namespace velorin::designers::qsl::testing;

namespace {

// A designer with an empty card and the current colour red.
struct EmptyCard : Designer
{
    EmptyCard()
    {
        open();
        w->Pic1->ClearObjects();
        w->iColorR = 255;
    }
    QString last() { return pic().ObjectName(pic().ObjectCount()); }
};

} // namespace

TEST(QslTools, LinesKeepTheirDirectionInTheFourthLetter)
{
    struct Case
    {
        QPoint from, to;
        Qt::KeyboardModifiers keys;
        const char *object;
    };
    const Case cases[] = {
        {{10, 90}, {70, 30}, {}, "linp43200 7 10 30 60 60"},
        {{10, 30}, {70, 90}, {}, "linn43200 7 10 30 60 60"},
        {{70, 90}, {10, 30}, {}, "linn43200 7 10 30 60 60"},
        {{100, 100}, {150, 120}, Qt::ShiftModifier, "linp43200 7 100 100 50 0"},
        {{100, 100}, {120, 150}, Qt::ShiftModifier, "linp43200 7 100 100 0 50"},
        {{100, 100}, {130, 130}, Qt::ShiftModifier, "linp43200 7 100 100 0 30"},
        {{100, 100}, {140, 100}, Qt::ShiftModifier, "linp43200 7 100 100 40 0"},
    };
    for (const Case &c : cases) {
        EmptyCard d;
        d.tool("tbLine");
        d.drag(c.from, c.to, c.keys);
        ASSERT_EQ(d.pic().ObjectCount(), 1) << c.object;
        const QString name = d.last();
        EXPECT_EQ(name + QLatin1Char(' ') + d.object(name).section(QLatin1Char(' '), 0, 4),
                  QLatin1String(c.object));
        EXPECT_EQ(d.pic().ObjectAttributes(1), QStringLiteral("PenWidth=1;ForeColor=RGB(255,0,0)"));
        EXPECT_TRUE(d.w->bLineTool); // stays armed
        EXPECT_FALSE(d.enabled("tbQSLFill"));
    }
}

TEST(QslTools, LinesDraggedPastTheCardEdgeStillDraw)
{
    struct Case
    {
        QPoint from, to;   // the line tool's drag
        QPoint grab, drop; // the select tool's move of it
        QPoint onLine;     // a point of the moved line inside the card
    };
    const Case cases[] = {
        {{10, 30}, {70, 90}, {40, 60}, {40, 10}, {50, 20}}, // falling, top above the card
        {{10, 90}, {70, 30}, {40, 60}, {10, 60}, {10, 60}}, // rising, left past the card
        {{10, 30}, {70, 90}, {40, 60}, {10, 20}, {20, 30}}, // falling, past both edges
    };
    for (const Case &c : cases) {
        EmptyCard d;
        d.tool("tbLine");
        d.drag(c.from, c.to);
        const QString name = d.last();
        d.tool("tbQSLSelect");
        d.drag(c.grab, c.drop);
        const int i = d.pic().ObjectIndex(name);
        ASSERT_LT(std::min(d.pic().ObjectLeft(i), d.pic().ObjectTop(i)), 0)
            << d.object(name).toStdString();
        EXPECT_EQ(d.pic().bitmap(QString()).pixelColor(c.onLine), QColor(255, 0, 0))
            << d.object(name).toStdString();
    }
}

TEST(QslTools, ShapesAreNormalisedWithTheirExactAttributes)
{
    struct Case
    {
        const char *tool;
        const char *object;
    };
    const Case cases[] = {
        {"tbSquare", "4 40 20 60 60 \"\" [FillStyle=0;PenWidth=2;ForeColor=RGB(255,0,0)]"},
        {"tbCircle", "5 40 20 60 60 \"\" [PenWidth=2;FillStyle=0;ForeColor=RGB( 255, 0, 0)]"},
        {"tbEllipse", "6 40 20 60 60 \"\" [PenWidth=2;FillStyle=0;ForeColor=RGB( 255, 0, 0)]"},
        {"tbQSLSolidRect", "4 40 20 60 60 \"\" [FillStyle=3;PenWidth=2;ForeColor=RGB(255,0,0);"
                           "FillStyle=3;FillColor=RGB( 255, 0, 0)]"},
        {"tbQSLSolidCircle", "5 40 20 60 60 \"\" [FillStyle=3;PenWidth=2;ForeColor=RGB(255,0,0);"
                             "FillStyle=3;FillColor=RGB( 255, 0, 0)]"},
        {"tbQSLSolidEllipse", "6 40 20 60 60 \"\" [FillStyle=3;PenWidth=2;ForeColor=RGB(255,0,0);"
                              "FillStyle=3;FillColor=RGB( 255, 0, 0)]"},
    };
    for (const Case &c : cases) {
        EmptyCard d;
        d.w->sFillStyle = QStringLiteral("3");
        d.tool(c.tool);
        EXPECT_TRUE(d.checked(c.tool));
        EXPECT_FALSE(d.pic().EditObjects());
        d.drag({100, 80}, {40, 20});
        EXPECT_EQ(d.object(QStringLiteral("s43200")), QLatin1String(c.object)) << c.tool;
        EXPECT_EQ(QPoint(d.w->lPressX, d.w->lPressY), QPoint(40, 20));
        // Another in the same second has a name of its own; a click makes an empty box.
        d.click({200, 200});
        EXPECT_EQ(d.object(QStringLiteral("s43200_2")).section(QLatin1Char(' '), 0, 4),
                  QStringLiteral("%1 200 200 0 0").arg(d.pic().ObjectKind(1)));
    }
}

TEST(QslTools, TextIsFittedToTheDraggedWidth)
{
    EmptyCard d;
    d.tool("tbQSLText");
    ASSERT_TRUE(d.w->bTextTool);
    EXPECT_FALSE(d.checked("tbQSLSelect"));
    d.texts = {QStringLiteral("CQ")};
    d.drag({50, 50}, {250, 90});
    const int tenths = FitSizeTenths(13.5 * 200 * 15, [](double points) {
        return TextWidthTwips(QStringLiteral("CQ"), QStringLiteral("Arial"), points, false, 96);
    });
    ASSERT_GT(tenths, 100);
    ASSERT_LE(tenths, 2880);
    EXPECT_EQ(
        d.object(QStringLiteral("t43200")),
        QStringLiteral("2 50 50 200 40 \"CQ\" [FontName=1;ForeColor=RGB( 255, 0, 0);FontSize=%1]")
            .arg(NumberText(tenths / 10.0)));
    EXPECT_EQ(d.w->iFitFontSize, RoundEven(tenths / 10.0));
    // The text tool stays armed: a drag leftwards takes the first size.
    d.texts = {QStringLiteral("73")};
    d.now = QTime(12, 0, 1);
    d.drag({300, 100}, {250, 120});
    EXPECT_EQ(d.object(QStringLiteral("t43201")),
              QStringLiteral(
                  "2 300 100 -50 20 \"73\" [FontName=1;ForeColor=RGB( 255, 0, 0);FontSize= 10]"));
    // One letter never reaches a very wide box.
    const qint16 fitted = d.w->iFitFontSize;
    d.texts = {QStringLiteral("I")};
    d.now = QTime(12, 0, 2);
    d.drag({0, 200}, {520, 220});
    EXPECT_TRUE(d.object(QStringLiteral("t43202")).endsWith(QStringLiteral("FontSize= 288.1]")));
    EXPECT_EQ(d.w->iFitFontSize, fitted);
    // Cancelled: nothing made, the tool still armed.
    const int count = d.pic().ObjectCount();
    d.drag({10, 10}, {100, 30});
    EXPECT_EQ(d.pic().ObjectCount(), count);
    EXPECT_TRUE(d.w->bTextTool);
    EXPECT_TRUE(d.edits.last().isEmpty());
}

TEST(QslTools, TextToolOverAShapeToolLeavesTheShapeFirst)
{
    EmptyCard d;
    d.tool("tbCircle");
    d.tool("tbQSLText");
    EXPECT_TRUE(d.checked("tbCircle"));
    EXPECT_TRUE(d.checked("tbQSLText"));
    d.drag({10, 10}, {60, 60});
    EXPECT_EQ(d.pic().ObjectKind(1), 5);
    EXPECT_TRUE(d.edits.isEmpty());
}

TEST(QslTools, APictureIsScaledToTheDraggedWidth)
{
    EmptyCard d;
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkYellow);
    const QString path =
        d.folder.makeFolder(QStringLiteral("photos")) + QStringLiteral("/shack.bmp");
    ASSERT_TRUE(photo.save(path));
    d.picture = path;
    d.tool("tbQSLPicture");
    d.drag({30, 40}, {130, 90});
    EXPECT_EQ(d.object(QStringLiteral("bmp43200")),
              QStringLiteral("7 30 40 100 75 \"%1\" []").arg(path));
    EXPECT_EQ(d.pic().bitmap(QStringLiteral("bmp43200")).size(), QSize(100, 75));
    EXPECT_EQ(d.g.Reports.PhotoFolder(), d.folder.file(QStringLiteral("photos/")));
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    EXPECT_FALSE(d.w->bPictureTool);
    EXPECT_EQ(d.pic().RenderImage().pixelColor(80, 100), QColor(Qt::darkYellow));

    // Cancelled: nothing placed, the remembered folder emptied, the select
    // tool back.
    d.picture.clear();
    d.tool("tbQSLPicture");
    d.drag({200, 40}, {300, 90});
    EXPECT_EQ(d.pic().ObjectCount(), 1);
    EXPECT_EQ(d.g.Reports.PhotoFolder(), QString());
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    // The next dialog opens with no folder.
    d.pictureFolderAsked = QStringLiteral("(not asked)");
    d.tool("tbQSLPicture");
    d.drag({200, 40}, {300, 90});
    EXPECT_EQ(d.pictureFolderAsked, QString());
    // A click without a drag asks for no picture.
    d.pictureFolderAsked.clear();
    d.tool("tbQSLPicture");
    d.click({200, 200});
    EXPECT_TRUE(d.pictureFolderAsked.isEmpty());
    EXPECT_FALSE(d.w->bPictureTool);
}

// The pattern picker is laid out in twips like the rest of the window: on a
// screen of any density each of its eight cells is there to be pressed.
TEST(QslTools, EveryPatternCellTakesAPressAtAnyScreenDensity)
{
    for (const double dpi : {96.0, 120.0, 144.0}) {
        SCOPED_TRACE(dpi);
        Designer d;
        d.dpi = dpi;
        Form28 &w = d.open();
        EXPECT_EQ(designers::testing::PressEveryPatternCell(*w.Picture5, dpi,
                                                            [&w] { return w.sFillStyle; }),
                  (QStringList{"7", "6", "5", "4", "3", "2", "1", "0"}));
    }
}

TEST(QslTools, FillAndColourPicker)
{
    Designer d;
    Form28 &w = d.open();
    w.Pic1->AddObject("s1", 4, 300, 20, 60, 40, "",
                      "FillStyle=0;PenWidth=2;ForeColor=RGB(255,0,0)");
    w.Pic1->AddObject("ARRL", 7, 400, 20, 40, 100, "",
                      "PenWidth=2;FillColor=RGB(255,255,255);FillStyle=1;ForeColor=RGB(0,0,0)");
    w.Picture5_MouseDown(480 + 478 * 3 + 10, 300); // hatch "3"
    ASSERT_EQ(w.sFillStyle, QStringLiteral("3"));
    w.Picture1_MouseDown(480 + 238 * 6 + 10, 400); // blue
    ASSERT_EQ(QColor(w.iColorR, w.iColorG, w.iColorB), QColor(0, 0, 255));
    d.tool("tbQSLFill");
    EXPECT_TRUE(d.checked("tbQSLFill"));
    d.click({320, 30});
    EXPECT_EQ(
        w.Pic1->ObjectAttributes(w.Pic1->ObjectIndex("s1")),
        QStringLiteral("FillStyle=3;PenWidth=2;ForeColor=RGB(255,0,0);FillColor=RGB( 0, 0, 255);"));
    d.click({100, 210}); // the report box: as a shape
    EXPECT_TRUE(w.Pic1->GetObjectAttribString("report", "FillColor") ==
                QStringLiteral("RGB( 0, 0, 255)"));
    const QString arrl = w.Pic1->ObjectAttributes(w.Pic1->ObjectIndex("ARRL"));
    d.click({420, 70});
    EXPECT_EQ(w.Pic1->ObjectAttributes(w.Pic1->ObjectIndex("ARRL")), arrl);
    d.click({310, 205}); // the text "Name": only its colour
    EXPECT_EQ(w.Pic1->ObjectAttributes(w.Pic1->ObjectIndex("Name")),
              QStringLiteral("FontName=1;FontSize=16;ForeColor=RGB(0,0,255);FontBold=0"));
    EXPECT_TRUE(w.bFillTool); // stays armed

    // The empty card with a hatch chosen: nothing; with the solid fill: the background.
    d.click({500, 320});
    EXPECT_EQ(w.lBackgroundColour, 16777215);
    w.Picture5_MouseDown(480 + 478 + 10, 300);
    d.click({500, 320});
    EXPECT_EQ(w.lBackgroundColour, 0xFF0000);
    EXPECT_EQ(w.Pic1->bitmap(QStringLiteral("bitmap1")).pixelColor(500, 320), QColor(0, 0, 255));
    EXPECT_EQ(w.Pic1->RenderImage().pixelColor(5, 330), QColor(0, 0, 255));

    // The colour picker takes the card's colour at the point.
    d.tool("miColorPicker");
    w.Pic1->setBackColor(0xFFFFFF);
    d.click({500, 320});
    EXPECT_EQ(QColor(w.iColorR, w.iColorG, w.iColorB), QColor(0, 0, 255));
    EXPECT_EQ(w.Picture1->Picture2->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_TRUE(w.bColorPicker);
}

TEST(QslTools, PressesMoveThePickerAndTheToolsByKind)
{
    Designer d;
    Form28 &w = d.open();
    d.tick(8, true); // Grid at 50, 310
    w.Pic1->AddObject("linn1", 7, 400, 250, 50, 50, "", "PenWidth=1;ForeColor=RGB(0,0,0)");
    d.tick(19, true); // ARRL at 40, 250
    d.click({200, 320});
    EXPECT_EQ(w.List1->currentRow(), 8);
    EXPECT_TRUE(w.FontsBand->isVisible());
    EXPECT_TRUE(d.enabled("miFront"));
    EXPECT_TRUE(d.enabled("tbQSLFontColor"));
    EXPECT_TRUE(w.bSelectionMade);
    d.click({100, 220}); // "report" does not move the list
    EXPECT_EQ(w.List1->currentRow(), 8);
    EXPECT_FALSE(w.FontsBand->isVisible());
    d.click({425, 275}); // a line
    EXPECT_TRUE(d.enabled("tbQSLLineColor"));
    EXPECT_TRUE(d.enabled("tbQSLLineStyle"));
    EXPECT_FALSE(d.enabled("tbQSLFill"));
    // Names are compared exactly: "arr" boxes take no pen or fill, "ARRL" does.
    w.Pic1->AddObject("arrow", 7, 450, 20, 40, 40, "", "");
    d.click({470, 40});
    EXPECT_FALSE(d.enabled("tbQSLLineColor"));
    EXPECT_FALSE(d.enabled("tbQSLLineStyle"));
    EXPECT_FALSE(d.enabled("tbQSLFill"));
    d.click({60, 300});
    EXPECT_EQ(w.Pic1->SelectedObject(), QStringLiteral("ARRL"));
    EXPECT_TRUE(d.enabled("tbQSLLineColor"));
    d.click({500, 20}); // empty card
    EXPECT_TRUE(w.Pic1->SelectedObject().isEmpty());
    EXPECT_FALSE(d.enabled("miFront"));
    EXPECT_FALSE(d.enabled("tbQSLLineStyle"));
    EXPECT_TRUE(d.enabled("tbQSLFill"));
    EXPECT_TRUE(w.bDesignChanged);
    // The read-out follows the pointer in inches.
    QTest::mouseMove(d.canvasView(), QPoint(263, 100));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("X =  2.73''"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Y =  1.04''"));
    // A press while another window is active only brings the designer up.
    d.active = false;
    d.click({200, 320});
    EXPECT_TRUE(w.Pic1->SelectedObject().isEmpty());
    // Nor does a drag started there move what it pressed on.
    d.active = true;
    d.tool("tbQSLSelect");
    ASSERT_TRUE(w.Pic1->EditObjects());
    d.active = false;
    const QString line = d.object("linn1");
    d.drag({425, 275}, {480, 330});
    EXPECT_EQ(d.object("linn1"), line);
}

// A portrait card's read-out measures its own 3.5 by 5.5 inches but stops
// where the landscape card ends.
TEST(QslTools, PortraitReadOutStopsAtTheLandscapeHeight)
{
    EmptyCard d;
    Form28 &w = *d.w;
    d.g.Reports.setQSLPortrait(true);
    w.DesignerLayout();
    ASSERT_EQ(w.Pic1->size(), QSize(336, 528));
    struct Case
    {
        QPoint at;
        const char *x, *y;
    };
    const Case cases[] = {
        {{170, 200}, "X =  1.77''", "Y =  2.08''"},
        {{335, 330}, "X =  3.48''", "Y =  3.43''"},
        {{10, 500}, "X =  .1''", "Y =  3.5''"},
    };
    for (const Case &c : cases) {
        QTest::mouseMove(d.canvasView(), c.at);
        EXPECT_EQ(w.Label1->text(), QLatin1String(c.x)) << c.at.x();
        EXPECT_EQ(w.Label2->text(), QLatin1String(c.y)) << c.at.y();
    }
}

TEST(QslTools, ZoomAndTheRightButton)
{
    Designer d;
    Form28 &w = d.open();
    d.tool("tbZoom");
    EXPECT_FALSE(d.enabled("tbSquare"));
    EXPECT_TRUE(d.enabled("tbZoom"));
    for (const double percent : {200.0, 400.0, 400.0}) {
        d.click({100, 100});
        EXPECT_EQ(w.Pic1->zoomPercent(), percent);
    }
    EXPECT_EQ(w.iZoomLevel, 2);
    QTest::mousePress(d.canvasView(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(w.Pic1->zoomPercent(), 100);
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    EXPECT_TRUE(d.enabled("tbSquare"));
    EXPECT_FALSE(w.bZoomTool);
    EXPECT_FALSE(w.bDrawMode);
    EXPECT_EQ(w.iZoomLevel, 0);
    EXPECT_TRUE(w.Pic1->EditObjects());
    // The second click on Zoom leaves it too.
    d.tool("tbZoom");
    d.click({100, 100});
    d.tool("tbZoom");
    EXPECT_EQ(w.Pic1->zoomPercent(), 100);

    // A right press opens the pop-up; Edit Picture only for a picture.
    QMenu *menu = d.bar().popup(QStringLiteral("RightMouse"));
    QTest::mousePress(d.canvasView(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(d.enabled("miEditPicture"));
    menu->close();
    w.Pic1->AddObject("bmp5", 7, 200, 200, 20, 20, d.folder.file("p.bmp"), "");
    w.Pic1->SelectObject(QStringLiteral("bmp5"));
    w.DesignerPopupOpen(QStringLiteral("RightMouse"));
    EXPECT_TRUE(d.enabled("miEditPicture"));
    // Not while the window is the print preview.
    w.setPreviewCaption(QStringLiteral("QSL Card Print Preview"));
    QTest::mousePress(d.canvasView(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_FALSE(menu->isVisible());
}

TEST(QslTools, LineWidthColoursAndArranging)
{
    Designer d;
    Form28 &w = d.open();
    w.Pic1->ClearObjects();
    w.Pic1->AddObject("Background", 1, 0, 0, 10, 10, "", "");
    w.Pic1->AddObject("a", 4, 10, 10, 20, 20, "",
                      "PenWidth=1;ForeColor=RGB(0,0,0);FillColor=RGB(1,2,3);FillStyle=1");
    w.Pic1->AddObject("b", 4, 40, 10, 20, 20, "", "PenWidth=3;ForeColor=RGB(0,0,0)");
    w.Pic1->SelectObject(QStringLiteral("a"));
    for (const char *width : {"2", "4", "8", "1", "2"}) {
        d.command("tbQSLLineStyle");
        EXPECT_EQ(w.Pic1->GetObjectAttribString("a", "PenWidth"), QLatin1String(width));
    }
    EXPECT_EQ(w.Pic1->GetObjectAttribString("a", "FillColor"), QStringLiteral("RGB(1,2,3)"));
    w.Pic1->SelectObject(QStringLiteral("b"));
    d.command("tbQSLLineStyle");
    EXPECT_EQ(w.Pic1->GetObjectAttribString("b", "PenWidth"), QStringLiteral("1"));
    w.iColorR = 255;
    d.command("tbQSLLineColor");
    EXPECT_EQ(w.Pic1->GetObjectAttribString("b", "ForeColor"), QStringLiteral("RGB( 255, 0, 0)"));

    // Back goes just above the background; forward and front by position.
    w.Pic1->SelectObject(QStringLiteral("b"));
    d.command("miBack");
    EXPECT_EQ(d.names(), (QStringList{"Background", "b", "a"}));
    EXPECT_FALSE(d.enabled("miBack"));
    w.Pic1->SelectObject(QStringLiteral("Background"));
    d.command("miBack");
    EXPECT_EQ(d.names(), (QStringList{"Background", "b", "a"}));
    w.Pic1->SelectObject(QStringLiteral("b"));
    d.command("miFront");
    EXPECT_EQ(d.names(), (QStringList{"Background", "a", "b"}));
    w.Pic1->SelectObject(QStringLiteral("Background"));
    d.command("miForward");
    EXPECT_EQ(d.names(), (QStringList{"a", "Background", "b"}));
    w.Pic1->SelectObject(QStringLiteral("b"));
    d.command("miBack"); // no background at 1: to the very back
    EXPECT_EQ(d.names(), (QStringList{"b", "a", "Background"}));
    EXPECT_TRUE(d.checked("tbQSLSelect"));

    // The font colour replaces the first colour of a text; without one it keeps the text.
    w.Pic1->AddObject("t1", 2, 0, 0, 50, 20, "x", "FontName=1;ForeColor=RGB(0,0,0);FontSize= 12");
    w.Pic1->AddObject("t2", 2, 0, 0, 50, 20, "x", "FontName=1;FontSize= 12");
    w.Pic1->SelectObject(QStringLiteral("t1"));
    d.command("tbQSLFontColor");
    EXPECT_EQ(w.Pic1->GetObjectAttribString("t1", "ForeColor"), QStringLiteral("RGB(255,0,0)"));
    w.Pic1->SelectObject(QStringLiteral("t2"));
    d.command("tbQSLFontColor");
    EXPECT_EQ(w.Pic1->ObjectAttributes(w.Pic1->ObjectIndex("t2")),
              QStringLiteral("FontName=1;FontSize= 12"));
}

TEST(QslTools, AreaDeleteAndNudgeLimits)
{
    Designer d;
    Form28 &w = d.open();
    int untouched = 40;
    w.Form_KeyDown(untouched, 2); // Ctrl+key: nothing selected, no area
    EXPECT_EQ(untouched, 40);
    w.Pic1->AddObject("linn9", 7, 80, 230, 30, 30, "", "PenWidth=1;ForeColor=RGB(0,0,0)");
    w.Pic1->AddObject("corner", 4, 50, 20, 10, 10, "", "FillStyle=0");
    d.tool("tbQSLDrag");
    EXPECT_TRUE(d.checked("tbQSLDrag"));
    EXPECT_FALSE(d.checked("tbQSLSelect"));
    d.drag({50, 20}, {280, 290});
    EXPECT_FALSE(d.checked("tbQSLDrag"));
    EXPECT_TRUE(w.Pic1->EditObjects());
    EXPECT_FALSE(d.checked("tbQSLSelect"));
    w.Pic1->SelectObject(QString());
    int del = 46;
    w.Form_KeyUp(del, 0);
    // Call (61, 26), the line and the report box go, each its own way; the corner stays.
    EXPECT_EQ(d.names(), (QStringList{"Name", "Adr1", "Adr2", "Csz", "corner"}));
    EXPECT_FALSE(w.List1->isTicked(0));
    EXPECT_FALSE(w.List1->isTicked(9));
    EXPECT_EQ(QPoint(w.lReportLeft, w.lReportTop), QPoint(0, 0));
    EXPECT_EQ(w.Pic1->TrackerHeight(), 0);

    // Nudges: 49 past the left and top edges at most, one inside the right.
    const auto nudge = [&](const char *name, int key) {
        w.Pic1->SelectObject(QLatin1String(name));
        int code = key;
        w.Form_KeyDown(code, 2); // with Ctrl
        return code;
    };
    w.Pic1->SetObjectLeft("corner", -49);
    EXPECT_EQ(nudge("corner", 37), 0);
    EXPECT_EQ(w.Pic1->ObjectLeft(w.Pic1->ObjectIndex("corner")), -49);
    w.Pic1->SetObjectLeft("corner", 0);
    nudge("corner", 37);
    EXPECT_EQ(w.Pic1->ObjectLeft(w.Pic1->ObjectIndex("corner")), -1);
    w.Pic1->SetObjectLeft("corner", 526);
    nudge("corner", 39);
    EXPECT_EQ(w.Pic1->ObjectLeft(w.Pic1->ObjectIndex("corner")), 527);
    nudge("corner", 39);
    EXPECT_EQ(w.Pic1->ObjectLeft(w.Pic1->ObjectIndex("corner")), 528);
    nudge("corner", 39);
    EXPECT_EQ(w.Pic1->ObjectLeft(w.Pic1->ObjectIndex("corner")), 528);
    d.tick(9, true);
    nudge("report", 40);
    EXPECT_EQ(w.lReportTop, 201);
}

// The rectangle a shape or a picture was drawn in is no selection: Delete
// with nothing selected leaves what starts inside it.
TEST(QslTools, DeleteAfterAShapeOrAPictureDragLeavesTheCard)
{
    for (const char *tool : {"tbSquare", "tbQSLPicture"}) {
        SCOPED_TRACE(tool);
        Designer d;
        Form28 &w = d.open();
        QApplication::setActiveWindow(&w);
        w.Pic1->AddObject("corner", 4, 150, 120, 10, 10, "", "FillStyle=0");
        d.tool(tool);
        d.drag({140, 110}, {200, 160}); // no picture is chosen
        d.tool("tbQSLSelect");
        ASSERT_TRUE(w.Pic1->SelectedObject().isEmpty());
        QTest::keyClick(w.Pic1->viewport(), Qt::Key_Delete);
        EXPECT_GT(w.Pic1->ObjectIndex("corner"), 0);
    }
}

TEST(QslTools, MovingAndSizingWithTheMouse)
{
    Designer d;
    Form28 &w = d.open();
    const QString before = w.Pic1->GetObjectAttribString("Name", "FontSize");
    d.drag({310, 205}, {270, 155}); // a move
    EXPECT_EQ(d.object("Name").section(QLatin1Char(' '), 1, 2), QStringLiteral("260 150"));
    EXPECT_EQ(w.Pic1->GetObjectAttribString("Name", "FontSize"), before);
    EXPECT_TRUE(w.bDesignChanged);
    // Sizing by the handle at the lower right refits the font to the new width.
    d.drag({260 + 208, 150 + 22}, {500, 190});
    const QString text = w.Pic1->ObjectText(w.Pic1->ObjectIndex("Name"));
    const int width = w.Pic1->ObjectWidth(w.Pic1->ObjectIndex("Name"));
    ASSERT_GT(width, 209);
    const int tenths = FitSizeTenths(13.5 * width * 15, [&](double points) {
        return TextWidthTwips(text, QStringLiteral("Arial"), points, false, 96);
    });
    EXPECT_EQ(w.Pic1->GetObjectAttribString("Name", "FontSize"), QString::number(tenths / 10.0));
    EXPECT_EQ(d.bar().combo(QStringLiteral("miFontSize"))->currentText(),
              NumberText(tenths / 20.0));
    // The report box's place follows the mouse.
    d.drag({100, 250}, {120, 260});
    EXPECT_EQ(QPoint(w.lReportLeft, w.lReportTop), QPoint(90, 210));
}

// A right press while the left button drags opens no pop-up: the left's
// release still ends the drag there, the report box's place follows it, and
// the mouse moved afterwards leaves the box where it was put.
TEST(QslTools, ARightPressWhileDraggingOpensNoPopUp)
{
    Designer d;
    Form28 &w = d.open();
    QWidget *top = w.window();
    top->show();
    QApplication::setActiveWindow(top);
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    // As the window system delivers them, so that an open pop-up takes them.
    QWindow *window = top->windowHandle();
    const auto at = [&](QPoint p) { return w.Pic1->viewport()->mapTo(top, p); };
    QTest::mousePress(window, Qt::LeftButton, {}, at({100, 250}));
    QTest::mouseMove(window, at({110, 255}));
    QTest::mouseMove(window, at({120, 260}));
    QTest::mousePress(window, Qt::RightButton, {}, at({120, 260}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::mouseRelease(window, Qt::RightButton, {}, at({120, 260}));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at({120, 260}));
    EXPECT_EQ(QPoint(w.lReportLeft, w.lReportTop), QPoint(90, 210));
    QTest::mouseMove(window, at({200, 300}));
    EXPECT_EQ(d.object("report").section(QLatin1Char(' '), 1, 2), QStringLiteral("90 210"));
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// A double click with a drawing tool armed is one click for the tool: the
// release that follows the double click adds nothing, a later click does.
TEST(QslTools, ADoubleClickWithAToolArmedAddsOneObject)
{
    for (const char *tool : {"tbLine", "tbSquare", "tbCircle"}) {
        EmptyCard d;
        d.tool(tool);
        d.doubleClick({60, 60});
        EXPECT_EQ(d.pic().ObjectCount(), 1) << tool;
        d.drag({100, 100}, {140, 130});
        EXPECT_EQ(d.pic().ObjectCount(), 2) << tool;
    }
}
