/*
 * Turns text that arrives in pieces from a cluster node into spots. TakeLines cuts it into
 * complete lines and leaves the unfinished rest in `pending`, which the caller must hand back with
 * the next piece. ParseClusterSpotLine reads one line from left to right and returns a filled
 * ClusterSpot or the reason for refusing it. The time is found before the date, since the text
 * after the time decides where the date comes from.
 */
#include "main/spots/clusterspotline.h"

#include "main/spots/spotfields.h"

#include <QRegularExpression>
#include <cmath>
#include <utility>

namespace velorin::spots {

namespace {

LineRejected garbled(const QString &reason)
{
    return {true, reason};
}

// The last "hhmmZ" standing alone at its end; -1 when there is none.
qsizetype LastTimeStamp(const QString &rest, QString &time)
{
    static const QRegularExpression stamp(QStringLiteral("(\\d{4})Z(?=\\s|$)"));
    qsizetype at = -1;
    auto it = stamp.globalMatch(rest);
    // A note may quote a time of its own, so the last match wins: "qrv 1200Z 1234Z FN20" gives
    // 1234. Without a match `time` stays as the caller passed it.
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        at = m.capturedStart(0);
        time = m.captured(1);
    }
    return at;
}

} // namespace

QStringList TakeLines(QString &pending, const QString &text)
{
    QStringList lines;
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    const QChar *from = begin;
    for (const QChar *c = begin; c < end; ++c) {
        if (*c != QLatin1Char('\r') && *c != QLatin1Char('\n'))
            continue;
        // The line ends here; the text before it finishes what waited.
        QString line = std::exchange(pending, QString());
        line.append(from, c - from);
        // The LF of a CR LF pair makes an empty line that is dropped here, even when the pair is
        // split between two pieces.
        if (!line.trimmed().isEmpty())
            lines.append(std::move(line));
        from = c + 1;
    }
    pending.append(from, end - from);
    return lines;
}

std::optional<RadioFrequency> ClusterFrequency(const QString &kilohertz)
{
    QString text = kilohertz.trimmed();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Nothing makes the parser refuse the line, while 0 keeps the spot: "14.025" gives nothing,
    // "7.025" gives 0.
    if (point == 2)
        return std::nullopt;
    if (point == 0 || point == 1)
        return 0;
    bool ok = false;
    const double khz = text.toDouble(&ok);
    if (!ok || !std::isfinite(khz) || khz < 1000.0 || khz >= kHighestClusterKHz)
        return 0;
    // Rounding absorbs the error of binary fractions; "14025.5" becomes 1402550.
    return RadioFrequency(std::llround(khz * 100.0));
}

std::variant<ClusterSpot, LineRejected> ParseClusterSpotLine(const QString &rawLine,
                                                             const QDateTime &utcNow)
{
    if (rawLine.size() > kMaxClusterLineLength)
        return garbled(QStringLiteral("line too long"));
    const QString line = CleanLine(rawLine);
    const qsizetype start = line.indexOf(QLatin1String("DX de "));
    if (start < 0)
        return LineRejected{false, QStringLiteral("not a spot line")};

    static const QRegularExpression shape(
        QStringLiteral("^DX de\\s+([^:\\s]+)\\s*:\\s*(\\S+)\\s+(\\S+)(.*)$"));
    const QRegularExpressionMatch m = shape.match(line.mid(start));
    if (!m.hasMatch())
        return garbled(QStringLiteral("no spotter, frequency and call"));

    ClusterSpot spot;
    spot.spotter = m.captured(1);
    if (!IsPlausibleSpotter(spot.spotter))
        return garbled(QStringLiteral("bad spotter call"));
    spot.frequencyText = m.captured(2);
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d*)?$"));
    if (!number.match(spot.frequencyText).hasMatch())
        return garbled(QStringLiteral("bad frequency"));
    const auto frequency = ClusterFrequency(spot.frequencyText);
    if (!frequency)
        return garbled(QStringLiteral("frequency in MHz"));
    spot.frequency = *frequency;
    spot.dxCall = m.captured(3);
    if (!IsPlausibleCall(spot.dxCall))
        return garbled(QStringLiteral("bad DX call"));

    const QString rest = m.captured(4);
    QString time;
    const qsizetype stampAt = LastTimeStamp(rest, time);
    QString tail;
    if (stampAt >= 0) {
        spot.note = CollapsedNote(rest.left(stampAt));
        tail = rest.mid(stampAt + 5).trimmed();
    } else {
        // A node that leaves out the "Z": the time in its usual columns.
        const QString columns = line.mid(start).mid(70, 4).trimmed();
        if (columns.isEmpty() || !ReadTimeText(PadTimeText(columns)))
            return garbled(QStringLiteral("no time"));
        time = columns;
        // Group 4 was matched in the text from "DX de" on, so its start is an offset into that
        // text and not into `line`.
        spot.note = CollapsedNote(line.mid(start).left(69).mid(m.capturedStart(4)));
        tail = line.mid(start).mid(76).trimmed();
    }
    spot.timeText = PadTimeText(time);
    spot.tail = tail;
    // The stamp pattern proves four digits, not a valid hour and minute.
    const auto hm = ReadTimeText(spot.timeText);
    if (!hm)
        return garbled(QStringLiteral("bad time"));

    const QDate today = utcNow.date();
    // Seven or more characters must be a date; a shorter tail such as "FN20" leaves it to the
    // clock. In "17-Dec-2026" the dash is at 2, so the day is 17 and the month "Dec". The year is
    // not read here.
    if (tail.size() >= 7) {
        const qsizetype dash = tail.indexOf(QLatin1Char('-'));
        if (dash < 1)
            return garbled(QStringLiteral("tail is no date"));
        bool dayOk = false;
        const int day = tail.left(dash).toInt(&dayOk);
        const QString monthText = tail.mid(dash + 1, 3);
        const auto month = MonthFromText(monthText);
        if (!dayOk || !month)
            return garbled(QStringLiteral("unknown date"));
        const auto date = SpotDateFromDayMonth(day, *month, today);
        if (!date)
            return garbled(QStringLiteral("unknown date"));
        spot.date = *date;
        spot.dateText = tail.left(dash) + QLatin1Char(' ') + monthText;
    } else {
        const int nowHhmm = utcNow.time().hour() * 100 + utcNow.time().minute();
        const int spotHhmm = hm->hour * 100 + hm->minute;
        // `utcNow` must already be UTC, as nothing here converts it. A spot stamped 2355 and read
        // at 0010 gets yesterday's date; one stamped 2300 stays with today.
        spot.date = spotHhmm > 2300 && nowHhmm < 59 ? today.addDays(-1) : today;
        spot.dateText = QStringLiteral("%1 %2")
                            .arg(spot.date.day(), 2, 10, QLatin1Char('0'))
                            .arg(MonthAbbrev(spot.date.month()));
    }
    return spot;
}

} // namespace velorin::spots
