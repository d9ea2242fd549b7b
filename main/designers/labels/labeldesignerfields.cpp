/*
 * Puts the label's fields on the design canvas and takes them off again, and handles the canvas's
 * grid, font tools and size events. An add goes by catalogue entry: startField can refuse it, the
 * object then gets its kept placement or a default one, and afterwards the canvas's changed flag
 * is reset and the object is selected if selection is on. The saved placements are indexed by the
 * same entry number and link adding to removal and to the map's size events. Removal by name leads
 * back to removal by entry wherever the name belongs to a field.
 */
#include "main/designers/labels/labeldesigner.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvascontrol.h"
#include "main/canvas/objectpainter.h"
#include "main/core/globals.h"
#include "main/designers/common/arrlemblem.h"
#include "main/designers/common/canvasediting.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/fieldplacement.h"
#include "main/designers/common/fillstylepicker.h"
#include "main/designers/common/ownerdrawn.h"
#include "main/designers/common/printcopy.h"
#include "main/designers/common/selectioncommands.h"
#include "main/designers/common/textfit.h"

#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QToolBar>

namespace velorin::designers::labels {

namespace {

const QString Fonts = QStringLiteral("Fonts");

// The smallest size the call sign is made to fit a crowded label with.
constexpr int MinimumCallSize = 8;

// The entry indexes the catalogue unchecked, so a caller must have a valid one: the adders get
// theirs from the switch in AddFieldObject, and RemoveFieldObject tests the range first.
QString ObjectName(int entry)
{
    return QLatin1String(LabelFieldCatalogue()[size_t(entry)].object);
}

} // namespace

// Works on a copy, so the stored samples stay as they were. The per-contact texts come from the
// samples, while the owner's texts and the rig are read from the globals at each call.
LabelFieldSources Form32::fieldSources() const
{
    LabelFieldSources s = samples;
    // The cast to a reference assigns the OwnerTexts base part alone; the other members of the
    // copy keep their sample values.
    static_cast<OwnerTexts &>(s) = OwnerTextsOf(m_g);
    s.currentRig = m_g.Rig().sRigModel.isEmpty() ? QStringLiteral("none") : m_g.Rig().sRigModel;
    return s;
}

// --- Adding fields ---------------------------------------------------------------------------

void Form32::AddFieldObject(int entry)
{
    // Entries with a picture, a box or their own sizing have separate adders. An entry that is
    // neither named here nor a plain text field is ignored.
    switch (entry) {
    case MailingLabelEntry:
        addTextField(entry);
        break;
    case ReportEntry:
        addReportBlock();
        break;
    case CallEntry:
        addCallField();
        break;
    case MapEntry:
        addMap();
        break;
    case FlagEntry:
        addFlag();
        break;
    case ArrlEntry:
        addArrl();
        break;
    default:
        if (IsPlainTextField(entry))
            addTextField(entry);
        break;
    }
}

// The plain text fields and the mailing label: back from their kept
// placement, else at their default place in the tool bar's font and the
// current colour.
void Form32::addTextField(int entry)
{
    const LabelField &field = LabelFieldCatalogue()[size_t(entry)];
    const QString name = ObjectName(entry);
    if (!startField(name))
        return;
    const bool mailing = entry == MailingLabelEntry;
    const QString text =
        mailing ? QStringLiteral("Mail to Address") : LabelFieldText(entry, fieldSources());
    if (!addKeptText(name, text, savedPlacements[size_t(entry)])) {
        const QString code =
            canvas::FontCodeFromName(ActiveBar1->combo(QStringLiteral("miFont"))->currentText());
        // The object is complete before it is placed, because placeFor measures it by its text and
        // attributes. The 209 by 23 box is a starting size that goes to the canvas unchanged; only
        // left and top are replaced.
        canvas::CanvasObject object{
            name,
            2,
            LabelFieldLeft(entry, canvasPixelsWide()),
            field.top,
            209,
            23,
            text,
            LabelTextAttributes(code, mailing ? 12 : field.fontSize, iColorR, iColorG, iColorB)};
        // Fields share a default place: a new one goes where it covers no other.
        const QPoint at = placeFor(object).at;
        object.left = at.x();
        object.top = at.y();
        Pic1->AddObject(name, 2, object.left, object.top, object.width, object.height, text,
                        object.attributes);
    }
    textAdded(name);
}

// Compares drawn boxes, not the nominal object sizes, in canvas pixels. The object must not be on
// the canvas yet, or its own box would count as taken.
FieldPlace Form32::placeFor(const canvas::CanvasObject &object) const
{
    QList<QRect> taken;
    for (const canvas::CanvasObject &o : Pic1->objects())
        taken << canvas::DrawnBox(o, sCurrentFont);
    return PlaceForField(QPoint(object.left, object.top),
                         canvas::DrawnBox(object, sCurrentFont).size(), taken,
                         QSize(int(canvasPixelsWide()), int(canvasPixelsHigh())));
}

// A new text field is selected at once while the operator selects: the
// bar shows its font.
void Form32::textAdded(const QString &name)
{
    // Runs for restored and newly placed fields alike, after the object is on the canvas.
    Pic1->setChanged(false);
    if (bSelectionMade) {
        Pic1->SelectObject(name);
        // The call sign has its own font tools; other text fields need the font list filled before
        // the tools are shown for the selection.
        if (name == QLatin1String("Call")) {
            ShowCallFontTools();
        } else {
            FillToolbarFontList();
            ShowSelectionFontTools();
        }
    }
    disableLineTools();
}

// Unlike the plain fields, the call sign has its size worked out in two steps: first from the
// label's width, then downwards until it finds a free place. A kept placement skips both.
void Form32::addCallField()
{
    const QString name = ObjectName(CallEntry);
    if (!startField(name))
        return;
    if (!addKeptText(name, m_g.MyCall, savedPlacements[CallEntry])) {
        // The call sign spans 80 % of the label: its width grows with the size.
        Pic1->setFontName(QStringLiteral("15"));
        // Font name, weight and size must be set before GetTextWidth, which measures with the
        // canvas's current font.
        Pic1->setFontBold(false);
        Pic1->setFontSize(iFitFontSize);
        // An empty call counts as width 0, which skips the fitting below and the division by the
        // width.
        const int width = m_g.MyCall.isEmpty() ? 0 : Pic1->GetTextWidth(m_g.MyCall);
        if (width > 0) {
            // Scales the size in proportion to the width. At size 20, with a call 100 pixels wide
            // on a canvas of 400, this gives 20 * 0.8 * 400 / 100 = 64.
            const double fitted = iFitFontSize * 0.8 * canvasPixelsWide() / width;
            // iFitFontSize is a 16-bit value, so a result is taken only if it fits and rounds to
            // more than 0; otherwise the earlier size stays.
            if (FitsShortValue(fitted) && RoundEven(fitted) > 0)
                iFitFontSize = qint16(RoundEven(fitted));
        }
        // As large as that, but no larger than the room the label has for
        // it: the call is neither cut off by the label's edge nor put over
        // another field.
        canvas::CanvasObject call{name, 2, 61, 46, 209, 23, m_g.MyCall, QString()};
        // Each pass takes off about a tenth in whole numbers: 64, 57, 51, 45 and so on. Above
        // MinimumCallSize the product is always smaller than the size before, so the loop ends.
        for (int size = iFitFontSize;; size = size * 9 / 10) {
            // Rebuilt in each pass, since placeFor measures the call by the size given in these
            // attributes.
            call.attributes = QStringLiteral("FontName=15;FontSize=") + QString::number(size) +
                              QStringLiteral(";ForeColor=RGB(255,0,0);FillStyle=1;FontBold=0");
            const FieldPlace place = placeFor(call);
            // At the minimum size the place is taken even when it is not clear, so the call gets
            // onto a full label too.
            if (place.clear || size <= MinimumCallSize) {
                call.left = place.at.x();
                call.top = place.at.y();
                break;
            }
        }
        Pic1->AddObject(name, 2, call.left, call.top, call.width, call.height, call.text,
                        call.attributes);
    }
    textAdded(name);
}

void Form32::addReportBlock()
{
    const QString name = ObjectName(ReportEntry);
    if (!startField(name))
        return;
    // A top above 0 marks a kept placement for the box fields. With 0 the default box counts,
    // which for the report block follows from the label's size in inches and the twips per pixel.
    const SavedFieldPlacement &kept = savedPlacements[ReportEntry];
    const LabelBox b = DefaultReportBox(vCardWidth, vCardHeight, m_tppX, m_tppY);
    addBoxField(name, kept.top > 0, kept, QRect(b.left, b.top, b.width, b.height),
                LabelBoxAttributes());
    Pic1->setChanged(false);
    if (bSelectionMade) {
        Pic1->SelectObject(name);
        ActiveBar1->setBandVisible(Fonts, false);
        // The report block is a box without text: the font band goes and the line and fill tools
        // become available.
        for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
            ActiveBar1->setEnabled(QLatin1String(id), true);
        ActiveBar1->RecalcLayout();
    }
    // The index is looked up after the add, and the position is read back from the canvas, so that
    // lReportLeft and lReportTop hold where the block really stands. removeBox sets both to 0
    // again.
    const int index = Pic1->ObjectIndex(name);
    lReportLeft = Pic1->ObjectLeft(index);
    lReportTop = Pic1->ObjectTop(index);
}

void Form32::addFlag()
{
    const QString name = ObjectName(FlagEntry);
    if (!startField(name))
        return;
    // The tests run in order and stop at the first failure: a path, the bitmap loaded under the
    // object's name, then the tracker fitted to it.
    const QString path = m_printing->GetFlagPicture(*this, m_g.MyCall);
    // Without a picture there is nothing to size the flag by.
    if (!path.isEmpty() && Pic1->LoadBitmap(path, name) && Pic1->FitTrackerToBitmap(name)) {
        // The tracker serves as a measure here: its size is read while it fits the bitmap, then it
        // is hidden.
        const int w = Pic1->TrackerWidth(), h = Pic1->TrackerHeight();
        Pic1->HideTracker();
        const SavedFieldPlacement &kept = savedPlacements[FlagEntry];
        // Only the position is restored from the kept placement; the size comes from the picture
        // each time. The map differs, as it restores its size too.
        if (kept.left > 0)
            Pic1->AddObject(name, 1, kept.left, kept.top, w, h, path, QString());
        else
            Pic1->AddObject(name, 1, 20, 20, w, h, path, QString());
    } else {
        notice(QStringLiteral("Flag file not found."), QMessageBox::Information);
    }
    pictureAdded(name);
}

void Form32::addMap()
{
    const QString name = ObjectName(MapEntry);
    if (!startField(name))
        return;
    const QString path = m_printing->GetMapPicture(*this, m_g.MyCall);
    // A reference that can be written to, because a map placed for the first time stores its
    // fitted size here.
    SavedFieldPlacement &kept = savedPlacements[MapEntry];
    // Stays an invalid size (-1 by -1) when no picture could be loaded, and goes to FitMapSize
    // like that.
    QSize picture;
    if (!path.isEmpty() && Pic1->LoadBitmap(path, name) && Pic1->FitTrackerToBitmap(name)) {
        picture = QSize(Pic1->TrackerWidth(), Pic1->TrackerHeight());
        Pic1->HideTracker();
    }
    // A map picture that cannot be read gives no map object.
    if (const auto fitted =
            FitMapSize(picture, kept.left, QSize(kept.width, kept.height), Pic1->width() * m_tppX,
                       Pic1->height() * m_tppY, m_tppX, m_tppY)) {
        // The loaded bitmap is brought to the fitted size before the object that shows it is added
        // under the same name.
        Pic1->ResizeBitmap(name, fitted->width(), fitted->height());
        if (kept.left > 0) {
            Pic1->AddObject(name, 7, kept.left, kept.top, kept.width, kept.height, path, QString());
        } else {
            Pic1->AddObject(name, 7, 10, 10, fitted->width(), fitted->height(), path, QString());
            // Kept for the next FitMapSize call, which takes the saved width and height. The saved
            // left is not touched here, so this alone does not make the placement count as kept.
            kept.width = fitted->width();
            kept.height = fitted->height();
        }
    }
    pictureAdded(name);
}

// The flag and the map: selected at once while the operator selects.
void Form32::pictureAdded(const QString &name)
{
    Pic1->setChanged(false);
    if (bSelectionMade)
        Pic1->SelectObject(name);
    disableLineTools();
}

void Form32::addArrl()
{
    const QString name = ObjectName(ArrlEntry);
    if (!startField(name))
        return;
    const SavedFieldPlacement &kept = savedPlacements[ArrlEntry];
    addBoxField(name, kept.top > 0, kept, QRect(100, 5, 40, 100), LabelBoxAttributes());
    Pic1->setChanged(false);
    if (bSelectionMade)
        Pic1->SelectObject(name);
    // The reverse of the report block: line colour, line style and fill are switched off for this
    // box, whether or not it is selected.
    for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
        ActiveBar1->setEnabled(QLatin1String(id), false);
    ActiveBar1->setBandVisible(Fonts, false);
    ActiveBar1->RecalcLayout();
}

// --- Removing fields ---------------------------------------------------------------------------

void Form32::RemoveFieldObject(int entry)
{
    // Must come before any indexing: -1 cast to size_t would become a huge index into the
    // catalogue and the saved placements.
    if (entry < 0 || entry >= LabelFieldObjectCount)
        return;
    if (entry == ReportEntry || entry == ArrlEntry) {
        removeBox(entry);
        return;
    }
    // Serves the flag and the map as well as the texts. It is handed the same placement slot that
    // the entry's adder reads.
    removeTextField(ObjectName(entry), QLatin1String(LabelFieldCatalogue()[size_t(entry)].caption),
                    savedPlacements[size_t(entry)]);
}

void Form32::removeBox(int entry)
{
    removeBoxField(ObjectName(entry), QLatin1String(LabelFieldCatalogue()[size_t(entry)].caption),
                   savedPlacements[size_t(entry)]);
    // Without a report block there is no position to remember.
    if (entry == ReportEntry)
        lReportLeft = lReportTop = 0;
}

// A name that matches no catalogue field, such as that of a drawn object, has no placement to look
// after and is deleted from the canvas directly.
void Form32::RemoveObjectByName(const QString &name)
{
    // Every field goes through its own removal, County and County ST too.
    if (const auto entry = LabelFieldOfObject(name))
        RemoveFieldObject(*entry);
    else
        Pic1->DeleteObject(name);
}

void Form32::DeleteSelectedObjects()
{
    deleteSelectionWith([this](const QString &name) { RemoveObjectByName(name); });
}

// --- Fonts -----------------------------------------------------------------------------------

void Form32::ShowSelectionFontTools()
{
    m_selection->showSelectionFonts(false);
}

void Form32::ShowCallFontTools()
{
    QStringList faces;
    for (int i = 0; i < Combo1->count(); ++i)
        faces << Combo1->itemText(i);
    // The band floats at the top of the label, resting on its edge so that
    // it does not hide the call it edits.
    const int labelTop = Pic1->mapTo(m_content, QPoint()).y();
    // With the label's top at 100 and a band 30 high, the band goes to 70. With the top at 20 the
    // result would be -10, so it stops at 0. The horizontal position is kept.
    FontsBand->move(FontsBand->x(), std::max(0, labelTop - FontsBand->height()));
    m_selection->showCallFonts(faces, sCurrentFont, false);
}

// --- Palette, fill pattern, grid --------------------------------------------------------------

namespace {

// One pass over the grid: k goes to LabelGridPass, which works out the cells, and the lines are
// drawn in the colour.
struct GridColour
{
    int k;
    QColor colour;
};

} // namespace

// Draws the passes in the order given, so where lines coincide the later pass covers the earlier
// one. Callers finish with their own CopyBitmap and Redraw.
static void DrawGridPasses(canvas::Pic &pic, const Form32 &w,
                           std::initializer_list<GridColour> passes)
{
    pic.CopyBitmap(QStringLiteral("bitmap1"), QString());
    for (const GridColour &p : passes) {
        const GridPass g =
            LabelGridPass(pic.width() * w.twipsPerPixelX(), pic.height() * w.twipsPerPixelY(),
                          w.twipsPerPixelX(), w.twipsPerPixelY(), w.vCardWidth, w.vCardHeight, p.k);
        pic.setPenWidth(1);
        pic.setForeColor(canvas::ColourNumber(p.colour));
        pic.DrawGrid(0, 0, g.cellWidth, g.cellHeight, g.columns, g.rows);
    }
}

void Form32::DrawCanvasGrid()
{
    DrawGridPasses(
        *Pic1, *this,
        {{8, QColor(240, 240, 240)}, {4, QColor(220, 220, 220)}, {1, QColor(128, 128, 128)}});
    // Set after the passes, since each of them changes the canvas's fore colour.
    Pic1->setForeColor(canvas::ColourNumber(QColor(128, 128, 255)));
    Pic1->CopyBitmap(QString(), QStringLiteral("bitmap1"));
    Pic1->Redraw();
}

// Goes through the same helper as drawing, so the white lines use the same cell geometry as the
// grid's passes for 8 and 4.
void Form32::EraseCanvasGrid()
{
    DrawGridPasses(*Pic1, *this, {{8, QColor(255, 255, 255)}, {4, QColor(255, 255, 255)}});
    Pic1->CopyBitmap(QString(), QStringLiteral("bitmap1"));
    Pic1->Redraw();
}

// --- The print copy and the canvases' events ----------------------------------------------

void Form32::BuildPrintCopy()
{
    copyForPrint(LabelContactFields());
}

void Form32::mapShown(CanvasRole role, int width, int height)
{
    // Only the design canvas counts: the print canvas holds an enlarged copy, and its map size
    // would spoil the kept one.
    if (role != CanvasRole::Design)
        return;
    savedPlacements[MapEntry].width = width;
    savedPlacements[MapEntry].height = height;
}

void Form32::reloadPicture(const QString &name)
{
    // isHidden asks about Picture3 itself, so it is still false when merely a parent is out of
    // sight.
    if (!Picture3->isHidden())
        ReloadPictureObject(*Pic1, name, TemplateFolder);
}

// The text's size follows its box: the first whole size from 6 whose width
// reaches 1.33 times the box.
void Form32::textBoxChanged(const QString &name, int index, bool bold)
{
    Pic1->SetFontName(sCurrentFont);
    // The box width is turned from pixels into twips to match TextWidthTwips. A box of 100 pixels
    // at 15 twips each gives 100 * 1.33 * 15 = 1995.
    const double target = Pic1->ObjectWidth(index) * 1.33 * m_tppX;
    const QString text = Pic1->ObjectText(index);
    int s = 6;
    // The limit ends the search for a text that never gets wide enough, such as an empty one.
    while (s <= 288 && TextWidthTwips(text, sCurrentFont, s, bold, m_dpi) < target)
        ++s;
    // The call sign's fitting starts from this size; a search that ran past the limit leaves it
    // alone.
    if (s <= 288)
        iFitFontSize = qint16(s);
    Pic1->SetObjectAttributes(name, QStringLiteral("FontSize=") + QString::number(s), 1);
    // The object's size is twice the one shown in the bar: 24 appears as 12, and so does 25, as
    // the division drops the half.
    ActiveBar1->combo(QStringLiteral("miFontSize"))->setEditText(QString::number(s / 2));
}

} // namespace velorin::designers::labels
