/*
 * Lays out an award's rows as a printed table and supplies the DXCC variants of that sheet. A
 * caption selects the variant; DxccSheetSpec describes its look and columns, DxccSheetBody turns
 * the ordered rows into texts, and RenderRecordSheet draws both on the print surface. Spec and
 * body meet by position alone: list c of the body fills column c of the spec, so a column added or
 * moved in one must be changed in the other. Text is measured with whatever font the surface holds
 * at that moment, so the setFont calls belong to the layout and cannot be moved freely.
 */
#include "main/awards/recordsheet.h"

#include "main/awards/awardcategories.h"
#include "main/awards/gridsort.h"
#include "main/printing/printsurface.h"

#include <cmath>
#include <numeric>

namespace velorin::awards {

using printing::PrintSurface;

namespace {

// The widest entry a measured column is fitted to looks at so many rows.
constexpr int MeasuredRows = 51;
// What a cell keeps free around its text (twips): the surface's padding on
// both sides.
constexpr int HeaderCellMargins = 100;

QFont SheetFont(const QString &family, double points, bool bold = false)
{
    QFont f(family);
    f.setBold(bold);
    f.setPointSizeF(points);
    return f;
}

// Measures in the surface's current font, so the table font must be set before the call. The field
// name sets a lower bound: if it is 400 wide and the values are narrower, the column gets 1200,
// even with no values.
int MeasuredWidth(const PrintSurface &prt, const RecordSheetColumn &column,
                  const QStringList &values)
{
    int widest = prt.TextWidth(column.field);
    for (int r = 0; r < std::min<int>(MeasuredRows, int(values.size())); ++r)
        widest = std::max(widest, prt.TextWidth(values.at(r)));
    return 3 * widest;
}

// A header broken into lines at its blanks so that each line fits the
// column, in the font the surface has now; a word wider than the column
// stands alone.
QString WrappedHeader(const PrintSurface &prt, const QString &header, int width)
{
    // Words join the last line while the result still fits. If "QSO DATE" fits but "QSO DATE
    // (DD/MM/YY)" does not, the date format goes on a second line. An empty header gives no lines
    // and so an empty text.
    QStringList lines;
    for (const QString &word : header.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && prt.TextWidth(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines.join(QLatin1Char('\n'));
}

void RenderTable(PrintSurface &prt, const RecordSheetSpec &s, const QList<QStringList> &body)
{
    const int columns = int(s.columns.size());
    // The widths first, each measured in the table's font; wider than the
    // space between the margins, 95 per cent of it.
    QList<int> widths;
    for (int c = 0; c < columns; ++c) {
        const RecordSheetColumn &column = s.columns.at(c);
        // A set width of 0 counts as a width and is not measured; that is how a column is hidden.
        // value(c) gives an empty list when the body has fewer columns than the spec.
        widths << (column.width ? *column.width : MeasuredWidth(prt, column, body.value(c)));
    }
    const int sum = std::accumulate(widths.begin(), widths.end(), 0);
    const int room = prt.PageRightEdge() - prt.PageLeftEdge();
    // With a room of 10000 and a sum of 12500, a column of 2500 becomes 1900 and all together take
    // 9500. A hidden column stays at 0. The 0.95 makes the product a double before the division,
    // so no fraction is cut off early.
    if (sum > room)
        for (int &w : widths)
            w = int(std::lround(w * 0.95 * room / sum));
    // The header row's texts are smaller and break where the fit leaves a
    // column too narrow for them, rather than losing their ends.
    prt.setFont(SheetFont(s.fontFamily, s.headerRowFontSize, true));
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers << WrappedHeader(prt, s.columns.at(c).header, widths.at(c) - HeaderCellMargins);
    // Back to the table's font, since the headers were measured in their smaller bold one.
    prt.setFont(SheetFont(s.fontFamily, s.tableFontSize));
    prt.StartTable();
    // The 500s are placeholders, one per column; the loop below sets the real widths. Header line
    // breaks are already in the texts, as `|` separates only the columns.
    prt.AddTableColumns(QStringList(columns, QStringLiteral("500")).join(QLatin1Char('|')),
                        headers.join(QLatin1Char('|')), body);
    // Calls for the whole table come before those for one column or for row 0, the header, so that
    // the narrower setting is the last one made. Columns count from 1 here, hence c + 1.
    prt.setTableCell(31, 6);
    for (int c = 0; c < columns; ++c)
        if (s.columns.at(c).centred)
            prt.setTableCell(31, 7, -1, c + 1);
    if (s.middleAligned)
        prt.setTableCell(6, 7);
    if (s.firstColumnFontSize)
        prt.setTableCell(24, *s.firstColumnFontSize, -1, 1);
    for (int c = 0; c < columns; ++c) {
        if (s.columns.at(c).centreHeader)
            prt.setTableCell(31, 7, 0, c + 1);
        prt.setTableCell(13, widths.at(c), -1, c + 1);
    }
    const int rows = prt.TableCell(1).toInt();
    // With 35 rows a page and 80 rows, rows 36 and 71 are marked to start a page; with exactly 35,
    // none is. The check for 0 also matters to the loop, which would never advance with a step of
    // 0.
    if (s.rowsPerPage > 0)
        for (int row = s.rowsPerPage + 1; row <= rows; row += s.rowsPerPage)
            prt.setTableCell(39, true, row);
    prt.setTableCell(25, true, 0);
    prt.setTableCell(20, 0xFFFFFF, 0);
    prt.setTableCell(7, s.rowHeight);
    prt.setTableCell(7, s.headerRowHeight, 0);
    prt.setTableCell(19, 7, 0);
    prt.setTableCell(24, s.headerRowFontSize, 0);
    prt.EndTable();
}

// Pads to two digits and keeps the last two: 5 gives "05", 123 gives "23".
QString TwoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0')).right(2);
}

} // namespace

// Margins, header, footer and orientation are set before StartDocument, because the table takes
// its room from the page edges. The page marks wait until EndDocument, when the number of pages is
// settled.
void RenderRecordSheet(PrintSurface &prt, const RecordSheetSpec &s, const QList<QStringList> &body)
{
    prt.DiscardDocument();
    prt.setPreviewMode(true);
    prt.setPaperSize(1);
    prt.HeaderMargin = s.headerMargin;
    prt.MarginTop = s.marginTop;
    prt.HeaderFont = SheetFont(s.fontFamily, s.headerFontSize, s.headerBold);
    prt.Header = s.header;
    prt.MarginLeft = s.marginLeft;
    prt.MarginBottom = s.marginBottom;
    prt.FooterMargin = s.footerMargin;
    prt.setFont(SheetFont(s.fontFamily, 6));
    prt.Footer = s.footer;
    prt.SheetOption = 1;
    prt.TableBorderColor = 0;
    prt.TableBorder = 7;
    prt.setPageOrientation(0);
    prt.StartDocument();
    // MeasuredWidth relies on this font being current when RenderTable starts.
    prt.setFont(SheetFont(s.fontFamily, s.tableFontSize));
    // The first column stands for all: if it has no rows, no table is drawn.
    if (!body.isEmpty() && !body.first().isEmpty())
        RenderTable(prt, s, body);
    prt.EndDocument();
    if (s.closingFontSize)
        prt.setPrintFontSize(*s.closingFontSize);
    // An unset function tests false here, so a spec without a page mark ends at this point.
    if (!s.pageMark)
        return;
    const int pages = prt.PageCount();
    for (int p = 1; p <= pages; ++p)
        if (prt.StartOverlay(p)) {
            s.pageMark(prt, p, pages);
            prt.EndOverlay();
        }
}

QString RecordSheetDate(const QDate &day)
{
    if (!day.isValid())
        return {};
    return TwoDigits(day.day()) + QStringLiteral(" / ") + TwoDigits(day.month()) +
           QStringLiteral(" / ") + TwoDigits(day.year() % 100);
}

// The whole caption must match: "QRP" selects the QRP sheet, while "QRP DXCC" gives the standard
// one.
DxccSheet DxccSheetFor(const QString &categoryCaption)
{
    const QString lower = categoryCaption.toLower();
    if (lower == QLatin1String("qrp"))
        return DxccSheet::Qrp;
    if (lower == QLatin1String("millennium"))
        return DxccSheet::Millennium;
    return DxccSheet::Standard;
}

EntityRowOrder DxccSheetOrder(DxccSheet sheet)
{
    return sheet == DxccSheet::Standard ? EntityRowOrder::RecordSheet : EntityRowOrder::Call;
}

// Sorts row numbers rather than the rows, then copies the rows out in that sequence; the input
// stays as it was. The Field values are this function's own: they travel in the sort keys and come
// back to the lambda, which picks the matching member.
QVector<EntityRow> OrderEntityRows(const QVector<EntityRow> &rows, EntityRowOrder order)
{
    enum Field { Prefix, DupeCall, Band, Mode, Call };
    QList<SortKey> keys;
    switch (order) {
    case EntityRowOrder::Prefix:
        keys = {{Prefix, true}};
        break;
    case EntityRowOrder::Call:
        keys = {{Call, true}};
        break;
    case EntityRowOrder::RecordSheet:
        keys = {{DupeCall, true}, {Band, false}, {Mode, true}, {Call, true}};
        break;
    }
    // Positions start as 0, 1, 2 and so on, the rows' incoming order.
    QVector<int> positions(rows.size());
    std::iota(positions.begin(), positions.end(), 0);
    positions = SortedOrder(rows, positions, keys, [](const EntityRow &r, int field) -> QVariant {
        switch (field) {
        case Prefix:
            return r.prefix;
        case DupeCall:
            return r.dupeCall;
        case Band:
            return r.band;
        case Mode:
            return r.mode;
        default:
            return r.call;
        }
    });
    QVector<EntityRow> out;
    out.reserve(positions.size());
    for (int i : positions)
        out << rows[i];
    return out;
}

QVector<EntityRow> UnsubmittedRows(const QVector<EntityRow> &rows, EntityRowOrder order)
{
    QVector<EntityRow> chosen;
    // A row with an empty call has no contact to list and is dropped before sorting.
    for (const EntityRow &r : rows)
        if (!r.call.isEmpty() && !r.sub && !r.chk)
            chosen << r;
    return OrderEntityRows(chosen, order);
}

// The bars at both ends leave the left and right parts empty, which puts the text in the centre.
QString DxccSheetFooter(const QString &version, const QString &date)
{
    return QStringLiteral("|Prepared and Printed by Velorin Version ") + version +
           QStringLiteral(", ") + date + QLatin1Char('|');
}

RecordSheetSpec DxccSheetSpec(DxccSheet sheet, const QString &footer, const QString &myCall)
{
    const bool qrp = sheet == DxccSheet::Qrp;
    RecordSheetSpec s;
    s.header = sheet == DxccSheet::Standard ? QStringLiteral("|DXCC Record Sheet")
               : qrp                        ? QStringLiteral("|QRP DXCC AWARD RECORD SHEET")
                                            : QString();
    s.footer = footer;
    const auto column = [](const char *header, const char *field, std::optional<int> width = {},
                           bool centred = false, bool centreHeader = false) {
        return RecordSheetColumn{QLatin1String(header), width, QLatin1String(field), centred,
                                 centreHeader};
    };
    // QRP sheets keep the band and mode columns at width 0 instead of leaving them out, so the
    // column positions are the same for every variant and one body layout serves all.
    const std::optional<int> hidden = qrp ? std::optional<int>(0) : std::nullopt;
    s.columns = {column(qrp ? "NO." : "", "dxcc", 640, true),
                 column(qrp ? "CALLSIGN" : "CALL", "call"),
                 column("QSO DATE (DD/MM/YY)", "wrkdate", {}, true),
                 column(qrp ? "" : "BAND", "band", hidden, true, true),
                 column(qrp ? "" : "MODE", "mode", hidden, false, true),
                 column(qrp ? "ENTITY NAME" : "ENTITY", "country"),
                 column("", "dupecall")};
    s.middleAligned = true;
    s.firstColumnFontSize = 6;
    // Goes with the 35 in DxccSheetBody, which restarts the standard sheet's numbering after as
    // many rows; change both together.
    s.rowsPerPage = 35;
    // The call is captured by value because the mark is drawn later, after this function has
    // returned.
    s.pageMark = [myCall](PrintSurface &prt, int page, int pages) {
        const int line = prt.HeaderMargin + 360;
        prt.CurrentY = line;
        prt.CurrentX = prt.PageLeftEdge();
        prt.TextAlign = 8;
        prt.Print(QStringLiteral("Page %1 of %2").arg(page).arg(pages));
        // The position is set anew so that the call lands on the same line as the page number, 900
        // twips down with the default header margin of 540; the two differ in TextAlign.
        prt.CurrentY = line;
        prt.CurrentX = prt.PageLeftEdge();
        prt.TextAlign = 6;
        prt.Print(myCall);
    };
    return s;
}

QList<QStringList> DxccSheetBody(DxccSheet sheet, const QVector<EntityRow> &rows)
{
    QList<QStringList> body(7);
    for (int r = 0; r < rows.size(); ++r) {
        const EntityRow &row = rows.at(r);
        int number = r + 1;
        if (sheet == DxccSheet::Standard) {
            // Row 34 (counted from 0) gives 35 % 35 = 0, which is put back to 35; the next row
            // starts again at 1. The other sheets number straight through.
            number %= 35;
            if (number == 0)
                number = 35;
        }
        const int band = row.band.isNull() ? 0 : row.band.toInt();
        // An unreadable date still appends an empty text, so all seven lists keep the same length.
        const QDateTime worked = ReadStoredDateTime(row.wrkDate);
        const QDate day = worked.date();
        body[0] << QString::number(number);
        body[1] << row.call;
        body[2] << RecordSheetDate(day);
        body[3] << (band == 0      ? QString()
                    : band == 1000 ? QStringLiteral("SAT")
                                   : QString::number(band));
        body[4] << row.mode;
        body[5] << row.country;
        body[6] << row.dupeCall;
    }
    return body;
}

} // namespace velorin::awards
