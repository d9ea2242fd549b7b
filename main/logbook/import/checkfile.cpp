/*
 * Edits a check log held in memory as a list of lines. A mark is the line's own first character,
 * so text() carries it and deleteFixed() finds it there. Deleting renumbers the checks that
 * follow, as a number is just a position.
 */
#include "main/logbook/import/checkfile.h"

namespace velorin {

QString GetCheckCall(const QString &line)
{
    if (!line.contains(QLatin1String(": ")))
        return {};
    // "N 7 K1ABC: text" leaves "N 7 K1ABC" here and gives "K1ABC".
    const QString before = line.left(line.indexOf(QLatin1Char(':')));
    const qsizetype blank = before.lastIndexOf(QLatin1Char(' '));
    return (blank < 0 ? before : before.mid(blank + 1)).trimmed();
}

CheckFile::CheckFile(QStringList lines) : m_lines(std::move(lines))
{
    // Empty lines here would pass for the closing, which is counted back from the end.
    while (!m_lines.isEmpty() && m_lines.last().trimmed().isEmpty())
        m_lines.removeLast();
}

qint32 CheckFile::lastCheckLine() const
{
    // Ten lines give 8; five or fewer give 3, so loops from 4 never run.
    return qMax<qint32>(3, qint32(m_lines.size()) - 2);
}

QString CheckFile::line(qint32 n) const
{
    return n >= 1 && n <= m_lines.size() ? m_lines[n - 1] : QString();
}

QString CheckFile::importLogName() const
{
    const QString second = line(2);
    const qsizetype at = second.indexOf(QLatin1String("Velorin Log"));
    // 12 skips the 11 characters found and the blank after them.
    return at < 0 ? QString() : second.mid(at + 12).trimmed();
}

QStringList CheckFile::information() const
{
    const qint32 last = lastCheckLine();
    return {line(1), line(2), line(3), line(last + 1), line(last + 2)};
}

void CheckFile::markFixed(qint32 n)
{
    if (n < 4 || n > lastCheckLine() || m_lines[n - 1].isEmpty())
        return;
    m_lines[n - 1].replace(0, 1, QLatin1Char('Y'));
}

void CheckFile::markCall(const QString &call)
{
    if (call.isEmpty())
        return;
    for (qint32 n = 4; n <= lastCheckLine(); ++n)
        if (GetCheckCall(m_lines[n - 1]) == call)
            markFixed(n);
}

bool CheckFile::hasFixed() const
{
    for (qint32 n = 4; n <= lastCheckLine(); ++n)
        if (m_lines[n - 1].startsWith(QLatin1Char('Y')))
            return true;
    return false;
}

void CheckFile::deleteFixed()
{
    const qint32 last = lastCheckLine();
    QStringList kept = m_lines.mid(0, 3);
    for (qint32 n = 4; n <= last; ++n)
        if (!m_lines[n - 1].startsWith(QLatin1Char('Y')))
            kept << m_lines[n - 1];
    // Index `last` is line L+1, so the closing stays even if it starts with "Y".
    kept << m_lines.mid(last);
    m_lines = kept;
}

QByteArray CheckFile::text() const
{
    QByteArray out;
    for (const QString &l : m_lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

} // namespace velorin
