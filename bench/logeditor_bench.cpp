// The Logbook Editor's "Modify Log Data" over 100,000 listed contacts
// against one plain UPDATE of the same rows, measured in the same run. The
// modification runs in the slices the window runs it in; the longest slice
// is what the window waits at most between two repaints.
#include "benchlogbook.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbookwindows/editor/bulkmodification.h"
#include "main/logbookwindows/editor/logbookeditor.h"
#include "main/logwindow/grid/logquery.h"
#include "qtbenchmain.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

using namespace velorin;

constexpr int Contacts = 100000;

struct Logbook
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Logbook.db"));
    QStringList columns;

    Logbook()
    {
        const QDateTime start(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
        columns = FillBenchLogbook(
            path,
            QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode, his_name, "
                           "qsl_sent, qsl_received, comment) VALUES ('Main', ?, ?, '20', 'CW', "
                           "'Joe', 'n', NULL, 'c')"),
            Contacts, [&](int i) -> QVariantList {
                return {QStringLiteral("K%1A%2").arg(i % 10).arg(i),
                        start.addSecs(qint64(i) * 60).toString(Qt::ISODate)};
            });
    }

    BuiltQuery listing() const
    {
        QueryInputs in;
        in.logName = QStringLiteral("Main");
        in.allContacts = true;
        return BuildLogQuery(in, columns);
    }
};

Logbook &Book()
{
    static Logbook book;
    return book;
}

// The baseline: one statement setting the same two fields of the same rows.
void BM_PlainUpdate(benchmark::State &state)
{
    Logbook &b = Book();
    const BuiltQuery listing = b.listing();
    int round = 0;
    for (auto _ : state) {
        DbConnection c(b.path);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("UPDATE MainLog SET his_name = ?, comment = ? WHERE id IN "
                                 "(SELECT MainLog.id FROM %1 WHERE %2)")
                      .arg(listing.from, listing.where));
        q.addBindValue(QStringLiteral("Plain %1").arg(++round));
        q.addBindValue(QStringLiteral("plain comment"));
        for (const QVariant &v : listing.binds)
            q.addBindValue(v);
        if (!q.exec() || q.numRowsAffected() != Contacts)
            state.SkipWithError("plain update failed");
    }
}
BENCHMARK(BM_PlainUpdate)->Unit(benchmark::kMillisecond);

// The editor's run: the listed ids, the typed values checked and planned,
// and the slices inside one transaction.
void BM_ModifyLogData(benchmark::State &state)
{
    Logbook &b = Book();
    double longestSliceMs = 0;
    int round = 0;
    for (auto _ : state) {
        const QList<qint64> ids = ListedContactIds(b.path, b.listing());
        const QList<FieldRow> rows{{QStringLiteral("Name"), QStringLiteral("Op %1").arg(++round), 0,
                                    QStringLiteral("his_name")},
                                   {QStringLiteral("Band"), {}, 1, QStringLiteral("band")}};
        PlanFailure failure;
        const std::optional<ModificationPlan> plan = PlanModification(
            rows, QStringLiteral("bulk comment"), ReadLogColumns(b.path), &failure);
        if (!plan) {
            state.SkipWithError("plan refused");
            break;
        }
        ModificationRun run(b.path, *plan, ids);
        if (!run.start()) {
            state.SkipWithError("run did not start");
            break;
        }
        // The window thread only looks in; the longest look is what it waits.
        for (;;) {
            QElapsedTimer slice;
            slice.start();
            const ModificationRun::Status s = run.poll();
            longestSliceMs = std::max(longestSliceMs, slice.nsecsElapsed() / 1e6);
            if (s != ModificationRun::Status::Running)
                break;
            QThread::msleep(1);
        }
        if (run.status() != ModificationRun::Status::Done || run.done() != Contacts)
            state.SkipWithError("modification failed");
    }
    state.counters["longest_slice_ms"] = longestSliceMs;
}
BENCHMARK(BM_ModifyLogData)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
