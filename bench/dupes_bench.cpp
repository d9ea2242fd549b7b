// The duplicate finder on 100,000 contacts with 5% logged twice, against a
// plain SELECT of the same rows in key order, measured in the same run.
#include "corebenchmain.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/export/dupes/dupefinder.h"
#include "main/logbook/logbookschema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace velorin;

// One logbook for every benchmark of the run.
struct Logbook
{
    // dir has to stay declared before path, which is initialised from it.
    QTemporaryDir dir;
    QString path = dir.filePath("Logbook.db");
    int rows = 0;

    explicit Logbook(int contacts)
    {
        CreateEmptyLogbook(path);
        DbConnection c(path);
        QSqlDatabase db = c.db();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, band, mode, time_start, "
                                 "rx_frequency, qsl_sent, qsl_received) VALUES ('Main', ?, ?, ?, "
                                 "?, 1402500, ?, ?)"));
        const QDateTime start(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
        // Binds in the order of the INSERT's six marks. Contact 123 becomes K3AB12 on 20M in USB
        // (123 % 3 is 0); no two values of i give the same call.
        const auto add = [&q](int i, const QDateTime &at, bool sent) {
            q.addBindValue(QStringLiteral("K%1AB%2").arg(i % 10).arg(i / 10));
            q.addBindValue(QStringLiteral("20M"));
            q.addBindValue(i % 3 ? QStringLiteral("CW") : QStringLiteral("USB"));
            q.addBindValue(at.toString(Qt::ISODate));
            q.addBindValue(sent ? QStringLiteral("Y") : QStringLiteral("N"));
            q.addBindValue(QStringLiteral("N"));
            q.exec();
        };
        // 100,000 contacts make 95,000 distinct ones and 5,000 repeats. The repeats take every
        // 19th index, from 0 to 94,981, so each copies a contact that exists. First loggings fall
        // on whole minutes, so a repeat keeps the call, band, mode and minute; one with an odd
        // index has qsl_sent "Y" where the first has "N".
        const int unique = contacts * 95 / 100;
        for (int i = 0; i < unique; ++i)
            add(i, start.addSecs(qint64(i) * 60), false);
        // Every twentieth contact logged again 20 seconds later.
        for (int i = 0; rows + unique < contacts; i += 19, ++rows)
            add(i, start.addSecs(qint64(i) * 60 + 20), i % 2);
        rows += unique;
        db.commit();
    }
};

Logbook &Shared()
{
    static Logbook book(100000);
    return book;
}

void BM_DuplicateFinder(benchmark::State &state)
{
    // The first call builds the logbook, here ahead of the timed loop, so its inserts are not
    // counted.
    Logbook &book = Shared();
    size_t found = 0;
    for (auto _ : state) {
        // The finder consumes the rows by move, so each iteration loads them again and the reading
        // is part of the time.
        std::vector<DupeRow> rows;
        DupeReadFailure failure;
        LoadDupeRows(book.path, QStringLiteral("Main"), &rows, &failure);
        found = FindDuplicates(std::move(rows), false).candidates.size();
    }
    state.counters["candidates"] = double(found);
}

void BM_SelectInKeyOrder(benchmark::State &state)
{
    Logbook &book = Shared();
    for (auto _ : state) {
        DbConnection c(book.path);
        QSqlQuery q(c.db());
        // Spares Qt from caching rows already passed; it must be set before the query is executed.
        q.setForwardOnly(true);
        // substr cuts the time after the minute, so a contact and its repeat tie there and id puts
        // them in order.
        q.prepare(QStringLiteral("SELECT id, call, band, mode, time_start, rx_frequency, "
                                 "qsl_sent, qsl_received, sat_name FROM MainLog WHERE log_name = "
                                 "? ORDER BY call COLLATE NOCASE, band COLLATE NOCASE, mode "
                                 "COLLATE NOCASE, substr(time_start, 1, 16), id"));
        q.addBindValue(QStringLiteral("Main"));
        q.exec();
        int n = 0;
        while (q.next()) {
            for (int i = 0; i < 9; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
}

BENCHMARK(BM_DuplicateFinder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectInKeyOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
