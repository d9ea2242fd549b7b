#include "main/canvas/canvascontrol.h"
#include "main/designers/common/arrlemblem.h"
#include "main/designers/common/cardbackground.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/fillstylepicker.h"
#include "main/designers/common/ownerdrawn.h"
#include "main/designers/common/pastepicture.h"
#include "main/designers/common/selectioncommands.h"
#include "main/designers/common/texteditdialog.h"
#include "testsupport/doubleclick.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::designers;
using velorin::canvas::Pic;
using velorin::testing::TempFolder;

TEST(ColourPalette, SwatchesByTwips)
{
    struct Case
    {
        double x, y;
        bool inRow;
        std::optional<QColor> colour;
    };
    const Case cases[] = {
        {500, 100, true, QColor(0, 0, 0)}, // row 1, column 0
        {480 + 238 * 5 + 1, 270, true, QColor(0, 128, 128)},
        {480 + 238 * 9 + 100, 400, true, QColor(0, 128, 128)}, // row 2 column 9: the same
        {480 + 238 * 11 + 100, 300, true, QColor(0, 128, 255)},
        {480 + 238 * 10 + 100, 100, true, QColor(0, 128, 255)},
        {480 + 238 * 13 + 100, 500, true, QColor(255, 128, 64)},
        {480 + 238 * 2, 100, true, std::nullopt}, // on a border
        {300, 100, true, std::nullopt},           // left of the swatches
        {3820, 400, true, std::nullopt},          // right of the last
        {500, 280, false, std::nullopt},          // between the rows
        {500, 60, false, std::nullopt},
        {500, 525, false, std::nullopt},
    };
    for (const Case &c : cases) {
        const PaletteHit hit = PaletteColourAt(c.x, c.y);
        EXPECT_EQ(hit.inRow, c.inRow) << c.x << "," << c.y;
        EXPECT_EQ(hit.colour, c.colour) << c.x << "," << c.y;
    }
    ColourPalette palette(15);
    EXPECT_EQ(palette.size(), QSize(257, 41));
    QSignalSpy presses(&palette, &ColourPalette::Press);
    QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(40, 10));
    ASSERT_EQ(presses.size(), 1);
    EXPECT_DOUBLE_EQ(presses[0][0].toDouble(), 600);
    // A double click as the window system gives it picks once.
    palette.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    presses.clear();
    QTest::mouseDClick(palette.windowHandle(), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(presses.size(), 1);
    palette.showCurrentColour(Qt::red);
    EXPECT_EQ(palette.Picture2->palette().color(QPalette::Window), QColor(Qt::red));
}

TEST(FillStylePicker, CellsAndTheSample)
{
    const std::tuple<double, double, std::optional<int>> cases[] = {
        {500, 300, 0},
        {480 + 478 + 1, 300, 1},
        {480 + 478 * 7 + 10, 100, 7},
        {480 + 478 * 2, 300, std::nullopt}, // a border between cells
        {400, 300, std::nullopt},           // the sample's place
        {500, 90, std::nullopt},            // on the band's edge
        {500, 510, std::nullopt},
    };
    for (const auto &[x, y, cell] : cases)
        EXPECT_EQ(FillStyleCellAt(x, y), cell) << x << "," << y;

    FillStylePicker picker(15);
    picker.show();
    picker.showSample(QStringLiteral("2"));
    EXPECT_TRUE(picker.hatchSamples[0]->isVisible());
    picker.showSample(QStringLiteral("1"));
    EXPECT_FALSE(picker.hatchSamples[0]->isVisible());
    EXPECT_EQ(picker.Picture6->palette().color(QPalette::Window), QColor(Qt::red));
    picker.showSample(QStringLiteral("7"));
    EXPECT_TRUE(picker.hatchSamples[5]->isVisible());
    EXPECT_EQ(picker.hatchSamples[5]->objectName(), QStringLiteral("Picture12"));
}

