#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <limits>

class QSqlDatabase;

namespace velorin::spots {

// Column numbers of table `response`, counted from 1 as the active rule
// table holds them. The order is a stored format: profiles are exported and
// imported by position.
namespace rcol {
constexpr int ID1 = 1, RuleName = 2, RuleUsed = 3, RuleNumber = 4, AndOr = 5;
constexpr int Priority = 42, ColorNumber = 43, AnnounceTone = 44, ForeColorNumber = 45,
              PinStyle = 46, AnnounceCall = 48, AnnounceFrequency = 49, AnnounceBand = 50,
              AnnounceType = 51, Age = 52, MoveFolder = 54, CopyFolder = 55, SpotForwardType = 56,
              WorkedKey = 57, Expansion4 = 61, AudioFile = 63, Action14 = 70,
              AnnounceDestination = 71;
constexpr int Count = 71;
// Value and in-use columns of condition k (0..13), column of action k (0..14).
constexpr int conditionValue(int k)
{
    return k <= 10 ? 6 + 2 * k : 64 + 2 * (k - 11);
}
constexpr int conditionUsed(int k)
{
    return conditionValue(k) + 1;
}
constexpr int action(int k)
{
    return k <= 13 ? 28 + k : Action14;
}
} // namespace rcol

// Rule cells as the editor stores them; junk reads as off or zero.
bool RuleCellTrue(const QVariant &v);
qint64 RuleCellNumber(const QVariant &v);

// A cell of a column that holds a T: a stored number past T's range is
// junk too and reads as zero, never wrapped round into a small valid one.
template <typename T> T RuleCellWhole(const QVariant &v)
{
    const qint64 n = RuleCellNumber(v);
    return n < qint64(std::numeric_limits<T>::min()) || n > qint64(std::numeric_limits<T>::max())
               ? T(0)
               : T(n);
}

// Name and SQL type of each column of `response`, position 0 first.
struct RuleColumn
{
    const char *name;
    const char *type;
};
const QVector<RuleColumn> &ResponseLayout();

// One rule per row, each column at its fixed number; row R (one past the
// last record) and column 0 stay empty. A table with a single column means no
// rule is loaded.
struct ActiveRuleTable
{
    QVector<QVector<QVariant>> rows;
    int columns = 1;

    bool noRules() const { return columns <= 1; }
    int upperRow() const { return int(rows.size()) - 1; } // R
    QVariant cell(int row, int column) const;
};

// The rules of `profile` in RuleNumber order, the rows of other profiles
// left empty at their places. A table that cannot be read gives no rules,
// and the reason in `error` when one is given.
ActiveRuleTable LoadActiveRules(const QSqlDatabase &spotList, const QString &profile,
                                QString *error = nullptr);

// Gives every rule without a profile name the profile "Normal", so every
// rule belongs to a named profile before the rules are loaded. The number
// of rules named; -1 when the spot list cannot be written.
int FillMissingRuleProfiles(const QString &spotListPath);

// The spots a pass still has to visit: not yet tested, or an age flag still
// open. The walk's partial index is built on exactly this text.
QString OpenSpotCondition();

// The index of the open spots (id order): made on that condition. A pass that
// rewrites most spots drops it and makes it again in its own transaction, so
// that each save need not move an index entry. Drop answers whether there was one.
bool DropOpenSpotIndex(QSqlDatabase &db);
bool CreateOpenSpotIndex(QSqlDatabase &db, QString *error = nullptr);

// Brings `response` and `folders` of the spot list to the layouts the rule
// engine and the folder tree read, keeping every row, and adds the index the
// rule walk uses. Nothing changes when they are in that layout already.
bool MigrateRuleTables(const QString &spotListPath, QString *error = nullptr);

// The folders every spot list has.
QStringList StandardFolderNames();

// The tip of a spot's colours: the name of the last rule in use that gives
// them, even an empty one, or "no color based rule" when none does or the
// spot carries no colour.
QString ColourRuleTip(const QSqlDatabase &db, qint64 color, qint64 foreColor);

} // namespace velorin::spots
