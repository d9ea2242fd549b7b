/*
 * Reads and writes the notes kept in a logbook file: three texts with labels in the log's LogList
 * row, and one LogText row per call. Each writing function opens its own connection and returns an
 * empty string for success or the error text for the caller to show. Names of logs and calls are
 * matched without regard to case.
 */
#include "main/logwindow/notepad/notepadstore.h"

#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin {

LogNotePages ReadLogNotePages(const QString &path, const QString &logName)
{
    LogNotePages p;
    p.found = ReadFirstRow(
        path,
        QStringLiteral("SELECT Notes, Notes1, Notes2, NotesLab, Notes1Lab, Notes2Lab FROM LogList "
                       "WHERE Log_name = ? COLLATE NOCASE"),
        {logName}, [&](const QSqlQuery &q) {
            // Columns 0 to 2 are the texts and 3 to 5 their labels, so page 1 takes its label from
            // column 4.
            for (int i = 0; i < 3; ++i) {
                p.text[size_t(i)] = q.value(i).toString();
                // A null label stays null: the window shows its default then.
                p.label[size_t(i)] =
                    q.value(3 + i).isNull() ? QString() : q.value(3 + i).toString();
                // Keeps a stored empty label apart from NULL even if the conversion yields a null
                // string.
                if (!q.value(3 + i).isNull() && p.label[size_t(i)].isNull())
                    p.label[size_t(i)] = QStringLiteral("");
            }
        });
    return p;
}

// Columns and values must agree in number and order, since values are bound by position.
QString UpdateLogListRow(const QString &path, const QString &logName, const QStringList &columns,
                         const QVariantList &values)
{
    DbConnection c(path);
    if (!c.isOpen())
        return c.errorText();
    QStringList assignments;
    for (const QString &column : columns)
        assignments << QuoteIdentifier(column) + QStringLiteral(" = ?");
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("UPDATE LogList SET %1 WHERE Log_name = ? COLLATE NOCASE")
                  .arg(assignments.join(QStringLiteral(", "))));
    for (const QVariant &v : values)
        q.addBindValue(v);
    // Bound last because its placeholder stands in the WHERE clause, after those of SET: two
    // columns make three placeholders.
    q.addBindValue(logName);
    if (!q.exec())
        return q.lastError().text();
    // An UPDATE that matches no row is no SQL error, so the missing log is detected by the count.
    if (q.numRowsAffected() < 1)
        return QStringLiteral("the log \"%1\" is not in the logbook").arg(logName);
    return {};
}

QString StoreLogNotePages(const QString &path, const QString &logName, const LogNotePages &p)
{
    QVariantList values;
    for (const QString &t : p.text)
        values << t;
    // Labels are cut to the column's 50 characters; an empty one stays empty.
    for (const QString &l : p.label) {
        QString label = l.left(50);
        // A null string would be bound as NULL and bring the default label back at the next
        // reading.
        if (label.isNull())
            label = QStringLiteral("");
        values << label;
    }
    return UpdateLogListRow(path, logName,
                            {QStringLiteral("Notes"), QStringLiteral("Notes1"),
                             QStringLiteral("Notes2"), QStringLiteral("NotesLab"),
                             QStringLiteral("Notes1Lab"), QStringLiteral("Notes2Lab")},
                            values);
}

QString StoreCallNote(const QString &path, const QString &call, const QString &logName,
                      const QString &richText, bool empty)
{
    DbConnection c(path);
    if (!c.isOpen())
        return c.errorText();
    QSqlDatabase db = c.db();
    // Delete and insert share one transaction, so a failed insert does not cost the call its old
    // note.
    if (!db.transaction())
        return db.lastError().text();
    QSqlQuery q(db);
    // One note per call: the old row goes, a note with text takes its place.
    q.prepare(QStringLiteral("DELETE FROM LogText WHERE Call = ? COLLATE NOCASE"));
    q.addBindValue(call);
    bool ok = q.exec();
    if (ok && !empty) {
        q.prepare(QStringLiteral("INSERT INTO LogText (Call, Log_name, Text) VALUES (?, ?, ?)"));
        q.addBindValue(call);
        q.addBindValue(logName.left(50));
        q.addBindValue(richText);
        ok = q.exec();
    }
    // Taken before the rollback, while the query still holds its own error.
    const QString error = ok ? QString() : q.lastError().text();
    if (!ok || !db.commit()) {
        db.rollback();
        return error.isEmpty() ? db.lastError().text() : error;
    }
    return {};
}

} // namespace velorin
