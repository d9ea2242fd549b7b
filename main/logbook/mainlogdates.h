#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class QLocale;

namespace velorin {

// MainLog keeps every date and time as UTC in ISO-8601 text
// ("2026-12-17T14:05:09Z"): it sorts as text and reads back the same
// whatever the operator's date style or time zone.
QString MainLogDateTimeText(const QDateTime &when);
QString MainLogDateText(const QDate &date);

// Bounds a stored start time is compared with as text, so the time index
// serves: the ISO form ("T", "Z", a fraction) and the blank form SQLite's
// date functions and older imports wrote. A time within [from, to] lies
// within one of the two ranges.
struct MainLogTimeRange
{
    QString isoFrom, isoTo, blankFrom, blankTo;
};
MainLogTimeRange StoredTimeRange(const QDateTime &from, const QDateTime &to);

// A query of the newest contacts of MainLog by start time, whatever form the
// times are stored in, that still reads them through the time index.
// `where` is a condition on MainLog: its binds come twice, then the number
// of contacts twice. `thenBy` orders contacts of the same time.
QString NewestContactsSql(const QString &columns, const QString &where, const QString &thenBy = {});

// Reads what MainLogDateTimeText writes (and the plain forms SQLite's own
// date functions write) as a UTC date and time; invalid when it is neither.
QDateTime ParseMainLogDateTime(const QString &text);

// A stored date and time as the program shows it: the date in the
// operator's date style and the time as "HHmm", moved to local time when
// times are shown local. Both empty when the text cannot be read.
struct ShownContactTime
{
    QString date, time;
    QDate day; // the shown date; invalid with the texts empty
};
ShownContactTime ShowContactTime(const QString &stored, qint32 dateStyle, bool useLocalTime,
                                 double utcOffsetHours);

// A date as the operator types it or a date style shows it: "17 Dec 2026",
// "Dec 17 2026", "12/17/2026", "17 December 2026", "2026-12-17". Invalid
// when the text is none of these.
QDate ParseEntryDate(const QString &text);

// The desktop's short date form, read with one or two digits for the day
// and the month; where it has a two-digit year four digits are read too,
// and two digits below 50 are this century.
QDate ParseShortDate(const QString &text, const QLocale &desktop);

// Four digits hhmm from a time box: "930" is 09:30, "5" is 00:05. Invalid
// for 2400 and above, minutes above 59, or anything but digits.
QTime ParseEntryTime(const QString &text);

} // namespace velorin
