/*
 * Converts the waiting list between its stored text and its entries, and forms the texts shown or
 * spoken about it. An entry takes four fields (call, time tag, note, active flag), each followed
 * by a pipe; WaitingListFields cuts the text and WaitingListEntries groups the pieces. Time tags
 * count seconds, and WaitingText turns the distance between two of them into a waiting time. The
 * list manager's sizes travel as seven numbers parted by commas, with defaults worked out from the
 * list width.
 */
#include "main/website/waitinglist.h"

#include "main/core/conversions.h"
#include "main/core/speechtext.h"
#include "main/core/textencoders.h"

#include <cmath>
#include <limits>

namespace velorin::website {

namespace {

// The number a field begins with (0 when it begins with none).
double NumberOf(const QString &field)
{
    return LeadingNumberText(field).toDouble();
}

QString DecimalText(double value)
{
    // The decimal sign is a point in any locale, so a number never brings a comma into the list
    // manager's key; 1500.0 becomes "1500".
    return QString::number(value, 'g', 15);
}

} // namespace

QStringList WaitingListFields(const QString &text)
{
    // Splitting an empty text would give one empty field instead of none.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('|'));
}

QList<WaitingEntry> WaitingListEntries(const QStringList &fields)
{
    const qsizetype u = HighestFieldIndex(fields);
    QList<WaitingEntry> out;
    // The pipe after the last flag leaves an extra field at the end; stopping at u - 1 keeps it
    // from starting an entry. With u = 8 the entries start at 0 and 4.
    for (qsizetype i = 0; i <= u - 1; i += 4)
        out.append({fields.value(i), fields.value(i + 1), fields.value(i + 2),
                    NumberOf(fields.value(i + 3)) == 1});
    return out;
}

QString WaitingListText(const QList<WaitingEntry> &rows)
{
    QString text;
    for (const WaitingEntry &r : rows)
        text += r.call + QLatin1Char('|') + r.timeTag + QLatin1Char('|') + r.note +
                (r.active ? QLatin1String("|1|") : QLatin1String("|0|"));
    return text;
}

QByteArray WaitingListFileBytes(const QString &listText)
{
    return EncodeWindows1252(listText) + "\r\n";
}

QString WaitingListFromBytes(const QByteArray &bytes)
{
    return DecodeWindows1252(bytes);
}

bool BreaksWaitingList(const QString &text)
{
    // A pipe inside a field would shift all fields after it, and with them the groups of four.
    return text.contains(QLatin1Char('|'));
}

QString EndingMessageCall(const QString &message)
{
    return QStringLiteral("{!") + message + QStringLiteral("!}");
}

qint64 CurrentTimeTag(const QDateTime &localNow, double utcOffsetHours)
{
    // The local clock read as if it were UTC, then moved by the offset.
    const QDateTime asUtc(localNow.date(), localNow.time(), Qt::UTC);
    // At 14:00 local time with an offset of 2 hours the tag is that of 12:00 UTC.
    return asUtc.toSecsSinceEpoch() - qint64(std::llround(utcOffsetHours * 3600));
}

QString WaitingText(const QString &timeTag, qint64 nowTag)
{
    const double tag = NumberOf(timeTag);
    // A tag later than now counts as no wait and shows "0:00". 125 seconds show as "2:05", and
    // 3660 or more as "> 1 hour".
    const double elapsed = std::max(0.0, double(nowTag) - tag);
    const qint64 seconds = qint64(elapsed);
    const qint64 minutes = seconds / 60;
    if (minutes > 60)
        return QStringLiteral("> 1 hour");
    return QString::number(minutes) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString WaitingStatusText(qsizetype highestFieldIndex)
{
    if (highestFieldIndex < 1)
        return QStringLiteral("none waiting...");
    // Four fields make one entry, so a highest index of 8 reads "2 waiting...".
    return DecimalText(double(highestFieldIndex) / 4) + QStringLiteral(" waiting...");
}

QString RemainingStatusText(qsizetype rows)
{
    return QString::number(rows) + QStringLiteral(" now waiting...");
}

QString ArrivalSpeech(const QString &call, bool outsideWindow)
{
    const QString gap = outsideWindow ? QStringLiteral("    ") : QStringLiteral(" ");
    QString text;
    for (const QChar ch : call)
        text += SpellCallPhonetically(QString(ch)) + gap;
    return text + (outsideWindow ? QStringLiteral(" is waiting") : QStringLiteral(" is wait ing"));
}

QString DefaultListManagerKey(double listWidth)
{
    // For a list width of 4000 the last three numbers are 1500, 500 and 1900.
    return QStringLiteral("8000,4875,1000,1000,") + DecimalText(listWidth * 3 / 8) +
           QLatin1Char(',') + DecimalText(listWidth / 8) + QLatin1Char(',') +
           DecimalText(listWidth / 2 - 100);
}

ListManagerPlacement ParseListManagerKey(const QString &key, double listWidth)
{
    const QStringList fallback = DefaultListManagerKey(listWidth).split(QLatin1Char(','));
    const QStringList parts = key.split(QLatin1Char(','));
    // Each position falls back by itself, so one missing or unreadable number does not discard the
    // others.
    auto at = [&](int i) {
        bool ok = false;
        const double v = parts.value(i).trimmed().toDouble(&ok);
        // Checked before any cast to pixels: a length no window can take is
        // no placement.
        const bool fits =
            ok && std::isfinite(v) && std::abs(v) <= double(std::numeric_limits<qint32>::max());
        return fits ? v : fallback.value(i).toDouble();
    };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6)};
}

QString ListManagerKey(const ListManagerPlacement &p)
{
    QStringList parts;
    // This order is the key's format: ParseListManagerKey and the default key go by position.
    for (double v : {p.width, p.height, p.top, p.left, p.callWidth, p.waitingWidth, p.noteWidth})
        parts << DecimalText(v);
    return parts.join(QLatin1Char(','));
}

} // namespace velorin::website
