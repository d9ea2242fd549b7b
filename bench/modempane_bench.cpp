// The modem windows' receive pane: 100,000 received characters, each word
// tested as a call sign (shape, grab list, worked before against a SQLite
// logbook), into a pane that already holds 1 MB of text, against a plain
// QTextDocument append of the same characters. Goal: within 3x.
#include "main/logbook/logbookschema.h"
#include "main/modes/digital/receivedcalls.h"
#include "main/modes/digital/receivepane.h"
#include "qtbenchmain.h"

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>

using namespace velorin;

namespace {

constexpr int kCharacters = 100000;

// What a busy RTTY band gives: calls, reports, line breaks.
const QString &Received()
{
    static const QString text = [] {
        QString t;
        for (int i = 0; t.size() < kCharacters; ++i)
            t += QStringLiteral("CQ CQ DE QA%1BC QA%1BC K\r\nQB%2XY DE QA1BC 599 599 TU\r\n")
                     .arg(i % 10)
                     .arg(i % 7);
        return t.left(kCharacters);
    }();
    return text;
}

// 1 MB of earlier traffic.
const QString &Earlier()
{
    static const QString text =
        QStringLiteral("RYRY RYRY DE QA1BC QA1BC K\n").repeated(1024 * 1024 / 26).left(1024 * 1024);
    return text;
}

const QString &Logbook()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("Logbook.db"));
        CreateEmptyLogbook(p);
        return p;
    }();
    return path;
}

void BM_PlainDocumentAppend(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTextDocument doc;
        doc.setPlainText(Earlier());
        QTextCursor cursor(&doc);
        cursor.movePosition(QTextCursor::End);
        state.ResumeTiming();
        for (const QChar c : Received())
            if (c != QLatin1Char('\r'))
                cursor.insertText(QString(c));
        benchmark::DoNotOptimize(doc.characterCount());
    }
}

void BM_ReceivePaneWithCallTests(benchmark::State &state)
{
    const QString logbook = Logbook();
    for (auto _ : state) {
        state.PauseTiming();
        QTextEdit edit;
        edit.setPlainText(Earlier());
        modes::GrabList grab;
        modes::WorkedBeforeTest worked;
        // The window's tests: the call shape (grabbed) and the logbook.
        struct Words final : modes::ReceivePane::CallWords
        {
            modes::GrabList &grab;
            modes::WorkedBeforeTest &worked;
            const QString &logbook;
            Words(modes::GrabList &grab, modes::WorkedBeforeTest &worked, const QString &logbook)
                : grab(grab), worked(worked), logbook(logbook)
            {}
            bool isCallSign(const QString &w) override
            {
                if (!modes::IsCallSignShape(w))
                    return false;
                grab.add(w);
                return true;
            }
            bool isWorkedBefore(const QString &call) override
            {
                return worked.isWorkedBefore(logbook, call, 1, QStringLiteral("Main"),
                                             QStringLiteral("20"));
            }
        } words(grab, worked, logbook);
        modes::ReceivePane pane(&edit, words);
        state.ResumeTiming();
        for (const QChar c : Received())
            pane.receive(c);
        benchmark::DoNotOptimize(edit.document()->characterCount());
    }
}

BENCHMARK(BM_PlainDocumentAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReceivePaneWithCallTests)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
