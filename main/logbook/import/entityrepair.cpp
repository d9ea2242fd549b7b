/*
 * Finds contacts stored under an entity that had ended before they were made, and gives them the
 * entity their call and date resolve to. The band plan yields the ended entities and a DXCC number
 * for each id, the logbook yields the contacts that name one of them too late, the entity source
 * resolves those again, and the changed rows are written back together. Reading and resolving come
 * before the one write, so a failure on the way leaves the logbook as it was. The two readers
 * report failure through the error text alone; an empty list by itself means there was nothing to
 * find.
 */
#include "main/logbook/import/entityrepair.h"

#include "calldata/entity/entitytables.h"
#include "calldata/entity/prefixresolver.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/import/entitysource.h"
#include "main/logbook/import/importtext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace velorin {

namespace {

bool Fail(const QSqlQuery &q, QString *error)
{
    if (error)
        *error = q.lastError().text();
    return false;
}

// A band-plan DXCC column as contacts hold it; 0 for none or one beyond 16 bits.
qint16 StoredDxcc(const QVariant &column)
{
    // Text that is no whole number leaves the flag false and is passed on as no value, so it
    // cannot be taken for a number.
    bool whole = false;
    const int n = column.toInt(&whole);
    return calldata::SixteenBitDxcc(whole ? std::optional<int>(n) : std::nullopt).value_or(0);
}

} // namespace

EntityEnds ReadEntityEnds(const QString &bandPlanPath, ImportEntitySource &entities, QString *error)
{
    EntityEnds out;
    DbConnection c(bandPlanPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return out;
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ID, DXCC, End_Date FROM prefixes"))) {
        Fail(q, error);
        return out;
    }
    while (q.next()) {
        const qint16 id = qint16(q.value(0).toInt());
        const qint16 dxcc = StoredDxcc(q.value(1));
        // Stored before the end date is looked at, so entities still valid have their number here
        // too; ResolveEntityRepairs needs it for the entity a contact moves to.
        out.dxccOfId.insert(id, dxcc);
        qint64 end = 0;
        const QString endText = q.value(2).toString();
        // Text of four characters or fewer, such as an empty field or a bare "1991", is not taken
        // as an end date; "1991-12-31" goes on to the date reader. Either way a row without a
        // readable end counts as not ended.
        if (endText.trimmed().size() <= 4 || !calldata::ReadEntityDate(endText, &end))
            continue;
        EndedEntity e;
        e.id = id;
        e.dxcc = dxcc;
        e.endSeconds = end;
        out.ended << e;
    }
    // The country goes through StoredCountryText because it is later compared for equality with
    // the country column of the contacts.
    for (EndedEntity &e : out.ended) {
        e.country = StoredCountryText(entities.countryFromId(e.id));
        e.continent = entities.continentFromId(e.id);
    }
    return out;
}

QString StoppedText()
{
    return QStringLiteral("stopped before its end");
}

// Selects candidates by country or number in SQL, then compares the dates here, row by row. Rows
// whose start cannot be read are left out, not reported.
QList<ContactPastEntityEnd> ReadContactsPastEntityEnd(const QString &logbookPath,
                                                      const QList<EndedEntity> &ended,
                                                      QString *error, std::stop_token stop)
{
    QList<ContactPastEntityEnd> out;
    if (ended.isEmpty())
        return out;
    // Both tables lead to an index in `ended`. Empty countries and numbers of 0 stay out, or
    // contacts without a country or number would match. For a repeated country or number the later
    // index replaces the earlier one.
    QHash<QString, int> byCountry;
    QHash<qint16, int> byDxcc;
    for (int i = 0; i < ended.size(); ++i) {
        if (!ended[i].country.isEmpty())
            byCountry.insert(ended[i].country, i);
        if (ended[i].dxcc > 0)
            byDxcc.insert(ended[i].dxcc, i);
    }
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return out;
    }
    // One pass over the log: the names and numbers are few, the contacts many.
    QStringList marks;
    // The values are bound by position: countries first, then numbers, as the two IN lists stand
    // in the statement. Two countries and one number give "IN (?,?) OR dxcc IN (?)" with three
    // values.
    QVariantList values;
    for (auto it = byCountry.cbegin(); it != byCountry.cend(); ++it) {
        marks << QStringLiteral("?");
        values << it.key();
    }
    QStringList dxccMarks;
    for (auto it = byDxcc.cbegin(); it != byDxcc.cend(); ++it) {
        dxccMarks << QStringLiteral("?");
        values << it.key();
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    // A list without entries becomes IN (NULL), which matches no row and keeps the statement
    // valid.
    q.prepare(QStringLiteral("SELECT id, call, time_start, country, continent, dxcc FROM MainLog "
                             "WHERE country IN (") +
              (marks.isEmpty() ? QStringLiteral("NULL") : marks.join(QLatin1Char(','))) +
              QStringLiteral(") OR dxcc IN (") +
              (dxccMarks.isEmpty() ? QStringLiteral("NULL") : dxccMarks.join(QLatin1Char(','))) +
              QStringLiteral(")"));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        Fail(q, error);
        return out;
    }
    while (q.next()) {
        // The rows gathered so far are dropped on a stop, so a part of the log cannot pass for the
        // whole.
        if (stop.stop_requested()) {
            if (error)
                *error = StoppedText();
            return {};
        }
        ContactPastEntityEnd r;
        r.rowid = q.value(0).toLongLong();
        r.call = q.value(1).toString();
        r.timeStart = q.value(2).toString();
        r.country = q.value(3).toString();
        r.continent = q.value(4).toString();
        r.dxcc = qint16(q.value(5).toInt());
        // The country decides; the number is asked when the country names no ended entity.
        int index = byCountry.value(r.country, -1);
        if (index < 0)
            index = byDxcc.value(r.dxcc, -1);
        qint64 start = 0;
        // A start equal to the end still belongs to the ended entity: with an end of 100, a start
        // of 100 is passed over and 101 is taken.
        if (index < 0 || r.call.isEmpty() || !calldata::ReadEntityDate(r.timeStart, &start) ||
            start <= ended[index].endSeconds)
            continue;
        r.ended = ended[index];
        out << r;
    }
    return out;
}

