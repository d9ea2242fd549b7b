#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>

namespace velorin::testing {

// The files this process has open whose path starts with `path`; a file
// removed or replaced while open shows with " (deleted)" after its name.
inline QStringList OpenFilesUnder(const QString &path)
{
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(path))
            open << target;
    }
    return open;
}

} // namespace velorin::testing
