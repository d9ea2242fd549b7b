#include "rigserver/host/riglogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>

namespace tavrix {

QString logFolderFor(const QString &documentsFolder, const QString &programFolder)
{
    const QString preferred = documentsFolder + QStringLiteral("/Quorvane/Velorin/Logs");
    if (!documentsFolder.isEmpty() && QDir(preferred).exists())
        return preferred;
    QString base = programFolder;
    const int at = base.indexOf(QLatin1String("/Velorin"));
    if (at > 0)
        base.truncate(at);
    return base + QStringLiteral("/Velorin/Controls");
}

QString GetDocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    return folder;
}

QString GetLogFolder()
{
    return logFolderFor(GetDocumentsFolder(), QCoreApplication::applicationDirPath());
}

QString traceSecondsText(double seconds)
{
    return QString::number(float(seconds), 'g', 7);
}

qint32 wholeSecondsSinceMidnight()
{
    return qRound(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

QString localDateTimeText()
{
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

bool RigTrace::open(const QString &path)
{
    m_file.close();
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Text);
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
