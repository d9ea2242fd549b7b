/*
 * Loads the notify rules of one profile into a table that rule passes read by row and column, and
 * brings the spot database to the layout this loading expects. ResponseLayout() is the shared
 * base: the migration builds the response table from it and the loader selects its columns in the
 * same order, so column numbers hold whatever the file looked like before. MigrateRuleTables()
 * therefore has to succeed on an older database before LoadActiveRules() can count on its columns.
 * The condition for open spots is kept in one place for the index and for the queries meant to use
 * it.
 */
#include "main/spots/rules/rulerecord.h"

#include "main/core/conversions.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/spotlisttransaction.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace velorin::spots {

// Stored flags come in several shapes, so what is no Bool is judged by its text: "-1" and " Yes "
// are true, while "0", "0.0", an empty text and any other word are false.
bool RuleCellTrue(const QVariant &v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString().trimmed().toLower();
    bool ok = false;
    const double n = s.toDouble(&ok);
    // "nan" and "inf" parse, but are no stored True.
    if (ok)
        return std::isfinite(n) && n != 0;
    return s == QLatin1String("true") || s == QLatin1String("yes");
}

// Text that is no finite number gives 0, so a caller can't tell it from a stored 0. A Bool gives 0
// as well, since its text is "true" or "false"; flags belong in RuleCellTrue().
qint64 RuleCellNumber(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? RoundedInt64(d) : 0;
}

// The order is part of the contract: a column's place, counted from 1, is its index in a loaded
// row. Expansion4 is the 61st (5 + 22 + 14 + 20), so a column put in before it would shift it and
// all that follow. The list is built once, at the first call, and C++ makes that safe between
// threads.
const QVector<RuleColumn> &ResponseLayout()
{
    static const QVector<RuleColumn> layout = [] {
        QVector<RuleColumn> c = {{"ID1", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                                 {"RuleName", "VARCHAR(100)"},
                                 {"RuleUsed", "BOOLEAN"},
                                 {"RuleNumber", "INTEGER"},
                                 {"AndOr", "BOOLEAN"}};
        static const char *const conditions[] = {
            "Condition0", "Used0", "Condition1",  "Used1", "Condition2", "Used2",
            "Condition3", "Used3", "Condition4",  "Used4", "Condition5", "Used5",
            "Condition6", "Used6", "Condition7",  "Used7", "Condition8", "Used8",
            "Condition9", "Used9", "Condition10", "Used10"};
        // The names alternate, so an even index is a condition's text and an odd one its flag: 0
        // is Condition0, 1 is Used0. The bound 22 has to match the length of the array.
        for (int i = 0; i < 22; ++i)
            c.append(RuleColumn{conditions[i], i % 2 ? "BOOLEAN" : "VARCHAR(255)"});
        static const char *const actions[] = {
            "Action0", "Action1", "Action2", "Action3",  "Action4",  "Action5",  "Action6",
            "Action7", "Action8", "Action9", "Action10", "Action11", "Action12", "Action13"};
        for (const char *a : actions)
            c.append(RuleColumn{a, "BOOLEAN"});
        const RuleColumn tail[] = {{"priority", "INTEGER"},
                                   {"ColorNumber", "INTEGER"},
                                   {"AnnounceTone", "BOOLEAN"},
                                   {"ForeColorNumber", "INTEGER"},
                                   {"PinStyle", "INTEGER"},
                                   {"Expansion0", "VARCHAR(255)"},
                                   {"AnnounceCall", "BOOLEAN"},
                                   {"AnnounceFrequency", "BOOLEAN"},
                                   {"AnnounceBand", "BOOLEAN"},
                                   {"AnnounceType", "INTEGER"},
                                   {"Age", "INTEGER"},
                                   {"Expansion6", "VARCHAR(255)"},
                                   {"MoveFolder", "VARCHAR(50)"},
                                   {"CopyFolder", "VARCHAR(50)"},
                                   {"spotforwardtype", "INTEGER"},
                                   {"WorkedKey", "VARCHAR(100)"},
                                   {"Expansion1", "VARCHAR(255)"},
                                   {"Expansion2", "VARCHAR(255)"},
                                   {"Expansion3", "VARCHAR(255)"},
                                   {"Expansion4", "VARCHAR(50)"},
                                   {"Expansion5", "VARCHAR(255)"},
                                   {"AudioFile", "VARCHAR(100)"},
                                   {"Condition11", "VARCHAR(50)"},
                                   {"Used11", "BOOLEAN"},
                                   {"Condition12", "VARCHAR(50)"},
                                   {"Used12", "BOOLEAN"},
                                   {"Condition13", "VARCHAR(50)"},
                                   {"Used13", "BOOLEAN"},
                                   {"Action14", "BOOLEAN"},
                                   {"AnnounceDestination", "INTEGER"}};
        for (const RuleColumn &t : tail)
            c.append(t);
        return c;
    }();
    return layout;
}

// An index out of range gives a null QVariant and no error. Rows of other profiles are kept empty,
// so their cells end here as null too, which RuleCellTrue() reads as false: such a rule counts as
// switched off.
QVariant ActiveRuleTable::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size())
        return {};
    const QVector<QVariant> &r = rows.at(row);
    return column >= 0 && column < r.size() ? r.at(column) : QVariant();
}

