/*
 * Rebuilds a path part by part, taking the spelling found on disk where the given one does not
 * exist. An exact match wins over a scan of the folder, and once a part matches nothing, the rest
 * is appended as given without another look at the disk.
 */
#include "platform/filecase.h"

#include <QDir>
#include <QFileInfo>

namespace velorin::platform {

QString FindPathAnyCase(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString resolved = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    bool searching = true;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        QString next = part;
        if (searching) {
            const QString exact = resolved.isEmpty() ? part : QDir(resolved).filePath(part);
            if (!QFileInfo::exists(exact)) {
                searching = false;
                const QDir folder(resolved.isEmpty() ? QStringLiteral(".") : resolved);
                const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
                // With "/data/BandPlan.mdb" on disk, "/data/bandplan.mdb" fails the exact test and
                // this scan supplies "BandPlan.mdb". Of several matches, the first listed is
                // taken.
                for (const QString &entry : entries) {
                    if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                        next = entry;
                        searching = true;
                        break;
                    }
                }
            }
        }
        resolved = resolved.isEmpty() ? next : QDir(resolved).filePath(next);
    }
    return resolved;
}

} // namespace velorin::platform
