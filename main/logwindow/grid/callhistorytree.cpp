/*
 * Lists calls in a tree and puts a clicked call into the call box. fill() has two modes: the
 * partial check passes the typed call to the query over the selected logs, while the history reads
 * the current log, or the selected logs in the all-logs view. m_held makes the click handler
 * ignore clicks while the rows are rebuilt, and listed() goes out only when the new list has rows.
 */
#include "main/logwindow/grid/callhistorytree.h"

#include "main/canvas/canvasattributes.h"
#include "main/core/globals.h"
#include "main/core/textencoders.h"
#include "main/logwindow/grid/calltree.h"
#include "main/logwindow/grid/loggridhost.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logwindowport.h"

#include <QHash>
#include <QMessageBox>
#include <QTreeWidget>
#include <optional>

namespace velorin {

CallHistoryTree::CallHistoryTree(const LogGridHost &host, QObject *parent)
    : QObject(parent), m_host(host), m_w(host.window), m_g(host.g)
{
    m_tree = new QTreeWidget(&m_w.portWidget());
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (m_held || !item || m_w.entryHeldForSave())
            return;
        m_w.setBoxText(QStringLiteral("Calltext"), item->text(0));
    });
}

void CallHistoryTree::applyHotTracking()
{
    SetHotTracking(*m_tree, m_w.historyHotTracking());
}

bool CallHistoryTree::fill()
{
    m_held = true;
    if (!m_panelsShown)
        return false;
    const QString typed = m_w.boxText(QStringLiteral("Calltext"));
    if (typed.isEmpty() && m_partialCheck) {
        m_tree->clear();
        m_held = false;
        return false;
    }
    // The history does not depend on the typed call, so it is read again only when m_changed is
    // set. The partial check gets past this test on each call.
    if (!m_partialCheck && !m_changed) {
        m_held = false;
        return false;
    }
    m_changed = false;
    applyHotTracking();
    const AllLogsFilter all = BuildAllLogsFilter(m_g.Log.allLogSelected(), m_g.Log.logName());
    const bool allLogs = m_partialCheck || m_g.Log.allLogsView();
    // The message does not end the fill; it goes on with the names the filter gave.
    if (allLogs && all.noneSelected)
        m_host.message(NoLogsSelectedMessage(), QMessageBox::Information, QMessageBox::Ok);
    const QStringList logs = allLogs ? all.names : QStringList{m_g.Log.logName()};
    const QList<CallTreeNode> nodes = m_partialCheck
                                          ? PartialCheckNodes(m_g.Log.path(), logs, typed)
                                          : HistoryNodes(m_g.Log.path(), logs);
    // With updates off the tree is not repainted for each row added; they come back on once the
    // list is complete.
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    m_tree->setEnabled(false);
    QFont bold = m_tree->font();
    bold.setBold(true);
    // Calls of other logs show in their own log's style colours.
    QHash<QString, std::optional<LogStyleColours>> otherLogs;
    const auto colour = [](QTreeWidgetItem *item, qint32 fore, qint32 back) {
        item->setForeground(0, canvas::ColourFromNumber(fore));
        item->setBackground(0, canvas::ColourFromNumber(back));
    };
    int key = 0;
    for (const CallTreeNode &n : nodes) {
        auto *item = new QTreeWidgetItem(m_tree, {n.call});
        item->setData(0, Qt::UserRole, key++);
        item->setFont(0, bold);
        // History rows get neither an icon nor log colours.
        if (!m_partialCheck)
            continue;
        if (n.logName.compare(m_g.Log.logName(), Qt::CaseInsensitive) == 0) {
            item->setData(0, CallTreeIconRole, 7);
            colour(item, m_w.gridColours().first, m_w.gridColours().second);
            continue;
        }
        // Keyed in lower case, so spellings of a log name that differ only in case share one
        // look-up. A look-up without a result is stored too, as nullopt, and is not repeated for
        // the log's other rows, which keep the tree's own colours.
        const QString log = n.logName.toLower();
        if (!otherLogs.contains(log))
            otherLogs.insert(log, GetLogStyleColors(m_g.Log.path(), n.logName));
        if (const std::optional<LogStyleColours> c = otherLogs.value(log))
            colour(item, c->fore, c->back);
    }
    m_tree->setEnabled(true);
    m_tree->setUpdatesEnabled(true);
    m_held = false;
    // The old rows are gone by now, so an empty result leaves an empty tree and returns false
    // without listed().
    if (nodes.isEmpty())
        return false;
    emit listed();
    return true;
}

} // namespace velorin
