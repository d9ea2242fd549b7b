#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTreeWidget;

namespace velorin {

// One node of the QSO History tree.
struct CallTreeNode
{
    QString call;
    QString logName;
};

constexpr int CallTreeLimit = 101;

// The item data role of a history node's icon number (how the station was
// worked); nodes without one carry none.
constexpr int CallTreeIconRole = 0x0101; // Qt::UserRole + 1

// The newest contacts of the logs, newest first, at most 101.
QList<CallTreeNode> HistoryNodes(const QString &logbookPath, const QStringList &logNames);

// The calls of the logs that begin with `typed` ("*" any run, "?" one
// character; everything else literal), one node per call and log, in
// descending call order, at most 101.
QList<CallTreeNode> PartialCheckNodes(const QString &logbookPath, const QStringList &logNames,
                                      const QString &typed);

// Hot tracking of the tree: the node under the pointer shows underlined.
void SetHotTracking(QTreeWidget &tree, bool on);

} // namespace velorin
