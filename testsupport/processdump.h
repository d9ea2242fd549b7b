#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin::testing {

// The kernel hands a process's /proc files to root once the process made
// itself undumpable; a dumpable one's stay with its own user and group. A
// test running as root starts the program in another group (see
// RunInOtherGroup), so that the two owners differ.
inline bool ProcessUndumpable(qint64 pid)
{
    const QString path = QStringLiteral("/proc/%1/status").arg(pid);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // "Uid:" and "Gid:" give real, effective, saved and file-system ids.
    qint64 euid = -1, egid = -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 3 && f[0] == "Uid:")
            euid = f[2].toLongLong();
        if (f.size() >= 3 && f[0] == "Gid:")
            egid = f[2].toLongLong();
    }
    struct stat st
    {};
    if (euid < 0 || egid < 0 || (euid == 0 && egid == 0) ||
        ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return st.st_uid == 0 && st.st_gid == 0;
}

// Whether no core file may be written: both limits of "Max core file size" are 0.
inline bool ProcessLeavesNoCore(qint64 pid)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : limits.readAll().split('\n'))
        if (line.startsWith("Max core file size"))
            return line.simplified().split(' ').mid(4, 2) == QList<QByteArray>{"0", "0"};
    return false;
}

// Root's own processes are root's either way: the program runs in the
// nobody group, still as root, so a dumpable one shows that group.
inline void RunInOtherGroup(QProcess &process)
{
    if (::geteuid() != 0)
        return;
    process.setChildProcessModifier([] {
        if (::setgid(65534) != 0)
            ::_exit(126);
    });
}

} // namespace velorin::testing
