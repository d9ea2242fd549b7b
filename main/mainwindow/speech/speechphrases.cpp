/*
 * Builds the wording for times, modes, radios, dialogs and frequencies as plain functions that
 * keep no state and only return text. A time takes two steps: a clock function makes four digits,
 * and TimePhrase splits them into hours and minutes. An empty result from the mode or rig phrase
 * means there is nothing to say.
 */
#include "main/mainwindow/speech/speechphrases.h"

#include "main/core/frequency.h"
#include "main/core/speechtext.h"

namespace velorin {

QString UtcClockText(qint32 hhmm)
{
    // 130 becomes "0130"; without the padding TimePhrase would read 13 hours.
    return QString::number(hhmm).rightJustified(4, QLatin1Char('0'));
}

QString LocalClockText(const QTime &time)
{
    return time.toString(QStringLiteral("HHmm"));
}

QString TimePhrase(const QString &clock4, bool local)
{
    // The hours lose their leading zero as a number, while the minutes stay text and keep it:
    // "0905" gives "9 hours 05 minutes".
    const int hours = clock4.left(2).toInt();
    const QString minutes = clock4.right(2);
    QString phrase = hours == 0   ? QStringLiteral("zero hours ")
                     : hours == 1 ? QStringLiteral("one hour ")
                                  : QString::number(hours) + QStringLiteral(" hours ");
    // On the hour, local time leaves the minutes out, while UTC says "zero minutes".
    const bool onTheHour = minutes.toInt() == 0;
    if (local)
        phrase += onTheHour ? QStringLiteral("local time")
                            : minutes + QStringLiteral(" minutes: local time");
    else
        phrase += onTheHour ? QStringLiteral("zero minutes: coordinated universal time")
                            : minutes + QStringLiteral(" minutes: coordinated universal time");
    return phrase;
}

QString ModePhrase(const QString &mode)
{
    static const struct
    {
        // The words are written for the ear, with single letters set apart by blanks.
        const char *mode, *word;
    } words[] = {{"USB", "upper sideband"},
                 {"LSB", "lower sideband"},
                 {"CW", "see w"},
                 {"CWR", "see w reverse"},
                 {"FM", "F M"},
                 {"AM", "A M"},
                 {"RTTY", "R T T Y"}};
    const QString upper = mode.toUpper();
    for (const auto &w : words)
        if (upper == QLatin1String(w.mode))
            return QStringLiteral(" mode is ") + QLatin1String(w.word);
    return {};
}

QString CurrentRigPhrase(const QString &interfaceName, bool remoteEnabled)
{
    if (interfaceName.isEmpty())
        return {};
    const QString lower = interfaceName.toLower();
    if (lower == QLatin1String("none"))
        return remoteEnabled ? QStringLiteral("remote enabled")
                             : QStringLiteral("rig not selected or turned off");
    if (lower == QLatin1String("pegasus"))
        return QStringLiteral("current radio: ten tech pegasus");
    QString spelled;
    // Only the letters a to z, in either case, get a blank after them, so "IC-756PRO" becomes "I C
    // -756P R O ".
    for (const QChar c : interfaceName) {
        spelled += c;
        const QChar l = c.toLower();
        if (l >= QLatin1Char('a') && l <= QLatin1Char('z'))
            spelled += QLatin1Char(' ');
    }
    return QStringLiteral("current radio : ") + spelled;
}

QString DialogPhrase(const QString &prompt, bool escapeToClose, bool okToAccept)
{
    // okToAccept counts only together with escapeToClose; alone it adds no hint.
    if (escapeToClose && okToAccept)
        return prompt + QStringLiteral(" Press Enter to accept or Press Escape to ignore.");
    if (escapeToClose)
        return prompt + QStringLiteral(" Press Escape to continue.");
    return prompt;
}

QString FrequencyPhrase(RadioFrequency frequency, bool splitOn, RadioFrequency split, qint32 style)
{
    // With split on, the main frequency is not mentioned at all.
    if (splitOn)
        return QStringLiteral(" split frequency is ") +
               SpellFrequencyForSpeech(FormatFrequency(split, style));
    return QStringLiteral(" frequency is ") +
           SpellFrequencyForSpeech(FormatFrequency(frequency, style));
}

} // namespace velorin
