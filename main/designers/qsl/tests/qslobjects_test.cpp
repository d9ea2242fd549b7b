/*
 * Drives a designer window through picker ticks, mouse clicks, keys and tool names, then reads the
 * objects back from its canvas, Pic1. A tick on an entry puts its catalogue object on the card; an
 * untick takes it off and stores its place and look in keptLayouts under the entry number, from
 * where the next tick restores it. Tests that need a field built from its defaults therefore clear
 * that slot first. bIgnoreItemCheck makes the window swallow one tick, so several tests check that
 * it is down again. The last test compares rendered cards with stored pictures.
 */
#include "main/designers/qsl/tests/qsldesignerfixture.h"

#include "main/core/rigwrite.h"
#include "main/designers/common/fillstylepicker.h"
#include "testsupport/imagecompare.h"

#include <QComboBox>
#include <QDir>
#include <QToolBar>

using namespace velorin;
using namespace velorin::designers;
using namespace velorin::designers::qsl;
using namespace velorin::designers::qsl::testing;

namespace {

// The attributes a new report or ARRL box starts with; also used to prove that the font tools
// leave the report box alone.
const QString Box =
    QStringLiteral("PenWidth=2;FillColor=RGB(255,255,255);FillStyle=1;ForeColor=RGB(0,0,0)");

// A designer whose card holds nothing and whose picker ticks nothing.
struct BlankCard : Designer
{
    // The station settings are filled in before open(), and clearDesign() then empties the card
    // the window came up with, so each test places its own fields.
    BlankCard()
    {
        g.MyCounty = QStringLiteral("Hartford");
        g.MyCountry = QStringLiteral("United States");
        g.MyGridSquare = QStringLiteral("FN31pr");
        g.MailMyAddress = QStringLiteral("w1aw@arrl.org");
        g.MyURL = QStringLiteral("www.arrl.org");
        WritableRig(g).sRigModel = QStringLiteral("ic-7300");
        open();
        clearDesign();
    }
    QString picture(int width, int height) { return pictureFile(width, height); }
};

int FittedCallSize(const QString &call)
{
    canvas::Pic measure;
    // setFontName and SetFontName are two methods that differ only in case: the first gets the
    // code 15, as in the Call object's FontName attribute, the second a face name.
    measure.setFontName(QStringLiteral("15"));
    measure.SetFontName(QStringLiteral("Arial"));
    measure.setFontSize(144);
    return int(RoundEven(float(7921 / 15.0) * (144 * 0.8) / measure.GetTextWidth(call)));
}

// Compares a rendering with a stored picture and lets one pixel in 400 be far off, so 528 by 336
// pixels allow 443. A failed size check leaves only this function; the calling test goes on.
void ExpectLikeReference(const QImage &image, const char *name)
{
    const QString reference = QStringLiteral(QSL_TEST_DATA "/") + QLatin1String(name);
    // With the variable set the picture is written first and then compared with itself, so such a
    // run renews the references but proves nothing about the drawing.
    if (qEnvironmentVariableIsSet("VELORIN_WRITE_REFERENCES"))
        image.save(reference);
    // A reference that cannot be read gives a null image of size 0 by 0, which the size check
    // below reports by name.
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), image.size()) << name;
    const auto [worst, far] =
        velorin::testing::ImageDifference(image.convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_LE(far, image.width() * image.height() / 400) << name << " worst " << worst;
}

} // namespace

