/*
 * Turns notepad texts into values and back: the stored window placement, the parts of a note line,
 * and the date and summary texts put into notes. The functions share no changing state, so a
 * result follows from the arguments. ParseNotepadParms and NotepadParmsText are the two ends of
 * one format and must change together. ParseNoteLine splits off the call first and leaves the rest
 * of the line to NoteLineFrequency.
 */
#include "main/logwindow/notepad/notepadtext.h"

#include "main/core/conversions.h"
#include "main/core/textencoders.h"

#include <cmath>
#include <limits>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace velorin {

NotepadPlacement ParseNotepadParms(const QString &stored)
{
    NotepadPlacement p;
    // Without a bar indexOf gives -1, which the test below refuses as well.
    const qsizetype bar = stored.indexOf(QLatin1Char('|'));
    // The first field must be two characters at least (a left of "0" is
    // taken as no position, as before).
    if (bar < 2)
        return p;
    const QStringList f = stored.split(QLatin1Char('|'));
    if (f.size() < 4)
        return p;
    bool ok[4] = {};
    const double v[4] = {f.at(0).trimmed().toDouble(&ok[0]), f.at(1).trimmed().toDouble(&ok[1]),
                         f.at(2).trimmed().toDouble(&ok[2]), f.at(3).trimmed().toDouble(&ok[3])};
    // Written as ranges that hold, so that "nan" (which fails every
    // comparison) is refused too.
    const bool placed = ok[0] && ok[1] && ok[2] && ok[3] && v[2] >= 1500 && v[2] <= 200000 &&
                        v[3] >= 1000 && v[3] <= 200000 && std::abs(v[0]) <= 200000 &&
                        std::abs(v[1]) <= 200000;
    if (!placed)
        return p;
    p.twips = QRect(qRound(v[0]), qRound(v[1]), qRound(v[2]), qRound(v[3]));
    // Values with four or five fields keep their position and stay on tab 0.
    if (f.size() >= 6) {
        // The tab field may carry the main window's reopen letter behind it.
        static const QRegularExpression number(QStringLiteral("^\\s*(-?\\d+(\\.\\d+)?)"));
        const QRegularExpressionMatch m = number.match(f.at(5));
        if (m.hasMatch()) {
            // "2Y" gives tab 2; a 7 is out of range and gives tab 0.
            const int tab = qRound(m.captured(1).toDouble());
            p.tab = tab >= 0 && tab <= 3 ? tab : 0;
        }
    }
    return p;
}

QString NotepadParmsText(const NotepadPlacement &p, const QString &oldValue)
{
    // The Y is looked for in the whole old value, so one behind the tab number counts too.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(p.twips.left())
        .arg(p.twips.top())
        .arg(p.twips.width())
        .arg(p.twips.height())
        .arg(oldValue.contains(QLatin1Char('Y')) ? QStringLiteral("Y") : QStringLiteral("N"))
        .arg(p.tab);
}

qint32 NoteLineFrequency(const QString &line)
{
    for (const QString &word : line.split(QLatin1Char(' '))) {
        if (CountSubstring(word, QStringLiteral(".")) != 2)
            continue;
        const double value =
            std::round(LeadingNumberText(QString(word).remove(QLatin1Char('.'))).toDouble());
        // Converting a double beyond the qint32 range is undefined, so the range is tested before
        // the cast.
        return value > 0 && value <= std::numeric_limits<qint32>::max() ? qint32(value) : 0;
    }
    return 0;
}

NoteLineAction ParseNoteLine(const QString &line)
{
    NoteLineAction a;
    QString rest = line;
    for (const QString marker : {QStringLiteral("DX: "), QStringLiteral("Log: ")})
        if (line.startsWith(marker)) {
            rest = line.mid(marker.size());
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            a.call = blank < 0 ? rest : rest.left(blank);
            rest = blank < 0 ? QString() : rest.mid(blank + 1);
            break;
        }
    // With a marker only the text behind the call is searched, so a call with two dots is not read
    // as the frequency.
    a.frequency = NoteLineFrequency(rest);
    // The order of this list decides, not the place in the line: a line with " CW" ahead of " USB"
    // gives USB.
    for (const char *mode : {"USB", "LSB", "CW", "AM", "FM", "RTTY"})
        if (line.contains(QLatin1Char(' ') + QLatin1String(mode))) {
            a.mode = QString::fromLatin1(mode);
            break;
        }
    return a;
}

QString NoteDateTimeText(const QLocale &locale, const QDateTime &local)
{
    return FormatDateByLocale(local.date(), locale) + QLatin1Char(' ') +
           FormatTimeByLocale(local.time(), locale);
}

QString JoinSummary(const QString &marker, const QStringList &values)
{
    return marker + values.join(QLatin1Char(' '));
}

} // namespace velorin
