/*
 * Brings older databases up to the layout the program expects: it adds columns, changes declared
 * sizes, creates indexes and switches the logbook to write-ahead logging. A SchemaUpgrade holds
 * one connection and one transaction; addField and alterField consult its cached column lists and
 * make their changes through step, which undoes a failed change alone. The commit, explicit or in
 * the destructor, stores the rest. It has to come before another connection writes to the same
 * database, because SQLite admits one writer at a time.
 */
#include "main/logbook/schemaupgrade.h"

#include "main/core/tracelog.h"
#include "main/logbook/contactfields.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velorin {

namespace {

// SQLite column names ignore letter case, so the search does too; -1 means the column is absent.
int IndexOfColumn(const QList<ColumnInfo> &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// What is needed to drop an index by name and later run its original CREATE INDEX text again.
struct StoredIndex
{
    QString name;
    QString sql;
};

// The table's indexes over `column`: SQLite will not drop an indexed
// column, so they go first and are made again over the new one.
QList<StoredIndex> IndexesOverColumn(QSqlDatabase &db, const QString &table, const QString &column)
{
    QList<StoredIndex> out;
    QSqlQuery q(db);
    // Indexes that SQLite made itself for PRIMARY KEY or UNIQUE have no sql text and cannot be
    // dropped by name, so they are left out.
    q.prepare(QStringLiteral(
        "SELECT m.name, m.sql FROM sqlite_master m WHERE m.type = 'index' AND m.sql IS NOT NULL "
        "AND lower(m.tbl_name) = lower(?) AND EXISTS (SELECT 1 FROM pragma_index_info(m.name) i "
        "WHERE lower(i.name) = lower(?))"));
    q.addBindValue(table);
    q.addBindValue(column);
    if (q.exec())
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// Replaces `column` by a new one of `declaration` at the end of the table,
// copying every value (through `copyExpression`, which reads the old column
// as "{v}"); the indexes over it are kept. Runs inside the caller's
// transaction.
bool ReplaceColumn(QSqlDatabase &db, const QString &table, const QString &column,
                   const QString &declaration, const QString &copyExpression)
{
    // SQLite cannot change a column's declared type in place, so the values move through a second
    // column: "state" is rebuilt as "state__resize", which then takes the old name.
    const QString work = column + QStringLiteral("__resize");
    const QString t = QuoteIdentifier(table);
    QString copy = copyExpression;
    copy.replace(QStringLiteral("{v}"), QuoteIdentifier(column));
    QSqlQuery q(db);
    QStringList steps;
    const QList<StoredIndex> indexes = IndexesOverColumn(db, table, column);
    for (const StoredIndex &index : indexes)
        steps << QStringLiteral("DROP INDEX %1").arg(QuoteIdentifier(index.name));
    // The order matters: the copy needs both columns, and the rename needs the old name to be
    // free. The rebuilt column ends up last in the table, so SELECT * and positional INSERTs see a
    // different column order afterwards.
    steps << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                 .arg(t, QuoteIdentifier(work), declaration)
          << QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, QuoteIdentifier(work), copy)
          << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, QuoteIdentifier(column))
          << QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                 .arg(t, QuoteIdentifier(work), QuoteIdentifier(column));
    // The stored texts name the column by its original name, so they can run only after the
    // rename.
    for (const StoredIndex &index : indexes)
        steps << index.sql;
    // Stops at the first failure and leaves the earlier steps in place; the caller's savepoint has
    // to undo them.
    for (const QString &sql : std::as_const(steps)) {
        if (!q.exec(sql)) {
            TraceAlways(QStringLiteral("Column change of ") + table + QLatin1Char('.') + column +
                        QStringLiteral(" failed: ") + q.lastError().text());
            return false;
        }
    }
    return true;
}

} // namespace

