#include "labeldesignerfixture.h"

#include "main/canvas/objectpainter.h"
#include "main/core/widgets/heldkeys.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerformat.h"
#include "main/mainwindow/commands/tests/oneformports.h"
#include "testsupport/heldkey.h"
#include "testsupport/imagecompare.h"
#include "testsupport/waitfor.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QToolBar>

namespace velorin::designers::labels::testing {
namespace {

// An open designer whose label holds nothing and ticks nothing.
struct BlankLabel : LabelDesigner
{
    // The window must be open before its design can be cleared. The changed flag is reset last, so
    // a test sees only the changes it makes itself.
    BlankLabel()
    {
        open();
        clearDesign();
        w->DesignChanged = false;
    }
};

TEST(LabelDesigner, FirstLoadStartsANewDesignWithTheReportBlock)
{
    LabelDesigner d;
    Form32 &w = d.open();
    EXPECT_EQ(d.names(), QStringList{"report"});
    // The block is centred on the label: (384 - 346) / 2 = 19.
    EXPECT_EQ(d.object("report"), "7 19 20 346 48 \"\" "
                                  "[PenWidth=2;FillColor=RGB(255,255,255);FillStyle=1;"
                                  "ForeColor=RGB(0,0,0)]");
    EXPECT_EQ(d.ticked(), QList<int>{ReportEntry});
    EXPECT_EQ(w.windowTitle(), "Label Designer (Template new) Avery Label 5261");
    EXPECT_EQ(w.pos(), QPoint(100, 80)); // a tenth of the main window
    // Stock 5261 is 4 by 1 inches, which at 96 pixels an inch gives 384 by 96.
    EXPECT_EQ(w.Pic1->size(), QSize(384, 96));
    EXPECT_EQ(w.ReportLeft, 19);
    EXPECT_EQ(w.ReportTop, 20);
    EXPECT_FALSE(w.DesignChanged);
    EXPECT_FALSE(w.StillLoading);
    EXPECT_TRUE(d.g.Report.LabelDesignerLoaded());
    EXPECT_EQ(d.g.Reports.ReportGridFormat(), 1);
    EXPECT_EQ(w.ActiveBar1->combo("miFontSize")->count(), 52);
    EXPECT_EQ(w.List1->toolTip(), "List of Label fields");
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    EXPECT_FALSE(d.enabled("tbQSLLineColor"));
    EXPECT_FALSE(d.sheet().isBandVisible("Print"));
    EXPECT_TRUE(d.sheet().isChecked("miPageLayout"));
    // The main window's commands take the label canvas.
    EXPECT_EQ(w.findChild<canvas::Pic *>(), w.Pic1);
    EXPECT_TRUE(d.notices.isEmpty());
}

TEST(LabelDesigner, KeptPlaceStockAndDefaultTemplate)
{
    // The kept place is in twips, 15 to a pixel: 1500 and 300 become 100 and 20. The default
    // template names a file that was never created, so the title still says new.
    LabelDesigner d;
    d.g.LabelDesignerLeft = 1500;
    d.g.LabelDesignerTop = 300;
    d.g.Reports.setAveryLabel(5163);
    d.g.Reports.setLabelDefaultScript(d.folder.file("gone.lbt"));
    Form32 &w = d.open();
    EXPECT_EQ(w.pos(), QPoint(100, 20));
    EXPECT_EQ(w.Pic1->size(), QSize(384, 192));
    EXPECT_TRUE(d.printing->calls.contains("OpenLabelTemplate 0"));
    EXPECT_EQ(w.windowTitle(), "Label Designer (Template new) Avery Label 5163");

    // A stock changed while the window is open sizes the label at the next
    // activation and marks the design changed.
    d.g.Reports.setAveryLabel(5160);
    w.Form_Activate();
    // The new size is 2 5/8 by 1 inches at 96 pixels an inch.
    EXPECT_EQ(w.Pic1->size(), QSize(252, 96));
    EXPECT_TRUE(w.DesignChanged);
    EXPECT_EQ(w.windowTitle(), "Label Designer (Template new) Avery Label 5160");
}

TEST(LabelDesigner, AnEmptyLogbookIsToldAndTheWindowStays)
{
    LabelDesigner d;
    auto fake = std::make_unique<FakeLabelPrinting>();
    fake->contactsAtLoad = 0;
    d.printing = fake.get();
    d.w = std::make_unique<Form32>(d.g, d.links(), std::move(fake));
    d.w->show();
    QApplication::processEvents();
    EXPECT_EQ(d.notices, QStringList{"No log entries have been found."});
    EXPECT_TRUE(d.w->isVisible());
    EXPECT_EQ(d.w->DBList1->count(), 0);
}

// Without a print queue the designer opens and stays: labels go to PDF.
TEST(LabelDesigner, WithoutAPrinterItOpensAndStays)
{
    LabelDesigner d;
    d.printer = false;
    Form32 &w = d.open();
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
    // A close that had been posted during loading would run here, so the window still being
    // visible afterwards means none was waiting.
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(d.g.Report.LabelDesignerLoaded());
}

TEST(LabelDesigner, ClosingAsksAndKeepsWhatTheNextStartNeeds)
{
    LabelDesigner d;
    Form32 &w = d.open();
    w.DesignChanged = true;
    // The answer is Yes, but no savePath is set yet, so the save has nowhere to go and the close
    // is refused.
    d.answer = QMessageBox::Yes;
    w.close();
    // The save did not happen: the designer stays and says why.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(d.questions, QStringList{"Save Label Design Changes?"});
    ASSERT_EQ(d.notices.size(), 1);
    EXPECT_TRUE(d.notices.first().contains("stays open"));

    // With a path to save to, the same Yes now succeeds and the window closes. The saved file
    // becomes the default template for the next start.
    d.printing->savePath = d.folder.file("mine.lbt");
    d.g.Reports.setLabelStartRow(4);
    w.move(150, 60);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(d.g.Reports.LabelDefaultScript(), d.folder.file("mine.lbt"));
    // The place is kept in twips: 150 * 15 = 2250 and 60 * 15 = 900. The start row goes back from
    // 4 to 1.
    EXPECT_EQ(d.g.LabelDesignerLeft, 2250);
    EXPECT_EQ(d.g.LabelDesignerTop, 900);
    EXPECT_EQ(d.g.Reports.LabelStartRow(), 1);
    EXPECT_FALSE(d.g.Report.LabelDesignerLoaded());
    EXPECT_TRUE(d.printing->calls.contains("ClosePreview"));
}

TEST(LabelDesigner, NoSavesNothingAndStillKeepsThePlace)
{
    LabelDesigner d;
    Form32 &w = d.open();
    w.DesignChanged = true;
    w.TemplateFile = d.folder.file("old.lbt");
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(d.questions, QStringList{"Save Label Design Changes?"});
    // No save is attempted, yet the open template still becomes the default and the place is kept:
    // 100 * 15 = 1500 and 80 * 15 = 1200.
    EXPECT_FALSE(d.printing->calls.contains("SaveQslScript"));
    EXPECT_EQ(d.g.Reports.LabelDefaultScript(), d.folder.file("old.lbt"));
    EXPECT_EQ(d.g.LabelDesignerLeft, 1500);
    EXPECT_EQ(d.g.LabelDesignerTop, 1200);
}

TEST(LabelDesigner, ADymoSheetClosesItButNotOverUnsavedChanges)
{
    LabelDesigner d;
    Form32 &w = d.open();
    w.DesignChanged = true;
    // Asked twice over unsaved changes, the window stays and tells the user only once, without a
    // save question.
    w.CloseForSheetChange();
    w.CloseForSheetChange();
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(d.notices.size(), 1);
    EXPECT_TRUE(d.questions.isEmpty());
    w.DesignChanged = false;
    w.CloseForSheetChange();
    // Waited for instead of checked at once, since the window need not be hidden by the time the
    // call returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }));
    EXPECT_TRUE(d.questions.isEmpty());
}

TEST(LabelFieldObjects, TickingPlacesRemovingKeepsAndTickingRestores)
{
    BlankLabel d;
    Form32 &w = *d.w;
    // The bar's font and the current colour go into the new object: Courier New is written as
    // FontName=3. FontSize counts half points, so 20 stands for 10 points.
    w.ActiveBar1->combo("miFont")->setEditText("Courier New");
    w.CurrentRed = 255;
    d.tick(3, true);
    EXPECT_TRUE(w.DesignChanged);
    EXPECT_EQ(d.object("Name"), "2 50 5 209 23 \"Hiram Percy Maxim\" "
                                "[FontName=3;FontSize=20;ForeColor=RGB(255,0,0);FontBold=0]");
    // Back to black before the next fields, whose expected colour is RGB(0,0,0).
    w.CurrentRed = 0;
    d.tick(10, true);
    d.tick(7, true);
    d.tick(9, true);
    // The fields share the default place: each new one lands clear of the others.
    const auto covered = [&d](const char *name) {
        // ObjectIndex counts from 1 while the object list counts from 0, hence the - 1.
        const int i = d.pic().ObjectIndex(QLatin1String(name));
        return canvas::DrawnBox(d.pic().objects()[i - 1], QStringLiteral("Arial"));
    };
    // Grid keeps the shared left of 50 and is moved down from the shared top of 5 until it clears
    // Name.
    EXPECT_EQ(d.pic().ObjectLeft(d.pic().ObjectIndex("Grid")), 50);
    EXPECT_GT(d.pic().ObjectTop(d.pic().ObjectIndex("Grid")), 5);
    EXPECT_FALSE(covered("Grid").intersects(covered("Name")));
    EXPECT_TRUE(d.object("Grid").endsWith(
        "209 23 \"Grid Square: \" [FontName=3;FontSize=12;ForeColor=RGB(0,0,0);FontBold=0]"));
    EXPECT_EQ(d.pic().ObjectLeft(d.pic().ObjectIndex("County")), -8); // 384 / 2 - 200
    // Country starts at the middle of the label: 384 / 2.
    EXPECT_EQ(d.pic().ObjectLeft(d.pic().ObjectIndex("Country")), 192);

    d.pic().SetObjectLeft("Name", 80);
    d.pic().SetObjectTop("Name", 40);
    d.pic().SetObjectAttributes("Name", "FontBold=1", 1);
    // Taken after the place and the boldness were changed, so the comparison below covers both.
    const QString moved = d.object("Name");
    d.tick(3, false);
    EXPECT_EQ(d.object("Name"), "(none)");
    EXPECT_FALSE(w.List1->isTicked(3));
    EXPECT_TRUE(w.bJustCut);
    // The bar now says Arial, but the field must come back in its own font, not in the one the bar
    // shows.
    w.ActiveBar1->combo("miFont")->setEditText("Arial");
    d.tick(3, true);
    EXPECT_EQ(d.object("Name"), moved);

    // Ctrl+Z brings a removed field back once; its entry stays unticked.
    d.tick(10, false);
    int z = 'Z';
    w.Form_KeyUp(z, 2);
    // The key is passed by reference, and 0 tells the caller that it has been used up.
    EXPECT_EQ(z, 0);
    EXPECT_GT(d.pic().ObjectIndex("Grid"), 0);
    EXPECT_FALSE(w.List1->isTicked(10));
    w.DesignChanged = false;
    // Grid is on the canvas although its entry is unticked. The tick marks the design changed but
    // must not add a second object of that name.
    d.tick(10, true);
    EXPECT_TRUE(w.DesignChanged);
    EXPECT_EQ(d.names().count("Grid"), 1);

    d.tick(NoLinesEntry, true);
    d.tick(NoHeadersEntry, true);
    EXPECT_TRUE(w.bRemoveLines);
    EXPECT_TRUE(w.bRemoveHeaders);
}

// The space bar ticks and unticks the entry that has the focus, as often
// as the operator likes: an untick made there leaves no skip behind that
// would swallow the next tick. Held down, it ticks or unticks once: the
// field is not added and removed again at each repeat.
TEST(LabelFieldObjects, SpaceBarTicksAndUnticksTheSameEntryAgain)
{
    const HeldKeyGuard heldKeys;
    BlankLabel d;
    Form32 &w = *d.w;
    // Key events reach the list only when its window is active and the list has the focus, so both
    // are arranged before the first key.
    QApplication::setActiveWindow(&w);
    w.List1->setFocus();
    w.List1->setCurrentRow(10); // Grid Sqr
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.List1->hasFocus(); }));
    const struct
    {
        const char *name;
        std::function<void()> press;
    } presses[] = {
        {"pressed", [&w] { QTest::keyClick(w.List1, Qt::Key_Space); }},
        {"held", [&w] { velorin::testing::HoldKey(w.List1, Qt::Key_Space, {}, 3); }},
    };
    for (const auto &p : presses) {
        SCOPED_TRACE(p.name);
        // One round would not show a skip flag left behind by the untick; the second tick would be
        // the one swallowed.
        for (int round = 0; round < 2; ++round) {
            p.press();
            EXPECT_TRUE(w.List1->isTicked(10)) << round;
            EXPECT_GT(d.pic().ObjectIndex("Grid"), 0) << round;
            p.press();
            EXPECT_FALSE(w.List1->isTicked(10)) << round;
            EXPECT_EQ(d.pic().ObjectIndex("Grid"), 0) << round;
        }
    }
}

