/*
 * Chooses the log folder, turns clock readings into numbers and text, and appends lines to the
 * trace file, which must be both open and switched on to take them.
 */
#include "rigserver/host/riglogs.h"

#include "platform/datafolder.h"
#include "platform/privatefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>

namespace tavrix {

QString GetDocumentsFolder()
{
    return velorin::platform::UserDocumentsFolder();
}

QString GetLogFolder()
{
    return velorin::platform::SuiteLogFolder(GetDocumentsFolder());
}

// Seven significant digits and no padding zeros: 45296.127 gives 45296.13, 36000.0 gives 36000.
QString traceSecondsText(double seconds)
{
    return QString::number(float(seconds), 'g', 7);
}

// From half a second before midnight this gives 86400, one past the day's last second.
qint32 wholeSecondsSinceMidnight()
{
    return qRound(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

qint32 truncatedSecondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

QString localDateTimeText()
{
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

bool RigTrace::open(const QString &path)
{
    // QFile takes a new name only while closed.
    m_file.close();
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    m_file.setFileName(path);
    return velorin::platform::OpenPrivateFile(m_file, QIODevice::WriteOnly | QIODevice::Text);
}

void RigTrace::write(const QString &text)
{
    if (!m_on || !m_file.isOpen())
        return;
    const double seconds = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    const QByteArray line = (traceSecondsText(seconds) + QLatin1Char(' ') + text).toUtf8() + '\n';
    m_file.write(line);
    m_file.flush();
}

} // namespace tavrix
