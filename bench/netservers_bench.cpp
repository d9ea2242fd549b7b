// Cluster line path of the network servers: received bytes to the spot
// batch event, against a plain split of the same bytes into lines.
#include "netservers/dunmere/packetnodeparser.h"
#include "netservers/nimbrel/telnetfilter.h"
#include "netservers/nimbrel/telnetspotbatcher.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>

using namespace velorin::netservers;

namespace {

constexpr int kLines = 20000;
constexpr qsizetype kReadSize = 64 * 1024; // what the server reads per event

// A contest-weekend burst: spot lines with a WWV line and a listing now and then.
QByteArray burst()
{
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i) {
        if (i % 50 == 0) {
            bytes += "WWV de VE7CC <18>:   SFI=150, A=5, K=1, No Storms -> No Storms\r\n";
        } else if (i % 50 == 25) {
            bytes += "  14025.0  JA1ABC      17-Dec-2026 1234Z  cq dx up 2           "
                     "          <W1AW>\r\n";
        } else {
            bytes += "DX de W1AW:      " + QByteArray::number(14000 + i % 300) + ".0  JA" +
                     QByteArray::number(i % 10) +
                     "ABC       cq dx                          1234Z FN31\r\n";
        }
    }
    return bytes;
}

QList<QByteArray> reads(const QByteArray &bytes)
{
    QList<QByteArray> out;
    for (qsizetype at = 0; at < bytes.size(); at += kReadSize)
        out.append(bytes.mid(at, kReadSize));
    return out;
}

void BM_BaselineSplitIntoLines(benchmark::State &state)
{
    const QList<QByteArray> chunks = reads(burst());
    for (auto _ : state) {
        QString pending;
        qsizetype lines = 0;
        for (const QByteArray &chunk : chunks) {
            pending += QString::fromLatin1(chunk);
            qsizetype start = 0;
            for (qsizetype lf; (lf = pending.indexOf(QLatin1Char('\n'), start)) >= 0;
                 start = lf + 1) {
                QString line = pending.mid(start, lf - start);
                benchmark::DoNotOptimize(line);
                ++lines;
            }
            pending.remove(0, start);
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BaselineSplitIntoLines)->Unit(benchmark::kMillisecond);

// What Nimbrel does per read: telnet filter, text, batch, event.
void BM_TelnetLinePathToEvent(benchmark::State &state)
{
    const QList<QByteArray> chunks = reads(burst());
    qsizetype delivered = 0;
    const std::function<void(const QString &, const QString &)> event =
        [&delivered](const QString &, const QString &batch) { delivered += batch.size(); };
    for (auto _ : state) {
        TelnetFilter filter;
        TelnetSpotBatcher batcher;
        for (const QByteArray &chunk : chunks) {
            const QString text = QString::fromLatin1(filter.filter(chunk).text);
            event(text, batcher.add(text).spots);
        }
    }
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TelnetLinePathToEvent)->Unit(benchmark::kMillisecond);

// What Dunmere does per read of the TNC port: clean, cut, classify.
void BM_PacketNodeLinePathToEvent(benchmark::State &state)
{
    const QList<QByteArray> chunks = reads(burst());
    qsizetype delivered = 0;
    for (auto _ : state) {
        PacketNodeParser parser;
        for (const QByteArray &chunk : chunks)
            delivered += parser.parse(QString::fromLatin1(chunk), false).size();
    }
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PacketNodeLinePathToEvent)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
