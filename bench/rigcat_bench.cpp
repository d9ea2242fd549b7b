// The radio server's reply parsers, one reply at a time as the poll hands
// them over, against copying the same bytes; and what an idle poll of a
// radio at the default 300 ms costs in processor time.
#include "bench/corebenchmain.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/replyframer.h"
#include "rigserver/cat/replyparsers.h"
#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace tavrix::cat;

namespace {

// One rig with one canned reply from it. The benchmarks pick a sample by its index, so the order
// of the list decides which argument stands for which rig.
struct Sample
{
    const char *name;
    RigContext rig;
    QByteArray reply;
};

QByteArray hx(const char *text)
{
    return QByteArray::fromHex(text);
}

// Built on the first call and kept until exit, so the references the benchmarks take stay valid.
// They fetch their sample before the timed loop, which keeps this set-up out of the figures.
const std::vector<Sample> &samples()
{
    static const std::vector<Sample> s = [] {
        QByteArray ft1000mp(32, '\0');
        // Four bytes replace four at offset 1, so the reply stays 32 bytes long with zeros around
        // them.
        ft1000mp.replace(1, 4, hx("015BE680"));
        return std::vector<Sample>{
            {"Kenwood", {9, QStringLiteral("TS-2000"), 0}, "FA00014250000;"},
            {"Icom",
             {7, QStringLiteral("IC7300"), 0x94},
             hx("FEFEE0940300002514"
                "00FD")},
            {"YaesuFT1000MP", {1, QStringLiteral("FT1000mp"), 0}, ft1000mp},
            {"YaesuFT817", {13, QStringLiteral("FT817/57/97"), 0}, hx("0142500002")},
            {"YaesuText", {21, QStringLiteral("FT950"), 0}, "FA14250000;"},
            {"PowerSDR", {25, QStringLiteral("PowerSDR"), 0}, "ZZFA00014250000;"},
            {"Orion", {23, QStringLiteral("Orion"), 0}, "@AF14250000\r"},
        };
    }();
    return s;
}

void BM_CopyReply(benchmark::State &state)
{
    const Sample &s = samples()[size_t(state.range(0))];
    // Must hold the longest sample, now 32 bytes; the memcpy below checks no bounds.
    char buffer[64];
    for (auto _ : state) {
        // Building from pointer and size forces a real copy. Copying the QByteArray itself would
        // merely share its data and make the baseline look almost free.
        QByteArray copy(s.reply.constData(), s.reply.size());
        std::memcpy(buffer, copy.constData(), size_t(copy.size()));
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    }
    state.SetLabel(s.name);
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseFrequencyReply(benchmark::State &state)
{
    const Sample &s = samples()[size_t(state.range(0))];
    for (auto _ : state) {
        // The same deep copy as in BM_CopyReply, so the gap between the two figures comes mainly
        // from parsing.
        QByteArray copy(s.reply.constData(), s.reply.size());
        benchmark::DoNotOptimize(parseFrequencyReply(s.rig, copy));
    }
    state.SetLabel(s.name);
    state.SetItemsProcessed(state.iterations());
}

// Framing and parsing together, the whole intake of one reply.
void BM_FrameAndParse(benchmark::State &state)
{
    const Sample &s = samples()[size_t(state.range(0))];
    // Framed the way the engine frames the rig's replies.
    const CatProtocol &protocol = s.rig.protocol();
    // The framing kind decides how the framer finds the end of a reply: binary replies need their
    // length told in advance, and the CI-V address is passed for that framing alone, otherwise 0.
    const ReplyFraming framing = protocol.traits().framing;
    ReplyFramer framer;
    framer.setTerminator(protocol.replyTerminator());
    framer.setCivAddress(framing == ReplyFraming::Civ ? s.rig.civAddress : 0);
    framer.setTextLines(framing == ReplyFraming::Text);
    if (framing == ReplyFraming::Binary)
        framer.setExpectedLength(int(s.reply.size()));
    for (auto _ : state) {
        framer.append(s.reply);
        // Drains the framer before the next append, so finished replies do not pile up from one
        // iteration to the next.
        while (auto r = framer.next())
            benchmark::DoNotOptimize(parseFrequencyReply(s.rig, r->bytes));
    }
    state.SetLabel(s.name);
    state.SetItemsProcessed(state.iterations());
}

void familyArgs(benchmark::internal::Benchmark *b)
{
    // Must match the number of samples: a higher bound would index past the vector, and a lower
    // one would leave rigs unmeasured.
    for (int i = 0; i < 7; ++i)
        b->Arg(i);
}

BENCHMARK(BM_CopyReply)->Apply(familyArgs);
BENCHMARK(BM_ParseFrequencyReply)->Apply(familyArgs);
BENCHMARK(BM_FrameAndParse)->Apply(familyArgs);

// A TS-2000 in a child process answering on the far end of a pty pair; it
// costs this process nothing.
pid_t startRadio(const QString &device)
{
    const QByteArray path = device.toLocal8Bit();
    const pid_t pid = fork();
    // The parent returns here with the child's id. The child stays in the loop below and leaves
    // through _exit, which skips the exit handlers and buffers it inherited from the parent.
    if (pid != 0)
        return pid;
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(fd, &t);
    // Commands end in a semicolon, not a newline, so a terminal in line mode would hold them back;
    // raw mode also turns off echo.
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    char buffer[256];
    std::string pending;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            _exit(0);
        pending.append(buffer, size_t(n));
        size_t end;
        // A read may bring several commands or part of one. From "FA;FB;I" two are answered and
        // "I" waits in pending for the next read.
        while ((end = pending.find(';')) != std::string::npos) {
            const std::string c = pending.substr(0, end);
            pending.erase(0, end + 1);
            const char *reply = nullptr;
            if (c == "FA")
                reply = "FA00014025000;";
            else if (c == "FB")
                reply = "FB00014030000;";
            else if (c == "IF")
                reply = "IF00014025000     +000000000020000000;";
            if (reply && ::write(fd, reply, std::strlen(reply)) < 0)
                _exit(0);
        }
    }
}

// User plus system time of this process, all threads together. The radio child and socat are
// separate processes and do not count.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for a fixed wall time; the processor time the process
// used meanwhile as a share of one core.
double cpuShareOver(int wallMs)
{
    // For example, 0.05 s of processor time over 5000 ms gives 0.05 / 5 = 0.01, one percent of a
    // core.
    const double before = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(wallMs, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - before) / (wallMs / 1000.0);
}

void BM_IdlePollCpuShare(benchmark::State &state)
{
    const bool polling = state.range(0) == 1;
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("ttyA"));
    const QString b = dir.filePath(QStringLiteral("ttyB"));
    QProcess socat;
    socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + a,
                                          QStringLiteral("pty,raw,echo=0,link=") + b});
    // socat creates the two links some time after it starts, so wait up to five seconds for both
    // before the radio and the server open them.
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && !(QFileInfo::exists(a) && QFileInfo::exists(b)))
        QThread::msleep(20);
    const pid_t radio = startRadio(b);

    tavrix::TavrixOptions options;
    options.logFolder = dir.path();
    options.settingsFile = dir.filePath(QStringLiteral("Velorin.ini"));
    auto server = std::make_unique<tavrix::clsTavrix>(options);
    // Tracing off, as in daily use.
    server->SetDevel(false);
    int reports = 0;
    QObject::connect(server.get(), &tavrix::clsTavrix::NewFrequency, [&reports] { ++reports; });
    if (polling) {
        server->setPortNo(a);
        server->setPortParams(QStringLiteral("9600,N,8,2"));
        server->RigInit(2, QStringLiteral("TS-2000"));
    }
    // Start-up work falls into this second, and the reports counted during it are dropped, so the
    // counter covers the measured span.
    cpuShareOver(1000); // settle
    reports = 0;
    double share = 0;
    for (auto _ : state)
        share = cpuShareOver(5000);
    state.counters["cpu_percent_of_core"] = share * 100.0;
    state.counters["frequency_reports"] = reports;
    state.counters["poll_interval_ms"] = server->hiddenWindow().pollTimer.interval();
    state.SetLabel(polling ? "TS-2000 polled at 300 ms" : "baseline: server idle, no rig");
    // The server goes first, while the reports counter its handler refers to still exists and the
    // radio still answers; then the child is stopped and reaped.
    server.reset();
    kill(radio, SIGTERM);
    waitpid(radio, nullptr, 0);
    socat.terminate();
    socat.waitForFinished(2000);
}

BENCHMARK(BM_IdlePollCpuShare)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
