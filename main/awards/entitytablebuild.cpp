/*
 * Rebuilds the temp70 table of a logbook for one award category, or for a composite of several,
 * and counts the contacts that qualify. BuildAwardEntityTable reads the entities and award links
 * into memory, lets FillSingle or FillComposite turn them into rows, and then replaces the table
 * contents in one transaction. The single form gives a row to each entity, the composite form a
 * row to each contact. A Fill object carries the rows out of both, along with the unresolved modes
 * and bands that the message functions at the end put into words. The band plan must be attached
 * before the entities are read, since their query names the bandplan schema.
 */
#include "main/awards/entitytablebuild.h"

#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <map>

namespace velorin::awards {

namespace {

const QString CrLf = QStringLiteral("\r\n");

struct Entity
{
    QString prefix;
    QString country;
    bool deleted = false;
};

// The first prefixes row of each entity number, in table order.
bool ReadEntities(QSqlDatabase &db, std::map<qint32, Entity> &entities, QString *error)
{
    QSqlQuery q(db);
    // Results are read once from front to back, so the driver need not cache rows already passed.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT DXCC, prefix, Country, deleted FROM bandplan.prefixes "
                               "WHERE DXCC IS NOT NULL ORDER BY rowid"))) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        const qint32 dxcc = q.value(0).toInt();
        if (entities.count(dxcc) == 0)
            entities.emplace(dxcc, Entity{q.value(1).toString(), q.value(2).toString(),
                                          q.value(3).toLongLong() != 0});
    }
    return true;
}

// A chosen contact as the award-link selection returns it.
struct Link
{
    QVariant band;
    QVariant timeStart;
    QString mode;
    // The composite form copies this into the row's confirmed field.
    qint32 awardRef = 0;
    bool sub = false;
    // Comes from AwardLink.F1; when set, FillContact also stores the call as dupeCall.
    bool multi = false;
    bool chk = false;
    QVariant chkDate;
    QVariant subDate;
    qint64 id = 0;
    qint32 dxcc = 0;
    QString call;
};

// Builds the SQL text together with its bound values. Each slot adds one placeholder and one value
// in the same step, so three slots give "IN (?, ?, ?)" and three values. Conditions appended later
// must keep that order, because positional placeholders are matched by position. The slot list
// must not be empty.
SqlText LinkSelection(const QList<qint32> &slotList, bool composite, bool qrp,
                      const LogScope &scope)
{
    SqlText t;
    t << QStringLiteral(
        "SELECT MainLog.band, MainLog.time_start, MainLog.mode, AwardLink.AwardRef, AwardLink.Sub, "
        "AwardLink.F1, AwardLink.Chk, AwardLink.ChkDate, AwardLink.SubDate, MainLog.id, "
        "MainLog.dxcc, MainLog.call FROM MainLog, AwardLink WHERE AwardLink.CallLink = MainLog.id "
        "AND AwardLink.CallLink > 0 AND AwardLink.AwardRef IN (");
    QStringList marks;
    for (qint32 s : slotList) {
        marks << QStringLiteral("?");
        t.values << s;
    }
    t << marks.join(QStringLiteral(", ")) << QStringLiteral(")");
    if (composite)
        t << QStringLiteral(" AND COALESCE(AwardLink.Sub, 0) = 0");
    if (qrp)
        t << QrpCondition({QStringLiteral("MainLog.")});
    t << LinkLogCondition(scope);
    // Both fillers depend on this order: FillSingle takes the first link it meets for an entity,
    // and FillComposite skips repeated ids only when they are adjacent.
    t << QStringLiteral(" ORDER BY MainLog.id, AwardLink.rowid");
    return t;
}

// Columns are fetched by position, so the numbers here must change together with the select list
// in LinkSelection. A NULL flag converts to 0 and reads as false. Band and dates stay QVariant,
// leaving their interpretation to the helpers called while filling.
bool ReadLinks(QSqlDatabase &db, const SqlText &selection, QList<Link> &links, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!selection.prepare(q) || !q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        Link l;
        l.band = q.value(0);
        l.timeStart = q.value(1);
        l.mode = q.value(2).toString();
        l.awardRef = q.value(3).toInt();
        l.sub = q.value(4).toLongLong() != 0;
        l.multi = q.value(5).toLongLong() != 0;
        l.chk = q.value(6).toLongLong() != 0;
        l.chkDate = q.value(7);
        l.subDate = q.value(8);
        l.id = q.value(9).toLongLong();
        l.dxcc = q.value(10).toInt();
        l.call = q.value(11).toString();
        links.append(l);
    }
    return true;
}

