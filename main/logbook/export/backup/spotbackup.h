#pragma once

#include <QString>

namespace velorin {

// The archive every spot backup writes.
inline QString SpotArchiveName()
{
    return QStringLiteral("Spotlist.ZIP");
}

// Zips the spot database (SpotList.db of `databasesFolder`) into the
// archive; the archive is written beside its place and put there only
// when complete, so a failure leaves an earlier backup as it was. Empty on
// success, otherwise the operator's message.
QString ZipSpotDatabase(const QString &databasesFolder, const QString &archivePath);

} // namespace velorin
