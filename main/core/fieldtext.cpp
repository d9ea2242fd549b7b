#include "main/core/fieldtext.h"

#include <algorithm>

namespace velorin {

bool HasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const QChar::Category k = c.category();
        return k == QChar::Other_Control || k == QChar::Separator_Line ||
               k == QChar::Separator_Paragraph;
    });
}

bool HasFormatCharacter(const QString &text)
{
    // By code point: the tag characters (U+E0001..) and the musical format
    // characters (U+1D173..) lie outside the first plane, as two UTF-16
    // units neither of which is a format character itself.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        char32_t c = unit.unicode();
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(unit, text.at(++i));
        else if (unit.isSurrogate())
            return true; // an unpaired half is no character: it shows as nothing
        if (QChar::category(c) == QChar::Other_Format)
            return true;
    }
    return false;
}

bool HasMemoControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c != QLatin1Char('\r') && c != QLatin1Char('\n') && HasControlCharacter(QString(c));
    });
}

bool IsFitFieldText(const QString &text, FieldLines lines)
{
    const bool control =
        lines == FieldLines::Memo ? HasMemoControlCharacter(text) : HasControlCharacter(text);
    return !control && !HasFormatCharacter(text);
}

QString CutToLength(const QString &text, qsizetype length)
{
    if (length <= 0 || text.size() <= length)
        return text;
    if (text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate())
        --length;
    return text.left(length);
}

} // namespace velorin
