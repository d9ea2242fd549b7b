/*
 * Checks a call in order for emptiness, length and characters, and returns the first problem as
 * text for the operator.
 */
#include "main/core/callsign.h"

namespace velorin {

QString CallProblem(const QString &call)
{
    const QString c = call.trimmed();
    if (c.isEmpty())
        return QStringLiteral("Please enter valid call.");
    // Measured after trimming, so blanks around a 20-character call do no harm.
    if (c.size() > 20)
        return QStringLiteral("The call %1 is longer than 20 characters.").arg(c);
    for (const QChar ch : c) {
        const char16_t u = ch.unicode();
        // Plain ASCII ranges: an accented letter or a blank inside the call is refused.
        const bool ok =
            (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '/';
        if (!ok)
            return QStringLiteral(
                       "The call %1 holds \"%2\": a call has only letters, digits and \"/\".")
                .arg(c, QString(ch));
    }
    return {};
}

} // namespace velorin
