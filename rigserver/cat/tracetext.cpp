/*
 * Writes each character as its Latin-1 code for the log; one above U+00FF appears as 3F, a
 * question mark.
 */
#include "rigserver/cat/tracetext.h"

namespace tavrix {

QString formatHexBytes(const QString &text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (QChar ch : text) {
        const int code = ch.unicode() <= 0xFF ? ch.unicode() : '?';
        out += QStringLiteral("%1|").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out.trimmed();
}

} // namespace tavrix
