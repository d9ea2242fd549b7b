/*
 * Writes trace lines to one file held under an exclusive lock, through a raw descriptor so that
 * the lock and the writes share it. DebugTrace() adds the time stamp and passes the line to
 * TraceAlways(), which hands it to the log in globals(); m_fd of -1 means closed, and writing then
 * does nothing.
 */
#include "main/core/tracelog.h"

#include "main/core/globals.h"
#include "platform/privatefile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin {

TraceLog::~TraceLog()
{
    close();
}

TraceLog::OpenResult TraceLog::open(const QString &path)
{
    close();
    m_path = path;
    m_replacedLink = false;
    // The trace names calls and holds the program's exchanges: the user's
    // alone, and never written through a link planted in its place. The
    // link goes, as the other logs' do, so the program still starts.
    if (QFileInfo(path).isSymLink()) {
        if (!QFile::remove(path)) {
            m_error = platform::LinkRefusedText(path);
            return OpenResult::Failed;
        }
        m_replacedLink = true;
    }
    const int fd = platform::OpenPrivateDescriptor(path, O_RDWR, &m_error);
    if (fd < 0)
        return OpenResult::Failed;
    // LOCK_NB makes a held lock fail at once instead of waiting for the other instance to end.
    // Emptying the file comes only after this, or a second start would wipe the first one's trace.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close() may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return OpenResult::HeldByAnotherInstance;
        m_error = QString::fromLocal8Bit(std::strerror(err));
        return OpenResult::Failed;
    }
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return OpenResult::Failed;
    }
    m_fd = fd;
    return OpenResult::Opened;
}

void TraceLog::writeLine(const QString &text)
{
    if (m_fd < 0)
        return;
    const QByteArray line = text.toUtf8() + "\r\n";
    qsizetype done = 0;
    // write() may take only part of the line, so the rest is sent from where it stopped; a signal
    // that interrupts it only means another try.
    while (done < line.size()) {
        const ssize_t n = ::write(m_fd, line.constData() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

void TraceLog::close()
{
    if (m_fd >= 0) {
        ::close(m_fd); // closing the descriptor releases the lock
        m_fd = -1;
    }
}

QString TraceTimeStamp(double secondsSinceMidnight)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Seven digits keep 45296.789 as 45296.79, with the locale's decimal sign.
    return locale.toString(static_cast<float>(secondsSinceMidnight), 'g', 7);
}

void TraceAlways(const QString &text)
{
    if (const auto &log = globals().TraceFile)
        log->writeLine(text);
}

bool DebugTracing()
{
    return globals().Devel;
}

void DebugTrace(const QString &text)
{
    if (!DebugTracing())
        return;
    const double seconds = QTime(0, 0).msecsTo(QTime::currentTime()) / 1000.0;
    TraceAlways(TraceTimeStamp(seconds) + QLatin1Char(' ') + text);
}

} // namespace velorin
