// The whole program's start, from exec to its main window mapped on the X
// server, with a small and a large logbook in turns in the same minutes (by
// default 20,000 and 1,000,000 contacts), each after a clean end whose writes
// have reached the disk. "ratio" is the large start's median time over the
// small one's (goal: 1.5 or less). Arguments: the two logbooks' contacts and
// the rounds.
#include "bench/benchdesk.h"
#include "bench/corebenchmain.h"
#include "bench/generatedlogbook.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using namespace benchdesk;

// The X server's word that a window was mapped on the screen: the first one
// after a start is the program's main window (no splash is asked for), or
// openbox's frame around it.
class MapWatch
{
public:
    explicit MapWatch(const QString &display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(m_connection);
        m_ok = true;
    }
    ~MapWatch() { xcb_disconnect(m_connection); }
    MapWatch(const MapWatch &) = delete;
    MapWatch &operator=(const MapWatch &) = delete;

    bool ok() const { return m_ok; }

    // What came before the start is not the start's.
    void drain()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_connection))
            free(e);
    }

    // Waits for the next map, at most `limitMs`; false without one.
    bool waitForMap(int limitMs)
    {
        QElapsedTimer waited;
        waited.start();
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (waited.elapsed() < limitMs) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_connection)) {
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                free(e);
                if (mapped)
                    return true;
            }
            ::poll(&fd, 1, int(std::max<qint64>(1, limitMs - waited.elapsed())));
        }
        return false;
    }

private:
    xcb_connection_t *m_connection;
    bool m_ok = false;
};

QString DataFolder(const QString &home)
{
    return home + QStringLiteral("/Documents/Quorvane/Velorin");
}

// A home whose data folder the program laid out at a first start, with the
// logbook of `contacts` contacts in it.
struct StationHome
{
    QTemporaryDir home;

    bool prepare(const Desk &desk, MapWatch &maps, int contacts)
    {
        {
            Child first(QStringLiteral(VELORIN_PROGRAM),
                        {QStringLiteral("noexpress"), QStringLiteral("nosplash")},
                        desk.environment(home.path()));
            maps.drain();
            if (!maps.waitForMap(60000))
                return false;
            std::this_thread::sleep_for(3s);
        }
        EndLeftovers(home.path());
        const QString databases = DataFolder(home.path()) + QStringLiteral("/Databases/");
        for (const char *side : {"", "-wal", "-shm"})
            QFile::remove(databases + QStringLiteral("Logbook.db") + QLatin1String(side));
        return QFile::copy(GeneratedLogbook(contacts), databases + QStringLiteral("Logbook.db"));
    }

    // Milliseconds from exec to the mapped main window; none when it did not
    // map within a minute.
    std::optional<double> start(const Desk &desk, MapWatch &maps)
    {
        // As a clean end leaves the folder (the program removes its run
        // marker when it ends), with every write on the disk.
        QFile::remove(DataFolder(home.path()) + QStringLiteral("/Logs/Velorin.running"));
        ::sync();
        std::this_thread::sleep_for(500ms);
        maps.drain();
        std::optional<double> ms;
        {
            QElapsedTimer clock;
            clock.start();
            Child program(QStringLiteral(VELORIN_PROGRAM),
                          {QStringLiteral("noexpress"), QStringLiteral("nosplash")},
                          desk.environment(home.path()));
            if (maps.waitForMap(60000))
                ms = double(clock.nsecsElapsed()) / 1e6;
            // The start's later steps end before the program does.
            std::this_thread::sleep_for(2s);
        }
        EndLeftovers(home.path());
        return ms;
    }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_MappedStartLargeAgainstSmallLogbook(benchmark::State &state)
{
    const int small = int(state.range(0));
    const int large = int(state.range(1));
    const int rounds = int(state.range(2));
    Desk &desk = TheDesk();
    if (!desk.up()) {
        state.SkipWithError("Xvfb or dbus-daemon did not start");
        return;
    }
    MapWatch maps(desk.display);
    if (!maps.ok()) {
        state.SkipWithError("the X server could not be watched");
        return;
    }
    StationHome smallHome, largeHome;
    if (!smallHome.prepare(desk, maps, small) || !largeHome.prepare(desk, maps, large)) {
        state.SkipWithError("the program's first start did not map its window");
        return;
    }
    std::vector<double> smallMs, largeMs;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            const std::optional<double> s = smallHome.start(desk, maps);
            const std::optional<double> l = largeHome.start(desk, maps);
            if (!s || !l) {
                state.SkipWithError("the main window did not map within a minute");
                return;
            }
            smallMs.push_back(*s);
            largeMs.push_back(*l);
        }
    }
    state.counters["small_map_ms"] = Median(smallMs);
    state.counters["large_map_ms"] = Median(largeMs);
    state.counters["ratio"] = Median(smallMs) > 0 ? Median(largeMs) / Median(smallMs) : 0;
    state.counters["window_manager"] = desk.managed ? 1 : 0;
}
BENCHMARK(BM_MappedStartLargeAgainstSmallLogbook)
    ->ArgNames({"small", "large", "rounds"})
    ->Args({20000, 1000000, 3})
    ->Args({200, 2000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
