// The spectrum window's spot labels (query, folder tests, labels on the
// canvas) over 100,000 stored spots with 60 in the window, against a plain
// bound SELECT of the same rows and columns on a connection of its own, as
// every redraw opens one. Goal: within 2x of the SELECT, under 20 ms.
#include "benchspotlist.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/logbook/dbconnection.h"
#include "main/modes/analyzer/analyzerwindow.h"
#include "qtbenchmain.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velorin;

namespace {

constexpr int kSpots = 100000;
// Frequencies count in units of 10 Hz, so this is 14.02 MHz and the 5.6 kHz window is 280 units to
// either side.
constexpr RadioFrequency kCentre = 1402000;
// 100,000 spots spread evenly over 10 MHz to 19.33 MHz: about 60 lie
// within the window's 5.6 kHz.
constexpr int kSpread = 933333;

// The window alone: no radio, band plan, keys or tracker beyond it.
class NoRadioLinks : public modes::analyzer::SpectrumLinks
{
public:
    void setFrequencyDirect(qint32) override {}
    void setSplitFrequencyDirect(qint32) override {}
    bool checkForDualRx() override { return false; }
    qint16 cwPitch() override { return 600; }
    QString bandPlanMode(qint32) override { return {}; }
    void setPassiveCWPitch(qint16) override {}
    QString rigData(qint16) override { return {}; }
    QString rigCwUsb() override { return {}; }
    void setBandwidthB(const QString &) override {}
    void setRxDual(const QString &) override {}
    void setSplit(const QString &) override {}
    void endSplitFreq() override {}
    bool functionKey(qint16, qint16) override { return false; }
    bool globalKey(qint16, qint16) override { return false; }
    bool splitKey(qint16, qint16) override { return false; }
    spots::DXTrackerMeters *tracker() override { return nullptr; }
    void sendSpot() override {}
    bool askYesNo(const QString &) override { return false; }
    void showHelp() override {}
};

const QString &SpotList()
{
    // Both statics are made on the first call and shared by the benchmarks. The directory is
    // declared first because statics are destroyed in reverse order, so it outlives the path that
    // points into it.
    static QTemporaryDir dir;
    static const QString path = MakeBenchSpotList(
        dir.filePath(QStringLiteral("SpotList.db")), kSpots,
        QStringLiteral("INSERT INTO spots (dx, dxcc, frequency, note, webtime, foldername, hide, "
                       "color, forecolor) VALUES (?, 'Japan', ?, 'cq dx', '1234', ?, ?, ?, 0)"),
        [](int i) -> QVariantList {
            // 7919 and kSpread share no factor, so the frequencies are all different and
            // neighbouring rows lie far apart: i = 117 gives 1926523, and i = 118 wraps round to
            // 1001109. Every seventh spot is hidden, which the SELECT below filters out.
            return {QStringLiteral("K%1AB").arg(i), 1000000 + qint32((qint64(i) * 7919) % kSpread),
                    i % 2 ? QStringLiteral("Inbox") : QStringLiteral("Band Edges"),
                    i % 7 == 0 ? 1 : 0, i % 3 == 0 ? 255 : 0};
        });
    return path;
}

void BM_PlainSelectOfTheSpotsInWindow(benchmark::State &state)
{
    // Fetched before the loop, so building the database is not part of the measured time.
    const QString path = SpotList();
    int rows = 0;
    for (auto _ : state) {
        // Opened inside the loop to be timed. The query is declared after the connection and is
        // therefore destroyed before it closes.
        DbConnection c(path);
        QSqlQuery q(c.db());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT frequency, dx, dxcc, webtime, note, foldername, "
                                 "forecolor, color FROM spots WHERE coalesce(hide, 0) = 0 AND "
                                 "frequency >= ? AND frequency <= ? ORDER BY id ASC"));
        q.addBindValue(kCentre - 280);
        q.addBindValue(kCentre + 280);
        q.exec();
        // Reset in each pass, so the counter reports the rows of one SELECT and not their sum.
        rows = 0;
        while (q.next()) {
            // Reading the values makes SQLite's column conversion part of the time; stepping
            // through the rows alone would flatter the baseline.
            for (int column = 0; column < 8; ++column)
                benchmark::DoNotOptimize(q.value(column));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainSelectOfTheSpotsInWindow)->Unit(benchmark::kMillisecond);

void BM_DrawSpotMarks(benchmark::State &state)
{
    Globals g;
    // The database path, rig state and view are set before the window is built on these globals.
    // Construction and show() stay outside the timed loop, which measures redraws alone.
    g.SpotListDb = SpotList();
    WritableRig(g).lFrequency = kCentre;
    WritableRig(g).sRigModel = QStringLiteral("TS-2000");
    WritableRig(g).sMode = QStringLiteral("USB");
    g.Spectrum.showView(QStringLiteral("waterfall"));
    modes::analyzer::Form1 window(g, std::make_unique<NoRadioLinks>());
    window.show();
    window.sMode = QStringLiteral("usb");
    for (auto _ : state)
        window.DrawSpotMarks();
    // Objects on the canvas after the last redraw, to be read beside the SELECT's row count.
    state.counters["labels"] = window.Pic1->ObjectCount();
}
BENCHMARK(BM_DrawSpotMarks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
