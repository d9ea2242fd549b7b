#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace velorin::spots::notifyrules {

// One rule as the Notify Rules window holds it: column c is the column at
// position c - 1 of table `response` (rcol:: numbers), column 0 unused.
using RuleRow = QVector<QVariant>;

// The window's working copy of the current profile's rules, in list order.
// Line r of the rule list is row r. Not loaded: nothing to write back.
struct RuleListData
{
    QVector<RuleRow> rows;
    bool loaded = false;

    int count() const { return int(rows.size()); }
    QVariant cell(int row, int column) const;
    QString name(int row) const;
    bool used(int row) const;
};

// The rows of `profile` in stored order, as stored.
// `ok` is false when the table cannot be read.
QVector<RuleRow> ReadProfileRows(const QSqlDatabase &db, const QString &profile,
                                 bool *ok = nullptr);

// Number of rows of `response`, all profiles; -1 when it cannot be read.
int ResponseRowCount(const QSqlDatabase &db);

// True when the working copy holds the rules of another profile than
// `profile`: those it kept from the profile shown before one without rules.
bool HoldsOtherProfile(const RuleListData &list, const QString &profile);

// Replaces the rows of `profile` by the working copy, in list order, in one
// transaction: on failure the old rows stay and `error` says why. A copy that
// is not loaded, or holds another profile's rules, writes nothing.
bool SaveProfileRules(QSqlDatabase db, const QString &profile, const RuleListData &list,
                      QString *error = nullptr);

// Adds rows after the existing ones (ID1 numbered by the table). An empty
// `profile` keeps each row's own Expansion4. Runs inside the caller's transaction.
bool InsertRuleRows(QSqlDatabase db, const QVector<RuleRow> &rows, const QString &profile,
                    QString *error);

// "New Rule #" and one more than the largest number after "#" in names that
// hold "New Rule #".
QString NextNewRuleName(const QStringList &names);

// The list commands on the working copy; each keeps RuleNumber as the list
// place of the rows it moves (Remove: the place they came from).
void CopyRule(RuleListData &list, int row);
void RemoveRule(RuleListData &list, int row);
void MoveRule(RuleListData &list, int row, int step); // -1 up, +1 down

// Takes every rule effect off the stored spots and zeroes the folder counts,
// in one transaction. False with `error` when it failed (nothing changed).
// `noSpots` tells that `spots` is empty (nothing was done).
bool ClearRuleEffects(QSqlDatabase db, bool *noSpots, QString *error);

// Distinct non-empty Expansion4 values in the table's order of first use.
QStringList ProfileNames(const QSqlDatabase &db);
bool ProfileInUse(const QSqlDatabase &db, const QString &name);
bool DeleteProfile(QSqlDatabase db, const QString &name, QString *error);
bool RenameProfile(QSqlDatabase db, const QString &from, const QString &to, QString *error);
// Adds the rows under `name`, in list order, in one transaction.
bool CopyProfile(QSqlDatabase db, const QVector<RuleRow> &rows, const QString &name,
                 QString *error);

} // namespace velorin::spots::notifyrules