// Ticks by the mouse on the entries' check boxes: an untick followed at
// once by a tick of another entry places the second field too.
TEST(LabelFieldObjects, MouseUntickThenTickOfAnotherPlacesIt)
{
    BlankLabel d;
    Form32 &w = *d.w;
    QApplication::setActiveWindow(&w);
    const auto clickBox = [&w](int row) { designers::testing::ClickEntryBox(*w.List1, row); };
    clickBox(3); // Name
    ASSERT_TRUE(w.List1->isTicked(3));
    EXPECT_GT(d.pic().ObjectIndex("Name"), 0);
    clickBox(3);
    ASSERT_FALSE(w.List1->isTicked(3));
    EXPECT_EQ(d.pic().ObjectIndex("Name"), 0);
    // Reset between the two entries, so that the change seen at the end can only come from placing
    // Grid.
    w.DesignChanged = false;
    clickBox(10); // Grid Sqr
    EXPECT_TRUE(w.List1->isTicked(10));
    EXPECT_GT(d.pic().ObjectIndex("Grid"), 0);
    EXPECT_TRUE(w.DesignChanged);
}

// Ctrl+Z after a removed field was ticked back brings no second object of
// its name: the canvas holds one "Name", which the next untick removes.
TEST(LabelFieldObjects, CtrlZAfterTheFieldCameBackMakesNoSecondOne)
{
    BlankLabel d;
    Form32 &w = *d.w;
    QApplication::setActiveWindow(&w);
    w.List1->setFocus();
    w.List1->setCurrentRow(3); // Name
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.List1->hasFocus(); }));
    // On, off and on again: the untick sets bJustCut, and the field is back while the flag is
    // still up. That is the state Ctrl+Z has to cope with.
    for (const bool on : {true, false, true}) {
        QTest::keyClick(w.List1, Qt::Key_Space);
        ASSERT_EQ(w.List1->isTicked(3), on);
    }
    ASSERT_TRUE(w.bJustCut);
    QTest::keyClick(w.List1, Qt::Key_Z, Qt::ControlModifier);
    // The key uses the flag up even though it had nothing to bring back.
    EXPECT_FALSE(w.bJustCut);
    EXPECT_EQ(d.names().count("Name"), 1);
    QTest::keyClick(w.List1, Qt::Key_Space);
    EXPECT_FALSE(w.List1->isTicked(3));
    EXPECT_EQ(d.names().count("Name"), 0);
    // Removed again, it comes back once.
    QTest::keyClick(w.List1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.names().count("Name"), 1);
}

