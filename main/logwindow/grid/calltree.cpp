#include "main/logwindow/grid/calltree.h"

#include "main/logbook/dbconnection.h"

#include <QSqlQuery>

namespace velorin {

namespace {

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
    QVariantList binds(logNames.cbegin(), logNames.cend());
    binds << CallTreeLimit;
    return Run(path,
               QStringLiteral("SELECT call, log_name FROM MainLog WHERE %1 "
                              "ORDER BY time_start DESC, id DESC LIMIT ?")
                   .arg(LogCondition(logNames)),
               binds);
}

QList<CallTreeNode> PartialCheckNodes(const QString &path, const QStringList &logNames,
                                      const QString &typed)
{
    if (logNames.isEmpty() || typed.isEmpty())
        return {};
    QVariantList binds{LikePattern(typed) + QLatin1Char('%')};
    binds << QVariantList(logNames.cbegin(), logNames.cend());
    binds << CallTreeLimit;
    return Run(path,
               QStringLiteral("SELECT DISTINCT call, log_name FROM MainLog WHERE call LIKE ? "
                              "ESCAPE '\\' AND %1 ORDER BY call DESC, log_name DESC LIMIT ?")
                   .arg(LogCondition(logNames)),
               binds);
}

} // namespace velorin