// Only text uses `size`: 20 gives VARCHAR(20), and 0 or less gives VARCHAR(255). SQLite does not
// enforce the length; it is kept as part of the declaration, where DeclaredSize can read it back.
QString ColumnDeclaration(int typeCode, int size)
{
    switch (typeCode) {
    case TypeYesNo:
        return QStringLiteral("BOOLEAN");
    case TypeByte:
        return QStringLiteral("TINYINT");
    case TypeInteger:
        return QStringLiteral("SMALLINT");
    case TypeLong:
        return QStringLiteral("INTEGER");
    case TypeDouble:
        return QStringLiteral("DOUBLE");
    case TypeDateTime:
        return QStringLiteral("DATETIME");
    case TypeMemo:
        return QStringLiteral("LONGTEXT");
    case TypeText:
    default:
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    }
}

// "TEXT(200)" gives 200; "LONGTEXT" and a two-number form such as "DECIMAL(10,2)" give -1, meaning
// no size.
int DeclaredSize(const QString &declaration)
{
    static const QRegularExpression size(QStringLiteral(R"(\(\s*(\d+)\s*\))"));
    const auto m = size.match(declaration);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QList<ColumnInfo> TableColumns(const QString &databasePath, const QString &table)
{
    DbConnection c(databasePath);
    return c.isOpen() ? TableColumns(c.db(), table) : QList<ColumnInfo>{};
}

// When the database does not open or the transaction does not start, m_inTransaction stays false,
// and step and commit then return false without changing anything.
SchemaUpgrade::SchemaUpgrade(const QString &databasePath)
    : m_connection(std::make_unique<DbConnection>(databasePath))
{
    // One transaction for the whole upgrade: one sync to disk, not one per column.
    m_inTransaction = m_connection->isOpen() && m_connection->db().transaction();
}

// Stores the work rather than dropping it, so callers that only add fields need no explicit
// commit. A failure here shows up only in the trace; call commit() yourself when the outcome
// matters.
SchemaUpgrade::~SchemaUpgrade()
{
    commit();
}

bool SchemaUpgrade::isOpen() const
{
    return m_connection->isOpen();
}

bool SchemaUpgrade::commit()
{
    if (!m_inTransaction)
        return false;
    // Cleared before the attempt, so the destructor does nothing after an explicit commit, and a
    // second call returns false. No step can run after this point, whether or not the commit
    // succeeds.
    m_inTransaction = false;
    QSqlDatabase db = m_connection->db();
    if (db.commit())
        return true;
    TraceAlways(QStringLiteral("Database upgrade not stored: ") + db.lastError().text());
    // A failed COMMIT can leave the transaction open; rolling back ends it and gives up its lock.
    db.rollback();
    return false;
}

// Reads a table's columns once and keeps them under the lower-case table name. A missing table is
// remembered as an empty list. The reference points into the cache and dies when step removes the
// entry, so callers that go on to change the table take a copy.
const QList<ColumnInfo> &SchemaUpgrade::columns(const QString &table)
{
    const QString key = table.toLower();
    auto it = m_columns.find(key);
    if (it == m_columns.end())
        it = m_columns.insert(key, isOpen() ? TableColumns(m_connection->db(), table)
                                            : QList<ColumnInfo>{});
    return *it;
}

// Each step in a savepoint of its own: a failed step leaves the others.
bool SchemaUpgrade::step(const QString &table, const std::function<bool(QSqlDatabase &)> &change)
{
    if (!m_inTransaction)
        return false;
    QSqlDatabase db = m_connection->db();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SAVEPOINT upgrade_step")))
        return false;
    const bool ok = change(db);
    if (!ok)
        q.exec(QStringLiteral("ROLLBACK TO upgrade_step"));
    // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so RELEASE is needed
    // after failure as well as success. Without it, savepoints of the same name would pile up.
    q.exec(QStringLiteral("RELEASE upgrade_step"));
    m_columns.remove(table.toLower()); // read again when next asked
    return ok;
}

// True only when the column was added or moved now. False covers a column that is already there as
// well as an error, so most callers ignore it; UpdateDatabaseFields uses it to learn which columns
// are new.
bool SchemaUpgrade::addField(const QString &table, const QString &column, int typeCode, int size)
{
    const QList<ColumnInfo> cols = columns(table);
    if (cols.isEmpty())
        return false; // no such table: nothing was added
    const QString declaration = ColumnDeclaration(typeCode, size);
    const int at = IndexOfColumn(cols, column);
    // An older rule table has the column among the first 63; a table already
    // in today's layout has it last with today's type and is left alone, so
    // that a start does not rewrite the table each time.
    const bool olderLayout =
        at >= 63 &&
        column.compare(QLatin1String("AnnounceDestination"), Qt::CaseInsensitive) == 0 &&
        (at != cols.size() - 1 ||
         cols[at].declaration.compare(declaration, Qt::CaseInsensitive) != 0);
    if (at >= 0 && !olderLayout)
        return false;
    // The name as the table spells it, which may differ in letter case from the one asked for.
    const QString existing = at >= 0 ? cols[at].name : QString();
    const bool added = step(table, [&](QSqlDatabase &db) {
        // A CASE without ELSE yields NULL, so the text "3" becomes the number 3, while "abc",
        // "3.5" and empty text become NULL.
        if (at >= 0) {
            // Move the rule column to the end with the new type; numbers carry over.
            return ReplaceColumn(db, table, existing, declaration,
                                 QStringLiteral("CASE WHEN CAST({v} AS INTEGER) = {v} THEN "
                                                "CAST({v} AS INTEGER) END"));
        }
        QSqlQuery q(db);
        // Rows already in the table hold NULL in the new column, as the declaration gives no
        // default.
        const bool ok =
            q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                       .arg(QuoteIdentifier(table), QuoteIdentifier(column), declaration));
        if (!ok)
            DebugTrace(QStringLiteral("AddTableField ") + table + QLatin1Char('.') + column +
                       QStringLiteral(": ") + q.lastError().text());
        return ok;
    });
    // A plain addition ends the list as written; a moved column is read again.
    if (added && at < 0) {
        // The step dropped the cached list; putting the known result back spares a fresh read of
        // the columns for each further field added to the same table.
        QList<ColumnInfo> now = cols;
        now.append({column, declaration});
        m_columns.insert(table.toLower(), now);
    }
    return added;
}

