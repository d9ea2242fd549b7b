// ADIF and LoTW imports against plain prepared statements on the same rows,
// measured in the same run. The ADIF import runs the real path of the Import
// window: the callsign control's entity source over the shipped band plan,
// the calls those of MASTER.SCP, so entities, zones and prefixes are worked
// out as for a real log. The baseline inserts the very rows that import
// stored, with one prepared statement in one transaction.
#include "calldata/lookup/pellumcontrol.h"
#include "corebenchmain.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/import/adifimport.h"
#include "main/logbook/import/adifreader.h"
#include "main/logbook/import/entitysource.h"
#include "main/logbook/import/lotwimport.h"
#include "main/logbook/import/pellumentities.h"
#include "main/logbook/logbookschema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace velorin;

// Entity answers from a table, for the LoTW benchmark's log.
class TableEntities : public ImportEntitySource
{
public:
    bool isAmbiguousPrefix(const QString &) override { return false; }
    qint16 entityId(const QString &call, const QString &) override { return dxccNumber(call); }
    QString continentFromId(qint16) override { return QStringLiteral("NA"); }
    QString countryFromId(qint16) override { return QStringLiteral("United States"); }
    QString continentFromDxcc(qint16 dxcc) override { return continentFromId(dxcc); }
    QString countryFromDxcc(qint16 dxcc) override { return countryFromId(dxcc); }
    qint16 dxccNumber(const QString &call) override { return m_dxcc.value(call.left(1), 291); }
    QString prefixWpx(const QString &call) override { return call.left(3); }
    QString cqZoneFromState(const QString &) override { return QStringLiteral("05"); }
    QString cqZone(const QString &) override { return QStringLiteral("05"); }
    QString ituZoneFromState(const QString &) override { return QStringLiteral("08"); }
    QString ituZone(const QString &) override { return QStringLiteral("08"); }
    QString bandFromFrequency(qint32) override { return QStringLiteral("20M"); }
    bool entityDates(qint16, QDate *begin, QDate *end) override
    {
        *begin = QDate();
        *end = QDate();
        return true;
    }

private:
    QHash<QString, qint16> m_dxcc{{QStringLiteral("D"), 230}, {QStringLiteral("K"), 291}};
};

QStringList ScpCalls()
{
    QStringList calls;
    QFile scp(QStringLiteral("/usr/share/hamradio-files/MASTER.SCP"));
    if (scp.open(QIODevice::ReadOnly))
        while (!scp.atEnd()) {
            const QString line = QString::fromLatin1(scp.readLine()).trimmed();
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                calls << line;
        }
    if (calls.isEmpty())
        qFatal("MASTER.SCP of hamradio-files is missing");
    return calls;
}

QString Call(int i)
{
    static const QStringList calls = ScpCalls();
    return calls.at(i % calls.size());
}

QString Date(int i)
{
    return QDate(2020, 1, 1).addDays(i / 1000).toString(QStringLiteral("yyyyMMdd"));
}

