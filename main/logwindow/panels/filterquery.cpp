/*
 * Translates the panel's selection into grid conditions and finds the days of a month that have
 * contacts. FilterConditions works on its arguments alone and leaves out a condition for a part
 * not chosen, so an empty selection gives an empty list. ContactDaysOfMonth asks the logbook
 * directly, over a connection of its own. Both compare time_start as ISO text with a first day
 * included and an end day excluded.
 */
#include "main/logwindow/panels/filterquery.h"

#include "main/logbook/dbconnection.h"

#include <QSqlQuery>

namespace velorin {

// Built once and shared by reference. The order must stay that of FilterSelection::bands, as
// FilterConditions pairs the two by index.
const QStringList &FilterBands()
{
    static const QStringList bands{
        QStringLiteral("160M"), QStringLiteral("80M"), QStringLiteral("60M"), QStringLiteral("40M"),
        QStringLiteral("30M"),  QStringLiteral("20M"), QStringLiteral("17M"), QStringLiteral("15M"),
        QStringLiteral("12M"),  QStringLiteral("10M"), QStringLiteral("6M"),  QStringLiteral("2M")};
    return bands;
}

QList<QueryCondition> FilterConditions(const FilterSelection &s, const QStringList &phoneModes,
                                       const QStringList &digitalModes)
{
    using Op = QueryCondition::Op;
    QList<QueryCondition> out;
    QVariantList bands;
    for (int i = 0; i < 12; ++i)
        if (s.bands[size_t(i)])
            bands << FilterBands().at(i);
    // Bands and modes compare case-blind, as every other log query does.
    if (!bands.isEmpty())
        out.append({QStringLiteral("band"), Op::OneOfIgnoringCase, bands});

    QVariantList modes;
    if (s.cw)
        modes << QStringLiteral("CW");
    if (s.digital)
        for (const QString &m : digitalModes)
            modes << m;
    if (s.phone)
        for (const QString &m : phoneModes)
            modes << m;
    if (!modes.isEmpty())
        out.append({QStringLiteral("mode"), Op::OneOfIgnoringCase, modes});

    if (s.firstDay.isValid() || s.lastDay.isValid()) {
        // Start times are ISO text: the day's date sorts before every time
        // of that day, 00:00:00 included.
        const QDate first = s.firstDay.isValid() ? s.firstDay : s.lastDay;
        // With only one valid day, first and last are both that day.
        const QDate last = s.lastDay.isValid() ? s.lastDay : s.firstDay;
        out.append(
            {QStringLiteral("time_start"), Op::GreaterOrEqual, {first.toString(Qt::ISODate)}});
        // The day after the last is the open end: days 3 to 5 give from 3 and below 6, so all of
        // day 5 is in.
        out.append(
            {QStringLiteral("time_start"), Op::Less, {last.addDays(1).toString(Qt::ISODate)}});
    }
    return out;
}

QSet<QDate> ContactDaysOfMonth(const QString &logbookPath, const QString &logName, int year,
                               int month)
{
    QSet<QDate> days;
    // An impossible month such as 13 gives an invalid date and an empty set.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return days;
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return days;
    // Declared after the connection and so destroyed before it.
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("SELECT DISTINCT substr(time_start, 1, 10) FROM MainLog "
                             "WHERE log_name = ? COLLATE NOCASE AND time_start >= ? "
                             "AND time_start < ?"));
    q.addBindValue(logName);
    q.addBindValue(first.toString(Qt::ISODate));
    // For December this is the first of January of the next year.
    q.addBindValue(first.addMonths(1).toString(Qt::ISODate));
    // A failed query looks to the caller like a month without contacts.
    if (!q.exec())
        return days;
    while (q.next()) {
        const QDate d = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        // Start times that do not begin with a date are skipped.
        if (d.isValid())
            days.insert(d);
    }
    return days;
}

} // namespace velorin
