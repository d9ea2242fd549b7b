/*
 * Opens and writes files so that they end up with mode 0600, by two routes. In-place opens go
 * through OpenPrivateDescriptor, where the kernel refuses a link in the same call that opens the
 * file, and fchmod then sets the mode. Whole-file writes go through PrivateSaveFile, which looks
 * for the link itself before QSaveFile starts a temporary file that commit() renames into place.
 */
#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin::platform {

namespace {

// lstat looks at the link itself where stat would follow it, so a dangling link counts too.
bool isLink(const QString &path)
{
    struct stat st
    {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

QString LinkRefusedText(const QString &path)
{
    return path + QStringLiteral(" is a symbolic link; it was not written.");
}

int OpenPrivateDescriptor(const QString &path, int flags, QString *error)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), flags | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Saved at once, as the lstat in isLink may overwrite errno.
        const int err = errno;
        if (error)
            *error = err == ELOOP || isLink(path)
                         ? LinkRefusedText(path)
                         : path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
        return -1;
    }
    // A file an earlier version left readable to others becomes private too.
    if (::fchmod(fd, 0600) != 0) {
        if (error)
            *error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

bool OpenPrivateFile(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    // ReadWrite gives O_RDWR and keeps the content unless Truncate is set; plain WriteOnly gives
    // O_WRONLY | O_TRUNC. Append is tested first, so it wins over Truncate.
    int flags = mode.testFlag(QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    if (mode.testFlag(QIODevice::Append))
        flags |= O_APPEND;
    else if (mode.testFlag(QIODevice::Truncate) || !mode.testFlag(QIODevice::ReadOnly))
        flags |= O_TRUNC; // QFile truncates a write-only open as well
    QString reason;
    const int fd = OpenPrivateDescriptor(file.fileName(), flags, &reason);
    if (fd < 0 || !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            reason = file.errorString();
            ::close(fd);
        }
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

bool PrivateSaveFile::open(OpenMode mode)
{
    if (isLink(fileName())) {
        setErrorString(LinkRefusedText(fileName()));
        return false;
    }
    if (!QSaveFile::open(mode))
        return false;
    // The new file takes the mode of the one it replaces, or the umask's.
    setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool WritePrivateFile(const QString &path, const QByteArray &bytes, QString *error)
{
    PrivateSaveFile f(path);
    // The chain stops at the first failure, so a short write never reaches commit() and the old
    // file stays as it was.
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

bool MakePrivate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // A folder needs the execute bit to be entered.
    const mode_t mode = info.isDir() ? 0700 : 0600;
    return ::chmod(QFile::encodeName(info.absoluteFilePath()).constData(), mode) == 0;
}

bool PrepareSettingsFile(const QString &path, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // O_RDONLY with the added O_CREAT makes a missing file but keeps existing content. A folder
    // that mkpath could not make shows up here as a failed open.
    const int fd = OpenPrivateDescriptor(path, O_RDONLY, error);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace velorin::platform
