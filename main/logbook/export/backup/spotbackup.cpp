/*
 * Zips the single file SpotList.db into the given archive and turns the outcome into a text for
 * the operator, with an empty string for success.
 */
#include "main/logbook/export/backup/spotbackup.h"

#include "main/core/zipbackup.h"

#include <QFileInfo>

namespace velorin {

QString ZipSpotDatabase(const QString &databasesFolder, const QString &archivePath)
{
    // Tested before writing, so a missing target folder gets its own message and not the general
    // one.
    if (!QFileInfo(QFileInfo(archivePath).absolutePath()).isDir())
        return QStringLiteral("The folder ") + QFileInfo(archivePath).absolutePath() +
               QStringLiteral(" does not exist. The spot data was not backed up.");
    const QList<BackupItem> items{
        {QStringLiteral("Compressing Spotlist database"), QStringLiteral("SpotList.db"), true}};
    const BackupResult r = WriteBackupArchive(archivePath, databasesFolder, items);
    if (r.ok())
        return {};
    return QStringLiteral("The spot data backup ") + archivePath +
           QStringLiteral(" could not be written: ") + r.error +
           QStringLiteral(". An earlier backup there was left as it was.");
}

} // namespace velorin
