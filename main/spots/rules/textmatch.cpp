#include "main/spots/rules/textmatch.h"

namespace velorin::spots {

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

struct Split
{
    QString a, z;
    qsizetype hash = -1; // 0-based position of the first "#", -1 none
};

Split Cut(const QString &pattern)
{
    Split s;
    s.hash = pattern.indexOf(QLatin1Char('#'));
    if (s.hash >= 0) {
        s.a = pattern.left(s.hash);
        s.z = pattern.mid(s.hash + 1);
    }
    return s;
}

// A, one digit at `digit` (0-based) and Z around it.
bool FitsAround(const QString &text, qsizetype digit, const Split &s)
{
    if (digit < 0 || digit >= text.size() || !IsDigit(text.at(digit)))
        return false;
    if (!s.a.isEmpty() && (digit < s.a.size() || text.mid(digit - s.a.size(), s.a.size()) != s.a))
        return false;
    return s.z.isEmpty() || text.mid(digit + 1, s.z.size()) == s.z;
}

qsizetype FirstDigitFrom(const QString &text, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); ++i)
        if (IsDigit(text.at(i)))
            return i;
    return -1;
}

} // namespace

bool MatchPatternAnywhere(const QString &pattern, const QString &text)
{
    const QString p = pattern.toUpper(), t = text.toUpper();
    const Split s = Cut(p);
    if (s.hash < 0)
        return !t.isEmpty() && t.contains(p);
    if (p.size() == 1)
        return false;
    return FitsAround(t, FirstDigitFrom(t, s.a.size()), s);
}

bool MatchPatternAtStart(const QString &pattern, const QString &text)
{
    const QString p = pattern.toUpper(), t = text.toUpper();
    const Split s = Cut(p);
    if (s.hash < 0)
        return t.startsWith(p);
    if (p.size() == 1)
        return false;
    return FitsAround(t, s.hash, s);
}

bool MatchPatternAtEnd(const QString &pattern, const QString &text)
{
    const QString p = pattern.toUpper(), t = text.toUpper();
    const Split s = Cut(p);
    if (s.hash < 0)
        return !t.isEmpty() && t.contains(p) && t.endsWith(p);
    if (p.size() == 1)
        return false;
    // A, one digit and Z must end the text.
    return t.size() >= p.size() && FitsAround(t, t.size() - s.z.size() - 1, s);
}

bool MatchPatternWhole(const QString &pattern, const QString &text)
{
    const QString p = pattern.toUpper(), t = text.toUpper();
    const Split s = Cut(p);
    if (s.hash < 0)
        return t == p;
    if (p.size() == 1 || t.size() != p.size())
        return false;
    return FitsAround(t, s.hash, s);
}

bool MatchRuleText(const QString &value, const QString &field)
{
    const bool starts = value.startsWith(QLatin1Char('*'));
    const bool ends = value.endsWith(QLatin1Char('*'));
    if (starts && ends) {
        if (value.size() == 1)
            return true;
        return MatchPatternAnywhere(value.mid(1, value.size() - 2), field);
    }
    if (starts)
        return MatchPatternAtEnd(value.mid(1), field);
    if (ends)
        return MatchPatternAtStart(value.chopped(1), field);
    return MatchPatternWhole(value, field);
}

double LeadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool point = false;
    while (i < text.size() && (IsDigit(text.at(i)) || (!point && text.at(i) == QLatin1Char('.')))) {
        point = point || text.at(i) == QLatin1Char('.');
        ++i;
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace velorin::spots