// True means that nothing is left to do, which includes a missing column; false means that the
// change failed. An empty `sizeText` asks for a declaration without a size.
bool SchemaUpgrade::alterField(const QString &table, const QString &column, const QString &typeWord,
                               const QString &sizeText)
{
    const QList<ColumnInfo> cols = columns(table);
    const int at = IndexOfColumn(cols, column);
    if (at < 0)
        return true;
    const int size = sizeText.trimmed().isEmpty() ? -1 : sizeText.trimmed().toInt();
    // Only the size is compared, not the type word, so VARCHAR(200) satisfies a request for
    // TEXT(200). This check also keeps repeated starts cheap: a column declared with 50 is rebuilt
    // as TEXT(200) once, and the next run reads 200 and stops here.
    if (DeclaredSize(cols[at].declaration) == size)
        return true;
    const QString declaration =
        size < 0 ? typeWord : QStringLiteral("%1(%2)").arg(typeWord).arg(size);
    const QString name = cols[at].name;
    return step(table, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        // A work table of that name is the program's own, left by an older run.
        q.exec(QStringLiteral("DROP TABLE IF EXISTS main.\"temp\""));
        if (size > 0) {
            // SQLite keeps longer values as they are; say so, as none is cut.
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE length(%2) > ?")
                          .arg(QuoteIdentifier(table), QuoteIdentifier(name)));
            q.addBindValue(size);
            if (q.exec() && q.next() && q.value(0).toInt() > 0)
                TraceAlways(
                    QStringLiteral("%1.%2: %3 values are longer than %4 characters and were kept")
                        .arg(table, name)
                        .arg(q.value(0).toInt())
                        .arg(size));
            q.finish(); // an open statement would keep the table's indexes from being dropped
        }
        // Copies the values unchanged; the new size shortens nothing.
        return ReplaceColumn(db, table, name, declaration, QStringLiteral("{v}"));
    });
}

