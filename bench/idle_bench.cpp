// The program at rest against a bare Qt program doing the repaint its windows
// require (bareclock), measured in turns in the same minutes on one X server
// and one session bus: the CPU time of every thread of the process and of the
// servers it starts (schedstat), and the window thread's wake-ups, over a
// window of seconds each, once the processes have settled. The bare program
// must wake as often as the program: a run where they differ reports an error
// instead of a ratio. Layouts: the first start's (the DX Spot Manager beside
// the main window) and the log window maximised over it. "ratio" is the
// program's CPU time over the bare program's (goal: 1.2 or less in every run
// of three). In front, the log window's focused box blinks its caret: there
// the bare program holds a focused text box too ("entry"). Where openbox is installed it manages
// the windows, as a desktop would ("window_manager" says whether it did). Arguments: layout,
// seconds measured.
#include "benchdesk.h"
#include "corebenchmain.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <optional>
#include <signal.h>
#include <string>
#include <thread>

namespace {

using namespace benchdesk;

using namespace std::chrono_literals;

struct Sample
{
    qint64 cpuNs = 0;     // every thread of the program and of its servers
    qint64 serversNs = 0; // the servers' share
    qint64 mainWakes = 0;
};

qint64 ReadFirstNumber(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(0).trimmed().toLongLong();
}

qint64 VoluntarySwitches(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    return 0;
}

// The time on a core of each thread of those processes, by "pid/tid".
QMap<QString, qint64> ThreadTimes(const QList<qint64> &pids)
{
    QMap<QString, qint64> times;
    for (const qint64 pid : pids) {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            times.insert(QString::number(pid) + QLatin1Char('/') + task,
                         ReadFirstNumber(tasks.filePath(task + QStringLiteral("/schedstat"))));
    }
    return times;
}

// One measured program: its window thread's process and the home it runs in.
struct Measured
{
    qint64 pid = 0;
    QString home;
};

// The time of every thread that ran in the window, also of one that ended
// in it (as last seen: the threads are looked at ten times a second), of a
// server started or ended in it too, and the window thread's sleeps.
Sample Window(const Measured &m, std::chrono::milliseconds length)
{
    // The processes are listed again once a second: reading every process's
    // environment ten times a second would load the machine being measured.
    QList<qint64> pids = ProcessesOfHome(m.home);
    const QMap<QString, qint64> start = ThreadTimes(pids);
    QMap<QString, qint64> seen = start;
    const qint64 wakesBefore = VoluntarySwitches(m.pid);
    const auto end = std::chrono::steady_clock::now() + length;
    for (int look = 1; std::chrono::steady_clock::now() < end; ++look) {
        std::this_thread::sleep_for(100ms);
        if (look % 10 == 0)
            pids = ProcessesOfHome(m.home);
        const QMap<QString, qint64> now = ThreadTimes(pids);
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            seen[it.key()] = it.value();
    }
    Sample s;
    const QString program = QString::number(m.pid) + QLatin1Char('/');
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        const qint64 ns = it.value() - start.value(it.key(), 0);
        s.cpuNs += ns;
        if (!it.key().startsWith(program))
            s.serversNs += ns;
    }
    s.mainWakes = VoluntarySwitches(m.pid) - wakesBefore;
    return s;
}

// Waits until a whole second passes with almost nothing done (the start's
// own steps are over), at most a minute.
void Settle(const Measured &m)
{
    std::this_thread::sleep_for(3s);
    for (int i = 0; i < 60; ++i)
        if (Window(m, 1s).cpuNs < 3'000'000)
            return;
}

Sample Measure(const Measured &m, int seconds)
{
    Settle(m);
    return Window(m, std::chrono::seconds(seconds));
}

