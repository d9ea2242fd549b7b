// Notify rule passes over 10,000 spots and 50 rules: the walk over the open
// spots only against a walk that reads every row, on copies of the same
// table; both must leave equal tables. The full pass is also measured in
// turns against plain prepared statements that read the same rows and write
// what the pass wrote: "ratio" is the pass's time over theirs (goal: 1.3 or
// less in every run of three, on any machine).
#include "corebenchmain.h"
#include "main/core/sqlitestatement.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/rules/rulerecord.h"
#include "main/spots/rules/spotwalk.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

using namespace velorin;
using namespace velorin::spots;

namespace {

constexpr int kSpots = 10000;
constexpr int kRules = 50;
constexpr int kBatch = 100;

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

void Exec(QSqlDatabase db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    q.exec();
}

// The spot list with its rules and spots; `done` spots count as tested and
// aged, the rest are new.
QString MakeSpotList(const QString &name, int done)
{
    const QString path = Folder().filePath(name);
    QFile::remove(path);
    CreateSpotList(path);
    UpdateDatabaseFields(path, QString());
    MigrateRuleTables(path);
    DbConnection c(path);
    QSqlDatabase db = c.db();
    Exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    db.transaction();
    static const char *const continents[] = {"EU", "NA", "AS", "OC", "SA", "AF"};
    static const char *const modes[] = {"CW", "USB", "RTTY", "LSB", "FT8"};
    static const int bands[] = {160, 80, 40, 30, 20, 17, 15, 12, 10, 6};
    for (int r = 0; r < kRules; ++r) {
        const int kind = r % 5;
        Exec(
            db,
            QStringLiteral("INSERT INTO response (RuleName, RuleUsed, RuleNumber, AndOr, "
                           "Expansion4, Used0, Condition0, Used7, Condition7, Used12, "
                           "Condition12, Used10, Condition10, Used1, Condition1, Action0, "
                           "ColorNumber, Action13, priority) VALUES (?, 1, ?, ?, 'Bench', ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
            {QStringLiteral("Rule %1").arg(r), r, r % 2, kind == 0,
             QStringLiteral("Q%1*").arg(r % 10), kind == 1, QLatin1String(continents[r % 6]),
             kind == 2, QStringLiteral("/%1/").arg(bands[r % 10]), kind == 3, QStringLiteral("CW"),
             kind == 4, QStringLiteral("14.000.00 to 14.100.00"), r, r % 3 == 0, r % 10});
    }
    for (int i = 0; i < kSpots; ++i) {
        const bool old = i < done;
        Exec(db,
             QStringLiteral("INSERT INTO spots (dx, frequency, note, \"from\", webtime, webdate, "
                            "source, band, mode, continent, dxcc, dxccnumber, \"index\", "
                            "Foldername, tested, age5, age10, age15, age30, age60, priority) "
                            "VALUES (?, ?, 'cq', 'QQ9ZZ', '1400', '17 Dec', 'Telnet', ?, ?, ?, "
                            "'Entity', ?, ?, 'Inbox', ?, ?, ?, ?, ?, ?, 0)"),
             {QStringLiteral("Q%1XY%2").arg(i % 10).arg(i), 1400000 + (i % 3000) * 10,
              bands[i % 10], QLatin1String(modes[i % 5]), QLatin1String(continents[i % 6]), i % 300,
              QStringLiteral("k%1").arg(i), int(old), int(old), int(old), int(old), int(old),
              int(old)});
    }
    db.commit();
    return path;
}

RulePassInput Input(const QString &path)
{
    RulePassInput in;
    DbConnection c(path);
    in.rules = LoadActiveRules(c.db(), QStringLiteral("Bench"));
    in.nowUtc = QDateTime(QDate(2026, 12, 17), QTime(14, 30), Qt::UTC);
    return in;
}

QByteArray Digest(const QString &path)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    q.exec(QStringLiteral("SELECT * FROM spots ORDER BY id"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            h.addData(q.value(i).toString().toUtf8() + '|');
    return h.result();
}

void RunPasses(benchmark::State &state, int done, bool everySpot)
{
    const QString name = QStringLiteral("bench-%1-%2.db").arg(done).arg(everySpot);
    const QString path = MakeSpotList(name, done);
    const QString copy = path + QStringLiteral(".start");
    QFile::remove(copy);
    QFile::copy(path, copy);
    RulePassInput in = Input(path);
    in.readEverySpot = everySpot;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::copy(copy, path);
        auto c = std::make_unique<DbConnection>(path);
        Exec(c->db(), QStringLiteral("PRAGMA synchronous = NORMAL")); // as the engine's connection
        state.ResumeTiming();
        const RulePassOutcome out = RunRulePass(c->db(), in);
        state.PauseTiming();
        c.reset(); // closing checkpoints the log: not part of the pass
        state.ResumeTiming();
        if (!out.completed)
            state.SkipWithError(out.error.toUtf8().constData());
        benchmark::DoNotOptimize(out.visited);
    }
    // Both walks must leave the same table.
    const QString other = MakeSpotList(name + QStringLiteral(".other"), done);
    RulePassInput otherIn = Input(other);
    otherIn.readEverySpot = !everySpot;
    {
        DbConnection c(other);
        RunRulePass(c.db(), otherIn);
    }
    if (Digest(path) != Digest(other))
        state.SkipWithError("the two walks left different tables");
}

// A pass after a batch of 100 new spots; 9,900 spots are done.
void BM_PassAfterBatch_OpenSpots(benchmark::State &state)
{
    RunPasses(state, kSpots - kBatch, false);
}
void BM_PassAfterBatch_EveryRow(benchmark::State &state)
{
    RunPasses(state, kSpots - kBatch, true);
}
// A pass over 10,000 new spots.
void BM_FullPass_OpenSpots(benchmark::State &state)
{
    RunPasses(state, 0, false);
}
void BM_FullPass_EveryRow(benchmark::State &state)
{
    RunPasses(state, 0, true);
}

// The columns a pass writes, in the order the plain statements bind them.
const QString kWritten = QStringLiteral(
    "Foldername, keep, tested, age5, age10, age15, age30, age60, color, forecolor, usecolor, "
    "pinstyle, voice, tune, email, page, priority, qsx");
constexpr int kWrittenCount = 18;

struct WrittenRow
{
    qint64 id = 0;
    QVariantList values;
};

// What a finished pass left in the written columns of every row.
std::vector<WrittenRow> RowsAfterPass(const QString &path)
{
    std::vector<WrittenRow> rows;
    DbConnection c(path);
    SqliteStatement q(c.db(), QStringLiteral("SELECT id, ") + kWritten +
                                  QStringLiteral(" FROM spots ORDER BY id DESC"));
    while (q.next()) {
        WrittenRow &row = rows.emplace_back();
        row.id = q.integer(0);
        for (int i = 1; i <= kWrittenCount; ++i)
            row.values << q.value(i);
    }
    return rows;
}

// The open rows read with the columns the rules test and the pass writes,
// then each row's written columns set by id, in one transaction.
void PlainStatements(QSqlDatabase db, const std::vector<WrittenRow> &after)
{
    Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    SqliteStatement read(db, QStringLiteral("SELECT id, dx, frequency, note, \"from\", webtime, "
                                            "webdate, source, band, mode, continent, dxcc, ") +
                                 kWritten + QStringLiteral(" FROM spots WHERE ") +
                                 OpenSpotCondition() + QStringLiteral(" ORDER BY id DESC"));
    qint64 cells = 0;
    while (read.next())
        for (int i = 0; i < 12 + kWrittenCount; ++i)
            cells += read.value(i).isNull() ? 0 : 1;
    benchmark::DoNotOptimize(cells);
    QString set = kWritten;
    set.replace(QStringLiteral(","), QStringLiteral(" = ?,"));
    SqliteStatement write(db, QStringLiteral("UPDATE spots SET ") + set +
                                  QStringLiteral(" = ? WHERE id = ?"));
    for (const WrittenRow &row : after) {
        for (int i = 0; i < kWrittenCount; ++i)
            write.bind(i, row.values.at(i));
        write.bindInteger(kWrittenCount, row.id);
        write.exec();
    }
    Exec(db, QStringLiteral("COMMIT"));
}

// A fresh copy of the start table on a connection set as the engine's.
std::unique_ptr<DbConnection> FreshCopy(const QString &start, const QString &path)
{
    QFile::remove(path);
    QFile::copy(start, path);
    auto c = std::make_unique<DbConnection>(path);
    Exec(c->db(), QStringLiteral("PRAGMA synchronous = NORMAL"));
    return c;
}

void BM_FullPassAgainstPlainStatements(benchmark::State &state)
{
    const QString path = MakeSpotList(QStringLiteral("turns.db"), 0);
    const QString start = path + QStringLiteral(".start");
    QFile::remove(start);
    QFile::copy(path, start);
    const RulePassInput in = Input(path);
    {
        DbConnection c(path);
        RunRulePass(c.db(), in);
    }
    const std::vector<WrittenRow> after = RowsAfterPass(path);
    const QByteArray passed = Digest(path);
    using Clock = std::chrono::steady_clock;
    Clock::duration pass{}, plain{};
    for (auto _ : state) {
        auto c = FreshCopy(start, path);
        auto t0 = Clock::now();
        PlainStatements(c->db(), after);
        plain += Clock::now() - t0;
        c.reset();
        if (Digest(path) != passed)
            state.SkipWithError("the plain statements left another table");
        c = FreshCopy(start, path);
        t0 = Clock::now();
        const RulePassOutcome out = RunRulePass(c->db(), in);
        pass += Clock::now() - t0;
        c.reset();
        if (!out.completed)
            state.SkipWithError(out.error.toUtf8().constData());
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["plain_ms"] = ms(plain);
    state.counters["pass_ms"] = ms(pass);
    state.counters["ratio"] = ms(plain) > 0 ? ms(pass) / ms(plain) : 0;
}

BENCHMARK(BM_PassAfterBatch_OpenSpots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassAfterBatch_EveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPass_OpenSpots)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FullPass_EveryRow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FullPassAgainstPlainStatements)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
