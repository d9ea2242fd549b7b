/*
 * Picks a call, a frequency and a mode out of a note line by eating a copy of it word by word from
 * the left, then searching the untouched line for a mode.
 */
#include "main/spots/manager/notetext.h"

#include "main/core/conversions.h"

namespace velorin::spots::manager {

namespace {

// The number of the leading digits (rounded: there are only digits).
qint32 LeadingNumber(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && IsDigit09(text.at(end)))
        ++end;
    return text.left(end).toInt();
}

} // namespace

NoteTune TuneFromNoteLine(const QString &line)
{
    NoteTune out;
    QString work = line;
    while (work.size() >= 2) {
        if (work.startsWith(QLatin1String("DX: ")) || work.startsWith(QLatin1String("Log: "))) {
            // Only the prefix goes here; a call without points is dropped as an ordinary word on
            // the next pass.
            work = work.mid(work.indexOf(QLatin1Char(' ')) + 1);
            const qsizetype blank = work.indexOf(QLatin1Char(' '));
            if (blank >= 0)
                out.call = work.left(blank);
        } else if (const qsizetype blank = work.indexOf(QLatin1Char(' ')); blank >= 0) {
            const QString token = work.left(blank + 1);
            if (token.count(QLatin1Char('.')) == 2) {
                // "14.025.00 " becomes "1402500 " and reads as 1402500; clearing `work` ends the
                // loop, so the first such word wins.
                work = QString(token).remove(QLatin1Char('.'));
                out.frequency = LeadingNumber(work);
                work.clear();
            } else {
                work = work.mid(blank + 1);
            }
        } else {
            if (work.count(QLatin1Char('.')) == 2)
                out.frequency = LeadingNumber(QString(work).remove(QLatin1Char('.')));
            work.clear();
        }
    }
    static const char *const modes[] = {"USB", "LSB", "CW", "AM", "FM", "RTTY"};
    // The blank put before the name keeps letters in the middle of a word from matching; the first
    // hit in table order wins.
    for (const char *mode : modes)
        if (line.contains(QLatin1Char(' ') + QLatin1String(mode))) {
            out.mode = QLatin1String(mode);
            break;
        }
    return out;
}

} // namespace velorin::spots::manager
