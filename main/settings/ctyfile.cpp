/*
 * Checks the bytes of a CTY file, turns them into text with plain "\n" line ends and takes records
 * and fields out of it. A record runs up to its ";": its first line is a header read by fixed
 * columns, the rest a comma-separated prefix list. Records are numbered from 1, and the other
 * functions expect text as LoadCtyText returns it.
 */
#include "main/settings/ctyfile.h"

#include "main/settings/entitychecks.h"

namespace velorin::settings {

QString LoadCtyText(const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return QString();
    };
    for (qsizetype i = 0, line = 1; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n')
            ++line;
        else if (c > 126 || (c < 32 && c != '\r' && c != '\t'))
            return fail(
                QStringLiteral("The CTY file holds characters beyond plain text in line %1.")
                    .arg(line));
    }
    if (!bytes.contains(':') || !bytes.contains(';'))
        return fail(QStringLiteral("The file is no CTY file: it holds no entity record."));
    QString text = QString::fromLatin1(bytes);
    // Pairs go first; replacing single "\r" before them would turn each pair into two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The header is read by column and leaves 26 characters for the name. The 31 characters of the
    // long form shrink to 25, so with one space behind them the next field starts in column 27.
    text.replace(QStringLiteral("Federated States of Micronesia:"),
                 QStringLiteral("Micronesia:") + QString(14, QLatin1Char(' ')));
    return text;
}

int Occurs(const QString &text, const QString &part)
{
    if (text.isEmpty() || part.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1))
        ++count;
    return count;
}

// Record n without its ";", or an empty text if there are fewer or the last has no ";". In
// "A;\nB;" record 2 is "B" and record 3 is empty.
QString CtyRecord(const QString &ctyText, int n)
{
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype end = ctyText.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            return {};
        start = end + 1;
        // The line end behind the record's ";".
        while (start < ctyText.size() &&
               (ctyText[start] == QLatin1Char('\n') || ctyText[start] == QLatin1Char('\r')))
            ++start;
    }
    const qsizetype end = ctyText.indexOf(QLatin1Char(';'), start);
    return end < 0 ? QString() : ctyText.mid(start, end - start);
}

int CtyRecordCount(const QString &ctyText)
{
    return Occurs(ctyText, QStringLiteral(";"));
}

namespace {

// From column `column` (from 1) up to the first ":" behind it.
QString Field(const QString &header, int column)
{
    if (header.size() < column)
        return {};
    // `column` counts from 1 but the index from 0, so the search begins at the second character of
    // the field.
    const qsizetype colon = header.indexOf(QLatin1Char(':'), column);
    if (colon < 0)
        return {};
    QString v = header.mid(column - 1, colon - column + 1).trimmed();
    v.remove(QLatin1Char('*'));
    return v;
}

} // namespace

// A header too short for a column leaves that field empty. Values stay text; only the main prefix
// is raised to capitals.
CtyHeader ParseCtyHeader(const QString &record)
{
    const QString header = record.section(QLatin1Char('\n'), 0, 0);
    CtyHeader h;
    h.name = header.left(26);
    h.name.remove(QLatin1Char(':'));
    h.name = h.name.trimmed();
    h.cqZone = Field(header, 27);
    h.ituZone = Field(header, 32);
    h.continent = Field(header, 37);
    h.latitude = Field(header, 42);
    h.longitude = Field(header, 51);
    h.timeOffset = Field(header, 61);
    h.mainPrefix = Field(header, 69).toUpper();
    return h;
}

QStringList CtyPrefixEntries(const QString &record)
{
    const qsizetype lineEnd = record.indexOf(QLatin1Char('\n'));
    if (lineEnd < 0)
        return {};
    QString list = record.mid(lineEnd + 1);
    // With the line ends gone, a list spread over several lines splits as one.
    list.remove(QLatin1Char('\n'));
    list.remove(QLatin1Char('\r'));
    list.remove(QChar(15));
    list.remove(QLatin1Char(' '));
    list.remove(QLatin1Char('\t'));
    list.remove(QLatin1Char(';'));
    list.remove(QLatin1Char('='));
    QStringList entries;
    // An entry with a bracketed addition is dropped whole, not cut: "XX1(5)" yields nothing, while
    // "=XX1" was already reduced to "XX1".
    for (const QString &entry : list.split(QLatin1Char(',')))
        if (!entry.isEmpty() && !entry.contains(QLatin1Char('[')) &&
            !entry.contains(QLatin1Char('(')) && !entry.contains(QLatin1Char('<')))
            entries << entry;
    entries.sort();
    return entries;
}

// Tries main prefixes first, then whole list entries, and last the mere beginning of an entry, so
// "XX" can find "XX1" only when no exact "XX" exists. Returns 0 if nothing fits.
int FindCtyRecordOfPrefix(const QString &ctyText, const QString &prefix)
{
    if (prefix.isEmpty())
        return 0;
    const QString p = prefix.toUpper();
    qsizetype at = ctyText.toUpper().indexOf(QLatin1Char(' ') + p + QLatin1Char(':'));
    // Entries start a list line after its indent, or follow a comma.
    const QString patterns[] = {QLatin1Char(' ') + p + QLatin1Char(','),
                                QLatin1Char(',') + p + QLatin1Char(','),
                                QLatin1Char(',') + p + QLatin1Char(';'),
                                QLatin1Char(' ') + p + QLatin1Char(';'),
                                QLatin1Char(' ') + p,
                                QLatin1Char(',') + p};
    for (const QString &pattern : patterns) {
        if (at >= 0)
            break;
        at = ctyText.indexOf(pattern);
    }
    if (at < 0)
        return 0;
    // Two ";" before the hit mean that it lies in record 3.
    return Occurs(ctyText.left(at), QStringLiteral(";")) + 1;
}

// "05" equals "5". Unless both are whole numbers, the texts must be identical, so two empty zones
// are equal.
bool SameZone(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const int za = a.trimmed().toInt(&okA);
    const int zb = b.trimmed().toInt(&okB);
    return okA && okB ? za == zb : a == b;
}

} // namespace velorin::settings