// Rules without a profile name match no profile in LoadActiveRules(); this puts them into
// 'Normal'. Returns the number of rules changed, 0 when there were none, and -1 when the database
// did not open or the update failed.
int FillMissingRuleProfiles(const QString &spotListPath)
{
    DbConnection c(spotListPath);
    if (!c.isOpen())
        return -1;
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("UPDATE response SET Expansion4 = 'Normal' WHERE Expansion4 IS "
                               "NULL OR Expansion4 = ''"))) {
        DebugTrace(QStringLiteral("FillMissingRuleProfiles: ") + q.lastError().text());
        return -1;
    }
    return q.numRowsAffected();
}

// A row's index is the rule's place among the rules of every profile, not within its own. With
// rules A (Normal), B (Contest) and C (Normal), loading Normal gives row 0 filled, row 1 empty,
// row 2 filled and the empty end row 3. `error` is written only on failure, so the caller has to
// pass it in empty to test it afterwards.
ActiveRuleTable LoadActiveRules(const QSqlDatabase &spotList, const QString &profile,
                                QString *error)
{
    ActiveRuleTable table;
    QStringList names;
    for (const RuleColumn &c : ResponseLayout())
        names << QuoteIdentifier(QLatin1String(c.name));
    QSqlQuery q(spotList);
    q.setForwardOnly(true);
    // ID1 settles the order of rules that share a RuleNumber, so the row numbers stay the same
    // from one load to the next.
    if (!q.exec(QStringLiteral("SELECT %1 FROM response ORDER BY RuleNumber, ID1")
                    .arg(names.join(QStringLiteral(", "))))) {
        if (error)
            *error = q.lastError().text();
        return table;
    }
    const int fields = q.record().count();
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row;
        // Query fields count from 0 and the rcol columns from 1, hence the minus one.
        const QVariant name = q.value(rcol::Expansion4 - 1);
        if (!profile.isNull() && !name.isNull() && name.toString() == profile) {
            // One slot more than there are fields: slot 0 stays null, so the rcol numbers index
            // the row directly.
            row.resize(fields + 1);
            for (int k = 1; k <= fields; ++k)
                row[k] = q.value(k - 1);
            // The stored number may have gaps or duplicates; in memory it is replaced by the row
            // index. rows.size() is that index only because this row is appended afterwards.
            row[rcol::RuleNumber] = int(rows.size());
        }
        rows.append(row);
    }
    // With no stored rule at all the table stays without rows, the end row included.
    if (rows.isEmpty())
        return table;
    rows.append(QVector<QVariant>()); // row R, never filled
    table.rows = std::move(rows);
    table.columns = fields;
    return table;
}

// AddStandardFolders() pairs these names by position with its array of parents, so both have to be
// changed together.
QStringList StandardFolderNames()
{
    return {QStringLiteral("DX Spot Manager"), QStringLiteral("Spot Folders"),
            QStringLiteral("Inbox"),           QStringLiteral("Deleted Spots"),
            QStringLiteral("Band Edges"),      QStringLiteral("DX Tracker")};
}

namespace {

// A table that does not exist yields an empty list and no error, which Rebuild() takes as the sign
// to create it without copying.
QStringList ColumnNames(const QSqlDatabase &db, const QString &table)
{
    QStringList names;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(table))))
        while (q.next())
            names << q.value(1).toString();
    return names;
}