TEST(QslObjects, EveryEntryAddsItsCatalogueObject)
{
    BlankCard d;
    // Red stays at 0, so each new text field must carry RGB(0,128,255). The call sign keeps its
    // own red all the same.
    d.w->iColorG = 128;
    d.w->iColorB = 255;
    const QString colour = QStringLiteral("ForeColor=RGB(0,128,255);FontBold=0]");
    // An object reads as type, left, top, width, height, text in quotes and attributes in
    // brackets. The helper fills in what the plain text fields share: type 2, 209 by 23, font 1
    // and the colour set above.
    const auto text = [&](int left, int top, const char *t, int size) {
        return QStringLiteral("2 %1 %2 209 23 \"%3\" [FontName=1;FontSize=%4;")
                   .arg(left)
                   .arg(top)
                   .arg(QLatin1String(t))
                   .arg(size) +
               colour;
    };
    // Entries 17 and 18 need picture files and 22 to 24 are switches that add no object; they have
    // tests of their own. Nothing is unticked in the loop, so the fields pile up on one card, some
    // at the same place.
    const std::pair<int, QString> table[] = {
        {0, QStringLiteral("2 61 26 80 23 \"W1AW\" [FontName=15;FontSize=%1;ForeColor=RGB(255,0,0);"
                           "FillStyle=1;FontBold=0]")
                .arg(FittedCallSize(QStringLiteral("W1AW")))},
        {1, text(300, 200, "Hiram Percy Maxim", 16)},
        {2, text(300, 220, "225 Main Street", 16)},
        {3, text(300, 240, "Box 1", 16)},
        {4, text(300, 260, "Newington, CT 06111", 16)},
        {5, text(64, 25, "Hartford", 20)},
        {6, text(64, 25, "Hartford, CT", 20)},
        {7, text(264, 25, "United States", 20)},
        {8, text(50, 310, "Grid Square: FN31pr", 10)},
        {9, QStringLiteral("7 70 200 200 100 \"\" [") + Box + QLatin1Char(']')},
        {10, text(50, 290, "Email: w1aw@arrl.org", 10)},
        {11, text(50, 300, "URL: www.arrl.org", 10)},
        {12, text(50, 260, "Rig: Rig goes here", 10)},
        {13, text(50, 250, "Power: Power goes here", 10)},
        {14, text(50, 270, "Antenna: Antenna goes here", 10)},
        {15, text(50, 280, "Amplifier: Amplifier goes here", 10)},
        {16, text(50, 240, "QSL Note from log goes here", 10)},
        {19, QStringLiteral("7 40 250 40 100 \"\" [") + Box + QLatin1Char(']')},
        {20, text(50, 5, "QSL manager", 12)},
        {21, text(50, 5, "Rig: IC-7300", 12)},
    };
    for (const auto &[entry, expected] : table) {
        d.tick(entry, true);
        const QString name = QLatin1String(QslFieldCatalogue()[size_t(entry)].object);
        EXPECT_EQ(d.object(name), expected) << entry;
        EXPECT_TRUE(d.w->bDesignChanged);
        // A second add of a field on the card changes nothing.
        const int count = d.pic().ObjectCount();
        // The direct call goes round the picker, so AddFieldObject itself must notice that the
        // object is already there.
        d.w->AddFieldObject(entry);
        EXPECT_EQ(d.pic().ObjectCount(), count);
    }
    EXPECT_EQ(QPoint(d.w->lReportLeft, d.w->lReportTop), QPoint(70, 200));

    // The font box names the face of new fields; a name not in the table gives Arial.
    QComboBox *font = d.bar().combo(QStringLiteral("miFont"));
    d.tick(1, false);
    // Without clearing the slot the tick would bring back the old attributes, font included, and
    // the font box would have no say.
    d.w->keptLayouts[1] = {};
    font->setEditText(QStringLiteral("Times New Roman"));
    d.tick(1, true);
    EXPECT_EQ(d.pic().GetObjectAttribString("Name", "FontName"), QStringLiteral("13"));
    d.tick(2, false);
    d.w->keptLayouts[2] = {};
    font->setEditText(QStringLiteral("Comic Neue"));
    d.tick(2, true);
    EXPECT_EQ(d.pic().GetObjectAttribString("Adr1", "FontName"), QStringLiteral("1"));
}

