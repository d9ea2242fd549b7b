// The great circle map: a new base map at scale 100 and 400 against
// projecting the same coastline points alone (goal: under 0.5 s at 100), and
// a recomposition (grey line, beacons, 25 pins) against painting the cached
// base map alone (goal: under 50 ms).
#include "benchspotlist.h"
#include "data/mapperfile.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/spots/map/circlemap.h"
#include "main/spots/map/maplayers.h"
#include "main/spots/rules/quickfilterstate.h"
#include "qtbenchmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace velorin;
using namespace velorin::radio::map;

namespace {

// The coastline file is read and decoded by the first call only. Later calls, from either
// benchmark, return a reference to the same vector, so it must stay unchanged.
const std::vector<data::MapperPoint> &Coast()
{
    static const std::vector<data::MapperPoint> points = [] {
        QFile f(QStringLiteral(VELORIN_SHIPPED_MAPS "/MAPPER.PNT"));
        f.open(QIODevice::ReadOnly);
        return data::DecodeMapperFile(f.readAll()).points;
    }();
    return points;
}

// Adds up the projected x values so that each projection feeds a result, which DoNotOptimize then
// keeps the compiler from dropping.
void BM_ProjectCoastOnly(benchmark::State &state)
{
    const MapGeometry g = MapGeometry::ForScale(int(state.range(0)), 40, -75);
    for (auto _ : state) {
        double sum = 0;
        for (const data::MapperPoint &p : Coast())
            sum += g.project(p.latitude, p.longitude).x();
        benchmark::DoNotOptimize(sum);
    }
}
// The arguments arrive as state.range(0), the map scale. BM_NewBaseMap takes the same two, so the
// rows can be compared pair by pair.
BENCHMARK(BM_ProjectCoastOnly)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// Uses the same geometry and points as BM_ProjectCoastOnly. The drawn map is a temporary, so its
// destruction is timed along with the drawing.
void BM_NewBaseMap(benchmark::State &state)
{
    const MapGeometry g = MapGeometry::ForScale(int(state.range(0)), 40, -75);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawBaseMap(g, Coast(), {}));
}
BENCHMARK(BM_NewBaseMap)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// A map window of scale 100 with 25 pins among 200 spots, beacons and the
// grey line shown.
// Eighteen beacons around the world; the rest of the program is absent.
class BeaconLinks final : public MapLinks
{
public:
    void turnRotorTo(qint16, qint16) override {}
    void setRotorStop(qint16) override {}
    bool keyPressed(QKeyEvent &) override { return false; }
    bool keyReleased(QKeyEvent &) override { return false; }
    int beaconSlots() override { return 18; }
    // Gives made-up values by slot: slot 2 yields "B2" for item 1, "-40" for item 4 and "-132" for
    // any other item.
    QString beaconData(int slot, int item) override
    {
        return item == 1   ? QStringLiteral("B%1").arg(slot)
               : item == 4 ? QString::number(-50 + slot * 5)
                           : QString::number(-170 + slot * 19);
    }
    void openInstantWebPage() override {}
    void showAtlasPage(const QString &) override {}
    void showBandFilterDialog() override {}
    void message(const QString &) override {}
    QString shippedMapsFolder() override { return QString(); }
};

// Members are destroyed in reverse order, so the form goes first, before the globals, the filter
// and the folder that holds its spot database.
struct MapWindow
{
    QTemporaryDir dir;
    Globals g;
    velorin::QuickFilterState filter;
    std::unique_ptr<Form8> form;

    MapWindow()
    {
        g.DataPath = dir.path();
        // QFile::copy does not create folders, so Maps must exist before the copy.
        QDir().mkpath(dir.filePath(QStringLiteral("Maps")));
        QFile::copy(QStringLiteral(VELORIN_SHIPPED_MAPS "/MAPPER.PNT"),
                    dir.filePath(QStringLiteral("Maps/MAPPER.PNT")));
        g.SpotListDb = MakeBenchSpotList(
            dir.filePath(QStringLiteral("SpotList.db")), 200,
            QStringLiteral("INSERT INTO spots (dx, frequency, webtime, latitude, longitude, "
                           "foldername, hide, color, band) VALUES (?, ?, '1234', ?, ?, 'Inbox', "
                           "0, ?, 20)"),
            [](int i) -> QVariantList {
                // The values follow the order of the placeholders. For i = 7 the latitude is -60 +
                // 259 % 120 = -41 and the longitude -180 + 371 % 360 = -169. As 53 and 360 share
                // no factor, 200 consecutive spots all get different longitudes.
                return {QStringLiteral("K%1AB").arg(i), 1400000 + i, -60 + (i * 37) % 120,
                        -180 + (i * 53) % 360, i % 2 ? 255 : 0};
            });
        g.MyLatitude = QStringLiteral("40");
        g.MyLongitude = QStringLiteral("-75");
        g.Map.setScale(100);
        g.Map.setShowGrayline(true);
        g.Map.setShowSpots(true);
        g.Map.setShowBeacons(true);
        g.Map.setShowMapAngles(true);
        g.Map.askRedraw();
        g.NumberMapPins = 25;
        // Built last, when the settings, the map file and the spot list are already in place.
        form = std::make_unique<Form8>(g, filter, std::make_unique<BeaconLinks>());
        // A stopped timer sends no timeouts, so its handler cannot add work to the measured loops.
        form->Timer1->stop();
    }
};

void BM_Recompose(benchmark::State &state)
{
    // Set up once outside the timed loop; all iterations recompose this same window.
    MapWindow w;
    for (auto _ : state)
        w.form->ComposeMap();
    // Read after the loop, so it shows what the last composition left on the canvas.
    state.counters["pins"] = w.form->Pic1->ObjectCount();
}
BENCHMARK(BM_Recompose)->Unit(benchmark::kMillisecond);

// The floor for BM_Recompose: the same window, but only the bitmap copy and the showing are timed,
// without ComposeMap.
void BM_PaintCachedBaseOnly(benchmark::State &state)
{
    MapWindow w;
    for (auto _ : state) {
        w.form->Pic1->CopyBitmap(QStringLiteral("bmpRaw"), QString());
        w.form->Pic1->ShowBitmap(QStringLiteral("bmpDevice"));
    }
}
BENCHMARK(BM_PaintCachedBaseOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
