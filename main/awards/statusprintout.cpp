/*
 * Prints an award status grid as a table and composes the title and footer that go with it.
 * RenderAwardStatus reads the grid's visible columns and their widths, fits them to the page,
 * collects the cell texts and then writes the document in one pass. The grid and its model are
 * only read. Paper size and the top and bottom margins are not touched there, so TakePageSetup has
 * to run beforehand for the operator's choices to count.
 */
#include "main/awards/statusprintout.h"

#include "main/core/widgets/screentwips.h"
#include "main/printing/printsurface.h"

#include <QHeaderView>
#include <QTableView>
#include <cmath>

namespace velorin::awards {

QString AwardStatusTitle(const QString &categoryText, const QString &currentLog, bool allLogs)
{
    const QString category = categoryText + QLatin1Char(' ');
    if (allLogs)
        return category + QStringLiteral("DXCC Status (All Logs)");
    if (currentLog.contains(QLatin1String("log"), Qt::CaseInsensitive))
        return category + QStringLiteral("DXCC Status (") + currentLog + QLatin1Char(')');
    return category + QStringLiteral("DXCC Status (") + currentLog + QStringLiteral(" Log)");
}

QString AwardStatusFooter(const QString &title, const QString &date)
{
    return title + QLatin1Char('|') + date + QStringLiteral("|%d");
}

void TakePageSetup(const printing::PrintSurface &settings, printing::PrintSurface &printout)
{
    printout.setPaperSize(settings.PaperSize());
    printout.MarginTop = settings.MarginTop;
    printout.MarginBottom = settings.MarginBottom;
}

void RenderAwardStatus(printing::PrintSurface &prt, const QTableView &grid, const QString &footer,
                       const QList<int> &only, const QString &caption)
{
    const QAbstractItemModel *model = grid.model();
    prt.DiscardDocument();
    prt.setPreviewMode(true);
    prt.setPageOrientation(1);
    prt.MarginLeft = 1440;
    prt.MarginRight = 1440;
    prt.Footer = footer;
    QFont font = grid.font();
    prt.setFont(font);
    font.setPointSizeF(8);
    prt.HeaderFont = font;
    QList<int> columns;
    QStringList widths, headers;
    int sum = 0;
    // A grid without a model yields no columns and no rows; the document is still made, with the
    // caption if there is one.
    for (int c = 0; model && c < model->columnCount(); ++c)
        if (!grid.isColumnHidden(c)) {
            columns << c;
            const int width = ScreenPixelsToTwips(grid, grid.columnWidth(c));
            sum += width;
            widths << QString::number(width);
            headers << model->headerData(c, Qt::Horizontal).toString();
        }
    // Taken after the orientation and side margins are set, since the page edges follow from them.
    const int room = prt.PageRightEdge() - prt.PageLeftEdge();
    // With a sum of 20000 and a room of 10000, a width of 3000 becomes 1500. Narrower grids are
    // not stretched.
    if (sum > room)
        for (QString &w : widths)
            w = QString::number(int(std::lround(w.toInt() * double(room) / sum)));
    QList<QStringList> rows;
    for (int r = 0; model && r < model->rowCount(); ++r) {
        // The numbers in `only` are model rows, and their order in the list has no effect on the
        // printout.
        if (!only.isEmpty() && !only.contains(r))
            continue;
        QStringList row;
        for (int c : columns) {
            const QModelIndex index = model->index(r, c);
            // A cell with a check state prints that instead of its text, and anything but fully
            // checked prints empty.
            const QVariant tick = index.data(Qt::CheckStateRole);
            row << (tick.isValid()
                        ? (tick.toInt() == Qt::Checked ? QStringLiteral("Yes") : QString())
                        : index.data().toString());
        }
        rows << row;
    }
    prt.StartDocument();
    if (!caption.isEmpty()) {
        prt.setFontBold(true);
        prt.Print(caption);
        prt.setFontBold(false);
    }
    if (!columns.isEmpty()) {
        prt.StartTable();
        prt.AddTable(widths.join(QLatin1Char('|')), headers.join(QLatin1Char('|')), rows);
        prt.setTableCell(25, true, 0);
        prt.setTableCell(20, 0xE0E0E0, 0);
        prt.EndTable();
    }
    prt.EndDocument();
}

} // namespace velorin::awards
