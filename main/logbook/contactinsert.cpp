/*
 * Writes and reads single MainLog rows, fitting them to the table as the logbook declares it. The
 * columns are read from the database on each call, then PrepareColumns checks names and cuts texts
 * before any SQL is built. InsertContact wraps InsertContactRow in a transaction of its own;
 * InsertContactRow and UpdateContactRow leave commit and rollback to the caller.
 */
#include "main/logbook/contactinsert.h"

#include "main/core/fieldtext.h"
#include "main/logbook/dbconnection.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velorin {

namespace {

struct SizedColumn
{
    QString name; // as the table spells it
    int textSize = 0;
};

// Size of "VARCHAR(20)" and the like; 0 for other declarations.
int DeclaredTextSize(const QString &type)
{
    // The pattern is anchored at the start: "VARCHAR(20)" and "char (20)" give 20, while LONGTEXT
    // gives 0, which the callers take as no limit.
    static const QRegularExpression re(QStringLiteral("^\\s*(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Keys are lower case so that callers may use any letter case; the table's own spelling is kept
// for the SQL.
QHash<QString, SizedColumn> MainLogColumns(const QSqlDatabase &db)
{
    QHash<QString, SizedColumn> out;
    for (const ColumnInfo &c : TableColumns(db, QStringLiteral("MainLog")))
        out.insert(c.name.toLower(), {c.name, DeclaredTextSize(c.declaration)});
    return out;
}

// The row's columns as the table spells them, texts cut to their sizes;
// false (with the column at fault) for a column the table lacks.
bool PrepareColumns(const QHash<QString, SizedColumn> &columns, const ContactRow &row,
                    const QStringList &uncut, QStringList &names, QVariantList &values,
                    InsertResult &r)
{
    for (const auto &[name, value] : row) {
        const auto it = columns.constFind(name.toLower());
        if (it == columns.constEnd()) {
            r.error = QStringLiteral("MainLog has no column %1.").arg(name);
            r.column = name;
            return false;
        }
        QVariant v = value;
        // Only a value held as a string is cut. A number or a null passes unchanged even into a
        // sized column.
        if (it->textSize > 0 && v.typeId() == QMetaType::QString &&
            !uncut.contains(name, Qt::CaseInsensitive))
            v = CutToLength(v.toString(), it->textSize);
        // A name and its value are appended together, so position i in one list belongs to
        // position i in the other. The binding below relies on that.
        names << QuoteIdentifier(it->name);
        values << v;
    }
    return true;
}

} // namespace

InsertResult InsertContactRow(const QSqlDatabase &db, const ContactRow &row,
                              const QStringList &uncut)
{
    InsertResult r;
    const QHash<QString, SizedColumn> columns = MainLogColumns(db);
    if (columns.isEmpty()) {
        r.error = QStringLiteral("The logbook has no table MainLog.");
        return r;
    }
    QStringList names;
    QVariantList values;
    if (!PrepareColumns(columns, row, uncut, names, values, r))
        return r;
    QSqlQuery q(db);
    // An empty row needs its own form, as SQLite does not accept an empty column list. Two columns
    // give "(a,b) VALUES (?,?)".
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("INSERT INTO MainLog DEFAULT VALUES")
            : QStringLiteral("INSERT INTO MainLog (%1) VALUES (%2)")
                  .arg(names.join(QLatin1Char(',')),
                       QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    bool ok = q.prepare(sql);
    for (int i = 0; ok && i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    ok = ok && q.exec();
    if (!ok) {
        r.error = q.lastError().text();
        return r;
    }
    r.id = q.lastInsertId().toLongLong();
    return r;
}

InsertResult UpdateContactRow(const QSqlDatabase &db, qint64 id, const ContactRow &row,
                              const QStringList &uncut)
{
    InsertResult r;
    const QHash<QString, SizedColumn> columns = MainLogColumns(db);
    QStringList names;
    QVariantList values;
    if (columns.isEmpty()) {
        r.error = QStringLiteral("The logbook has no table MainLog.");
        return r;
    }
    if (!PrepareColumns(columns, row, uncut, names, values, r))
        return r;
    // With no column to set there would be no valid UPDATE, so an empty row counts as done.
    if (names.isEmpty()) {
        r.id = id;
        return r;
    }
    for (QString &n : names)
        n += QStringLiteral(" = ?");
    QSqlQuery q(db);
    bool ok = q.prepare(
        QStringLiteral("UPDATE MainLog SET %1 WHERE id = ?").arg(names.join(QLatin1Char(','))));
    int i = 0;
    for (; ok && i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    // `i` has moved past the values and now points at the mark in the WHERE clause: with two
    // columns the values take 0 and 1, the id takes 2.
    q.bindValue(i, id);
    if (!ok || !q.exec()) {
        r.error = q.lastError().text();
        return r;
    }
    r.id = id;
    return r;
}

InsertResult InsertContact(const QString &logbookPath, const ContactRow &row,
                           const QStringList &uncut)
{
    InsertResult r;
    DbConnection conn(logbookPath);
    if (!conn.isOpen()) {
        r.error = conn.errorText();
        return r;
    }
    QSqlDatabase db = conn.db();
    if (!db.transaction()) {
        r.error = db.lastError().text();
        return r;
    }
    r = InsertContactRow(db, row, uncut);
    // The insert has already set an id at this point. It must be taken back when the commit fails,
    // or ok() would report a row that was not kept and the rollback below would be skipped.
    if (r.ok() && !db.commit()) {
        r.id = -1;
        r.error = db.lastError().text();
    }
    if (!r.ok())
        db.rollback();
    return r;
}

// A logbook that cannot be opened gives 0, the same answer as a column without a size.
int MainLogTextSize(const QString &logbookPath, const QString &column)
{
    DbConnection conn(logbookPath);
    if (!conn.isOpen())
        return 0;
    return MainLogTextSize(conn.db(), column);
}

int MainLogTextSize(const QSqlDatabase &db, const QString &column)
{
    // An unknown column yields a default SizedColumn, whose size is 0.
    return MainLogColumns(db).value(column.toLower()).textSize;
}

QString ZoneOrSeeGrid(const QString &zone, int size)
{
    // With size 2, "14" is kept and "14, 15" becomes "See Grid". That text can itself be wider
    // than the column, so callers must name the column in `uncut`.
    return size > 0 && zone.size() > size ? QStringLiteral("See Grid") : zone;
}

QVariantMap ReadContact(const QString &logbookPath, qint64 id)
{
    QVariantMap m;
    ReadFirstRow(logbookPath, QStringLiteral("SELECT * FROM MainLog WHERE id = ?"), {id},
                 [&](const QSqlQuery &q) {
                     // The keys follow whatever columns the table has, lowered, so TX_Power is
                     // found under "tx_power".
                     for (int i = 0; i < q.record().count(); ++i)
                         m.insert(q.record().fieldName(i).toLower(), q.value(i));
                 });
    return m;
}

} // namespace velorin
