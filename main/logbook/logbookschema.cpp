/*
 * Holds the column lists of the logbook, spot list, antenna and LoTW user databases and builds the
 * CREATE TABLE texts from them. New files go through CreateNew, which runs its statements in one
 * transaction and removes the file when that fails; single tables of an existing logbook go
 * through CreateTableIfMissing. AwardLink and LogText have one statement list each, used on both
 * ways, so a new logbook and a completed one get the same layout. LogTemp differs: RecreateLogTemp
 * takes its columns from the MainLog it finds in the file.
 */
#include "main/logbook/logbookschema.h"

#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/schemaupgrade.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace velorin {

namespace {

// One column as a pair of string literals, so that the tables below can be written as plain
// constant lists.
struct ColumnDef
{
    const char *name;
    // Goes into the SQL as written, without quotes, so it can carry constraints besides the type,
    // as in "INTEGER DEFAULT 0".
    const char *declaration;
};

// MainLog in its current order; the grid and LogTemp copy by position.
const ColumnDef MainLogColumns[] = {
    {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"log_name", "VARCHAR(50)"},
    {"call", "VARCHAR(20)"},
    {"time_start", "DATETIME"},
    {"time_end", "DATETIME"},
    {"band", "VARCHAR(10)"},
    {"mode", "VARCHAR(20)"},
    {"rx_frequency", "INTEGER"},
    {"tx_frequency", "INTEGER"},
    {"his_rst", "VARCHAR(10)"},
    {"my_rst", "VARCHAR(10)"},
    {"his_name", "VARCHAR(50)"},
    {"his_email", "VARCHAR(100)"},
    {"his_url", "VARCHAR(200)"},
    {"his_age", "VARCHAR(10)"},
    {"his_power", "VARCHAR(20)"},
    {"qth", "VARCHAR(100)"},
    {"state", "VARCHAR(3)"},
    {"county", "VARCHAR(50)"},
    {"country", "VARCHAR(60)"},
    {"continent", "VARCHAR(2)"},
    {"gridsquare", "VARCHAR(10)"},
    {"iota", "VARCHAR(10)"},
    {"dxcc", "INTEGER"},
    {"cqzone", "VARCHAR(2)"},
    {"ituzone", "VARCHAR(2)"},
    {"wpx_prefix", "VARCHAR(10)"},
    {"ten_ten", "VARCHAR(20)"},
    {"ve_province", "VARCHAR(20)"},
    {"arrl_section", "VARCHAR(20)"},
    {"serial_sent", "VARCHAR(20)"},
    {"serial_received", "VARCHAR(20)"},
    {"contest_id", "VARCHAR(50)"},
    {"receiver", "VARCHAR(50)"},
    {"transmitter", "VARCHAR(50)"},
    {"amplifier", "VARCHAR(50)"},
    {"tx_power", "VARCHAR(20)"},
    {"tx_antenna", "VARCHAR(50)"},
    {"rx_antenna", "VARCHAR(50)"},
    {"beam_heading", "DOUBLE"},
    {"propagation_mode", "VARCHAR(20)"},
    {"sat_name", "VARCHAR(50)"},
    {"sat_mode", "VARCHAR(20)"},
    {"qsl_address", "VARCHAR(200)"},
    {"qsl_via", "VARCHAR(50)"},
    {"qsl_manager", "VARCHAR(20)"},
    {"qsl_sent", "VARCHAR(10)"},
    {"qsl_received", "VARCHAR(10)"},
    {"qsl_sent_type", "VARCHAR(20)"},
    {"qsl_sent_via", "VARCHAR(20)"},
    {"qsl_sent_date", "DATETIME"},
    {"qsl_received_type", "VARCHAR(20)"},
    {"qsl_received_via", "VARCHAR(20)"},
    {"qsl_received_date", "DATETIME"},
    {"qsl_note", "VARCHAR(255)"},
    {"export_flag", "VARCHAR(10)"},
    {"source", "VARCHAR(50)"},
    {"event", "SMALLINT"},
    {"my_call", "VARCHAR(20)"},
    {"YL", "BOOLEAN"},
    {"comment", "LONGTEXT"},
    {"image", "VARCHAR(255)"},
    {"recording", "VARCHAR(255)"},
    {"live_audio", "LONGTEXT"},
};

// Joins the columns in list order, which becomes the column order of the table. Names pass through
// QuoteIdentifier because some are SQL keywords ("from" and "index" in the spot list);
// declarations do not, as quoting would turn them into names. {"dx", "VARCHAR(20)"} becomes the
// quoted name, a space and VARCHAR(20).
QString TableSql(const QString &table, const QList<std::pair<QString, QString>> &columns)
{
    QStringList parts;
    for (const auto &[name, declaration] : columns)
        parts << QuoteIdentifier(name) + QLatin1Char(' ') + declaration;
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QuoteIdentifier(table), parts.join(QStringLiteral(", ")));
}