// False also when the column exists already, since addField then has added nothing and && skips
// the commit.
bool AddTableField(const QString &databasePath, const QString &table, const QString &column,
                   int typeCode, int size)
{
    SchemaUpgrade upgrade(databasePath);
    return upgrade.addField(table, column, typeCode, size) && upgrade.commit();
}

bool AlterTableField(const QString &databasePath, const QString &table, const QString &column,
                     const QString &typeWord, const QString &sizeText)
{
    SchemaUpgrade upgrade(databasePath);
    if (!upgrade.isOpen())
        return false;
    // A column that is missing or already has the size counts as success: alterField returns true
    // and the unchanged transaction commits.
    return upgrade.alterField(table, column, typeWord, sizeText) && upgrade.commit();
}

void UpdateLogbookFields(const QString &logbookPath)
{
    {
        // The enclosing block ends this object's life before the calls below it. Its destructor
        // commits and closes the transaction, which those functions need because each writes to
        // the same logbook through a connection of its own.
        SchemaUpgrade u(logbookPath);
        const QString mainLog = QStringLiteral("MainLog");
        const QString logList = QStringLiteral("LogList");
        const QString logConfig = QStringLiteral("LogConfig");
        // The results of these calls are ignored: on an up-to-date logbook each returns false
        // because its column exists.
        u.addField(mainLog, QStringLiteral("live_audio"), TypeMemo, 0);
        u.addField(mainLog, QStringLiteral("YL"), TypeYesNo, 0);
        u.addField(logList, QStringLiteral("Notes"), TypeMemo, 0);
        u.addField(logList, QStringLiteral("Notes1"), TypeMemo, 0);
        u.addField(logList, QStringLiteral("Notes2"), TypeMemo, 0);
        u.addField(logList, QStringLiteral("MixWPath"), TypeText, 100);
        u.addField(logList, QStringLiteral("LogCall"), TypeText, 20);
        u.addField(logList, QStringLiteral("LogName"), TypeText, 0);
        u.addField(logList, QStringLiteral("AllLogs"), TypeYesNo, 0);
        u.addField(logConfig, QStringLiteral("ImageView"), TypeYesNo, 0);
        u.addField(logConfig, QStringLiteral("FlagView"), TypeYesNo, 0);
        u.addField(logConfig, QStringLiteral("AudioView"), TypeYesNo, 0);
        u.addField(logConfig, QStringLiteral("GridOdd"), TypeLong, 0);
        u.addField(logConfig, QStringLiteral("YL"), TypeYesNo, 0);
        u.addField(logConfig, QStringLiteral("YLShow"), TypeYesNo, 0);
        u.addField(logConfig, QStringLiteral("YLLine"), TypeByte, 0);
        // Empty text is always accepted by SQLite's text columns (the labels
        // and the QSL and amplifier fields need nothing more).
        for (const char *label : {"NotesLab", "Notes1Lab", "Notes2Lab"})
            u.addField(logList, QLatin1String(label), TypeText, 50);
        // Runs the rebuild only while the declared size differs from 200; the same goes for
        // "state" and 3.
        u.alterField(mainLog, QStringLiteral("qsl_address"), QStringLiteral("TEXT"),
                     QStringLiteral("200"));
        u.alterField(mainLog, QStringLiteral("state"), QStringLiteral("TEXT"), QStringLiteral("3"));
        // Does nothing in a logbook that has no such table.
        u.addField(QStringLiteral("awardlink"), QStringLiteral("log_name"), TypeText, 50);
    }
    AddContactFieldsTable(logbookPath);
    EnsureLogbookIndexes(logbookPath);
    RestoreBuiltInStyleLines(logbookPath);
    // Last, with the upgrade's transaction closed: SQLite cannot switch into write-ahead mode
    // inside a transaction.
    UseWriteAheadLog(logbookPath);
}

