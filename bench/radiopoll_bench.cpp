// A station with its radio reporting: the program with a simulated TS-2000 on
// a pseudo-terminal (its dial moving every 2 s) against a bare Qt poller
// asking the same radio the same commands at the same rate over the same
// pty, in turns in the same minutes on one X server and one session bus.
// Counted: the CPU time and the sleeps (voluntary switches) of every thread
// of the program, of the servers it starts and of the session bus daemon
// that carries what crosses the bus. "ratio" is the CPU time of all of them,
// the bus daemon's included, over the poller's (goal: 2.5 or less in every run
// of three; "ratio_without_bus" leaves the daemon out), each side the median
// of three turns taken in turns; CPU ms and wake-ups are given per poll, for
// each process here and for each thread on stderr.
// Arguments: seconds measured.
#include "bench/benchdesk.h"
#include "bench/corebenchmain.h"
#include "rigserver/tests/radiosimulators.h"
#include "testsupport/privatebus.h"
#include "testsupport/ptypair.h"
#include "testsupport/virtualdisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <signal.h>
#include <string>
#include <tuple>

namespace {

// What the threads of some processes spent over a window.
struct Usage
{
    qint64 cpuNs = 0;
    qint64 wakes = 0;
    Usage &operator+=(const Usage &o)
    {
        cpuNs += o.cpuNs;
        wakes += o.wakes;
        return *this;
    }
};

QByteArray ReadProcFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each thread of a process by id: its time on a core and its sleeps so far.
QMap<QString, Usage> Threads(qint64 pid)
{
    QMap<QString, Usage> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        Usage u;
        u.cpuNs = ReadProcFile(tasks.filePath(task + QStringLiteral("/schedstat")))
                      .split(' ')
                      .value(0)
                      .toLongLong();
        for (const QByteArray &line :
             ReadProcFile(tasks.filePath(task + QStringLiteral("/status"))).split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                u.wakes = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        threads.insert(task, u);
    }
    return threads;
}

// The processes whose environment holds `mark` (the measured program and the
// servers it starts, which inherit it), by name.
QMap<qint64, QString> MarkedProcesses(const QByteArray &mark)
{
    QMap<qint64, QString> found;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && ReadProcFile(proc.filePath(entry + QStringLiteral("/environ")))
                          .split('\0')
                          .contains(mark))
            found.insert(
                pid, QString::fromLatin1(
                         ReadProcFile(proc.filePath(entry + QStringLiteral("/comm"))).trimmed()));
    }
    return found;
}

qint64 ProcessOfName(const QString &name)
{
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number &&
            ReadProcFile(proc.filePath(entry + QStringLiteral("/stat"))).split(' ').value(3) ==
                QByteArray::number(QCoreApplication::applicationPid()) &&
            ReadProcFile(proc.filePath(entry + QStringLiteral("/comm"))).trimmed() ==
                name.toLatin1())
            return pid;
    }
    return 0;
}

// What one thread of a process spent over a window.
struct ThreadUse
{
    QString process;
    QString thread;
    Usage use;
};

// A window of seconds over some processes, the event loop running meanwhile
// (the simulated radio answers from it): each process's use, by name, and
// each thread's that woke.
QMap<QString, Usage> Window(const QMap<qint64, QString> &processes, int seconds,
                            QList<ThreadUse> &threads)
{
    QMap<qint64, QMap<QString, Usage>> start;
    for (auto it = processes.cbegin(); it != processes.cend(); ++it)
        start.insert(it.key(), Threads(it.key()));
    QTest::qWait(seconds * 1000);
    QMap<QString, Usage> use;
    for (auto it = processes.cbegin(); it != processes.cend(); ++it) {
        const QMap<QString, Usage> before = start.value(it.key());
        const QMap<QString, Usage> now = Threads(it.key());
        Usage u;
        for (auto t = now.cbegin(); t != now.cend(); ++t) {
            const qint64 ns = t->cpuNs - before.value(t.key()).cpuNs;
            const qint64 wakes = t->wakes - before.value(t.key()).wakes;
            u.cpuNs += ns;
            u.wakes += wakes;
            if (wakes > 0)
                threads.append(
                    {it.value(),
                     QString::fromLatin1(
                         ReadProcFile(
                             QStringLiteral("/proc/%1/task/%2/comm").arg(it.key()).arg(t.key()))
                             .trimmed()),
                     {ns, wakes}});
        }
        use[it.value()] += u;
    }
    return use;
}

