/*
 * Rewrites the validator's input in place and then accepts it, so no text is refused.
 */
#include "main/core/widgets/capitalletters.h"

namespace velorin {

QValidator::State CapitalLetters::validate(QString &input, int &) const
{
    for (QChar &c : input)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return Acceptable;
}

} // namespace velorin
