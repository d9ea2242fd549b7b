// The award views on 100,000 generated contacts over 340 entities: the
// DXCC entity status grid's rebuild of `stats` and a DXCC summary, each
// beside a plain grouped count of the same rows in the same run. Goal:
// each under 0.5 s.
#include "benchawardfiles.h"
#include "main/awards/dxccsummary.h"
#include "main/awards/entitystats.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "qtbenchmain.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace velorin;
using namespace velorin::awards;

constexpr int Contacts = 100000;
constexpr int Entities = 340;

const char *const Bands[] = {"160M", "80M", "40M", "30M", "20M", "17M",
                             "15M",  "12M", "10M", "6M",  "2M"};
const char *const Modes[] = {"CW", "USB", "LSB", "FM", "RTTY", "FT8", "SSTV"};

// Both database files, filled once for all three benchmarks. The base class has already created
// the logbook and set both paths when this constructor body runs, so the body only adds the
// prefixes table and the rows.
struct Data : BenchAwardFiles
{
    WazModes modes;

    Data()
    {
        // SSTV is in none of the three lists, so roughly one contact in seven has a mode outside
        // all of them.
        modes.cw = {"CW"};
        modes.phone = {"USB", "LSB", "FM"};
        modes.rtty = {"RTTY", "FT8"};
        // The fixed seed gives the same contacts on every run, which keeps timings comparable;
        // adding or reordering draws changes the rows.
        QRandomGenerator random(54);
        {
            DbConnection c(bandPlan, DbConnection::Mode::CreateIfMissing);
            QSqlDatabase db = c.db();
            QSqlQuery q(db);
            q.exec(
                QStringLiteral("CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix "
                               "VARCHAR(20), DXCC SMALLINT, Country VARCHAR(60), prefix "
                               "VARCHAR(20), deleted BOOLEAN, use BOOLEAN, flag1 SMALLINT "
                               "DEFAULT 0, flag2 SMALLINT DEFAULT 0, flag3 SMALLINT DEFAULT 0)"));
            q.exec(QStringLiteral("CREATE INDEX prefixes_DXCC ON prefixes (DXCC)"));
            // One transaction around all the inserts: without it SQLite would commit each row by
            // itself, and the filling would take far longer.
            db.transaction();
            q.prepare(QStringLiteral("INSERT INTO prefixes (master_prefix, DXCC, Country, "
                                     "prefix, deleted, use) VALUES (?, ?, ?, ?, ?, 1)"));
            for (int e = 1; e <= Entities; ++e) {
                q.addBindValue(QStringLiteral("P%1").arg(e));
                q.addBindValue(e);
                q.addBindValue(QStringLiteral("Entity %1").arg(e));
                q.addBindValue(QStringLiteral("P%1").arg(e));
                // Every sixth entity is marked deleted: 6, 12 and so on to 336, which makes 56
                // deleted and 284 current.
                q.addBindValue(e % 6 == 0 ? 1 : 0);
                q.exec();
            }
            db.commit();
        }
        DbConnection c(logbook);
        QSqlDatabase db = c.db();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, band, mode, dxcc, "
                                 "qsl_sent, qsl_received) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < Contacts; ++i) {
            const int entity = 1 + int(random.bounded(Entities));
            // Every tenth contact goes to another log, so a query for Main has to leave out 10,000
            // rows and keep 90,000.
            q.addBindValue(i % 10 == 0 ? QStringLiteral("Other") : QStringLiteral("Main"));
            q.addBindValue(QStringLiteral("C%1X%2").arg(entity).arg(i % 997));
            q.addBindValue(QLatin1String(Bands[random.bounded(int(std::size(Bands)))]));
            q.addBindValue(QLatin1String(Modes[random.bounded(int(std::size(Modes)))]));
            q.addBindValue(entity);
            q.addBindValue(random.bounded(2) ? QStringLiteral("Y") : QStringLiteral("N"));
            // Of the four draws, 0 leaves NULL, 1 gives Y, 2 and 3 give N: about a quarter of the
            // contacts are confirmed and a quarter have no value at all.
            const int r = int(random.bounded(4));
            q.addBindValue(r == 0   ? QVariant()
                           : r == 1 ? QVariant(QStringLiteral("Y"))
                                    : QVariant(QStringLiteral("N")));
            q.exec();
        }
        db.commit();
        // Run after the commit so that the planner's statistics describe the full table, not an
        // empty one.
        QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    }
};

Data &TheData()
{
    // Built on the first call, and each benchmark makes that call before its timed loop, so the
    // filling is not measured.
    static Data data;
    return data;
}

// The same rows counted per entity in one plain grouped query.
void BM_PlainGroupedCount(benchmark::State &state)
{
    Data &d = TheData();
    DbConnection c(d.logbook);
    for (auto _ : state) {
        QSqlQuery q(c.db());
        // The comparison yields 1 or 0, or NULL for a missing value, which SUM skips.
        q.exec(QStringLiteral("SELECT dxcc, COUNT(*), SUM(qsl_received = 'Y') FROM MainLog "
                              "WHERE log_name = 'Main' GROUP BY dxcc"));
        int rows = 0;
        // SQLite works out result rows as they are fetched, so the query's full cost is measured
        // only if all are read.
        while (q.next())
            ++rows;
        state.counters["rows"] = rows;
    }
}
BENCHMARK(BM_PlainGroupedCount)->Unit(benchmark::kMillisecond);

void BM_StatsRebuild(benchmark::State &state)
{
    Data &d = TheData();
    EntityStatsRequest r;
    r.logbookPath = d.logbook;
    r.bandPlanPath = d.bandPlan;
    r.scope = LogScope::current(QStringLiteral("Main"));
    r.modes = d.modes;
    for (auto _ : state) {
        const auto totals = RebuildEntityStats(r, nullptr);
        state.counters["entities"] = totals ? totals->entities : -1;
    }
}
BENCHMARK(BM_StatsRebuild)->Unit(benchmark::kMillisecond);

void BM_DxccSummary(benchmark::State &state)
{
    Data &d = TheData();
    DxccSummaryInput in;
    in.logbookPath = d.logbook;
    in.bandPlanPath = d.bandPlan;
    in.award = QStringLiteral("Mixed");
    in.scope = LogScope::current(QStringLiteral("Main"));
    in.modes = d.modes;
    in.total = Entities;
    for (auto _ : state) {
        const auto counts = CountDxccSummary(in, nullptr);
        // Counting and writing the marks are timed together. An empty result is passed on as a
        // null pointer, and the counter below then shows -1.
        WriteSummaryMarks(d.bandPlan, counts ? &*counts : nullptr, nullptr);
        state.counters["worked"] = counts ? counts->worked.value(0) : -1;
    }
}
BENCHMARK(BM_DxccSummary)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
