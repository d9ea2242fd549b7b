/*
 * Looks up a state's county names, preferring the data folder's database over the one beside the
 * program.
 */
#include "main/logwindow/countylist.h"

#include "main/logbook/dbconnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace velorin {

QStringList CountiesOfState(const QString &dataPath, const QString &state)
{
    QStringList out;
    QString path = QDir(dataPath).filePath(QStringLiteral("Databases/uscounty.db"));
    if (!QFileInfo::exists(path))
        path = QCoreApplication::applicationDirPath() + QStringLiteral("/Databases/uscounty.db");
    // NOCASE lets "ca" find rows stored as "CA"; without a matching row the list stays empty.
    ForEachRow(
        path,
        QStringLiteral("SELECT county FROM countylist WHERE st = ? COLLATE NOCASE ORDER BY rowid"),
        {state}, [&](const QSqlQuery &q) { out << q.value(0).toString(); });
    return out;
}

} // namespace velorin
