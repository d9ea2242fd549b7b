// Start-up of the main window to its first activation with an empty data
// folder, against a plain MDI frame shown the same way; then the wired
// start-up (database preparation, callsign control) with an empty data folder
// and with a logbook of 100,000 contacts. The goal is well under one second.
#include "bench/generatedlogbook.h"
#include "main/app/startupwiring.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/logbook/logbookschema.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/tests/startupfakes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/qtbenchmain.h"

namespace {

void BM_PlainMdiFrameShown(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow w;
        auto *mdi = new QMdiArea(&w);
        w.setCentralWidget(mdi);
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(mdi);
    }
}
BENCHMARK(BM_PlainMdiFrameShown)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstActivationEmptyDataFolder(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Logs"));
        velorin::Globals g;
        g.DataPath = dir.path();
        g.NoSplash = state.range(0) == 0;
        g.Settings = std::make_shared<velorin::SettingsStore>(
            dir.filePath(QStringLiteral("Velorin.ini")),
            velorin::platform::DataProtection::Backend::KeyFileOnly);
        g.TraceFile = std::make_shared<velorin::TraceLog>();
        g.TraceFile->open(dir.filePath(QStringLiteral("Logs/vllog.txt")));
        state.ResumeTiming();

        velorin::MDIForm1 w(g);
        w.hooks.endProgram = [&state](int) { state.SkipWithError("start-up failed"); };
        w.load();
        w.show();
        w.Form_Activate();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.firstActivationDone());
    }
}
BENCHMARK(BM_StartupToFirstActivationEmptyDataFolder)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("splash")
    ->Unit(benchmark::kMillisecond);

// The wired start-up without the bus servers (they start in their own
// processes): database preparation, log check, callsign control, time data.
// "cleanEnd": the last run ended cleanly, so the logbook is not read through.
void BM_WiredStartupToFirstActivation(benchmark::State &state)
{
    const int contacts = int(state.range(0));
    const bool cleanEnd = state.range(1) != 0;
    const QString logbook = contacts > 0 ? GeneratedLogbook(contacts) : QString();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        velorin::Globals g;
        g.DataPath = dir.filePath(QStringLiteral("Documents/Quorvane/Velorin"));
        QDir().mkpath(g.DataPath + QStringLiteral("/Logs"));
        if (!logbook.isEmpty()) {
            QDir().mkpath(g.DataPath + QStringLiteral("/Databases"));
            QFile::copy(logbook, g.DataPath + QStringLiteral("/Databases/Logbook.db"));
        }
        g.NoSplash = true;
        g.LastRunEndedCleanly = cleanEnd;
        g.Settings = std::make_shared<velorin::SettingsStore>(
            dir.filePath(QStringLiteral("Velorin.ini")),
            velorin::platform::DataProtection::Backend::KeyFileOnly);
        g.TraceFile = std::make_shared<velorin::TraceLog>();
        g.TraceFile->open(g.DataPath + QStringLiteral("/Logs/vllog.txt"));
        state.ResumeTiming();

        velorin::MDIForm1 w(g);
        velorin::WireStartupHooks(
            w, g, {QCoreApplication::applicationDirPath(), QStringLiteral(SHIPPED_DATABASES)});
        // No servers: each reports itself unavailable, none starts ahead.
        velorin::TestServerStages &servers = velorin::ServerFake(w);
        servers.on.startServersAhead = [] {};
        servers.on.createWebServer = [] { return 429; };
        servers.on.createRigServer = [] { return 429; };
        servers.on.initTnc = [] { return 429; };
        w.hooks.endProgram = [&state](int) { state.SkipWithError("start-up failed"); };
        w.messageBox = [](const QString &, int, int) { return 0; };
        w.load();
        w.show();
        w.Form_Activate();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.firstActivationDone());
    }
}
// Goal: 200 ms at 100,000 contacts, 1 s at 1,000,000.
BENCHMARK(BM_WiredStartupToFirstActivation)
    ->Args({0, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->ArgNames({"contacts", "cleanEnd"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