// Turns a literal list into the QString pairs TableSql takes. The pairs own their text, so
// RecreateLogTemp can pass TableSql columns read from a database in the same form.
QList<std::pair<QString, QString>> Defs(std::initializer_list<ColumnDef> list)
{
    QList<std::pair<QString, QString>> out;
    for (const ColumnDef &c : list)
        out.append({QLatin1String(c.name), QLatin1String(c.declaration)});
    return out;
}

// The same conversion for the MainLog array, which cannot be passed to Defs because that takes an
// initializer list.
QList<std::pair<QString, QString>> MainLogDefs()
{
    QList<std::pair<QString, QString>> out;
    for (const ColumnDef &c : MainLogColumns)
        out.append({QLatin1String(c.name), QLatin1String(c.declaration)});
    return out;
}

// A style's four columns per contact field: default, Show, Line, Dupe.
QList<std::pair<QString, QString>> LogConfigDefs()
{
    QList<std::pair<QString, QString>> out = Defs({
        {"style_name", "VARCHAR(50) PRIMARY KEY"},
        {"EditColor", "INTEGER"},
        {"LabelAbove", "BOOLEAN"},
        {"ImageView", "BOOLEAN"},
        {"FlagView", "BOOLEAN"},
        {"AudioView", "BOOLEAN"},
        {"GridFore", "INTEGER"},
        {"GridBack", "INTEGER"},
        {"GridOdd", "INTEGER"},
        {"CommentShow", "BOOLEAN"},
        {"GridCommentShow", "BOOLEAN"},
    });
    // SQLite compares column names without regard to letter case and refuses a table with the same
    // name twice, so names are remembered in lower case. The fixed columns above count as taken
    // from the start.
    QStringList taken;
    for (const auto &c : out)
        taken << c.first.toLower();
    // The first column of a name wins and a later one is dropped. The field "comment" shows why:
    // its "commentShow" equals the fixed "CommentShow" but for case, so only the fixed one stays,
    // while commentLine and commentDupe are added.
    const auto add = [&](const QString &name, const QString &declaration) {
        if (taken.contains(name.toLower()))
            return;
        taken << name.toLower();
        out.append({name, declaration});
    };
    // The contact fields are gathered first and multiplied by four afterwards. They come from
    // MainLogColumns, so a column added there gets its style columns in a new logbook by itself;
    // id and log_name are left out.
    QList<std::pair<QString, QString>> fields;
    for (const ColumnDef &c : MainLogColumns) {
        const QString name = QLatin1String(c.name);
        if (name == QLatin1String("id") || name == QLatin1String("log_name"))
            continue;
        // A style treats the date and the time of a moment as separate fields. mid(5) cuts off
        // "time_", so "time_start" leaves "start" and gives Date_Start and Time_Start; "time_end"
        // gives Date_End and Time_End.
        if (name == QLatin1String("time_start") || name == QLatin1String("time_end")) {
            const QString part = name.mid(5);
            fields.append({QStringLiteral("Date_") + part.left(1).toUpper() + part.mid(1),
                           QStringLiteral("DATETIME")});
            fields.append({QStringLiteral("Time_") + part.left(1).toUpper() + part.mid(1),
                           QStringLiteral("DATETIME")});
            continue;
        }
        fields.append({name, QLatin1String(c.declaration)});
    }
    // "band" gives band VARCHAR(10) for the default value, then bandShow, bandLine and bandDupe.
    // The suffix Show matters beyond this function: CreateEmptyLogbook finds the columns to switch
    // on by it.
    for (const auto &[name, declaration] : fields) {
        add(name, declaration);
        add(name + QStringLiteral("Show"), QStringLiteral("BOOLEAN"));
        add(name + QStringLiteral("Line"), QStringLiteral("TINYINT"));
        add(name + QStringLiteral("Dupe"), QStringLiteral("BOOLEAN"));
    }
    return out;
}

