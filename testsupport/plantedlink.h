#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/stat.h>

namespace velorin::testing {

// A symbolic link planted where a program writes, pointing at a file of
// someone else's (or at a name where none is yet): what a writer that
// follows links would truncate, fill, chmod or create.
class PlantedLink
{
public:
    static inline const QByteArray VictimBytes = "the link's target, not the program's\n";

    // `victimExists` false plants a dangling link: a writer that follows it
    // creates the victim.
    PlantedLink(const QString &linkPath, const QString &victimPath, bool victimExists)
        : m_link(linkPath), m_victim(victimPath), m_victimExisted(victimExists)
    {
        QDir().mkpath(QFileInfo(linkPath).absolutePath());
        QDir().mkpath(QFileInfo(victimPath).absolutePath());
        if (victimExists) {
            QFile f(victimPath);
            if (f.open(QIODevice::WriteOnly))
                f.write(VictimBytes);
            f.close();
            ::chmod(QFile::encodeName(victimPath).constData(), 0644);
        }
        m_planted = QFile::link(victimPath, linkPath);
    }

    bool planted() const { return m_planted; }
    QString link() const { return m_link; }

    // The victim as it was: bytes and mode, or still absent; the link still a link.
    bool victimUntouched() const
    {
        const QFileInfo victim(m_victim);
        if (!m_victimExisted)
            return !victim.exists();
        QFile f(m_victim);
        struct stat st
        {};
        return f.open(QIODevice::ReadOnly) && f.readAll() == VictimBytes &&
               ::stat(QFile::encodeName(m_victim).constData(), &st) == 0 &&
               (st.st_mode & 07777) == 0644;
    }

private:
    QString m_link;
    QString m_victim;
    bool m_victimExisted;
    bool m_planted = false;
};

} // namespace velorin::testing