TEST(TextEditDialog, OkCancelEscapeAndTheCloseBox)
{
    const QString start = QStringLiteral("QSL de W1AW");
    const auto run = [&](const std::function<void(Form29 &)> &act, bool tips = true) {
        Form29 dialog(start, tips);
        dialog.show();
        act(dialog);
        return dialog.text();
    };
    EXPECT_EQ(run([](Form29 &d) {
                  QTest::keyClicks(d.Text1, QStringLiteral("TNX"));
                  d.Command2->click();
              }),
              QStringLiteral("TNX")); // the selected start text is replaced
    EXPECT_EQ(run([](Form29 &d) { d.Command1->click(); }), QString());
    EXPECT_EQ(run([](Form29 &d) { QTest::keyClick(&d, Qt::Key_Escape); }), QString());
    EXPECT_EQ(run([](Form29 &d) { d.close(); }), start);
    EXPECT_EQ(run([](Form29 &d) {
                  d.Text1->clear();
                  d.Command2->click();
              }),
              QString());
    Form29 tips(start, true), none(start, false);
    EXPECT_EQ(tips.Text1->toolTip(), QStringLiteral("Text to be added to canvas"));
    EXPECT_TRUE(none.Text1->toolTip().isEmpty());
    EXPECT_EQ(tips.windowTitle(), QStringLiteral("Text Edit"));
    Form29 long1200(QString(1200, QLatin1Char('a')), false);
    EXPECT_EQ(long1200.Text1->selectedText().size(), 1000);
}

TEST(FieldPicker, TicksRaiseItemCheckOnceAndOnlyWhenTheyChange)
{
    FieldPicker list({"Call", "Name", "Name"});
    QSignalSpy checks(&list, &FieldPicker::ItemCheck);
    list.setTicked(1, true);
    list.setTicked(1, true);
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0][0].toInt(), 1);
    EXPECT_TRUE(list.isTicked(1));
    list.item(1)->setText(QStringLiteral("Name 2")); // not a tick
    EXPECT_EQ(checks.size(), 1);
    EXPECT_EQ(list.indexOfCaption(QStringLiteral("Name")), 2);
    EXPECT_EQ(list.indexOfCaption(QStringLiteral("name")), -1);
}

TEST(FieldPicker, OnlyTheLeftButtonPicksAField)
{
    FieldPicker list({"Call", "Name", "QTH"});
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicks(&list, &FieldPicker::Click);
    const QPoint name = list.visualItemRect(list.item(1)).center();
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        velorin::testing::DoubleClick(list.viewport(), b, name);
        EXPECT_TRUE(clicks.isEmpty()) << int(b);
        EXPECT_NE(list.currentRow(), 1) << int(b);
    }
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, name);
    EXPECT_FALSE(clicks.isEmpty());
    EXPECT_EQ(list.currentRow(), 1);
}

TEST(DesignerBar, ToolsByIdPopupsAndNoToggleOfTheirOwn)
{
    QWidget window;
    DesignerBar bar(&window);
    QToolBar *band = bar.addBand(
        QStringLiteral("Paint"), QStringLiteral("Paint Tools"),
        {{"tbZoom", "Zoom", "Zoom", ""}, {"miFont", "&Font", "Font Name", ""}}, &window);
    bar.addPopupBand(QStringLiteral("RightMouse"), QStringLiteral("PopupBand1"),
                     {{"puOpen", "Open...", "", ""}});
    bar.addTools({{"miCut", "C&ut", "Delete", "Cut current selection to clipboard"}});
    EXPECT_EQ(band->objectName(), QStringLiteral("Paint"));
    ASSERT_TRUE(bar.tool(QStringLiteral("miCut")));
    EXPECT_EQ(bar.tool(QStringLiteral("miCut"))->statusTip(),
              QStringLiteral("Cut current selection to clipboard"));
    ASSERT_TRUE(bar.combo(QStringLiteral("miFont")));

    QSignalSpy clicks(&bar, &DesignerBar::ToolClick);
    bar.tool(QStringLiteral("tbZoom"))->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("tbZoom"));
    EXPECT_FALSE(bar.isChecked(QStringLiteral("tbZoom"))); // the command decides the mark
    bar.setChecked(QStringLiteral("tbZoom"), true);
    EXPECT_TRUE(bar.isChecked(QStringLiteral("tbZoom")));
    bar.setChecked(QStringLiteral("noSuchTool"), true); // passed over
    EXPECT_FALSE(bar.isEnabled(QStringLiteral("noSuchTool")));

    QSignalSpy opens(&bar, &DesignerBar::BandOpen);
    bar.popupAt(QStringLiteral("RightMouse"), QPoint(10, 10));
    ASSERT_EQ(opens.size(), 1);
    EXPECT_TRUE(bar.popup(QStringLiteral("RightMouse"))->isVisible());
    bar.popup(QStringLiteral("RightMouse"))->close();
}