// The mode is stored in the database file, so connections opened later use it too.
bool UseWriteAheadLog(const QString &databasePath)
{
    DbConnection c(databasePath);
    if (!c.isOpen())
        return false;
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next() ||
        q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        // Traces the error if there was one, otherwise the mode that SQLite kept.
        DebugTrace(QStringLiteral("UseWriteAheadLog: ") + databasePath + QStringLiteral(": ") +
                   (q.lastError().isValid() ? q.lastError().text() : q.value(0).toString()));
        return false;
    }
    return true;
}

bool AddContactFieldsTable(const QString &logbookPath)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return false;
    QSqlDatabase db = c.db();
    QString error;
    if (!EnsureContactFieldsTable(db, &error)) {
        DebugTrace(QStringLiteral("AddContactFieldsTable: ") + error);
        return false;
    }
    return true;
}

// True only when the style was rewritten. False covers a style that needs no change as well as a
// failure, so it is no sign of trouble by itself.
bool RestoreBuiltInStyleLines(const QString &logbookPath)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return false;
    QSqlDatabase db = c.db();
    QStringList lines;
    // Picks the columns by their ending, so one added by an upgrade, such as YLLine, takes part
    // without a list to maintain here.
    for (const ColumnInfo &column : TableColumns(db, QStringLiteral("LogConfig")))
        if (column.name.endsWith(QLatin1String("Line"), Qt::CaseInsensitive))
            lines << QuoteIdentifier(column.name);
    if (lines.isEmpty())
        return false;
    // Line 0 is no line of the entry area: a built-in style whose every given
    // line is 0 was written over by an editor that read its empty lines as 0.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM LogConfig WHERE style_name = ? COLLATE NOCASE")
                  .arg(lines.join(QStringLiteral(", "))));
    q.addBindValue(QStringLiteral("All Fields"));
    if (!q.exec() || !q.next())
        return false;
    // NULL means that no line was given and is passed over. Values NULL, 0, 0 count two zeros and
    // lead to a reset; NULL, 0, 3 stops at the 3 because the arrangement is in use; all NULL
    // counts none and needs no change.
    int zeros = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QVariant v = q.value(i);
        if (v.isNull())
            continue;
        if (v.toInt() != 0)
            return false;
        ++zeros;
    }
    // Ends the open SELECT before the same table is updated over this connection.
    q.finish();
    if (zeros == 0)
        return false;
    QStringList sets;
    // The names were quoted when collected. With every line NULL, the next run counts no zeros and
    // leaves the style alone.
    for (const QString &line : std::as_const(lines))
        sets << line + QStringLiteral(" = NULL");
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE LogConfig SET %1 WHERE style_name = ? COLLATE NOCASE")
                  .arg(sets.join(QStringLiteral(", "))));
    u.addBindValue(QStringLiteral("All Fields"));
    if (!u.exec()) {
        TraceAlways(QStringLiteral("The style 'All Fields' could not get its arrangement back: ") +
                    u.lastError().text());
        return false;
    }
    TraceAlways(QStringLiteral("The style 'All Fields' had every line at 0; its built-in "
                               "arrangement is back"));
    return true;
}

// A failed statement is traced and the others still run: a missing index costs speed, not data.
void EnsureLogbookIndexes(const QString &logbookPath)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return;
    QSqlQuery q(c.db());
    for (const QString &statement : MainLogIndexStatements())
        if (!q.exec(statement))
            DebugTrace(QStringLiteral("EnsureLogbookIndexes: ") + q.lastError().text());
    // Without the table the CREATE INDEX would fail, so such a logbook skips it.
    if (TableExists(c.db(), QStringLiteral("AwardLink")) &&
        !q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS AwardLink_AwardRef ON AwardLink "
                               "(AwardRef)")))
        DebugTrace(QStringLiteral("EnsureLogbookIndexes: ") + q.lastError().text());
}

