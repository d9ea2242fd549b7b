#include "labeldesignerfixture.h"

#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/fillstylepicker.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

namespace velorin::designers::labels::testing {
namespace {

// An open designer with a few objects of every kind.
struct Objects : LabelDesigner
{
    Objects()
    {
        open();
        canvas::Pic &p = pic();
        d().tick(CallEntry, true);
        // Where the pointer cases expect the call, over the report block.
        p.SetObjectLeft("Call", 61);
        p.SetObjectTop("Call", 46);
        d().tick(17, true); // Msg
        p.SetObjectLeft("Msg", 150);
        p.SetObjectTop("Msg", 60);
        p.AddObject("linn1", 7, 250, 10, 40, 20, "", "PenWidth=1;ForeColor=RGB(0,0,0)");
        p.AddObject("s1", 4, 300, 40, 60, 40, "", "FillStyle=0;PenWidth=2;ForeColor=RGB(0,0,255)");
        d().tick(ArrlEntry, true);
        p.SetObjectLeft("ARRL", 200);
        p.SetObjectTop("ARRL", 50);
        p.SetObjectHeight("ARRL", 40);
        p.Redraw();
        w->DesignChanged = false;
    }
    LabelDesigner &d() { return *this; }
};

TEST(LabelPointer, ToolsFollowTheSelectedKind)
{
    Objects d;
    Form32 &w = *d.w;
    struct Case
    {
        QPoint at;
        const char *selected;
        bool fonts, fontColour, lineColour, lineStyle, fill, text, arrange;
        int pickerRow;
    } cases[] = {
        // empty label
        {{370, 90}, "", false, true, false, false, true, true, false, -1},
        {{70, 50}, "Call", true, true, false, false, true, true, true, CallEntry},
        {{160, 65}, "Msg", true, true, false, false, true, false, true, 17},
        {{260, 15}, "linn1", false, true, true, true, false, false, true, -1},
        {{205, 55}, "ARRL", false, true, false, false, false, false, true, ArrlEntry},
        {{330, 60}, "s1", false, true, true, true, true, false, true, -1},
        {{30, 30}, "report", false, true, true, true, true, false, true, ReportEntry},
    };
    for (const Case &c : cases) {
        d.tool("tbQSLSelect");
        w.List1->setCurrentRow(-1);
        w.ActiveBar1->setEnabled("tbQSLFontColor", true);
        w.ActiveBar1->setEnabled("tbQSLText", false);
        d.click(c.at);
        const std::string at = c.selected;
        EXPECT_EQ(d.pic().SelectedObject(), QLatin1String(c.selected)) << at;
        EXPECT_EQ(d.bar().isBandVisible("Fonts"), c.fonts) << at;
        EXPECT_EQ(d.enabled("tbQSLFontColor"), c.fontColour) << at;
        EXPECT_EQ(d.enabled("tbQSLLineColor"), c.lineColour) << at;
        EXPECT_EQ(d.enabled("tbQSLLineStyle"), c.lineStyle) << at;
        EXPECT_EQ(d.enabled("tbQSLFill"), c.fill) << at;
        if (QLatin1String(c.selected) == QLatin1String("Call") ||
            QLatin1String(c.selected) == QLatin1String("Msg"))
            EXPECT_EQ(d.enabled("tbQSLText"), c.text) << at;
        EXPECT_EQ(d.enabled("miFront"), c.arrange) << at;
        if (c.pickerRow >= 0)
            EXPECT_EQ(w.List1->currentRow(), c.pickerRow) << at;
        EXPECT_TRUE(w.DesignChanged) << at;
    }
    EXPECT_EQ(w.DragStartX, 30);
    EXPECT_EQ(w.DragStartY, 30);
    EXPECT_TRUE(w.SelectionMade);
    // The call sign's font tools show its face and half its size.
    d.click({70, 50});
    EXPECT_EQ(w.ActiveBar1->combo("miFont")->currentText(), "Arial");
}

// Over the field list the pointer is the arrow, also with a drawing tool
// armed; back over the window's own surface it is the default again.
TEST(LabelPointer, FieldListShowsTheArrowOverAnArmedTool)
{
    Objects d;
    Form32 &w = *d.w;
    d.tool("tbSquare");
    QTest::mouseMove(d.canvasView(), {190, 40});
    ASSERT_EQ(d.canvasView()->cursor().shape(), Qt::CrossCursor);
    ASSERT_EQ(w.cursor().shape(), Qt::CrossCursor);
    const QRect entry = w.List1->visualItemRect(w.List1->item(2));
    QTest::mouseMove(w.List1->viewport(), entry.center());
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(w.List1->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(LabelPointer, ReadOutPointerZoomAndMenu)
{
    Objects d;
    Form32 &w = *d.w;
    QTest::mouseMove(d.canvasView(), {192, 48});
    // The read-out scales the 4 by 1 inch label to 5.5 by 3.5.
    EXPECT_EQ(w.Label1->text(), "X =  2.75''");
    EXPECT_EQ(w.Label2->text(), "Y =  1.75''");
    EXPECT_EQ(d.canvasView()->cursor().shape(), Qt::ArrowCursor);
    d.tool("tbSquare");
    QTest::mouseMove(d.canvasView(), {190, 40});
    EXPECT_EQ(d.canvasView()->cursor().shape(), Qt::CrossCursor);

    d.tool("tbZoom");
    EXPECT_TRUE(w.ZoomMode);
    EXPECT_FALSE(d.checked("tbQSLSelect"));
    for (const double zoom : {200.0, 400.0, 400.0}) {
        d.press({100, 40});
        d.release({100, 40});
        EXPECT_EQ(d.pic().zoomPercent(), zoom);
    }
    QTest::mousePress(d.canvasView(), Qt::RightButton, {}, {100, 40});
    QTest::mouseRelease(d.canvasView(), Qt::RightButton, {}, {100, 40});
    EXPECT_EQ(d.pic().zoomPercent(), 100);
    EXPECT_EQ(w.ZoomLevel, 0);
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    EXPECT_FALSE(d.sheet().popup("RightMouse")->isVisible());

    // Outside zoom the right button resets the tools and offers the sheet menu.
    d.tool("tbLine");
    QTest::mousePress(d.canvasView(), Qt::RightButton, {}, {100, 40});
    EXPECT_TRUE(d.sheet().popup("RightMouse")->isVisible());
    d.sheet().popup("RightMouse")->close();
    // No button stays down for the tests after this one.
    QTest::mouseRelease(d.canvasView(), Qt::RightButton, {}, {100, 40});
    EXPECT_FALSE(w.LineTool);
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    EXPECT_TRUE(d.sheet().isEnabled("puOpen")); // the design layout
}

TEST(LabelPointer, FillAndPicker)
{
    Objects d;
    Form32 &w = *d.w;
    w.CurrentRed = 255;
    w.CurrentBlue = 128;
    w.CurrentFillStyle = "3";
    // Adding the emblem left the fill tool disabled: the command itself.
    d.command("tbQSLFill");
    EXPECT_FALSE(w.DrawToolArmed);
    d.click({330, 60});
    EXPECT_EQ(d.pic().ObjectAttributes(d.pic().ObjectIndex("s1")),
              "FillStyle=3;PenWidth=2;ForeColor=RGB(0,0,255);FillColor=RGB( 255, 0, 128);");
    const QString callBefore = d.pic().ObjectAttributes(d.pic().ObjectIndex("Call"));
    d.click({70, 50});
    EXPECT_EQ(d.pic().ObjectAttributes(d.pic().ObjectIndex("Call")),
              QString(callBefore).replace("RGB(255,0,0)", "RGB(255,0,128)"));
    // The background takes only a solid fill.
    d.click({370, 90});
    EXPECT_EQ(w.BackRed, 255);
    EXPECT_EQ(w.BackBlue, 255);
    EXPECT_EQ(w.BackGreen, 255);
    w.CurrentFillStyle = "1";
    w.CurrentRed = 0;
    w.CurrentGreen = 200;
    w.CurrentBlue = 0;
    d.click({370, 90});
    EXPECT_EQ(w.BackGreen, 200);
    EXPECT_EQ(w.BackRed, 0);
    EXPECT_EQ(d.pic().bitmap("bitmap1").pixelColor(370, 90), QColor(0, 200, 0));
    EXPECT_TRUE(w.FillMode);

    d.tool("miColorPicker");
    EXPECT_TRUE(w.PickerMode);
    d.pic().SelectObject(QString());
    d.click({375, 5});
    EXPECT_EQ(QColor(w.CurrentRed, w.CurrentGreen, w.CurrentBlue), QColor(0, 200, 0));
    EXPECT_TRUE(w.PickerMode);
}

// A press on the pattern picker takes the cell under the pointer; in the
// band but on no cell it takes "8", above or below the band nothing.
TEST(LabelPointer, ADragStartedWhileAnotherWindowIsActiveMovesNothing)
{
    Objects d;
    Form32 &w = *d.w;
    d.tool("tbQSLSelect");
    ASSERT_TRUE(d.pic().EditObjects());
    const QString before = d.object("s1");
    d.active = false;
    d.drag({330, 60}, {380, 90});
    EXPECT_EQ(d.object("s1"), before);
    EXPECT_FALSE(w.DesignChanged);
    // Once the designer is active, the same drag moves the square.
    d.active = true;
    d.tool("tbQSLSelect");
    d.drag({330, 60}, {380, 90});
    EXPECT_NE(d.object("s1"), before);
}

// Laid out in twips, the pattern picker keeps all eight cells within reach
// on a denser screen too.
TEST(LabelPointer, EveryPatternCellTakesAPressAtAnyScreenDensity)
{
    for (const double dpi : {96.0, 120.0, 144.0}) {
        SCOPED_TRACE(dpi);
        LabelDesigner d;
        d.dpi = dpi;
        Form32 &w = d.open();
        EXPECT_EQ(designers::testing::PressEveryPatternCell(*w.Picture5, dpi,
                                                            [&w] { return w.CurrentFillStyle; }),
                  (QStringList{"7", "6", "5", "4", "3", "2", "1", "0"}));
    }
}

TEST(LabelPointer, ThePatternPickerTakesTheCellUnderThePointer)
{
    Objects d;
    Form32 &w = *d.w;
    const double tpp = 1440.0 / w.logicalDpiX();
    const struct
    {
        double x, y; // twips of the picker
        const char *style;
    } cases[] = {
        {480 + 478 * 2 + 100, 300, "2"},
        {300, 300, "8"},                 // left of the first cell
        {480 + 478 * 8 + 100, 300, "8"}, // right of the last cell
        {1000, 60, "3"},                 // above the band
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        w.CurrentFillStyle = "3";
        const QPoint at(int(std::lround(c.x / tpp)), int(std::lround(c.y / tpp)));
        QTest::mousePress(static_cast<QWidget *>(w.Picture5), Qt::LeftButton, {}, at);
        QTest::mouseRelease(static_cast<QWidget *>(w.Picture5), Qt::LeftButton, {}, at);
        EXPECT_EQ(w.CurrentFillStyle, QLatin1String(c.style));
    }
}

TEST(LabelTools, DragsOnAndOffTheCanvas)
{
    Objects d;
    Form32 &w = *d.w;
    w.CurrentRed = 255;
    w.CurrentBlue = 128;
    w.CurrentFillStyle = "3";
    d.tool("tbLine");
    d.drag({100, 50}, {40, 80});
    EXPECT_EQ(d.object("linp43200"), "7 40 50 60 30 \"\" [PenWidth=1;ForeColor=RGB(255,0,128)]");
    EXPECT_TRUE(w.LineTool); // stays armed on the canvas
    d.drag({100, 80}, {40, 50});
    EXPECT_EQ(d.object("linn43200"), "7 40 50 60 30 \"\" [PenWidth=1;ForeColor=RGB(255,0,128)]");
    EXPECT_EQ(w.DragStartX, 40);
    // Alt alone: a straight line along the longer side.
    d.now = QTime(12, 0, 1);
    d.drag({10, 10}, {40, 40}, Qt::AltModifier);
    EXPECT_EQ(d.object("linp43201"), "7 10 10 0 30 \"\" [PenWidth=1;ForeColor=RGB(255,0,128)]");
    // Two lines in one second keep names of their own.
    d.drag({10, 10}, {60, 10}, Qt::AltModifier);
    EXPECT_EQ(d.object("linp43201_2"), "7 10 10 50 0 \"\" [PenWidth=1;ForeColor=RGB(255,0,128)]");

    d.tool("tbQSLSolidRect");
    d.drag({200, 80}, {150, 60});
    EXPECT_EQ(d.object("s43201"),
              "4 150 60 50 20 \"\" [FillStyle=3;PenWidth=2;ForeColor=RGB(255,0,128);FillStyle=3;"
              "FillColor=RGB( 255, 0, 128)]");
    EXPECT_TRUE(w.SolidRectTool);

    // Released beside the canvas: the object is made and the select tool comes back.
    d.tool("tbCircle");
    w.DragStartX = 20;
    w.DragStartY = 20;
    d.pic().SelectObject(QString());
    w.SelectionMade = true;
    d.now = QTime(12, 0, 2);
    w.CreateToolObject(50, 70, 0);
    EXPECT_EQ(d.object("s43202"),
              "5 20 20 30 50 \"\" [PenWidth=2;FillStyle=0;ForeColor=RGB( 255, 0, 128)]");
    EXPECT_FALSE(w.CircleTool);
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    EXPECT_EQ(d.pic().SelectedObject(), "s43202");
    d.tool("tbLine");
    w.DragStartX = 5;
    w.DragStartY = 5;
    w.CreateToolObject(5, 5, 4);
    EXPECT_EQ(d.object("linp43202"), "7 5 5 0 0 \"\" [PenWidth=1;ForeColor=RGB(255,0,128)]");
    EXPECT_TRUE(d.enabled("tbQSLLineColor"));
    EXPECT_FALSE(d.enabled("tbQSLFill"));
    EXPECT_FALSE(w.LineTool);

    // A release over the palette is the palette's: the tool stays armed.
    d.tool("tbSquare");
    d.press({300, 10});
    QTest::mouseRelease(static_cast<QWidget *>(w.Picture1), Qt::LeftButton, {}, {38, 21});
    EXPECT_TRUE(w.SquareTool);
    EXPECT_EQ(d.pic().ObjectCount(), 13);

    // A release over the canvas frame finishes the drag there.
    d.tool("tbEllipse");
    d.press({300, 10});
    QTest::mouseRelease(w.Picture3, Qt::LeftButton, {}, {5, 5});
    EXPECT_FALSE(w.EllipseTool);
    EXPECT_TRUE(d.checked("tbQSLSelect"));

    // The text tool: fitted in tenths on the canvas, in whole sizes beside it.
    d.tool("tbQSLText");
    d.texts = {"abc", "abc"};
    d.drag({10, 60}, {50, 80});
    const QString onCanvas = d.pic().ObjectAttributes(d.pic().ObjectIndex("t43202"));
    EXPECT_TRUE(onCanvas.startsWith("FontName=1;ForeColor=RGB( 255, 0, 128);FontSize= "));
    EXPECT_TRUE(w.TextTool);
    w.DragStartX = 10;
    w.DragStartY = 60;
    w.CreateToolObject(50, 80, 0);
    const QString beside = d.pic().ObjectAttributes(d.pic().ObjectIndex("t43202_2"));
    EXPECT_FALSE(beside.contains('.'));
    EXPECT_FALSE(w.TextTool);
    EXPECT_EQ(d.edits.size(), 2);
    // A text dragged leftwards has nothing to fit: size 10, a negative width.
    d.pic().SelectObject(QString());
    d.command("tbQSLText");
    d.texts = {"abc"};
    d.drag({60, 60}, {20, 80});
    EXPECT_EQ(d.object(w.NewTextName),
              "2 60 60 -40 20 \"abc\" [FontName=1;ForeColor=RGB( 255, 0, 128);FontSize= 10]");
}

// Through the window system, as the operator's mouse goes: a press on the
// canvas at `from` holds the mouse, which is dragged and released beside the
// canvas, where the release comes to the canvas still. `whileHeld` runs while
// the left button is held there.
void DragOffTheCanvas(Objects &d, QPoint from,
                      const std::function<void(QWindow *, QPoint)> &whileHeld = {})
{
    Form32 &w = *d.w;
    QWindow *window = w.windowHandle();
    ASSERT_TRUE(window);
    QWidget *view = d.canvasView();
    const auto inWindow = [&w](QWidget *on, QPoint at) {
        return w.mapFromGlobal(on->mapToGlobal(at));
    };
    const QPoint beside = FrameBesideCanvas(w);
    ASSERT_FALSE(beside.isNull());
    const QPoint release = view->mapFromGlobal(w.Picture3->mapToGlobal(beside));
    ASSERT_FALSE(view->rect().contains(release));
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(view, from));
    QTest::mouseMove(window, inWindow(view, (from + release) / 2));
    QTest::mouseMove(window, inWindow(view, release));
    if (whileHeld)
        whileHeld(window, inWindow(view, release));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(view, release));
}

// Whether the drawing tool of that bar id is armed.
bool ToolArmed(const Form32 &w, const char *tool)
{
    const QString t = QLatin1String(tool);
    return t == "tbSquare"         ? w.SquareTool
           : t == "tbLine"         ? w.LineTool
           : t == "tbQSLSolidRect" ? w.SolidRectTool
           : t == "tbQSLPicture"   ? w.PictureTool
                                   : w.TextTool;
}

// A drag from the canvas released beside it still ends there: the tool is
// put down, a text is fitted in whole sizes and the select tool comes back.
TEST(LabelTools, ADragFromTheCanvasReleasedBesideItEndsThere)
{
    Objects d;
    Form32 &w = *d.w;
    d.texts = {"abc"};
    w.CurrentRed = 255;
    w.CurrentGreen = 0;
    w.CurrentBlue = 128;
    w.CurrentFillStyle = "3";
    for (const char *tool : {"tbSquare", "tbLine", "tbQSLSolidRect", "tbQSLText"}) {
        d.tool(tool);
        ASSERT_TRUE(ToolArmed(w, tool)) << tool;
        const int before = d.pic().ObjectCount();
        DragOffTheCanvas(d, {20, 20});
        EXPECT_FALSE(ToolArmed(w, tool)) << tool;
        EXPECT_TRUE(d.checked("tbQSLSelect")) << tool;
        EXPECT_FALSE(w.DrawToolArmed) << tool;
        EXPECT_EQ(d.pic().ObjectCount(), before + 1) << tool;
    }
    // A filled rectangle finished beside the canvas names its fill style once.
    EXPECT_EQ(d.pic().ObjectAttributes(d.pic().ObjectCount() - 1),
              "PenWidth=2;ForeColor=RGB(255,0,128);FillStyle=3;FillColor=RGB( 255, 0, 128)");
    // The text beside the canvas is fitted in whole sizes.
    EXPECT_FALSE(d.pic().ObjectAttributes(d.pic().ObjectIndex(w.NewTextName)).contains('.'));
}

// Another button clicked beside the canvas while the left one drags from it
// ends nothing: the left button's release makes the object.
TEST(LabelTools, AnotherButtonBesideTheCanvasLeavesTheDragToTheLeftOne)
{
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(other));
        Objects d;
        Form32 &w = *d.w;
        d.tool("tbSquare");
        const int before = d.pic().ObjectCount();
        DragOffTheCanvas(d, {20, 20}, [&](QWindow *window, QPoint at) {
            QTest::mousePress(window, other, {}, at);
            QTest::mouseRelease(window, other, {}, at);
            EXPECT_EQ(d.pic().ObjectCount(), before);
            EXPECT_TRUE(w.SquareTool);
        });
        EXPECT_EQ(d.pic().ObjectCount(), before + 1);
        EXPECT_FALSE(w.SquareTool);
        EXPECT_TRUE(d.checked("tbQSLSelect"));
    }
}