// A size typed into a font box and taken with Return, or one picked from
// its list, is one change of the box.
TEST(DesignerBar, AFontBoxChangeIsToldOncePerReturn)
{
    QWidget window;
    DesignerBar bar(&window);
    bar.addBand(
        QStringLiteral("Fonts"), QStringLiteral("Fonts"),
        {{"miFont", "&Font", "Font Name", ""}, {"miFontSize", "Font &Size", "Font Size", ""}},
        &window);
    window.show();
    QComboBox *size = bar.combo(QStringLiteral("miFontSize"));
    size->addItems({QStringLiteral("10"), QStringLiteral("12")});
    QSignalSpy changes(&bar, &DesignerBar::ComboChange);
    for (const char *typed : {"14", "12", "zz", ""}) {
        changes.clear();
        size->lineEdit()->selectAll();
        QTest::keyClicks(size->lineEdit(), QLatin1String(typed));
        QTest::keyClick(size->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(changes.size(), 1) << typed;
        QTest::keyClick(size->lineEdit(), Qt::Key_Enter);
        EXPECT_EQ(changes.size(), 2) << typed;
    }
    changes.clear();
    QTest::keyClick(size, Qt::Key_Up);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toString(), QStringLiteral("miFontSize"));
}

TEST(PastePicture, AddsAPictureObjectOnlyWhenItsFileIsWritten)
{
    TempFolder folder;
    Pic pic;
    const QString bmps = folder.path() + QStringLiteral("/bmps");
    const QTime noon(12, 0);
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(PastePictureObject(pic, bmps, noon).name, QString()); // nothing to paste
    EXPECT_EQ(pic.ObjectCount(), 0);

    QImage picture(30, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QGuiApplication::clipboard()->setImage(picture);
    const PastedPicture first = PastePictureObject(pic, bmps, noon);
    EXPECT_EQ(first.name, QStringLiteral("bmp43200"));
    ASSERT_EQ(pic.ObjectCount(), 1);
    EXPECT_EQ(pic.ObjectKind(1), 7);
    EXPECT_EQ(QRect(pic.ObjectLeft(1), pic.ObjectTop(1), pic.ObjectWidth(1), pic.ObjectHeight(1)),
              QRect(2, 2, 30, 12));
    EXPECT_EQ(pic.ObjectText(1), bmps + QStringLiteral("/bmp43200.bmp"));
    EXPECT_EQ(QImage(pic.ObjectText(1)).size(), QSize(30, 12)); // the folder was made

    // A second paste in the same second gets its own name and file.
    const PastedPicture second = PastePictureObject(pic, bmps, noon);
    EXPECT_EQ(second.name, QStringLiteral("bmp43200_2"));
    EXPECT_TRUE(QFile::exists(bmps + QStringLiteral("/bmp43200_2.bmp")));
    // A file left by another design is not written over.
    Pic other;
    EXPECT_EQ(PastePictureObject(other, bmps, noon).name, QStringLiteral("bmp43200_3"));

    // A folder that cannot be made: said, and nothing added.
    folder.writeFile(QStringLiteral("plain"), "a file, not a folder");
    const PastedPicture failed = PastePictureObject(
        pic, folder.file(QStringLiteral("plain")) + QStringLiteral("/bmps"), noon);
    EXPECT_TRUE(failed.name.isEmpty());
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(pic.ObjectCount(), 2);
}

TEST(ArrlEmblem, DiamondBorderAndScaledPens)
{
    Pic pic;
    pic.setFillNumbering(canvas::FillNumbering::Designer);
    pic.CreateBitmap(QString(), 200, 400);
    DrawArrlEmblem(pic, false, 4, 40, 50, 120, 300);
    const QImage image = pic.bitmap(QString());
    EXPECT_EQ(image.pixelColor(100, 60 + 150), QColor(Qt::black)); // inside the diamond
    EXPECT_EQ(image.pixelColor(45, 60), QColor(Qt::white));        // outside it
    // The inner border is yellow, 4 in at the sides of a box wider than 50.
    EXPECT_EQ(image.pixelColor(40 + 4, 50 + 150), QColor(255, 255, 0));
    EXPECT_TRUE(pic.FontBold());
    EXPECT_EQ(pic.PenWidth(), 1);
    // On the print canvas the pen grows with the factor.
    Pic print;
    print.CreateBitmap(QString(), 400, 800);
    DrawArrlEmblem(print, true, 3, 80, 100, 240, 600);
    EXPECT_EQ(print.PenWidth(), 3);
    // Boxes beyond 16 bits or without height draw no letters and do not fail.
    DrawArrlEmblem(pic, false, 1, 32000, 0, 1000, 10);
    DrawArrlEmblem(pic, false, 1, 0, 0, 40, 0);
}

// A box whose right edge lies beyond 16 bits loses the diamond and its
// border, but the ground and the mast, which need no such sum, are drawn.
TEST(ArrlEmblem, StepsWithoutOverflowingSumsAreDrawn)
{
    Pic pic;
    pic.setFillNumbering(canvas::FillNumbering::Designer);
    pic.setBackColor(0xFFFFFF);
    pic.CreateBitmap(QString(), 32810, 120);
    DrawArrlEmblem(pic, false, 4, 32760, 0, 40, 100);
    const QImage image = pic.bitmap(QString());
    EXPECT_EQ(image.pixelColor(32780, 66), QColor(255, 255, 0)); // the first ground bar
    EXPECT_EQ(image.pixelColor(32780, 45), QColor(255, 255, 0)); // the mast
    EXPECT_NE(image.pixelColor(32765, 50), QColor(Qt::black));   // no diamond
}

TEST(OwnerDrawn, LinesPicturesAndTheBoxesOfTheWindow)
{
    TempFolder folder;
    Pic pic;
    pic.setFillNumbering(canvas::FillNumbering::Designer);
    pic.setBackColor(0xFFFFFF);
    pic.CreateBitmap(QStringLiteral("bitmap1"), 200, 100);
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    logo.save(folder.file(QStringLiteral("logo.png")));
    QStringList boxes;
    OwnerDrawnBoxes hooks;
    hooks.report = [&](Pic &, int l, int t, int w, int h, const QString &text) {
        boxes << QStringLiteral("rep %1 %2 %3 %4 %5").arg(l).arg(t).arg(w).arg(h).arg(text);
    };
    hooks.arrl = [&](Pic &, int l, int t, int, int) {
        boxes << QStringLiteral("arr %1 %2").arg(l).arg(t);
    };
    QObject::connect(&pic, &Pic::Repaint, &pic,
                     [&] { RepaintDesignerCanvas(pic, CanvasRole::Design); });
    QObject::connect(&pic, &Pic::DrawObject, &pic,
                     [&](const QString &n, int k, int l, int t, int w, int h, const QString &text,
                         const QString &a) {
                         DrawDesignerObject(pic, CanvasRole::Design, n, k, l, t, w, h, text, a,
                                            hooks);
                     });
    pic.AddObject("linp1", 7, 10, 10, 40, 40, "", "PenWidth=1;ForeColor=RGB(255,0,0)");
    pic.AddObject("linn2", 7, 60, 10, 40, 40, "", "PenWidth=1;ForeColor=RGB(0,0,255)");
    pic.AddObject("report", 7, 5, 60, 50, 30, "K1ABC|", "");
    pic.AddObject("ARRL", 7, 120, 10, 20, 40, "", "");
    pic.AddObject("bmp9", 7, 150, 60, 40, 20, folder.file(QStringLiteral("logo.png")), "");
    pic.AddObject("missing1", 7, 150, 10, 40, 30, "/gone.png", "");
    pic.Redraw();
    const QImage image = pic.bitmap(QString());
    // "p" rises from the lower left; others fall from the upper left.
    EXPECT_EQ(image.pixelColor(49, 11), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(11, 49), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(61, 11), QColor(0, 0, 255));
    EXPECT_EQ(boxes, (QStringList{"rep 5 60 50 30 K1ABC|", "arr 120 10"}));
    EXPECT_EQ(image.pixelColor(160, 70), QColor(Qt::blue)); // the picture at the box's size
    EXPECT_EQ(pic.bitmap(QStringLiteral("bmp9")).size(), QSize(40, 20));
    EXPECT_EQ(image.pixelColor(170, 10), QColor(Qt::black)); // the placeholder's frame
}

TEST(OwnerDrawn, PictureReloadSkipsDrawnBoxesAndTakesBareNamesFromTheTemplate)
{
    TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("tpl"))));
    const QString templateFolder = folder.file(QStringLiteral("tpl")) + QLatin1Char('/');
    QImage flag(8, 4, QImage::Format_RGB32);
    flag.fill(Qt::red);
    ASSERT_TRUE(flag.save(templateFolder + QStringLiteral("flag.png")));
    QImage elsewhere(8, 4, QImage::Format_RGB32);
    elsewhere.fill(Qt::green);
    ASSERT_TRUE(elsewhere.save(folder.file(QStringLiteral("flag.png"))));
    EXPECT_EQ(PictureFileOf(QStringLiteral("flag.png"), templateFolder),
              templateFolder + QStringLiteral("flag.png"));
    EXPECT_EQ(PictureFileOf(QStringLiteral("C:\\qsl\\flag.png"), templateFolder),
              QStringLiteral("C:\\qsl\\flag.png"));
    EXPECT_EQ(PictureFileOf(QString(), templateFolder), templateFolder);

    struct Case
    {
        const char *name;
        QString file;
        bool reloaded;
        QColor colour;
    } cases[] = {
        {"ARRL", QStringLiteral("flag.png"), false, {}},
        {"Report", QStringLiteral("flag.png"), false, {}},
        {"Lines1", QStringLiteral("flag.png"), false, {}},
        {"arrlogo", QStringLiteral("flag.png"), true, Qt::red},
        {"bmp1", QStringLiteral("flag.png"), true, Qt::red},
        {"bmp2", folder.file(QStringLiteral("flag.png")), true, Qt::green},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Pic pic;
        pic.AddObject(QLatin1String(c.name), 7, 5, 5, 40, 30, c.file, QString());
        pic.setChanged(false);
        ReloadPictureObject(pic, QLatin1String(c.name), templateFolder);
        EXPECT_EQ(pic.BitmapExists(QLatin1String(c.name)), c.reloaded);
        EXPECT_EQ(pic.Changed(), c.reloaded);
        if (c.reloaded) {
            const QImage image = pic.bitmap(QLatin1String(c.name));
            EXPECT_EQ(image.size(), QSize(40, 30)) << "stretched to the object";
            EXPECT_EQ(image.pixelColor(20, 15), c.colour);
        }
    }
    // A file that is gone keeps the old picture, fitted to the new size.
    Pic pic;
    pic.AddObject(QStringLiteral("bmp3"), 7, 5, 5, 40, 30, QStringLiteral("flag.png"), QString());
    ReloadPictureObject(pic, QStringLiteral("bmp3"), templateFolder);
    pic.SetObjectText(QStringLiteral("bmp3"), QStringLiteral("gone.png"));
    pic.SizeObject(QStringLiteral("bmp3"), 20, 10);
    ReloadPictureObject(pic, QStringLiteral("bmp3"), templateFolder);
    EXPECT_EQ(pic.bitmap(QStringLiteral("bmp3")).size(), QSize(20, 10));
    EXPECT_EQ(pic.bitmap(QStringLiteral("bmp3")).pixelColor(10, 5), QColor(Qt::red));
}

