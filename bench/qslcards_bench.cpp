// 1,000 QSL cards with report rows and field texts to PDF through the card
// print run, against a plain QPainter drawing the same card image and strings
// on a QPdfWriter. The counters show the PDF sizes: the card image is stored
// once in both.
#include "bench/qtbenchmain.h"
#include "main/designers/qsl/qslprintrun.h"
#include "main/printing/printsurface.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace velorin::designers::qsl;

namespace {

// Times a run of cards three ways: laid out and saved as a PDF by CardPrintRun, laid out only, and
// drawn directly with QPainter. Contacts and the card image are prepared before the timed loops,
// so their cost is not measured. The two PDF benchmarks write to a temporary folder and read the
// file size after the last pass, while the folder still exists.
constexpr int kCards = 1000;

QImage Card()
{
    // Three pixels for each unit of a 528 x 336 card, so 1584 x 1008.
    QImage card(528 * 3, 336 * 3, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter p(&card);
    p.setBrush(QColor(30, 90, 200));
    p.drawEllipse(100, 100, 600, 400);
    p.setFont(QFont(QStringLiteral("Arial"), 120));
    p.drawText(200, 300, QStringLiteral("W1AW"));
    return card;
}

QList<CardContact> Contacts()
{
    QList<CardContact> list;
    for (int i = 0; i < kCards; ++i) {
        CardContact c;
        c.id = i + 1;
        // The index makes each call distinct, K0AB to K999AB, while day and minute wrap: i = 61
        // gives 2026-03-06T12:01:00Z.
        c.call = QStringLiteral("K%1AB").arg(i);
        c.timeStart = QStringLiteral("2026-03-%1T12:%2:00Z")
                          .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                          .arg(i % 60, 2, 10, QLatin1Char('0'));
        c.band = QStringLiteral("20M");
        c.mode = QStringLiteral("CW");
        c.hisRst = QStringLiteral("599");
        c.txPower = QStringLiteral("100");
        c.qslNote = QStringLiteral("TNX QSO 73");
        list << c;
    }
    return list;
}

CardRunDesign Design()
{
    CardRunDesign d;
    d.card = Card();
    d.hasReport = true;
    // Positions here are in card units. The plain drawing repeats them by hand at 15 printer units
    // each, so a change here needs the same change there.
    d.reportLeft = 40;
    d.reportTop = 200;
    d.reportWidth = 400;
    d.reportHeight = 100;
    d.reportHeaderHeight = 20;
    d.trimGuidesOff = true; // the plain drawing has the image and the strings only
    d.fields << CardFieldObject{QStringLiteral("Pwr"), 40, 150, QStringLiteral("FontSize=12")}
             << CardFieldObject{QStringLiteral("Msg"), 40, 170, QStringLiteral("FontSize=12")};
    return d;
}

void CardRunToPdf(benchmark::State &state)
{
    const QList<CardContact> contacts = Contacts();
    const CardRunDesign design = Design();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    for (auto _ : state) {
        velorin::printing::PrintSurface prt;
        prt.BeginPreview();
        CardPrintRun run(prt, design, contacts, {});
        run.RunAll(PaperOfCode(1), 0, kCards);
        benchmark::DoNotOptimize(prt.SavePdf(pdf));
    }
    state.counters["pdf_kB"] = double(QFileInfo(pdf).size()) / 1024;
}

// Makes the same calls as CardRunToPdf up to SavePdf, so the difference between the two times is
// roughly the cost of writing the PDF.
void CardRunLayoutOnly(benchmark::State &state)
{
    const QList<CardContact> contacts = Contacts();
    const CardRunDesign design = Design();
    for (auto _ : state) {
        velorin::printing::PrintSurface prt;
        prt.BeginPreview();
        CardPrintRun run(prt, design, contacts, {});
        benchmark::DoNotOptimize(run.RunAll(PaperOfCode(1), 0, kCards));
    }
}

void PlainPainterToPdf(benchmark::State &state)
{
    const QList<CardContact> contacts = Contacts();
    // Made once and passed unchanged to every drawImage, which lets the PDF engine recognise the
    // repeated image and store it once. A new image for each card would lose that.
    const QImage card = Card();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plain.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setResolution(1440);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Arial"));
        // The fields' FontSize=12 times 15 printer units.
        font.setPixelSize(180);
        painter.setFont(font);
        for (int i = 0; i < contacts.size(); ++i) {
            // Even cards go in the upper half of the page and odd ones in the lower. The upper
            // card ends at 820 + 5040 = 5860, clear of the next at 8640.
            const int top = i % 2 == 0 ? 820 : 8640;
            // The writer already starts with a page, so card 0 must not ask for one; 1,000 cards
            // make 500 pages.
            if (i > 0 && i % 2 == 0)
                writer.newPage();
            painter.drawImage(QRect(1820, top, 7920, 5040), card);
            const CardContact &c = contacts[i];
            // The Pwr field at 40, 150 in card units: 40 x 15 = 600 and 150 x 15 = 2250. Msg at
            // 170 gives 2550.
            painter.drawText(QRect(1820 + 600, top + 2250, 3000, 300), c.txPower.toString());
            painter.drawText(QRect(1820 + 600, top + 2550, 3000, 300), c.qslNote.toString());
            // Six columns of 1000 units fill the report's width, 400 x 15 = 6000. The row at 3400
            // lies below the header, which ends at (200 + 20) x 15 = 3300.
            int x = 1820 + 600;
            for (const QString &cell :
                 {c.call.toString(), c.timeStart.toString().left(10), QStringLiteral("1200"),
                  c.band.toString(), c.mode.toString(), c.hisRst.toString()}) {
                painter.drawText(QRect(x, top + 3400, 1200, 300), cell);
                x += 1000;
            }
        }
    }
    // Painter and writer have gone out of scope by now, so the file is complete when its size is
    // read.
    state.counters["pdf_kB"] = double(QFileInfo(pdf).size()) / 1024;
}

} // namespace

// A fixed count of two passes replaces the library's own choice of how many to run, and applies
// alike to all three.
BENCHMARK(PlainPainterToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(CardRunToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(CardRunLayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
