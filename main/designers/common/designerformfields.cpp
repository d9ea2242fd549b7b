/*
 * Puts field objects on the design canvas, takes them off again, and handles presses on the field
 * list, palette and fill patterns. An operator's tick reaches List1_ItemCheck, which hands a field
 * row to the designer's AddFieldObject or RemoveFieldObject. The remove helpers store the object's
 * place in a FieldPlacement, from which addKeptText and addBoxField can put it back. They also
 * untick the list row themselves, and bIgnoreItemCheck keeps that untick from being taken for the
 * operator's. The colour and pattern picked here stay in the form's fields.
 */
#include "main/designers/common/designerform.h"

#include "main/canvas/canvascontrol.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/fillstylepicker.h"
#include "main/designers/common/printcopy.h"
#include "main/designers/common/selectioncommands.h"
#include "platform/datafolder.h"

#include <QDir>

namespace velorin::designers {

bool DesignerForm::fieldOnCanvas(const QString &name) const
{
    // Canvas objects are numbered from 1, so the last index is ObjectCount() itself; ObjectIndex
    // results are tested with > 0 for the same reason.
    for (int i = 1; i <= Pic1->ObjectCount(); ++i)
        if (Pic1->ObjectName(i) == name)
            return true;
    return false;
}

bool DesignerForm::startField(const QString &name)
{
    if (fieldOnCanvas(name))
        return false;
    Pic1->setChanged(true);
    return true;
}

bool DesignerForm::addKeptText(const QString &name, const QString &text, const FieldPlacement &kept)
{
    // Empty attributes mark a placement that no removal has filled, and the caller then has to add
    // the field in its default place.
    if (kept.attributes.isEmpty())
        return false;
    Pic1->AddObject(name, 2, kept.left, kept.top, 209, 23, text, kept.attributes);
    return true;
}

// Unlike addKeptText, this does not look into `kept`: the caller decides through `restore`, and
// must pass true only for a placement that a removal has filled.
void DesignerForm::addBoxField(const QString &name, bool restore, const FieldPlacement &kept,
                               const QRect &box, const QString &attributes)
{
    if (restore)
        Pic1->AddObject(name, 7, kept.left, kept.top, kept.width, kept.height, QString(),
                        kept.attributes);
    else
        Pic1->AddObject(name, 7, box.left(), box.top(), box.width(), box.height(), QString(),
                        attributes);
}

// --- Removing fields ---------------------------------------------------------------------------

void DesignerForm::untickEntry(const QString &caption)
{
    // The untick's own ItemCheck clears the skip. An entry already unticked
    // (the operator's own untick, by mouse or space bar) raises none, so the
    // skip goes here; left set it would swallow the operator's next tick.
    const int index = List1->indexOfCaption(caption);
    if (index >= 0 && List1->isTicked(index))
        List1->setTicked(index, false);
    else
        bIgnoreItemCheck = false;
}

void DesignerForm::removeTextField(const QString &name, const QString &caption,
                                   FieldPlacement &kept)
{
    // A field that is not on the design keeps the place it had.
    if (const int index = Pic1->ObjectIndex(name); index > 0) {
        // The place is read before DeleteObject, after which the object can no longer be asked. No
        // size is kept, as addKeptText gives the text 209 by 23 anyway.
        kept.attributes = Pic1->ObjectAttributes(index);
        kept.top = Pic1->ObjectTop(index);
        kept.left = Pic1->ObjectLeft(index);
    }
    Pic1->DeleteObject(name);
    bJustCut = true;
    // Has to be set before untickEntry: the untick runs List1_ItemCheck, which would otherwise
    // treat it as the operator's and ask for the field's removal again.
    bIgnoreItemCheck = true;
    ActiveBar1->setBandVisible(QStringLiteral("Fonts"), false);
    ActiveBar1->RecalcLayout();
    untickEntry(caption);
}

void DesignerForm::removeBoxField(const QString &name, const QString &caption, FieldPlacement &kept)
{
    if (const int index = Pic1->ObjectIndex(name); index > 0) {
        kept.attributes = Pic1->ObjectAttributes(index);
        kept.top = Pic1->ObjectTop(index);
        // A box can be resized by the operator, so its size is kept with its place.
        kept.height = Pic1->ObjectHeight(index);
        kept.width = Pic1->ObjectWidth(index);
        kept.left = Pic1->ObjectLeft(index);
    }
    bIgnoreItemCheck = true;
    Pic1->DeleteObject(name);
    bJustCut = true;
    untickEntry(caption);
    disableLineTools();
}

void DesignerForm::nudgeSelection(int &keyCode, int least)
{
    // Held for the whole move, so that a key arriving meanwhile can be turned away; every path
    // must reach the reset at the end.
    bNudgeBusy = true;
    const QSizeF pixels = canvasPixels();
    // The report block's place is also held in lReportLeft and lReportTop, which have to follow
    // the canvas object once it has moved.
    if (m_selection->nudge(keyCode, least, pixels.width(), pixels.height()) &&
        Pic1->SelectedObject() == QLatin1String("report")) {
        const int index = Pic1->ObjectIndex(QStringLiteral("report"));
        lReportLeft = Pic1->ObjectLeft(index);
        lReportTop = Pic1->ObjectTop(index);
    }
    bNudgeBusy = false;
}

// --- The field picker ------------------------------------------------------------------------

void DesignerForm::List1_ItemCheck(int index)
{
    backToSelect();
    Pic1->setEditObjects(true);
    // The program's own tick uses up the skip and ends here, before the design is marked changed
    // or an object is touched.
    if (bIgnoreItemCheck) {
        bIgnoreItemCheck = false;
        return;
    }
    bDesignChanged = true;
    const bool ticked = List1->isTicked(index);
    // Field objects fill the first rows: with a count of 20, rows 0 to 19 are fields and row 20
    // goes on to the switches. A switch left at -1 matches no row.
    if (index >= 0 && index < m_traits.fieldObjectCount) {
        if (ticked)
            AddFieldObject(index);
        else
            RemoveFieldObject(index);
    } else if (index == m_traits.noLinesEntry) {
        bRemoveLines = ticked;
    } else if (index == m_traits.noHeadersEntry) {
        bRemoveHeaders = ticked;
    } else {
        otherEntryTicked(index, ticked);
    }
    Pic1->Redraw();
}

void DesignerForm::List1_Click()
{
    // A click starts the operator's own action, so a skip still standing from earlier must not
    // swallow the tick that follows.
    bIgnoreItemCheck = false;
}

// --- Fonts, palette, fill pattern, print copy -----------------------------------------------

void DesignerForm::UpdateFont(const QString &fontName)
{
    m_selection->updateFont(fontName, sCurrentFont);
}

void DesignerForm::Picture1_MouseDown(double x, double y)
{
    const PaletteHit hit = PaletteColourAt(x, y);
    if (!hit.inRow)
        return;
    // A press in the row but on no colour keeps the current one, and the sample is merely shown
    // again.
    if (hit.colour) {
        iColorR = qint16(hit.colour->red());
        iColorG = qint16(hit.colour->green());
        iColorB = qint16(hit.colour->blue());
    }
    Picture1->showCurrentColour(QColor(iColorR, iColorG, iColorB));
}

void DesignerForm::Picture5_MouseDown(double x, double y)
{
    // A press on no cell leaves the pattern as it was, unless the designer's trait gives "8"
    // within the band.
    if (const auto cell = FillStyleCellAt(x, y))
        sFillStyle = QString::number(*cell);
    else if (m_traits.fillBandMissIsEight && InFillStyleBand(y))
        sFillStyle = QStringLiteral("8");
    Picture5->showSample(sFillStyle);
}

void DesignerForm::copyForPrint(const QStringList &leftOut)
{
    // Objects of an earlier preview or print would otherwise stay among the new copies.
    Pic2->ClearObjects();
    PrintCopyOptions options;
    options.factor = iFactor;
    options.callFont = sCurrentFont;
    options.pictureFolder = platform::SuiteQslFolder(dataFolder());
    options.leftOut = leftOut;
    CaptureObjectAttributes(*Pic1, *Pic2, options);
}

} // namespace velorin::designers