TEST(CardBackground, GridAndPlainBackdrop)
{
    Pic pic;
    pic.setFillNumbering(canvas::FillNumbering::Designer);
    pic.setBackColor(0xFFFFFF);
    for (const char *name : {"bitmap1", "backgroundfill", ""})
        pic.CreateBitmap(QLatin1String(name), 528, 336);
    QObject::connect(&pic, &Pic::Repaint, &pic,
                     [&] { RepaintDesignerCanvas(pic, CanvasRole::Design); });
    CardGeometry card{7921, 5041, 15, 15, 5.5, 3.5};
    ShowLayoutGrid(pic, 0xFF0000, card); // a blue card
    const QImage grid = pic.bitmap(QStringLiteral("bitmap1"));
    EXPECT_EQ(grid.pixelColor(96, 200), QColor(128, 128, 128)); // the inch grid
    EXPECT_EQ(grid.pixelColor(5, 5), QColor(0, 0, 255));
    HideLayoutGrid(pic, 0xFF0000);
    EXPECT_EQ(pic.bitmap(QStringLiteral("bitmap1")).pixelColor(96, 200), QColor(0, 0, 255));
    EXPECT_EQ(pic.bitmap(QStringLiteral("backgroundfill")).pixelColor(300, 300), QColor(0, 0, 255));
}

