/*
 * Shortens a path for display by cutting out its middle.
 */
#include "main/core/shortenedpath.h"

namespace velorin {

QString ShortenedPath(const QString &path)
{
    const QChar sep = path.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    if (path.count(sep) <= 2)
        return path;
    // Searching from index 3 skips a drive's separator: "C:\Logs\a\fd.adi" gives 7 and 9, hence
    // "C:\Logs\...\fd.adi".
    const qsizetype first = path.indexOf(sep, 3);
    const qsizetype last = path.lastIndexOf(sep);
    if (first < 0 || first >= last)
        return path;
    return path.left(first + 1) + QStringLiteral("...") + path.mid(last);
}

} // namespace velorin
