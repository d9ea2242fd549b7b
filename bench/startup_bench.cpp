// Start-up of the main window to its first activation with an empty data
// folder, against a plain MDI frame shown the same way. The goal is well
// under one second.
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/mdiform1.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
