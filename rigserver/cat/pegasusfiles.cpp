/*
 * Converts between 10 Hz units and the text lines of the exchange files, without reading or
 * writing the files itself. The request builder and the state parser both go through the one-line
 * frequency converters. Unusable input gives empty text or 0, not an error.
 */
#include "rigserver/cat/pegasusfiles.h"

#include <QDir>
#include <QStringList>

namespace tavrix::cat {

bool pegasusFolderExists(const QString &folder)
{
    return !folder.isEmpty() && QDir(folder).exists();
}

QString pegasusFrequencyText(qint32 frequency)
{
    // MHz with six decimals; below 1 MHz nothing stands before the point.
    const QString digits = QString::number(frequency).rightJustified(5, QLatin1Char('0'));
    // 50000 units split into nothing and "50000", giving ".500000"; the last zero only fills the
    // sixth decimal.
    return digits.left(digits.size() - 5) + QLatin1Char('.') + digits.right(5) + QLatin1Char('0');
}

QString pegasusRequestText(qint32 frequency, const QString &mode, qint32 splitFrequency,
                           bool splitOn)
{
    if (frequency <= 0 || mode.isEmpty())
        return {};
    const QString crlf = QStringLiteral("\r\n");
    QString text = pegasusFrequencyText(frequency) + crlf + mode + crlf;
    if (splitOn && splitFrequency > 0)
        text += pegasusFrequencyText(splitFrequency) + crlf + mode + crlf;
    return text;
}

qint32 pegasusLineToUnits(const QString &line)
{
    // The added zeros ensure five decimals: "14.025" gives "14" and "02500", so 1402500. Further
    // decimals are cut off, not rounded.
    const QString padded = line.trimmed() + QStringLiteral("00000");
    const int dot = int(padded.indexOf(QLatin1Char('.')));
    if (dot < 0)
        return 0;
    const QString digits = padded.left(dot) + padded.mid(dot + 1, 5);
    bool ok = false;
    const qint32 value = digits.toInt(&ok);
    return ok && value > 0 ? value : 0;
}

PegasusState parsePegasusState(const QString &text)
{
    PegasusState state;
    const int end1 = int(text.indexOf(QLatin1Char('\n')));
    // A first or second line counts only once its LF is there, so "14.025" LF "US" yields a
    // frequency but no mode.
    if (end1 < 0)
        return state;
    state.frequency = pegasusLineToUnits(text.left(end1));
    const QString rest = text.mid(end1 + 1);
    const int end2 = int(rest.indexOf(QLatin1Char('\n')));
    if (end2 < 0)
        return state;
    QString mode = rest.left(end2);
    mode.remove(QLatin1Char('\r'));
    state.mode = mode.toLower();
    const QString tail = rest.mid(end2 + 1).trimmed();
    state.splitLine = !tail.isEmpty();
    if (state.splitLine)
        state.splitFrequency = pegasusLineToUnits(tail.section(QLatin1Char('\n'), 0, 0));
    return state;
}

} // namespace tavrix::cat