TEST(QslObjects, RemovedFieldsComeBackAsTheyWere)
{
    Designer d;
    Form28 &w = d.open();
    w.Pic1->SetObjectLeft("Name", 123);
    w.Pic1->SetObjectAttributes("Name", "FontBold=1", 1);
    const QString name = d.object("Name");
    d.tick(1, false);
    // Object indexes start at 1; 0 means the name is not on the canvas.
    EXPECT_EQ(w.Pic1->ObjectIndex("Name"), 0);
    EXPECT_TRUE(w.bJustCut);
    EXPECT_FALSE(w.FontsBand->isVisible());
    EXPECT_EQ(w.keptLayouts[1].left, 123);
    d.tick(1, true);
    EXPECT_EQ(d.object("Name"), name);

    // Ctrl+Z brings the last removal back once; the picker stays as it was.
    d.tick(3, false);
    int z = 'Z';
    w.Form_KeyUp(z, 2);
    EXPECT_GT(w.Pic1->ObjectIndex("Adr2"), 0);
    EXPECT_FALSE(w.List1->isTicked(3));
    // Taken off on the canvas directly, not through the picker. If the second Ctrl+Z still held
    // the earlier removal, the field would come back here.
    w.Pic1->DeleteObject("Adr2");
    z = 'Z';
    w.Form_KeyUp(z, 2);
    EXPECT_EQ(w.Pic1->ObjectIndex("Adr2"), 0);

    // Call comes back with its place and look, 209 by 23, not fitted again.
    w.Pic1->SetObjectTop("Call", 40);
    const QString call = w.Pic1->ObjectAttributes(w.Pic1->ObjectIndex("Call"));
    d.tick(0, false);
    // A marker value: a new fit would overwrite the 50, so finding it unchanged proves the fit did
    // not run.
    w.iFitFontSize = 50;
    d.tick(0, true);
    EXPECT_EQ(d.object("Call"), QStringLiteral("2 61 40 209 23 \"W1AW\" [%1]").arg(call));
    EXPECT_EQ(w.iFitFontSize, 50);
    EXPECT_FALSE(w.Pic1->Changed());

    // The boxes keep their size as well; the report's place goes to 0 while it is off.
    w.Pic1->SizeObject("report", 150, 60);
    w.Pic1->SetObjectTop("report", 230);
    d.tick(9, false);
    EXPECT_EQ(QPoint(w.lReportLeft, w.lReportTop), QPoint(0, 0));
    EXPECT_FALSE(d.enabled("tbQSLFill"));
    d.tick(9, true);
    // The first five parts are type, left, top, width and height, which leaves text and attributes
    // out of the comparison.
    EXPECT_EQ(d.object("report").section(QLatin1Char(' '), 0, 4),
              QStringLiteral("7 70 230 150 60"));
    EXPECT_EQ(QPoint(w.lReportLeft, w.lReportTop), QPoint(70, 230));
    d.tick(19, true);
    w.Pic1->SizeObject("ARRL", 60, 120);
    d.tick(19, false);
    d.tick(19, true);
    EXPECT_EQ(d.object("ARRL").section(QLatin1Char(' '), 0, 4), QStringLiteral("7 40 250 60 120"));
}

