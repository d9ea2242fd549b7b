/*
 * Runs the queries behind the history tree and switches its hover look. HistoryNodes and
 * PartialCheckNodes each build a statement with one placeholder per log name and list the values
 * in placeholder order, then Run turns the rows into nodes. Without log names, or with nothing
 * typed for the partial check, they return an empty list before the logbook is read.
 * SetHotTracking keeps no flag: the type of the tree's delegate tells whether tracking is on.
 */
#include "main/logwindow/grid/calltree.h"

#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"

#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace velorin {

namespace {

class HotTrackDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_MouseOver)
            option->font.setUnderline(true);
    }
};

// Three names give "log_name COLLATE NOCASE IN (?, ?, ?)"; the caller must bind as many values,
// and must not pass an empty list.
QString LogCondition(const QStringList &logNames)
{
    return QStringLiteral("log_name COLLATE NOCASE IN (%1)")
        .arg(QStringList(logNames.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

QList<CallTreeNode> Run(const QString &path, const QString &sql, const QVariantList &binds)
{
    QList<CallTreeNode> out;
    ForEachRow(path, sql, binds, [&](const QSqlQuery &q) {
        out.append({q.value(0).toString(), q.value(1).toString()});
    });
    return out;
}

} // namespace

QList<CallTreeNode> HistoryNodes(const QString &path, const QStringList &logNames)
{
    if (logNames.isEmpty())
        return {};
    const QVariantList logs(logNames.cbegin(), logNames.cend());
    // Logs A and B bind as A, B, A, B, 101, 101, which must match the placeholders in the text of
    // NewestContactsSql.
    const QVariantList binds = logs + logs + QVariantList{CallTreeLimit, CallTreeLimit};
    return Run(path,
               NewestContactsSql(QStringLiteral("call, log_name"), LogCondition(logNames),
                                 QStringLiteral("id DESC")),
               binds);
}

QList<CallTreeNode> PartialCheckNodes(const QString &path, const QStringList &logNames,
                                      const QString &typed)
{
    if (logNames.isEmpty() || typed.isEmpty())
        return {};
    // The pattern is bound first because "call LIKE ?" stands before the log names in the
    // statement.
    QVariantList binds{LikePattern(typed) + QLatin1Char('%')};
    binds << QVariantList(logNames.cbegin(), logNames.cend());
    binds << CallTreeLimit;
    return Run(path,
               QStringLiteral("SELECT DISTINCT call, log_name FROM MainLog WHERE call LIKE ? "
                              "ESCAPE '\\' AND %1 ORDER BY call DESC, log_name DESC LIMIT ?")
                   .arg(LogCondition(logNames)),
               binds);
}

void SetHotTracking(QTreeWidget &tree, bool on)
{
    const bool tracking = dynamic_cast<HotTrackDelegate *>(tree.itemDelegate()) != nullptr;
    if (on == tracking)
        return;
    // A view neither owns nor deletes the delegate it is given, so the replaced one is released
    // here, but only if the tree is its parent.
    QAbstractItemDelegate *before = tree.itemDelegate();
    tree.setItemDelegate(on ? new HotTrackDelegate(&tree) : new QStyledItemDelegate(&tree));
    if (before && before->parent() == &tree)
        before->deleteLater();
    // Hover events reach the view only with the attribute set.
    tree.viewport()->setAttribute(Qt::WA_Hover, on);
    tree.viewport()->update();
}

} // namespace velorin
