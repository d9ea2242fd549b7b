#pragma once

// What the benchmarks that run the whole program share: an X server of their
// own with a session bus (and openbox managing the windows where it is
// installed), and the programs they start on it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <signal.h>
#include <thread>

namespace benchdesk {

using namespace std::chrono_literals;

// The environment of a measured program: the benchmark's X server and bus,
// and a home of its own (settings, data and runtime folders inside it).
inline QProcessEnvironment ProgramEnvironment(const QString &display, const QString &busAddress,
                                              const QString &home)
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
inline QString FirstLine(QProcess &process, const QString &program, const QStringList &args)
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
        return ProgramEnvironment(display, busAddress, home);
    }
};

inline Desk &TheDesk()
{
    static Desk desk;
    return desk;
}

// The measured processes: the program (or the bare program) and the servers it
// starts, which inherit its environment and so its home of their own.
inline QList<qint64> ProcessesOfHome(const QString &home)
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

// The servers end when their last client lets go; one that outlives the
// program is ended, so that nothing of one run reaches the next.
inline void EndLeftovers(const QString &home)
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

} // namespace benchdesk
