#include "main/logbook/mainlogdates.h"

#include "main/core/textencoders.h"
#include "platform/isodatetime.h"

#include <QLocale>
#include <QTimeZone>

namespace velorin {

QString MainLogDateTimeText(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    return when.toUTC().toString(Qt::ISODate);
}

QString MainLogDateText(const QDate &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

MainLogTimeRange StoredTimeRange(const QDateTime &from, const QDateTime &to)
{
    // "Z" sorts after the digits, "." and "+" that may follow the seconds.
    const QString f = from.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString t = to.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('Z');
    QString isoFrom = f, isoTo = t;
    isoFrom[10] = QLatin1Char('T');
    isoTo[10] = QLatin1Char('T');
    return {isoFrom, isoTo, f, t};
}

QString NewestContactsSql(const QString &columns, const QString &where, const QString &thenBy)
{
    // Text order and time order agree on the day, as both forms begin with
    // it: the newest contacts by time lie on or after the earliest day
    // among the newest ones by text. Contacts without a start time still
    // come last when the log holds fewer than asked for.
    return QStringLiteral("SELECT %1 FROM MainLog WHERE (%2) AND (time_start IS NULL OR "
                          "time_start >= (SELECT substr(min(time_start), 1, 10) FROM (SELECT "
                          "time_start FROM MainLog WHERE (%2) ORDER BY time_start DESC LIMIT ?))) "
                          "ORDER BY julianday(time_start) IS NULL, julianday(time_start) DESC%3 "
                          "LIMIT ?")
        .arg(columns, where, thenBy.isEmpty() ? QString() : QStringLiteral(", ") + thenBy);
}

ShownContactTime ShowContactTime(const QString &stored, qint32 dateStyle, bool useLocalTime,
                                 double utcOffsetHours)
{
    QDateTime t = ParseMainLogDateTime(stored);
    if (!t.isValid())
        return {};
    if (useLocalTime)
        t = t.addSecs(qint64(utcOffsetHours * 3600));
    return {FormatDateByStyle(t.date(), dateStyle, QLocale::c()),
            t.toString(QStringLiteral("HHmm")), t.date()};
}

QDateTime ParseMainLogDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // The forms the log writes, read without the time zone's help; a
    // fraction of a second is kept by the general reader below.
    if (!t.contains(QLatin1Char('.'))) {
        if (const std::optional<platform::JulianSeconds> s = platform::ReadIsoDateTime(t)) {
            const qint64 day = *s / 86400, second = *s % 86400;
            return QDateTime(QDate::fromJulianDay(day),
                             QTime::fromMSecsSinceStartOfDay(int(second) * 1000), Qt::UTC);
        }
    }
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        return {};
    if (d.timeSpec() == Qt::LocalTime)
        d.setTimeSpec(Qt::UTC);
    return d.toUTC();
}

QDate ParseEntryDate(const QString &text)
{
    const QString t = text.simplified();
    if (t.isEmpty())
        return {};
    // Month names are English in every date style the log writes.
    const QLocale c = QLocale::c();
    static const char *const formats[] = {"d MMM yyyy",  "d MMMM yyyy", "MMM d yyyy",
                                          "MMMM d yyyy", "MMM d, yyyy", "M/d/yyyy",
                                          "d-MMM-yyyy",  "yyyy-MM-dd",  "yyyyMMdd"};
    // Qt reads "-2024" as a year before Christ; no contact was made then,
    // and the log's ISO form has no such year.
    const auto inRange = [](const QDate &d) {
        return d.isValid() && d.year() >= 1 && d.year() <= 9999;
    };
    for (const char *f : formats) {
        const QDate d = c.toDate(t, QString::fromLatin1(f));
        if (inRange(d))
            return d;
    }
    // The form the grids show dates in reads back as the same day.
    const QDate d = ParseShortDate(t, QLocale());
    return inRange(d) ? d : QDate();
}

QDate ParseShortDate(const QString &t, const QLocale &desktop)
{
    QString format = desktop.dateFormat(QLocale::ShortFormat);
    if (format.isEmpty() || t.isEmpty())
        return {};
    if (!format.contains(QLatin1String("ddd")))
        format.replace(QLatin1String("dd"), QLatin1String("d"));
    if (!format.contains(QLatin1String("MMM")))
        format.replace(QLatin1String("MM"), QLatin1String("M"));
    if (format.contains(QLatin1String("yyyy")))
        return desktop.toDate(t, format);
    QString fourDigits = format;
    fourDigits.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // Two digits would read as the first century here.
    if (const QDate d = desktop.toDate(t, fourDigits); d.isValid() && d.year() >= 1000)
        return d;
    QDate d = desktop.toDate(t, format);
    if (d.isValid() && format.contains(QLatin1String("yy")) && d.year() < 1950)
        d = d.addYears(100);
    return d;
}

QTime ParseEntryTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return {};
    for (const QChar ch : t)
        if (!ch.isDigit() || ch.unicode() > '9')
            return {};
    const int hhmm = t.toInt();
    const int h = hhmm / 100, m = hhmm % 100;
    if (h > 23 || m > 59)
        return {};
    return QTime(h, m);
}

} // namespace velorin