QList<EntityRepair> ResolveEntityRepairs(const QList<ContactPastEntityEnd> &contacts,
                                         const QHash<qint16, qint16> &dxccOfId,
                                         ImportEntitySource &entities)
{
    QList<EntityRepair> out;
    entities.clearQuickCheck();
    for (const ContactPastEntityEnd &c : contacts) {
        const qint16 id = entities.entityId(c.call, c.timeStart);
        if (id == 0 || id == c.ended.id)
            continue;
        EntityRepair r;
        r.rowid = c.rowid;
        // Each field is judged by itself and changes only where it still holds the ended entity's
        // value. A contact with the ended country and number but another continent gets a new
        // country and number and keeps its continent.
        r.country = c.country == c.ended.country ? StoredCountryText(entities.countryFromId(id))
                                                 : c.country;
        r.continent = c.continent == c.ended.continent ? entities.continentFromId(id) : c.continent;
        // An id the band plan gave no row for leaves the contact's number as it is.
        r.dxcc = c.dxcc == c.ended.dxcc ? dxccOfId.value(id, c.dxcc) : c.dxcc;
        if (r.country != c.country || r.continent != c.continent || r.dxcc != c.dxcc)
            out << r;
    }
    return out;
}

bool WriteRowsInOneTransaction(const QString &logbookPath, const QString &sql,
                               const QList<QVariantList> &rows, QString *error)
{
    if (rows.isEmpty())
        return true;
    // The query and the database handle are declared after the connection, so they are destroyed
    // before it.
    DbConnection c(logbookPath);
    QSqlDatabase db = c.db();
    QSqlQuery q(db);
    const auto writeAll = [&q, &sql, &rows] {
        if (!q.prepare(sql))
            return false;
        // Stops at the first row that fails. Executing starts the binding positions afresh, so the
        // statement is prepared once and each row binds from its first mark.
        return std::all_of(rows.cbegin(), rows.cend(), [&q](const QVariantList &row) {
            for (const QVariant &v : row)
                q.addBindValue(v);
            return q.exec();
        });
    };
    if (c.isOpen() && db.transaction()) {
        // A failed commit also falls through to the rollback.
        if (writeAll() && db.commit())
            return true;
        db.rollback();
    }
    if (error)
        *error = !c.isOpen()               ? c.errorText()
                 : q.lastError().isValid() ? q.lastError().text()
                                           : db.lastError().text();
    return false;
}

bool WriteEntityRepairs(const QString &logbookPath, const QList<EntityRepair> &repairs,
                        QString *error)
{
    QList<QVariantList> rows;
    // The order follows the question marks of the statement below; the row id comes last, for the
    // WHERE.
    for (const EntityRepair &r : repairs)
        rows << QVariantList{r.country, r.continent, r.dxcc, r.rowid};
    return WriteRowsInOneTransaction(
        logbookPath,
        QStringLiteral("UPDATE MainLog SET country = ?, continent = ?, dxcc = ? WHERE id = ?"),
        rows, error);
}

int RepairEntitiesPastTheirEnd(const QString &logbookPath, const QString &bandPlanPath,
                               ImportEntitySource &entities, QString *error)
{
    // A local text, because failure must be seen even when the caller passes no `error`.
    QString e;
    const EntityEnds ends = ReadEntityEnds(bandPlanPath, entities, &e);
    if (!e.isEmpty()) {
        if (error)
            *error = e;
        return -1;
    }
    const QList<ContactPastEntityEnd> contacts =
        ReadContactsPastEntityEnd(logbookPath, ends.ended, &e);
    if (!e.isEmpty()) {
        if (error)
            *error = e;
        return -1;
    }
    const QList<EntityRepair> repairs = ResolveEntityRepairs(contacts, ends.dxccOfId, entities);
    if (!WriteEntityRepairs(logbookPath, repairs, error))
        return -1;
    // 0 when no contact needed a change.
    return int(repairs.size());
}

} // namespace velorin
