// Resolving every call of MASTER.SCP to its entity through the control's
// quick path, against plain hash-map look-ups of the same keys.
#include "calldata/entity/bandplantables.h"
#include "calldata/entity/prefixresolver.h"
#include "calldata/lookup/callparser.h"
#include "calldata/lookup/callrecord.h"
#include "calldata/lookup/pellumcontrol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString HamradioFiles = QStringLiteral("/usr/share/hamradio-files");

struct Fixture
{
    QTemporaryDir dir;
    QString velorin;
    QStringList calls;
    QHash<QString, qint16> keys; // plink key to entity, for the baseline

    Fixture()
    {
        velorin = dir.filePath(QStringLiteral("Quorvane/Velorin"));
        QDir().mkpath(velorin + QStringLiteral("/Databases"));
        QDir().mkpath(velorin + QStringLiteral("/Logs"));
        buildBandPlan(velorin + QStringLiteral("/Databases/BandPlan.db"));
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

    void buildBandPlan(const QString &path)
    {
        const QString name = QStringLiteral("bench-build");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral(
                "CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix VARCHAR(20), DXCC "
                "SMALLINT, Country VARCHAR(60), Latitude DOUBLE, Longitude DOUBLE, Time_Offset "
                "DOUBLE, CQ_Zone VARCHAR(10), ITU_Zone VARCHAR(10), Continent VARCHAR(2), "
                "Abbreviation VARCHAR(20), Begin_Date VARCHAR(12), End_Date VARCHAR(12))"));
            q.exec(QStringLiteral("CREATE INDEX prefixes_DXCC ON prefixes (DXCC)"));
            q.exec(QStringLiteral("CREATE TABLE plink (prefix VARCHAR(30) NOT NULL, plink "
                                  "SMALLINT, inactive VARCHAR(1))"));
            q.exec(QStringLiteral("CREATE INDEX plink_prefix ON plink (prefix)"));
            q.exec(QStringLiteral("CREATE TABLE plinkold (prefix VARCHAR(30) NOT NULL, plink "
                                  "SMALLINT, Before VARCHAR(4))"));
            db.transaction();
            QFile cty(HamradioFiles + QStringLiteral("/cty.csv"));
            cty.open(QIODevice::ReadOnly);
            const QRegularExpression overrides(
                QStringLiteral(R"(\(.*?\)|\[.*?\]|<.*?>|\{.*?\}|~.*?~)"));
            QSqlQuery entity(db);
            entity.prepare(QStringLiteral(
                "INSERT OR IGNORE INTO prefixes (ID, master_prefix, DXCC, Country, Latitude, "
                "Longitude, Time_Offset, CQ_Zone, ITU_Zone, Continent, Abbreviation) VALUES "
                "(?,?,?,?,?,?,?,?,?,?,?)"));
            QSqlQuery link(db);
            link.prepare(
                QStringLiteral("INSERT INTO plink (prefix, plink, inactive) VALUES (?,?,?)"));
            while (!cty.atEnd()) {
                const QStringList f =
                    QString::fromUtf8(cty.readLine()).trimmed().split(QLatin1Char(','));
                if (f.size() != 10)
                    continue;
                const int dxcc = f[2].toInt();
                if (!f[0].startsWith(QLatin1Char('*'))) {
                    for (const QVariant &v :
                         {QVariant(dxcc), QVariant(f[0].toUpper()), QVariant(dxcc), QVariant(f[1]),
                          QVariant(f[6].toDouble()), QVariant(-f[7].toDouble()),
                          QVariant(f[8].toDouble()), QVariant(f[4]), QVariant(f[5]), QVariant(f[3]),
                          QVariant(f[0].toUpper())})
                        entity.addBindValue(v);
                    entity.exec();
                }
                QString list = f[9];
                list.remove(QLatin1Char(';'));
                for (QString token : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    token.remove(overrides);
                    const bool whole = token.startsWith(QLatin1Char('='));
                    if (whole)
                        token.remove(0, 1);
                    if (token.isEmpty() || keys.contains(token))
                        continue;
                    keys.insert(token, static_cast<qint16>(dxcc));
                    link.addBindValue(token);
                    link.addBindValue(dxcc);
                    link.addBindValue(whole ? QVariant(QStringLiteral("!")) : QVariant());
                    link.exec();
                }
            }
            db.commit();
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

// Baseline: the longest known leading part of each call found with plain
// hash-map look-ups of the same keys.
void BM_HashMapBaseline(benchmark::State &state)
{
    const Fixture &f = fixture();
    qint64 found = 0;
    for (auto _ : state) {
        for (const QString &call : f.calls) {
            for (qsizetype n = call.size(); n > 0; --n) {
                const auto it = f.keys.constFind(QStringView(call).left(n).toString());
                if (it != f.keys.constEnd()) {
                    found += *it;
                    break;
                }
            }
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * f.calls.size());
}
BENCHMARK(BM_HashMapBaseline)->Unit(benchmark::kMillisecond);

// Parsing and the quick resolution on the band-plan tables.
void BM_QuickResolve(benchmark::State &state)
{
    const Fixture &f = fixture();
    velorin::calldata::BandPlanTables tables;
    tables.open(f.velorin + QStringLiteral("/Databases/BandPlan.db"));
    velorin::calldata::CallRecord record;
    qint64 found = 0;
    for (auto _ : state) {
        for (const QString &call : f.calls) {
            const auto parsed = velorin::calldata::ParseCallsign(call);
            QString prefix = parsed.prefixPart;
            tables.refresh();
            velorin::calldata::QuickResolveEntities(tables, record, parsed.callPart, prefix);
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
