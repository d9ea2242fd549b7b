// Timing of the software Morse keyer's key edges on the server's ticker
// (precise timer aimed at steady_clock deadlines) at 20 and 50 WPM, next to a bare clock_nanosleep
// loop keying the same schedule; both alone and with a busy thread beside them. Counters: median
// and 99th percentile of the error of each edge-to-edge interval, ms.
#include "corebenchmain.h"
#include "rigserver/keying/morseengine.h"
#include "rigserver/keying/morseticker.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <time.h>
#include <vector>

using namespace tavrix::keying;
using Clock = std::chrono::steady_clock;

namespace {

// Records the time of every key edge.
class EdgeClock : public MorseOutput
{
public:
    explicit EdgeClock(std::function<qint64()> now) : m_now(std::move(now)) {}
    void closeKey() override { edges.push_back(m_now()); }
    void openKey() override
    {
        if (edges.size() % 2 == 1)
            edges.push_back(m_now());
    }
    void sidetoneOn() override {}
    void sidetoneOff() override {}
    void setPTT(bool) override {}
    void characterSent(const QString &) override {}
    void serialNumberSent(const QString &) override {}
    void farnsworthState(bool) override {}
    void sending(bool) override {}
    void done() override {}
    void runFinished() override {}
    void readSettings(MorseTiming &, MorseMacros &) override {}
    std::vector<qint64> edges; // microseconds

private:
    std::function<qint64()> m_now;
};

const QString Text = QStringLiteral("PARIS CQ TEST");

qint64 micros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

// The intended edge times of the text, from a run on a counted clock.
std::vector<qint64> schedule(int interval)
{
    qint64 t = 0;
    EdgeClock out([&t] { return t; });
    MorseEngine engine(out);
    engine.timing.cwInterval = interval;
    engine.timing.farnsworthOn = false;
    engine.send(Text, false);
    while (!engine.halted()) {
        engine.tick();
        t += engine.interval() * 1000;
    }
    return out.edges;
}

void report(benchmark::State &state, const std::vector<qint64> &want,
            const std::vector<qint64> &got)
{
    std::vector<double> errors;
    for (size_t i = 1; i < std::min(want.size(), got.size()); ++i)
        errors.push_back(std::abs(double((got[i] - got[i - 1]) - (want[i] - want[i - 1]))) /
                         1000.0);
    std::sort(errors.begin(), errors.end());
    if (errors.empty())
        return;
    state.counters["median_ms"] = errors[errors.size() / 2];
    state.counters["p99_ms"] = errors[std::min(errors.size() - 1, errors.size() * 99 / 100)];
    state.counters["edges"] = double(errors.size());
}

// A thread keeping one core busy while the keyer runs.
struct Load
{
    explicit Load(bool on)
    {
        if (on)
            worker = std::thread([this] {
                volatile quint64 x = 0;
                while (!stop)
                    x = x + 1;
            });
    }
    ~Load()
    {
        stop = true;
        if (worker.joinable())
            worker.join();
    }
    std::atomic<bool> stop{false};
    std::thread worker;
};

// Keys the test text once an iteration, with a busy core beside it when the
// second argument asks, and reports the edges `key(interval, want)` made
// against the schedule.
template <typename Key> void MeasureKeying(benchmark::State &state, Key key)
{
    const int interval = 1200 / int(state.range(0));
    const std::vector<qint64> want = schedule(interval);
    std::vector<qint64> got;
    for (auto _ : state) {
        Load load(state.range(1) != 0);
        got = key(interval, want);
    }
    report(state, want, got);
}

void BM_KeyerOnPreciseTimer(benchmark::State &state)
{
    MeasureKeying(state, [](int interval, const std::vector<qint64> &) {
        EdgeClock out(micros);
        MorseEngine engine(out);
        engine.timing.cwInterval = interval;
        engine.timing.farnsworthOn = false;
        MorseTicker ticker(engine);
        QObject::connect(&ticker, &MorseTicker::halted, [] { QCoreApplication::quit(); });
        engine.send(Text, false);
        engine.setInterval(interval);
        ticker.start();
        QCoreApplication::exec();
        return out.edges;
    });
}

void BM_BareNanosleepLoop(benchmark::State &state)
{
    MeasureKeying(state, [](int interval, const std::vector<qint64> &want) {
        std::vector<qint64> got;
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        const qint64 base = qint64(start.tv_sec) * 1000000 + start.tv_nsec / 1000 + interval * 1000;
        for (const qint64 at : want) {
            const qint64 target = base + at;
            timespec t{time_t(target / 1000000), long((target % 1000000) * 1000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            got.push_back(qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
        }
        return got;
    });
}

// Both timings over the same speeds and loads, once each.
void SpeedsAndLoads(benchmark::internal::Benchmark *b)
{
    b->Args({20, 0})->Args({50, 0})->Args({20, 1})->Args({50, 1});
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_KeyerOnPreciseTimer)->Apply(SpeedsAndLoads);
BENCHMARK(BM_BareNanosleepLoop)->Apply(SpeedsAndLoads);

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