// A click beside the label, on its frame or the window, with a drawing tool
// armed is no drag from the canvas: it makes nothing, asks nothing, and the
// tool stays armed for the drag the operator still means to make.
TEST(LabelTools, AClickBesideTheLabelMakesNothing)
{
    Objects d;
    Form32 &w = *d.w;
    QWindow *window = w.windowHandle();
    ASSERT_TRUE(window);
    const QPoint frame = w.mapFromGlobal(w.Picture3->mapToGlobal(FrameBesideCanvas(w)));
    const QPoint surface = w.mapFromGlobal(
        w.content()->mapToGlobal(QPoint(w.content()->width() - 2, w.content()->height() - 2)));
    ASSERT_EQ(w.content()->childAt(w.content()->mapFromGlobal(w.mapToGlobal(surface))), nullptr);
    d.texts = {"abc", "abc"};
    d.picture = d.picturePath(80, 40);
    for (const char *tool : {"tbSquare", "tbLine", "tbQSLText", "tbQSLPicture"}) {
        // An earlier drag on the canvas left its start and area behind.
        d.tool("tbQSLDrag");
        d.drag({20, 20}, {60, 50});
        for (const QPoint at : {frame, surface}) {
            d.tool(tool);
            const QStringList before = d.names();
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            EXPECT_EQ(d.names(), before) << tool;
            EXPECT_TRUE(ToolArmed(w, tool)) << tool;
            EXPECT_TRUE(w.DrawToolArmed) << tool;
        }
    }
    EXPECT_TRUE(d.edits.isEmpty()) << "no Text Edit dialog";
}