// Runs the statements in order and stops at the first that fails, putting its SQL and the
// database's message in `error`. It neither begins nor ends a transaction: the caller must hold
// one, or the statements before the failed one would stay in force.
bool RunAll(QSqlDatabase db, const QStringList &statements, QString *error)
{
    QSqlQuery q(db);
    for (const QString &sql : statements) {
        if (!q.exec(sql)) {
            if (error)
                *error = sql + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
    }
    return true;
}

// Makes a database file from nothing: all the statements take effect, or no file is left behind by
// a failed run. The order of `statements` counts, since a table must exist before its index or its
// first row.
bool CreateNew(const QString &path, const QStringList &statements, QString *error)
{
    // This check must come before the file is opened: CreateIfMissing would open an existing file
    // as well, and the clean-up at the end would then delete somebody's data.
    if (QFileInfo::exists(path)) {
        if (error)
            *error = path + QStringLiteral(" exists already");
        return false;
    }
    // Declared outside the block so that the connection is gone before the file is removed; a file
    // still open cannot be deleted on Windows.
    bool ok = false;
    {
        DbConnection c(path, DbConnection::Mode::CreateIfMissing);
        if (!c.isOpen()) {
            if (error)
                *error = c.errorText();
            return false;
        }
        QSqlDatabase db = c.db();
        // The chain stops at the first failure, so nothing is committed after a refused statement.
        // SQLite keeps CREATE TABLE and CREATE INDEX inside the transaction too, so the rollback
        // takes back tables already made.
        ok = db.transaction() && RunAll(db, statements, error) && db.commit();
        if (!ok)
            db.rollback();
    }
    if (!ok)
        QFile::remove(path);
    return ok;
}

// The trace lines of one table's making: after the file is opened, when the
// table is found, before it is made, and when it is made.
struct TableTraces
{
    QString opened;
    QString found;
    QStringList making;
    QString done;
};

// Skips empty lines, so a TableTraces member left empty means that nothing is traced at that
// point.
void TraceEach(const QStringList &lines)
{
    for (const QString &line : lines)
        if (!line.isEmpty())
            DebugTrace(line);
}

// True when the table is there at the end, whether found or just made; false when the logbook does
// not open or the making fails. Only the name is looked up, so `statements` play no part for an
// existing table. The reason of a failure goes to the trace alone, after `errorPrefix` and before
// the path.
bool CreateTableIfMissing(const QString &logbookPath, const QString &table,
                          const QStringList &statements, const QString &errorPrefix,
                          const TableTraces &traces = {})
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        DebugTrace(errorPrefix + c.errorText() + QLatin1Char(' ') + logbookPath);
        return false;
    }
    TraceEach({traces.opened});
    QSqlDatabase db = c.db();
    if (TableExists(db, table)) {
        TraceEach({traces.found});
        return true;
    }
    // These lines are written before the first statement runs. In a trace they tell that the table
    // was missing; only the `done` line tells that it was committed.
    TraceEach(traces.making);
    QString error;
    // The table and its indexes come in one transaction. Otherwise a table left without its index
    // would be found by the next call and never completed.
    if (!db.transaction() || !RunAll(db, statements, &error) || !db.commit()) {
        db.rollback();
        DebugTrace(errorPrefix + error + QLatin1Char(' ') + logbookPath);
        return false;
    }
    TraceEach({traces.done});
    return true;
}

