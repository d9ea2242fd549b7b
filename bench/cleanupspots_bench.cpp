// Spot clean-up of 100,000 spots, against a plain SQL delete of the same
// rows in one transaction. Goal: within 3x of the plain delete.
#include "corebenchmain.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/cleanupspots.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velorin;

namespace {

constexpr int kSpots = 100000;
constexpr double kNow = 14170145.0;
constexpr int kAgeLimit = 60;

// Every third spot is recent, one in fifty is marked keep.
const QString &Template()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("SpotList.db"));
        CreateSpotList(p);
        UpdateDatabaseFields(p, QString());
        DbConnection c(p);
        QSqlDatabase db = c.db();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO spots (dx, longtime, keep) VALUES (?, ?, ?)"));
        for (int i = 0; i < kSpots; ++i) {
            q.bindValue(0, QStringLiteral("K%1").arg(i));
            q.bindValue(1, i % 3 == 0 ? kNow - 5 : kNow - 90 - i % 500);
            q.bindValue(2, i % 50 == 0 ? 1 : 0);
            q.exec();
        }
        db.commit();
        return p;
    }();
    return path;
}

QString FreshCopy(const QTemporaryDir &dir, int run)
{
    const QString path = dir.filePath(QStringLiteral("run%1.db").arg(run));
    QFile::remove(path);
    QFile::copy(Template(), path);
    return path;
}

// Times `clean` on a fresh copy of the spot list each run (the copy not
// timed) and counts what the last run deleted.
template <typename Clean> void TimeOnFreshCopies(benchmark::State &state, Clean clean)
{
    QTemporaryDir dir;
    int run = 0;
    double deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshCopy(dir, run++);
        state.ResumeTiming();
        deleted = double(clean(path));
    }
    state.counters["deleted"] = deleted;
}

void BM_CleanUpSpots(benchmark::State &state)
{
    TimeOnFreshCopies(state, [](const QString &path) {
        return spots::CleanUpSpots(path, {kAgeLimit, 25}, kNow);
    });
}

void BM_BaselinePlainDelete(benchmark::State &state)
{
    TimeOnFreshCopies(state, [](const QString &path) {
        DbConnection c(path);
        QSqlDatabase db = c.db();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM spots WHERE keep = 0 AND (CAST(longtime AS REAL) < ? "
                                 "OR CAST(longtime AS REAL) > ?)"));
        q.addBindValue(kNow - kAgeLimit);
        q.addBindValue(kNow + 2);
        q.exec();
        const int deleted = q.numRowsAffected();
        db.commit();
        return deleted;
    });
}

BENCHMARK(BM_BaselinePlainDelete)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CleanUpSpots)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
