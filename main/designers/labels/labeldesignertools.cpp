/*
 * Handles the label designer's own tool, the print preview, and the pointer actions that differ
 * from the common designer's. A tool click goes to the common tools first, and only what they
 * decline is looked at here. Opening the preview reads the label source anew and, if the preview
 * is refused, puts the design's selection back. Right presses and releases beside the canvas are
 * turned into calls to the shared canvas editing and the bars.
 */
#include "main/designers/labels/labeldesigner.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/widgets/busypointer.h"
#include "main/designers/common/canvasediting.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/designertools.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/selectioncommands.h"
#include "main/designers/common/textfit.h"
#include "main/designers/common/toolicons.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSet>
#include <QTime>
#include <QTimer>

namespace velorin::designers::labels {

namespace {

const QString Select = QStringLiteral("tbQSLSelect");
} // namespace

// --- Bar commands -----------------------------------------------------------------------

bool Form32::knowsTool(const QString &id) const
{
    return id == QLatin1String("miPrintpreview") || DesignerForm::knowsTool(id) ||
           knowsSheetTool(id);
}

void Form32::DesignerToolClick(const QString &id)
{
    if (commonToolClick(id))
        return;
    if (id == QLatin1String("miPrintpreview")) {
        const BusyPointer busy;
        // The preview starts without a filter. This must come before openLabelSource, and the
        // filter tool is unticked to match.
        LabelFilter.clear();
        LabelFilterValues.clear();
        ActiveBar2->setChecked(QStringLiteral("miFilter"), false);
        // Saved only when coming from the design, so asking again from within the preview does not
        // overwrite it. ResetDrawTools follows after the selection has been read.
        if (!inPreview())
            m_selectedBeforePreview = Pic1->SelectedObject();
        ResetDrawTools();
        PreviewRequested = true;
        openLabelSource();
        m_printing->PrintPreview(*this);
        // A refused preview leaves the design as the operator had it.
        if (!inPreview()) {
            restoreDesignSelection();
            ShowSelectedTextFonts();
        }
    }
}

void Form32::SheetPopupOpen(const QString &band)
{
    if (band == QLatin1String("RightMouse") && inPreview()) {
        ActiveBar2->setEnabled(QStringLiteral("puLabelSettings"), true);
        ActiveBar2->setEnabled(QStringLiteral("puReportGrid"), false);
        ActiveBar2->setEnabled(QStringLiteral("puOpen"), false);
    } else {
        ActiveBar2->setEnabled(QStringLiteral("puOpen"), true);
    }
}

void Form32::reportSettings(int page)
{
    m_links->reportSettings(qint16(page));
}

// --- The canvas's pointer ------------------------------------------------------------------

void Form32::rightPress()
{
    // While zooming, a right press only ends the zoom; the menu needs another press.
    if (bZoomTool) {
        leaveZoom();
        return;
    }
    setPointer(0);
    ResetDrawTools();
    ActiveBar1->setChecked(Select, true);
    Pic1->setEditObjects(false);
    ActiveBar2->popupAt(QStringLiteral("RightMouse"), QCursor::pos());
}

// --- Releases beside the canvas ----------------------------------------------------------------

QString Form32::choosePicture()
{
    return m_links->openPicture(QStringLiteral("Pictures (*.bmp *.jpg)"));
}

void Form32::CreateToolObject(int x, int y, int shift)
{
    // Turns the bits 1, 2 and 4 into the canvas's Shift, Ctrl and Alt flags: a shift of 5 gives
    // Shift and Alt.
    const int keys = (shift & 1 ? canvas::Pic::KeyShift : 0) |
                     (shift & 2 ? canvas::Pic::KeyCtrl : 0) | (shift & 4 ? canvas::Pic::KeyAlt : 0);
    leftRelease(keys, x, y, true);
}

} // namespace velorin::designers::labels