// The table comes first, as both indexes refer to it. The index CallLink is made without IF NOT
// EXISTS, which works because the list runs only where AwardLink is missing, and SQLite drops a
// table's indexes along with the table.
QStringList AwardLinkStatements()
{
    return {
        TableSql(QStringLiteral("AwardLink"), Defs({{"AwardRef", "INTEGER"},
                                                    {"CallLink", "INTEGER"},
                                                    {"Call", "VARCHAR(50)"},
                                                    {"Sub", "BOOLEAN"},
                                                    {"SubDate", "DATETIME"},
                                                    {"Chk", "BOOLEAN"},
                                                    {"ChkDate", "DATETIME"},
                                                    {"F1", "BOOLEAN"},
                                                    {"F2", "BOOLEAN"},
                                                    {"F3", "BOOLEAN"},
                                                    // The award windows keep each link's
                                                    // log: a table made at the start, after
                                                    // the columns were brought up to date,
                                                    // has it from the start.
                                                    {"log_name", "VARCHAR(50)"}})),
        QStringLiteral("CREATE INDEX CallLink ON AwardLink (CallLink)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS AwardLink_AwardRef ON AwardLink (AwardRef)")};
}

// Index names are shared by the whole database file, so no other index or table of the logbook may
// be named Call. The index of that name in CreateLoTWUsers does not clash, being in another file.
QStringList LogTextStatements()
{
    return {TableSql(
                QStringLiteral("LogText"),
                Defs({{"Call", "VARCHAR(50)"}, {"Log_name", "VARCHAR(50)"}, {"Text", "LONGTEXT"}})),
            QStringLiteral("CREATE INDEX Call ON LogText (Call)")};
}

} // namespace

// SQLite uses an index for a comparison only when both have the same collation. A query must
// therefore say COLLATE NOCASE to gain from MainLog_call_nocase; a plain "call = ?" is served by
// MainLog_call, which CreateEmptyLogbook makes. In the first index the id at the end gives
// contacts with equal start times a fixed order.
QStringList MainLogIndexStatements()
{
    return {// The log grid reads a log in start order and finds a row's place by it.
            QStringLiteral("CREATE INDEX IF NOT EXISTS MainLog_log_start ON MainLog "
                           "(log_name COLLATE NOCASE, time_start, id)"),
            // The log grid finds a call's contacts whatever the letter case
            // an import stored the call in.
            QStringLiteral("CREATE INDEX IF NOT EXISTS MainLog_call_nocase ON MainLog "
                           "(call COLLATE NOCASE)"),
            // The award tables find an entity's contacts and a slot's links by these.
            QStringLiteral("CREATE INDEX IF NOT EXISTS MainLog_dxcc ON MainLog (dxcc)"),
            // The WAS status and award find a state's contacts of an entity.
            QStringLiteral("CREATE INDEX IF NOT EXISTS MainLog_dxcc_state ON MainLog (dxcc, "
                           "state COLLATE NOCASE)")};
}

