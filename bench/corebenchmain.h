#pragma once

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// Runs the registered benchmarks inside a console application (the SQL
// drivers and event-driven code need one).
inline int RunCoreBenchmarks(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