// Can be called repeatedly on one logbook, since columns already present are skipped. The
// destructor commits on return.
void AddLogbookListFields(const QString &logbookPath)
{
    SchemaUpgrade logbook(logbookPath);
    logbook.addField(QStringLiteral("LogConfig"), QStringLiteral("GridFore"), TypeLong, 0);
    logbook.addField(QStringLiteral("LogConfig"), QStringLiteral("GridBack"), TypeLong, 0);
    logbook.addField(QStringLiteral("LogList"), QStringLiteral("DXSMNote"), TypeMemo, 0);
    logbook.addField(QStringLiteral("LogList"), QStringLiteral("ALNote"), TypeMemo, 0);
}

void UpgradeLogbook(const QString &logbookPath, const LogbookStage &stage)
{
    // `stage` may be empty, and calling an empty std::function throws, hence the test. Each stage
    // is announced before its work begins.
    const auto announce = [&stage](int number, const char *text) {
        if (stage)
            stage(number, text);
    };
    // The start added these before its check; a logbook it fell back to, or
    // one opened later, gets them here.
    AddLogbookListFields(logbookPath);
    announce(34, "Update logbook.mdb with new fields if necessary");
    UpdateLogbookFields(logbookPath);
    announce(35, "Create award link table if necessary");
    CreateAward(logbookPath);
    announce(36, "Create text table if necessary");
    CreateTextTable(logbookPath);
}

