// Resolving every call of MASTER.SCP to its entity through the control's
// quick path, against a plain hash-map longest-prefix search over the same
// plink keys of the generated band plan.
#include "bench/corebenchmain.h"
#include "calldata/entity/bandplantables.h"
#include "calldata/entity/prefixresolver.h"
#include "calldata/lookup/callparser.h"
#include "calldata/lookup/callrecord.h"
#include "calldata/lookup/pellumcontrol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

const QString HamradioFiles = QStringLiteral("/usr/share/hamradio-files");

struct Fixture
{
    QTemporaryDir dir;
    QString velorin;
    QStringList calls;
    QHash<QString, qint16> keys; // first plink row of each key to its entity, for the baseline

    Fixture()
    {
        velorin = dir.filePath(QStringLiteral("Quorvane/Velorin"));
        QDir().mkpath(velorin + QStringLiteral("/Databases"));
        QDir().mkpath(velorin + QStringLiteral("/Logs"));
        const QString bandPlan = velorin + QStringLiteral("/Databases/BandPlan.db");
        QFile::copy(QStringLiteral(SHIPPED_DATABASES "/BandPlan.db"), bandPlan);
        readKeys(bandPlan);
        QFile lotw(velorin + QStringLiteral("/Databases/LoTWUsers.db"));
        lotw.open(QIODevice::WriteOnly);
        QFile scp(HamradioFiles + QStringLiteral("/MASTER.SCP"));
        if (scp.open(QIODevice::ReadOnly))
            while (!scp.atEnd()) {
                const QString line = QString::fromLatin1(scp.readLine()).trimmed();
                if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                    calls << line;
            }
    }

    void readKeys(const QString &path)
    {
        const QString name = QStringLiteral("bench-keys");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT l.prefix, p.DXCC FROM plink l JOIN prefixes p ON "
                                  "p.ID = l.plink ORDER BY l.rowid"));
            while (q.next()) {
                const QString key = q.value(0).toString();
                if (!keys.contains(key))
                    keys.insert(key, static_cast<qint16>(q.value(1).toInt()));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The entity of the longest known leading part of a call, 0 for none.
qint16 LongestKeyEntity(const QHash<QString, qint16> &keys, const QString &call)
{
    for (qsizetype n = call.size(); n > 0; --n) {
        const auto it = keys.constFind(call.left(n));
        if (it != keys.constEnd())
            return *it;
    }
    return 0;
}

// Baseline: the longest known leading part of each call found with plain
// hash-map look-ups of the same keys.
void BM_HashMapBaseline(benchmark::State &state)
{
    const Fixture &f = fixture();
    qint64 found = 0;
    for (auto _ : state) {
        for (const QString &call : f.calls) {
            found += LongestKeyEntity(f.keys, call);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * f.calls.size());
}
BENCHMARK(BM_HashMapBaseline)->Unit(benchmark::kMillisecond);

// Parsing and the quick resolution on the band-plan tables: the goal is to
// stay within 1.5 times the baseline.
void BM_QuickResolve(benchmark::State &state)
{
    const Fixture &f = fixture();
    velorin::calldata::BandPlanTables tables;
    tables.open(f.velorin + QStringLiteral("/Databases/BandPlan.db"));
    velorin::calldata::CallRecord record;
    qint64 found = 0;
    for (auto _ : state) {
        for (const QString &call : f.calls) {
            tables.refresh();
            const auto parsed = velorin::calldata::ParseCallsign(call, &tables);
            QString prefix = parsed.prefixPart;
            velorin::calldata::QuickResolveEntities(tables, record, parsed.written, parsed.callPart,
                                                    prefix);
            found += record.QuickDXCCNumber;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * f.calls.size());
}
BENCHMARK(BM_QuickResolve)->Unit(benchmark::kMillisecond);

// The host's road: one quick getter per call through the control.
void BM_ControlQuickDXCCNumber(benchmark::State &state)
{
    const Fixture &f = fixture();
    velorin::calldata::PellumControl control(
        {f.dir.path(), f.dir.filePath(QStringLiteral("program"))});
    qint64 found = 0;
    for (auto _ : state) {
        for (const QString &call : f.calls)
            found += control.GetQuickDXCCNumber(call).size();
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * f.calls.size());
}
BENCHMARK(BM_ControlQuickDXCCNumber)->Unit(benchmark::kMillisecond);

// The same two roads measured in turns of a few hundred calls inside one
// benchmark, so that a change of the machine's load meets both alike:
// "ratio" is the baseline's time over the control's (goal: 0.67 or more).
void BM_ControlAgainstBaselineInTurns(benchmark::State &state)
{
    const Fixture &f = fixture();
    velorin::calldata::PellumControl control(
        {f.dir.path(), f.dir.filePath(QStringLiteral("program"))});
    constexpr qsizetype kTurn = 500;
    using Clock = std::chrono::steady_clock;
    Clock::duration baseline{}, road{};
    qint64 found = 0;
    // The tables load on the first call, outside the count.
    for (const QString &call : f.calls)
        found += control.GetQuickDXCCNumber(call).size();
    for (auto _ : state) {
        for (qsizetype from = 0; from < f.calls.size(); from += kTurn) {
            const qsizetype to = std::min(from + kTurn, f.calls.size());
            const auto t0 = Clock::now();
            for (qsizetype i = from; i < to; ++i) {
                const QString &call = f.calls.at(i);
                found += LongestKeyEntity(f.keys, call);
            }
            const auto t1 = Clock::now();
            for (qsizetype i = from; i < to; ++i)
                found += control.GetQuickDXCCNumber(f.calls.at(i)).size();
            road += Clock::now() - t1;
            baseline += t1 - t0;
        }
    }
    benchmark::DoNotOptimize(found);
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    const double runs = double(state.iterations());
    state.counters["baseline_ms"] = ms(baseline) / runs;
    state.counters["control_ms"] = ms(road) / runs;
    state.counters["ratio"] = ms(road) > 0 ? ms(baseline) / ms(road) : 0;
}
BENCHMARK(BM_ControlAgainstBaselineInTurns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
