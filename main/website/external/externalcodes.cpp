#include "main/website/external/externalcodes.h"

#include <algorithm>

#include "main/core/conversions.h"
#include "main/logbook/mainlogdates.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <limits>

namespace velorin::external {

QString ExternalErrorDescription(qint32 code)
{
    static const QHash<qint32, const char *> texts = {
        {NoError, "No error."},
        {InvalidCall, "Invalid call: too few characters."},
        {RigAlreadyOn, "Rig state: rig already on."},
        {RigAlreadyOff, "Rig state: rig already off."},
        {InvalidTimeDate, "Invalid time/date: log record not saved."},
        {InvalidWindowState, "Invalid window state: value must be 0, 1, or 2."},
        {QsoIndexOutOfRange, "Log error: QSO Index out of range."},
        {FieldIndexOutOfRange, "Log error: Field Index out of range."},
        {FieldIndexZero, "Log write error: Field Index can't be 0."},
        {FieldTypeNotSupported, "Log write error: Field type not supported."},
        {SpotPriorityOutOfRange, "Spot write error: priority must be between 0 and 10."},
        {SpotUndefinedError, "Spot write error: undefined error."},
        {LogNameNotFound, "Log open: log name not found."},
        {ModeNotFound, "Set mode: mode not found."},
        {NoRecordsFound, "Log: no records found."},
        {TncNotConnected, "TNC: not connected."},
        {SpeechNotSupported, "Text-to-Speech not supported."},
    };
    const auto it = texts.constFind(code);
    return QString::fromLatin1(it == texts.constEnd() ? "Undefined error." : it.value());
}

std::optional<qint32> HzArgumentToUnits(const QString &hz)
{
    const QString number = LeadingNumberText(hz);
    const double value = number.isEmpty() ? 0.0 : number.toDouble();
    const double units = std::floor(value / 10.0);
    if (!std::isfinite(units) || units > std::numeric_limits<qint32>::max() ||
        units < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return qint32(units);
}

bool IsFrequencyArgument(const QString &hz)
{
    bool ok = false;
    const double value = LeadingNumberText(hz).toDouble(&ok);
    return ok && std::isfinite(value) && value > 0;
}

QString UnitsToHzText(qint32 units)
{
    return QString::number(units) + QLatin1Char('0');
}

QString FrequencyAnswer(qint32 units)
{
    return units >= 0 ? QLatin1Char(' ') + QString::number(units) : QString::number(units);
}

std::optional<qint16> CwElementMsForWpm(qint32 wpm)
{
    if (wpm < 10 || wpm > 50)
        return std::nullopt;
    // The dot of n words per minute lasts 1200 / n ms: the keyers and the
    // rest of the program read the interval back that way.
    return qint16(std::nearbyint(1200.0 / wpm));
}

RadioStateAction ParseRadioState(const QString &text)
{
    const QString t = text.toLower();
    for (const char *word : {"y", "yes", "1", "true"})
        if (t == QLatin1String(word))
            return RadioStateAction::SwitchOn;
    for (const char *word : {"n", "no", "0", "false"})
        if (t == QLatin1String(word))
            return RadioStateAction::SwitchOff;
    for (const char *letter : {"a", "b", "c", "d"})
        if (t == QLatin1String(letter))
            return RadioStateAction::SelectRadio;
    return RadioStateAction::Nothing;
}

namespace {

// The locale's short date form with a four-digit year: "1/2/24" would read
// back as the year 24.
QString WholeYearDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QTime ParseOutsideTime(const QString &text)
{
    for (const char *format : {"H:mm:ss", "H:mm"})
        if (const QTime t = QTime::fromString(text, QLatin1String(format)); t.isValid())
            return t;
    return {};
}

// Any year QDate takes, the ones before Christ included.
QDateTime ReadOutsideDateTime(const QString &text, const QLocale &locale)
{
    const QString given = text.trimmed();
    if (const QDateTime stored = ParseMainLogDateTime(given); stored.isValid())
        return stored;
    QStringList dateWords;
    QTime time(0, 0);
    bool timeSeen = false;
    for (const QString &word : given.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.contains(QLatin1Char(':'))) {
            if (timeSeen)
                return {};
            time = ParseOutsideTime(word);
            if (!time.isValid())
                return {};
            timeSeen = true;
        } else {
            dateWords << word;
        }
    }
    const QString dateText = dateWords.join(QLatin1Char(' '));
    QDate date = ParseEntryDate(dateText);
    if (!date.isValid())
        date = locale.toDate(dateText, WholeYearDateFormat(locale));
    if (!date.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QDateTime ParseOutsideDateTime(const QString &text, const QLocale &locale)
{
    const QDateTime when = ReadOutsideDateTime(text, locale);
    // The log writes four-digit years only: "2 Jan -2388" would be stored as
    // an empty date.
    return MainLogDateTimeText(when).isEmpty() ? QDateTime() : when;
}

QString GeneralDateText(const QDateTime &when, const QLocale &locale)
{
    const QDateTime utc = when.toUTC();
    QString out = locale.toString(utc.date(), WholeYearDateFormat(locale));
    if (utc.time() != QTime(0, 0))
        out += QLatin1Char(' ') + utc.time().toString(QStringLiteral("HH:mm:ss"));
    return out;
}

QString UtcTimeAnswer(const QString &hhmm)
{
    return hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2, 2);
}

} // namespace velorin::external
