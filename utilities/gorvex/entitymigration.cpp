/*
 * Moves the PJ entities 85 and 255 to their successors 517 to 520, first in the band plan's
 * tables, then in the logbook's contacts. Each of the two steps checks its file, opens a
 * transaction through Step, sends its statements through Step::run and ends in Step::finish, which
 * commits or rolls back. The first error stays in the Step and turns later statements into no-ops,
 * so leaving a loop early is enough to reach the rollback. The logbook step takes its numbers from
 * NewEntityOfCall, which must agree with kNewEntities.
 */
#include "utilities/gorvex/entitymigration.h"

#include "main/core/contactchanges.h"
#include "main/core/dbconnection.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velorin::gorvex {

namespace {

struct NewEntity
{
    int dxcc;
    const char *prefix;
    const char *country;
    const char *continent;
    const char *cqZone;
    double latitude, longitude;
    QList<const char *> links;
};

const NewEntity kNewEntities[] = {
    {517, "PJ2", "Curacao", "SA", "09", 12.17, -69, {"PJ2"}},
    {518, "PJ7", "Sint Maarten", "NA", "08", 18.07, -63.07, {"PJ7"}},
    {519, "PJ5", "St. Eustatius & Saba", "NA", "08", 17.57, -63.1, {"PJ5", "PJ6"}},
    {520, "PJ4", "Bonaire", "SA", "09", 12.2, -68.25, {"PJ4"}},
};

const QString kSplitDate = QStringLiteral("10/10/2010");

// One database, one transaction: any failure rolls the step back whole.
class Step
{
public:
    // An open or transaction failure is kept as the error rather than thrown, so the caller can go
    // on to run() and finish() without checking first.
    explicit Step(const QString &path) : m_connection(path)
    {
        if (!m_connection.isOpen())
            m_error = m_connection.errorText();
        else if (!m_connection.db().transaction())
            m_error = m_connection.db().lastError().text();
    }
    bool ok() const { return m_error.isEmpty(); }
    QSqlDatabase db() const { return m_connection.db(); }

    // Runs a statement with bound values; false (and the error kept) on failure.
    bool run(QSqlQuery &q, const QString &sql, const QVariantList &values = {})
    {
        // Keeps the first error: after it nothing more is sent to the database.
        if (!ok())
            return false;
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            m_error = q.lastError().text();
        return ok();
    }
    // A failed commit takes the same way out as a failed statement: rollback, then the error with
    // an empty message. A connection that never opened has nothing to roll back.
    StepResult finish(const QString &message)
    {
        if (ok() && !m_connection.db().commit())
            m_error = m_connection.db().lastError().text();
        if (!ok()) {
            if (m_connection.isOpen())
                m_connection.db().rollback();
            return {{}, m_error};
        }
        return {message, {}};
    }

private:
    DbConnection m_connection;
    QString m_error;
};

} // namespace