// The servers end when their last client lets go; one that outlives the
// program is ended, so that nothing of one turn polls in the next.
void EndMarked(const QByteArray &mark)
{
    const auto ended = [&] { return MarkedProcesses(mark).isEmpty(); };
    if (QTest::qWaitFor(ended, 10000))
        return;
    for (const qint64 pid : MarkedProcesses(mark).keys())
        ::kill(pid_t(pid), SIGTERM);
    if (!QTest::qWaitFor(ended, 5000))
        std::fprintf(stderr, "a server of the program outlived it\n");
}

// The X server, the bus and the radio for the whole benchmark run.
struct Station
{
    velorin::testing::VirtualDisplay display;
    velorin::testing::PrivateBus bus;
    QTemporaryDir folder;
    std::unique_ptr<velorin::testing::PtyPair> pty;
    QSerialPort far;
    std::unique_ptr<KenwoodSimulator> radio;
    QTimer dial;
    qint64 busDaemon = 0;
    bool up = false;

    Station()
    {
        if (!display.start() || !bus.up())
            return;
        busDaemon = ProcessOfName(QStringLiteral("dbus-daemon"));
        pty = std::make_unique<velorin::testing::PtyPair>(folder.path());
        far.setPortName(pty->farEnd());
        if (!pty->ready() || !far.open(QIODevice::ReadWrite))
            return;
        radio = std::make_unique<KenwoodSimulator>(&far);
        // The operator tunes: the dial moves every 2 s.
        QObject::connect(&dial, &QTimer::timeout, &dial, [this] { radio->frequencyHz += 100; });
        dial.start(2000);
        up = true;
    }

    QProcessEnvironment environment(const QString &home, const QByteArray &mark) const
    {
        QProcessEnvironment env =
            benchdesk::ProgramEnvironment(display.display(), bus.address(), home);
        const qsizetype eq = mark.indexOf('=');
        env.insert(QString::fromLatin1(mark.left(eq)), QString::fromLatin1(mark.mid(eq + 1)));
        return env;
    }
};

Station &TheStation()
{
    static Station station;
    return station;
}

