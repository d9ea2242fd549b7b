// The band spotter's spot pass (query, folder test, de-duplication and the
// labels drawn) over 100,000 stored spots with 2,000 in view, against a plain
// bound SELECT of the same rows and columns. Goal: within 2x of the SELECT,
// under 50 ms.
#include "benchspotlist.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/tracker/bandspotter.h"
#include "qtbenchmain.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velorin;

namespace {

constexpr int kSpots = 100000;
// Frequencies count 100 to the kHz, so the centre is 14020 kHz and the view runs from 1400000 to
// 1404000.
constexpr RadioFrequency kCentre = 1402000;
constexpr int kSpanKHz = 20;

// 100,000 spots spread evenly over 13 to 15 MHz: 2,000 lie within +/- 20 kHz.
const QString &SpotList()
{
    // The folder is declared before the path because the path's initialiser uses it. Both last
    // until the program ends, so the two benchmarks read one file.
    static QTemporaryDir dir;
    static const QString path = MakeBenchSpotList(
        dir.filePath(QStringLiteral("SpotList.db")), kSpots,
        QStringLiteral("INSERT INTO spots (dx, frequency, note, webtime, foldername, hide, color, "
                       "forecolor, usecolor) VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?)"),
        [](int i) -> QVariantList {
            return {QStringLiteral("K%1AB").arg(i),
                    1300000 + (i * 7919) % 200000,
                    QStringLiteral("cq dx"),
                    QStringLiteral("1234"),
                    QStringLiteral("Inbox"),
                    i % 3 == 0 ? 255 : 0,
                    i % 3 == 0};
        });
    return path;
}

// Matches every generated spot, so the frequency range alone narrows the rows.
const QString kFilter = QStringLiteral(" coalesce(hide, 0) = 0 AND Foldername = ? ");

void BM_PlainSelectOfTheSpotsInView(benchmark::State &state)
{
    DbConnection c(SpotList());
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q(c.db());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT hide, priority, id, dx, webtime, note, frequency, "
                                 "forecolor, color, foldername, usecolor FROM spots WHERE ") +
                  kFilter + QStringLiteral(" AND frequency BETWEEN ? AND ?"));
        // Bound in the order of the placeholders: the filter's folder first, then the two ends of
        // the range, both inclusive.
        q.addBindValue(QStringLiteral("Inbox"));
        q.addBindValue(kCentre - kSpanKHz * 100);
        q.addBindValue(kCentre + kSpanKHz * 100);
        q.exec();
        rows = 0;
        while (q.next()) {
            // Reading each value makes the baseline pay for fetching the columns too; the 11 has
            // to follow the SELECT list.
            for (int column = 0; column < 11; ++column)
                benchmark::DoNotOptimize(q.value(column));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainSelectOfTheSpotsInView)->Unit(benchmark::kMillisecond);

void BM_BandSpotterSpotPass(benchmark::State &state)
{
    Globals g;
    g.SpotListDb = SpotList();
    WritableRig(g).lFrequency = kCentre;
    g.BandSpotterDrawing.setSpan(kSpanKHz);
    g.DXSMBack = 16777215;
    // The filter is handed over with the one value its placeholder needs, the same pair the plain
    // SELECT uses.
    g.SpotGrid.keepBandSpotterQuery(kFilter, {QStringLiteral("Inbox")});
    radio::tracker::Form62 spotter(g, {}, false);
    spotter.resize(260, 600);
    spotter.show();
    // Only the pass is timed: the window is built, sized and shown beforehand.
    for (auto _ : state)
        spotter.SetUpSpots();
    state.counters["labels"] = double(spotter.vSpotLabels.size());
}
BENCHMARK(BM_BandSpotterSpotPass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