// The operator's road: the mouse on an entry's check box, the space bar on
// the highlighted entry. Each text field goes and comes back where and as it
// stood, the font band hides, and the next tick is the operator's own.
TEST(QslObjects, ATextFieldUntickedByTheOperatorComesBackWhereItStood)
{
    BlankCard d;
    Form28 &w = *d.w;
    w.show();
    // The window must be exposed and active, or the key presses below would not reach the list.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    const auto clickBox = [&w](int row, Qt::MouseButton button = Qt::LeftButton) {
        designers::testing::ClickEntryBox(*w.List1, row, button);
    };
    // The space bar acts on the highlighted entry of the focused list, so focus and row are set
    // first.
    const auto spaceBar = [&w](int row) {
        w.List1->setFocus();
        w.List1->setCurrentRow(row);
        QTest::keyClick(w.List1, Qt::Key_Space);
    };
    // All text fields, by mouse and space bar in turn. Call comes first and is back on the card
    // after its round, which the later rounds need when they select it.
    const struct
    {
        int entry;
        bool bySpace;
    } cases[] = {{0, false},  {1, true},  {2, false},  {3, true},  {4, false},  {5, true},
                 {6, false},  {7, true},  {8, false},  {10, true}, {11, false}, {12, true},
                 {13, false}, {14, true}, {15, false}, {16, true}, {20, false}, {21, true}};
    for (const auto &c : cases) {
        const QslField &field = QslFieldCatalogue()[size_t(c.entry)];
        const QString name = QLatin1String(field.object);
        SCOPED_TRACE(name.toStdString());
        // The first tick is by mouse in each round; bySpace decides only how the field is taken
        // off and put back.
        clickBox(c.entry);
        ASSERT_TRUE(w.List1->isTicked(c.entry));
        ASSERT_GT(w.Pic1->ObjectIndex(name), 0);
        // Each entry gets a place of its own, such as 82, 38 for entry 5, so a layout stored under
        // the wrong entry would show.
        w.Pic1->SetObjectLeft(name, 77 + c.entry);
        w.Pic1->SetObjectTop(name, 33 + c.entry);
        w.Pic1->SetObjectAttributes(name, QStringLiteral("FontBold=1"), 1);
        const QString look = w.Pic1->ObjectAttributes(w.Pic1->ObjectIndex(name));
        w.Pic1->SelectObject(QStringLiteral("Call"));
        // Shown by hand, so that the check for a hidden band after the untick can fail.
        w.FontsBand->setVisible(true);
        // Another button on the box ticks nothing.
        for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
            clickBox(c.entry, other);
            // An open pop-up would catch the clicks that follow, so it is closed before going on.
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            ASSERT_TRUE(w.List1->isTicked(c.entry));
        }
        if (c.bySpace)
            spaceBar(c.entry);
        else
            clickBox(c.entry);
        EXPECT_FALSE(w.List1->isTicked(c.entry));
        EXPECT_EQ(w.Pic1->ObjectIndex(name), 0);
        EXPECT_FALSE(w.FontsBand->isVisible());
        EXPECT_TRUE(w.bJustCut);
        EXPECT_EQ(w.keptLayouts[size_t(c.entry)].left, 77 + c.entry);
        EXPECT_EQ(w.keptLayouts[size_t(c.entry)].top, 33 + c.entry);
        if (c.bySpace)
            spaceBar(c.entry);
        else
            clickBox(c.entry);
        EXPECT_TRUE(w.List1->isTicked(c.entry));
        const int back = w.Pic1->ObjectIndex(name);
        ASSERT_GT(back, 0);
        EXPECT_EQ(w.Pic1->ObjectLeft(back), 77 + c.entry);
        EXPECT_EQ(w.Pic1->ObjectTop(back), 33 + c.entry);
        EXPECT_EQ(w.Pic1->ObjectAttributes(back), look);
    }

    // Deleted with the Delete key while ticked: the entry unticks, and the
    // operator's next tick places the field again.
    clickBox(21);
    ASSERT_FALSE(w.List1->isTicked(21));
    clickBox(21);
    ASSERT_GT(w.Pic1->ObjectIndex(QStringLiteral("RigPwr")), 0);
    w.Pic1->SelectObject(QStringLiteral("RigPwr"));
    w.Pic1->setFocus();
    QTest::keyClick(w.Pic1->viewport(), Qt::Key_Delete);
    EXPECT_EQ(w.Pic1->ObjectIndex(QStringLiteral("RigPwr")), 0);
    EXPECT_FALSE(w.List1->isTicked(21));
    // The Delete key made the program untick the entry. A guard still up here would swallow the
    // operator's next click on it.
    EXPECT_FALSE(w.bIgnoreItemCheck);
    clickBox(21);
    EXPECT_GT(w.Pic1->ObjectIndex(QStringLiteral("RigPwr")), 0);
    // Ctrl+Z brings back the one removal, and only once.
    clickBox(2);
    ASSERT_EQ(w.Pic1->ObjectIndex(QStringLiteral("Adr1")), 0);
    QTest::keyClick(w.List1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_GT(w.Pic1->ObjectIndex(QStringLiteral("Adr1")), 0);
    EXPECT_FALSE(w.List1->isTicked(2));
    w.Pic1->DeleteObject(QStringLiteral("Adr1"));
    QTest::keyClick(w.List1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.Pic1->ObjectIndex(QStringLiteral("Adr1")), 0);
}

