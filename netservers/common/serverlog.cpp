/*
 * Writes a server's log as UTF-8 lines into a file made anew by each open(). Lines written before
 * a successful open() or after close() are dropped silently, so callers need no check of their
 * own.
 */
#include "netservers/common/serverlog.h"

#include "platform/privatefile.h"
#include <QDateTime>
#include <QDir>
#include <QLocale>

namespace velorin::netservers {

bool ServerLog::open(const QString &folder, const QString &fileName)
{
    m_file.close();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    const QString path = folder + QLatin1Char('/') + fileName;
    // With the old entry gone, the open below creates a new file instead of reusing the old one or
    // following a link.
    QFile::remove(path);
    m_file.setFileName(path);
    if (!platform::OpenPrivateFile(
            m_file, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text, &m_error))
        return false;
    return true;
}

void ServerLog::writeLine(const QString &text)
{
    if (!m_file.isOpen())
        return;
    m_file.write(text.toUtf8());
    m_file.write("\n");
    // Flushed per line, so that lines already written survive an abrupt end of the process.
    m_file.flush();
}

QString ServerLog::startedLine(const QString &serverName, const QString &version)
{
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) +
           QLatin1Char(' ') + serverName + QLatin1String(" version ") + version +
           QLatin1String(" started.");
}

} // namespace velorin::netservers