// A home whose settings reopen the log window maximised over the spot
// manager, as the operator's file on disk holds them.
void WriteLogOverLayout(const QString &home)
{
    QDir(home).mkpath(QStringLiteral(".config/Quorvane"));
    QFile ini(home + QStringLiteral("/.config/Quorvane/Velorin.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Settings]\nLogOpen=True\nLogWindowState=2\nSpotsOpen=True\n");
    ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Brings the log window in front of the spot manager as the operator does,
// by View > Log on the main window, and puts the caret in the call box
// (Alt+C), where the next call is typed; false where that could not be done.
bool LogWindowInFront(const Desk &desk, qint64 pid)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        return false;
    QProcess keys;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desk.display);
    keys.setProcessEnvironment(env);
    keys.start(xdotool,
               {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                QStringLiteral("^Velorin \\(LOGBOOK"), QStringLiteral("windowfocus"),
                QStringLiteral("--sync"), QStringLiteral("key"), QStringLiteral("alt+v"),
                QStringLiteral("sleep"), QStringLiteral("0.5"), QStringLiteral("key"),
                QStringLiteral("l"), QStringLiteral("sleep"), QStringLiteral("1"),
                QStringLiteral("key"), QStringLiteral("alt+c")});
    return keys.waitForFinished(30000) && keys.exitStatus() == QProcess::NormalExit &&
           keys.exitCode() == 0;
}

void BM_IdleAgainstBareQt(benchmark::State &state)
{
    const bool logOver = state.range(0) == 1;
    const int seconds = int(state.range(1));
    Desk &desk = TheDesk();
    if (!desk.up()) {
        state.SkipWithError("Xvfb or dbus-daemon did not start");
        return;
    }
    double bareCpu = 0, programCpu = 0, serversCpu = 0, bareWakes = 0, programWakes = 0;
    for (auto _ : state) {
        {
            QTemporaryDir home;
            const QStringList entry =
                logOver ? QStringList{QStringLiteral("entry")} : QStringList{};
            Child bare(QStringLiteral(VELORIN_BARE_CLOCK), entry, desk.environment(home.path()));
            const Sample s = Measure({bare.pid(), home.path()}, seconds);
            bareCpu += double(s.cpuNs);
            bareWakes += double(s.mainWakes);
        }
        {
            QTemporaryDir home;
            if (logOver)
                WriteLogOverLayout(home.path());
            Sample s;
            {
                Child program(QStringLiteral(VELORIN_PROGRAM),
                              {QStringLiteral("noexpress"), QStringLiteral("nosplash")},
                              desk.environment(home.path()));
                const Measured measured{program.pid(), home.path()};
                if (logOver) {
                    Settle(measured);
                    if (!LogWindowInFront(desk, program.pid())) {
                        state.SkipWithError("the log window could not be brought in front");
                        return;
                    }
                }
                s = Measure(measured, seconds);
                if (!program.running()) {
                    state.SkipWithError("the program ended before it was measured");
                    return;
                }
            }
            EndLeftovers(home.path());
            programCpu += double(s.cpuNs);
            serversCpu += double(s.serversNs);
            programWakes += double(s.mainWakes);
        }
    }
    const double window = double(seconds) * double(state.iterations());
    state.counters["bare_cpu_pct"] = bareCpu / 1e9 / window * 100;
    state.counters["program_cpu_pct"] = programCpu / 1e9 / window * 100;
    state.counters["servers_cpu_pct"] = serversCpu / 1e9 / window * 100;
    state.counters["bare_wakes_per_s"] = bareWakes / window;
    state.counters["program_wakes_per_s"] = programWakes / window;
    state.counters["ratio"] = bareCpu > 0 ? programCpu / bareCpu : 0;
    state.counters["window_manager"] = desk.managed ? 1 : 0;
    // A baseline that wakes more or less often than the program measures
    // something else: such a run has no ratio. A short run allows a wake-up
    // or two of a turn that fell either side of the window's edge.
    const double allowed = std::max(0.25, 2.0 / window);
    if (std::abs(bareWakes - programWakes) / window > allowed)
        state.SkipWithError(("the bare program woke " + std::to_string(bareWakes / window) +
                             " times a second, the program " +
                             std::to_string(programWakes / window))
                                .c_str());
}
BENCHMARK(BM_IdleAgainstBareQt)
    ->ArgNames({"log_over", "seconds"})
    ->Args({0, 30})
    ->Args({1, 30})
    ->Args({0, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
