/*
 * Draws laid-out labels onto a print surface and measures how many contact lines a design's report
 * block holds. The design is in pixels and the surface in twips, so each position is multiplied by
 * tppX or tppY and rounded before it is added to the label's cell. ReportLinesOfDesign and
 * DrawLabelSheets share ValueFontSize and the same offsets, which keeps the measured capacity in
 * line with what is drawn. The surface holds the current font, colour and alignment, so each
 * drawing step sets what it needs.
 */
#include "main/designers/labels/labelsheetprint.h"

#include "main/designers/common/contactfieldfont.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/qsl/qslcardtexts.h"
#include "main/designers/qsl/qslreportbox.h"
#include "main/printing/printsurface.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace velorin::designers::labels {

namespace {

// A label dates a contact without a start time from day 0 of the date
// count, 30 December 1899, at 0000.
qsl::ReportRow LabelReportRow(const qsl::CardContact &c, const qsl::BandOfFrequency10Hz &bandOf)
{
    qsl::ReportRow row = qsl::ReportRowOf(c, bandOf);
    if (c.timeStart.isNull()) {
        row.date = QLocale().toString(QDate(1899, 12, 30), QStringLiteral("dd-MMM-yyyy"));
        row.time = QStringLiteral("0000");
    }
    return row;
}

const QString Arial = QStringLiteral("Arial");

// Twips to the nearest whole one, a half to the even one: on a screen of
// 7.5 twips a pixel every odd pixel lands on a half.
int Round(double v)
{
    // At 7.5 twips a pixel, 3 pixels are 22.5 and give 22, while 5 pixels are 37.5 and give 38.
    return int(RoundEven(v));
}

// The block's bottom edge: its top plus its height (QRect::bottom() is the
// last pixel row inside it, one above).
int BlockBottom(const QRect &block)
{
    // A block at top 20 with height 48 covers rows 20 to 67; this gives 68.
    return block.top() + block.height();
}

// The values font: the smallest size at which the sample outgrows the first column.
double ValueFontSize(printing::PrintSurface &prt, const LabelPrintDesign &d)
{
    // Grid 1 has a column more, so its first is narrower: a block 346 pixels wide at 15 twips is
    // 5190 twips, and a quarter of that is 1297.5.
    const QString sample(d.grid == 1 ? 13 : 12, QLatin1Char('X'));
    const double column = (d.grid == 1 ? 0.25 : 0.33) * d.report.width() * d.tppX;
    prt.setPrintFontName(Arial);
    prt.setFontBold(true);
    // Leaves bold Arial set on the surface, which the callers rely on when they measure the line
    // height next. If even 32 does not outgrow the column, 32 is used.
    for (int size = 2; size <= 32; ++size) {
        prt.setPrintFontSize(size);
        if (prt.TextWidth(sample) > column)
            return size;
    }
    return 32;
}

void UseFieldFont(printing::PrintSurface &prt, const LabelTextField &f)
{
    const ContactFieldFont look = ContactFieldFontOf(f.attributes);
    prt.setFont(look.font);
    prt.setTextColor(look.colour);
}

} // namespace

int ReportLinesOfDesign(printing::PrintSurface &prt, const LabelPrintDesign &d)
{
    if (!d.hasReport)
        return 1;
    prt.setPrintFontSize(ValueFontSize(prt, d));
    const int line = prt.TextHeight(QStringLiteral("X"));
    const int top = Round(d.report.top() * d.tppY);
    // The 3 pixels below the header must match those in DrawLabelSheets, or the last line would
    // miss the place counted for it here.
    return ReportLineCapacity(Round((d.headerHeight + 3) * d.tppY), line, top,
                              Round(BlockBottom(d.report) * d.tppY));
}

QList<SheetContact> SheetContactsOf(const QList<qsl::CardContact> &contacts,
                                    const LabelPrintDesign &d)
{
    QList<SheetContact> out;
    out.reserve(contacts.size());
    // One entry per contact in the same order, because DrawLabelSheets uses a label's contact
    // numbers as indexes into the contact list.
    for (const qsl::CardContact &c : contacts)
        out << SheetContact{c.call, d.mailing ? c.qslAddress.toString().trimmed() : QString()};
    return out;
}

