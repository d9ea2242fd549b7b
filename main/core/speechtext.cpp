/*
 * Turns call signs, frequencies and bearings into words for the speech engine, and reads the texts
 * that steer speech. Most functions here work on their arguments alone; TakeClipFileMarker also
 * shortens the queue it is given, and TurnRotorTo acts through the callbacks in its RotorLink.
 * SpeechPause is the one pause text, which PlainSpeechText looks for when it replaces markup.
 */
#include "main/core/speechtext.h"

#include "main/core/leadingnumber.h"

#include <QStringList>

namespace velorin {

QString SpellCallPhonetically(const QString &character)
{
    // Spelled for the speech engine, not for reading.
    static const struct
    {
        char c;
        const char *word;
    } table[] = {
        {'A', "Alpha"},    {'B', "Bravo"},    {'C', "Charlie"}, {'D', "Delta"},    {'E', "Echo"},
        {'F', "Fox trot"}, {'G', "Golf"},     {'H', "Hotel"},   {'I', "India"},    {'J', "Juliet"},
        {'K', "Keylo"},    {'L', "Leema"},    {'M', "Mike"},    {'N', "November"}, {'O', "Oscar"},
        {'P', "Pa pa"},    {'Q', "Quebec"},   {'R', "Romeo"},   {'S', "Sierra"},   {'T', "Tango"},
        {'U', "Uniform"},  {'V', "Victor"},   {'W', "Whiskey"}, {'X', "X ray"},    {'Y', "Yankee"},
        {'Z', "Zeu loo"},  {'1', "one"},      {'2', "two"},     {'3', "three"},    {'4', "four"},
        {'5', "five"},     {'6', "six"},      {'7', "seven"},   {'8', "eight"},    {'9', "nine"},
        {'0', "zero"},     {'/', "portable"}, {'.', "point"},
    };
    // Tested before at(0), which must not be reached with an empty string.
    if (character.size() != 1)
        return character;
    for (const auto &row : table)
        if (character.at(0) == QLatin1Char(row.c))
            return QLatin1String(row.word);
    return character;
}

QString EachCharacterSpaced(const QString &text)
{
    QString s;
    for (const QChar c : text)
        s += QString(c) + QLatin1Char(' ');
    return s;
}

namespace {

// Lets a short frequency run out of digits without reading past its end: in "14.0" the places
// after the 0 give empty strings. The index must not be negative.
QString charAt(const QString &text, qsizetype index)
{
    return index < text.size() ? QString(text.at(index)) : QString();
}

} // namespace

QString SpellFrequencyForSpeech(const QString &frequency)
{
    if (frequency.isEmpty() || LeadingNumber(frequency) == 0)
        return {};
    const qsizetype p = frequency.indexOf(QLatin1Char('.'));
    if (p < 0)
        return {};
    const QString blank = QStringLiteral(" ");
    // The second point (p + 4) is skipped.
    return frequency.left(p) + QStringLiteral(" point ") + charAt(frequency, p + 1) + blank +
           charAt(frequency, p + 2) + blank + charAt(frequency, p + 3) + blank +
           QStringLiteral(" point ") + charAt(frequency, p + 5) + blank + charAt(frequency, p + 6);
}

QString SpeechPause()
{
    return QStringLiteral("<SILENCE MSEC=\"75\"/>");
}

QString TakeClipFileMarker(QString &queue)
{
    // For "name*rest" the file is "name"; a queue without a star is taken whole as the name, and
    // one that starts with a star gives an empty name.
    const qsizetype star = queue.indexOf(QLatin1Char('*'));
    const QString file = star < 0 ? queue : queue.left(star);
    if (!file.isEmpty())
        queue.remove(file);
    queue.remove(QLatin1String("**"));
    // Removing the name left its own star in front, "*rest", so cutting through the first star
    // leaves "rest". With no star left the queue becomes empty, which ends the announcement list.
    const qsizetype first = queue.indexOf(QLatin1Char('*'));
    queue = first < 0 ? QString() : queue.mid(first + 1);
    return file;
}

QString PlainSpeechText(const QString &markup)
{
    // Works on a copy, so the caller's markup stays as it was. Only the exact text of SpeechPause
    // is replaced; a pause of another length would stay in as markup.
    return QString(markup).replace(SpeechPause(), QStringLiteral(", "));
}

VoiceFlags ParseSpeakControl(const QString &speakControl)
{
    // Each flag is on when its token stands between bars.
    static constexpr std::pair<bool VoiceFlags::*, const char *> tokens[] = {
        {&VoiceFlags::VoiceSpotManager, "dxsm"},
        {&VoiceFlags::VoiceAdvancedLog, "al"},
        {&VoiceFlags::VoiceHour, "h"},
        {&VoiceFlags::VoiceHalfHour, "ohh"},
        {&VoiceFlags::VoiceWindowCaption, "awc"},
        {&VoiceFlags::VoiceRigStatus, "rs"},
        {&VoiceFlags::VoiceInstantWebPage, "iwp"},
        {&VoiceFlags::VoiceSetBearing, "sb"},
        {&VoiceFlags::VoiceGetBearing, "gb"},
        {&VoiceFlags::VoiceSpotActions, "dxsma"},
        {&VoiceFlags::VoiceDialogs, "dialog"},
        {&VoiceFlags::VoiceLocalTime, "local"},
    };
    VoiceFlags f;
    // The bars on both sides keep "h" from matching inside "|ohh|" and "dxsm" inside "|dxsma|".
    // Neighbours may share a bar, as each token is searched for in the whole text, but the first
    // and last need their outer bars too.
    for (const auto &[flag, token] : tokens)
        f.*flag = speakControl.contains(QLatin1Char('|') + QLatin1String(token) + QLatin1Char('|'));
    return f;
}

qint16 TurnRotorTo(const RotorLink &link, bool remote, bool rotorEnabled, bool mapTrackRotor,
                   qint16 rotor, qint16 azimuth)
{
    if (!remote && !rotorEnabled)
        return 0;
    // Each step runs even when the one before failed.
    if (link.setTrackRotor)
        link.setTrackRotor(mapTrackRotor);
    qint16 result = 0;
    // An unreachable server and a missing callback both give 0, so the caller can't tell them from
    // a server that answered 0.
    if (link.setRotorAzimuth)
        result = link.setRotorAzimuth(rotor, azimuth).value_or(0);
    // Spoken whatever the result was, so hearing the bearing does not prove that the rotor turned.
    if (link.speakSetBearing)
        link.speakSetBearing(azimuth);
    return result;
}

QString SetBearingSpeech(qint16 azimuth)
{
    return QStringLiteral("bearing set to ") + QString::number(azimuth) +
           QStringLiteral(" degrees");
}

} // namespace velorin