TEST(LabelFieldObjects, FlagAndMapOfTheStationsEntityAsShipped)
{
    LabelDesigner d;
    d.g.MyCall = QStringLiteral("KL7AA");
    auto l = d.links();
    // Alaska flies the flag of the United States.
    l->entityPictures = {QStringLiteral(SHIPPED_PROGRAM_FOLDER), QStringLiteral(SHIPPED_WORLDFACTS),
                         [](const QString &) { return QStringLiteral("KL"); }};
    d.w = std::make_unique<Form32>(d.g, std::move(l), MakeLabelPrintingStandIn());
    d.w->show();
    QApplication::processEvents();
    for (int i = 0; i < d.w->List1->count(); ++i)
        if (d.w->List1->isTicked(i)) {
            // The loaded design comes with ticks. The flag makes the window pass over the untick,
            // so this cleaning up is not treated as the removal of a field.
            d.w->SkipNextItemCheck = true;
            d.w->List1->setTicked(i, false);
        }
    d.w->Pic1->ClearObjects();
    d.tick(FlagEntry, true);
    d.tick(MapEntry, true);
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join(' ').toStdString();
    // A flag picture, kind 1, placed at 20, 20 and measuring 96 by 72.
    EXPECT_TRUE(d.object("Flag").startsWith("1 20 20 96 72 \"")) << d.object("Flag").toStdString();
    EXPECT_TRUE(d.object("Flag").contains("/KL-flag.jpg\""));
    EXPECT_TRUE(d.object("Map").contains("/KL-map.jpg\"")) << d.object("Map").toStdString();
}

