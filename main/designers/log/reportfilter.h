#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariantList>
#include <optional>

namespace velorin {
struct ReportFilter;
}

namespace velorin::designers::log {

// What the QSL conditions of the filter ask for.
struct QslConditions
{
    bool enabled = true; // off when Report Settings came from the export
    bool notReceived = false;
    QString receivedValue;
    bool notSent = false;
    bool notPrinted = false;
    QString sentValue;
};

// The two texts of one filter: the readable condition kept in LogQuery and
// the condition the logbook runs, every value bound.
struct ReportFilterTexts
{
    QString logQuery;
    QString sql;
    QVariantList values;
};

// The call pattern as it is kept: upper case, trimmed, "*" when empty.
QString CallPattern(const QString &typed);

// A date box as the filter reads it ("01-Jan-1900", "1-Jan-1900", the
// desktop's short date form, "2026-12-17", "17 Dec 2026", ...); invalid when
// it is no date. A short form with a two-digit year takes four digits too.
QDate ParseReportDate(const QString &text, const QLocale &desktop = QLocale());
// The form the dialog writes its dates in ("18-Dec-2026").
QString ReportDateText(const QDate &date);

// Builds both filter texts from the parts. Dates must have passed
// CheckReportDates. The call pattern's "*" and "?" are wildcards; "%" and
// "_" are plain characters.
ReportFilterTexts BuildReportFilter(const ReportFilter &parts, const QslConditions &qsl,
                                    const QLocale &desktop = QLocale());

// The date check of the confirmation. Empty boxes get their defaults
// ("01-Jan-1900", tomorrow in the desktop's short date form); the message is
// empty when the dates pass.
struct DateCheck
{
    QString startText, endText;
    QString message;
    bool ok() const { return message.isEmpty(); }
};
DateCheck CheckReportDates(const QString &startText, const QString &endText, const QDate &today,
                           const QLocale &desktop = QLocale());

// A number box read as the filter reads it: commas dropped, its leading
// numeric characters (0 when none).
double LeadingValue(const QString &text);
// The same rounded, halves to even. Nothing when the number does not fit
// `limit` either way, or its digits run past a double.
std::optional<qint64> LeadingNumber(const QString &text, qint64 limit = 2147483647);

// The QSO range confirmed with the filter.
struct QsoRange
{
    qint32 first = 1;
    qint32 last = 0;
};
QsoRange ConfirmQsoRange(const QString &startText, const QString &endText, qint32 logCount,
                         const QsoRange &previous);

} // namespace velorin::designers::log
