/*
 * Holds table `modes` in memory while the operator edits it. load fills the rows, the edit methods
 * change them by row index, and writeBack empties the table and inserts the rows again in one
 * transaction. add, remove and markChanged raise the changed flag, by which the caller decides
 * whether a write is needed.
 */
#include "main/settings/station/modecopy.h"

#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin::station {

bool ModeCopy::load(const QString &bandPlanPath, QString *error)
{
    // Cleared before the database is opened, so a failed load leaves an empty copy with m_loaded
    // false, and writeBack refuses that copy.
    m_rows.clear();
    m_loaded = false;
    m_changed = false;
    DbConnection c(bandPlanPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    QSqlQuery q(c.db());
    // A table another writer holds just now keeps its unusable rows until
    // the next opening; the modes are read all the same.
    q.exec(QStringLiteral("DELETE FROM modes WHERE short IS NULL"));
    if (!q.exec(QStringLiteral("SELECT modes, short, notes, adifmode, awardname FROM modes "
                               "ORDER BY rowid"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        // The delete above may have failed, so null short names are skipped here too. An empty
        // short name that is not null still comes in; listedNames and writeBack pass over it.
        if (q.value(Short).isNull())
            continue;
        Row r;
        for (int f = 0; f < FieldCount; ++f)
            r[f] = q.value(f);
        m_rows.append(r);
    }
    m_loaded = true;
    return true;
}

QString ModeCopy::text(int row, Field f) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row][f].toString() : QString();
}

// Does not raise the changed flag; the caller calls markChanged itself.
void ModeCopy::setText(int row, Field f, const QString &text)
{
    if (row >= 0 && row < m_rows.size())
        m_rows[row][f] = text;
}

QStringList ModeCopy::listedNames() const
{
    QStringList names;
    for (const Row &r : m_rows)
        if (!r[Short].toString().isEmpty())
            names << r[Short].toString();
    return names;
}

int ModeCopy::find(const QString &shortName) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i][Short].toString() == shortName)
            return i;
    return -1;
}

// Trims and upper-cases before comparing: " ft8 " with FT8 in the copy gives Exists. The new row's
// other cells stay null.
ModeCopy::AddResult ModeCopy::add(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    if (upper.isEmpty())
        return AddResult::Empty;
    if (find(upper) >= 0)
        return AddResult::Exists;
    Row r;
    r[Short] = upper;
    m_rows.append(r);
    m_changed = true;
    return AddResult::Added;
}

bool ModeCopy::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_rows.removeAt(row);
    m_changed = true;
    return true;
}

bool ModeCopy::writeBack(const QString &bandPlanPath, QString *error) const
{
    DbConnection c(bandPlanPath);
    QSqlDatabase db = c.db();
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_loaded)
        return fail(QStringLiteral("The mode list was not read when the dialog opened."));
    if (!c.isOpen())
        return fail(c.errorText());
    if (!db.transaction())
        return fail(db.lastError().text());
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("DELETE FROM modes"));
    if (ok)
        ok = q.prepare(QStringLiteral("INSERT INTO modes (modes, short, notes, adifmode, "
                                      "awardname) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; ok && i < m_rows.size(); ++i) {
        const Row &r = m_rows[i];
        if (r[Short].toString().isEmpty())
            continue;
        // Field order must match the column order of the INSERT, since f is also the placeholder's
        // position.
        for (int f = 0; f < FieldCount; ++f) {
            const QString v = r[f].toString();
            // An empty cell stays without a value, as the table had it.
            q.bindValue(f, v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v));
        }
        ok = q.exec();
    }
    if (!ok) {
        // The error text is taken first, as the clean-up that follows can replace it.
        const QString why = q.lastError().text();
        q.finish();
        db.rollback();
        return fail(why);
    }
    q.finish();
    if (!db.commit()) {
        const QString why = db.lastError().text();
        db.rollback();
        return fail(why);
    }
    return true;
}

} // namespace velorin::station
