// The band-plan mode of a frequency is asked for on every frequency report
// and every spot: the in-memory index against the same seek done by SQLite
// on an indexed table with a prepared statement.
#include "bench/corebenchmain.h"
#include "main/core/frequency.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int SegmentCount = 500;

// Opens the connection under the fixed name bench, so each caller has to remove it before the next
// benchmark opens its own.
QSqlDatabase makeBandPlan(const QTemporaryDir &dir)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(dir.filePath(QStringLiteral("BandPlan.db")));
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE BandDetails (Band TEXT, FreqL INTEGER, FreqH INTEGER, "
                          "Mode TEXT)"));
    q.exec(QStringLiteral("CREATE INDEX freqla ON BandDetails (FreqL)"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO BandDetails VALUES ('X', ?, ?, ?)"));
    for (int i = 0; i < SegmentCount; ++i) {
        // Segments join without gaps: 0 covers 1800 to 1899, 1 covers 1900 to 1999, and the last
        // ends at 51799. This is why a seek on FreqL alone finds the right one.
        q.addBindValue(1800 + i * 100);
        q.addBindValue(1800 + i * 100 + 99);
        q.addBindValue(i % 2 ? QStringLiteral("CW") : QStringLiteral("USB"));
        q.exec();
    }
    db.commit();
    return db;
}

// Steps through the plan in a unit a hundred times finer than the table's: i = 3 gives 1911 * 100
// + 50 = 191150, which falls in segment 1, CW.
velorin::RadioFrequency frequencyFor(int i)
{
    return (1800 + (i * 37) % (SegmentCount * 100)) * 100 + 50;
}

void BM_SqliteIndexedSeek(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = makeBandPlan(dir);
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "SELECT Mode FROM BandDetails WHERE FreqL <= ? ORDER BY FreqL DESC LIMIT 1"));
        int i = 0;
        for (auto _ : state) {
            q.addBindValue(frequencyFor(i++) / 100);
            q.exec();
            benchmark::DoNotOptimize(q.next() ? q.value(0).toString() : QString());
        }
        // The statement is released before the close, and the end of the block drops the last
        // handle: removeDatabase expects no query or handle still using the connection.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}
BENCHMARK(BM_SqliteIndexedSeek);

void BM_BandPlanIndexLookup(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = makeBandPlan(dir);
        velorin::BandPlanIndex plan;
        // Loading stays outside the timed loop; the lookups then take only the index, not the
        // connection.
        plan.load(db);
        int i = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(velorin::LookupBandPlan(plan, frequencyFor(i++)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}
BENCHMARK(BM_BandPlanIndexLookup);

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
