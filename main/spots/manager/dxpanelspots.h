#pragma once

#include "main/spots/manager/foldertree.h"
#include "main/spots/manager/sidepanel.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace velorin::spots::manager {

// The Folders panel: the spot folders of table folders as a tree with their
// new-spot counts (bold) and the trash icon; a click makes a folder the
// host's current folder. Its menu adds, renames and deletes folders and
// empties them; spots dragged from the grid are filed by a drop on a folder.
class dxPanelSpots : public SidePanel
{
    Q_OBJECT

public:
    // Icon ids of the nodes.
    enum Icon {
        TrashEmpty = 100,
        TrashFull = 101,
        Manager = 103,
        Closed = 104,
        Open = 105,
        Leaf = 106
    };

    dxPanelSpots(Globals &g, PanelHostFinder &finder, PanelPrompts &prompts,
                 QWidget *parent = nullptr);

    void RefreshFolderList1();
    void SaveTreeState();
    void UpdateFolderCounts();
    void ClearFolderCount();
    void UpdateTrashFolder1();
    QString GetTreeVText(int ignored = 0) const;
    void NextFolder();
    void PreviousFolder();

    // Menu commands.
    void addFolder();
    void renameFolder();
    void deleteFolder();
    void deleteSpots();
    void toolClicked(const QString &name) override;
    bool knowsTool(const QString &name) const override;

    // Nodes by their 1-based index (stored order); 0 when none is selected.
    int selectedIndex() const;
    void selectNode(int index);
    QTreeWidgetItem *node(int index) const;
    int nodeCount() const { return int(m_nodes.size()); }
    QString nodeKey(int index) const;
    static int iconOf(const QTreeWidgetItem *item);
    FolderTreeShape shape() const;
    QTreeWidget *tree() const { return m_tree; }

    // A spot drop on the node under `pos` of the tree's viewport.
    bool dragOver(const QPoint &pos);
    // A mouse button released over the tree, on that node (or none), or a
    // node chosen with the keys.
    void nodeClicked(QTreeWidgetItem *item);
    void dropSpot(const QPoint &pos, qint64 spotId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setIcon(QTreeWidgetItem *item, int icon);
    void setCaption(QTreeWidgetItem *item, const QString &name, int count);
    void cutCount(QTreeWidgetItem *item);
    void goToSelected();
    void resetHostPointer();
    void setDropHighlight(QTreeWidgetItem *item);
    QString pathOf(const QTreeWidgetItem *item) const;

    PanelPrompts &m_prompts;
    QTreeWidget *m_tree = nullptr;
    QList<QTreeWidgetItem *> m_nodes;
    QTreeWidgetItem *m_dropHighlight = nullptr;
    // The panel selecting a node itself: no choice of the operator's.
    bool m_selecting = false;
    // A mouse release chose a node; the view's click on it that follows is
    // the same choice.
    bool m_mouseChose = false;
};

} // namespace velorin::spots::manager
