/*
 * Creates, reads and writes two work tables of a logbook, temp70 and LogView70. The functions that
 * take a path open a connection of their own, and most of them hand over to an overload working on
 * an already open database. For temp70 one column list drives the CREATE, INSERT and UPDATE texts,
 * while the SELECT and the row conversions repeat its order by hand, so these have to change
 * together. LogView70 gets nine fixed columns followed by the award columns, whose position in the
 * award list is also the index into a row's ticks. The tables must exist before rows are read or
 * written, because only the Create and Ensure functions make them.
 */
#include "main/awards/awardtables.h"

#include "main/core/sqlitestatement.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace velorin::awards {

namespace {

// The order is binding: BindEntity supplies its values in it, and EntitySelect lists the same
// names after rowid, so the column at index i here is read as value i + 1. Sub, for example, has
// index 9 and is read from value 10.
const char *const EntityColumns[][2] = {
    {"Prefix", "VARCHAR(20)"},
    {"Country", "VARCHAR(100)"},
    {"DXCC", "SMALLINT"},
    {"Confirmed", "INTEGER"},
    {"CallLink", "INTEGER"},
    {"Call", "VARCHAR(50)"},
    {"WrkDate", "DATETIME"},
    {"Band", "INTEGER"},
    {"Mode", "VARCHAR(10)"},
    {"Sub", "BOOLEAN DEFAULT 0"},
    {"SubDate", "DATETIME"},
    {"Chk", "BOOLEAN DEFAULT 0"},
    {"ChkDate", "DATETIME"},
    {"Added", "BOOLEAN DEFAULT 0"},
    {"Deleted", "BOOLEAN DEFAULT 0"},
    {"MultiQSO", "BOOLEAN DEFAULT 0"},
    {"DupeCall", "VARCHAR(50)"},
};

const char *const LogViewLeadColumns[][2] = {
    {"Prefix", "VARCHAR(20)"}, {"Country", "VARCHAR(100)"}, {"DXCC", "SMALLINT"},
    {"Confirmed", "INTEGER"},  {"CallLink", "INTEGER"},     {"Call", "VARCHAR(50)"},
    {"WrkDate", "DATETIME"},   {"Band", "INTEGER"},         {"Mode", "VARCHAR(10)"},
};

// An existing table is accepted by name alone; its columns are not compared with the wanted ones.
bool EnsureTable(QSqlDatabase &db, const QString &table, const QStringList &columns, QString *error)
{
    if (TableExists(db, table))
        return true;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                   .arg(QuoteIdentifier(table), columns.join(QStringLiteral(", ")))))
        return true;
    if (error)
        *error = q.lastError().text();
    DebugTrace(QStringLiteral("Create ") + table + QStringLiteral(": ") + q.lastError().text());
    return false;
}

QStringList EntityDeclarations()
{
    QStringList out;
    for (const auto &c : EntityColumns)
        out << QuoteIdentifier(QLatin1String(c[0])) + QLatin1Char(' ') + QLatin1String(c[1]);
    return out;
}

// The award fields need the quoting, since names such as 160 begin with a digit and would not
// parse as bare column names.
QStringList LogViewDeclarations()
{
    QStringList out;
    for (const auto &c : LogViewLeadColumns)
        out << QuoteIdentifier(QLatin1String(c[0])) + QLatin1Char(' ') + QLatin1String(c[1]);
    for (const LogViewAwardColumn &a : LogViewAwardColumns())
        out << QuoteIdentifier(QLatin1String(a.field)) + QStringLiteral(" BOOLEAN DEFAULT 0");
    return out;
}

// A NULL column arrives from Qt as a typed null, which still counts as valid. It is turned into an
// invalid QVariant here, as EntityRow promises for its nullable fields.
QVariant Nullable(const QVariant &v)
{
    return v.isNull() ? QVariant() : v;
}