// A home whose settings choose the TS-2000 on the pty as radio A, 9600 8N1.
void WriteRadioSettings(const QString &home, const QString &port)
{
    QDir(home).mkpath(QStringLiteral(".config/Quorvane"));
    QFile ini(home + QStringLiteral("/.config/Quorvane/Velorin.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Settings]\nRigNowOn=A\n[RigA]\nCurrentRigA=TS-2000\n"
                  "CurrentRigManufacturerA=2\nRigPortA=" +
                  port.toUtf8() +
                  "\nRigBaudA=9600\nRigParityA=N\nRigDataA=8\nRigStopA=1\n"
                  "RigHandshakingA=11\n");
    ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// The commands of one poll as the radio heard them over a window: the
// commands from one "FA;" query up to the next, and the number of polls.
struct HeardPoll
{
    QStringList commands;
    int polls = 0;
};

HeardPoll Heard(const QByteArray &bytes)
{
    HeardPoll heard;
    const QList<QByteArray> commands = bytes.split(';');
    QStringList current;
    for (const QByteArray &c : commands) {
        if (c == "FA") {
            ++heard.polls;
            if (heard.polls == 2)
                heard.commands = current;
            current.clear();
        }
        current << QString::fromLatin1(c + ';');
    }
    return heard;
}

// Waits until the radio has been asked for its frequency at least `polls`
// times since `from`, at most `seconds`.
bool WaitForPolls(const KenwoodSimulator &radio, qsizetype from, int polls, int seconds)
{
    return QTest::qWaitFor([&] { return radio.received.mid(from).count("FA;") >= polls; },
                           seconds * 1000);
}

// One measured turn: the use of each marked process by name, the bus
// daemon's apart, and what the radio heard meanwhile.
struct Turn
{
    QString error;
    QMap<QString, Usage> use;
    Usage bus;
    HeardPoll heard;
    QList<ThreadUse> threads;
};

// Each thread's CPU time and wake-ups a poll, on stderr.
void PrintThreads(const QString &title, const Turn &turn)
{
    const double polls = qMax(1, turn.heard.polls);
    std::fprintf(stderr, "%s (%d polls):\n", qPrintable(title), turn.heard.polls);
    for (const ThreadUse &t : turn.threads)
        std::fprintf(stderr, "  %s/%s: %.2f wake-ups, %.3f ms a poll\n", qPrintable(t.process),
                     qPrintable(t.thread), double(t.use.wakes) / polls,
                     double(t.use.cpuNs) / 1e6 / polls);
}

// Starts `program`, waits until it polls the radio and has settled, and
// measures it over `seconds`; it ends with the turn.
Turn MeasureTurn(Station &station, const QString &program, const QStringList &args,
                 const QString &home, const QByteArray &mark, int settleMs, int seconds)
{
    KenwoodSimulator &radio = *station.radio;
    Turn turn;
    benchdesk::Child child(program, args, station.environment(home, mark));
    if (!WaitForPolls(radio, radio.received.size(), 3, 60)) {
        turn.error = QFileInfo(program).fileName() + QStringLiteral(" did not poll the radio");
        return turn;
    }
    QTest::qWait(settleMs);
    QMap<qint64, QString> processes = MarkedProcesses(mark);
    processes.insert(station.busDaemon, QStringLiteral("bus"));
    const qsizetype from = radio.received.size();
    turn.use = Window(processes, seconds, turn.threads);
    turn.bus = turn.use.take(QStringLiteral("bus"));
    turn.heard = Heard(radio.received.mid(from));
    if (!child.running() || turn.heard.commands.isEmpty())
        turn.error = QFileInfo(program).fileName() +
                     QStringLiteral(" ended or stopped polling while measured");
    return turn;
}

// Turns of each in one run: the baseline and the station are each taken as
// the median of their turns, interleaved, so that one slow turn of either
// does not move the ratio.
constexpr int kTurns = 3;

double MsPerPoll(qint64 ns, qint64 polls)
{
    return polls > 0 ? double(ns) / 1e6 / double(polls) : 0;
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

Usage Total(const QMap<QString, Usage> &use)
{
    Usage sum;
    for (const Usage &u : use)
        sum += u;
    return sum;
}

void BM_RadioPollAgainstBarePoller(benchmark::State &state)
{
    const int seconds = int(state.range(0));
    Station &station = TheStation();
    if (!station.up) {
        state.SkipWithError("Xvfb, dbus-daemon or the pty did not start");
        return;
    }
    QMap<QString, Usage> program, bare;
    Usage bus;
    qint64 programPolls = 0, barePolls = 0;
    QList<double> programMs, programWithoutBusMs, bareMs;
    QStringList commands;
    int run = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < kTurns; ++turn) {
            ++run;
            QTemporaryDir home, bareHome;
            WriteRadioSettings(home.path(), station.pty->rigEnd());
            const QByteArray mark = "VELORIN_RADIO_BENCH_RUN=" + QByteArray::number(run);
            // The program's start's own steps are over after a few seconds.
            const Turn p = MeasureTurn(station, QStringLiteral(VELORIN_PROGRAM),
                                       {QStringLiteral("noexpress"), QStringLiteral("nosplash")},
                                       home.path(), mark, 5000, seconds);
            EndMarked(mark);
            if (!p.error.isEmpty()) {
                state.SkipWithError(qPrintable(p.error));
                return;
            }
            // The poller asks what the program asked, as often.
            const int interval = seconds * 1000 / qMax(1, p.heard.polls);
            const Turn b = MeasureTurn(
                station, QStringLiteral(VELORIN_BARE_POLLER),
                QStringList{station.pty->rigEnd(), QString::number(interval)} + p.heard.commands,
                bareHome.path(), "VELORIN_RADIO_BENCH_BARE=" + QByteArray::number(run), 2000,
                seconds);
            if (!b.error.isEmpty()) {
                state.SkipWithError(qPrintable(b.error));
                return;
            }
            PrintThreads(QStringLiteral("the program, its servers and the bus"), p);
            PrintThreads(QStringLiteral("the bare poller"), b);
            for (auto it = p.use.cbegin(); it != p.use.cend(); ++it)
                program[it.key()] += *it;
            for (auto it = b.use.cbegin(); it != b.use.cend(); ++it)
                bare[it.key()] += *it;
            bus += p.bus;
            programPolls += p.heard.polls;
            barePolls += b.heard.polls;
            commands = p.heard.commands;
            const qint64 servers = Total(p.use).cpuNs;
            programMs << MsPerPoll(servers + p.bus.cpuNs, p.heard.polls);
            programWithoutBusMs << MsPerPoll(servers, p.heard.polls);
            bareMs << MsPerPoll(Total(b.use).cpuNs, b.heard.polls);
            std::fprintf(stderr, "turn %d: %.3f ms a poll against the poller's %.3f\n", run,
                         programMs.last(), bareMs.last());
        }
    }
    const Usage servers = Total(program), baseline = Total(bare);
    Usage all = servers;
    all += bus;
    const Usage tavrix = program.value(QStringLiteral("tavrix"));
    const Usage main = program.value(QStringLiteral("velorin"));
    const double window = double(seconds) * double(run);
    const auto perPoll = [](qint64 wakes, qint64 polls) {
        return polls > 0 ? double(wakes) / double(polls) : 0;
    };
    state.counters["polls_per_s"] = double(programPolls) / window;
    state.counters["bare_polls_per_s"] = double(barePolls) / window;
    state.counters["commands_per_poll"] = double(commands.size());
    Usage others = servers;
    others.cpuNs -= main.cpuNs + tavrix.cpuNs;
    others.wakes -= main.wakes + tavrix.wakes;
    // Each share's CPU ms and wake-ups a poll, under its name, over all turns.
    const QList<std::tuple<std::string, Usage, qint64>> shares = {
        {"program", main, programPolls},
        {"tavrix", tavrix, programPolls},
        {"other_servers", others, programPolls},
        {"bus", bus, programPolls},
        {"all", all, programPolls},
        {"bare", baseline, barePolls}};
    for (const auto &[name, use, polls] : shares) {
        state.counters[name + "_ms_per_poll"] = MsPerPoll(use.cpuNs, polls);
        state.counters[name + "_wakes_per_poll"] = perPoll(use.wakes, polls);
    }
    // Per poll, so that a poller a little off the program's rate counts fair;
    // each side the median of its turns.
    const double baseMs = Median(bareMs);
    state.counters["bare_median_ms_per_poll"] = baseMs;
    state.counters["ratio"] = baseMs > 0 ? Median(programMs) / baseMs : 0;
    state.counters["ratio_without_bus"] = baseMs > 0 ? Median(programWithoutBusMs) / baseMs : 0;
    state.SetLabel(commands.join(QString()).toStdString());
}
BENCHMARK(BM_RadioPollAgainstBarePoller)
    ->ArgNames({"seconds"})
    ->Arg(30)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
