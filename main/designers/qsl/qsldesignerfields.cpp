/*
 * Puts the card's fields on the canvas, takes them off again and keeps their fonts and sizes
 * fitting. Adding goes through AddFieldObject, which picks a method by the entry's number in the
 * field list; removing goes by entry through RemoveFieldObject or by object name through RemoveMe.
 * Both sides share keptLayouts, one slot per entry, so that a field ticked again can return to its
 * former place. The map also shares lMapWidth and lMapHeight, and the report box lReportLeft and
 * lReportTop. The remaining methods pass grid, background and print copy on to the common designer
 * code with this card's measures.
 */
#include "main/designers/qsl/qsldesigner.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/designers/common/arrlemblem.h"
#include "main/designers/common/cardbackground.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/fillstylepicker.h"
#include "main/designers/common/ownerdrawn.h"
#include "main/designers/common/printcopy.h"
#include "main/designers/common/selectioncommands.h"
#include "main/designers/qsl/qslcardprinting.h"

#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QToolBar>

namespace velorin::designers::qsl {

namespace {

const QString Fonts = QStringLiteral("Fonts");

// The side of the box of a map whose picture cannot be read, in canvas pixels.
constexpr int MissingMapSide = 100;

// The names RemoveMe hands to the fields' own removals.
const QStringList RemovableFields = {"Call", "Name", "Adr1",   "Adr2", "Csz",    "Country", "Rig",
                                     "Grid", "Ant",  "Amp",    "Pwr",  "URL",    "Email",   "Msg",
                                     "Flag", "Map",  "RigPwr", "Mgr",  "County", "CountyST"};

} // namespace

// Starts from the sample texts and lays the station's own data over them. The assignment through
// the OwnerTexts base replaces just that part of the result, so the per-contact samples survive.
FieldSources Form28::fieldSources() const
{
    FieldSources s = placeholders;
    s.myCall = m_g.MyCall;
    static_cast<OwnerTexts &>(s) = OwnerTextsOf(m_g);
    s.rigModel = m_g.Rig().sRigModel;
    return s;
}

// --- Adding fields ---------------------------------------------------------------------------

void Form28::AddFieldObject(int entry)
{
    // Entries with a drawing of their own are named here, and the others are plain text fields.
    // The range test in the default branch matters because addTextField uses the entry as an index
    // without checking it; a number outside the range adds nothing.
    switch (entry) {
    case 0:
        addCallField();
        break;
    case ReportEntry:
        AddReportObject();
        break;
    case 17:
        addMapField();
        break;
    case 18:
        addFlagField();
        break;
    case ArrlEntry:
        AddArrlObject();
        break;
    default:
        if (entry > 0 && entry < FieldObjectCount)
            addTextField(entry);
        break;
    }
}

void Form28::addTextField(int entry)
{
    const QslField &field = QslFieldCatalogue()[size_t(entry)];
    const QString name = QLatin1String(field.object);
    if (!startField(name))
        return;
    const QString text = FieldText(entry, fieldSources());
    // A field that was on the card before comes back with its kept layout, and the method ends
    // here. The default place, size and font below serve only a field with none.
    if (addKeptText(name, text, keptLayouts[size_t(entry)]))
        return;
    const QString code =
        canvas::FontCodeFromName(ActiveBar1->combo(QStringLiteral("miFont"))->currentText());
    Pic1->AddObject(name, 2, DefaultLeft(entry, cardPixelsWide()), field.top, 209, 23, text,
                    DefaultTextAttributes(code, field.fontSize, iColorR, iColorG, iColorB));
}

void Form28::addCallField()
{
    const QString name = QStringLiteral("Call");
    if (!startField(name))
        return;
    if (!addKeptText(name, m_g.MyCall, keptLayouts[0])) {
        // The call sign spans 80 % of the card: its width grows with the size.
        Pic1->setFontName(QStringLiteral("15"));
        Pic1->setFontBold(false);
        Pic1->setFontSize(iFitFontSize);
        const int width = Pic1->GetTextWidth(m_g.MyCall);
        // The width was measured at the current iFitFontSize and is scaled in proportion. On a
        // card 528 pixels wide, a call sign 88 pixels wide at size 20 gives 528 * 16 / 88 = 96, at
        // which it takes about 422 pixels.
        const float card = float(cardPixelsWide());
        // An empty call sign has no width to divide by, so the size stays as it was. It also stays
        // when the result does not fit the 16-bit field or rounds to 0.
        if (width > 0) {
            const double fitted = card * (iFitFontSize * 0.8) / width;
            if (FitsShortValue(fitted) && RoundEven(fitted) > 0)
                iFitFontSize = qint16(RoundEven(fitted));
        }
        Pic1->AddObject(name, 2, 61, 26, 80, 23, m_g.MyCall, DefaultCallAttributes(iFitFontSize));
    }
    Pic1->setChanged(false);
    if (bSelectionMade) {
        Pic1->SelectObject(name);
        ShowCallFontBar();
    }
    // Line and fill tools have no use for a text object, so they are disabled once the call sign
    // is placed.
    for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
        ActiveBar1->setEnabled(QLatin1String(id), false);
    ActiveBar1->RecalcLayout();
}

void Form28::addFlagField()
{
    const QString name = QStringLiteral("Flag");
    if (!startField(name))
        return;
    const QString path = m_printing->GetFlagPicture(*this, m_g.MyCall);
    // Unlike the map, a flag that cannot be read gets no box: the user is told and the card stays
    // without it.
    if (path.isEmpty() || !Pic1->LoadBitmap(path, name)) {
        notice(QStringLiteral("Flag file not found."), QMessageBox::Information);
        return;
    }
    const QSize size = Pic1->bitmap(name).size();
    const KeptFieldLayout &kept = keptLayouts[18];
    // A left below 1 means that no place was kept, and the flag goes to 21, 50. In both cases its
    // size comes from the picture and not from the kept layout.
    if (kept.left < 1)
        Pic1->AddObject(name, 1, 21, 50, size.width(), size.height(), path, QString());
    else
        Pic1->AddObject(name, 1, kept.left, kept.top, size.width(), size.height(), path, QString());
}

void Form28::addMapField()
{
    const QString name = QStringLiteral("Map");
    if (!startField(name))
        return;
    const QString path = m_printing->GetMapPicture(*this, m_g.MyCall);
    const bool loaded = !path.isEmpty() && Pic1->LoadBitmap(path, name);
    const double w = Pic1->bitmap(name).width(), h = Pic1->bitmap(name).height();
    const KeptFieldLayout &kept = keptLayouts[17];
    // A map that cannot be read still takes its place on the card, as a box
    // that can be selected and moved; the picture shows once its file is there.
    double width = MissingMapSide, height = MissingMapSide;
    // This case has to come first: without a bitmap, the width and height read above give no
    // usable ratio for the branches below. A map with a kept place takes the last map size, the
    // others the 100 pixel square.
    if (!loaded) {
        if (kept.left != 0) {
            width = lMapWidth;
            height = lMapHeight;
        }
    } else if (h / w > 1) {
        // A map taller than wide is led by its height, and the width follows in proportion. The
        // canvas is measured in twips, so the picture's pixels are converted for the comparison. A
        // 300 by 600 map on a card 336 pixels high becomes 316 high and 158 wide.
        if (kept.left != 0)
            height = lMapHeight;
        else if (m_geometry.canvas.height() >= h * m_tppY)
            height = h;
        else
            height = cardPixelsHigh() - 20;
        width = height / h * w;
    } else {
        // A wide or square map is led by its width. An 800 by 400 map on a card 528 pixels wide
        // becomes 508 by 254.
        if (kept.left != 0)
            width = lMapWidth;
        else if (m_geometry.canvas.width() >= w * m_tppX)
            width = w;
        else
            width = cardPixelsWide() - 20;
        height = width / w * h;
    }
    const int nw = int(RoundEven(width)), nh = int(RoundEven(height));
    if (loaded)
        Pic1->ResizeBitmap(name, nw, nh);
    // A first placement records its size in lMapWidth and lMapHeight. A map with a kept place is
    // added at the size already recorded there, which mapShown also updates.
    if (kept.left < 1) {
        Pic1->AddObject(name, 7, 10, 10, nw, nh, path, QString());
        lMapWidth = nw;
        lMapHeight = nh;
    } else {
        Pic1->AddObject(name, 7, kept.left, kept.top, lMapWidth, lMapHeight, path, QString());
    }
}

void Form28::AddReportObject()
{
    const QString name = QStringLiteral("report");
    if (!startField(name))
        return;
    // The grid format may have changed since the box was last drawn, so it is read again from the
    // settings.
    iReportGrid = m_g.Reports.ReportGridFormat();
    const KeptFieldLayout &kept = keptLayouts[ReportEntry];
    // A kept top of 1 or more marks a usable kept layout. Otherwise the box starts at 70, 200 and
    // measures 200 by 100.
    addBoxField(name, kept.top >= 1, kept, QRect(70, 200, 200, 100), DefaultBoxAttributes());
    const int index = Pic1->ObjectIndex(name);
    // The position is read back from the canvas, so it holds for a kept and a default place alike.
    // If the object is not found, the old values stay.
    if (index > 0) {
        lReportLeft = Pic1->ObjectLeft(index);
        lReportTop = Pic1->ObjectTop(index);
    }
}

void Form28::AddArrlObject()
{
    const QString name = QStringLiteral("ARRL");
    if (!startField(name))
        return;
    const KeptFieldLayout &kept = keptLayouts[ArrlEntry];
    // Here the kept height tells whether a layout was kept, where the report box goes by its top.
    addBoxField(name, kept.height >= 1, kept, QRect(40, 250, 40, 100), DefaultBoxAttributes());
}

// --- Removing fields -------------------------------------------------------------------------

void Form28::RemoveFieldObject(int entry)
{
    // The report and ARRL boxes are sorted out first because they are removed as boxes, while the
    // entries after the range test go through removeTextField, call sign, flag and map included.
    if (entry == ReportEntry) {
        RemoveReportObject();
        return;
    }
    if (entry == ArrlEntry) {
        RemoveArrlObject();
        return;
    }
    if (entry < 0 || entry >= FieldObjectCount)
        return;
    const QslField &field = QslFieldCatalogue()[size_t(entry)];
    removeTextField(QLatin1String(field.object), QLatin1String(field.caption),
                    keptLayouts[size_t(entry)]);
}

void Form28::removeBox(int entry)
{
    const QslField &field = QslFieldCatalogue()[size_t(entry)];
    removeBoxField(QLatin1String(field.object), QLatin1String(field.caption),
                   keptLayouts[size_t(entry)]);
}

void Form28::RemoveReportObject()
{
    removeBox(ReportEntry);
    // The two values describe a box on the card, so they go back to 0 with it.
    lReportLeft = 0;
    lReportTop = 0;
}

void Form28::RemoveArrlObject()
{
    removeBox(ArrlEntry);
}

void Form28::RemoveMe(const QString &name)
{
    // A name from this list without a field entry is left alone: the branch is taken and
    // DeleteObject is not reached.
    if (RemovableFields.contains(name)) {
        if (const auto entry = FieldEntryOfObject(name))
            RemoveFieldObject(*entry);
    } else if (name == QLatin1String("report")) {
        RemoveReportObject();
    } else if (name == QLatin1String("ARRL")) {
        RemoveArrlObject();
    } else if (name == QLatin1String("Trim Guide")) {
        // The trim guide is a switch and not a field, so deleting it only turns the guides off.
        // The picker's tick reads the same switch through ShowDesignSwitches.
        bTrimGuidesOff = true;
    } else {
        // What is left is no list field, so the object is deleted by its name and no layout is
        // kept for it.
        Pic1->DeleteObject(name);
    }
}

void Form28::DeleteSelection()
{
    deleteSelectionWith([this](const QString &name) { RemoveMe(name); });
}

// --- The field picker ------------------------------------------------------------------------

void Form28::otherEntryTicked(int index, bool ticked)
{
    // The tick means that guides are wanted, the member that they are off, hence the negation.
    // Other entries are ignored here.
    if (index == TrimGuidesEntry)
        bTrimGuidesOff = !ticked;
}

// --- Fonts -----------------------------------------------------------------------------------

void Form28::ShowFontBar()
{
    m_selection->showSelectionFonts(true);
}

void Form28::ShowCallFontBar()
{
    QStringList faces;
    for (int i = 0; i < Combo1->count(); ++i)
        faces << Combo1->itemText(i);
    m_selection->showCallFonts(faces, sCurrentFont, true);
}

void Form28::SetFieldText(const QString &name, const QString &text)
{
    // The object's own font is loaded into the canvas before the new text is measured. Without
    // that, GetTextWidth would use whatever font was set last, and the box would get the wrong
    // width.
    Pic1->SetObjectText(name, text);
    Pic1->setFontSize(LeadingNumber(Pic1->GetObjectAttribString(name, QStringLiteral("FontSize"))));
    Pic1->setFontName(Pic1->GetObjectAttribString(name, QStringLiteral("FontName")));
    Pic1->setFontBold(
        LeadingNumber(Pic1->GetObjectAttribString(name, QStringLiteral("FontBold"))) != 0);
    Pic1->SetObjectWidth(name, Pic1->GetTextWidth(text));
}

// --- Fill pattern, palette, background ---------------------------------------------------------

void Form28::PaintCardBackground()
{
    designers::PaintCardBackground(*Pic1, lBackgroundColour);
}

void Form28::ShowLayoutGrid()
{
    CardGeometry card;
    card.widthTwips = m_geometry.canvas.width();
    card.heightTwips = m_geometry.canvas.height();
    card.twipsPerPixelX = m_tppX;
    card.twipsPerPixelY = m_tppY;
    card.inchesWide = vCardWidth;
    card.inchesHigh = vCardHeight;
    designers::ShowLayoutGrid(*Pic1, lBackgroundColour, card);
}

void Form28::HideLayoutGrid()
{
    designers::HideLayoutGrid(*Pic1, lBackgroundColour);
}

QString Form28::GetPicturePath(int index)
{
    bool searched = false;
    const QString path =
        FindDesignPicture(Pic1->ObjectText(index), dataFolder(), sTemplateFile, &searched);
    // A picture that had to be searched for marks the design as changed, so asking for a path can
    // alter the window's state.
    if (searched)
        bDesignChanged = true;
    return path;
}

void Form28::CaptureObjectAttributes()
{
    copyForPrint(CardContactFields());
}

// --- Canvas events ----------------------------------------------------------------------------

void Form28::mapShown(CanvasRole, int width, int height)
{
    // Remembers the size the map is shown at, which addMapField uses when the map returns to a
    // kept place.
    lMapWidth = width;
    lMapHeight = height;
}

void Form28::reloadPicture(const QString &name)
{
    RefreshPictureObject(*Pic1, name);
}

// A resized text box: the font is fitted to its new width.
void Form28::textBoxChanged(const QString &name, int index, bool bold)
{
    // A box whose width and height still equal those noted for the selection was not resized, so
    // its font is left alone.
    const int selected = Pic1->ObjectIndex(Pic1->SelectedObject());
    if (Pic1->ObjectWidth(selected) == iSelectedWidth &&
        Pic1->ObjectHeight(selected) == iSelectedHeight)
        return;
    Pic1->SetFontName(sCurrentFont);
    const int tenths =
        fitTenths(Pic1->ObjectText(index), Pic1->ObjectWidth(index), sCurrentFont, bold);
    // The fitted size comes in tenths: 361 means 36.1, and iFitFontSize becomes 36. Above 288.0
    // the member keeps its former value, while the object itself still gets the fitted size.
    if (tenths <= 2880)
        iFitFontSize = qint16(RoundEven(tenths / 10.0));
    const double size = tenths / 10.0;
    Pic1->SetObjectAttributes(name, QStringLiteral("FontSize=") + QString::number(size), 1);
    // The size box shows half the size stored with the object, so 36.1 on the canvas reads 18.05
    // there.
    ActiveBar1->combo(QStringLiteral("miFontSize"))->setEditText(NumberText(size / 2));
}

} // namespace velorin::designers::qsl
