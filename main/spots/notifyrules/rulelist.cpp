#include "main/spots/notifyrules/rulelist.h"

#include "main/logbook/dbconnection.h"
#include "main/spots/rules/rulerecord.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace velorin::spots::notifyrules {

namespace {

QString ColumnList(int from)
{
    QStringList names;
    const auto &layout = ResponseLayout();
    for (int p = from; p < layout.size(); ++p)
        names << QuoteIdentifier(QLatin1String(layout.at(p).name));
    return names.join(QStringLiteral(", "));
}

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db) : m_db(std::move(db)) { m_open = m_db.transaction(); }
    ~Transaction()
    {
        if (m_open)
            m_db.rollback();
    }
    bool open() const { return m_open; }
    bool commit(QString *error)
    {
        if (!m_db.commit())
            return Fail(error, m_db.lastError().text());
        m_open = false;
        return true;
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

// The number after "#" in a rule's name, read as the names were numbered:
// blanks anywhere are skipped, digits with one decimal point are taken up to
// the first other character; no digits read as 0.
double NumberInRuleName(const QString &text)
{
    QString number;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
            (c != QLatin1Char('.') || number.contains(QLatin1Char('.'))))
            break;
        number += c;
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

void Renumber(RuleListData &list, int from)
{
    for (int r = std::max(0, from); r < list.count(); ++r)
        if (list.rows[r].size() > rcol::RuleNumber)
            list.rows[r][rcol::RuleNumber] = r;
}

} // namespace

QVariant RuleListData::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size())
        return {};
    return rows.at(row).at(column);
}

QString RuleListData::name(int row) const
{
    return cell(row, rcol::RuleName).toString();
}

bool RuleListData::used(int row) const
{
    return RuleCellTrue(cell(row, rcol::RuleUsed));
}

QVector<RuleRow> ReadProfileRows(const QSqlDatabase &db, const QString &profile, bool *ok)
{
    QVector<RuleRow> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool read =
        q.prepare(QStringLiteral("SELECT %1 FROM response WHERE Expansion4 = ? ORDER BY ID1")
                      .arg(ColumnList(0))) &&
        (q.addBindValue(profile), q.exec());
    if (ok)
        *ok = read;
    if (!read)
        return rows;
    while (q.next()) {
        RuleRow row(rcol::Count + 1);
        for (int p = 0; p < rcol::Count; ++p)
            row[p + 1] = q.value(p);
        rows.append(row);
    }
    return rows;
}

int ResponseRowCount(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM response")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool InsertRuleRows(QSqlDatabase db, const QVector<RuleRow> &rows, const QString &profile,
                    QString *error)
{
    QStringList marks;
    for (int p = 1; p < rcol::Count; ++p)
        marks << QStringLiteral("?");
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO response (%1) VALUES (%2)")
                       .arg(ColumnList(1), marks.join(QLatin1Char(',')))))
        return Fail(error, q.lastError().text());
    for (const RuleRow &row : rows) {
        for (int c = 2; c <= rcol::Count; ++c) {
            QVariant v = c < row.size() ? row.at(c) : QVariant();
            if (c == rcol::Expansion4 && !profile.isEmpty())
                v = profile;
            q.bindValue(c - 2, v);
        }
        if (!q.exec())
            return Fail(error, q.lastError().text());
    }
    return true;
}

bool HoldsOtherProfile(const RuleListData &list, const QString &profile)
{
    if (list.rows.isEmpty())
        return false;
    // Rules stored before profiles were named have an empty one: theirs too.
    return list.cell(0, rcol::Expansion4).toString() != profile;
}

bool SaveProfileRules(QSqlDatabase db, const QString &profile, const RuleListData &list,
                      QString *error)
{
    if (!list.loaded || HoldsOtherProfile(list, profile))
        return true;
    Transaction t(db);
    if (!t.open())
        return Fail(error, db.lastError().text());
    QSqlQuery del(db);
    if (!del.prepare(QStringLiteral("DELETE FROM response WHERE Expansion4 = ?")))
        return Fail(error, del.lastError().text());
    del.addBindValue(profile);
    if (!del.exec())
        return Fail(error, del.lastError().text());
    return InsertRuleRows(db, list.rows, QString(), error) && t.commit(error);
}

