#pragma once

#include "main/logbook/dbconnection.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>

namespace velorin {

// The type of a MainLog column as the importers treat its values.
struct LogColumn
{
    enum class Kind { Text, DateTime, Integer, Number, Boolean };
    Kind kind = Kind::Text;
    int length = 0; // text columns; 0: no limit
};

// MainLog's columns by name, read from the table itself.
QHash<QString, LogColumn> ReadLogColumns(const QSqlDatabase &db);

// An open logbook in one short transaction: nothing stays unless `commit`
// succeeds.
class ImportTransaction
{
public:
    explicit ImportTransaction(const QString &logbookPath);
    ~ImportTransaction(); // rolls back what was not committed

    bool isOpen() const { return m_begun; }
    QString errorText() const { return m_error; }
    QSqlDatabase db() const { return m_connection.db(); }

    bool commit();
    void rollback();

private:
    DbConnection m_connection;
    bool m_begun = false;
    QString m_error;
};

// A log style's QSL defaults for new contacts: "N" each when the style has no
// LogConfig row, empty for a field without a value; nothing when the logbook
// cannot be read.
struct QslDefaults
{
    QString received, sent;
};
std::optional<QslDefaults> StyleQslDefaults(const QString &logbookPath, const QString &style);

// The `short` names of the band plan's modes, lower case.
QSet<QString> ReadModeNames(const QString &bandPlanPath);

} // namespace velorin