// Rebuilds `table` in the given layout, copying the columns found by name
// (letter case ignored) or through an older name; missing ones get `fill`.
bool Rebuild(QSqlDatabase &db, const QString &table, const QVector<RuleColumn> &layout,
             const QHash<QString, QString> &olderNames, const QHash<QString, QString> &fill,
             QString *error)
{
    const QStringList have = ColumnNames(db, table);
    QStringList wanted;
    for (const RuleColumn &c : layout)
        wanted << QLatin1String(c.name);
    // Names and their order are compared, not the types: changing only a type in the layout leaves
    // an existing table as it is.
    bool same = have.size() == wanted.size();
    for (int i = 0; same && i < have.size(); ++i)
        same = have.at(i).compare(wanted.at(i), Qt::CaseInsensitive) == 0;
    if (same)
        return true;
    auto find = [&have](const QString &name) {
        for (const QString &h : have)
            if (h.compare(name, Qt::CaseInsensitive) == 0)
                return h;
        return QString();
    };
    QStringList defs, targets, sources;
    for (const RuleColumn &c : layout) {
        const QString name = QLatin1String(c.name);
        defs << QuoteIdentifier(name) + QLatin1Char(' ') + QLatin1String(c.type);
        QString from = find(name);
        // The current name wins over the older one. A column without an older name looks up an
        // empty string, which matches nothing.
        if (from.isEmpty())
            from = find(olderNames.value(name));
        if (!from.isEmpty()) {
            targets << QuoteIdentifier(name);
            sources << QuoteIdentifier(from);
        } else if (fill.contains(name)) {
            // The fill goes into the SELECT as SQL, not as a bound value. So `id` copies the old
            // column, and a text needs its own single quotes. A column with neither source nor
            // fill gets its default, or NULL.
            targets << QuoteIdentifier(name);
            sources << fill.value(name);
        }
    }
    const QString fresh = table + QStringLiteral("_layout");
    QSqlQuery q(db);
    const QStringList steps = {
        QStringLiteral("DROP TABLE IF EXISTS %1").arg(QuoteIdentifier(fresh)),
        QStringLiteral("CREATE TABLE %1 (%2)")
            .arg(QuoteIdentifier(fresh), defs.join(QStringLiteral(", "))),
        have.isEmpty() ? QString()
                       : QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                             .arg(QuoteIdentifier(fresh), targets.join(QStringLiteral(", ")),
                                  sources.join(QStringLiteral(", ")), QuoteIdentifier(table)),
        have.isEmpty() ? QString() : QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(table)),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2")
            .arg(QuoteIdentifier(fresh), QuoteIdentifier(table)),
    };
    // The old table is dropped before the new one takes its name, so a failure in between is
    // undone only by the caller's transaction. Empty steps are the copy and the drop of a table
    // that did not exist.
    for (const QString &s : steps) {
        if (s.isEmpty())
            continue;
        if (!q.exec(s)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// Adds only the folders that are missing, so a folder already there keeps its parent and its
// counts. The name has to match in letter case: "inbox" does not stand for "Inbox".
bool AddStandardFolders(QSqlDatabase &db, QString *error)
{
    const QStringList names = StandardFolderNames();
    const QString parents[] = {QString(),
                               QStringLiteral("DX Spot Manager"),
                               QStringLiteral("Spot Folders"),
                               QStringLiteral("Spot Folders"),
                               QStringLiteral("Spot Folders"),
                               QStringLiteral("Spot Folders")};
    QSqlQuery seek(db), add(db);
    seek.prepare(QStringLiteral("SELECT 1 FROM folders WHERE foldername = ?"));
    add.prepare(QStringLiteral(
        "INSERT INTO folders (foldername, parent, fresh, count) VALUES (?, ?, 0, 0)"));
    for (int i = 0; i < names.size(); ++i) {
        seek.addBindValue(names.at(i));
        if (!seek.exec()) {
            if (error)
                *error = seek.lastError().text();
            return false;
        }
        const bool found = seek.next();
        // Ends the lookup before the insert, so the prepared statement can be bound and run again
        // for the next name.
        seek.finish();
        if (found)
            continue;
        add.addBindValue(names.at(i));
        add.addBindValue(parents[i].isNull() ? QVariant() : QVariant(parents[i]));
        if (!add.exec()) {
            if (error)
                *error = add.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

// A spot stays open until it is tested and all five age flags are set. With tested = 1, age5 = 1
// and age10 still NULL it is open. Without coalesce a NULL flag could make the whole condition
// NULL, and WHERE would leave out that open spot.
QString OpenSpotCondition()
{
    return QStringLiteral(
        "NOT (coalesce(tested, 0) <> 0 AND coalesce(age5, 0) <> 0 AND coalesce(age10, 0) <> 0 "
        "AND coalesce(age15, 0) <> 0 AND coalesce(age30, 0) <> 0 AND coalesce(age60, 0) <> 0)");
}

// True means that an index was there and is gone now; false covers both no index and a failed
// drop.
bool DropOpenSpotIndex(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'spots_open'")) ||
        !q.next())
        return false;
    return q.exec(QStringLiteral("DROP INDEX spots_open"));
}

bool CreateOpenSpotIndex(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    // SQLite uses a partial index only for queries whose WHERE implies its condition, so they
    // should take the same text. IF NOT EXISTS keeps an index made with another condition: after a
    // change to OpenSpotCondition() the old one has to be dropped first.
    const bool ok =
        q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS spots_open ON spots (id) WHERE ") +
               OpenSpotCondition());
    if (!ok && error)
        *error = q.lastError().text();
    return ok;
}

// Everything runs in one transaction, so a failed step leaves the rules and folders as they were.
// On a database already in this layout the rebuilds return early, the folders are found and the
// index stays, so it can run again without changing anything.
bool MigrateRuleTables(const QString &spotListPath, QString *error)
{
    DbConnection c(spotListPath);
    if (!BeginSpotListTransaction(c, error))
        return false;
    QSqlDatabase db = c.db();
    static const QVector<RuleColumn> folderLayout = {{"foldername", "VARCHAR(50)"},
                                                     {"parent", "VARCHAR(50)"},
                                                     {"fresh", "BOOLEAN DEFAULT 0"},
                                                     {"count", "INTEGER DEFAULT 0"}};
    const QHash<QString, QString> ruleOlder = {
        {QStringLiteral("ID1"), QStringLiteral("id")},
        {QStringLiteral("Expansion4"), QStringLiteral("Profile")},
        {QStringLiteral("RuleUsed"), QStringLiteral("Active")}};
    const QHash<QString, QString> ruleFill = {{QStringLiteral("RuleNumber"), QStringLiteral("id")},
                                              {QStringLiteral("AndOr"), QStringLiteral("1")}};
    // Both checks have to come before Rebuild(), which gives the table a RuleNumber and turns `id`
    // into ID1.
    const bool hadRuleNumber = ColumnNames(db, QStringLiteral("response"))
                                   .contains(QStringLiteral("RuleNumber"), Qt::CaseInsensitive);
    const bool hadId = ColumnNames(db, QStringLiteral("response"))
                           .contains(QStringLiteral("id"), Qt::CaseInsensitive);
    // Conditions 11 to 13 came later: older rules get their link texts.
    QHash<QString, QString> fill = {
        {QStringLiteral("Condition11"), QStringLiteral("'a specified continent'")},
        {QStringLiteral("Condition12"), QStringLiteral("'a specified band'")},
        {QStringLiteral("Condition13"), QStringLiteral("'a specified distance'")}};
    // Rules that never had a number take their id as one, which keeps them in the order of their
    // ids. Without an `id` column that fill would make the copying SELECT fail.
    if (!hadRuleNumber && hadId)
        fill.insert(ruleFill);
    bool ok = Rebuild(db, QStringLiteral("response"), ResponseLayout(), ruleOlder, fill, error) &&
              Rebuild(db, QStringLiteral("folders"), folderLayout,
                      {{QStringLiteral("foldername"), QStringLiteral("name")}}, {}, error) &&
              AddStandardFolders(db, error);
    // The index names the age columns, so on a missing or older spots table creating it would fail
    // and roll back the rule migration too. Such a database goes without the index.
    if (ok && ColumnNames(db, QStringLiteral("spots"))
                  .contains(QStringLiteral("age60"), Qt::CaseInsensitive)) {
        ok = CreateOpenSpotIndex(db, error);
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

// Looks through the rules of all profiles, not only the active one. When several rules in use
// share both colours, the one with the highest rowid, which is ID1, gives its name.
QString ColourRuleTip(const QSqlDatabase &db, qint64 color, qint64 foreColor)
{
    QString tip = QStringLiteral("no color based rule");
    // One colour of 1 or more is enough for a lookup: (0, 5) is searched with both values, (0, 0)
    // is not. A failed query also leaves the default text.
    if ((color < 1 && foreColor < 1) || !db.isOpen())
        return tip;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT RuleName FROM response WHERE ColorNumber = ? AND "
                             "ForeColorNumber = ? AND RuleUsed <> 0 ORDER BY rowid DESC LIMIT 1"));
    q.addBindValue(color);
    q.addBindValue(foreColor);
    if (q.exec() && q.next())
        tip = q.value(0).toString();
    return tip;
}

} // namespace velorin::spots