QString Time(int i)
{
    const int minute = (i % 1000) * 1;
    return QStringLiteral("%1%2")
        .arg(minute / 60 % 24, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

QByteArray AdifFile(int n)
{
    QByteArray out = "Generated for the benchmark\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray call = Call(i).toLatin1();
        out += "<CALL:" + QByteArray::number(call.size()) + ">" + call + "<QSO_DATE:8>" +
               Date(i).toLatin1() + "<TIME_ON:4>" + Time(i).toLatin1() +
               "<BAND:3>20M<MODE:2>CW<FREQ:6>14.025<RST_SENT:3>599<RST_RCVD:3>579<EOR>\r\n";
    }
    return out;
}

// A data folder as the program lays it out, with the shipped band plan.
struct Folder
{
    QTemporaryDir dir;
    QString data = dir.filePath(QStringLiteral("Quorvane/Velorin"));
    QString logbook = data + QStringLiteral("/Databases/Logbook.db");
    QString bandPlan = data + QStringLiteral("/Databases/BandPlan.db");
    Folder()
    {
        QDir().mkpath(data + QStringLiteral("/Databases"));
        QDir().mkpath(data + QStringLiteral("/Logs"));
        if (!QFile::copy(QStringLiteral(SHIPPED_DATABASES "/BandPlan.db"), bandPlan))
            qFatal("the shipped band plan is missing");
        QFile lotw(data + QStringLiteral("/Databases/LoTWUsers.db"));
        lotw.open(QIODevice::WriteOnly);
        CreateEmptyLogbook(logbook);
    }
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("in.adi"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

void ImportAdif(Folder &f, const QString &file, ImportEntitySource &entities)
{
    AdifImportOptions o;
    o.logbookPath = f.logbook;
    o.bandPlanPath = f.bandPlan;
    o.filePath = file;
    o.displayPath = file;
    o.targetLog = QStringLiteral("Main");
    o.checkLogPath = f.data + QStringLiteral("/Logs/ImportLog.TXT");
    AdifImport run(o, entities);
    QString message;
    if (!run.start(&message))
        qFatal("import did not start: %s", qPrintable(message));
    run.runToEnd(500);
    if (run.status() != AdifImport::Status::Done)
        qFatal("import failed");
}

// The rows an import of the file stores, to insert again in the baseline.
struct StoredRows
{
    QStringList columns;
    QList<QVariantList> rows;
};

const StoredRows &RowsOfImport(int n)
{
    static QHash<int, StoredRows> made;
    auto it = made.find(n);
    if (it != made.end())
        return *it;
    Folder f;
    {
        calldata::PellumControl pellum({f.dir.path(), f.dir.filePath(QStringLiteral("program"))});
        PellumEntitySource entities(&pellum, f.bandPlan);
        ImportAdif(f, f.write(AdifFile(n)), entities);
    }
    StoredRows out;
    DbConnection c(f.logbook);
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT * FROM MainLog ORDER BY id"));
    const QSqlRecord r = q.record();
    for (int i = 1; i < r.count(); ++i) // all but id
        out.columns << r.fieldName(i);
    while (q.next()) {
        QVariantList row;
        for (int i = 1; i < r.count(); ++i)
            row << q.value(i);
        out.rows << row;
    }
    if (out.rows.size() != n)
        qFatal("the import stored %d of %d rows", int(out.rows.size()), n);
    return *made.insert(n, out);
}

// The Import window's path: reading, repairs, the callsign control's
// entities, zones and prefixes, the stage and its store.
void BM_AdifImport(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QByteArray bytes = AdifFile(n);
    for (auto _ : state) {
        state.PauseTiming();
        Folder f;
        const QString file = f.write(bytes);
        calldata::PellumControl pellum({f.dir.path(), f.dir.filePath(QStringLiteral("program"))});
        PellumEntitySource entities(&pellum, f.bandPlan);
        state.ResumeTiming();
        ImportAdif(f, file, entities);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Baseline: the rows that import stored, by one plain prepared insert in one
// transaction.
void BM_PlainPreparedInserts(benchmark::State &state)
{
    const int n = int(state.range(0));
    const StoredRows &stored = RowsOfImport(n);
    QStringList names, marks;
    for (const QString &c : stored.columns) {
        names << QuoteIdentifier(c);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO MainLog (") + names.join(QLatin1Char(',')) +
                        QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) +
                        QLatin1Char(')');
    for (auto _ : state) {
        state.PauseTiming();
        Folder f;
        state.ResumeTiming();
        DbConnection c(f.logbook);
        QSqlDatabase db = c.db();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariantList &row : stored.rows) {
            for (int i = 0; i < row.size(); ++i)
                q.bindValue(i, row.at(i));
            q.exec();
        }
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

constexpr int LotwLogSize = 100000;

// A log of 100,000 contacts, made once for both LoTW measurements.
const Folder &LotwLog()
{
    static Folder *f = [] {
        auto *made = new Folder;
        TableEntities entities;
        ImportAdif(*made, made->write(AdifFile(LotwLogSize)), entities);
        return made;
    }();
    return *f;
}

// Baseline: each confirmation found by one plain prepared look-up on the
// call index and its stored start time, and marked, in one transaction.
void BM_LotwPlainIndexedLookups(benchmark::State &state)
{
    const int confirmations = int(state.range(0));
    const Folder &f = LotwLog();
    for (auto _ : state) {
        DbConnection c(f.logbook);
        QSqlDatabase db = c.db();
        db.transaction();
        QSqlQuery find(db), mark(db);
        find.prepare(QStringLiteral("SELECT id FROM MainLog WHERE call = ? AND time_start = ?"));
        mark.prepare(QStringLiteral("UPDATE MainLog SET qsl_received = 'Y' WHERE id = ?"));
        int found = 0;
        for (int k = 0; k < confirmations; ++k) {
            const int i = k * (LotwLogSize / confirmations);
            const QDate day = QDate::fromString(Date(i), QStringLiteral("yyyyMMdd"));
            const QTime at = QTime::fromString(Time(i), QStringLiteral("HHmm"));
            find.addBindValue(Call(i));
            find.addBindValue(QDateTime(day, at, Qt::UTC).toString(Qt::ISODate));
            find.exec();
            if (find.next()) {
                mark.addBindValue(find.value(0));
                mark.exec();
                ++found;
            }
        }
        db.rollback();
        if (found != confirmations)
            qFatal("plain look-ups found %d of %d", found, confirmations);
    }
    state.SetItemsProcessed(state.iterations() * confirmations);
}

// 10,000 confirmations matched against a log of 100,000 contacts.
void BM_LotwConfirmations(benchmark::State &state)
{
    const int logSize = LotwLogSize;
    const int confirmations = int(state.range(0));
    const Folder &f = LotwLog();
    QByteArray report = "ARRL Logbook of the World Status Report\r\n<eoh>\r\n";
    for (int k = 0; k < confirmations; ++k) {
        const int i = k * (logSize / confirmations);
        const QByteArray call = Call(i).toLatin1();
        report += "<CALL:" + QByteArray::number(call.size()) + ">" + call +
                  "<BAND:3>20M<MODE:2>CW<QSO_DATE:8>" + Date(i).toLatin1() + "<TIME_ON:6>" +
                  Time(i).toLatin1() + "00<QSL_RCVD:1>Y<DXCC:3>291<CQZ:2>05<EOR>\r\n";
    }
    const QString file = f.dir.filePath(QStringLiteral("report.adi"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(report);
    }
    for (auto _ : state) {
        LotwImportOptions o;
        o.logbookPath = f.logbook;
        o.filePath = file;
        o.displayPath = file;
        o.targetLog = QStringLiteral("Main");
        o.checkLogPath = f.data + QStringLiteral("/Logs/ImportLog.TXT");
        LotwImport run(o);
        QString message;
        if (!run.start([](const QString &, LotwImport::Asking) { return true; }, &message))
            qFatal("LoTW import did not start");
        run.runToEnd(500);
        if (run.updated() != confirmations)
            qFatal("LoTW import matched %d of %d", run.updated(), confirmations);
    }
    state.SetItemsProcessed(state.iterations() * confirmations);
}

// A file of n records, each with a comment whose declared length runs far on
// (half the file's size: into the later records, or past the end), or with
// the right lengths.
QByteArray ReaderFile(int n, bool wrongLengths)
{
    const qint64 declared = qint64(n) * 64 / 2;
    QByteArray out = "<ADIF_VER:5>3.1.0<EOH>\r\n";
    out.reserve(qsizetype(n) * 80);
    for (int i = 0; i < n; ++i) {
        out += "<call:4>K1AB<qso_date:8>20240115<comment:";
        out += wrongLengths ? QByteArray::number(declared) : QByteArray("9");
        out += ">some text<eor>\r\n";
    }
    return out;
}

void ReadAdif(benchmark::State &state, bool wrongLengths)
{
    const int n = int(state.range(0));
    const QByteArray bytes = ReaderFile(n, wrongLengths);
    for (auto _ : state) {
        const int read = CountAdifRecords(bytes);
        if (read != n)
            qFatal("the reader found %d of %d records", read, n);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetComplexityN(n);
}

// Baseline: the same records with their right lengths.
void BM_AdifReaderRightLengths(benchmark::State &state)
{
    ReadAdif(state, false);
}

// Every length wrong: each value ends at the next tag, so the time grows with
// the file (a complexity of N, bytes per second close to the baseline's),
// not with the file times the declared length.
void BM_AdifReaderWrongLengths(benchmark::State &state)
{
    ReadAdif(state, true);
}

// A file of about `size` bytes written like a real log: calls, dates, times,
// bands, modes, frequencies, reports, names with accents and comments, all
// lengths right, CR LF after each record.
QByteArray RealisticFile(qint64 size)
{
    const QByteArray names[] = {QString::fromUtf8("Jürgen").toUtf8(), "Bob", "Maria",
                                QString::fromUtf8("Zoë").toUtf8(), "Hiroshi"};
    const char *modes[][2] = {{"CW", "14.025"}, {"SSB", "7.185"}, {"FT8", "14.074"}};
    const auto field = [](QByteArray &out, const char *tag, const QByteArray &value) {
        out += '<';
        out += tag;
        out += ':';
        out += QByteArray::number(value.size());
        out += '>';
        out += value;
    };
    QByteArray out = "Generated log\r\n<ADIF_VER:5>3.1.4<PROGRAMID:7>Velorin<EOH>\r\n";
    out.reserve(size + 512);
    for (int i = 0; out.size() < size; ++i) {
        const auto *mode = modes[i % 3];
        field(out, "CALL", "K" + QByteArray::number(i % 10) + "A" + QByteArray::number(i % 997));
        field(out, "QSO_DATE", "2024" + QByteArray::number(1010 + i % 1200).right(4));
        field(out, "TIME_ON", QByteArray::number(100000 + i % 130000).right(6));
        field(out, "BAND", mode[1][0] == '7' ? "40m" : "20m");
        field(out, "MODE", mode[0]);
        field(out, "FREQ", mode[1]);
        field(out, "RST_SENT", "599");
        field(out, "RST_RCVD", "579");
        field(out, "NAME", names[i % 5]);
        field(out, "COMMENT", "ant " + QByteArray::number(i % 40) + " el, tnx QSO");
        out += "<EOR>\r\n";
    }
    return out;
}

// A file of about `size` bytes crafted against the reader: every record's
// declared length points, in turn, into one of two long runs of `filler`
// near the end of the file (each a quarter of it, each followed by a letter,
// so no length fits), at a different place each time.
QByteArray CraftedFile(qint64 size, char filler = ' ')
{
    const qint64 run = size / 4;
    const QByteArray head = "<ADIF_VER:5>3.1.4<EOH>\r\n";
    // Fixed-width lengths, so every place is known before it is written.
    const QByteArray recordStart = "<call:4>K1AB<comment:";
    const QByteArray recordEnd = ">x<eor>\r\n";
    const qint64 recordSize = recordStart.size() + 10 + recordEnd.size();
    const qint64 records = (size - 2 * run) / recordSize;
    const QByteArray tailTag =
        "<comment:" + QByteArray::number(2 * run + 2).rightJustified(10, '0') + ">";
    const qint64 firstRun = head.size() + records * recordSize + tailTag.size();
    const qint64 secondRun = firstRun + run + 1;
    QByteArray out = head;
    out.reserve(size + 512);
    for (qint64 i = 0; i < records; ++i) {
        const qint64 valueStart = out.size() + recordStart.size() + 11;
        const qint64 target = (i % 2 ? secondRun : firstRun) + (i * 7919) % run;
        out += recordStart;
        out += QByteArray::number(target - valueStart).rightJustified(10, '0');
        out += recordEnd;
    }
    out += tailTag;
    out += QByteArray(run, filler) + 'x' + QByteArray(run, filler) + 'x';
    out += "<eor>\r\n";
    return out;
}

void ReadWholeFile(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state)
        if (CountAdifRecords(bytes) == 0)
            qFatal("the reader found no record");
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetComplexityN(bytes.size());
    // Time per byte: the same at every size and for both files when the
    // reader is linear.
    state.counters["s_per_byte"] =
        benchmark::Counter(double(bytes.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// Baseline: a file as a logger writes it.
void BM_AdifReaderRealisticFile(benchmark::State &state)
{
    ReadWholeFile(state, RealisticFile(state.range(0)));
}

void BM_AdifReaderCraftedFile(benchmark::State &state)
{
    ReadWholeFile(state, CraftedFile(state.range(0)));
}

// The lengths aimed into runs of "<" that open no tag: each value must find
// the next real tag without walking the run.
void BM_AdifReaderCraftedLessThanFile(benchmark::State &state)
{
    ReadWholeFile(state, CraftedFile(state.range(0), '<'));
}

} // namespace

// Goal: the import stores at least half as many records per second as the
// baseline.
BENCHMARK(BM_PlainPreparedInserts)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AdifImport)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
// Goal: the reader on wrong lengths stays linear (complexity N) and reads at
// least half as many bytes per second as on the right ones at every size.
BENCHMARK(BM_AdifReaderRightLengths)
    ->RangeMultiplier(4)
    ->Range(4096, 65536)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_AdifReaderWrongLengths)
    ->RangeMultiplier(4)
    ->Range(4096, 65536)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// Goal: a file crafted against the reader's length mending reads in about
// the time per byte of a realistic file, at 1 MB and at 5 MB alike (both
// linear: the ratio of the two sizes' times per byte near 1 for each).
BENCHMARK(BM_AdifReaderRealisticFile)
    ->Arg(1 << 20)
    ->Arg(5 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_AdifReaderCraftedFile)
    ->Arg(1 << 20)
    ->Arg(5 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_AdifReaderCraftedLessThanFile)
    ->Arg(1 << 20)
    ->Arg(5 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// Goal: the LoTW import matches at least a tenth as many confirmations per
// second as the baseline.
BENCHMARK(BM_LotwPlainIndexedLookups)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LotwConfirmations)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
