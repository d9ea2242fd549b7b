// ADIF and LoTW imports against plain prepared statements on the same rows,
// measured in the same run.
#include "corebenchmain.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/import/adifimport.h"
#include "main/logbook/import/entitysource.h"
#include "main/logbook/import/lotwimport.h"
#include "main/logbook/logbookschema.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace velorin;

// Entity answers from a table, as the callsign control answers from its
// quick-check cache.
class TableEntities : public ImportEntitySource
{
public:
    bool isAmbiguousPrefix(const QString &) override { return false; }
    qint16 entityId(const QString &call, const QString &) override { return dxccNumber(call); }
    QString continentFromId(qint16) override { return QStringLiteral("NA"); }
    QString countryFromId(qint16) override { return QStringLiteral("United States"); }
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

QString Call(int i)
{
    return QStringLiteral("K%1A%2").arg(i % 10).arg(i / 10);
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
    QByteArray out = "Generated for the benchmark\r\n<ADIF_VER:5>3.1.0\r\n<EOH>\r\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray call = Call(i).toLatin1();
        out += "<CALL:" + QByteArray::number(call.size()) + ">" + call + "<QSO_DATE:8>" +
               Date(i).toLatin1() + "<TIME_ON:4>" + Time(i).toLatin1() +
               "<BAND:3>20M<MODE:2>CW<FREQ:6>14.025<RST_SENT:3>599<RST_RCVD:3>579<EOR>\r\n";
    }
    return out;
}

struct Folder
{
    QTemporaryDir dir;
    QString logbook = dir.filePath(QStringLiteral("Logbook.db"));
    QString bandPlan = dir.filePath(QStringLiteral("BandPlan.db"));
    Folder()
    {
        CreateEmptyLogbook(logbook);
        DbConnection c(bandPlan, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        q.exec(QStringLiteral("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), "
                              "modes VARCHAR(50), notes LONGTEXT, awardname VARCHAR(20))"));
        q.exec(QStringLiteral("INSERT INTO modes (short) VALUES ('CW')"));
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

void ImportAdif(Folder &f, const QString &file)
{
    TableEntities entities;
    AdifImportOptions o;
    o.logbookPath = f.logbook;
    o.bandPlanPath = f.bandPlan;
    o.filePath = file;
    o.displayPath = file;
    o.targetLog = QStringLiteral("Main");
    o.checkLogPath = f.dir.filePath(QStringLiteral("Logs/ImportLog.TXT"));
    AdifImport run(o, entities);
    QString message;
    if (!run.start(&message))
        qFatal("import did not start: %s", qPrintable(message));
    run.runToEnd(500);
    if (run.status() != AdifImport::Status::Done)
        qFatal("import failed");
}

void BM_AdifImport(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QByteArray bytes = AdifFile(n);
    for (auto _ : state) {
        state.PauseTiming();
        Folder f;
        const QString file = f.write(bytes);
        state.ResumeTiming();
        ImportAdif(f, file);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Baseline: the same rows by one plain prepared insert in one transaction.
void BM_PlainPreparedInserts(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Folder f;
        state.ResumeTiming();
        DbConnection c(f.logbook);
        QSqlDatabase db = c.db();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO MainLog (log_name, call, time_start, band, mode, rx_frequency, his_rst, "
            "my_rst, dxcc, country, continent, cqzone, ituzone, wpx_prefix, qsl_sent, "
            "qsl_received, source) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < n; ++i) {
            const QString call = Call(i);
            q.addBindValue(QStringLiteral("Main"));
            q.addBindValue(call);
            q.addBindValue(Date(i) + QLatin1Char(' ') + Time(i));
            q.addBindValue(QStringLiteral("20M"));
            q.addBindValue(QStringLiteral("CW"));
            q.addBindValue(1402500);
            q.addBindValue(QStringLiteral("599"));
            q.addBindValue(QStringLiteral("579"));
            q.addBindValue(291);
            q.addBindValue(QStringLiteral("United States"));
            q.addBindValue(QStringLiteral("NA"));
            q.addBindValue(QStringLiteral("05"));
            q.addBindValue(QStringLiteral("08"));
            q.addBindValue(call.left(3));
            q.addBindValue(QStringLiteral("N"));
            q.addBindValue(QStringLiteral("N"));
            q.addBindValue(QStringLiteral("ADIF Import in.adi"));
            q.exec();
        }
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// 10,000 confirmations matched against a log of 100,000 contacts.
void BM_LotwConfirmations(benchmark::State &state)
{
    const int logSize = 100000;
    const int confirmations = int(state.range(0));
    Folder f;
    ImportAdif(f, f.write(AdifFile(logSize)));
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
        o.checkLogPath = f.dir.filePath(QStringLiteral("Logs/ImportLog.TXT"));
        LotwImport run(o);
        QString message;
        if (!run.start([](const QString &) { return true; }, &message))
            qFatal("LoTW import did not start");
        run.runToEnd(500);
        if (run.updated() != confirmations)
            qFatal("LoTW import matched %d of %d", run.updated(), confirmations);
    }
    state.SetItemsProcessed(state.iterations() * confirmations);
}

} // namespace

BENCHMARK(BM_AdifImport)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainPreparedInserts)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LotwConfirmations)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
