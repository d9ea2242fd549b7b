#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <utility>

class QSqlDatabase;

namespace velorin {

// One new MainLog row: column name (any letter case) and value. A text
// value is cut to its column's size; other values are bound as they are.
using ContactRow = QList<std::pair<QString, QVariant>>;

struct InsertResult
{
    qint64 id = -1;
    QString error;  // the database's description; empty on success
    QString column; // the column at fault, when one is
    bool ok() const { return id >= 0; }
};

// Stores the row in one transaction with bound values: the whole row or
// nothing. A column the table lacks is refused before anything is written.
// Columns named in `uncut` keep their whole text (a marker wider than the
// column).
InsertResult InsertContact(const QString &logbookPath, const ContactRow &row,
                           const QStringList &uncut = {});

// The same for a caller that holds the transaction on its own connection.
InsertResult InsertContactRow(const QSqlDatabase &db, const ContactRow &row,
                              const QStringList &uncut = {});
// Overwrites the named columns of row `id` (texts cut to their sizes but
// for `uncut`), in the caller's transaction; `id` in the result when written.
InsertResult UpdateContactRow(const QSqlDatabase &db, qint64 id, const ContactRow &row,
                              const QStringList &uncut = {});

// The defined size of a text column of MainLog in characters, 0 for columns
// without one (numbers, dates, memo) or unknown columns.
int MainLogTextSize(const QString &logbookPath, const QString &column);
int MainLogTextSize(const QSqlDatabase &db, const QString &column);

// A zone as a new contact stores it: "See Grid" for a zone text longer than
// the column's size (`size` 0: no limit), stored uncut.
QString ZoneOrSeeGrid(const QString &zone, int size);

// The stored contact as field (lower case) -> value; empty when gone.
QVariantMap ReadContact(const QString &logbookPath, qint64 id);

} // namespace velorin
