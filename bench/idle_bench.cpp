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
#include <QCoreApplication>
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

// The measured processes: the program (or the bare program) and the servers it
// starts, which inherit its environment and so its home of their own.
QList<qint64> ProcessesOfHome(const QString &home)
{
    const QByteArray needle = "HOME=" + home.toLocal8Bit();
    QList<qint64> pids;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile environ(proc.filePath(entry + QStringLiteral("/environ")));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(needle))
            pids.append(pid);
    }
    return pids;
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

// A child of the benchmark's own: Xvfb, the session bus, a measured program.
class Child
{
public:
    Child(const QString &program, const QStringList &args, const QProcessEnvironment &env)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(program, args);
        m_process.waitForStarted();
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    ~Child()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(15000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// A child that tells something on its first line (Xvfb its display number,
// the bus its address).
QString FirstLine(QProcess &process, const QString &program, const QStringList &args)
{
    process.start(program, args);
    if (!process.waitForStarted())
        return {};
    for (int i = 0; i < 300 && !process.canReadLine(); ++i)
        process.waitForReadyRead(100);
    return QString::fromUtf8(process.readLine()).trimmed();
}

// The X server and bus both programs run on, for the whole benchmark run.
struct Desk
{
    QProcess xvfb, bus, windowManager;
    QString display, busAddress;
    bool managed = false;
    Desk()
    {
        const QString number = FirstLine(xvfb, QStringLiteral("Xvfb"),
                                         {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                          QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("1400x1000x24")});
        if (!number.isEmpty())
            display = QLatin1Char(':') + number;
        busAddress = FirstLine(bus, QStringLiteral("dbus-daemon"),
                               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (!openbox.isEmpty() && !display.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display);
            windowManager.setProcessEnvironment(env);
            windowManager.setProcessChannelMode(QProcess::MergedChannels);
            windowManager.setStandardOutputFile(QProcess::nullDevice());
            windowManager.start(openbox, {});
            managed = windowManager.waitForStarted();
            std::this_thread::sleep_for(1s);
        }
    }
    ~Desk()
    {
        for (QProcess *p : {&windowManager, &bus, &xvfb}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished(2000);
        }
    }
    bool up() const { return !display.isEmpty() && !busAddress.isEmpty(); }
    QProcessEnvironment environment(const QString &home) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        QDir(home).mkpath(QStringLiteral("run"));
        QFile::setPermissions(home + QStringLiteral("/run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return env;
    }
};

Desk &TheDesk()
{
    static Desk desk;
    return desk;
}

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

// The servers end when their last client lets go; one that outlives the
// program is ended, so that nothing of one run reaches the next.
void EndLeftovers(const QString &home)
{
    for (int i = 0; i < 50; ++i) {
        const QList<qint64> left = ProcessesOfHome(home);
        if (left.isEmpty())
            return;
        if (i == 30)
            for (const qint64 pid : left)
                ::kill(pid_t(pid), SIGTERM);
        std::this_thread::sleep_for(100ms);
    }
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