// A text dragged off the canvas whose Text Edit dialog is cancelled (or left
// empty) makes nothing and puts the text tool down, and the canvas stays out
// of select mode as the text tool left it; a text typed turns it back on.
TEST(LabelTools, ATextLeftUnmadeBesideTheCanvasKeepsTheToolsSelectMode)
{
    Objects d;
    Form32 &w = *d.w;
    for (const auto &[typed, selectMode] : {std::pair{"", false}, std::pair{"abc", true}}) {
        SCOPED_TRACE(typed);
        d.pic().SelectObject(QString());
        d.tool("tbQSLText");
        ASSERT_TRUE(w.TextTool);
        ASSERT_FALSE(d.pic().EditObjects());
        d.texts = {QLatin1String(typed)};
        const int before = d.pic().ObjectCount();
        DragOffTheCanvas(d, {20, 20});
        EXPECT_EQ(d.edits.size(), selectMode ? 2 : 1) << "the dialog was shown";
        EXPECT_EQ(d.pic().ObjectCount(), before + (selectMode ? 1 : 0));
        EXPECT_FALSE(w.TextTool);
        EXPECT_TRUE(d.checked("tbQSLSelect"));
        EXPECT_EQ(d.pic().EditObjects(), selectMode);
    }
}

// The right button pressed on the frame beside the label offers the sheet
// menu at once; pressed while another button is held it offers nothing.
TEST(LabelTools, ARightPressBesideTheLabelOffersTheSheetMenu)
{
    Objects d;
    Form32 &w = *d.w;
    QWindow *window = w.windowHandle();
    ASSERT_TRUE(window);
    const QPoint beside = FrameBesideCanvas(w);
    ASSERT_FALSE(beside.isNull());
    const QPoint at = w.mapFromGlobal(w.Picture3->mapToGlobal(beside));
    QMenu *menu = d.sheet().popup(QStringLiteral("RightMouse"));
    ASSERT_TRUE(menu);

    QTest::mousePress(window, Qt::RightButton, {}, at);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    QTest::mouseRelease(window, Qt::RightButton, {}, at);
    EXPECT_FALSE(menu->isVisible()) << "the release offers it no second time";

    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::mousePress(window, Qt::RightButton, {}, at);
    EXPECT_FALSE(menu->isVisible());
    menu->close();
    QTest::mouseRelease(window, Qt::RightButton, {}, at);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

// A face typed into the toolbar's font box and confirmed with Enter: the
// call sign takes it as the design's call font, other texts a font code,
// shapes nothing.
TEST(LabelTools, TheFontBoxSetsTheFaceOfTheSelectedText)
{
    Objects d;
    Form32 &w = *d.w;
    QComboBox *font = w.ActiveBar1->combo(QStringLiteral("miFont"));
    ASSERT_TRUE(font && font->lineEdit());
    struct Case
    {
        QPoint at;
        const char *selected, *face, *fontName, *callFont;
    } cases[] = {
        {{70, 50}, "Call", "Arial Black", "15", "Arial Black"},
        {{160, 65}, "Msg", "Courier New", "3", "Arial Black"},
        {{160, 65}, "Msg", "Courier", "2", "Arial Black"},
        {{160, 65}, "Msg", "times new roman", "1", "Arial Black"},
        {{160, 65}, "Msg", "Arial Black", "1", "Arial Black"},
        {{330, 60}, "s1", "Courier", "", "Arial Black"},
    };
    for (const Case &c : cases) {
        d.tool("tbQSLSelect");
        d.click(c.at);
        ASSERT_EQ(d.pic().SelectedObject(), QLatin1String(c.selected)) << c.face;
        font->lineEdit()->selectAll();
        QTest::keyClicks(font->lineEdit(), QLatin1String(c.face));
        QTest::keyClick(font->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(d.pic().GetObjectAttribString(c.selected, "FontName"), c.fontName) << c.face;
        EXPECT_EQ(w.CurrentFontName, QLatin1String(c.callFont)) << c.face;
    }
    // With nothing selected the box changes nothing.
    d.pic().SelectObject(QString());
    font->lineEdit()->selectAll();
    QTest::keyClicks(font->lineEdit(), QStringLiteral("Courier"));
    QTest::keyClick(font->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.CurrentFontName, QStringLiteral("Arial Black"));
    // The box hands the keys back to the window all the same.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &w; }, 5000));
}

TEST(LabelTools, PictureToolKeepsProportions)
{
    Objects d;
    Form32 &w = *d.w;
    d.picture = d.picturePath(80, 40);
    d.tool("tbQSLPicture");
    d.drag({10, 10}, {50, 30});
    EXPECT_EQ(d.object("bmp43200"), "7 10 10 40 20 \"" + d.picture + "\" []");
    EXPECT_FALSE(w.PictureTool);
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    d.picture.clear();
    d.tool("tbQSLPicture");
    d.drag({10, 10}, {50, 30});
    EXPECT_EQ(d.pic().ObjectCount(), 7);
}

TEST(LabelTools, CommandsOnTheSelection)
{
    Objects d;
    Form32 &w = *d.w;
    d.pic().SelectObject("s1");
    for (const char *next : {"4", "8", "1", "2"}) {
        d.command("tbQSLLineStyle");
        EXPECT_EQ(d.pic().GetObjectAttribString("s1", "PenWidth"), QLatin1String(next));
    }
    w.CurrentRed = 255;
    w.CurrentBlue = 128;
    d.command("tbQSLLineColor");
    EXPECT_EQ(d.pic().GetObjectAttribString("s1", "ForeColor"), "RGB( 255, 0, 128)");
    d.pic().SelectObject("s1");
    d.command("miFront");
    EXPECT_EQ(d.pic().ObjectIndex("s1"), d.pic().ObjectCount());
    EXPECT_FALSE(d.enabled("miFront"));
    d.pic().SelectObject("s1");
    d.command("miBack");
    EXPECT_EQ(d.pic().ObjectIndex("s1"), 1);

    // Font commands: the call sign's face is the design's, other texts get a code.
    d.pic().SelectObject("Call");
    w.UpdateFont("Arial Black");
    EXPECT_EQ(w.CurrentFontName, "Arial Black");
    EXPECT_EQ(d.pic().GetObjectAttribString("Call", "FontName"), "15");
    d.pic().SelectObject("Msg");
    w.UpdateFont("Courier New");
    EXPECT_EQ(d.pic().GetObjectAttribString("Msg", "FontName"), "3");
    w.UpdateFont("times new roman");
    EXPECT_EQ(d.pic().GetObjectAttribString("Msg", "FontName"), "1");
    d.pic().SelectObject("s1");
    w.UpdateFont("Courier");
    EXPECT_EQ(d.pic().GetObjectAttribString("s1", "FontName"), "");
    d.pic().SelectObject("Msg");
    d.command("miBold");
    EXPECT_EQ(d.pic().GetObjectAttribString("Msg", "FontBold"), "1");
    EXPECT_TRUE(d.checked("miBold"));
    w.UpdateSize("12");
    EXPECT_EQ(d.pic().GetObjectAttribString("Msg", "FontSize"), " 24");
    d.pic().SelectObject(QString());
    d.command("miBold");
    EXPECT_FALSE(d.checked("miBold"));

    // The text command edits a selected text, and arms the tool otherwise.
    d.pic().SelectObject("Msg");
    d.texts = {"TNX"};
    d.command("tbQSLText");
    EXPECT_EQ(d.pic().ObjectText(d.pic().ObjectIndex("Msg")), "TNX");
    d.pic().SelectObject("s1");
    d.command("tbQSLText");
    EXPECT_TRUE(w.TextTool);
    EXPECT_EQ(d.edits.size(), 1);

    d.command("tbZoom");
    d.command("tbZoom");
    EXPECT_EQ(d.pic().zoomPercent(), 100);
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    d.command("tbQSLDrag");
    d.command("tbQSLDrag");
    EXPECT_TRUE(w.DragMode);
}

TEST(LabelTools, DeleteByAreaAndSelectionNudgeAndGrid)
{
    Objects d;
    Form32 &w = *d.w;
    d.tick(7, true); // County, at 384 / 2 - 200
    d.pic().SetObjectLeft("County", 20);
    d.tick(3, true); // Name
    d.pic().SetObjectLeft("Name", 22);
    d.pic().SetObjectTop("Name", 8);
    // The area takes what starts inside it: Name, County, the report block.
    d.tool("tbQSLDrag");
    d.drag({15, 3}, {60, 40});
    EXPECT_FALSE(w.DragMode);
    int del = 46;
    w.Form_KeyUp(del, 0);
    EXPECT_EQ(del, 0);
    for (const char *gone : {"Name", "County", "report"})
        EXPECT_EQ(d.pic().ObjectIndex(gone), 0) << gone;
    for (const int entry : {3, 7, ReportEntry})
        EXPECT_FALSE(w.List1->isTicked(entry)) << entry;
    EXPECT_EQ(w.savedPlacements[7].left, 20);
    d.tick(7, true);
    EXPECT_EQ(d.pic().ObjectLeft(d.pic().ObjectIndex("County")), 20);

    d.pic().SelectObject("s1");
    w.DeleteSelectedObjects();
    EXPECT_EQ(d.pic().ObjectIndex("s1"), 0);
    EXPECT_TRUE(w.bJustCut);
    EXPECT_TRUE(d.checked("tbQSLSelect"));

    // Ctrl+arrows move the selection, and the report block's place with it.
    d.tick(ReportEntry, true);
    d.pic().SelectObject("report");
    int up = 38;
    w.Form_KeyDown(up, 2);
    EXPECT_EQ(up, 0);
    EXPECT_EQ(w.ReportTop, 19);
    int left = 37;
    d.pic().SetObjectLeft("report", 1);
    w.Form_KeyDown(left, 2);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(d.pic().ObjectLeft(d.pic().ObjectIndex("report")), 1);
    int plain = 37;
    w.bMoveBusy = true;
    w.Form_KeyDown(plain, 2);
    EXPECT_EQ(plain, 0);
    w.bMoveBusy = false;

    d.command("miGrid");
    EXPECT_TRUE(d.checked("miGrid"));
    // The inch line over the eighth and quarter lines, kept in the backdrop.
    EXPECT_EQ(d.pic().bitmap("bitmap1").pixelColor(96, 50), QColor(128, 128, 128));
    EXPECT_EQ(d.pic().bitmap("bitmap1").pixelColor(12, 50), QColor(240, 240, 240));
    d.command("miGrid");
    EXPECT_FALSE(d.checked("miGrid"));
    EXPECT_EQ(d.pic().bitmap("bitmap1").pixelColor(96, 50), QColor(Qt::white));
    EXPECT_EQ(d.pic().bitmap("bitmap1").pixelColor(12, 50), QColor(Qt::white));
}

// Delete with nothing selected takes what starts inside the area the
// selection tool left, and nothing after a drag that drew an object or
// chose no picture.
TEST(LabelTools, DeleteTakesOnlyTheAreaTheSelectionToolLeft)
{
    struct Case
    {
        const char *tool;
        bool picture; // a picture file is chosen
        bool removed;
    } cases[] = {
        {"tbQSLDrag", false, true}, {"tbSquare", false, false},    {"tbQSLSolidRect", false, false},
        {"tbLine", false, false},   {"tbQSLPicture", true, false}, {"tbQSLPicture", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tool) + (c.picture ? " with a picture" : ""));
        Objects d;
        Form32 &w = *d.w;
        QApplication::setActiveWindow(&w);
        d.picture = c.picture ? d.picturePath(80, 40) : QString();
        d.tool(c.tool);
        // Around Msg, which starts at 150, 60.
        d.drag({140, 50}, {200, 90});
        d.tool("tbQSLSelect");
        ASSERT_TRUE(d.pic().SelectedObject().isEmpty());
        QTest::keyClick(w.Pic1->viewport(), Qt::Key_Delete);
        EXPECT_EQ(d.pic().ObjectIndex("Msg") == 0, c.removed);
        EXPECT_GT(d.pic().ObjectIndex("Call"), 0);
    }
}

TEST(LabelSheetBar, ViewsZoomPagesAndTheQsoList)
{
    LabelDesigner d;
    d.printing = nullptr;
    Form32 &w = d.open();
    FakeLabelPrinting &p = *d.printing;
    for (const char *zoom : {"miZoom", "miZoom", "miZoom"})
        d.sheetCommand(zoom);
    EXPECT_EQ(w.previewZoom, 160);
    d.sheetCommand("twopages");
    d.sheetCommand("pu400");
    EXPECT_EQ(w.previewZoom, 400);
    EXPECT_EQ(w.previewZoomMode, 0);
    for (const char *view : {"miNormal", "miPageLayout", "twopages", "thumbnail"})
        EXPECT_FALSE(d.sheet().isChecked(view)) << view;
    d.sheetCommand("puPageWidth");
    EXPECT_EQ(w.previewZoomMode, 4);
    EXPECT_TRUE(d.sheet().isChecked("miNormal"));

    p.pages = 3;
    struct Turn
    {
        const char *tool;
        int page;
    } turns[] = {{"miPrevious", 1}, {"miNext", 2}, {"miNext", 3},    {"miNext", 3},
                 {"miFirst", 1},    {"miLast", 3}, {"miPrevious", 2}};
    for (const Turn &t : turns) {
        d.sheetCommand(t.tool);
        EXPECT_EQ(w.previewPage, t.page) << t.tool;
    }
    EXPECT_EQ(d.sheet().tool("miPage")->text(), "2 of 3");

    // The QSO list reaches label printing.
    auto *row = new QListWidgetItem("K1ABC", w.DBList1);
    row->setData(Qt::UserRole, qint64(7));
    w.DBList1->setCurrentItem(row);
    p.foundOnPage = 2;
    w.QsoListClick();
    EXPECT_TRUE(p.calls.contains("SelectContact 7"));
    EXPECT_EQ(d.g.Report.SelectedQSONumber(), 70);
    EXPECT_EQ(w.StatusBar1->currentMessage(), "QSO Number 70 in Call order");
    EXPECT_TRUE(w.PreviewOnce);
    EXPECT_EQ(w.previewPage, 2);

    // A filter that finds nothing is dropped.
    p.sourceCounts = {0, 5};
    d.g.Report.setFilter({}, "call = ?", d.g.Report.filterValues());
    d.sheetCommand("miFilter");
    EXPECT_EQ(d.reportPages, QList<int>{0});
    EXPECT_EQ(d.notices, QStringList{"No records found, filter has been removed."});
    EXPECT_FALSE(d.sheet().isChecked("miFilter"));
    EXPECT_EQ(w.LabelFilter, QString());
    EXPECT_TRUE(p.calls.contains("QueryLabelSource 0"));
    d.sheetCommand("miAllLogs");
    EXPECT_TRUE(d.sheet().isChecked("miAllLogs"));
    EXPECT_EQ(p.calls.count("PrintPreview"), 2);

    // Report Grid rebuilds a missing report block and ticks it quietly.
    d.tick(ReportEntry, false);
    d.sheetCommand("puReportGrid");
    EXPECT_GT(d.pic().ObjectIndex("report"), 0);
    EXPECT_TRUE(w.List1->isTicked(ReportEntry));
    EXPECT_FALSE(w.SkipNextItemCheck);
    EXPECT_EQ(d.names().count("report"), 1);

    w.setPreviewCaption("Label Print Preview");
    w.SheetPopupOpen("RightMouse");
    EXPECT_TRUE(d.sheet().isEnabled("puLabelSettings"));
    EXPECT_FALSE(d.sheet().isEnabled("puReportGrid"));
    EXPECT_FALSE(d.sheet().isEnabled("puOpen"));
}

TEST(LabelDesignerWindow, EachDepartureAfterAnActivationEndsToolAndEditing)
{
    Objects d;
    Form32 &w = *d.w;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        d.active = true;
        w.Form_Activate();
        ASSERT_TRUE(w.DesignerActive);
        w.Pic1->setEditObjects(true);
        d.tool("tbSquare");
        d.active = false;
        w.Form_Deactivate();
        EXPECT_FALSE(w.SquareTool);
        EXPECT_FALSE(w.DesignerActive);
        EXPECT_FALSE(w.Pic1->EditObjects());
    }
}

} // namespace
} // namespace velorin::designers::labels::testing
