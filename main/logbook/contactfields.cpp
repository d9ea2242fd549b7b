/*
 * Keeps what a contact brought along beyond its MainLog columns in two side tables tied to it by
 * contact id. EnsureContactFieldsTable creates them, and the readers return an empty result for a
 * logbook that lacks them, so reading needs no setup first. Triggers, not the callers, clear the
 * side rows when a contact is deleted.
 */
#include "main/logbook/contactfields.h"

#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velorin {

// Every statement has IF NOT EXISTS, so a repeated call changes nothing. A table comes before its
// index, and MainLog must exist already, since SQLite refuses a trigger on a missing table. The
// first failure ends the run.
bool EnsureContactFieldsTable(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    for (const char *sql :
         {"CREATE TABLE IF NOT EXISTS AdifFields (contact_id INTEGER NOT NULL, name VARCHAR(64) "
          "NOT NULL, value LONGTEXT)",
          "CREATE INDEX IF NOT EXISTS AdifFields_contact ON AdifFields (contact_id)",
          "CREATE TRIGGER IF NOT EXISTS MainLog_AdifFields_delete AFTER DELETE ON MainLog "
          "BEGIN DELETE FROM AdifFields WHERE contact_id = OLD.id; END",
          "CREATE TABLE IF NOT EXISTS TimesWithoutSeconds (contact_id INTEGER NOT NULL, "
          "field VARCHAR(16) NOT NULL)",
          "CREATE INDEX IF NOT EXISTS TimesWithoutSeconds_contact ON TimesWithoutSeconds "
          "(contact_id)",
          "CREATE TRIGGER IF NOT EXISTS MainLog_TimesWithoutSeconds_delete AFTER DELETE ON "
          "MainLog BEGIN DELETE FROM TimesWithoutSeconds WHERE contact_id = OLD.id; END"}) {
        if (!q.exec(QLatin1String(sql))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

QList<ContactField> ReadContactFields(const QSqlDatabase &db, qint64 contactId)
{
    QList<ContactField> out;
    if (!TableExists(db, QStringLiteral("AdifFields")))
        return out;
    QSqlQuery q(db);
    // The rowid order gives back the order of storing, which SQL does not promise without ORDER
    // BY.
    q.prepare(
        QStringLiteral("SELECT name, value FROM AdifFields WHERE contact_id = ? ORDER BY rowid"));
    q.addBindValue(contactId);
    if (q.exec())
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

QHash<qint64, QList<ContactField>> ReadAllContactFields(const QSqlDatabase &db)
{
    QHash<qint64, QList<ContactField>> out;
    if (!TableExists(db, QStringLiteral("AdifFields")))
        return out;
    QSqlQuery q(db);
    // Forward-only spares Qt from caching rows that are read once.
    q.setForwardOnly(true);
    // Contacts may be interleaved: rows for 7, 9, 7 give contact 7 two fields, still in their
    // stored order.
    if (q.exec(QStringLiteral("SELECT contact_id, name, value FROM AdifFields ORDER BY rowid")))
        while (q.next())
            out[q.value(0).toLongLong()].append({q.value(1).toString(), q.value(2).toString()});
    return out;
}

QHash<qint64, TimesWithoutSeconds> ReadAllTimesWithoutSeconds(const QSqlDatabase &db)
{
    QHash<qint64, TimesWithoutSeconds> out;
    if (!TableExists(db, QStringLiteral("TimesWithoutSeconds")))
        return out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT contact_id, field FROM TimesWithoutSeconds")))
        while (q.next()) {
            // The first row of a contact creates its entry with both flags false. Later rows add
            // to it, so a time_start row and a time_end row end up in one entry with both set.
            TimesWithoutSeconds &t = out[q.value(0).toLongLong()];
            const QString field = q.value(1).toString();
            t.start = t.start || field == QLatin1String("time_start");
            t.end = t.end || field == QLatin1String("time_end");
        }
    return out;
}

} // namespace velorin
