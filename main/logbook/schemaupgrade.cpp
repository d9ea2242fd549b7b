#include "main/logbook/schemaupgrade.h"

#include "main/core/tracelog.h"
#include "main/logbook/contactfields.h"
#include "main/logbook/dbconnection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velorin {

namespace {

QList<ColumnInfo> Columns(const QSqlDatabase &db, const QString &table)
{
    QList<ColumnInfo> out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    q.addBindValue(table);
    if (!q.exec())
        return out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

int IndexOfColumn(const QList<ColumnInfo> &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Replaces `column` by a new one of `declaration` at the end of the table,
// copying every value (through `copyExpression`, which reads the old column
// as "{v}"). Runs inside the caller's transaction.
bool ReplaceColumn(QSqlDatabase &db, const QString &table, const QString &column,
                   const QString &declaration, const QString &copyExpression)
{
    const QString work = column + QStringLiteral("__resize");
    const QString t = QuoteIdentifier(table);
    QString copy = copyExpression;
    copy.replace(QStringLiteral("{v}"), QuoteIdentifier(column));
    QSqlQuery q(db);
    const QString steps[] = {
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
            .arg(t, QuoteIdentifier(work), declaration),
        QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, QuoteIdentifier(work), copy),
        QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, QuoteIdentifier(column)),
        QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
            .arg(t, QuoteIdentifier(work), QuoteIdentifier(column)),
    };
    for (const QString &sql : steps) {
        if (!q.exec(sql)) {
            TraceAlways(QStringLiteral("Column change of ") + table + QLatin1Char('.') + column +
                        QStringLiteral(" failed: ") + q.lastError().text());
            return false;
        }
    }
    return true;
}

} // namespace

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