TEST(LabelFieldObjects, ReportArrlMapAndFlag)
{
    BlankLabel d;
    Form32 &w = *d.w;
    d.tick(ReportEntry, true);
    d.tick(ArrlEntry, true);
    EXPECT_EQ(d.object("ARRL"), "7 100 5 40 100 \"\" [" + LabelBoxAttributes() + "]");
    // Moved on the canvas first, so the untick has a place of its own to keep.
    d.pic().SetObjectTop("report", 30);
    d.pic().SetObjectLeft("report", 25);
    d.tick(ReportEntry, false);
    // Without the block both fields read 0. The place itself is remembered elsewhere and returns
    // with the next tick.
    EXPECT_EQ(w.ReportLeft, 0);
    EXPECT_EQ(w.ReportTop, 0);
    d.tick(ReportEntry, true);
    EXPECT_EQ(d.object("report"), "7 25 30 346 48 \"\" [" + LabelBoxAttributes() + "]");
    EXPECT_EQ(w.ReportTop, 30);

    // The map fitted to the label's width; the flag at its picture's size.
    d.printing->map = d.picturePath(600, 200);
    d.tick(MapEntry, true);
    EXPECT_EQ(d.object("Map"), "7 10 10 364 121 \"" + d.printing->map + "\" []");
    // The enlarged copy draws the map larger; the map keeps its design size.
    w.iFactor = 2;
    // Twice the label's 384 by 96, to match iFactor.
    w.Pic2->CreateBitmap(QString(), 768, 192);
    w.BuildPrintCopy();
    w.Pic2->Redraw();
    EXPECT_EQ(w.savedPlacements[MapEntry].width, 364);
    EXPECT_EQ(w.savedPlacements[MapEntry].height, 121);
    // Small enough to need no fitting, so the flag keeps the 30 by 20 of its picture.
    d.printing->flag = d.picturePath(30, 20);
    d.tick(FlagEntry, true);
    EXPECT_EQ(d.object("Flag"), "1 20 20 30 20 \"" + d.printing->flag + "\" []");
    d.pic().SetObjectLeft("Flag", 35);
    d.pic().SetObjectTop("Flag", 12);
    // The moved flag must come back at 35, 12 and not at the default 20, 20.
    d.tick(FlagEntry, false);
    d.tick(FlagEntry, true);
    EXPECT_EQ(d.object("Flag"), "1 35 12 30 20 \"" + d.printing->flag + "\" []");
    EXPECT_TRUE(d.notices.isEmpty());
}

TEST(LabelFieldObjects, BadInputLeavesTheDesign)
{
    BlankLabel d;
    Form32 &w = *d.w;
    // No flag or map picture: no object, no division by zero.
    d.tick(FlagEntry, true);
    // The missing flag is told of. The missing map below adds no notice, as the count at the end
    // of the test confirms.
    EXPECT_EQ(d.notices, QStringList{"Flag file not found."});
    d.printing->map = d.folder.file("nowhere.png");
    d.tick(MapEntry, true);
    EXPECT_EQ(d.names(), QStringList{});
    // An empty call sign skips the fit.
    d.g.MyCall.clear();
    d.tick(CallEntry, true);
    EXPECT_EQ(d.object("Call"), "2 61 46 209 23 \"\" "
                                "[FontName=15;FontSize=144;ForeColor=RGB(255,0,0);FillStyle=1;"
                                "FontBold=0]");
    // A text without a bracketed colour keeps its attributes.
    d.pic().AddObject("t1", 2, 5, 5, 40, 20, "x", "FontName=1;FontSize=20");
    d.pic().SelectObject("t1");
    w.CurrentRed = 255;
    d.command("tbQSLFontColor");
    EXPECT_EQ(d.object("t1"), "2 5 5 40 20 \"x\" [FontName=1;FontSize=20]");
    // Unknown font codes show as Arial.
    d.pic().SetObjectAttributes("t1", "FontName=99", 1);
    w.ShowSelectionFontTools();
    EXPECT_EQ(w.ActiveBar1->combo("miFont")->currentText(), "Arial");
    // A kept place beyond 16 bits adds nothing.
    w.savedPlacements[3] = {"FontName=1", 70000, 5, 0, 0};
    d.tick(3, true);
    EXPECT_EQ(d.pic().ObjectIndex("Name"), 0);
    // An empty clipboard pastes nothing and says nothing.
    QApplication::clipboard()->clear();
    const int before = d.pic().ObjectCount();
    int v = 'V';
    w.Form_KeyUp(v, 2);
    EXPECT_EQ(d.pic().ObjectCount(), before);
    // Still just the notice about the flag: none of the later steps may add one.
    EXPECT_EQ(d.notices.size(), 1);
}

