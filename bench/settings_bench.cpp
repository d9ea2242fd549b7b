// Reading settings through the case-insensitive store against plain QSettings
// reads of the same keys: the loader reads some 520 keys at every start.
#include "bench/corebenchmain.h"
#include "main/core/settingsstore.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int KeyCount = 520;

QString keyName(int i)
{
    return QStringLiteral("SettingKey%1").arg(i);
}

QString makeFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("Velorin.ini"));
    QSettings raw(path, QSettings::IniFormat);
    for (int i = 0; i < KeyCount; ++i)
        raw.setValue(QStringLiteral("Settings/") + keyName(i), QString::number(i));
    // Writes the keys to disk now, so the file is complete before a benchmark opens it.
    raw.sync();
    return path;
}

void BM_RawQSettingsRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    for (auto _ : state) {
        // Opened inside the loop, as the store is in BM_StoreRead, so both figures include opening
        // as well as the 520 reads.
        QSettings raw(path, QSettings::IniFormat);
        for (int i = 0; i < KeyCount; ++i)
            benchmark::DoNotOptimize(
                raw.value(QStringLiteral("Settings/") + keyName(i)).toString());
    }
}
BENCHMARK(BM_RawQSettingsRead);

void BM_StoreRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    for (auto _ : state) {
        velorin::SettingsStore store(path);
        // Asks in lower case for keys written in mixed case: "settings" and "settingkey7" must
        // find Settings/SettingKey7. The lowering itself is timed too, a small cost the plain read
        // does not have.
        for (int i = 0; i < KeyCount; ++i)
            benchmark::DoNotOptimize(store.get(QStringLiteral("settings"), keyName(i).toLower()));
    }
}
BENCHMARK(BM_StoreRead);

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