// The entities that have links in the slot within the scope, whatever
// the category's extra tests.
bool LinkedEntities(QSqlDatabase &db, qint32 slot, const LogScope &scope, QSet<qint32> &out,
                    QString *error)
{
    SqlText t;
    t.bind(QStringLiteral("SELECT DISTINCT MainLog.dxcc FROM MainLog, AwardLink WHERE "
                          "AwardLink.CallLink = MainLog.id AND AwardLink.CallLink > 0 AND "
                          "AwardLink.AwardRef = ?"),
           slot);
    t << LinkLogCondition(scope);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!t.prepare(q) || !q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        out.insert(q.value(0).toInt());
    return true;
}

// Sets only what both forms share. Work date, mode and band are left to the callers, which derive
// them differently.
void FillContact(EntityRow &row, const Link &link)
{
    row.callLink = link.id;
    row.call = link.call;
    row.sub = link.sub;
    row.subDate = AwardMarkDate(link.subDate);
    row.chk = link.chk;
    row.chkDate = AwardMarkDate(link.chkDate);
    row.multiQso = link.multi;
    row.dupeCall = link.multi ? link.call : QString();
}

// An entity number absent from the map still yields a row, holding just the number and a callLink
// of 0. That 0 marks a row without a contact until FillContact replaces it.
EntityRow EntityColumns(qint32 dxcc, const std::map<qint32, Entity> &entities)
{
    EntityRow row;
    row.dxcc = dxcc;
    row.callLink = 0;
    const auto it = entities.find(dxcc);
    if (it != entities.end()) {
        row.prefix = it->second.prefix;
        row.country = it->second.country;
        row.deleted = it->second.deleted;
    }
    return row;
}

// Collects output in memory so that temp70 is untouched until filling has succeeded. Only
// FillSingle writes the unresolved marks and the shown set.
struct Fill
{
    QVector<EntityRow> rows;
    QStringList unresolvedModes;
    bool unresolvedBand = false;
    QSet<qint32> shown;
};

// Returns false in two cases that the caller tells apart by the error text: a failed count sets
// it, while a progress callback that returns false leaves it alone.
bool FillSingle(QSqlDatabase &db, const EntityBuildRequest &r, const CategoryRule &rule,
                const ModeAwards &modes, const std::map<qint32, Entity> &entities,
                const QList<Link> &links, Fill &fill, const Progress &progress, QString *error)
{
    QHash<qint32, qint32> counts;
    if (r.withCounts) {
        bool ok = false;
        counts = CountEntityQsos(db, rule, modes, r.context, &ok);
        if (!ok) {
            *error = QStringLiteral("the qualifying contacts could not be counted");
            return false;
        }
    }
    // Rows come in contact order, so the lowest contact id of an entity wins.
    QHash<qint32, const Link *> first;
    // The stored pointers refer into links, which must stay unchanged while this map is in use.
    for (const Link &l : links)
        if (!first.contains(l.dxcc))
            first.insert(l.dxcc, &l);
    const qsizetype n = qsizetype(entities.size());
    qsizetype i = 0;
    // The map is sorted by key, so rows are appended in ascending entity number. Progress runs
    // from 1/n to 1; with four entities it reports 0.25, 0.5, 0.75 and 1.
    for (const auto &[dxcc, entity] : entities) {
        if (progress && !progress(double(++i) / double(n)))
            return false;
        EntityRow row = EntityColumns(dxcc, entities);
        // An entity without qualifying contacts, or a build without counts, gives 0 here.
        const qint32 count = counts.value(dxcc);
        row.confirmed = count;
        const Link *link = first.value(dxcc);
        QString mode;
        if (link) {
            mode = modes.awardName(link->mode);
            if (mode.isEmpty())
                NoteUnresolvedMode(fill.unresolvedModes, link->mode);
        }
        // Outside the worked view a link alone is not enough. An entity with a link but a count of
        // 0 keeps its bare row and stays out of shown, so it later lands in hiddenEntities; in the
        // worked view the same link would be displayed.
        if (link && !mode.isEmpty() && (r.context.view.worked || count > 0)) {
            FillContact(row, *link);
            row.wrkDate = StoredDateTime(AwardWorkDate(ReadStoredDateTime(link->timeStart)));
            row.mode = mode;
            const qint32 band = AwardBandNumber(link->band);
            row.band = band;
            // Band 0 means the band could not be resolved; the row is still kept and the flag
            // leads to one warning for the whole build.
            if (band == 0)
                fill.unresolvedBand = true;
            fill.shown.insert(dxcc);
        }
        fill.rows.append(row);
    }
    return true;
}

