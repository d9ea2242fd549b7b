/*
 * Turns contact data into a query for the station site, and turns plain text received from outside
 * into checked values or captions. Outgoing text goes through FormEncode before the pieces are
 * joined; incoming text is cut at its separators and read field by field, with an empty optional
 * for what does not parse. PropagationCaption keeps its last figures in the caller's string and
 * PacketNodeWatch keeps its tail in the object, so both depend on the order in which texts arrive.
 */
#include "main/website/stationweb/sitetexts.h"

#include "main/logbook/netlogrecord.h"

#include <QDate>
#include <algorithm>
#include <limits>

namespace velorin::stationweb {

namespace {

// Compares against ASCII ranges, so a byte of a multi-byte UTF-8 character, which is 0x80 or
// above, is never taken for a letter.
bool Plain(uchar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The high four bits pick the first digit and the low four the second: 0xC3 gives 12 and 3, so
// "%C3". The byte must be unsigned, since a negative value would index before the table.
void AppendPercent(QString &out, uchar byte)
{
    static const char hex[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(hex[byte >> 4]);
    out += QLatin1Char(hex[byte & 15]);
}

} // namespace

QString FormEncode(const QString &value)
{
    QString out;
    for (const char ch : value.toUtf8()) {
        const auto c = static_cast<uchar>(ch);
        if (c == ' ')
            out += QLatin1Char('+');
        else if (Plain(c))
            out += QLatin1Char(char(c));
        else
            AppendPercent(out, c);
    }
    return out;
}

QString NetLogNotes(const QString &notes)
{
    QStringList lines;
    // The split has to come before the encoding, because FormEncode would turn the line feed
    // itself into %0A. The "<P>" goes in unencoded and holds no "&" or "=", so it cannot end the
    // field.
    for (const QString &line : notes.split(QLatin1Char('\n')))
        lines << FormEncode(line);
    return lines.join(QStringLiteral("<P>"));
}

qint64 DateToUnixSeconds(const QDateTime &t)
{
    if (!t.isValid())
        return -2209161600;
    // Relabels the date and clock time as UTC without converting them, so 14:32 stays 14:32
    // whatever zone `t` carries.
    const QDateTime asUtc(t.date(), t.time(), Qt::UTC);
    return asUtc.toSecsSinceEpoch();
}

QString NetLogQuery(const NetLogRecord &r, const NetLogContext &c)
{
    const QString logName = c.logAllCaps ? c.logName.toUpper() : c.logName;
    // Text values are encoded here, before the joins below, so that "&" and "=" in the result act
    // only as separators. The keys are added as written and must therefore need no encoding.
    const QList<std::pair<const char *, QString>> pairs = {
        {"call", FormEncode(r.call)},
        {"stime", QString::number(DateToUnixSeconds(r.timeStart))},
        {"etime", QString::number(DateToUnixSeconds(r.timeEnd))},
        {"mode", FormEncode(r.mode)},
        {"tx", QString::number(r.txFrequency)},
        {"rx", QString::number(r.rxFrequency)},
        {"mrst", FormEncode(r.myRst)},
        {"hrst", FormEncode(r.hisRst)},
        {"dxcc", QString::number(r.dxcc)},
        {"mycall", FormEncode(c.myCall)},
        {"reg", FormEncode(c.installationId)},
        {"logname", FormEncode(logName)},
        {"id", QString::number(r.id)},
        {"mLat", FormEncode(c.myLatitude)},
        {"mLon", FormEncode(c.myLongitude)},
        {"mrig", FormEncode(r.transmitter)},
        {"pwr", FormEncode(r.power)},
        {"mAnt", FormEncode(r.txAntenna)},
        {"name", FormEncode(r.name)},
        {"dxemail", FormEncode(r.email)},
        {"qth", FormEncode(r.qth)},
        {"notes", NetLogNotes(r.comment)},
        {"tweet", c.tweet ? QStringLiteral("Y") : QStringLiteral("N")},
        {"program", QStringLiteral("Velorin")},
        // The key without "remote" goes with remote operation.
        {c.remote ? "changed" : "remotechanged", FormEncode(r.changeCode)},
    };
    QStringList joined;
    for (const auto &[key, value] : pairs)
        joined << QLatin1String(key) + QLatin1Char('=') + value;
    return joined.join(QLatin1Char('&'));
}

std::optional<Version> ParseVersion(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 3)
        return std::nullopt;
    Version v{};
    for (int i = 0; i < 3; ++i) {
        const QString &p = parts.at(i);
        bool ok = false;
        v[size_t(i)] = p.toInt(&ok);
        // toInt alone would accept a leading blank or a sign, as in " 2" or "+2"; the digit check
        // refuses both.
        if (!ok || p.isEmpty() || v[size_t(i)] < 0 ||
            !std::all_of(p.begin(), p.end(), [](QChar ch) { return ch.isDigit(); }))
            return std::nullopt;
    }
    return v;
}

VersionVerdict CompareVersions(const QString &published, const Version &running)
{
    const std::optional<Version> p = ParseVersion(published);
    if (!p)
        return VersionVerdict::Unknown;
    // Number by number: 4.10.0 is above 4.9.99 and below 5.0.0.
    if (*p == running)
        return VersionVerdict::Current;
    return *p > running ? VersionVerdict::Newer : VersionVerdict::Unreleased;
}

// `lastGood` belongs to the caller and must be the same string on each call. While it holds no
// figures any answer replaces it, so an early error text is shown as it is until the first figures
// arrive.
QString PropagationCaption(QString &lastGood, const QString &answer)
{
    // A failed request (no "|") keeps the last good figures.
    if (answer.contains(QLatin1Char('|')) || !lastGood.contains(QLatin1Char('|')))
        lastGood = answer;
    if (!lastGood.contains(QLatin1Char('|')))
        return lastGood;
    QStringList f = lastGood.split(QLatin1Char('|'));
    // Padding makes at(1) to at(3) valid: "130|" splits into two fields and gets two empty ones.
    // Fields after the fourth are ignored.
    while (f.size() < 4)
        f << QString();
    return QStringLiteral("Sendora Propagation: SFI=") + f.at(0) + QStringLiteral("   A=") +
           f.at(1) + QStringLiteral("   K=") + f.at(2) + QStringLiteral("   SSN=") + f.at(3);
}

std::optional<qint32> TrackFrequency(const QString &field)
{
    QString digits = field.trimmed();
    // Without its points the text reads as one whole number: "14.025.00" becomes 1402500.
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // The value is parsed as 64 bits so that one too large for qint32 is refused here instead of
    // being changed by the cast below.
    if (!ok || value <= 0 || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

std::optional<TrackData> ParseTrackData(const QString &fileText)
{
    // The line the server wrote last: the file's closing line end starts no
    // line of its own, but an empty line after the data says there is none,
    // and an older line is not taken in its place.
    QStringList lines = fileText.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    // split returns at least one element and the removal above needs two, so there is a line to
    // read here.
    QString last = lines.constLast();
    if (last.endsWith(QLatin1Char('\r')))
        last.chop(1);
    if (last.isEmpty())
        return std::nullopt;
    const QStringList f = last.split(QLatin1Char('|'));
    TrackData t;
    // The first field is not used. The count decides whether a field is missing: a mode or call
    // that is present but blank becomes an empty string, not an empty optional.
    if (f.size() > 1)
        t.frequency = TrackFrequency(f.at(1));
    if (f.size() > 2)
        t.split = TrackFrequency(f.at(2));
    if (f.size() > 3)
        t.mode = f.at(3);
    if (f.size() > 4)
        t.call = f.at(4);
    return t;
}

PacketNodeWatch::Change PacketNodeWatch::take(const QString &chunk, const QString &myCall)
{
    // The trim comes before the append, so the new chunk is searched whole together with up to 21
    // earlier characters. "CONNECTED to" has 12 characters, so 11 carried over are enough to
    // complete it.
    if (m_tail.size() >= 21)
        m_tail = m_tail.right(21);
    m_tail += chunk;
    Change change = Change::None;
    // Without the empty check a missing call would leave " de" as the search text, which ordinary
    // words can contain.
    if (m_tail.contains(QLatin1String("CONNECTED to")) ||
        (!myCall.isEmpty() && m_tail.contains(myCall + QLatin1String(" de")))) {
        // Emptying the tail keeps the same text from being reported again on the next call.
        m_tail.clear();
        change = Change::Connected;
    }
    if (m_tail.contains(QLatin1String("DISCONNECT"))) {
        m_tail.clear();
        change = Change::Disconnected;
    }
    return change;
}

std::optional<LivePane> LiveStatusPane(int status, bool liveEnabled, bool forceOrlimb)
{
    switch (status) {
    case 1:
    case 2:
        return LivePane{
            404, liveEnabled && !forceOrlimb ? QStringLiteral("Live") : QStringLiteral("Orlimb"),
            true};
    case 3:
        return LivePane{403, QStringLiteral("Connect"), false};
    case 4:
        return LivePane{403, QStringLiteral("Data..."), true};
    default:
        return std::nullopt;
    }
}

} // namespace velorin::stationweb