TEST(QslObjects, ThePickersOwnTicksAndSwitches)
{
    Designer d;
    Form28 &w = d.open();
    w.bDesignChanged = false;
    d.tool("tbCircle");
    // A tick the program makes is swallowed once, but the select tool comes back.
    w.bIgnoreItemCheck = true;
    // The entry is now ticked in the list although its object was never placed.
    w.List1->setTicked(10, true);
    EXPECT_EQ(w.Pic1->ObjectIndex("Email"), 0);
    EXPECT_FALSE(w.bIgnoreItemCheck);
    EXPECT_FALSE(w.bDesignChanged);
    EXPECT_FALSE(w.bCircleTool);
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    // The operator's own untick raises no second ItemCheck, so it leaves no
    // guard behind that would swallow the next tick (a space-bar tick is
    // followed by no click).
    w.List1->setTicked(1, false);
    EXPECT_FALSE(w.bIgnoreItemCheck);
    w.List1_Click();
    // Entry 10 is still ticked from the swallowed tick, so it is unticked first; only then is the
    // next tick a change that places the field.
    d.tick(10, false);
    d.tick(10, true);
    EXPECT_GT(w.Pic1->ObjectIndex("Email"), 0);

    // Entries 22 to 24 only set flags, so the object count must stay the same to the end. Entry 24
    // works the other way round: ticked means bTrimGuidesOff is false.
    const int objects = w.Pic1->ObjectCount();
    d.tick(22, true);
    d.tick(23, true);
    EXPECT_TRUE(w.bRemoveLines);
    EXPECT_TRUE(w.bRemoveHeaders);
    d.tick(24, true);
    EXPECT_FALSE(w.bTrimGuidesOff);
    d.tick(24, false);
    EXPECT_TRUE(w.bTrimGuidesOff);
    EXPECT_EQ(w.Pic1->ObjectCount(), objects);
    EXPECT_TRUE(w.bDesignChanged);
}

TEST(QslObjects, RemoveMeAndDeleteSelection)
{
    Designer d;
    Form28 &w = d.open();
    d.tick(10, true);
    d.tick(21, true);
    // Differs from the report box only in its capital R. Both can stand on the canvas together,
    // and RemoveMe must tell them apart.
    w.Pic1->AddObject("Report", 4, 5, 5, 5, 5, "", "");
    w.Pic1->AddObject("Trim Guide", 4, 5, 5, 5, 5, "", "");
    w.Pic1->AddObject("Background", 1, 0, 0, 528, 336, "", "");
    // Removal by name unticks the entry and keeps the layout just as the operator's untick does:
    // 50 is the default left of Email.
    w.RemoveMe(QStringLiteral("Email"));
    EXPECT_FALSE(w.List1->isTicked(10));
    EXPECT_EQ(w.keptLayouts[10].left, 50);
    w.RemoveMe(QStringLiteral("RigPwr"));
    EXPECT_FALSE(w.List1->isTicked(21));
    EXPECT_FALSE(w.bIgnoreItemCheck); // the nested untick used it up
    // The trim guide is switched off by its flag, while its object stays on the canvas.
    w.RemoveMe(QStringLiteral("Trim Guide"));
    EXPECT_TRUE(w.bTrimGuidesOff);
    EXPECT_GT(w.Pic1->ObjectIndex("Trim Guide"), 0);
    w.RemoveMe(QStringLiteral("Report")); // not the report box's name
    EXPECT_EQ(w.Pic1->ObjectIndex("Report"), 0);
    EXPECT_GT(w.Pic1->ObjectIndex("report"), 0);
    w.RemoveMe(QStringLiteral("report"));
    EXPECT_FALSE(w.List1->isTicked(9));

    w.Pic1->SelectObject(QStringLiteral("Background"));
    // Lowered first, so that the flag tells the two calls apart: the refused removal of the
    // background leaves it down, while the call with nothing selected raises it.
    w.bJustCut = false;
    w.DeleteSelection();
    EXPECT_GT(w.Pic1->ObjectIndex("Background"), 0);
    EXPECT_FALSE(w.bJustCut);
    EXPECT_TRUE(w.Pic1->SelectedObject().isEmpty());
    d.tool("tbCircle");
    w.DeleteSelection(); // nothing selected, no area
    EXPECT_TRUE(w.bJustCut);
    EXPECT_FALSE(w.bCircleTool);
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    // miCut runs the same.
    w.Pic1->SelectObject(QStringLiteral("Csz"));
    d.tool("miCut");
    EXPECT_FALSE(w.List1->isTicked(4));
}

