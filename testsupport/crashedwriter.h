#pragma once

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace velorin::testing {

// Leaves at `crashed` what a writer that died inside a transaction on
// `source` leaves: the database file with some of the transaction's pages
// already in it, and beside it the hot journal ("-journal") that holds the
// committed pages. SQLite rolls such a pair back when it next opens it.
// `source` itself keeps only its committed contents.
inline bool CopyAsCrashedWriter(const QString &source, const QString &crashed)
{
    const QString name = QStringLiteral("crashed-writer");
    const QString journal = QStringLiteral("-journal");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(source);
        if (db.open()) {
            QSqlQuery q(db);
            // A tiny cache makes SQLite write pages before the commit.
            ok = q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) &&
                 q.exec(QStringLiteral("PRAGMA cache_size=10")) && db.transaction() &&
                 q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS crash_filler (b BLOB)")) &&
                 q.exec(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "400) INSERT INTO crash_filler SELECT randomblob(3000) FROM n"));
            ok = ok && QFileInfo(source + journal).size() > 0;
            QFile::remove(crashed);
            QFile::remove(crashed + journal);
            ok = ok && QFile::copy(source, crashed) &&
                 QFile::copy(source + journal, crashed + journal);
            q.finish();
            db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace velorin::testing
