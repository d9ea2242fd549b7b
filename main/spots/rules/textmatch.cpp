/*
 * Takes a rule's text value apart into a placement, an upper-case pattern and the two pieces
 * around its first "#", then tests fields against them. The constructor does all the parsing;
 * matches() upper-cases the field and hands the stored pieces to the matcher its placement
 * selects. With a "#", the matchers end in FitsAround() and differ in the position they offer for
 * the digit.
 */
#include "main/spots/rules/textmatch.h"

namespace velorin::spots {

namespace {

// ASCII digits only; QChar::isDigit() would also accept the decimal digits of other scripts.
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
    // A later "#" stays in z and is compared literally: "#A#" gives an empty a and z = "A#".
    s.hash = pattern.indexOf(QLatin1Char('#'));
    if (s.hash >= 0) {
        s.a = pattern.left(s.hash);
        s.z = pattern.mid(s.hash + 1);
    }
    return s;
}

// A, one digit at `digit` (0-based) and Z around it.
bool FitsAround(const QString &text, qsizetype digit, const QString &a, const QString &z)
{
    // Also turns the -1 of FirstDigitFrom() into a plain mismatch before at() is reached.
    if (digit < 0 || digit >= text.size() || !IsDigit(text.at(digit)))
        return false;
    if (!a.isEmpty() &&
        (digit < a.size() || QStringView(text).mid(digit - a.size(), a.size()) != a))
        return false;
    return z.isEmpty() || QStringView(text).mid(digit + 1, z.size()) == z;
}

qsizetype FirstDigitFrom(const QString &text, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); ++i)
        if (IsDigit(text.at(i)))
            return i;
    return -1;
}

// The four matchers on an upper-case pattern already cut at its "#".
bool Anywhere(const QString &p, const QString &a, const QString &z, qsizetype hash,
              const QString &t)
{
    if (hash < 0)
        return !t.isEmpty() && t.contains(p);
    if (p.size() == 1)
        return false;
    // The search starts at a.size() because an earlier digit leaves no room for A in front of it.
    return FitsAround(t, FirstDigitFrom(t, a.size()), a, z);
}

bool AtStart(const QString &p, const QString &a, const QString &z, qsizetype hash, const QString &t)
{
    if (hash < 0)
        return t.startsWith(p);
    if (p.size() == 1)
        return false;
    // A is exactly `hash` characters long, so a digit at that index puts A at index 0: "AB#*" on
    // "AB7X" tests index 2.
    return FitsAround(t, hash, a, z);
}

// With a "#", the digit is located from the end: "*A#B" on "XA5B" tests index 4 - 1 - 1 = 2.
bool AtEnd(const QString &p, const QString &a, const QString &z, qsizetype hash, const QString &t)
{
    if (hash < 0)
        return !t.isEmpty() && t.contains(p) && t.endsWith(p);
    if (p.size() == 1)
        return false;
    // A, one digit and Z must end the text.
    return t.size() >= p.size() && FitsAround(t, t.size() - z.size() - 1, a, z);
}

bool Whole(const QString &p, const QString &a, const QString &z, qsizetype hash, const QString &t)
{
    if (hash < 0)
        return t == p;
    // Equal lengths leave no characters over once A, the digit and Z fit.
    if (p.size() == 1 || t.size() != p.size())
        return false;
    return FitsAround(t, hash, a, z);
}

} // namespace

RuleTextPattern::RuleTextPattern(const QString &value)
{
    const bool starts = value.startsWith(QLatin1Char('*'));
    const bool ends = value.endsWith(QLatin1Char('*'));
    QString pattern = value;
    if (starts && ends) {
        m_place = value.size() == 1 ? Place::Everything : Place::Anywhere;
        pattern = value.mid(1, value.size() - 2);
    } else if (starts) {
        m_place = Place::AtEnd;
        pattern = value.mid(1);
    } else if (ends) {
        m_place = Place::AtStart;
        pattern = value.chopped(1);
    }
    // Upper-casing comes before the cut because it can change the length ("ß" becomes "SS"), and
    // m_hash must index the stored pattern.
    m_pattern = pattern.toUpper();
    const Split s = Cut(m_pattern);
    m_before = s.a;
    m_after = s.z;
    m_hash = s.hash;
}

bool RuleTextPattern::matches(const QString &field) const
{
    // Upper case text comes back unchanged, without a copy.
    const QString t = field.toUpper();
    switch (m_place) {
    case Place::Everything:
        return true;
    case Place::Anywhere:
        return Anywhere(m_pattern, m_before, m_after, m_hash, t);
    case Place::AtStart:
        return AtStart(m_pattern, m_before, m_after, m_hash, t);
    case Place::AtEnd:
        return AtEnd(m_pattern, m_before, m_after, m_hash, t);
    case Place::Whole:
        return Whole(m_pattern, m_before, m_after, m_hash, t);
    }
    return false;
}

} // namespace velorin::spots