TEST(QslObjects, FlagAndMapPictures)
{
    BlankCard d;
    d.printing->flag = d.picture(40, 20);
    d.tick(18, true);
    EXPECT_EQ(d.object("Flag"), QStringLiteral("1 21 50 40 20 \"%1\" []").arg(d.printing->flag));
    // A map too large for 508 by 316 is shrunk with its proportions kept: 1000 by 500 times 0.508
    // gives 508 by 254, and 200 by 400 times 0.79 gives 158 by 316. The 400 by 200 picture fits
    // and keeps its size.
    const struct
    {
        int w, h;
        QSize placed;
    } maps[] = {{400, 200, {400, 200}}, {1000, 500, {508, 254}}, {200, 400, {158, 316}}};
    for (const auto &m : maps) {
        d.printing->map = d.picture(m.w, m.h);
        d.tick(17, true);
        EXPECT_EQ(d.object("Map").section(QLatin1Char(' '), 0, 4),
                  QStringLiteral("7 10 10 %1 %2").arg(m.placed.width()).arg(m.placed.height()))
            << m.w << "x" << m.h;
        EXPECT_EQ(QSize(d.w->lMapWidth, d.w->lMapHeight), m.placed);
        d.w->Pic1->Redraw();
        // The map starts at 10, 10, so this point lies just inside it and shows the picture's own
        // colour.
        EXPECT_EQ(d.pic().RenderImage().pixelColor(12, 12), QColor(Qt::darkGreen));
        d.w->Pic1->DeleteObject("Map");
        // With a kept layout the next round would get the old size back instead of one worked out
        // from its own picture.
        d.w->keptLayouts[17] = {};
        // The object is already gone, so the guard makes the window ignore the untick that only
        // clears the check box for the next round.
        d.w->bIgnoreItemCheck = true;
        d.w->List1->setTicked(17, false);
    }
    // A moved map comes back at its kept place and shown size.
    d.tick(17, true);
    d.w->Pic1->SetObjectLeft("Map", 30);
    d.tick(17, false);
    d.tick(17, true);
    EXPECT_EQ(d.object("Map").section(QLatin1Char(' '), 0, 4), QStringLiteral("7 30 10 158 316"));

    // No flag picture for the call: said, no object, the entry stays ticked.
    BlankCard none;
    none.tick(18, true);
    EXPECT_EQ(none.notices, QStringList{"Flag file not found."});
    EXPECT_EQ(none.pic().ObjectCount(), 0);
    EXPECT_TRUE(none.w->List1->isTicked(18));
    // A map whose picture cannot be read still gets its box, without a word.
    for (const QString &map : {QString(), none.folder.file(QStringLiteral("nowhere.png"))}) {
        none.printing->map = map;
        none.notices.clear();
        none.tick(17, true);
        EXPECT_EQ(none.object("Map"), QStringLiteral("7 10 10 100 100 \"%1\" []").arg(map));
        EXPECT_TRUE(none.notices.isEmpty()) << none.notices.join('|').toStdString();
        none.tick(17, false);
    }
    // Selected with the mouse, moved and taken off, it comes back where it was.
    none.tick(17, true);
    // The point lies inside the map's box, which spans 10 to 110 both ways.
    none.click({60, 60});
    EXPECT_EQ(none.w->Pic1->SelectedObject(), QStringLiteral("Map"));
    none.w->Pic1->SetObjectLeft("Map", 40);
    none.tick(17, false);
    none.tick(17, true);
    EXPECT_EQ(none.object("Map").section(QLatin1Char(' '), 0, 4),
              QStringLiteral("7 40 10 100 100"));
}

