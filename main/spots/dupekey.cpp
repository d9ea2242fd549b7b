/*
 * Builds the text keys by which duplicate spots are recognised. SpotDupeKey joins the fields that
 * a SpotDupeRule switches on, while the row and local keys join a fixed set. Each ends in
 * KeyWithout, which strips and lowers the text, apart from the random key used when checking is
 * off.
 */
#include "main/spots/dupekey.h"

#include "main/spots/spotfields.h"

#include <QRandomGenerator>
#include <QTime>

namespace velorin::spots {

SpotDupeRule SpotDupeRule::fromSetting(const QString &value)
{
    // Eighteen is nine one-character flags with their bars. An empty flag would make toSetting
    // write 17 characters, which read back as the default.
    const QString text = value.size() == 18 ? value : QString(kDefaultSpotDupeRule);
    const QStringList parts = text.split(QLatin1Char('|'));
    SpotDupeRule rule;
    for (int i = 0; i < 9; ++i)
        rule.flags[size_t(i)] = parts.value(i);
    return rule;
}

QString SpotDupeRule::toSetting() const
{
    QString out;
    for (const QString &f : flags)
        out += f + QLatin1Char('|');
    return out;
}

namespace {

QString KeyWithout(const QString &key, QLatin1String gone)
{
    QString out;
    out.reserve(key.size());
    for (QChar c : key)
        if (!gone.contains(c))
            out += c;
    return out.toLower();
}

} // namespace

QString NormaliseDupeKey(const QString &key)
{
    return KeyWithout(key, QLatin1String(" '|_"));
}

QString SpotDupeKey(const SpotDupeRule &rule, DupeKeySource source, const DupeKeyParts &parts)
{
    bool checking = rule.on(8);
    if (source == DupeKeySource::WebList) {
        bool ok = false;
        // Text such as "1.0" counts as on here, though not for a cluster line.
        checking = rule.flags[8].trimmed().toDouble(&ok) == 1.0 && ok;
    }
    if (!checking) {
        const quint32 random = QRandomGenerator::global()->bounded(10000000u);
        const qint64 hundredths = QTime::currentTime().msecsSinceStartOfDay() / 10;
        return QString::number(random) + QString::number(hundredths);
    }
    QString key = parts.dxCall;
    if (rule.on(0))
        key += parts.spotterBase;
    if (rule.on(1)) {
        // The cut counts blanks, since they are removed later: "cq test" leaves "cq t", and a note
        // under four characters adds nothing.
        if (source == DupeKeySource::ClusterLine && rule.on(2))
            key += parts.note.size() < 4 ? QString() : parts.note.chopped(3);
        else
            key += parts.note;
    }
    if (rule.on(3)) {
        const QString &digits = parts.frequencyDigits;
        // For 1402550, flag 5 leaves "14025" and flag 6 leaves "1402"; flag 5 wins when both are
        // on. Digits are cut, not rounded.
        if (rule.on(5))
            key += digits.size() > 2 ? digits.chopped(2) : QString();
        else if (rule.on(6))
            key += digits.size() > 3 ? digits.chopped(3) : QString();
        else
            key += digits;
    }
    if (rule.on(7))
        key += PadTimeText(parts.timeText);
    return NormaliseDupeKey(key);
}

QString LocalSpotDupeKey(const QString &dxCall, qint32 radioFrequency, const QString &myCall,
                         const QString &note, const QString &hhmm)
{
    return SpotRowDupeKey(dxCall, radioFrequency, myCall, note, hhmm, QStringLiteral("L"));
}

// The fields run together without a separator: JA1ABC at 1402550 starts the key with
// "ja1abc1402550".
QString SpotRowDupeKey(const QString &dxCall, qint32 frequency, const QString &from,
                       const QString &note, const QString &hhmm, const QString &source)
{
    // A row written here keeps its underscores: only spot lines lose them.
    return KeyWithout(dxCall + QString::number(frequency) + from + note + hhmm + source,
                      QLatin1String(" '|"));
}

} // namespace velorin::spots