namespace velorin::designers {
namespace {

TEST(SelectionCommands, AreaTakesWhatStartsInsideItAndPlacesFollowTheMainWindow)
{
    canvas::Pic pic;
    pic.CreateBitmap(QString(), 200, 100);
    struct Object
    {
        const char *name;
        int left, top;
    } objects[] = {{"inside", 20, 20},
                   {"onLeftEdge", 10, 20},
                   {"onBottom", 20, 60},
                   {"reachingOut", 50, 50},
                   {"outside", 5, 5}};
    for (const Object &o : objects)
        pic.AddObject(QLatin1String(o.name), 4, o.left, o.top, 100, 100, QString(), QString());
    EXPECT_EQ(ObjectsStartingInside(pic, QRect(10, 10, 50, 50)),
              (QStringList{"inside", "reachingOut"}));
    EXPECT_EQ(ObjectsStartingInside(pic, QRect(10, 10, 0, 50)), QStringList{});

    EXPECT_EQ(DesignerPlace(0, 0, 15000, 12000, 15, 15), QPoint(100, 80));
    EXPECT_EQ(DesignerPlace(1500, 300, 15000, 12000, 15, 15), QPoint(100, 20));
    EXPECT_EQ(DesignerPlace(0, 300, 15000, 12000, 15, 15), QPoint(100, 20));
}

} // namespace
} // namespace velorin::designers

// Keys as the window system sends them: to the control with the focus.
TEST(TextEditDialog, EnterTabAndEscapeAtTheShownDialog)
{
    const auto shown = [](Form29 &d) {
        d.show();
        QApplication::setActiveWindow(&d);
        return QTest::qWaitForWindowActive(&d) && QApplication::focusWidget() == d.Text1;
    };
    {
        Form29 d(QStringLiteral("QSL de W1AW"), true);
        ASSERT_TRUE(shown(d));
        EXPECT_EQ(d.Text1->selectedText(), QStringLiteral("QSL de W1AW"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("TNX"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.text(), QStringLiteral("TNX"));
    }
    {
        Form29 d(QString(1200, QLatin1Char('a')), true);
        ASSERT_TRUE(shown(d));
        EXPECT_EQ(d.Text1->selectedText().size(), 1000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
        EXPECT_EQ(d.Text1->text(), QStringLiteral("b") + QString(200, QLatin1Char('a')));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.text(), QString());
    }
    {
        Form29 d(QStringLiteral("x"), true);
        ASSERT_TRUE(shown(d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.Command2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.Command1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.Text1);
        EXPECT_EQ(d.Text1->selectedText(), QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(d.text(), QStringLiteral("x"));
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}