// Makes one row per contact, however many of the chosen awards it is linked to. Links with ids 5,
// 5, 8 give two rows, the first built from the earlier link of contact 5. A false return can only
// mean that the progress callback stopped the work.
bool FillComposite(const ModeAwards &modes, const std::map<qint32, Entity> &entities,
                   const QList<Link> &links, Fill &fill, const Progress &progress)
{
    qint64 previous = 0;
    const qsizetype n = links.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (progress && !progress(double(i + 1) / double(n)))
            return false;
        const Link &l = links.at(i);
        if (l.id <= 0 || l.id == previous)
            continue;
        previous = l.id;
        EntityRow row = EntityColumns(l.dxcc, entities);
        // Holds the award reference of the link used, not a count as in FillSingle.
        row.confirmed = l.awardRef;
        const QString mode = modes.awardName(l.mode);
        // A contact whose mode has no award name still gets a row, but with entity columns and
        // award reference only.
        if (!mode.isEmpty()) {
            FillContact(row, l);
            row.wrkDate = StoredDateTime(ReadStoredDateTime(l.timeStart));
            row.mode = mode;
            row.band = BandLeadingNumber(l.band);
        }
        fill.rows.append(row);
    }
    return true;
}

} // namespace

// Returns qualifying contacts per entity number; entities with none are absent from the hash. On
// failure the hash is empty, the error goes to the trace, and ok, which may be null, tells this
// apart from a log without matches.
QHash<qint32, qint32> CountEntityQsos(QSqlDatabase &db, const CategoryRule &rule,
                                      const ModeAwards &modes, const AwardContext &context,
                                      bool *ok)
{
    SqlText t;
    // One pass over the log beats an index walk that visits most rows anyway.
    t << QStringLiteral("SELECT dxcc, COUNT(*) FROM MainLog NOT INDEXED WHERE dxcc IS NOT NULL");
    // The fixed WHERE test above lets each condition that applies be appended in turn; GROUP BY
    // has to come after the last of them.
    t << ContactLogCondition(context.scope, QStringLiteral("log_name"));
    t << CategoryCondition(rule, modes);
    if (!context.view.worked)
        t << ConfirmedCondition();
    if (rule.millennium)
        t << MillenniumCondition();
    if (rule.qrp)
        t << QrpCondition();
    t << QStringLiteral(" GROUP BY dxcc");
    QHash<qint32, qint32> counts;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool fine = t.prepare(q) && q.exec();
    if (fine)
        while (q.next())
            counts.insert(q.value(0).toInt(), q.value(1).toInt());
    else
        DebugTrace(QStringLiteral("CountEntityQsos: ") + q.lastError().text());
    if (ok)
        *ok = fine;
    return counts;
}