QString Text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// NULL counts as off, and so does text that is no number.
bool Flag(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

const QString EntitySelect = QStringLiteral(
    "SELECT rowid, Prefix, Country, DXCC, Confirmed, CallLink, Call, WrkDate, Band, Mode, Sub, "
    "SubDate, Chk, ChkDate, Added, Deleted, MultiQSO, DupeCall FROM temp70");

// Goes by position, so it fits only a query that begins with the column list of EntitySelect.
EntityRow EntityFromQuery(const QSqlQuery &q)
{
    EntityRow r;
    r.rowId = q.value(0).toLongLong();
    r.prefix = Text(q.value(1));
    r.country = Text(q.value(2));
    r.dxcc = Nullable(q.value(3));
    r.confirmed = Nullable(q.value(4));
    r.callLink = Nullable(q.value(5));
    r.call = Text(q.value(6));
    r.wrkDate = Nullable(q.value(7));
    r.band = Nullable(q.value(8));
    r.mode = Text(q.value(9));
    r.sub = Flag(q.value(10));
    r.subDate = Nullable(q.value(11));
    r.chk = Flag(q.value(12));
    r.chkDate = Nullable(q.value(13));
    r.added = Flag(q.value(14));
    r.deleted = Flag(q.value(15));
    r.multiQso = Flag(q.value(16));
    r.dupeCall = Text(q.value(17));
    return r;
}

// Adds seventeen values in the order of EntityColumns, and a caller may add more for later
// placeholders. After an exec Qt starts counting positions from the first placeholder again, which
// lets one prepared statement serve row after row. Flags are bound as 1 or 0, so a flag that was
// NULL when read is stored as 0 once its row is written back.
void BindEntity(QSqlQuery &q, const EntityRow &r)
{
    for (const QVariant &v :
         {QVariant(r.prefix), QVariant(r.country), r.dxcc, r.confirmed, r.callLink,
          QVariant(r.call), r.wrkDate, r.band, QVariant(r.mode), QVariant(r.sub ? 1 : 0), r.subDate,
          QVariant(r.chk ? 1 : 0), r.chkDate, QVariant(r.added ? 1 : 0),
          QVariant(r.deleted ? 1 : 0), QVariant(r.multiQso ? 1 : 0), QVariant(r.dupeCall)})
        q.addBindValue(v);
}

// Reads through a connection of its own; an empty result when the
// logbook cannot be opened.
template <class Read> auto OnLogbook(const QString &path, bool *ok, Read read)
{
    // The connection object has to outlive the work: db is declared after it and therefore goes
    // first. `ok` is set here only when opening fails; otherwise the reader passed in reports its
    // own outcome.
    DbConnection c(path);
    QSqlDatabase db = c.db();
    if (!c.isOpen()) {
        if (ok)
            *ok = false;
        return decltype(read(db))();
    }
    return read(db);
}

QString EntityFieldList()
{
    QStringList names;
    for (const auto &c : EntityColumns)
        names << QLatin1String(c[0]);
    return names.join(QStringLiteral(", "));
}

} // namespace

// The other statements spell the name temp70; SQLite ignores letter case in table names.
bool EnsureAwardEntityTable(QSqlDatabase &db, QString *error)
{
    return EnsureTable(db, QStringLiteral("Temp70"), EntityDeclarations(), error);
}

bool EnsureLogViewTable(QSqlDatabase &db, QString *error)
{
    return EnsureTable(db, QStringLiteral("LogView70"), LogViewDeclarations(), error);
}

bool CreateAwardEntityTable(const QString &logbookPath)
{
    DbConnection c(logbookPath);
    QSqlDatabase db = c.db();
    return c.isOpen() && EnsureAwardEntityTable(db);
}

bool CreateLogViewTable(const QString &logbookPath)
{
    DbConnection c(logbookPath);
    QSqlDatabase db = c.db();
    return c.isOpen() && EnsureLogViewTable(db);
}

// The sort expression is 0 for active and 1 for deleted entities, with a NULL mark taken as
// active, and rowid settles equal prefixes so the order is repeatable. The length test drops a
// NULL call as well as an empty one, because a comparison with NULL is not true.
QVector<EntityRow> ReadEntityRows(QSqlDatabase &db, bool withCallOnly, bool *ok)
{
    QVector<EntityRow> rows;
    QSqlQuery q(db);
    // Spares Qt from caching the rows, at the price that the loop may only step forward.
    q.setForwardOnly(true);
    // Active entities first, as the old engine's "NOT deleted" ordered them.
    const QString sql =
        EntitySelect + (withCallOnly ? QStringLiteral(" WHERE length(Call) > 0") : QString()) +
        QStringLiteral(" ORDER BY COALESCE(Deleted, 0) <> 0, Prefix COLLATE NOCASE, "
                       "rowid");
    const bool fine = q.exec(sql);
    if (fine)
        while (q.next())
            rows.append(EntityFromQuery(q));
    else
        DebugTrace(QStringLiteral("ReadEntityRows: ") + q.lastError().text());
    if (ok)
        *ok = fine;
    return rows;
}

