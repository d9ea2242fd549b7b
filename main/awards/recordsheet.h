#pragma once

#include "main/awards/awardtables.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velorin::printing {
class PrintSurface;
}

namespace velorin::awards {

// --- The award record sheet: one table of the award's rows on Letter paper.

struct RecordSheetColumn
{
    QString header;
    // Twips; nothing: three times the widest of `field` and the first 51
    // values, in the table's font.
    std::optional<int> width;
    QString field;
    bool centred = false;      // the whole column
    bool centreHeader = false; // its header cell only
};

// How a sheet variant looks. Lengths in twips, sizes in points.
struct RecordSheetSpec
{
    QString fontFamily = QStringLiteral("Arial");
    int headerMargin = 540;
    int marginTop = 1440;
    int marginLeft = 720;
    int marginBottom = 360;
    int footerMargin = 360;
    double headerFontSize = 14;
    bool headerBold = false;
    QString header; // "left|centre|right"
    QString footer;
    double tableFontSize = 12;
    // The text size once the document is ended (nothing: left as it is).
    std::optional<double> closingFontSize = 12;
    QList<RecordSheetColumn> columns;
    int rowHeight = 350;
    int headerRowHeight = 400;
    double headerRowFontSize = 8;
    bool middleAligned = false;                // every cell's vertical alignment 7
    std::optional<double> firstColumnFontSize; // the row numbers' size
    int rowsPerPage = 0;                       // a new page after so many rows; 0: none
    // Drawn over each finished page (1 ... count) in the text font.
    std::function<void(printing::PrintSurface &, int page, int pageCount)> pageMark;
};

// Builds the sheet as a new document of `prt`: the page set-up, the table
// of `body` (one list per column, [column][row]) fitted to 95 per cent of
// the width between the margins when wider, then the page marks. An empty
// body gives the pages without a table.
void RenderRecordSheet(printing::PrintSurface &prt, const RecordSheetSpec &spec,
                       const QList<QStringList> &body);

// "05 / 03 / 99" for the 5th of March 1999; empty for no date.
QString RecordSheetDate(const QDate &day);

// --- The DXCC sheets.

enum class DxccSheet { Standard, Qrp, Millennium };

// By the award list's text: "qrp", "millennium" (any case), else standard.
DxccSheet DxccSheetFor(const QString &categoryCaption);
// The orders of temp70's rows: by prefix; by call; the record sheet's,
// contacts alone on their card first, then by dupecall, band (highest
// first), mode and call.
enum class EntityRowOrder { Prefix, Call, RecordSheet };
// QRP and Millennium list by call, the others in the record sheet's order.
EntityRowOrder DxccSheetOrder(DxccSheet sheet);

// The rows in that order.
QVector<EntityRow> OrderEntityRows(const QVector<EntityRow> &rows, EntityRowOrder order);
// The chosen contacts neither submitted nor checked, in that order.
QVector<EntityRow> UnsubmittedRows(const QVector<EntityRow> &rows, EntityRowOrder order);

// "|Prepared and Printed by Velorin Version 1.2.3, <date>|".
QString DxccSheetFooter(const QString &version, const QString &date);

RecordSheetSpec DxccSheetSpec(DxccSheet sheet, const QString &footer, const QString &myCall);

// The table's columns: row number, call, date (dd / MM / yy), band ("SAT",
// empty for none), mode, entity, dupecall.
QList<QStringList> DxccSheetBody(DxccSheet sheet, const QVector<EntityRow> &rows);

} // namespace velorin::awards
