#pragma once

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velorin::testing {

// A file this process cannot write while the object lives, as an operator's
// read-only file is: its write bits go, and for root, whom those do not
// stop, the file system's immutable mark is set as well. Everything is put
// back at the end, so the scratch folder can be removed.
class UnwritableFile
{
public:
    explicit UnwritableFile(const QString &path)
        : m_path(path), m_permissions(QFile::permissions(path))
    {
        QFile::setPermissions(path,
                              m_permissions & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                QFileDevice::WriteGroup | QFileDevice::WriteOther));
        if (::geteuid() == 0)
            m_immutable = setImmutable(true);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        m_ok = fd < 0;
        if (fd >= 0)
            ::close(fd);
    }
    ~UnwritableFile()
    {
        if (m_immutable)
            setImmutable(false);
        QFile::setPermissions(m_path, m_permissions);
    }
    UnwritableFile(const UnwritableFile &) = delete;
    UnwritableFile &operator=(const UnwritableFile &) = delete;

    // False when neither took (root on a file system without the mark).
    bool ok() const { return m_ok; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_immutable = false;
    bool m_ok = false;
};

} // namespace velorin::testing
