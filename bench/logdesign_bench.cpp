// The printed log on a 1,000,000-contact logbook: the query of 5,000
// contacts against a plain SELECT of the same rows, and the print document
// of those contacts against the print surface's bare table of the same
// strings.
#include "bench/benchlogbook.h"
#include "bench/qtbenchmain.h"
#include "main/designers/log/logdocument.h"
#include "main/designers/log/printedlogquery.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/printing/printsurface.h"

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace velorin;
using namespace velorin::designers::log;

namespace {

constexpr int kContacts = 1000000;
// Serves both as the length of the contact range asked for in Inputs() and as the count handed to
// ReadPrintedRows, so the two change together.
constexpr int kPrinted = 5000;

// Makes the logbook on the first call and returns the same path afterwards. The benchmarks call it
// before their timed loops, so the fill is not measured, and whichever benchmark runs first pays
// for it.
const QString &Logbook()
{
    // Declared before the path because the path's initializer uses it; being static, it keeps the
    // folder until the program exits.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("Logbook.db"));
        FillBenchLogbook(p,
                         QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, "
                                        "rx_frequency, mode, band, his_rst, my_rst, his_name, "
                                        "qth) VALUES (?, ?, ?, ?, 'CW', '20M', '599', '579', "
                                        "'Op', 'Town')"),
                         kContacts, [](int i) -> QVariantList {
                             // The four values follow the four question marks of the INSERT. Every
                             // tenth contact goes to Other, which leaves 900,000 in Main, so the
                             // log name has to be tested as well as the range. Contact 9973 gets
                             // the call K0AB again, as contact 0 did.
                             return {i % 10 == 0 ? QStringLiteral("Other") : QStringLiteral("Main"),
                                     QStringLiteral("K%1AB").arg(i % 9973),
                                     QStringLiteral("2020-01-01T00:00:00Z"), 1402500 + i % 1000};
                         });
        return p;
    }();
    return path;
}

PrintedLogInputs Inputs()
{
    PrintedLogInputs in;
    for (const char *caption :
         {"Date", "Time", "Frequency R", "Mode", "Call", "RST-S", "RST-R", "Name", "QTH"}) {
        AddLogColumn(in.columns, QLatin1String(caption));
        // Relies on AddLogColumn having put the new column at the end of the list.
        in.columns.last().chosen = true;
    }
    in.designerMode = false;
    in.logName = QStringLiteral("Main");
    in.order = ReportOrder::AsEntered;
    // Both ends count: 100001 to 105000 is 5,000 contacts.
    in.first = 100001;
    in.last = 100000 + kPrinted;
    return in;
}

void PrintedLogQueryOf5000(benchmark::State &state)
{
    DbConnection c(Logbook());
    for (auto _ : state) {
        // Built anew in each iteration, so the time covers making the query as well as reading its
        // rows.
        const PrintedLogQuery q = BuildPrintedLogQuery(c.db(), Inputs());
        const QList<PrintedRow> rows = ReadPrintedRows(c.db(), q, kPrinted);
        benchmark::DoNotOptimize(rows.size());
    }
}

void PlainSelectOf5000(benchmark::State &state)
{
    DbConnection c(Logbook());
    const PrintedLogQuery built = BuildPrintedLogQuery(c.db(), Inputs());
    const QList<PrintedRow> rows = ReadPrintedRows(c.db(), built, kPrinted);
    // The id range comes from the rows the printed query returned, not from 100001 and 105000,
    // because ids also count the contacts of Other. first() and last() need a non-empty list, so
    // the printed query must return rows.
    const qint64 first = rows.first().id, last = rows.last().id;
    for (auto _ : state) {
        QSqlQuery q(c.db());
        // Must be set before exec(); it spares Qt from caching rows already passed.
        q.setForwardOnly(true);
        // time_start is read twice, for the Date and the Time column. With the id that makes the
        // ten values the loop below copies.
        q.prepare(QStringLiteral("SELECT time_start, time_start, rx_frequency, mode, call, "
                                 "his_rst, my_rst, his_name, qth, id FROM MainLog WHERE log_name "
                                 "= ? AND id BETWEEN ? AND ? ORDER BY id"));
        q.addBindValue(QStringLiteral("Main"));
        q.addBindValue(first);
        q.addBindValue(last);
        q.exec();
        QList<QStringList> out;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 10; ++i)
                r << q.value(i).toString();
            out << r;
        }
        benchmark::DoNotOptimize(out.size());
    }
}

