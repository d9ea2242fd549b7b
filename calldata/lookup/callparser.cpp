#include "calldata/lookup/callparser.h"

#include "calldata/entity/entitytables.h"

namespace velorin::calldata {

namespace {

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The prefix of a call without its call-area digit: "VE3ABC" gives "VE",
// "4X5KE" gives "4X". A leading digit belongs to the prefix ("4X", "9A", "7J"),
// so the area digit is the first digit after the first character.
QString LettersBeforeDigit(const QString &call)
{
    qsizetype i = call.isEmpty() ? 0 : 1;
    while (i < call.size() && !IsDigit(call.at(i)))
        ++i;
    return call.left(i);
}

// Designators after a call that name no place: maritime mobile, low power,
// lighthouse. The call's own entity applies.
bool IsActivityDesignator(const QString &designator)
{
    for (const char *d : {"MM", "QRP", "LH"})
        if (designator == QLatin1String(d))
            return true;
    return false;
}

bool IsPrefixKey(EntityTables *tables, const QString &text)
{
    if (!tables)
        return false;
    const PrefixLink *link = tables->findLink(text);
    return link && link->activeEntityId;
}

// The calls whose designator letter names a special entity: the call begins
// with `start` and the key is "<start>/<letter>"; some only with the letter
// after the call. Within a letter the first rule that fits wins.
struct SpecialRule
{
    char letter;
    const char *start;
    bool onlyAfter = false;
};
constexpr SpecialRule SpecialRules[] = {
    {'M', "FO"},  {'A', "SV"},  {'A', "FO"},  {'B', "3Y"},        {'C', "3D2"}, {'C', "FO"},
    {'C', "FK"},  {'G', "FR"},  {'G', "VP8"}, {'H', "VP8", true}, {'J', "FR"},  {'O', "VP8"},
    {'R', "3D2"}, {'S', "VP8"}, {'T', "FR"},  {'P', "3Y"},
};

// Special-entity keys for a designator letter; `after` tells which side of the
// call it stood on. An empty key means no test applied.
QString SpecialKey(QChar letter, const QString &call, bool after)
{
    if (letter == QLatin1Char('M') && call.contains(QLatin1String("CY0")))
        return QStringLiteral("CY0/M");
    for (const SpecialRule &r : SpecialRules)
        if (letter == QLatin1Char(r.letter) && (after || !r.onlyAfter) &&
            call.startsWith(QLatin1String(r.start)))
            return QLatin1String(r.start) + QLatin1Char('/') + letter;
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
    if (c.size() < 2)
        return {};
    const QChar first = c.at(0);
    if (first != QLatin1Char('K') && first != QLatin1Char('W') && first != QLatin1Char('N') &&
        first != QLatin1Char('A'))
        return {};
    if (IsDigit(c.at(1)))
        return {};
    if (first == QLatin1Char('A') && c.at(1) >= QLatin1Char('L') && c.at(1) <= QLatin1Char('Z'))
        return {}; // AL to AZ
    const QStringView three = QStringView(c).left(3);
    // "W" and the area digit; the third character is a digit wherever it is asked for.
    const auto area = [&c] {
        static const QString areas[] = {
            QStringLiteral("W0"), QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3"),
            QStringLiteral("W4"), QStringLiteral("W5"), QStringLiteral("W6"), QStringLiteral("W7"),
            QStringLiteral("W8"), QStringLiteral("W9")};
        return areas[c.at(2).unicode() - '0'];
    };
    if (three == QLatin1String("KC4"))
        return c.size() < 5 ? area() : QString();
    if (three == QLatin1String("KV1") || three == QLatin1String("KV4") ||
        three == QLatin1String("KG4"))
        return c.size() > 5 ? area() : QString();
    if (c.at(1) == QLatin1Char('L') || c.at(1) == QLatin1Char('H'))
        return {};
    const QStringView mid = QStringView(c).mid(1, 2);
    // P3 is Puerto Rico as much as P4 is.
    for (const char *p : {"P1", "P2", "P3", "P4", "P5", "V4"})
        if (mid == QLatin1String(p))
            return {};
    if (c.size() >= 3 && IsDigit(c.at(2)))
        return area();
    return {};
}

} // namespace

QString RemovePortableSuffixes(QString text)
{
    if (!text.contains(QLatin1Char('/')))
        return text;
    // Each suffix only where it ends the text: in F/PA3ABC/P the "/P" of the
    // prefix part is no suffix, and the call part stays PA3ABC.
    for (const char *suffix : {"/P", "/M", "/A", "/AM", "/MM", "/QRP"}) {
        const QLatin1String x(suffix);
        if (text.endsWith(x))
            text.chop(x.size());
    }
    return text;
}

bool IsMaritimeMobile(const QString &call)
{
    // Read in place: every spot and typed call comes through here, and most
    // have no "/" at all.
    const auto isSlash = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    const auto isM = [](QChar c) { return c == QLatin1Char('M') || c == QLatin1Char('m'); };
    bool partBefore = false;
    for (qsizetype i = 0, n = call.size(); i < n;) {
        qsizetype end = i;
        while (end < n && !isSlash(call.at(end)))
            ++end;
        if (end > i) {
            if (partBefore && end - i == 2 && isM(call.at(i)) && isM(call.at(i + 1)))
                return true;
            partBefore = true;
        }
        i = end + 1;
    }
    return false;
}

ParsedCall ParseCallsign(const QString &callsign, EntityTables *tables)
{
    ParsedCall out;
    out.answer = callsign;
    out.written = callsign.toUpper();
    if (out.written.contains(QLatin1Char('\\')))
        out.written.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!out.written.contains(QLatin1Char('/'))) {
        out.callPart = out.written;
        out.prefixPart = UsCallAreaPrefix(out.callPart);
        return out;
    }
    const QString s = RemovePortableSuffixes(out.written);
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

    // Of two parts of equal length ("AA7V/VP2V") the known prefix is the designator.
    const bool after =
        head.size() > tail.size() ||
        (head.size() == tail.size() && IsPrefixKey(tables, tail) && !IsPrefixKey(tables, head));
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
    if (after && IsActivityDesignator(designator))
        designator = head;
    out.callPart = call;
    out.prefixPart = designator;
    return out;
}

} // namespace velorin::calldata
