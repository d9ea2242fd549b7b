// Spot intake: socket bytes of a contest burst to stored rows, against plain
// prepared inserts of the same rows in one transaction. The two roads are
// also measured in turns in one benchmark: "ratio" is the plain inserts' time
// over the intake's (goal: 0.5 or more in every run of three).
#include "benchspotlookups.h"
#include "corebenchmain.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/spotintake.h"
#include "netservers/nimbrel/telnetspotbatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velorin;
using namespace velorin::spots;

namespace {

// Feeds one generated burst through the spot intake, writes a table of equal length with plain
// inserts, and reports the times of both. Each benchmark keeps its own temporary folder and gives
// every run a new database file, so no run meets rows left by an earlier one. IntakeRun and
// PlainInserts time themselves, and the paired benchmark builds its ratio from those figures
// alone, while the two single benchmarks rely on the framework's clock and pause it as the file is
// made.
constexpr int kLines = 10000;
// Not a multiple of the 82-byte line, so reads end in the middle of lines: the first holds 199
// whole lines and 66 bytes of the next.
constexpr qsizetype kReadSize = 16 * 1024;

QByteArray Burst()
{
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i) {
        // The full number follows the first two characters, so no two lines share a call: 0 gives
        // A00, 27 gives B727, 9999 gives P99999.
        const QByteArray call =
            QByteArray(1, char('A' + i % 26)) + QByteArray::number(i % 10) + QByteArray::number(i);
        // Padding keeps the columns fixed: the frequency starts at offset 17, the call at 26, the
        // comment at 39 and the time at 70. A longer call would still fit while it stays within 13
        // characters.
        bytes += "DX de W" + QByteArray::number(i % 10) + "XY:" + QByteArray(6, ' ') +
                 QByteArray::number(14000 + i % 300) + ".0  " + call.leftJustified(13, ' ') +
                 QByteArray("cq contest").leftJustified(31, ' ') + "1234Z FN31\r\n";
    }
    return bytes;
}

// The intake on its own: no rules, list, web or mail beyond it.
class NoOtherWindows : public SpotIntake::Hooks
{
public:
    void applyRules() override {}
    void rebuildList() override {}
    void getWebClusterSpots(const QString &) override {}
    void getSendoraSpots(const QString &) override {}
    bool activeConnection() override { return false; }
    void startConnectionTest() override {}
    void setWebConnectionStatus(bool) override {}
    void tncHold(bool) override {}
    void sendAlertMail() override {}
};

// Cluster lines do not wait for the notify rules.
class NoRulesNeeded final : public LoadedRules
{
public:
    bool rulesLoaded() const override { return true; }
};

// `run` must be new within `dir`, since it alone sets the file name. The list has to be created
// before its fields are updated, as the second call works on the file the first one made.
QString FreshSpotList(const QTemporaryDir &dir, int run)
{
    const QString path = dir.filePath(QStringLiteral("SpotList%1.db").arg(run));
    CreateSpotList(path);
    UpdateDatabaseFields(path, QString());
    return path;
}

// The burst through the intake into the spot list at `path`, from the
// first socket read to the last stored row, in nanoseconds; the longest
// single tick goes to `worstTickNs`. Zero when a spot was not stored.
qint64 IntakeRun(const QByteArray &burst, const QString &path, TableSpotLookups &lookups,
                 qint64 &worstTickNs)
{
    // Declared ahead of the intake, these objects are destroyed after it, so they outlive it
    // whether or not it keeps references to them.
    Globals g;
    g.TimeZone.useOffset(0);
    InternetState internet;
    const NoRulesNeeded rules;
    SpotIntake intake(g, internet, std::make_unique<SpotStore>(path, QString()), lookups, rules,
                      std::make_unique<NoOtherWindows>());
    // One batcher serves the whole burst, because a line cut by one read is completed by the next.
    // A lost half would leave the stored total short and turn the result into zero.
    netservers::TelnetSpotBatcher batcher;
    QElapsedTimer all;
    // Starts once the intake and its store are built, so their construction is not in the returned
    // time.
    all.start();
    QElapsedTimer tick;
    for (qsizetype at = 0; at < burst.size(); at += kReadSize) {
        intake.TelnetDXSpot(batcher.add(QString::fromLatin1(burst.mid(at, kReadSize))).spots);
        // Restarted after the text is split and handed over: that work counts towards the total
        // but not towards the worst tick.
        tick.start();
        intake.tick();
        worstTickNs = std::max(worstTickNs, tick.nsecsElapsed());
    }
    // The 820,000 bytes are used up after 51 reads, but lines may still wait or be in work. Both
    // conditions are needed before the clock is read, or the time would miss rows not yet stored.
    while (intake.busy() || !intake.waitingLines(SpotIntake::Pane::Telnet).isEmpty()) {
        tick.start();
        intake.tick();
        worstTickNs = std::max(worstTickNs, tick.nsecsElapsed());
    }
    const qint64 elapsed = all.nsecsElapsed();
    return intake.storedTotal() == kLines ? elapsed : 0;
}