StepResult UpdateEntityTables(const QString &bandPlanPath)
{
    if (CheckDatabaseFile(bandPlanPath) != DatabaseFileState::Valid)
        return {{}, bandPlanPath + QStringLiteral(" not found or not a database.")};
    Step step(bandPlanPath);
    QSqlQuery q(step.db());
    QList<std::pair<const NewEntity *, qint64>> added;
    for (const NewEntity &e : kNewEntities) {
        if (!step.run(q, QStringLiteral("SELECT 1 FROM prefixes WHERE DXCC = ?"), {e.dxcc}))
            break;
        // Found by its number, an entity from an earlier run is neither inserted again nor put in
        // `added`, so its links are not written twice.
        if (q.next())
            continue;
        if (!step.run(q,
                      QStringLiteral("INSERT INTO prefixes (prefix, master_prefix, Country, "
                                     "Abbreviation, Continent, CQ_Zone, ITU_Zone, Latitude, "
                                     "Longitude, DXCC, Time_Offset, Begin_Date, deleted, use) "
                                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                      {QString::fromLatin1(e.prefix), QString::fromLatin1(e.prefix),
                       QString::fromLatin1(e.country), QStringLiteral("-x"),
                       QString::fromLatin1(e.continent), QString::fromLatin1(e.cqZone),
                       QStringLiteral("11"), e.latitude, e.longitude, e.dxcc, 4, kSplitDate, false,
                       true}))
            break;
        added.append({&e, q.lastInsertId().toLongLong()});
    }
    // The retired entities' own rows: their ids are what their links point at.
    QList<qint64> retiredIds[2];
    // Positions matter: index 0 is entity 85 and index 1 is 255 in `retiredIds` and in the second
    // value of `oldLinks` too.
    const int retired[2] = {85, 255};
    for (int i = 0; i < 2 && step.ok(); ++i) {
        if (!step.run(q, QStringLiteral("SELECT ID FROM prefixes WHERE DXCC = ? ORDER BY ID"),
                      {retired[i]}))
            break;
        while (q.next())
            retiredIds[i] << q.value(0).toLongLong();
        step.run(q,
                 QStringLiteral("UPDATE prefixes SET deleted = 1, End_Date = ?, use = 0 "
                                "WHERE DXCC = ?"),
                 {kSplitDate, retired[i]});
    }
    // Old links go before new ones come, so PJ2, for one, is not left linked to both entity 85's
    // row and that of 517.
    for (const QList<qint64> &ids : retiredIds)
        for (qint64 id : ids)
            step.run(q, QStringLiteral("DELETE FROM plink WHERE plink = ?"), {id});
    for (const auto &[entity, id] : added)
        for (const char *prefix : entity->links)
            step.run(q, QStringLiteral("INSERT INTO plink (prefix, plink) VALUES (?, ?)"),
                     {QString::fromLatin1(prefix), id});
    // Retired links: PJ0-PJ4 and PJ9 were entity 85's, PJ5-PJ8 entity 255's.
    const std::pair<const char *, int> oldLinks[] = {{"PJ0", 0}, {"PJ1", 0}, {"PJ2", 0}, {"PJ3", 0},
                                                     {"PJ4", 0}, {"PJ9", 0}, {"PJ5", 1}, {"PJ6", 1},
                                                     {"PJ7", 1}, {"PJ8", 1}};
    for (const auto &[prefix, owner] : oldLinks) {
        if (retiredIds[owner].isEmpty())
            continue; // no row of that entity to point at
        if (!step.run(q, QStringLiteral("SELECT 1 FROM plinkold WHERE prefix = ?"),
                      {QString::fromLatin1(prefix)}))
            break;
        if (q.next())
            continue;
        // With several rows for a retired entity the one with the lowest ID is used, since the ids
        // were read in ID order.
        step.run(q, QStringLiteral("INSERT INTO plinkold (prefix, plink, Before) VALUES (?,?,?)"),
                 {QString::fromLatin1(prefix), retiredIds[owner].first(), QStringLiteral("2010")});
    }
    // The last lookup may have stopped on a found row; finishing it keeps that SELECT from being
    // still active when the transaction ends.
    q.finish();
    return step.finish(
        QStringLiteral("PJ Entities have been checked and changed where necessary."));
}

// Looks for the pattern anywhere in the call and with its case: "K1ABC/PJ7" gives 518, "pj7" gives
// 0. A call with two patterns takes the first tested, so "PJ4/PJ2A" gives 517.
int NewEntityOfCall(const QString &call)
{
    if (call.contains(QLatin1String("PJ2")))
        return 517;
    if (call.contains(QLatin1String("PJ7")))
        return 518;
    if (call.contains(QLatin1String("PJ5")) || call.contains(QLatin1String("PJ6")))
        return 519;
    if (call.contains(QLatin1String("PJ4")))
        return 520;
    return 0;
}

StepResult UpdateLogbookEntities(const QString &logbookPath)
{
    if (logbookPath.isEmpty() || CheckDatabaseFile(logbookPath) != DatabaseFileState::Valid)
        return {{},
                QStringLiteral("The logbook \"") + logbookPath +
                    QStringLiteral("\" was not found or is not a database.")};
    Step step(logbookPath);
    QSqlQuery q(step.db());
    // Stored times are UTC text; julianday reads both stored forms alike.
    step.run(q, QStringLiteral("SELECT rowid, call FROM MainLog WHERE dxcc IN (85, 255) AND "
                               "julianday(time_start) >= julianday('2010-10-10 00:00:00')"));
    // All rows are read out first because the updates below reuse `q`, which would discard the
    // rest of the result.
    QList<std::pair<qint64, QString>> selected;
    while (step.ok() && q.next())
        selected.append({q.value(0).toLongLong(), q.value(1).toString()});
    // An error also leaves the list empty; only a successful empty search gets this message, and a
    // failed one falls through to the finish() below, which returns the error.
    if (step.ok() && selected.isEmpty())
        return step.finish(
            QStringLiteral("No PJ QSO's requiring changes on or after 10/10/2010 were found."));
    int updated = 0;
    for (const auto &[rowid, call] : selected) {
        const int dxcc = NewEntityOfCall(call);
        // A call such as "PJ9X" names none of the new entities; its contact keeps its old number
        // and is not counted.
        if (dxcc == 0)
            continue;
        // The logbook names 519 "Saba & St. Eustatius".
        const char *country = dxcc == 517   ? "Curacao"
                              : dxcc == 518 ? "Sint Maarten"
                              : dxcc == 519 ? "Saba & St. Eustatius"
                                            : "Bonaire";
        const char *continent = dxcc == 517 || dxcc == 520 ? "SA" : "NA";
        if (!step.run(q,
                      QStringLiteral("UPDATE MainLog SET dxcc = ?, country = ?, continent = ? "
                                     "WHERE rowid = ?"),
                      {dxcc, QString::fromLatin1(country), QString::fromLatin1(continent), rowid}))
            break;
        ++updated;
    }
    q.finish();
    StepResult result =
        step.finish(updated > 0 ? QString::number(updated) +
                                      QStringLiteral(" PJ logbook records have been updated.")
                                : QStringLiteral("No PJ logbook records required updating."));
    // Velorin, closed now, takes the change as one of the log's when it next starts.
    if (updated > 0 && result.error.isEmpty()) {
        // The update is already committed here, so a failed mark only adds a line to the message
        // and the step still counts as done.
        QString error;
        if (!StampContactsChangedOutside(logbookPath, &error))
            result.message +=
                QStringLiteral("\nThe change was not marked for the next backup: ") + error;
    }
    return result;
}

} // namespace velorin::gorvex