// Adds the missing columns of both databases and reports which of the three condition columns are
// new in the spot list. The result is meant for FillNewConditions.
DatabaseFieldsResult UpdateDatabaseFields(const QString &spotListPath, const QString &logbookPath)
{
    struct Step
    {
        const char *table;
        const char *column;
        int type;
        int size;
    };
    // The size counts only for TypeText; the other types pass 0.
    static const Step steps[] = {
        {"response", "AudioFile", TypeText, 100},
        {"tempspot", "DXBearing", TypeLong, 0},
        {"tempspot", "DXGrid", TypeText, 10},
        {"tempspot", "IOTA", TypeText, 10},
        {"spots", "LoTWOK", TypeText, 1},
        {"tempspot", "LoTWOK", TypeText, 1},
        {"spots", "DXBearing", TypeLong, 0},
        {"spots", "DXGrid", TypeText, 10},
        {"spots", "State", TypeText, 30},
        {"spots", "County", TypeText, 30},
        {"spots", "QSX", TypeLong, 0},
        {"spots", "Zone", TypeText, 20},
        {"spots", "Prefix", TypeText, 10},
        {"spots", "SpotterCont", TypeText, 50},
        {"spots", "DXDistance", TypeLong, 0},
        {"spots", "IOTA", TypeText, 10},
    };
    SchemaUpgrade spotList(spotListPath);
    for (const Step &s : steps)
        spotList.addField(QLatin1String(s.table), QLatin1String(s.column), s.type, s.size);
    // Works on the logbook with its own connection and transaction while the spot list's
    // transaction stays open, which requires the two paths to name different databases.
    AddLogbookListFields(logbookPath);
    const QString response = QStringLiteral("response");
    DatabaseFieldsResult r;
    // True only when this run added the column, so rules that already have one keep their texts.
    r.condition11Added = spotList.addField(response, QStringLiteral("Condition11"), TypeText, 50);
    spotList.addField(response, QStringLiteral("Used11"), TypeYesNo, 0);
    r.condition12Added = spotList.addField(response, QStringLiteral("Condition12"), TypeText, 50);
    spotList.addField(response, QStringLiteral("Used12"), TypeYesNo, 0);
    r.condition13Added = spotList.addField(response, QStringLiteral("Condition13"), TypeText, 50);
    spotList.addField(response, QStringLiteral("Used13"), TypeYesNo, 0);
    spotList.addField(response, QStringLiteral("Action14"), TypeYesNo, 0);
    spotList.addField(response, QStringLiteral("AnnounceDestination"), TypeLong, 0);
    // The rule engine's marks on every spot, in the spot table and its
    // staging twin.
    static const std::pair<const char *, int> ruleFields[] = {
        {"tested", TypeYesNo},   {"qsx", TypeLong},      {"keep", TypeYesNo},
        {"hide", TypeYesNo},     {"color", TypeLong},    {"forecolor", TypeLong},
        {"usecolor", TypeYesNo}, {"pinstyle", TypeLong}, {"tune", TypeYesNo},
        {"email", TypeYesNo},    {"page", TypeYesNo},    {"voice", TypeLong},
        {"age5", TypeYesNo},     {"age10", TypeYesNo},   {"age15", TypeYesNo},
        {"age30", TypeYesNo},    {"age60", TypeYesNo}};
    // Makes 2 x 17 = 34 calls, all in the open transaction. Names match without regard to letter
    // case, so "qsx" finds the "QSX" added to `spots` above and is new at most in `tempspot`.
    for (const char *table : {"spots", "tempspot"})
        for (const auto &[column, type] : ruleFields)
            spotList.addField(QLatin1String(table), QLatin1String(column), type, 0);
    // A condition column counts as added only once it is stored: the rules
    // are filled in only then, and the next start adds what was not.
    if (!spotList.commit())
        r = {};
    // The band spotter reads the spots around a frequency on every redraw.
    if (DbConnection c(spotListPath); c.isOpen()) {
        // A second connection, able to write because the commit above has ended the upgrade's
        // transaction. Its statements are not part of that transaction: a failure here is traced
        // and leaves the new columns and the result as they are.
        QSqlQuery q(c.db());
        if (!q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS spots_frequency ON spots "
                                   "(frequency)")))
            DebugTrace(QStringLiteral("UpdateDatabaseFields: ") + q.lastError().text());
        // Spots stored before new ones were written unmarked: an empty mark
        // would keep them from the clean-up of old spots for ever.
        if (!q.exec(QStringLiteral("UPDATE spots SET keep = 0 WHERE keep IS NULL")))
            DebugTrace(QStringLiteral("UpdateDatabaseFields: ") + q.lastError().text());
    }
    return r;
}

// Writes the starting text of each new condition column into all rules. The UPDATE has no WHERE
// clause and would overwrite texts already chosen, so pass only flags that UpdateDatabaseFields
// has just returned.
bool FillNewConditions(const QString &spotListPath, const DatabaseFieldsResult &added)
{
    struct Fill
    {
        bool added;
        const char *column;
        const char *text;
    };
    const Fill fills[] = {
        {added.condition11Added, "Condition11", "a specified continent"},
        {added.condition12Added, "Condition12", "a specified band"},
        {added.condition13Added, "Condition13", "a specified distance"},
    };
    // With nothing new the call succeeds without opening the database.
    if (!added.condition11Added && !added.condition12Added && !added.condition13Added)
        return true;
    DbConnection c(spotListPath);
    if (!c.isOpen())
        return false;
    QSqlDatabase db = c.db();
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    for (const Fill &f : fills) {
        if (!f.added)
            continue;
        // The column name has to be part of the statement, so it is prepared anew for each column;
        // the text is bound.
        q.prepare(QStringLiteral("UPDATE response SET %1 = ?")
                      .arg(QuoteIdentifier(QLatin1String(f.column))));
        q.addBindValue(QLatin1String(f.text));
        if (!q.exec()) {
            // Takes back the columns filled earlier in the loop, so either all new columns get
            // their text or none does.
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

} // namespace velorin
