/*
 * Turns characters, prosign codes and macros into strings of dots, dashes, spaces and "|", which
 * MorseEngine keys element by element. characterPattern() serves plain text and escapePattern()
 * the codes of an escape; both look letters and digits up through morsePattern(). An unknown
 * character or code becomes "|", a word space, while an empty pattern keys nothing. The table has
 * no lower-case letters, so text must be in upper case before it gets to characterPattern().
 */
#include "rigserver/keying/morsecode.h"

namespace tavrix::keying {

const QStringList &morseTable()
{
    static const QStringList table = [] {
        QStringList t(51);
        const char *digits[] = {"-----", ".----", "..---", "...--", "....-",
                                ".....", "-....", "--...", "---..", "----."};
        for (int i = 0; i < 10; ++i)
            t[1 + i] = QLatin1String(digits[i]);
        const char *letters[] = {".-",   "-...", "-.-.", "-..",  ".",    "..-.", "--.",
                                 "....", "..",   ".---", "-.-",  ".-..", "--",   "-.",
                                 "---",  ".--.", "--.-", ".-.",  "...",  "-",    "..-",
                                 "...-", ".--",  "-..-", "-.--", "--.."};
        for (int i = 0; i < 26; ++i)
            t[18 + i] = QLatin1String(letters[i]);
        return t;
    }();
    return table;
}

QString morsePattern(QChar c)
{
    const int index = c.unicode() - 47;
    // Index 0 is "/" and index 50 is "a", the two ends of the table; both entries are empty, so
    // those characters count as having no pattern here.
    if (index < 0 || index > 50)
        return {};
    return morseTable().at(index);
}

int wpmForInterval(int intervalMs)
{
    if (intervalMs <= 0)
        return 0;
    // Integer division: 33 ms gives 36, 400 ms gives 3 and is raised to 5, 10 ms gives 120 and is
    // lowered to 99.
    return qBound(5, 1200 / intervalMs, 99);
}

QString characterPattern(QChar c)
{
    switch (c.unicode()) {
    case '@':
        return QStringLiteral(".-.-.");
    case '[':
        return QStringLiteral("...-.-");
    case ']':
        return QStringLiteral(".-...");
    case '+':
        return QStringLiteral(".-.-");
    case '-':
    case '_':
        return QStringLiteral("-...-");
    case '#':
        return QStringLiteral("-.--.");
    case '.':
        return QStringLiteral(".-.-.-");
    case '?':
        return QStringLiteral("..--..");
    case ',':
        return QStringLiteral("--..--");
    case '/':
        return QStringLiteral("-..-.");
    default:
        break;
    }
    const QString p = morsePattern(c);
    return p.isEmpty() ? QStringLiteral("|") : p;
}

namespace {

// A call sign letter by letter, each after a letter gap.
QString callPattern(const QString &call)
{
    QString out;
    for (const QChar ch : call) {
        const QChar c = ch.toUpper();
        // Handled ahead of the table, whose entry for "/" is empty and would leave a bare gap in
        // the call.
        if (c == QLatin1Char('/')) {
            out += QStringLiteral("|-..-.");
            continue;
        }
        if (c.unicode() < 47 || c.unicode() > 97)
            continue;
        out += QLatin1Char('|') + morsePattern(c);
    }
    return out;
}

// As a number reads it: a digit of another script counts as no digit.
int digitValue(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

} // namespace

QString escapePattern(QChar code, const MorseMacros &macros, int &ptt, bool &keepEscape)
{
    keepEscape = false;
    // The blanks inside the two-letter patterns are silent elements to the engine, which keep the
    // letters apart.
    switch (code.toUpper().unicode()) {
    case 'A':
        return QStringLiteral(".-.-.");
    case 'Z':
        return QStringLiteral(".-...");
    case 'B':
        return QStringLiteral("-... -.-");
    case 'C':
        return QStringLiteral("-.-. .-..");
    case 'E':
        return QStringLiteral(". .");
    case 'K':
        return QStringLiteral("-.--.");
    case 'S':
        return QStringLiteral("...-.-");
    case 'T':
        ptt = 1;
        return {};
    case 'R':
        ptt = 0;
        return {};
    case '*':
        return callPattern(macros.myCall);
    case 'X':
        return callPattern(QString(macros.dxCall).remove(QLatin1Char(' ')));
    case '%': {
        QString out;
        for (const QChar c : macros.serialNumber) {
            const int v = digitValue(c);
            // "001" with zeros as "T" becomes "- - .---- "; without it the zeros are five dashes.
            // A character that is no digit has the value 0 and is sent like a zero.
            out += (v == 0 && macros.send0AsT) ? QStringLiteral("-") : morsePattern(QChar('0' + v));
            out += QLatin1Char(' ');
        }
        return out;
    }
    case ' ':
        // The escape stays on over the blank, so in "' B" the "B" is still read as a code.
        keepEscape = true;
        return QStringLiteral("|");
    default:
        return QStringLiteral("|");
    }
}

QString serialNumberText(const MorseMacros &macros)
{
    QString out;
    // Unlike the keyed form, a character that is no digit passes through unchanged while zeros are
    // not sent as "T".
    for (const QChar c : macros.serialNumber)
        out += (digitValue(c) == 0 && macros.send0AsT) ? QLatin1Char('T') : c;
    return out;
}

} // namespace tavrix::keying
