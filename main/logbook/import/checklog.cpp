#include "main/logbook/import/checklog.h"

#include "main/logbook/import/importtext.h"
#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velorin {

QString CheckLogPath(const QString &dataPath)
{
    return dataPath + QStringLiteral("/Logs/ImportLog.TXT");
}

namespace {

// A value the file gives on several lines is shown on one: the readers of
// the check log take each line as one check.
QString OneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

bool CheckLog::open(const QString &path, QString *error)
{
    m_path = path;
    m_lines.clear();
    m_count = 0;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!platform::OpenPrivateFile(file, QIODevice::WriteOnly | QIODevice::Truncate, error)) {
        m_open = false;
        return false;
    }
    m_open = true;
    return true;
}

void CheckLog::plain(const QString &text)
{
    m_lines.append(OneLine(text));
}

void CheckLog::numbered(const QString &text)
{
    // A 16-bit count: from 32767 on every line carries that number.
    if (m_count < 32767)
        ++m_count;
    m_lines.append(QStringLiteral("N ") + QString::number(m_count) + QLatin1Char(' ') +
                   OneLine(text));
}

bool CheckLog::close()
{
    if (!m_open)
        return false;
    m_open = false;
    velorin::platform::PrivateSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const QString &line : std::as_const(m_lines))
        out += line.toUtf8() + "\r\n";
    file.write(out);
    return file.commit();
}

QStringList ReadCheckLogLines(const QString &path, bool *found)
{
    QFile file(path);
    const bool ok = file.open(QIODevice::ReadOnly);
    if (found)
        *found = ok;
    if (!ok)
        return {};
    return SplitTextLines(DecodeText(file.readAll()));
}

} // namespace velorin
