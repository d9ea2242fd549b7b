#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <zip.h>

namespace velorin::testing {

// The names inside a ZIP archive, sorted; empty when it does not open.
inline QStringList ArchiveEntries(const QString &path)
{
    QStringList names;
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!za)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        names << QString::fromUtf8(zip_get_name(za, i, 0));
    zip_close(za);
    names.sort();
    return names;
}

// A small SQLite database: the backup copies databases through SQLite.
inline void MakeDatabase(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        db.setDatabaseName(path);
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (x)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(path);
}

} // namespace velorin::testing
