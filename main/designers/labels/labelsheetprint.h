#pragma once

#include "main/designers/labels/labelsheet.h"
#include "main/designers/qsl/qslcontacts.h"
#include "main/printing/labelstock.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <optional>

namespace velorin::printing {
class PrintSurface;
}

namespace velorin::designers::labels {

// A text object of the design that a contact fills, in design pixels, with
// the attributes that give its font and colour.
struct LabelTextField
{
    QString name;
    QPoint at;
    QString attributes;
};

// What printing needs of the design.
struct LabelPrintDesign
{
    printing::LabelStockLayout layout;
    int paperCode = 1;
    QImage picture;              // the label without contact texts, drawn to the cell
    double tppX = 15, tppY = 15; // twips per design pixel
    bool hasReport = false;
    QRect report;         // design pixels
    int headerHeight = 0; // design pixels, as the block's drawing found it
    int grid = 1;
    bool credit = false;
    QList<LabelTextField> fields; // Mgr, Msg, Rig, Pwr, Ant, Amp, RigPwr on the design
    std::optional<LabelTextField> mailing;
};

// The values lines the design's report block holds at the values font.
int ReportLinesOfDesign(printing::PrintSurface &prt, const LabelPrintDesign &d);

// The contacts as the layout sees them.
QList<SheetContact> SheetContactsOf(const QList<qsl::CardContact> &contacts,
                                    const LabelPrintDesign &d);

// Draws the laid-out labels, one page a sheet (at least one), into a new
// document of `prt`; the caller ends it.
void DrawLabelSheets(printing::PrintSurface &prt, const LabelPrintDesign &d,
                     const QList<qsl::CardContact> &contacts, const SheetLayout &layout);

} // namespace velorin::designers::labels