TEST(QslObjects, FontsOfTheSelectedText)
{
    Designer d;
    Form28 &w = d.open();
    QComboBox *font = d.bar().combo(QStringLiteral("miFont"));
    QComboBox *size = d.bar().combo(QStringLiteral("miFontSize"));
    EXPECT_EQ(size->itemText(0), QStringLiteral(" 6"));
    EXPECT_EQ(size->itemText(size->count() - 1), QStringLiteral(" 144"));
    d.click({310, 205}); // Name
    EXPECT_TRUE(w.FontsBand->isVisible());
    EXPECT_EQ(font->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(size->currentText(), QStringLiteral(" 8"));
    EXPECT_EQ(font->count(), 13);
    w.UpdateFont(QStringLiteral("Courier New"));
    EXPECT_EQ(w.Pic1->GetObjectAttribString("Name", "FontName"), QStringLiteral("3"));
    // The size box shows half the stored FontSize: a new Name field has 16 and shows 8, and 11 is
    // stored as 22. The result keeps a leading blank, and an empty choice stores 0.
    w.UpdateSize(QStringLiteral(" 11"));
    EXPECT_EQ(w.Pic1->GetObjectAttribString("Name", "FontSize"), QStringLiteral(" 22"));
    w.UpdateSize(QString());
    EXPECT_EQ(w.Pic1->GetObjectAttribString("Name", "FontSize"), QStringLiteral(" 0"));
    // The style buttons follow themselves, not the object.
    d.bar().setChecked(QStringLiteral("miBold"), true);
    d.tool("miBold");
    EXPECT_EQ(w.Pic1->GetObjectAttribString("Name", "FontBold"), QStringLiteral("0"));
    EXPECT_FALSE(d.checked("miBold"));
    d.tool("miItalic");
    d.tool("miUnderline");
    d.tool("miStrikethrough");
    for (const char *key : {"FontItalic", "FontUnderline", "FontStrikeout"})
        EXPECT_EQ(w.Pic1->GetObjectAttribString("Name", QLatin1String(key)), QStringLiteral("1"));
    // A change of either box applies both.
    font->setEditText(QStringLiteral("Times New Roman"));
    size->setEditText(QStringLiteral("11"));
    w.DesignerComboChange(QStringLiteral("miFontSize"));
    EXPECT_EQ(w.Pic1->GetObjectAttribString("Name", "FontName"), QStringLiteral("13"));
    EXPECT_EQ(w.Pic1->GetObjectAttribString("Name", "FontSize"), QStringLiteral(" 22"));

    // The call sign's face is the designer's own; the printer's fonts are offered.
    d.click({70, 30});
    EXPECT_EQ(w.Pic1->SelectedObject(), QStringLiteral("Call"));
    EXPECT_EQ(font->count(), w.Combo1->count());
    const QString call = w.Pic1->ObjectAttributes(w.Pic1->ObjectIndex("Call"));
    w.UpdateFont(QStringLiteral("Courier New"));
    // The chosen face goes to sCurrentFont alone; the Call object's attributes stay untouched.
    EXPECT_EQ(w.sCurrentFont, QStringLiteral("Courier New"));
    EXPECT_EQ(w.Pic1->ObjectAttributes(w.Pic1->ObjectIndex("Call")), call);

    // Nothing selected, or not a text: nothing changes.
    w.Pic1->SelectObject(QString());
    w.UpdateSize(QStringLiteral("30"));
    w.Pic1->SelectObject(QStringLiteral("report"));
    w.UpdateSize(QStringLiteral("30"));
    EXPECT_EQ(w.Pic1->ObjectAttributes(w.Pic1->ObjectIndex("report")), Box);

    // A field's text fitted in width.
    w.SetFieldText(QStringLiteral("Adr1"), QStringLiteral("1 Longer Street Name"));
    EXPECT_EQ(w.Pic1->ObjectText(w.Pic1->ObjectIndex("Adr1")),
              QStringLiteral("1 Longer Street Name"));
    EXPECT_GT(w.Pic1->ObjectWidth(w.Pic1->ObjectIndex("Adr1")), 100);
}

TEST(QslObjects, BadInputLeavesAttributesAndLayouts)
{
    BlankCard d;
    // Colours without "(" and above 255, unknown font codes: drawn, kept as they are.
    d.pic().AddObject("t1", 2, 10, 10, 100, 20, "odd", "FontName=99;ForeColor=255;FontSize=12");
    // Negative sizes, a fill style of 9 and a colour text that breaks off after the bracket must
    // all get through Redraw and RenderImage.
    d.pic().AddObject("s1", 4, 10, 40, -60, -30, "",
                      "ForeColor=RGB(300,0,-5);FillStyle=9;FillColor=RGB(");
    d.pic().Redraw();
    (void)d.pic().RenderImage();
    d.tool("tbQSLFill");
    // The point is inside t1, which spans 10 to 110 across and 10 to 30 down. The fill tool must
    // leave a text object's attributes alone; t1 is object 1, as the card was empty.
    d.click({50, 15});
    EXPECT_EQ(d.pic().ObjectAttributes(1), QStringLiteral("FontName=99;ForeColor=255;FontSize=12"));
    d.w->Pic1->SelectObject(QStringLiteral("t1"));
    d.tool("tbQSLFontColor");
    EXPECT_EQ(d.pic().ObjectAttributes(1), QStringLiteral("FontName=99;ForeColor=255;FontSize=12"));
    // A kept place beyond 16 bits: no object, the layout kept.
    d.w->keptLayouts[1] = {QStringLiteral("FontName=1;FontSize=16"), 40000, 20, 0, 0};
    d.tick(1, true);
    EXPECT_EQ(d.pic().ObjectIndex("Name"), 0);
    EXPECT_EQ(d.w->keptLayouts[1].left, 40000);
    // Removing a field that is not on the card keeps its layout.
    d.w->keptLayouts[10] = {QStringLiteral("FontName=1"), 7, 8, 0, 0};
    d.w->RemoveFieldObject(10);
    EXPECT_EQ(d.w->keptLayouts[10].left, 7);
    // An empty call sign: the fit is skipped.
    d.g.MyCall.clear();
    // A marker again: a fit that ran would replace it. The Call object is still placed, only
    // without a fitted size.
    d.w->iFitFontSize = 144;
    d.tick(0, true);
    EXPECT_EQ(d.w->iFitFontSize, 144);
    EXPECT_GT(d.pic().ObjectIndex("Call"), 0);
}

TEST(QslObjects, CardAndItsEnlargedCopyRenderLikeTheReferences)
{
    BlankCard d;
    Form28 &w = *d.w;
    canvas::Pic &p = d.pic();
    d.tick(0, true);
    d.tick(1, true);
    d.tick(9, true);
    d.tick(19, true);
    d.tick(8, true);
    p.AddObject("linp1", 7, 300, 30, 100, 60, "", "PenWidth=2;ForeColor=RGB(0,0,255)");
    // FillStyle stands twice with the same value in these strings, so the picture does not depend
    // on which one is read. The blanks inside RGB( ) must not matter either.
    p.AddObject(
        "s1", 4, 300, 100, 90, 60, "",
        "FillStyle=1;PenWidth=2;ForeColor=RGB(255,0,0);FillStyle=1;FillColor=RGB( 255, 255, 0)");
    p.AddObject(
        "s2", 4, 400, 100, 90, 60, "",
        "FillStyle=4;PenWidth=1;ForeColor=RGB(0,0,0);FillStyle=4;FillColor=RGB( 0, 128, 0)");
    p.AddObject(
        "s3", 5, 300, 180, 80, 80, "",
        "FillStyle=2;PenWidth=2;ForeColor=RGB(128,0,128);FillStyle=2;FillColor=RGB( 128, 0, 128)");
    p.AddObject(
        "s4", 6, 400, 180, 110, 70, "",
        "FillStyle=3;PenWidth=2;ForeColor=RGB(0,0,128);FillStyle=3;FillColor=RGB( 0, 0, 255)");
    // Drawn on the card itself, but the capture for the enlarged copy must leave it out, as the
    // index of 0 on Pic2 shows below.
    p.AddObject("Msg", 2, 300, 290, 209, 23, "not on the copy",
                "FontName=1;FontSize=10;ForeColor=RGB(0,0,0)");
    p.AddObject("bmp1", 7, 150, 120, 40, 30, d.picture(80, 60), "");
    p.Redraw();
    ExpectLikeReference(p.RenderImage(), "card.png");

    for (const int factor : {2, 3}) {
        w.iFactor = factor;
        w.Pic2->setBackColor(0xFFFFFF);
        // The card's size is cut to whole pixels before it is multiplied, so the copies are exact
        // multiples of one size. The bitmap is made before the capture, which puts the card's
        // objects on Pic2.
        w.Pic2->CreateBitmap(QString(), int(w.cardPixelsWide()) * factor,
                             int(w.cardPixelsHigh()) * factor);
        w.CaptureObjectAttributes();
        EXPECT_EQ(w.Pic2->ObjectIndex("Msg"), 0);
        w.Pic2->Redraw();
        ExpectLikeReference(w.Pic2->RenderImage(), factor == 2 ? "copy2.png" : "copy3.png");
    }
}
