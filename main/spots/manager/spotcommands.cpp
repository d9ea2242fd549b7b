/*
 * Reads and changes spots and folders in the spot list database. Each call opens its own
 * connection from the path, so nothing is shared between calls and no order is required. Most
 * changes go through ChangeOneRow, which binds the values and reports whether a row was hit;
 * failures come back as false, an empty list or no value, with the text in `error` where a caller
 * can pass it.
 */
#include "main/spots/manager/spotcommands.h"

#include "main/logbook/dbconnection.h"
#include "main/spots/manager/managerlogic.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin::spots::manager {

namespace {

// One bound statement on the spot list; true when it changed a row.
bool ChangeOneRow(const QString &path, const QString &sql, const QVariantList &binds,
                  QString *error = nullptr)
{
    DbConnection c(path);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    // Declared after the connection, so the query is destroyed first, as Qt needs before a
    // connection is closed.
    QSqlQuery q(c.db());
    q.prepare(sql);
    // Values are bound by position: their order must be that of the question marks.
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // A statement that ran but matched no row also gives false, with `error` left as it was.
    // SQLite counts matched rows, so keeping a spot already kept still gives true.
    return q.numRowsAffected() > 0;
}

} // namespace

// The row stays in the table under another folder name. "index" is quoted because it is an SQL
// keyword.
bool DeleteSpotToTrash(const QString &spotListPath, const QString &key)
{
    return ChangeOneRow(
        spotListPath,
        QStringLiteral(
            "UPDATE spots SET keep = 0, foldername = 'Deleted Spots' WHERE \"index\" = ?"),
        {key});
}

bool SetSpotKeep(const QString &spotListPath, const QString &key, bool keep)
{
    return ChangeOneRow(spotListPath,
                        QStringLiteral("UPDATE spots SET keep = ? WHERE \"index\" = ?"),
                        {keep ? 1 : 0, key});
}

bool SetSpotPriority(const QString &spotListPath, const QString &key, double priority)
{
    return ChangeOneRow(spotListPath,
                        QStringLiteral("UPDATE spots SET priority = ? WHERE \"index\" = ?"),
                        {priority, key});
}

// The value stays unset unless a row is read, which tells a missing spot from a priority of 0. A
// NULL priority reads as 0.
std::optional<double> SpotPriority(const QString &spotListPath, const QString &key)
{
    std::optional<double> priority;
    ReadFirstRow(spotListPath, QStringLiteral("SELECT priority FROM spots WHERE \"index\" = ?"),
                 {key}, [&](const QSqlQuery &q) { priority = q.value(0).toDouble(); });
    return priority;
}

// Values below 11 pass unchanged, fractions included: 10.5 is kept, while 11 or 100 gives no value
// and the caller writes nothing.
std::optional<double> PriorityFromAnswer(const QString &answer)
{
    const double v = LeadingValue(answer);
    if (v >= 11)
        return std::nullopt;
    return v;
}

bool ClearFolderCount(const QString &spotListPath, const QString &folder)
{
    return ChangeOneRow(spotListPath,
                        QStringLiteral("UPDATE folders SET count = 0 WHERE foldername = ?"),
                        {folder});
}

// An empty list can mean no folders or a failed read; only `error` tells them apart. Any non-zero
// `fresh` counts as true.
QList<FolderRow> ReadFolders(const QString &spotListPath, QString *error)
{
    QList<FolderRow> rows;
    DbConnection c(spotListPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return rows;
    }
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral(
            "SELECT foldername, parent, fresh, count FROM folders ORDER BY rowid"))) {
        if (error)
            *error = q.lastError().text();
        return rows;
    }
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() != 0,
                     q.value(3).toInt()});
    return rows;
}

// Compares in Qt, name by name, and stops at the first match. A list that cannot be opened or read
// also answers false.
bool FolderExists(const QString &spotListPath, const QString &name)
{
    DbConnection c(spotListPath);
    if (!c.isOpen())
        return false;
    // SQLite's NOCASE folds ASCII only: "über" must meet "Über" too.
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT foldername FROM folders")))
        return false;
    while (q.next())
        if (q.value(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The binds go name first, then parent, the reverse of the parameters. The name is not compared
// with the existing folders here; FolderExists() does that.
bool AddFolder(const QString &spotListPath, const QString &parent, const QString &name,
               QString *error)
{
    return ChangeOneRow(
        spotListPath,
        QStringLiteral(
            "INSERT INTO folders (foldername, parent, fresh, count) VALUES (?, ?, 0, 0)"),
        {name, parent}, error);
}

} // namespace velorin::spots::manager