// Ten columns that no contact fills: the test of which to leave out, the
// same build with empty columns kept (the build without the test), and one
// plain scan of the logbook for one of them.
PrintedLogInputs TenEmptyColumns(bool kept)
{
    PrintedLogInputs in;
    for (const char *caption : {"County", "State", "Country", "IOTA", "Grid Square", "Age", "URL",
                                "Email", "Contest ID", "Source"}) {
        AddLogColumn(in.columns, QLatin1String(caption));
        in.columns.last().chosen = true;
    }
    in.logName = QStringLiteral("Main");
    in.emptyColumns = kept;
    return in;
}

void EmptyColumnTestOfTen(benchmark::State &state)
{
    DbConnection c(Logbook());
    // Argument 1 keeps the empty columns, argument 0 has them tested and left out; the difference
    // between the two times is the cost of the test.
    const PrintedLogInputs in = TenEmptyColumns(state.range(0) != 0);
    for (auto _ : state) {
        const PrintedLogQuery q = BuildPrintedLogQuery(c.db(), in);
        benchmark::DoNotOptimize(q.printed.size());
    }
}

void PlainScanForOneEmptyColumn(benchmark::State &state)
{
    DbConnection c(Logbook());
    for (auto _ : state) {
        QSqlQuery q(c.db());
        // No contact has a county, so LIMIT 1 never ends the search early and the whole table is
        // gone through. A NULL county fails the test too, since length(NULL) is NULL.
        q.exec(QStringLiteral("SELECT 1 FROM MainLog WHERE length(county) > 0 LIMIT 1"));
        benchmark::DoNotOptimize(q.next());
    }
}

// Reads the contacts into memory once, ahead of the timed loops, so neither print benchmark
// measures the database.
LogDocumentContent Content()
{
    DbConnection c(Logbook());
    const PrintedLogQuery q = BuildPrintedLogQuery(c.db(), Inputs());
    LogDocumentContent content;
    content.headings = PrintedHeadings(q);
    for (const PrintedRow &r : ReadPrintedRows(c.db(), q, kPrinted))
        content.rows << r.values;
    content.design.fntLog.sName = QStringLiteral("DejaVu Sans");
    content.design.fntLog.iSize = 8;
    content.myCall = QStringLiteral("W1AW");
    content.logName = QStringLiteral("Main");
    return content;
}

void PrintDocumentOf5000(benchmark::State &state)
{
    const LogDocumentContent content = Content();
    int pages = 0;
    for (auto _ : state) {
        // A new surface each time, so the page count is that of one document and not a running
        // total.
        printing::PrintSurface prt;
        LogDocumentBuilder build(prt, content);
        build.run();
        pages = prt.PageCount();
    }
    state.counters["pages"] = pages;
}

void BareTableOf5000(benchmark::State &state)
{
    const LogDocumentContent content = Content();
    QStringList widths;
    // One equal width for each heading; three headings would give "1000|1000|1000".
    for (int i = 0; i < content.headings.size(); ++i)
        widths << QStringLiteral("1000");
    int pages = 0;
    for (auto _ : state) {
        printing::PrintSurface prt;
        QFont f(QStringLiteral("DejaVu Sans"));
        // The same font and size as in Content(), so that both documents set the same strings in
        // the same type.
        f.setPointSizeF(8);
        prt.setFont(f);
        prt.StartDocument();
        prt.StartTable();
        prt.AddTable(widths.join(QLatin1Char('|')), content.headings.join(QLatin1Char('|')),
                     content.rows);
        prt.setTableCell(7, 220);
        prt.EndTable();
        prt.EndDocument();
        pages = prt.PageCount();
    }
    state.counters["pages"] = pages;
}

} // namespace

BENCHMARK(PlainSelectOf5000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainScanForOneEmptyColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyColumnTestOfTen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintedLogQueryOf5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BareTableOf5000)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintDocumentOf5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
