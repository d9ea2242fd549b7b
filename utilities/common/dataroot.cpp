/*
 * Builds the utilities' paths from the documents folder and tells from a file lock whether the
 * suite is running; the path helpers match names in any letter case.
 */
#include "utilities/common/dataroot.h"

#include "main/core/programstart.h"
#include "main/core/settingsstore.h"
#include "platform/datafolder.h"
#include "platform/filecase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velorin::utilities {

QString ResolveDataRoot(const QString &documentsFolder)
{
    return platform::SuiteDataFolder(documentsFolder);
}

QString ResolveDataRoot()
{
    return ResolveDataRoot(GetMyDocumentsFolder());
}

QString DatabaseFolder(const QString &dataRoot)
{
    return platform::FindPathAnyCase(dataRoot + QStringLiteral("/Databases"));
}

QString DatabaseFile(const QString &dataRoot, const QString &fileName)
{
    return platform::FindPathAnyCase(dataRoot + QStringLiteral("/Databases/") + fileName);
}

bool SuiteIsRunning(const QString &dataRoot)
{
    const QString trace = platform::FindPathAnyCase(dataRoot + QStringLiteral("/Logs/vllog.txt"));
    const int fd = ::open(QFile::encodeName(trace).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A shared, non-blocking request fails at once while another process holds the file locked
    // exclusively, and two utilities asking together do not disturb each other. The close drops a
    // lock gained here.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

QString SuiteSettingsPath()
{
    return DefaultSettingsPath();
}

} // namespace velorin::utilities
