// The radio's frequency reports: each poll reply of the radio reaches the
// main window's handler several times a second. Baseline: the band-plan
// lookup alone for the same frequencies. The handler should stay within a
// small multiple of it, with no database access per report.
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/mainwindow.h"
#include "main/radio/frameradiowindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/tests/testradiolinks.h"

#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/qtbenchmain.h"

namespace {

// Band-plan segments every 5 kHz over the HF bands.
std::vector<velorin::BandPlanIndex::Segment> segments()
{
    std::vector<velorin::BandPlanIndex::Segment> s;
    for (qint32 khz = 1800; khz < 30000; khz += 5)
        s.push_back({double(khz), khz % 10 == 0 ? QStringLiteral("CW") : QStringLiteral("USB")});
    return s;
}

qint32 frequencyAt(qint64 i)
{
    // Dial movement within 20 m and now and then a band change.
    return (i % 1000 == 0 ? 2102500 : 1402500) + qint32(i % 200);
}

void BM_BandPlanLookupBaseline(benchmark::State &state)
{
    const velorin::BandPlanIndex plan(segments());
    qint64 i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(velorin::LookupBandPlan(plan, frequencyAt(i++)));
}
BENCHMARK(BM_BandPlanLookupBaseline);

void BM_FrequencyReport(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Logs"));
    velorin::Globals g;
    g.DataPath = dir.path();
    g.NoSplash = true;
    g.Settings = std::make_shared<velorin::SettingsStore>(
        dir.filePath(QStringLiteral("Velorin.ini")),
        velorin::platform::DataProtection::Backend::KeyFileOnly);
    velorin::MDIForm1 w(g);
    w.hooks.endProgram = [&state](int) { state.SkipWithError("start-up failed"); };
    w.load();
    w.Form_Activate();
    g.BandPlanDb = dir.filePath(QStringLiteral("BandPlan.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("b"));
        db.setDatabaseName(g.BandPlanDb);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE BandDetails (FreqL DOUBLE, Mode TEXT)"));
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO BandDetails VALUES (?, ?)"));
        for (const auto &s : segments()) {
            q.addBindValue(s.lowerKhz);
            q.addBindValue(s.mode);
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("b"));
    velorin::radio::RadioControl radio(g, velorin::RadioWindowOf(w),
                                       std::make_unique<velorin::radio::TestRadioControlLinks>());
    WritableRig(g).sRigModel = QStringLiteral("TS-2000");
    WritableRig(g).bRadioOK = true;
    WritableRig(g).bServerReady = true;
    qint64 i = 0;
    for (auto _ : state)
        radio.cmnTavrix_NewFrequency(frequencyAt(i++));
    benchmark::DoNotOptimize(g.Rig().lFrequency);
}
BENCHMARK(BM_FrequencyReport);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
