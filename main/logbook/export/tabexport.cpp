/*
 * Turns an ExportSet into a tab delimited text file in UTF-8. TabColumns decides from the field
 * names which columns there are and which part of a value each one takes; the header and the
 * contact lines both walk that list, so they stay aligned. WriteTabDelimitedExport gathers the
 * lines in memory, writes them out in blocks and makes the file final with commit() at the end.
 */
#include "main/logbook/export/tabexport.h"

#include "main/logbook/mainlogdates.h"

#include "platform/privatefile.h"

#include <QSaveFile>

namespace velorin {

namespace {

// Columns the export leaves out: sound, picture and the free comment.
bool LeftOut(const QString &lowerName)
{
    return lowerName == QLatin1String("recording") || lowerName == QLatin1String("image") ||
           lowerName == QLatin1String("comment") || lowerName == QLatin1String("live_audio");
}

// A value stays in its column and its line.
QString OneLine(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

QList<TabColumn> TabColumns(const ExportSet &set)
{
    QList<TabColumn> columns;
    for (int i = 0; i < set.fields.size(); ++i) {
        const QString &field = set.fields.at(i);
        const QString name = field.toLower();
        if (LeftOut(name))
            continue;
        // "time" is tested before "date", so a name holding both words gives two columns.
        // time_start becomes time_start_date and time_start_time, while qsl_sent_date stays one
        // column under its own name.
        if (name.contains(QLatin1String("time"))) {
            columns.append({field + QStringLiteral("_date"), i, TabColumn::Part::Date});
            columns.append({field + QStringLiteral("_time"), i, TabColumn::Part::Time});
        } else if (name.contains(QLatin1String("date"))) {
            columns.append({field, i, TabColumn::Part::Date});
        } else {
            columns.append({field, i, TabColumn::Part::Value});
        }
    }
    return columns;
}

QString TabHeaderLine(const ExportSet &set)
{
    QString line;
    for (const TabColumn &c : TabColumns(set))
        line += OneLine(c.header) + QLatin1Char('\t');
    line.replace(QLatin1String("ID"), QLatin1String("REF"));
    return line;
}

QString TabContactLine(const ExportSet &set, int row)
{
    return TabContactLine(set, TabColumns(set), row);
}

QString TabContactLine(const ExportSet &set, const QList<TabColumn> &columns, int row)
{
    QString line;
    for (const TabColumn &c : columns) {
        const QVariant v = set.value(row, c.field);
        const QString text = v.isNull() ? QString() : v.toString();
        if (c.part == TabColumn::Part::Value) {
            line += OneLine(text) + QLatin1Char('\t');
            continue;
        }
        // Text that does not parse as a date leaves the column empty, but the tab below is written
        // all the same, so the columns after it do not shift.
        const QDateTime t = ParseMainLogDateTime(text);
        if (t.isValid())
            line += t.toString(c.part == TabColumn::Part::Date ? QStringLiteral("yyyyMMdd")
                                                               : QStringLiteral("hhmm"));
        line += QLatin1Char('\t');
    }
    return line;
}

qint32 WriteTabDelimitedExport(const QString &path, const ExportSet &set, QString *error)
{
    velorin::platform::PrivateSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return -1;
    }
    const char crLf[] = "\r\n";
    QByteArray bytes = TabHeaderLine(set).toUtf8() + crLf;
    // Worked out once for the whole file; the overload without columns would do it again for each
    // contact.
    const QList<TabColumn> columns = TabColumns(set);
    bool ok = true;
    for (int r = 0; r < set.size() && ok; ++r) {
        bytes += TabContactLine(set, columns, r).toUtf8() + crLf;
        // Keeps the buffer small: past 1,048,576 bytes the block is written and the buffer starts
        // empty again. A short write clears ok and so ends the loop.
        if (bytes.size() > (1 << 20)) {
            ok = file.write(bytes) == bytes.size();
            bytes.clear();
        }
    }
    if (ok)
        ok = file.write(bytes) == bytes.size();
    if (!ok || !file.commit()) {
        *error = file.errorString();
        return -1;
    }
    return set.size();
}

} // namespace velorin
