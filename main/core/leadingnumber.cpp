#include "main/core/leadingnumber.h"

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// Walks the text, skipping blanks wherever the rules allow them.
class Cursor
{
public:
    Cursor(QStringView text, LeadingNumberRules::Blanks blanks) : m_text(text), m_blanks(blanks)
    {
        if (blanks == LeadingNumberRules::Blanks::Spaces) {
            while (m_at < m_text.size() && m_text[m_at] == QLatin1Char(' '))
                ++m_at;
        } else if (blanks != LeadingNumberRules::Blanks::None) {
            skipBlanks();
        }
    }

    bool atEnd() const { return m_at >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_at]; }

    void advance()
    {
        ++m_at;
        if (m_blanks == LeadingNumberRules::Blanks::Inside)
            skipBlanks();
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }

    QStringView m_text;
    LeadingNumberRules::Blanks m_blanks;
    qsizetype m_at = 0;
};

bool IsExponentLetter(QChar c, const LeadingNumberRules &rules)
{
    const char16_t u = c.toLower().unicode();
    return u == u'e' || (u == u'd' && rules.blanks == LeadingNumberRules::Blanks::Inside);
}

} // namespace

QString LeadingNumberRun(const QString &text, LeadingNumberRules rules)
{
    Cursor c(text, rules.blanks);
    QString run;
    if (rules.sign && IsSign(c.peek())) {
        run += c.peek();
        c.advance();
    }
    bool digits = false;
    bool point = false;
    while (IsAsciiDigit(c.peek()) || (!point && c.peek() == QLatin1Char('.'))) {
        digits = digits || c.peek() != QLatin1Char('.');
        point = point || c.peek() == QLatin1Char('.');
        run += c.peek();
        c.advance();
    }
    if (!rules.exponent || !digits || !IsExponentLetter(c.peek(), rules))
        return run;
    // The exponent counts only with digits of its own.
    QString exponent = QStringLiteral("e");
    c.advance();
    if (IsSign(c.peek())) {
        exponent += c.peek();
        c.advance();
    }
    bool exponentDigits = false;
    while (IsAsciiDigit(c.peek())) {
        exponentDigits = true;
        exponent += c.peek();
        c.advance();
    }
    return exponentDigits ? run + exponent : run;
}

double LeadingNumber(const QString &text, LeadingNumberRules rules)
{
    return LeadingNumberIfAny(text, rules).value_or(0.0);
}

std::optional<double> LeadingNumberUnlessOverflow(const QString &text, LeadingNumberRules rules)
{
    const QString run = LeadingNumberRun(text, rules);
    bool ok = false;
    const double value = run.toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    // Too small a number is 0, as no number is.
    if (run.contains(QLatin1String("e-")) || !std::any_of(run.cbegin(), run.cend(), IsAsciiDigit))
        return 0.0;
    return std::nullopt;
}

std::optional<double> LeadingNumberIfAny(const QString &text, LeadingNumberRules rules)
{
    bool ok = false;
    const double value = LeadingNumberRun(text, rules).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace velorin