void DrawLabelSheets(printing::PrintSurface &prt, const LabelPrintDesign &d,
                     const QList<qsl::CardContact> &contacts, const SheetLayout &layout)
{
    prt.setPaperSize(d.paperCode);
    prt.setPageOrientation(0);
    prt.StartDocument();
    // Measured once, before any field font is set, and used for all labels. Without a report block
    // the 10 only feeds a line height that no line is drawn with.
    const double valueSize = d.hasReport ? ValueFontSize(prt, d) : 10;
    prt.setPrintFontSize(valueSize);
    const int lineHeight = prt.TextHeight(QStringLiteral("X"));
    // Boxes are a tenth taller than the step between lines: with lines of 200 twips each box is
    // 220 high and reaches 20 into the next.
    const int boxHeight = Round(1.1 * lineHeight);
    const int reportWidth = Round(d.report.width() * d.tppX);
    const QList<qsl::ReportColumn> columns = qsl::ReportColumns(d.grid);
    const auto bandOf = [](qint32 f) { return LabelBandText(f); };

    // Labels come sheet by sheet.
    int page = 1;
    // Sheets count from 0 and pages from 1. With page at 1, sheet 2 adds two pages; a sheet
    // already reached adds none, and there is no way back.
    const auto toSheet = [&](int sheet) {
        for (; page < sheet + 1; ++page)
            prt.NewPage();
    };
    for (const PlacedLabel &label : layout.labels) {
        toSheet(label.sheet);
        const QRect cell = printing::LabelCellTwips(d.layout, label.row, label.column);
        if (label.kind == PlacedLabel::Kind::Mailing) {
            if (!d.mailing)
                continue;
            UseFieldFont(prt, *d.mailing);
            prt.TextAlign = 6;
            const int left = cell.left() + Round(d.mailing->at.x() * d.tppX);
            const int top = cell.top() + Round(d.mailing->at.y() * d.tppY);
            // The box runs from the address's place to the right and bottom edges of the cell.
            prt.DrawTextBox(label.address, left, top, cell.left() + cell.width() - left,
                            cell.top() + cell.height() - top);
            continue;
        }
        if (!d.picture.isNull())
            prt.DrawPicture(d.picture, QString::number(cell.left()), QString::number(cell.top()),
                            QString::number(cell.width()), QString::number(cell.height()));
        // A label without contacts still gets its picture, but no texts.
        if (label.contacts.isEmpty())
            continue;
        // The contact fields show the group's first contact.
        const qsl::CardContact &first = contacts[label.contacts.first()];
        for (const LabelTextField &f : d.fields) {
            const std::optional<QString> text = qsl::ComposeCardField(f.name, first);
            if (!text || text->isEmpty())
                continue;
            UseFieldFont(prt, f);
            prt.TextAlign = 0;
            prt.CurrentX = cell.left() + Round(f.at.x() * d.tppX);
            prt.CurrentY = cell.top() + Round(f.at.y() * d.tppY);
            prt.Print(*text);
        }
        if (!d.hasReport)
            continue;
        const int blockLeft = cell.left() + Round(d.report.left() * d.tppX);
        const int firstLine =
            cell.top() + Round(d.report.top() * d.tppY) + Round((d.headerHeight + 3) * d.tppY);
        // The values in plain black bold Arial, whatever the fields left.
        QFont values(Arial);
        values.setPointSizeF(valueSize);
        values.setBold(true);
        prt.setFont(values);
        prt.setTextColor(0);
        prt.TextAlign = 7;
        for (int n = 0; n < label.contacts.size(); ++n) {
            const qsl::ReportRow row = LabelReportRow(contacts[label.contacts[n]], bandOf);
            const int top = firstLine + n * lineHeight;
            // The band as logged; an unknown one reads "unk".
            QStringList values{row.date, row.time, row.bandAsStored, row.mode, row.report};
            // Grid 1 gives the call its own column. Other grids name it once, in larger type over
            // the first line, so the value size must be set again afterwards.
            if (d.grid == 1)
                values.prepend(row.call);
            else if (n == 0) {
                prt.setPrintFontSize(valueSize * 1.3);
                prt.TextAlign = 6;
                prt.DrawTextBox(QStringLiteral("   to radio ") + row.call, blockLeft,
                                top - Round(d.headerHeight * d.tppY), 2 * reportWidth,
                                Round(1.3 * boxHeight));
                prt.TextAlign = 7;
                prt.setPrintFontSize(valueSize);
            }
            // Stops at the shorter of the two lists. Column places and widths are fractions of the
            // block's width.
            for (int k = 0; k < columns.size() && k < values.size(); ++k)
                prt.DrawTextBox(values[k], blockLeft + Round(columns[k].left * reportWidth), top,
                                Round(columns[k].width * reportWidth), boxHeight);
        }
        if (d.credit) {
            // This font needs no undoing: the next label sets its field fonts and the values font
            // afresh.
            prt.setPrintFontSize(6);
            prt.setFontBold(false);
            prt.TextAlign = 6;
            prt.DrawTextBox(QStringLiteral("Verified and Printed by Velorin"), blockLeft + 144,
                            cell.top() + Round(BlockBottom(d.report) * d.tppY), 2 * reportWidth,
                            Round(1.3 * boxHeight));
        }
    }
    // Adds pages for sheets after the last label. With sheetsUsed at 0 or 1 on a document still at
    // its first page it adds none.
    toSheet(layout.sheetsUsed - 1);
}

} // namespace velorin::designers::labels
