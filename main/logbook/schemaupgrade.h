#pragma once

#include "main/core/dbconnection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSqlDatabase;

namespace velorin {

// Column type codes as the upgrade lists name them.
enum ColumnTypeCode : int {
    TypeYesNo = 1,
    TypeByte = 2,
    TypeInteger = 3,
    TypeLong = 4,
    TypeDouble = 7,
    TypeDateTime = 8,
    TypeText = 10,
    TypeMemo = 12,
};

// The SQLite column declaration for a type code and size ("VARCHAR(50)").
// Text of size 0 gets the default text size, 255.
QString ColumnDeclaration(int typeCode, int size);

// The size in a declaration such as "VARCHAR(50)", or -1 when it has none.
int DeclaredSize(const QString &declaration);

// A run of column changes to one database on one connection, in one
// transaction (committed by commit() or at the end), each change in a
// savepoint of its own so a failed one leaves the others.
class SchemaUpgrade
{
public:
    explicit SchemaUpgrade(const QString &databasePath);
    ~SchemaUpgrade();
    SchemaUpgrade(const SchemaUpgrade &) = delete;
    SchemaUpgrade &operator=(const SchemaUpgrade &) = delete;

    bool isOpen() const;
    // As AddTableField and AlterTableField below.
    bool addField(const QString &table, const QString &column, int typeCode, int size);
    bool alterField(const QString &table, const QString &column, const QString &typeWord,
                    const QString &sizeText);
    // Stores the changes; false when nothing could be stored.
    bool commit();

private:
    const QList<ColumnInfo> &columns(const QString &table);
    bool step(const QString &table, const std::function<bool(QSqlDatabase &)> &change);

    std::unique_ptr<DbConnection> m_connection;
    QHash<QString, QList<ColumnInfo>> m_columns; // by lower-case table name
    bool m_inTransaction = false;
};

// The table's columns in order; empty when the table cannot be read.
QList<ColumnInfo> TableColumns(const QString &databasePath, const QString &table);

// Adds the column when the table has none of that name (letter case
// ignored). True only when the column was added. A rule-table column
// "AnnounceDestination" found at position 63 or later is moved to the end
// with the new type, its values converted where they can be.
bool AddTableField(const QString &databasePath, const QString &table, const QString &column,
                   int typeCode, int size);

// Gives an existing column a new declared type and size, in one
// transaction and with every value kept; the column moves to the end of
// the table. Nothing changes when the column is missing or already has the
// size. False when the change failed (the table is then as it was).
bool AlterTableField(const QString &databasePath, const QString &table, const QString &column,
                     const QString &typeWord, const QString &sizeText);

// The logbook's own upgrade list; it also adds the table of ADIF fields
// without a column of their own (AdifFields) and puts the logbook in WAL
// mode.
void UpdateLogbookFields(const QString &logbookPath);

// Gives the built-in style "All Fields" its built-in arrangement back when
// every line it gives is 0 (no line of the entry area). True when it did.
bool RestoreBuiltInStyleLines(const QString &logbookPath);

// The logbook keeps a write-ahead log: readers (the grid, look-ups) go on
// while an import or a bulk change writes, and a writer waits only for the
// short commit of another. The mode stays with the file.
bool UseWriteAheadLog(const QString &databasePath);

// AdifFields, its index and its delete trigger, when missing.
bool AddContactFieldsTable(const QString &logbookPath);

// Adds the indexes the log grid reads by, when missing.
void EnsureLogbookIndexes(const QString &logbookPath);

// The logbook's columns of the first start-up additions (grid colours, the
// spot manager's and the log window's notes), when missing.
void AddLogbookListFields(const QString &logbookPath);

// Told the number and text of each step as it begins.
using LogbookStage = std::function<void(int number, const char *text)>;

// Brings a logbook of an older release up to date: its columns, its
// upgrade list, the award link and text tables. The start runs it in its
// stages; a logbook switched to in a running program gets the same.
void UpgradeLogbook(const QString &logbookPath, const LogbookStage &stage = {});

// Which condition columns the spot-list upgrade added in this run.
struct DatabaseFieldsResult
{
    bool condition11Added = false;
    bool condition12Added = false;
    bool condition13Added = false;
};

// The start-up additions to the spot list and the logbook.
DatabaseFieldsResult UpdateDatabaseFields(const QString &spotListPath, const QString &logbookPath);

// Stores the default description into every existing rule for each
// condition column that was added in this run.
bool FillNewConditions(const QString &spotListPath, const DatabaseFieldsResult &added);

} // namespace velorin