QString NextNewRuleName(const QStringList &names)
{
    int m = 0;
    const QString mark = QStringLiteral("New Rule #");
    for (const QString &name : names) {
        if (!name.contains(mark))
            continue;
        const double n =
            std::nearbyint(NumberInRuleName(name.mid(name.indexOf(QLatin1Char('#')) + 1)));
        m = std::max(m, int(std::clamp(n, 0.0, 32766.0)));
    }
    return mark + QString::number(m + 1);
}

void CopyRule(RuleListData &list, int row)
{
    if (row < 0 || row >= list.count())
        return;
    RuleRow copy = list.rows.at(row);
    if (copy.size() > rcol::RuleName)
        copy[rcol::RuleName] = QStringLiteral("Copy of ") + list.name(row);
    list.rows.insert(row + 1, copy);
    Renumber(list, row + 1);
}

void RemoveRule(RuleListData &list, int row)
{
    if (row < 0 || row >= list.count())
        return;
    list.rows.removeAt(row);
    // The rows that moved up keep the number of the place they came from.
    for (int r = row; r < list.count(); ++r)
        if (list.rows[r].size() > rcol::RuleNumber)
            list.rows[r][rcol::RuleNumber] = r + 1;
}

void MoveRule(RuleListData &list, int row, int step)
{
    const int to = row + step;
    if (row < 0 || row >= list.count() || to < 0 || to >= list.count())
        return;
    list.rows.swapItemsAt(row, to);
    // Only the two rows change places; the others keep their numbers.
    for (int r : {row, to})
        if (list.rows[r].size() > rcol::RuleNumber)
            list.rows[r][rcol::RuleNumber] = r;
}

bool ClearRuleEffects(QSqlDatabase db, bool *noSpots, QString *error)
{
    *noSpots = false;
    QSqlQuery any(db);
    if (!any.exec(QStringLiteral("SELECT 1 FROM spots LIMIT 1")))
        return Fail(error, any.lastError().text());
    if (!any.next()) {
        *noSpots = true;
        return true;
    }
    any.finish();
    Transaction t(db);
    if (!t.open())
        return Fail(error, db.lastError().text());
    QSqlQuery q(db);
    const char *const steps[] = {
        "UPDATE spots SET color = 0, forecolor = 0, pinstyle = 0, hide = 0, usecolor = 0, "
        "tune = 0, voice = 0, page = 0, email = 0, priority = 0, keep = 0",
        // Deleted spots and the keys the intake marks with "__" keep their tests.
        "UPDATE spots SET tested = 0, age5 = 0, age10 = 0, age15 = 0, age30 = 0, age60 = 0 "
        "WHERE coalesce(foldername, '') <> 'Deleted Spots' "
        "AND instr(coalesce(\"index\", ''), '__') = 0",
        "UPDATE folders SET count = 0"};
    for (const char *sql : steps)
        if (!q.exec(QLatin1String(sql)))
            return Fail(error, q.lastError().text());
    return t.commit(error);
}

QStringList ProfileNames(const QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT Expansion4 FROM response WHERE coalesce(Expansion4, '') "
                               "<> '' GROUP BY Expansion4 ORDER BY min(ID1)")))
        return names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool ProfileInUse(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM response WHERE Expansion4 = ? LIMIT 1"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

bool DeleteProfile(QSqlDatabase db, const QString &name, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("DELETE FROM response WHERE Expansion4 = ?")))
        return Fail(error, q.lastError().text());
    q.addBindValue(name);
    return q.exec() || Fail(error, q.lastError().text());
}

bool RenameProfile(QSqlDatabase db, const QString &from, const QString &to, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("UPDATE response SET Expansion4 = ? WHERE Expansion4 = ?")))
        return Fail(error, q.lastError().text());
    q.addBindValue(to);
    q.addBindValue(from);
    return q.exec() || Fail(error, q.lastError().text());
}

bool CopyProfile(QSqlDatabase db, const QVector<RuleRow> &rows, const QString &name, QString *error)
{
    Transaction t(db);
    if (!t.open())
        return Fail(error, db.lastError().text());
    return InsertRuleRows(db, rows, name, error) && t.commit(error);
}

} // namespace velorin::spots::notifyrules