TEST(LabelFontTools, SelectedTextsAndTheCallShowTheirFont)
{
    BlankLabel d;
    Form32 &w = *d.w;
    struct Case
    {
        const char *attributes;
        const char *face, *size;
        bool bold, underline, italic, strikeout;
    };
    // Sizes are stored in half points, so 25 reads 12.5 and 7 reads 3.5. A FontBold of -1 counts
    // as bold just as 1 does, and an attribute that is absent counts as off.
    const Case cases[] = {
        {"FontName=1;FontSize=20;FontBold=0", "Arial", "10", false, false, false, false},
        {"FontName=13;FontSize=25;FontBold=1", "Times New Roman", "12.5", true, false, false,
         false},
        {"FontName=4;FontSize=21;FontBold=-1;FontItalic=1", "Arial", "10.5", true, false, true,
         false},
        {"FontName=15;FontSize=144;FontUnderline=1;FontStrikeout=1", "Arial", "72", false, true,
         false, true},
        {"FontName=3;FontSize=7", "Courier New", "3.5", false, false, false, false},
    };
    d.pic().AddObject("t1", 2, 5, 5, 40, 20, "x", QString());
    d.pic().SelectObject("t1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attributes);
        // With 0 as the last argument the new attributes replace the old ones: the last case has
        // no underline although the one before it did.
        d.pic().SetObjectAttributes("t1", QLatin1String(c.attributes), 0);
        // Hidden first, so that its being visible afterwards is the work of the call under test.
        w.FontsBand->hide();
        const QPoint bandAt = w.FontsBand->pos();
        w.ShowSelectionFontTools();
        EXPECT_EQ(d.bar().combo("miFont")->currentText(), QLatin1String(c.face));
        EXPECT_EQ(d.bar().combo("miFontSize")->currentText(), QLatin1String(c.size));
        EXPECT_EQ(d.checked("miBold"), c.bold);
        EXPECT_EQ(d.checked("miUnderline"), c.underline);
        EXPECT_EQ(d.checked("miItalic"), c.italic);
        EXPECT_EQ(d.checked("miStrikethrough"), c.strikeout);
        EXPECT_TRUE(w.FontsBand->isVisibleTo(&w));
        EXPECT_EQ(w.FontsBand->pos(), bandAt) << "only the Call's tools move the band";
    }
    // Filling the font tools from an object must not be taken for the user choosing a font.
    EXPECT_FALSE(w.DesignChanged);

    // The Call: every font the window knows, the call font by name.
    w.CurrentFontName = QStringLiteral("DejaVu Serif");
    d.pic().AddObject("Call", 2, 5, 30, 80, 30, "W1AW",
                      "FontName=15;FontSize=45;FontBold=1;FontItalic=0");
    d.pic().SelectObject("Call");
    w.ShowCallFontTools();
    QComboBox *faces = d.bar().combo("miFont");
    EXPECT_EQ(faces->count(), w.Combo1->count());
    EXPECT_GT(faces->count(), 0);
    EXPECT_EQ(faces->currentText(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(d.bar().combo("miFontSize")->currentText(), QStringLiteral("22.5"));
    EXPECT_TRUE(d.checked("miBold"));
    EXPECT_FALSE(d.checked("miItalic"));
    const int labelTop = w.Pic1->mapTo(w.content(), QPoint()).y();
    // Makes sure there is room above the label for the band, without which it could not rest on
    // the label's top edge.
    ASSERT_GT(labelTop, w.FontsBand->height());
    // QRect::bottom() is the last row inside the band, so the first row below it is one more.
    EXPECT_EQ(w.FontsBand->geometry().bottom() + 1, labelTop) << "resting on the label's top";
    EXPECT_FALSE(w.DesignChanged);
}

TEST(LabelFieldObjects, CtrlVPastesIntoTheBmpsFolder)
{
    BlankLabel d;
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QApplication::clipboard()->setImage(image);
    // Both pastes ask for the same name. The number is the second of the day, 12 * 3600 = 43200 at
    // noon, and the second paste gets "_2" for the object and its file alike.
    for (int i = 0; i < 2; ++i) {
        int v = 'V';
        d.w->Form_KeyUp(v, 2);
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(d.names(), (QStringList{"bmp43200", "bmp43200_2"}));
    EXPECT_TRUE(QFile::exists(d.folder.file("bmps/bmp43200.bmp")));
    EXPECT_TRUE(QFile::exists(d.folder.file("bmps/bmp43200_2.bmp")));
    // V with no modifier, with 1 and 2, and with 2 and 4: only 2 alone, which is Ctrl, pastes. The
    // key is used up all the same.
    for (const int shift : {0, 1 | 2, 2 | 4}) {
        int key = 'V';
        d.w->Form_KeyUp(key, shift);
        EXPECT_EQ(key, 0);
    }
    EXPECT_EQ(d.pic().ObjectCount(), 2);
}

// After a save, every change made by key or tool marks the design changed
// again, so that closing asks to save it; keys and tools that change no
// object leave the mark as it was.
TEST(LabelDesigner, ChangesByKeysAndToolsAfterASaveAskToBeSavedOnClosing)
{
    BlankLabel d;
    Form32 &w = *d.w;
    QApplication::setActiveWindow(&w);
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    d.pic().AddObject("s1", 4, 100, 20, 60, 40, QString(), "PenWidth=2;ForeColor=RGB(0,0,0)");
    const auto select = [&] {
        d.tool("tbQSLSelect");
        // The middle of s1, which starts at 100, 20 and is 60 by 40. A failed ASSERT inside this
        // lambda leaves only the lambda, not the test.
        d.click(QPoint(130, 40));
        ASSERT_EQ(d.pic().SelectedObject(), QStringLiteral("s1"));
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m) {
        QTest::keyClick(w.Pic1->viewport(), k, m);
    };
    // The order matters, since the cases share one canvas: Ctrl+Z has something to bring back only
    // because Delete ran just before it.
    struct Case
    {
        const char *what;
        std::function<void()> act;
        bool changed;
    } cases[] = {
        {"Ctrl+Right", [&] { key(Qt::Key_Right, Qt::ControlModifier); }, true},
        {"Line Style",
         [&] { ASSERT_TRUE(designers::testing::ClickTool(w, d.bar(), "tbQSLLineStyle")); }, true},
        {"Bring to Front",
         [&] { ASSERT_TRUE(designers::testing::ClickTool(w, d.bar(), "miFront")); }, false},
        {"Delete", [&] { key(Qt::Key_Delete, {}); }, true},
        {"Ctrl+Z", [&] { key(Qt::Key_Z, Qt::ControlModifier); }, true},
        {"Ctrl+C", [&] { key(Qt::Key_C, Qt::ControlModifier); }, false},
        {"Grid", [&] { ASSERT_TRUE(designers::testing::ClickTool(w, d.bar(), "miGrid")); }, false},
        {"Ctrl+V",
         [&] {
             QApplication::clipboard()->setImage(image);
             key(Qt::Key_V, Qt::ControlModifier);
         },
         true},
    };
    for (const Case &c : cases) {
        // After Delete there is no s1 to select, so the Ctrl+Z case starts without a selection.
        if (d.pic().ObjectIndex("s1") > 0)
            select();
        w.DesignChanged = false; // as a save leaves it
        c.act();
        EXPECT_EQ(w.DesignChanged, c.changed) << c.what;
    }
    // s1 is back from Ctrl+Z, and Ctrl+V has added the picture. The last case left the design
    // changed, so closing must ask.
    EXPECT_EQ(d.names(), (QStringList{"s1", "bmp43200"}));
    d.questions.clear();
    w.close();
    EXPECT_EQ(d.questions, QStringList{"Save Label Design Changes?"});
}

// What an object covers on the label, its text as drawn included.
QRect Covered(canvas::Pic &pic, const char *name)
{
    const int i = pic.ObjectIndex(QLatin1String(name));
    // A missing object gives a null rectangle. The label does not contain that, so a field that
    // was never placed fails the first check of the test below.
    return i > 0 ? canvas::DrawnBox(pic.objects()[i - 1], QStringLiteral("Arial")) : QRect();
}

// Fields ticked on a new design do not land on one another, and the call
// sign fits the label: neither cut off by its edge nor over the report block.
TEST(LabelFieldObjects, NewFieldsLandClearOfOneAnotherAndTheCallFits)
{
    struct Case
    {
        qint16 stock;
        QList<int> entries;
    } cases[] = {
        {5261, {CallEntry}},                 // 4 by 1 inches, the report block across it
        {5164, {CallEntry, 3, 4, 5, 6, 10}}, // 4 by 3 1/3 inches
    };
    for (const Case &c : cases) {
        LabelDesigner d;
        d.g.Reports.setAveryLabel(c.stock);
        d.g.MyCall = QStringLiteral("KH6ABC");
        Form32 &w = d.open();
        const QRect label(QPoint(0, 0), w.Pic1->size());
        QStringList placed{"report"};
        // On this stock the block is taken off, and its name leaves the list, as there would be
        // nothing to measure. On 5261 it stays and the Call has to avoid it.
        if (c.stock == 5164) { // the fields without the report block
            d.tick(ReportEntry, false);
            placed.clear();
        }
        for (const int entry : c.entries) {
            d.tick(entry, true);
            // The catalogue is indexed by list entry, so the tick and the object name come from
            // the same number.
            placed << QLatin1String(LabelFieldCatalogue()[size_t(entry)].object);
        }
        // Each box is checked against the label and against those placed before it, so every pair
        // is compared once.
        for (int a = 0; a < placed.size(); ++a) {
            // Held in a variable because constData() points into it; a temporary would be gone
            // before the name is used.
            const QByteArray name = placed[a].toLatin1();
            const QRect box = Covered(d.pic(), name.constData());
            EXPECT_TRUE(label.contains(box)) << c.stock << " " << name.constData();
            for (int b = 0; b < a; ++b) {
                const QByteArray other = placed[b].toLatin1();
                EXPECT_FALSE(box.intersects(Covered(d.pic(), other.constData())))
                    << c.stock << " " << name.constData() << " over " << other.constData();
            }
        }
        // The call as large as the room allows: on the tall label at the
        // width fit, on the narrow one smaller, yet readable.
        const double size = d.pic().GetObjectAttribValue("Call", "FontSize");
        // On the tall label nothing stands in the way, so the size equals the width fit. On the
        // narrow one 8 half points, or 4 points, is the least accepted.
        if (c.stock == 5164)
            EXPECT_EQ(size, w.iFitFontSize);
        else
            EXPECT_GE(size, 8);
    }
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

TEST(LabelPrintCopy, LabelAndItsEnlargedCopyRenderLikeTheReferences)
{
    BlankLabel d;
    Form32 &w = *d.w;
    canvas::Pic &p = d.pic();
    d.g.MyCall = QStringLiteral("W1AW");
    d.tick(CallEntry, true);
    // The call at the width fit and the place of the references.
    p.SetObjectLeft("Call", 61);
    p.SetObjectTop("Call", 46);
    p.SetObjectAttributes("Call", "FontSize=" + QString::number(w.iFitFontSize), 1);
    d.tick(ReportEntry, true);
    d.tick(0, true); // the mailing label: not on the copy
    p.SetObjectLeft("MailingLabel", 50);
    p.SetObjectTop("MailingLabel", 70);
    d.tick(ArrlEntry, true);
    p.SetObjectLeft("ARRL", 340);
    p.SetObjectHeight("ARRL", 80);
    p.AddObject("linp1", 7, 200, 5, 60, 30, "", "PenWidth=2;ForeColor=RGB(0,0,255)");
    p.AddObject(
        "s1", 4, 270, 10, 60, 40, "",
        "FillStyle=4;PenWidth=1;ForeColor=RGB(0,0,0);FillStyle=4;FillColor=RGB( 0, 128, 0)");
    p.AddObject(
        "s2", 6, 270, 55, 60, 35, "",
        "FillStyle=1;PenWidth=2;ForeColor=RGB(255,0,0);FillStyle=1;FillColor=RGB( 255, 255, 0)");
    p.AddObject("bmp1", 7, 150, 60, 40, 30, d.picturePath(80, 60), "");
    p.Redraw();
    const QString data = QStringLiteral(LABEL_TEST_DATA "/");
    // The comparison returns a description of the difference, and an empty text means that the
    // images match.
    EXPECT_EQ(velorin::testing::ReferenceMismatch(p.RenderImage(), data + "label.png"), QString());

    for (const int factor : {2, 3}) {
        w.iFactor = factor;
        w.Pic2->setBackColor(0xFFFFFF);
        // The bitmap has to measure the label times the factor before BuildPrintCopy fills it: 768
        // by 192 at 2 and 1152 by 288 at 3.
        w.Pic2->CreateBitmap(QString(), int(w.canvasPixelsWide()) * factor,
                             int(w.canvasPixelsHigh()) * factor);
        w.BuildPrintCopy();
        EXPECT_EQ(w.Pic2->ObjectIndex("MailingLabel"), 0);
        // Call, report, MailingLabel, ARRL, linp1, s1, s2 and bmp1. The mailing label is left out
        // of the copy but stays on the design.
        EXPECT_EQ(p.ObjectCount(), 8); // the design stays as it was
        w.Pic2->Redraw();
        EXPECT_EQ(velorin::testing::ReferenceMismatch(
                      w.Pic2->RenderImage(), data + QStringLiteral("copy%1.png").arg(factor)),
                  QString());
    }
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

TEST(LabelFieldObjects, EveryEntryPlacesItsObjectAndGetsItBackWhereItWas)
{
    BlankLabel d;
    Form32 &w = *d.w;
    // Without these two pictures the flag and map entries would place nothing.
    d.printing->flag = d.picturePath(30, 20);
    d.printing->map = d.picturePath(300, 200);
    struct Field
    {
        int entry;
        int kind, left, top;
    };
    std::vector<Field> fields;
    for (int entry = 0; entry < LabelFieldObjectCount; ++entry) {
        const LabelField &f = LabelFieldCatalogue()[size_t(entry)];
        // Texts are kind 2, the boxes and the map kind 7, and the flag kind 1.
        int kind = 2;
        if (entry == ReportEntry || entry == MapEntry || entry == ArrlEntry)
            kind = 7;
        else if (entry == FlagEntry)
            kind = 1;
        int left = LabelFieldLeft(entry, 384), top = f.top;
        // The report block is centred on the 384 pixel label, and the Call's top differs from the
        // catalogue, so both are given here.
        if (entry == ReportEntry)
            left = 19;
        if (entry == CallEntry)
            top = 46;
        fields.push_back({entry, kind, left, top});
    }
    // Each field is taken off before the next is ticked. It therefore finds an empty label and
    // lands on its default place, with nothing to move clear of.
    for (const Field &f : fields) {
        d.tick(f.entry, true);
        const QString name = QLatin1String(LabelFieldCatalogue()[size_t(f.entry)].object);
        const int i = d.pic().ObjectIndex(name);
        ASSERT_GT(i, 0) << name.toStdString();
        EXPECT_EQ(d.pic().ObjectKind(i), f.kind) << name.toStdString();
        EXPECT_EQ(d.pic().ObjectLeft(i), f.left) << name.toStdString();
        EXPECT_EQ(d.pic().ObjectTop(i), f.top) << name.toStdString();
        // Moved, then taken off.
        d.pic().SetObjectLeft(name, 3 + f.entry);
        d.pic().SetObjectTop(name, 4 + f.entry);
        d.tick(f.entry, false);
        EXPECT_EQ(d.pic().ObjectIndex(name), 0) << name.toStdString();
    }
    EXPECT_EQ(d.ticked(), QList<int>{});
    EXPECT_TRUE(d.notices.isEmpty());
    // Now all fields stay on together. Their kept places overlap, and each must still return
    // exactly there instead of being moved clear of the others.
    for (const Field &f : fields) {
        d.tick(f.entry, true);
        const QString name = QLatin1String(LabelFieldCatalogue()[size_t(f.entry)].object);
        const int i = d.pic().ObjectIndex(name);
        ASSERT_GT(i, 0) << name.toStdString();
        EXPECT_EQ(d.pic().ObjectLeft(i), 3 + f.entry) << name.toStdString();
        EXPECT_EQ(d.pic().ObjectTop(i), 4 + f.entry) << name.toStdString();
    }
    EXPECT_EQ(d.pic().ObjectCount(), LabelFieldObjectCount);
    // The block was moved like the rest, to 3 and 4 plus its entry number 1.
    EXPECT_EQ(w.ReportLeft, 4);
    EXPECT_EQ(w.ReportTop, 5);
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

// The File menu's commands reach the designer's own procedures by name.
TEST(LabelDesigner, FileMenuCommandsReachTheDesigner)
{
    LabelDesigner d;
    Form32 &w = d.open();
    // The ports offer this window as the only form, under the name Form32, so a command has no
    // other window to go to.
    velorin::testing::TestFileEditPorts p =
        velorin::testing::OneFormPorts(&w, QStringLiteral("Form32"));
    QStringList opened;
    p.on.openWindow = [&opened](const QString &opener) { opened << opener; };
    ASSERT_TRUE(w.windowTitle().contains(QLatin1String("Label Design")));
    const std::pair<int, const char *> cases[] = {
        {57601, "OpenLabelTemplate 1"},
        {57604, "SaveAsQslScript"},
        {57607, "DoPrint"},
        {57603, "SaveQslScript"},
    };
    for (const auto &[id, call] : cases) {
        // Emptied before each command, since the list is compared whole: the command must make
        // this one call and no other.
        d.printing->calls.clear();
        EXPECT_TRUE(RunFileEditCommand(id, p));
        EXPECT_EQ(d.printing->calls, QStringList{QLatin1String(call)}) << id;
    }
    // Print setup goes through the opener, not through the designer, so it is recorded in
    // `opened`.
    RunPrintSetup(p);
    EXPECT_EQ(opened, QStringList{QStringLiteral("OpenReportSettings")});

    // Edit Paste and Edit Undo change the design as Ctrl+V and Ctrl+Z do.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QApplication::clipboard()->setImage(image);
    // The clock is fixed at noon because the picture is named after the second of the day: 12 *
    // 3600 gives bmp43200.
    p.on.now = [] { return QTime(12, 0); };
    p.on.dataFolder = [&d] { return d.folder.path(); };
    w.DesignChanged = false;
    EXPECT_TRUE(RunFileEditCommand(57637, p));
    EXPECT_EQ(d.names().count(QStringLiteral("bmp43200")), 1);
    EXPECT_TRUE(w.DesignChanged);
    // Deleted directly on the canvas, so that Undo has an object to bring back. The flag is reset
    // once more to show that Undo sets it by itself.
    d.pic().DeleteObject(QStringLiteral("bmp43200"));
    w.DesignChanged = false;
    EXPECT_TRUE(RunFileEditCommand(57643, p));
    EXPECT_EQ(d.names().count(QStringLiteral("bmp43200")), 1);
    EXPECT_TRUE(w.DesignChanged);
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

// Every entry of the field list shows whole ("Mailing Label", "City ST Zip"),
// and the list stays clear of the label frame.
TEST(LabelDesigner, FieldListShowsEveryEntryWhole)
{
    LabelDesigner d;
    Form32 &w = d.open();
    QListWidget &list = *w.List1;
    for (int i = 0; i < list.count(); ++i) {
        const QRect shown = list.visualItemRect(list.item(i));
        // The width the entry asks for. It has to fit both the visible part of the list and the
        // entry's own row, or the text would be cut.
        const int needed = list.sizeHintForIndex(list.model()->index(i, 0)).width();
        EXPECT_LE(needed, list.viewport()->width()) << list.item(i)->text().toStdString();
        EXPECT_GE(shown.width(), needed) << list.item(i)->text().toStdString();
    }
    // The list stands to the left of the frame and may not reach past its left edge.
    EXPECT_LE(list.geometry().right(), w.Picture3->geometry().left());
}

} // namespace
} // namespace velorin::designers::labels::testing
