#pragma once

#include <QRegularExpression>
#include <QString>

namespace velorin::testing {

// `source` with what `quiet` matches (comments, literals) turned into
// blanks, its line breaks kept, so the line numbers stay those of the file.
inline QString BlankedSource(const QString &source, const QRegularExpression &quiet)
{
    QString code = source;
    for (auto it = quiet.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i)
            if (code[i] != QLatin1Char('\n'))
                code[i] = QLatin1Char(' ');
    }
    return code;
}

} // namespace velorin::testing
