// The log grid on a logbook of 1,000,000 contacts: the grid query with its
// first visible page against a plain SELECT of the same page, and a scroll
// through the whole result, measured in the same run.
#include "benchlogbook.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/grid/logquery.h"
#include "qtbenchmain.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>

namespace {

using namespace velorin;

constexpr int Contacts = 1000000;
constexpr int Page = 40;          // rows a grid shows at once
const QString BusyCall = "K5ABC"; // a call worked many times

QString Call(int i)
{
    return i % 5000 == 1 ? BusyCall : QStringLiteral("K%1A%2").arg(i % 10).arg(i % 40000);
}

// One logbook for every benchmark, made once.
struct Logbook
{
    QTemporaryDir dir;
    QString path;
    QStringList columns;

    Logbook()
    {
        path = dir.filePath(QStringLiteral("Logbook.db"));
        const QDateTime start(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
        columns = FillBenchLogbook(
            path,
            QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode, "
                           "rx_frequency, tx_frequency, his_rst, my_rst, country, his_name, "
                           "qsl_sent, qsl_received) VALUES (?, ?, ?, '20M', 'CW', 1402500, "
                           "1402500, '599', '579', 'United States', 'Joe', 'N', 'N')"),
            Contacts, [&](int i) -> QVariantList {
                // Most contacts in the main log, some in two others.
                return {i % 10 == 0 ? QStringLiteral("Contest") : QStringLiteral("Main"), Call(i),
                        start.addSecs(qint64(i) * 300).toString(Qt::ISODate)};
            });
        DbConnection c(path);
        QSqlQuery(c.db()).exec(QStringLiteral("ANALYZE"));
    }
};

Logbook &Book()
{
    static Logbook book;
    return book;
}

// The page the grid shows when it stands on the newest contact.
void ReadNewestPage(LogGridModel &m)
{
    const int last = m.rowCount() - 1;
    for (int r = std::max(0, last - Page + 1); r <= last; ++r)
        benchmark::DoNotOptimize(m.rowValues(r));
}

// The plain page: one SELECT of the rows, nothing else.
int PlainPage(const QString &path, const QString &sql, const QVariantList &binds)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    q.prepare(sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    q.exec();
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

void BM_PlainSelectNewestPage(benchmark::State &state)
{
    Logbook &b = Book();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PlainPage(b.path,
                      QStringLiteral("SELECT * FROM MainLog WHERE log_name = ? "
                                     "ORDER BY time_start DESC, id DESC LIMIT ?"),
                      {QStringLiteral("Main"), Page}));
}
BENCHMARK(BM_PlainSelectNewestPage)->Unit(benchmark::kMillisecond);

void BM_MakeQueryAllContacts(benchmark::State &state)
{
    Logbook &b = Book();
    for (auto _ : state) {
        QueryInputs in;
        in.logName = QStringLiteral("Main");
        in.allContacts = true;
        LogGridModel m;
        m.setQuery(b.path, BuildLogQuery(in, b.columns));
        ReadNewestPage(m);
        state.counters["rows"] = m.rowCount();
    }
}
BENCHMARK(BM_MakeQueryAllContacts)->Unit(benchmark::kMillisecond);

void BM_PlainSelectCallPage(benchmark::State &state)
{
    Logbook &b = Book();
    QVariantList binds;
    for (const QString &v : CallVariants(BusyCall))
        binds << v;
    binds << QStringLiteral("Main") << Page;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PlainPage(b.path,
                      QStringLiteral("SELECT * FROM MainLog WHERE call IN (?, ?, ?, ?) AND "
                                     "log_name = ? ORDER BY time_start DESC, id DESC LIMIT ?"),
                      binds));
}
BENCHMARK(BM_PlainSelectCallPage)->Unit(benchmark::kMillisecond);

void BM_MakeQueryCall(benchmark::State &state)
{
    Logbook &b = Book();
    for (auto _ : state) {
        QueryInputs in;
        in.logName = QStringLiteral("Main");
        in.call = BusyCall;
        LogGridModel m;
        m.setQuery(b.path, BuildLogQuery(in, b.columns));
        // The grid lands on the last contact of the call, found by query.
        benchmark::DoNotOptimize(m.lastRowMatching(
            {{QStringLiteral("call"), QueryCondition::Op::Equal, {BusyCall}}}, b.columns));
        ReadNewestPage(m);
        state.counters["rows"] = m.rowCount();
    }
}
BENCHMARK(BM_MakeQueryCall)->Unit(benchmark::kMillisecond);

// A drag of the scroll bar from top to bottom, one page every 1/64 of the
// result, as the view paints it: the window thread's longest page (what it
// waits for) and the longest read beside it, and the rows held at the end.
void BM_ScrollToEnd(benchmark::State &state)
{
    Logbook &b = Book();
    QueryInputs in;
    in.logName = QStringLiteral("Main");
    in.allContacts = true;
    const BuiltQuery q = BuildLogQuery(in, b.columns);
    for (auto _ : state) {
        LogGridModel m;
        m.setQuery(b.path, q);
        const int n = m.rowCount();
        double longestPaintMs = 0;
        for (int step = 0; step <= 64; ++step) {
            const int top = int(qint64(n - Page) * step / 64);
            QElapsedTimer paint;
            paint.start();
            for (int r = top; r < top + Page && r < n; ++r)
                benchmark::DoNotOptimize(m.data(m.index(r, 2)));
            longestPaintMs = std::max(longestPaintMs, paint.nsecsElapsed() / 1e6);
            // The window's event loop between two moves of the bar.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        state.counters["window_thread_longest_ms"] = longestPaintMs;
        state.counters["longest_read_ms"] = m.longestFetchMs();
        state.counters["held_rows"] = m.heldRows();
    }
}
BENCHMARK(BM_ScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

// A row's place in the result, as the grid finds it again after a sort or
// a requery: the middle row (argument 0) and the newest (1).
void BM_RowOfId(benchmark::State &state)
{
    Logbook &b = Book();
    QueryInputs in;
    in.logName = QStringLiteral("Main");
    in.allContacts = true;
    LogGridModel m;
    m.setQuery(b.path, BuildLogQuery(in, b.columns));
    const qint64 id = m.idAt(state.range(0) == 0 ? m.rowCount() / 2 : m.rowCount() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.rowOfId(id));
}
BENCHMARK(BM_RowOfId)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