EntityBuildResult BuildAwardEntityTable(const EntityBuildRequest &r, const Progress &progress)
{
    EntityBuildResult result;
    const AwardContext &c = r.context;
    QList<qint32> slotList;
    if (r.composite) {
        slotList = CompositeSlots(r.activeAwards, c.view);
        // Leaves before the logbook is opened, so an earlier table stays as it was. Callers must
        // check nothingChosen, because no error text is set.
        if (slotList.isEmpty()) {
            result.nothingChosen = true;
            return result;
        }
    } else {
        slotList = {AwardSlot(r.itemData, c.view)};
    }
    const CategoryRule rule = RuleForCaption(CategoryCaption(r.itemData));
    bool modesOk = false;
    const ModeAwards modes = ModeAwards::read(c.bandPlanPath, &modesOk);
    if (!modesOk) {
        result.error = QStringLiteral("The mode table of ") + c.bandPlanPath +
                       QStringLiteral(" cannot be read.");
        return result;
    }
    DbConnection conn(c.logbookPath);
    QSqlDatabase db = conn.db();
    if (!conn.isOpen()) {
        result.error = conn.errorText();
        return result;
    }
    std::map<qint32, Entity> entities;
    QList<Link> links;
    QSet<qint32> linked;
    // The QRP test on the links belongs to the single QRP category alone.
    const bool qrpLinks = !r.composite && r.itemData == 7017;
    // The chain stops at the first failure, whose step has filled in the error. The linked
    // entities are needed for the single form alone, where slotList holds exactly one slot.
    if (!EnsureAwardEntityTable(db, &result.error) ||
        !AttachBandPlan(db, c.bandPlanPath, &result.error) ||
        !ReadEntities(db, entities, &result.error) ||
        !ReadLinks(db, LinkSelection(slotList, r.composite, qrpLinks, c.scope), links,
                   &result.error) ||
        (!r.composite && !LinkedEntities(db, slotList.first(), c.scope, linked, &result.error)))
        return result;
    Fill fill;
    // Deleting the old rows and inserting the new ones succeed or fail together, so a failed or
    // cancelled build leaves the previous contents in place.
    if (!db.transaction()) {
        result.error = db.lastError().text();
        return result;
    }
    bool fine = r.composite ? FillComposite(modes, entities, links, fill, progress)
                            : FillSingle(db, r, rule, modes, entities, links, fill, progress,
                                         &result.error);
    QSqlQuery q(db);
    // Short-circuiting keeps the DELETE from running when filling was stopped.
    fine = fine && q.exec(QStringLiteral("DELETE FROM temp70")) &&
           InsertEntityRows(db, fill.rows, &result.error) && db.commit();
    if (!fine) {
        if (result.error.isEmpty())
            result.error = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
        db.rollback();
        // A stop through progress leaves no error in the result, the query or the database, so an
        // empty text at this point is read as a cancellation. Without a callback it is never
        // reported as one.
        result.cancelled = progress && result.error.isEmpty();
        if (result.cancelled)
            result.error.clear();
        DebugTrace(QStringLiteral("BuildAwardEntityTable: ") + result.error);
        return result;
    }
    result.ok = true;
    result.state.valid = true;
    result.state.slot = r.composite ? AwardSlot(CompositeItemData, c.view) : slotList.first();
    result.state.composite = r.composite;
    result.state.scope = c.scope;
    // Entities linked in this slot but displayed without a contact: linked {1, 6, 100} with shown
    // {1, 100} leaves {6}.
    if (!r.composite)
        result.state.hiddenEntities = linked - fill.shown;
    result.unresolvedModes = r.composite ? QStringList() : fill.unresolvedModes;
    result.unresolvedBand = fill.unresolvedBand;
    // Rows are read back from the committed table rather than taken from fill.rows.
    result.rows = ReadEntityRows(db, false);
    return result;
}

// Empties the table, creating it first if needed. A message already in error is kept, so callers
// should pass an empty string; the query's or connection's text is used only when nothing more
// specific was written.
bool ClearAwardEntityTable(const QString &logbookPath, QString *error)
{
    DbConnection c(logbookPath);
    QSqlDatabase db = c.db();
    QSqlQuery q(db);
    if (c.isOpen() && EnsureAwardEntityTable(db, error) &&
        q.exec(QStringLiteral("DELETE FROM temp70")))
        return true;
    if (error && error->isEmpty())
        *error = c.isOpen() ? q.lastError().text() : c.errorText();
    return false;
}

// The closing bracket is part of both scope texts, giving for instance "DXCC Award: Mixed (Current
// Log)".
QString AwardWindowCaption(const QString &categoryCaption, bool allLogs)
{
    return QStringLiteral("DXCC Award: ") + categoryCaption + QStringLiteral(" (") +
           (allLogs ? QStringLiteral("ALL LOGS)") : QStringLiteral("Current Log)"));
}

// Modes are listed in the order given, so ABC and XYZ appear as "(ABC, XYZ)".
QString UnresolvedModesMessage(const QStringList &modes)
{
    return QStringLiteral("At least one unresolved mode was found ") + QLatin1Char('(') +
           modes.join(QStringLiteral(", ")) + QLatin1Char(')') + CrLf +
           QStringLiteral(" so some QSO's are not included.") + CrLf + CrLf +
           QStringLiteral("Check for logged modes not set up with award name in") + CrLf +
           QStringLiteral("File, Settings, Station, Modes.");
}

QString UnresolvedBandMessage()
{
    return QStringLiteral("At least one unresolved band was found,") +
           QStringLiteral(" creating empty band fields.") + CrLf + CrLf +
           QStringLiteral("Click the Band Header twice to move the associated QSO's") + CrLf +
           QStringLiteral("to the top of the list and look for non-standard logged bands") + CrLf +
           QStringLiteral("(such as SAT).");
}

} // namespace velorin::awards
