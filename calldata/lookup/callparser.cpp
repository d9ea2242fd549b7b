#include "calldata/lookup/callparser.h"

#include "calldata/entity/entitytables.h"

#include <algorithm>

namespace velorin::calldata {

namespace {

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A call typed or spotted is nearly always in upper case already: it is
// kept as it is then.
QString UpperCase(const QString &text)
{
    const bool upper = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 128 && (c.unicode() < 'a' || c.unicode() > 'z');
    });
    return upper ? text : text.toUpper();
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
    // Read as characters: every call passes here.
    const char16_t first = c.at(0).unicode(), second = c.at(1).unicode();
    const char16_t third = c.size() >= 3 ? c.at(2).unicode() : u'\0';
    if (first != u'K' && first != u'W' && first != u'N' && first != u'A')
        return {};
    if (IsDigit(second))
        return {};
    if (first == u'A' && second >= u'L' && second <= u'Z')
        return {}; // AL to AZ
    // "W" and the area digit; the third character is a digit wherever it is asked for.
    const auto area = [third] {
        static const QString areas[] = {
            QStringLiteral("W0"), QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3"),
            QStringLiteral("W4"), QStringLiteral("W5"), QStringLiteral("W6"), QStringLiteral("W7"),
            QStringLiteral("W8"), QStringLiteral("W9")};
        return areas[third - u'0'];
    };
    const auto startsWith = [&](char16_t a, char16_t b, char16_t d) {
        return first == a && second == b && third == d;
    };
    if (startsWith(u'K', u'C', u'4'))
        return c.size() < 5 ? area() : QString();
    if (startsWith(u'K', u'V', u'1') || startsWith(u'K', u'V', u'4') ||
        startsWith(u'K', u'G', u'4'))
        return c.size() > 5 ? area() : QString();
    if (second == u'L' || second == u'H')
        return {};
    // P1 to P5 and V4; P3 is Puerto Rico as much as P4 is.
    if ((second == u'P' && third >= u'1' && third <= u'5') || (second == u'V' && third == u'4'))
        return {};
    if (IsDigit(third))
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
    out.written = UpperCase(callsign);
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
