// A printed log of 5,000 contacts (about 200 pages) to PDF through the print
// surface, against a plain QPainter drawing the same strings on a QPdfWriter.
#include "bench/qtbenchmain.h"
#include "main/printing/printsurface.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using velorin::printing::PrintSurface;

namespace {

// Two benchmarks write the same contact rows to a PDF as a ruled table, one through PrintSurface
// and one by placing each cell with QPainter. Both build their rows before the timed loop, then
// make a new surface or writer in every pass and save under the same name in a temporary folder.
// RunQtBenchmarks creates the application object before either runs, which the fonts and painters
// need.
constexpr int kContacts = 5000;
constexpr int kRowHeight = 480;
// Has to agree with the widths in the AddTable format string; both tables are then 7800 units
// wide.
const int kWidths[] = {900, 1800, 2200, 1000, 1000, 900};

QList<QStringList> Contacts()
{
    QList<QStringList> rows;
    rows.reserve(kContacts);
    // Days stop at 28 so that every month has them. Contact 1 becomes W1XY on 2026-02-02.
    for (int i = 1; i <= kContacts; ++i)
        rows.append({QString::number(i), QStringLiteral("W%1XY").arg(i % 97),
                     QStringLiteral("2026-%1-%2")
                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                     QStringLiteral("20M"), QStringLiteral("CW"), QStringLiteral("599")});
    return rows;
}

QFont LogFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    return font;
}

void PrintSurfaceToPdf(benchmark::State &state)
{
    const QList<QStringList> rows = Contacts();
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        PrintSurface prt;
        prt.setFont(LogFont());
        prt.Header = QStringLiteral("W1AW|Log|Page %d");
        prt.StartDocument();
        prt.StartTable();
        prt.AddTable(QStringLiteral("900|1800|2200|^1000|^1000|^900"),
                     QStringLiteral("#|Call|Date|Band|Mode|RST"), rows);
        prt.setTableCell(7, kRowHeight);
        prt.EndTable();
        prt.EndDocument();
        pages = prt.PageCount();
        benchmark::DoNotOptimize(prt.SavePdf(dir.filePath(QStringLiteral("log.pdf"))));
    }
    state.counters["pages"] = pages;
}

void PlainPainterToPdf(benchmark::State &state)
{
    const QList<QStringList> rows = Contacts();
    QTemporaryDir dir;
    // Letter paper is 11 x 1440 = 15840 units high. Less an inch at top and bottom, 12960 / 480
    // gives 27 rows, and one is left out, so 26 a page and 193 pages for 5,000 rows.
    const int perPage = (15840 - 2880) / kRowHeight - 1;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("plain.pdf")));
        writer.setResolution(1440);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        // Declared after the writer, so it is destroyed first and ends the PDF while the writer
        // still exists, inside the timed pass.
        QPainter painter(&writer);
        QFont font = LogFont();
        // 10 pt at 1440 units an inch is 10 / 72 x 1440 = 200; the pixel size replaces the point
        // size from LogFont.
        font.setPixelSize(200);
        painter.setFont(font);
        int row = 0;
        for (const QStringList &cells : rows) {
            if (row == perPage) {
                writer.newPage();
                row = 0;
            }
            int x = 1440;
            const int y = 1440 + row * kRowHeight;
            for (int c = 0; c < cells.size(); ++c) {
                painter.drawText(QRect(x + 40, y + 40, kWidths[c] - 80, kRowHeight - 80),
                                 Qt::AlignLeft, cells[c]);
                painter.drawLine(x, y, x, y + kRowHeight);
                x += kWidths[c];
            }
            // x now stands at the right edge, 1440 + 7800 = 9240, so the line spans the row.
            painter.drawLine(1440, y, x, y);
            ++row;
        }
    }
}

} // namespace

BENCHMARK(PlainPainterToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintSurfaceToPdf)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
