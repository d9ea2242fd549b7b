/*
 * Turns a stored contact into the captioned rows the edit grid shows, and answers small questions
 * about those rows. BuildQsoEditRows asks EditRowValue for each shown column and sorts the result
 * by position. A caption with its own rule is settled first; otherwise the field is read from the
 * contact, with positive frequencies formatted. The helpers find or set a row by its exact
 * caption, read leading numbers, word the speech and name the pop-up of a cell.
 */
#include "main/logcompanions/qsoedit/qsoeditrows.h"

#include "main/core/frequency.h"
#include "main/logbook/mainlogdates.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace velorin {

namespace {

QDateTime Stored(const QVariant &v)
{
    // Null and blank values give an invalid date-time, which the callers turn into empty text or
    // false. A real date-time is moved to UTC first, so the day and hour do not depend on the
    // local zone.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toUTC();
    const QString text = v.toString().trimmed();
    return text.isEmpty() ? QDateTime() : ParseMainLogDateTime(text);
}

} // namespace

QString EditDateText(const QVariant &stored)
{
    const QDateTime t = Stored(stored);
    // English month names: the save reads the text back as a date.
    return t.isValid() ? QLocale::c().toString(t.date(), QStringLiteral("d MMM yyyy")) : QString();
}

QString EditTimeText(const QVariant &stored)
{
    const QDateTime t = Stored(stored);
    return t.isValid() ? t.toString(QStringLiteral("HHmm")) : QString();
}

bool HasEndTime(const QVariant &stored)
{
    const QDateTime t = Stored(stored);
    return t.isValid() && t > QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
}

bool IsFrequencyField(const QString &field)
{
    return field.compare(QLatin1String("rx_frequency"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("tx_frequency"), Qt::CaseInsensitive) == 0;
}

QVariant EditRowValue(const QString &caption, const QString &field, const QVariantMap &contact,
                      qint32 frequencyStyle)
{
    const QVariant start = contact.value(QStringLiteral("time_start"));
    const QVariant end = contact.value(QStringLiteral("time_end"));
    if (caption == QLatin1String("Date"))
        return EditDateText(start);
    if (caption == QLatin1String("Time"))
        return EditTimeText(start);
    if (caption == QLatin1String("Date End"))
        return HasEndTime(end) ? EditDateText(end) : QString();
    if (caption == QLatin1String("Time End"))
        return HasEndTime(end) ? EditTimeText(end) : QString();
    if (caption == QLatin1String("YL")) {
        const QVariant yl = contact.value(QStringLiteral("yl"));
        // A flag may arrive as a number, a boolean or a letter; after trimming and lowering, 1,
        // -1, true and y mean Y. The rest, null included, shows N, so the cell is not blank.
        const QString t = yl.toString().trimmed().toLower();
        const bool on = !yl.isNull() && (t == QLatin1String("1") || t == QLatin1String("-1") ||
                                         t == QLatin1String("true") || t == QLatin1String("y"));
        return on ? QStringLiteral("Y") : QStringLiteral("N");
    }
    if (field.isEmpty())
        return {};
    const QVariant v = contact.value(field.toLower());
    // 1402500 units stand for 14.025 MHz. Null, zero and negative values skip the formatting and
    // are shown as stored.
    if (IsFrequencyField(field) && !v.isNull() && v.toLongLong() > 0) {
        // Stored in 10 Hz units; a value the style cannot write stays a number.
        const QString shown = FormatFrequency(RadioFrequency(v.toLongLong()), frequencyStyle);
        return shown.isEmpty() ? v : QVariant(shown);
    }
    return v;
}

QsoEditRows BuildQsoEditRows(const QList<ShownLogColumn> &columns, const QVariantMap &contact,
                             qint32 frequencyStyle)
{
    QsoEditRows rows;
    for (const ShownLogColumn &c : columns)
        rows.append({c.caption, EditRowValue(c.caption, c.field, contact, frequencyStyle), c.order,
                     c.field});
    // Columns sharing a position keep the order they were given in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QsoEditRow &a, const QsoEditRow &b) { return a.order < b.order; });
    return rows;
}

int QsoRowOf(const QsoEditRows &rows, const QString &caption)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).caption == caption)
            return i;
    return -1;
}

bool SetQsoFieldValue(QsoEditRows &rows, const QString &caption, const QVariant &value)
{
    const int i = QsoRowOf(rows, caption);
    if (i < 0)
        return false;
    rows[i].value = value;
    return true;
}

double NumericReading(const QString &text)
{
    // Reads a leading sign, digits and one point, and ignores what follows: "14.025 MHz" gives
    // 14.025, "-5x" gives -5 and "K1ABC" gives 0.
    static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = lead.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

QString CurrentValueSpeech(const QString &caption, const QString &data)
{
    const QString head = caption + QStringLiteral(": current value: ");
    if (data.isEmpty())
        return caption + QStringLiteral(": current value: blank");
    // Spelling out makes "0930" into "0 9 3 0 ". Date captions are left whole, and so is text that
    // reads as zero or starts with a letter, such as "0000" or "K1ABC".
    if (NumericReading(data) > 0 && !caption.contains(QLatin1String("Date"))) {
        QString spelled;
        for (const QChar c : data) {
            spelled += c;
            spelled += QLatin1Char(' ');
        }
        return head + spelled;
    }
    return head + data;
}

QString PickerOf(const QString &caption)
{
    if (caption == QLatin1String("QSL Address"))
        return QStringLiteral("Text2");
    if (caption == QLatin1String("Mode"))
        return QStringLiteral("List1");
    if (caption == QLatin1String("County"))
        return QStringLiteral("List3");
    if (caption == QLatin1String("DXCC Mixed") || caption == QLatin1String("DXCC Mode") ||
        caption == QLatin1String("DXCC Band"))
        return QStringLiteral("List2");
    return {};
}

} // namespace velorin