int DeclaredSize(const QString &declaration)
{
    static const QRegularExpression size(QStringLiteral(R"(\(\s*(\d+)\s*\))"));
    const auto m = size.match(declaration);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QList<ColumnInfo> TableColumns(const QString &databasePath, const QString &table)
{
    DbConnection c(databasePath);
    return c.isOpen() ? Columns(c.db(), table) : QList<ColumnInfo>{};
}

bool AddTableField(const QString &databasePath, const QString &table, const QString &column,
                   int typeCode, int size)
{
    DbConnection c(databasePath);
    if (!c.isOpen())
        return false;
    QSqlDatabase db = c.db();
    const QList<ColumnInfo> columns = Columns(db, table);
    if (columns.isEmpty())
        return false; // no such table: nothing was added
    const QString declaration = ColumnDeclaration(typeCode, size);
    const int at = IndexOfColumn(columns, column);
    if (at >= 0 && !(at >= 63 && column.compare(QLatin1String("AnnounceDestination"),
                                                Qt::CaseInsensitive) == 0))
        return false;
    if (!db.transaction())
        return false;
    bool ok;
    if (at >= 0) {
        // Move the rule column to the end with the new type; numbers carry over.
        ok = ReplaceColumn(
            db, table, columns[at].name, declaration,
            QStringLiteral("CASE WHEN CAST({v} AS INTEGER) = {v} THEN CAST({v} AS INTEGER) END"));
    } else {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(QuoteIdentifier(table), QuoteIdentifier(column), declaration));
        if (!ok)
            DebugTrace(QStringLiteral("AddTableField ") + table + QLatin1Char('.') + column +
                       QStringLiteral(": ") + q.lastError().text());
    }
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

void SetAllowZeroLength(const QString &databasePath, const QString &table, const QString &column)
{
    // SQLite has no zero-length flag: its text columns take empty text as they are.
    Q_UNUSED(databasePath);
    Q_UNUSED(table);
    Q_UNUSED(column);
}

bool AlterTableField(const QString &databasePath, const QString &table, const QString &column,
                     const QString &typeWord, const QString &sizeText)
{
    DbConnection c(databasePath);
    if (!c.isOpen())
        return false;
    QSqlDatabase db = c.db();
    const QList<ColumnInfo> columns = Columns(db, table);
    const int at = IndexOfColumn(columns, column);
    if (at < 0)
        return true;
    const int size = sizeText.trimmed().isEmpty() ? -1 : sizeText.trimmed().toInt();
    if (DeclaredSize(columns[at].declaration) == size)
        return true;
    const QString declaration =
        size < 0 ? typeWord : QStringLiteral("%1(%2)").arg(typeWord).arg(size);
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    // A work table of that name is the program's own, left by an older run.
    q.exec(QStringLiteral("DROP TABLE IF EXISTS main.\"temp\""));
    if (size > 0) {
        // SQLite keeps longer values as they are; say so, as none is cut.
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE length(%2) > ?")
                      .arg(QuoteIdentifier(table), QuoteIdentifier(columns[at].name)));
        q.addBindValue(size);
        if (q.exec() && q.next() && q.value(0).toInt() > 0)
            TraceAlways(
                QStringLiteral("%1.%2: %3 values are longer than %4 characters and were kept")
                    .arg(table, columns[at].name)
                    .arg(q.value(0).toInt())
                    .arg(size));
    }
    if (!ReplaceColumn(db, table, columns[at].name, declaration, QStringLiteral("{v}")) ||
        !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

void UpdateLogbookFields(const QString &logbookPath)
{
    const QString &p = logbookPath;
    const QString mainLog = QStringLiteral("MainLog");
    const QString logList = QStringLiteral("LogList");
    const QString logConfig = QStringLiteral("LogConfig");
    AddTableField(p, mainLog, QStringLiteral("live_audio"), TypeMemo, 0);
    AddTableField(p, mainLog, QStringLiteral("YL"), TypeYesNo, 0);
    AddTableField(p, logList, QStringLiteral("Notes"), TypeMemo, 0);
    AddTableField(p, logList, QStringLiteral("Notes1"), TypeMemo, 0);
    AddTableField(p, logList, QStringLiteral("Notes2"), TypeMemo, 0);
    AddTableField(p, logList, QStringLiteral("MixWPath"), TypeText, 100);
    AddTableField(p, logList, QStringLiteral("LogCall"), TypeText, 20);
    AddTableField(p, logList, QStringLiteral("LogName"), TypeText, 0);
    AddTableField(p, logList, QStringLiteral("AllLogs"), TypeYesNo, 0);
    AddTableField(p, logConfig, QStringLiteral("ImageView"), TypeYesNo, 0);
    AddTableField(p, logConfig, QStringLiteral("FlagView"), TypeYesNo, 0);
    AddTableField(p, logConfig, QStringLiteral("AudioView"), TypeYesNo, 0);
    AddTableField(p, logConfig, QStringLiteral("GridOdd"), TypeLong, 0);
    AddTableField(p, logConfig, QStringLiteral("YL"), TypeYesNo, 0);
    AddTableField(p, logConfig, QStringLiteral("YLShow"), TypeYesNo, 0);
    AddTableField(p, logConfig, QStringLiteral("YLLine"), TypeByte, 0);
    for (const char *label : {"NotesLab", "Notes1Lab", "Notes2Lab"})
        if (AddTableField(p, logList, QLatin1String(label), TypeText, 50))
            SetAllowZeroLength(p, logList, QLatin1String(label));
    for (const char *column : {"qsl_received", "amplifier", "qsl_sent"})
        SetAllowZeroLength(p, mainLog, QLatin1String(column));
    AlterTableField(p, mainLog, QStringLiteral("qsl_address"), QStringLiteral("TEXT"),
                    QStringLiteral("200"));
    AlterTableField(p, mainLog, QStringLiteral("state"), QStringLiteral("TEXT"),
                    QStringLiteral("3"));
    AddTableField(p, QStringLiteral("awardlink"), QStringLiteral("log_name"), TypeText, 50);
    AddContactFieldsTable(p);
    EnsureLogbookIndexes(p);
    RestoreBuiltInStyleLines(p);
    UseWriteAheadLog(p);
}

bool UseWriteAheadLog(const QString &databasePath)
{
    DbConnection c(databasePath);
    if (!c.isOpen())
        return false;
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next() ||
        q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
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

bool RestoreBuiltInStyleLines(const QString &logbookPath)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return false;
    QSqlDatabase db = c.db();
    QStringList lines;
    for (const ColumnInfo &column : Columns(db, QStringLiteral("LogConfig")))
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
    int zeros = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QVariant v = q.value(i);
        if (v.isNull())
            continue;
        if (v.toInt() != 0)
            return false;
        ++zeros;
    }
    q.finish();
    if (zeros == 0)
        return false;
    QStringList sets;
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

void EnsureLogbookIndexes(const QString &logbookPath)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return;
    QSqlQuery q(c.db());
    // The log grid reads a log in start order and finds a row's place by it.
    if (!q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS MainLog_log_start ON MainLog "
                               "(log_name COLLATE NOCASE, time_start, id)")))
        DebugTrace(QStringLiteral("EnsureLogbookIndexes: ") + q.lastError().text());
    // The award tables find an entity's contacts and a slot's links by these.
    if (!q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS MainLog_dxcc ON MainLog (dxcc)")))
        DebugTrace(QStringLiteral("EnsureLogbookIndexes: ") + q.lastError().text());
    if (TableExists(c.db(), QStringLiteral("AwardLink")) &&
        !q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS AwardLink_AwardRef ON AwardLink "
                               "(AwardRef)")))
        DebugTrace(QStringLiteral("EnsureLogbookIndexes: ") + q.lastError().text());
}