// Builds the logbook in two stages. CreateNew first writes the tables, indexes and first rows in
// one transaction; the steps after it work on the finished file by its path. RecreateLogTemp has
// to come after CreateNew because it reads the columns of the stored MainLog.
bool CreateEmptyLogbook(const QString &path, QString *error)
{
    // The order within the list is fixed in two places: each table stands before its indexes, and
    // LogList and LogConfig before the rows inserted into them. The row for the log Main names the
    // style 'All Fields', which must match the style_name inserted into LogConfig further down.
    QStringList statements;
    statements << TableSql(QStringLiteral("MainLog"), MainLogDefs())
               << QStringLiteral("CREATE INDEX MainLog_log_name ON MainLog (log_name)")
               << QStringLiteral("CREATE INDEX MainLog_call ON MainLog (call)")
               << QStringLiteral("CREATE INDEX MainLog_time_start ON MainLog (time_start)")
               << MainLogIndexStatements()
               << TableSql(QStringLiteral("LogList"), Defs({{"Log_Name", "VARCHAR(50) NOT NULL"},
                                                            {"Comment", "VARCHAR(255)"},
                                                            {"log_style", "VARCHAR(50)"},
                                                            {"Operator", "VARCHAR(20)"},
                                                            {"MixWPath", "VARCHAR(100)"},
                                                            {"LogCall", "VARCHAR(20)"},
                                                            {"LogName", "VARCHAR(255)"},
                                                            {"AllLogs", "BOOLEAN"},
                                                            {"Notes", "LONGTEXT"},
                                                            {"Notes1", "LONGTEXT"},
                                                            {"Notes2", "LONGTEXT"},
                                                            {"NotesLab", "VARCHAR(50)"},
                                                            {"Notes1Lab", "VARCHAR(50)"},
                                                            {"Notes2Lab", "VARCHAR(50)"},
                                                            {"ALNote", "LONGTEXT"},
                                                            {"DXSMNote", "LONGTEXT"}}))
               << TableSql(QStringLiteral("LogConfig"), LogConfigDefs())
               << QStringLiteral("INSERT INTO LogList (Log_Name, log_style, AllLogs) VALUES "
                                 "('Main', 'All Fields', 1)");
    // The built-in style shows every field and gives new contacts unsent, unreceived QSLs.
    QStringList shows;
    // Picks the columns by their ending, with letter case: bandShow and the fixed CommentShow and
    // GridCommentShow are taken, bandLine and FlagView are not. qsl_sent and qsl_received do not
    // end in Show, so the INSERT below names no column twice.
    for (const auto &c : LogConfigDefs())
        if (c.first.endsWith(QLatin1String("Show")))
            shows << QuoteIdentifier(c.first);
    // The second list holds a 1 for each name in the first, as SQLite refuses an INSERT whose
    // counts of columns and values differ. Three names would give "1, 1, 1".
    statements
        << QStringLiteral("INSERT INTO LogConfig (style_name, qsl_sent, qsl_received, %1) "
                          "VALUES ('All Fields', 'N', 'N', %2)")
               .arg(shows.join(QStringLiteral(", ")),
                    QStringList(shows.size(), QStringLiteral("1")).join(QStringLiteral(", ")));
    statements << AwardLinkStatements();
    for (const char *work : {"work", "work1"})
        statements << TableSql(QLatin1String(work), Defs({{"DXCC", "INTEGER"}}));
    for (const char *work : {"works", "works1"})
        statements << TableSql(QLatin1String(work), Defs({{"WPX", "VARCHAR(255)"}}));
    statements << LogTextStatements();
    // AddContactFieldsTable is called only once CreateNew has succeeded, so a file that existed
    // before is not altered by it.
    if (!CreateNew(path, statements, error) || !AddContactFieldsTable(path))
        return false;
    // SQLite cannot switch to write-ahead logging inside a transaction, so this waits until the
    // one in CreateNew is over.
    UseWriteAheadLog(path);
    return RecreateLogTemp(path);
}

// The file is checked before a connection is made, so anything not reported as Valid is turned
// down unopened. Only the two table names are looked up: a logbook with older columns passes too.
bool IsLogbookFile(const QString &path)
{
    if (CheckDatabaseFile(path) != DatabaseFileState::Valid)
        return false;
    DbConnection c(path);
    return c.isOpen() && TableExists(c.db(), QStringLiteral("MainLog")) &&
           TableExists(c.db(), QStringLiteral("LogList"));
}