QVector<EntityRow> ReadEntityRows(const QString &logbookPath, bool withCallOnly, bool *ok)
{
    return OnLogbook(logbookPath, ok,
                     [&](QSqlDatabase &db) { return ReadEntityRows(db, withCallOnly, ok); });
}

// Opens no transaction of its own. When a row fails, the rows before it stay inserted unless the
// caller holds a transaction and rolls it back.
bool InsertEntityRows(QSqlDatabase &db, const QVector<EntityRow> &rows, QString *error)
{
    QSqlQuery q(db);
    // One question mark is made per entry of EntityColumns, which keeps the placeholders in step
    // with the field list.
    if (!q.prepare(
            QStringLiteral("INSERT INTO temp70 (%1) VALUES (%2)")
                .arg(EntityFieldList(), QStringList(std::size(EntityColumns), QStringLiteral("?"))
                                            .join(QStringLiteral(", "))))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (const EntityRow &r : rows) {
        BindEntity(q, r);
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// Must not be called inside an open transaction, since SQLite does not nest them and the begin
// would fail. A row id that is no longer in the table changes nothing and is not an error.
bool WriteEntityRows(QSqlDatabase &db, const QList<EntityRow> &rows, QString *error)
{
    QStringList sets;
    for (const auto &c : EntityColumns)
        sets << QLatin1String(c[0]) + QStringLiteral(" = ?");
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    bool fine = q.prepare(QStringLiteral("UPDATE temp70 SET %1 WHERE rowid = ?")
                              .arg(sets.join(QStringLiteral(", "))));
    for (const EntityRow &r : rows) {
        if (!fine)
            break;
        BindEntity(q, r);
        // The row id fills the eighteenth placeholder, the one in the WHERE clause, so it has to
        // come after the seventeen fields.
        q.addBindValue(r.rowId);
        fine = q.exec();
    }
    if (fine && db.commit())
        return true;
    // A failed prepare or exec leaves its error on the query, while a failed commit leaves it on
    // the connection. The text is taken before the rollback, which could replace the connection's
    // error.
    if (error)
        *error = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
    db.rollback();
    return false;
}

bool WriteEntityRows(const QString &logbookPath, const QList<EntityRow> &rows, QString *error)
{
    DbConnection c(logbookPath);
    QSqlDatabase db = c.db();
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    return WriteEntityRows(db, rows, error);
}

// The position in this list is the award index used by LogViewRow::awards and WriteLogViewAward.
// It does not follow the slot bases: SAT stands fifth although its base is the highest. Leaving an
// entry out would still compile and give a last element with a null field name. The array is built
// once, so the reference stays valid.
const std::array<LogViewAwardColumn, LogViewAwardCount> &LogViewAwardColumns()
{
    static const std::array<LogViewAwardColumn, LogViewAwardCount> columns = {{
        {"Mixed", 70010, 0, nullptr},
        {"Phone", 70020, 0, "PHONE"},
        {"CW", 70030, 0, "CW"},
        {"RTTY", 70040, 0, "RTTY"},
        {"SAT", 70160, 0, nullptr},
        {"160", 70050, 160, nullptr},
        {"80", 70060, 80, nullptr},
        {"40", 70070, 40, nullptr},
        {"30", 70080, 30, nullptr},
        {"20", 70090, 20, nullptr},
        {"17", 70100, 17, nullptr},
        {"15", 70110, 15, nullptr},
        {"12", 70120, 12, nullptr},
        {"10", 70130, 10, nullptr},
        {"6", 70140, 6, nullptr},
        {"2", 70150, 2, nullptr},
    }};
    return columns;
}

QVector<LogViewRow> ReadLogViewRows(QSqlDatabase &db, bool *ok)
{
    // The award columns are read as stored and judged here: sixteen
    // expressions a row cost the statement more than the reading.
    QStringList awards;
    for (const LogViewAwardColumn &a : LogViewAwardColumns())
        awards << QuoteIdentifier(QLatin1String(a.field));
    // Straight on the SQLite handle: a large log's rows are read without
    // the driver's per-value copies.
    SqliteStatement q(db, QStringLiteral("SELECT rowid, Prefix, Country, DXCC, CallLink, Call, "
                                         "WrkDate, Band, Mode, %1 FROM LogView70 ORDER BY rowid")
                              .arg(awards.join(QStringLiteral(", "))));
    // rowid and the eight fields before the awards take columns 0 to 8. The award at index 9, the
    // 20 column, is thus read from column 18.
    constexpr int FirstAward = 9;
    // Entity names, prefixes, modes and dates repeat from row to row: one
    // shared copy of each instead of a new text per row. The rows come in
    // entity order, so the text of the row before is tried first.
    struct SharedTexts
    {
        QHash<QByteArray, QString> seen;
        QByteArray lastBytes;
        QString last;
    } texts[4];
    // Compares raw UTF-8 bytes and builds a QString only for a text not met before in that column.
    // Values stored as something other than text skip the sharing.
    auto shared = [&](int column, SharedTexts &t) -> QString {
        if (q.kind(column) != SqliteStatement::Kind::Text)
            return Text(q.value(column));
        const QByteArrayView bytes = q.utf8(column);
        // Without the null test, an empty text in the first row would equal the still empty
        // lastBytes and return before anything had been stored.
        if (!t.last.isNull() && bytes == t.lastBytes)
            return t.last;
        // The key borrows the statement's bytes for the lookup alone. What goes into the hash
        // below is a real copy, because the borrowed bytes do not last beyond the current row.
        const auto it = t.seen.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (it != t.seen.cend()) {
            t.lastBytes = it.key();
            t.last = *it;
            return t.last;
        }
        const QString text = QString::fromUtf8(bytes);
        t.lastBytes = bytes.toByteArray();
        t.last = text;
        t.seen.insert(t.lastBytes, text);
        return text;
    };
    // A tick as "COALESCE(column, 0) <> 0" reads it: any text is one.
    auto ticked = [&](int column) {
        switch (q.kind(column)) {
        case SqliteStatement::Kind::Null:
            return false;
        case SqliteStatement::Kind::Integer:
            return q.integer(column) != 0;
        case SqliteStatement::Kind::Real:
            return q.real(column) != 0;
        case SqliteStatement::Kind::Text:
            break;
        }
        // Even the text "0" ends here as a tick, whereas Flag would read it as off.
        return true;
    };
    QVector<LogViewRow> rows;
    // The count only sizes the vector in advance; if it fails, the rows are still read.
    SqliteStatement count(db, QStringLiteral("SELECT count(*) FROM LogView70"));
    if (count.next())
        rows.reserve(count.integer(0));
    while (q.next()) {
        LogViewRow &r = rows.emplace_back();
        r.rowId = q.integer(0);
        r.prefix = shared(1, texts[0]);
        r.country = shared(2, texts[1]);
        r.dxcc = Nullable(q.value(3));
        r.callLink = Nullable(q.value(4));
        r.call = Text(q.value(5));
        // A date stored as text keeps its text form, shared like the names; a date stored as a
        // number keeps its number.
        r.wrkDate = q.kind(6) == SqliteStatement::Kind::Text ? QVariant(shared(6, texts[2]))
                                                             : Nullable(q.value(6));
        r.band = Nullable(q.value(7));
        r.mode = shared(8, texts[3]);
        for (int i = 0; i < LogViewAwardCount; ++i)
            r.awards[i] = ticked(FirstAward + i);
    }
    // The loop ends in the same way at the last row and at an error, so the error has to be looked
    // at afterwards. Rows read before an error are dropped, and a caller never gets part of the
    // log.
    const bool fine = q.isValid() && q.error().isEmpty();
    if (!fine) {
        DebugTrace(QStringLiteral("ReadLogViewRows: ") + q.error());
        rows.clear();
    }
    if (ok)
        *ok = fine;
    return rows;
}

QVector<LogViewRow> ReadLogViewRows(const QString &logbookPath, bool *ok)
{
    return OnLogbook(logbookPath, ok, [&](QSqlDatabase &db) { return ReadLogViewRows(db, ok); });
}

// `award` is an index into LogViewAwardColumns, not a slot base, and is checked before it is used
// as one. True means the statement ran, even if no row has that id.
bool WriteLogViewAward(const QString &logbookPath, qint64 rowId, int award, bool value)
{
    if (award < 0 || award >= LogViewAwardCount)
        return false;
    DbConnection c(logbookPath);
    QSqlQuery q(c.db());
    // The column name cannot be a bound value, so it is set into the text from the fixed list;
    // only the tick and the row id are bound.
    if (!c.isOpen() ||
        !q.prepare(QStringLiteral("UPDATE LogView70 SET %1 = ? WHERE rowid = ?")
                       .arg(QuoteIdentifier(QLatin1String(LogViewAwardColumns()[award].field)))))
        return false;
    q.addBindValue(value ? 1 : 0);
    q.addBindValue(rowId);
    return q.exec();
}

} // namespace velorin::awards
