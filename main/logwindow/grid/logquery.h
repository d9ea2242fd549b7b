#pragma once

#include "main/logbook/awardmodegroups.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velorin {

// One condition of a filtered view (Find QSO, the Filter panel, the award
// windows): a MainLog column, an operator and its values. Values are always
// bound; a column the logbook does not have makes the condition void.
struct QueryCondition
{
    enum class Op {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Contains,
        StartsWith,
        EndsWith,
        IsEmpty,
        IsNotEmpty,
        Between,
        OneOf,
        EqualIgnoringCase,
        OneOfIgnoringCase
    };
    QString column;
    Op op = Op::Equal;
    QVariantList values;
};

// An award view's one-query filter: band token, mode-group token and state
// ("20m,phone,MA"). Three tokens come from a WAS status cell, two from the
// Entity Status chart or the DXCC status grid: each lists its cell by the
// rules its window counts by.
struct AwardFilter
{
    QString bandCondition; // the band in capitals when the token names one, else ""
    bool satellite = false;
    QString modeGroup; // the mode-group token in capitals, "" for none
    QString state;     // in capitals, "" for none
    bool wasStatus = false;
    AwardModeGroups groups; // the mode table's groups, for the mode-group token
};

// The twelve bands of the award filters and of eQSL uploads, lower case.
const QStringList &AwardBands();

// Reads the comma form; nullopt-like empty filter when text has no comma.
AwardFilter ParseAwardFilter(const QString &text);
// The comma form with the mode groups of the band plan's mode table.
AwardFilter AwardFilterFor(const QString &text, const QString &bandPlanPath);

// One key of the grid's sort.
struct SortKey
{
    enum class Kind { Plain, Numeric, Length };
    enum class Dir { Default, Asc, Desc };
    QString column; // a MainLog column, as the logbook spells it
    Kind kind = Kind::Plain;
    Dir dir = Dir::Default;
    bool operator==(const SortKey &) const = default;
};
using SortOrder = QList<SortKey>;

// The stored clause ("LogComplexOrder") read back into known columns and
// directions. Anything else (unknown columns, functions, SQL) gives an empty
// order: the stored text never reaches the database.
SortOrder ParseSortOrder(const QString &stored, const QStringList &columns);
// The text that ParseSortOrder reads back ("order by mainlog.call DESC, ...").
QString SortOrderText(const SortOrder &order);
// The order as the printed log and the reports follow it: lower case, the
// table's name left out ("order by call desc").
QString GridOrderText(const SortOrder &order);
// The SQL of one key and of the whole ORDER BY list (id last, for a stable order).
QString SortKeyExpression(const SortKey &key);
QString OrderByClause(const SortOrder &order, bool reversed = false);

// Which form the query took.
enum class QueryForm { Wildcard, AwardCell, AllContacts, Call };

// Everything MakeQuery decides from.
struct QueryInputs
{
    QString call; // "*" patterns allowed; "" for none
    QString logName;
    bool allLogs = false;
    QStringList allLogNames;
    bool allContacts = false;
    bool useSelected = false; // only the rows held in LogTemp
    bool modeBandOnly = false;
    QString modeBox, bandBox;
    QList<QueryCondition> filter; // one query only
    bool awardQuery = false;
    qint32 awardDxcc = 0;
    qint32 awardQslFilter = 1; // 1 any, 2 sent and not received, 3 received
    bool hasAwardFilter = false;
    AwardFilter award;
    SortOrder order;
};

struct BuiltQuery
{
    QueryForm form = QueryForm::Call;
    QString from;  // "MainLog" or the join with LogTemp
    QString where; // never empty ("1 = 1" at least)
    QVariantList binds;
    SortOrder order;  // what the rows are sorted by (id follows)
    QString baseCall; // the call whose /P, /M and /QRP variants were asked for

    QString selectSql(const QString &columns) const;
    QString countSql() const;
};

// The ids of the contacts a grid query lists, in its order (empty when the
// logbook cannot be read).
QList<qint64> ListedContactIds(const QString &logbookPath, const BuiltQuery &query);

// The four variants of a call: K1ABC, K1ABC/P, K1ABC/M and K1ABC/QRP.
QStringList CallVariants(const QString &call);

// Builds the query of the grid. Every value is bound; `columns` are the
// logbook's MainLog columns (conditions naming others are dropped).
BuiltQuery BuildLogQuery(const QueryInputs &in, const QStringList &columns);

// The SQL that is true for rows sorting strictly before a row whose key
// values (in order's keys, then id) are `values`; binds appended to `binds`.
// With `reversed`, the rows sorting strictly after it.
QString RowsBeforePredicate(const SortOrder &order, const QVariantList &values, QVariantList &binds,
                            bool reversed = false);

// The column SQL of a MainLog column name, quoted.
QString MainLogColumnSql(const QString &column);

// The MainLog column of `name` as `columns` spell it; empty when unknown.
QString KnownColumn(const QString &name, const QStringList &columns);

} // namespace velorin
