#include "calldata/lookup/callparser.h"

namespace velorin::calldata {

namespace {

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The letters of a call up to its first digit: "VE3ABC" gives "VE".
QString LettersBeforeDigit(const QString &call)
{
    qsizetype i = 0;
    while (i < call.size() && !IsDigit(call.at(i)))
        ++i;
    return call.left(i);
}

// Special-entity keys for a designator letter; `after` tells which side of the
// call it stood on. An empty key means no test applied.
QString SpecialKey(QChar letter, const QString &call, bool after)
{
    const auto begins = [&call](const char *p) { return call.startsWith(QLatin1String(p)); };
    switch (letter.unicode()) {
    case 'M':
        if (call.contains(QLatin1String("CY0")))
            return QStringLiteral("CY0/M");
        if (begins("FO"))
            return QStringLiteral("FO/M");
        break;
    case 'A':
        if (begins("SV"))
            return QStringLiteral("SV/A");
        if (begins("FO"))
            return QStringLiteral("FO/A");
        break;
    case 'B':
        if (begins("3Y"))
            return QStringLiteral("3Y/B");
        break;
    case 'C':
        if (begins("3D2"))
            return QStringLiteral("3D2/C");
        if (begins("FO"))
            return QStringLiteral("FO/C");
        if (begins("FK"))
            return QStringLiteral("FK/C");
        break;
    case 'G':
        if (begins("FR"))
            return QStringLiteral("FR/G");
        if (begins("VP8"))
            return QStringLiteral("VP8/G");
        break;
    case 'H':
        if (after && begins("VP8"))
            return QStringLiteral("VP8/H");
        break;
    case 'J':
        if (begins("FR"))
            return QStringLiteral("FR/J");
        break;
    case 'O':
        if (begins("VP8"))
            return QStringLiteral("VP8/O");
        break;
    case 'R':
        if (begins("3D2"))
            return QStringLiteral("3D2/R");
        break;
    case 'S':
        if (begins("VP8"))
            return QStringLiteral("VP8/S");
        break;
    case 'T':
        if (begins("FR"))
            return QStringLiteral("FR/T");
        break;
    case 'P':
        if (begins("3Y"))
            return QStringLiteral("3Y/P");
        break;
    default:
        break;
    }
    return {};
}

// The prefix part a single designator letter gives when no special key applies.
QString PlainLetterPrefix(QChar letter, const QString &call, bool after)
{
    switch (letter.unicode()) {
    case 'M':
    case 'P':
        return call;
    case 'B':
        return after ? call : QString(letter);
    default:
        return QString(letter);
    }
}

QString UsCallAreaPrefix(const QString &c)
{
    if (c.isEmpty())
        return {};
    const QChar first = c.at(0);
    if (first != QLatin1Char('K') && first != QLatin1Char('W') && first != QLatin1Char('N') &&
        first != QLatin1Char('A'))
        return {};
    if (c.size() < 2 || IsDigit(c.at(1)))
        return {};
    const QString two = c.left(2);
    if (two >= QLatin1String("AL") && two <= QLatin1String("AZ"))
        return {};
    const QString three = c.left(3);
    const QString area = c.size() >= 3 ? QStringLiteral("W") + c.at(2) : QString();
    if (three == QLatin1String("KC4"))
        return c.size() < 5 ? area : QString();
    if (three == QLatin1String("KV1") || three == QLatin1String("KV4") ||
        three == QLatin1String("KG4"))
        return c.size() > 5 ? area : QString();
    if (c.at(1) == QLatin1Char('L') || c.at(1) == QLatin1Char('H'))
        return {};
    const QString mid = c.mid(1, 2);
    // P3 is Puerto Rico as much as P4 is.
    for (const char *p : {"P1", "P2", "P3", "P4", "P5", "V4"})
        if (mid == QLatin1String(p))
            return {};
    if (c.size() >= 3 && IsDigit(c.at(2)))
        return area;
    return {};
}

} // namespace

QString RemovePortableSuffixes(QString text)
{
    for (const char *suffix : {"/P", "/M", "/A", "/AM", "/MM", "/QRP"}) {
        const QLatin1String x(suffix);
        const qsizetype at = text.indexOf(x);
        if (at >= 0 && at + x.size() == text.size())
            text.chop(x.size());
    }
    return text;
}

ParsedCall ParseCallsign(const QString &callsign)
{
    ParsedCall out;
    out.answer = callsign;
    QString s = callsign.toUpper();
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    s = RemovePortableSuffixes(s);
    out.callPart = s;

    const qsizetype firstSlash = s.indexOf(QLatin1Char('/'));
    if (firstSlash < 0) {
        out.prefixPart = UsCallAreaPrefix(s);
        return out;
    }

    QString head = s.left(firstSlash).trimmed();
    QString tail = s.mid(s.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    if (head.isEmpty()) {
        out.callPart = out.prefixPart = tail;
        return out;
    }
    if (tail.isEmpty()) {
        out.callPart = out.prefixPart = head;
        return out;
    }

    const bool after = head.size() > tail.size();
    const QString &call = after ? head : tail;
    QString designator = after ? tail : head;
    if (designator.size() == 1 && IsDigit(designator.at(0))) {
        const QString letters = LettersBeforeDigit(call);
        designator = letters + designator;
        out.answer = letters;
    } else if (designator.size() == 1) {
        const QString key = SpecialKey(designator.at(0), call, after);
        if (!key.isEmpty()) {
            out.callPart = out.prefixPart = key;
            return out;
        }
        designator = PlainLetterPrefix(designator.at(0), call, after);
    }
    if (after && (designator == QLatin1String("MM") || designator == QLatin1String("QRP")))
        designator = head;
    out.callPart = call;
    out.prefixPart = designator;
    return out;
}

} // namespace velorin::calldata