// One column list makes both spots and tempspot, so the two agree in names and order; a column
// added to it reaches both.
bool CreateSpotList(const QString &path, QString *error)
{
    // The spot record as the spot intake writes it; colours and rule results
    // are added by their owners.
    const auto spotColumns = Defs({{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                                   {"dx", "VARCHAR(20)"},
                                   {"zone", "VARCHAR(20)"},
                                   {"prefix", "VARCHAR(10)"},
                                   {"dxcc", "VARCHAR(60)"},
                                   {"dxccnumber", "INTEGER"},
                                   {"continent", "VARCHAR(2)"},
                                   {"frequency", "INTEGER"},
                                   {"freqstr", "VARCHAR(20)"},
                                   {"from", "VARCHAR(20)"},
                                   {"note", "VARCHAR(255)"},
                                   {"webtime", "VARCHAR(10)"},
                                   {"webdate", "VARCHAR(20)"},
                                   {"source", "VARCHAR(10)"},
                                   {"datehere", "VARCHAR(30)"},
                                   {"longtime", "VARCHAR(20)"},
                                   {"longdate", "VARCHAR(20)"},
                                   {"latitude", "DOUBLE"},
                                   {"longitude", "DOUBLE"},
                                   {"lotwok", "VARCHAR(1)"},
                                   {"dxgrid", "VARCHAR(10)"},
                                   {"dxbearing", "INTEGER"},
                                   {"index", "VARCHAR(255)"},
                                   {"band", "DOUBLE"},
                                   {"mode", "VARCHAR(20)"},
                                   {"Foldername", "VARCHAR(50)"},
                                   {"dow", "VARCHAR(20)"},
                                   {"spottercont", "VARCHAR(50)"},
                                   {"county", "VARCHAR(30)"},
                                   {"state", "VARCHAR(30)"},
                                   {"dxdistance", "INTEGER"},
                                   {"priority", "INTEGER DEFAULT 0"},
                                   {"IOTA", "VARCHAR(10)"}});
    // The column "index" needs its quotes in the hand-written statement as well, being an SQL
    // keyword. Only spots gets the index; tempspot has none.
    const QStringList statements = {
        TableSql(QStringLiteral("spots"), spotColumns),
        QStringLiteral("CREATE INDEX spots_index ON spots (\"index\")"),
        TableSql(QStringLiteral("tempspot"), spotColumns),
        TableSql(QStringLiteral("response"), Defs({{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                                                   {"Profile", "VARCHAR(50)"},
                                                   {"RuleName", "VARCHAR(100)"},
                                                   {"Active", "BOOLEAN"}})),
        TableSql(QStringLiteral("folders"),
                 Defs({{"name", "VARCHAR(50)"}, {"count", "INTEGER DEFAULT 0"}})),
    };
    return CreateNew(path, statements, error);
}

// The three tables start without rows and have no keys, so the database itself accepts two
// antennas or rotors with the same Number.
bool CreateAntennas(const QString &path, QString *error)
{
    const QStringList statements = {
        TableSql(QStringLiteral("bands"),
                 Defs({{"Band", "VARCHAR(10)"}, {"Preferred", "VARCHAR(50)"}})),
        TableSql(QStringLiteral("antennas"), Defs({{"Number", "INTEGER"},
                                                   {"Description", "VARCHAR(100)"},
                                                   {"Rotor", "INTEGER"},
                                                   {"Offset", "INTEGER"}})),
        TableSql(QStringLiteral("rotors"), Defs({{"Number", "INTEGER"},
                                                 {"Description", "VARCHAR(100)"},
                                                 {"StopBearing", "INTEGER"},
                                                 {"Port", "VARCHAR(20)"},
                                                 {"Baud", "INTEGER"},
                                                 {"Data", "INTEGER"},
                                                 {"Parity", "VARCHAR(1)"},
                                                 {"Stop", "INTEGER"}})),
    };
    return CreateNew(path, statements, error);
}

// The index is not unique, so a call may be stored twice without an error. It compares calls with
// their letter case, the default in SQLite.
bool CreateLoTWUsers(const QString &path, QString *error)
{
    const QStringList statements = {
        TableSql(QStringLiteral("LoTW"), Defs({{"call", "VARCHAR(20)"}})),
        QStringLiteral("CREATE INDEX Call ON LoTW (call)"),
    };
    return CreateNew(path, statements, error);
}

// Takes the tables one after another, each on its own connection and in its own transaction, and
// returns at the first failure. Tables made before that stay, and a later call finds them and goes
// on with the missing ones. Nothing is returned: the outcome shows only in the trace.
void CreateAward(const QString &logbookPath)
{
    DebugTrace(QStringLiteral("Enter CreateAward"));
    const QString prefix = QStringLiteral("CreateAward error: ");
    const QString checked = QStringLiteral("CreateAward check complete");
    const QString def = QStringLiteral("CreateAward Table DEF");
    const QString opened = QStringLiteral("Work Database opened");
    if (!CreateTableIfMissing(
            logbookPath, QStringLiteral("AwardLink"), AwardLinkStatements(), prefix,
            {QStringLiteral("CreateAward Database opened"),
             QStringLiteral("CreateAward got table"),
             {checked, def, def + QStringLiteral(" 1"), def + QStringLiteral(" 2"),
              def + QStringLiteral(" 3"), def + QStringLiteral(" 4"), def + QStringLiteral(" 5"),
              QStringLiteral("CreateAward fields appended")},
             QStringLiteral("CreateAward done")}))
        return;
    // Each pair holds the table's name and its spelling in the trace, so the table work is
    // reported as "Work got table".
    const std::pair<const char *, const char *> works[] = {{"work", "Work"}, {"work1", "Work1"}};
    for (const auto &[table, traced] : works) {
        const QString name = QLatin1String(traced);
        if (!CreateTableIfMissing(logbookPath, QLatin1String(table),
                                  {TableSql(QLatin1String(table), Defs({{"DXCC", "INTEGER"}}))},
                                  prefix,
                                  {opened,
                                   name + QStringLiteral(" got table"),
                                   {checked, def, def + QStringLiteral(" 1"),
                                    name + QStringLiteral(" fields appended")},
                                   name + QStringLiteral(" done")}))
            return;
    }
    // For these two only the opening of the logbook and a failure are traced; the empty members
    // silence the rest.
    for (const char *work : {"works", "works1"})
        if (!CreateTableIfMissing(logbookPath, QLatin1String(work),
                                  {TableSql(QLatin1String(work), Defs({{"WPX", "VARCHAR(255)"}}))},
                                  prefix, {opened, {}, {}, {}}))
            return;
}

// The result of CreateTableIfMissing is dropped, so a failure is seen only in the trace, as
// "CreateTextTable error: ".
void CreateTextTable(const QString &logbookPath)
{
    DebugTrace(QStringLiteral("CreateTextTable entry"));
    CreateTableIfMissing(logbookPath, QStringLiteral("LogText"), LogTextStatements(),
                         QStringLiteral("CreateTextTable error: "),
                         {{},
                          QStringLiteral("CreateTextTable found, exiting"),
                          {QStringLiteral("CreateTextTable set new"),
                           QStringLiteral("CreateTextTable fields appended")},
                          {}});
}

// Rebuilds the table from the MainLog in the file, not from MainLogColumns, so a logbook with
// fewer or further columns gets a LogTemp that fits its own. That keeps copies by position right.
bool RecreateLogTemp(const QString &logbookPath)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return false;
    QSqlDatabase db = c.db();
    QList<std::pair<QString, QString>> columns;
    // As a plain INTEGER the id takes whatever number is copied in: contact 57 stays 57. It is no
    // key here, so the table does not number rows by itself.
    for (const ColumnInfo &c : TableColumns(db, QStringLiteral("MainLog")))
        // The copy keeps the contact's id: a plain whole number here.
        columns.append({c.name, c.name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("INTEGER")
                                    : c.declaration});
    // No columns means that MainLog was not found. Leaving here, before the drop, keeps the old
    // LogTemp.
    if (columns.isEmpty() || !db.transaction())
        return false;
    QString error;
    // Drop and create share the transaction: when the new table cannot be made, the rollback
    // brings the old one back with its rows.
    if (!RunAll(db,
                {QStringLiteral("DROP TABLE IF EXISTS LogTemp"),
                 TableSql(QStringLiteral("LogTemp"), columns)},
                &error) ||
        !db.commit()) {
        db.rollback();
        DebugTrace(QStringLiteral("RecreateLogTemp: ") + error);
        return false;
    }
    return true;
}

} // namespace velorin