// The same rows by plain prepared inserts in one transaction, in nanoseconds.
qint64 PlainInserts(const QString &path)
{
    // Unlike the intake's clock, this one also covers opening the connection.
    QElapsedTimer all;
    all.start();
    DbConnection c(path);
    QSqlDatabase db = c.db();
    // One transaction spares a separate commit for each of the 10,000 rows.
    db.transaction();
    QSqlQuery q(db);
    // Prepared once and bound anew for every row. "from" and "index" are quoted because they are
    // SQL keywords.
    q.prepare(QStringLiteral(
        "INSERT INTO spots (dx, zone, prefix, dxcc, dxccnumber, continent, frequency, freqstr, "
        "\"from\", note, webtime, webdate, source, datehere, longtime, longdate, latitude, "
        "longitude, lotwok, dxgrid, dxbearing, \"index\", band, mode, Foldername, dow, "
        "spottercont, county, state, dxdistance, priority, IOTA, tested) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < kLines; ++i) {
        const QString call =
            QString(QChar('A' + i % 26)) + QString::number(i % 10) + QString::number(i);
        // Values are bound by position, so their order must follow the column list above. The
        // frequency is the burst's figure times 100: 14299.0 there is 1429900 here.
        const QVariantList values = {call,
                                     "14",
                                     call.left(3),
                                     "Entity",
                                     100,
                                     "EU",
                                     1400000 + i % 300 * 100,
                                     "14000.00",
                                     "W1XY",
                                     "cq contest",
                                     "1234",
                                     "17 Dec",
                                     "Telnet",
                                     "2026-12-17 12:34:00",
                                     14170145.0,
                                     202612.0,
                                     50.0,
                                     10.0,
                                     "N",
                                     "",
                                     45,
                                     call.toLower() + "w1xy",
                                     20,
                                     "CW",
                                     "Inbox",
                                     "Thursday",
                                     "NA",
                                     "",
                                     "",
                                     1000,
                                     0,
                                     "",
                                     0};
        for (int v = 0; v < values.size(); ++v)
            q.bindValue(v, values.at(v));
        q.exec();
    }
    db.commit();
    // Read after the commit, so the cost of making the rows durable is included, and before the
    // connection is destroyed.
    return all.nsecsElapsed();
}

void BM_IntakeBytesToRows(benchmark::State &state)
{
    const QByteArray burst = Burst();
    QTemporaryDir dir;
    TableSpotLookups lookups;
    int run = 0;
    // Never reset between runs: the counter shows the longest tick of all iterations, not an
    // average.
    qint64 worstTickNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshSpotList(dir, run++);
        state.ResumeTiming();
        if (IntakeRun(burst, path, lookups, worstTickNs) == 0)
            state.SkipWithError("not every spot was stored");
    }
    // The framework divides this by the measured time; five iterations put 50,000 spots over the
    // time of five runs.
    state.counters["spots_per_s"] = benchmark::Counter(double(kLines) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["worst_tick_ms"] = double(worstTickNs) / 1e6;
}

void BM_BaselinePlainInserts(benchmark::State &state)
{
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshSpotList(dir, 100000 + run++);
        state.ResumeTiming();
        PlainInserts(path);
    }
    state.counters["spots_per_s"] = benchmark::Counter(double(kLines) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

// Both roads in turns, so that a busy machine weighs on both alike.
void BM_IntakeAgainstPlainInserts(benchmark::State &state)
{
    const QByteArray burst = Burst();
    QTemporaryDir dir;
    TableSpotLookups lookups;
    int run = 0;
    qint64 worstTickNs = 0;
    double plainNs = 0, intakeNs = 0;
    for (auto _ : state) {
        // The two number ranges keep both files of a turn apart in the shared folder:
        // SpotList200000.db and SpotList300000.db in the first turn.
        const QString plainPath = FreshSpotList(dir, 200000 + run);
        const QString intakePath = FreshSpotList(dir, 300000 + run++);
        plainNs += double(PlainInserts(plainPath));
        const qint64 intake = IntakeRun(burst, intakePath, lookups, worstTickNs);
        // Leaves at once, since adding a zero time would make the intake look faster than it was.
        if (intake == 0) {
            state.SkipWithError("not every spot was stored");
            return;
        }
        intakeNs += double(intake);
    }
    const double runs = double(state.iterations());
    state.counters["plain_ms"] = plainNs / 1e6 / runs;
    state.counters["intake_ms"] = intakeNs / 1e6 / runs;
    // A ratio of sums, not a mean of ratios, so longer turns weigh more: plain runs of 40 and 60
    // ms against intakes of 80 and 120 ms give 100 / 200 = 0.5.
    state.counters["ratio"] = intakeNs > 0 ? plainNs / intakeNs : 0;
}

// The iteration count is fixed, so the framework does not pick its own number of these long runs.
BENCHMARK(BM_BaselinePlainInserts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IntakeBytesToRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IntakeAgainstPlainInserts)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
