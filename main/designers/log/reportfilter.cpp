/*
 * Turns what the operator typed in the report filter into a readable condition and an SQL
 * condition with bound values, and reads the typed dates, numbers and QSO range.
 * CheckReportDates() comes first: it fills in defaults and refuses bad dates, and
 * BuildReportFilter() relies on both dates being readable. ConfirmQsoRange() reads its boxes
 * through LeadingNumber() and fits them to the log. The functions keep no state.
 */
#include "main/designers/log/reportfilter.h"

#include "main/core/dbconnection.h"
#include "main/core/globals.h"
#include "main/core/leadingnumber.h"
#include "main/logbook/mainlogdates.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace velorin::designers::log {

namespace {

// N'A becomes 'N''A'. This serves the readable text only; the SQL that runs binds its values.
QString Quoted(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString DayStart(const QDate &date)
{
    return MainLogDateTimeText(QDateTime(date, QTime(0, 0), Qt::UTC));
}

} // namespace

QString CallPattern(const QString &typed)
{
    const QString p = typed.trimmed().toUpper();
    return p.isEmpty() ? QStringLiteral("*") : p;
}

QDate ParseReportDate(const QString &text, const QLocale &desktop)
{
    const QString t = text.trimmed();
    const QLocale c = QLocale::c();
    // English month names are tried first whatever the desktop's language, since the dialog writes
    // its own dates that way.
    for (const char *format : {"d-MMM-yyyy", "d-MMMM-yyyy", "d-MMM-yy"}) {
        QDate d = c.toDate(t, QLatin1String(format));
        if (d.isValid()) {
            // A two-digit year is read into the 1900s, so 17-Dec-26 comes out as 1926 and moves to
            // 2026, while 17-Dec-85 stays 1985.
            if (QLatin1String(format) == QLatin1String("d-MMM-yy") && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    // The desktop's own numeric form comes before the fixed ones, so that
    // 03/04/2026 is the day its operator means.
    if (const QDate d = ParseShortDate(t, desktop); d.isValid())
        return d;
    return ParseEntryDate(t);
}

QString ReportDateText(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("dd-MMM-yyyy"));
}

ReportFilterTexts BuildReportFilter(const ReportFilter &parts, const QslConditions &qsl,
                                    const QLocale &desktop)
{
    ReportFilterTexts f;
    const QString pattern = CallPattern(parts.call);
    const QString start =
        parts.startDate.isEmpty() ? QStringLiteral("1-Jan-1900") : parts.startDate;
    const QString end = parts.endDate.isEmpty()
                            ? desktop.toString(QDate::currentDate(), QLocale::ShortFormat)
                            : parts.endDate;
    f.logQuery = QStringLiteral(" Call like ") + Quoted(pattern) +
                 QStringLiteral(" and time_start > #") + start +
                 QStringLiteral("# and time_start < #") + end + QLatin1Char('#');
    // Both bounds are strict and stand at midnight UTC: an end date of 5 January takes contacts up
    // to the end of 4 January.
    f.sql = QStringLiteral("call LIKE ? ESCAPE '\\' AND julianday(time_start) > julianday(?)"
                           " AND julianday(time_start) < julianday(?)");
    // Values follow the question marks: pattern, start, end, then the QSL values as their
    // conditions are added.
    f.values << LikePattern(pattern) << DayStart(ParseReportDate(start, desktop))
             << DayStart(ParseReportDate(end, desktop));
    if (qsl.enabled) {
        // The logbook this filter came from compared these without regard to case.
        if (qsl.notReceived) {
            f.logQuery += QStringLiteral(" and QSL_received = ") + Quoted(qsl.receivedValue);
            f.sql += QStringLiteral(" AND qsl_received = ? COLLATE NOCASE");
            f.values << qsl.receivedValue;
        }
        if (qsl.notSent) {
            f.logQuery += QStringLiteral(" and QSL_sent = 'N'");
            f.sql += QStringLiteral(" AND qsl_sent = 'N' COLLATE NOCASE");
        }
        if (qsl.notPrinted) {
            f.logQuery += QStringLiteral(" and QSL_Sent = ") + Quoted(qsl.sentValue);
            f.sql += QStringLiteral(" AND qsl_sent = ? COLLATE NOCASE");
            f.values << qsl.sentValue;
        }
    }
    return f;
}

DateCheck CheckReportDates(const QString &startText, const QString &endText, const QDate &today,
                           const QLocale &desktop)
{
    DateCheck c;
    c.startText = startText.isEmpty() ? QStringLiteral("01-Jan-1900") : startText;
    // The end day itself is not included, so the default is tomorrow to take in today's contacts.
    c.endText =
        endText.isEmpty() ? desktop.toString(today.addDays(1), QLocale::ShortFormat) : endText;
    const QDate start = ParseReportDate(c.startText, desktop);
    const QDate end = ParseReportDate(c.endText, desktop);
    if (!start.isValid() || !end.isValid())
        c.message =
            QStringLiteral("Please check for invalid start or end date on Report Filter settings.");
    else if (end < start)
        c.message = QStringLiteral("Report Filter QSO start date is after QSO end date.");
    return c;
}

double LeadingValue(const QString &text)
{
    return velorin::LeadingNumber(QString(text).remove(QLatin1Char(',')));
}

std::optional<qint64> LeadingNumber(const QString &text, qint64 limit)
{
    const std::optional<double> value =
        velorin::LeadingNumberUnlessOverflow(QString(text).remove(QLatin1Char(',')));
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value); // halves to even
    // The default limit accepts -2147483648 to 2147483647, so the casts to qint32 below fit.
    // 1,234.5 loses its comma and rounds to 1234.
    if (rounded > double(limit) || rounded < -double(limit) - 1)
        return std::nullopt;
    return qint64(rounded);
}

// A number too large to read keeps the previous one. In a log of 100, 150 to 200 becomes 100 to
// 100, and 80 to 20 becomes 20 to 20, because the start follows a smaller end.
QsoRange ConfirmQsoRange(const QString &startText, const QString &endText, qint32 logCount,
                         const QsoRange &previous)
{
    QsoRange r = previous;
    if (const auto first = LeadingNumber(startText))
        r.first = qint32(*first);
    if (r.first > logCount)
        r.first = logCount;
    if (const auto last = LeadingNumber(endText))
        r.last = qint32(*last);
    if (r.last > logCount)
        r.last = logCount;
    if (r.last < r.first)
        r.first = r.last;
    return r;
}

} // namespace velorin::designers::log