DatabaseFieldsResult UpdateDatabaseFields(const QString &spotListPath, const QString &logbookPath)
{
    struct Step
    {
        bool spotList;
        const char *table;
        const char *column;
        int type;
        int size;
        bool allowEmptyNext;
    };
    static const Step steps[] = {
        {true, "response", "AudioFile", TypeText, 100, false},
        {true, "tempspot", "DXBearing", TypeLong, 0, false},
        {true, "tempspot", "DXGrid", TypeText, 10, true},
        {true, "tempspot", "IOTA", TypeText, 10, true},
        {true, "spots", "LoTWOK", TypeText, 1, false},
        {true, "tempspot", "LoTWOK", TypeText, 1, false},
        {true, "spots", "DXBearing", TypeLong, 0, false},
        {true, "spots", "DXGrid", TypeText, 10, true},
        {true, "spots", "State", TypeText, 30, true},
        {true, "spots", "County", TypeText, 30, true},
        {true, "spots", "QSX", TypeLong, 0, false},
        {true, "spots", "Zone", TypeText, 20, true},
        {true, "spots", "Prefix", TypeText, 10, true},
        {true, "spots", "SpotterCont", TypeText, 50, false},
        {true, "spots", "DXDistance", TypeLong, 0, false},
        {true, "spots", "IOTA", TypeText, 10, true},
        {false, "LogConfig", "GridFore", TypeLong, 0, false},
        {false, "LogConfig", "GridBack", TypeLong, 0, false},
        {false, "LogList", "DXSMNote", TypeMemo, 0, false},
        {false, "LogList", "ALNote", TypeMemo, 0, false},
    };
    for (const Step &s : steps) {
        const QString &path = s.spotList ? spotListPath : logbookPath;
        AddTableField(path, QLatin1String(s.table), QLatin1String(s.column), s.type, s.size);
        if (s.allowEmptyNext)
            SetAllowZeroLength(path, QLatin1String(s.table), QLatin1String(s.column));
    }
    const QString response = QStringLiteral("response");
    DatabaseFieldsResult r;
    r.condition11Added =
        AddTableField(spotListPath, response, QStringLiteral("Condition11"), TypeText, 50);
    AddTableField(spotListPath, response, QStringLiteral("Used11"), TypeYesNo, 0);
    r.condition12Added =
        AddTableField(spotListPath, response, QStringLiteral("Condition12"), TypeText, 50);
    AddTableField(spotListPath, response, QStringLiteral("Used12"), TypeYesNo, 0);
    r.condition13Added =
        AddTableField(spotListPath, response, QStringLiteral("Condition13"), TypeText, 50);
    AddTableField(spotListPath, response, QStringLiteral("Used13"), TypeYesNo, 0);
    AddTableField(spotListPath, response, QStringLiteral("Action14"), TypeYesNo, 0);
    AddTableField(spotListPath, response, QStringLiteral("AnnounceDestination"), TypeLong, 0);
    SetAllowZeroLength(spotListPath, response, QStringLiteral("AudioFile"));
    if (r.condition11Added)
        for (const char *c : {"Condition11", "Condition12", "Condition13"})
            SetAllowZeroLength(spotListPath, response, QLatin1String(c));
    SetAllowZeroLength(spotListPath, QStringLiteral("spots"), QStringLiteral("SpotterCont"));
    // The rule engine's marks on every spot, in the spot table and its
    // staging twin.
    static const std::pair<const char *, int> ruleFields[] = {
        {"tested", TypeYesNo},   {"qsx", TypeLong},      {"keep", TypeYesNo},
        {"hide", TypeYesNo},     {"color", TypeLong},    {"forecolor", TypeLong},
        {"usecolor", TypeYesNo}, {"pinstyle", TypeLong}, {"tune", TypeYesNo},
        {"email", TypeYesNo},    {"page", TypeYesNo},    {"voice", TypeLong},
        {"age5", TypeYesNo},     {"age10", TypeYesNo},   {"age15", TypeYesNo},
        {"age30", TypeYesNo},    {"age60", TypeYesNo}};
    for (const char *table : {"spots", "tempspot"})
        for (const auto &[column, type] : ruleFields)
            AddTableField(spotListPath, QLatin1String(table), QLatin1String(column), type, 0);
    // The band spotter reads the spots around a frequency on every redraw.
    if (DbConnection c(spotListPath); c.isOpen()) {
        QSqlQuery q(c.db());
        if (!q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS spots_frequency ON spots "
                                   "(frequency)")))
            DebugTrace(QStringLiteral("UpdateDatabaseFields: ") + q.lastError().text());
    }
    return r;
}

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
        q.prepare(QStringLiteral("UPDATE response SET %1 = ?")
                      .arg(QuoteIdentifier(QLatin1String(f.column))));
        q.addBindValue(QLatin1String(f.text));
        if (!q.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

} // namespace velorin
