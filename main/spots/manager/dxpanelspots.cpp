/*
 * Shows the spot folders as a tree and turns clicks, keys, menu commands and drops on it into
 * changes of the host's current folder or of the folder tables. A rebuild reads the stored rows in
 * order and numbers the nodes from 1; that index is what SpotFolders remembers and what the
 * next/previous steps work on. Each node also holds its stored name as a key, because its caption
 * may carry a count. Code that moves the selection itself does so through selectNode, which
 * silences the choice handler, and then tells the host on its own. Commands that change the tables
 * rebuild the tree afterwards, so node pointers do not outlive a refresh.
 */
#include "main/spots/manager/dxpanelspots.h"

#include "main/core/globals.h"
#include "main/core/storedtables.h"
#include "main/core/widgets/itemchoice.h"
#include "main/spots/manager/folderdialogs.h"
#include "main/spots/manager/spotcommands.h"
#include "main/spots/neededspots.h"

#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace velorin::spots::manager {

namespace {

// Data kept on column 0 of each node: its 1-based place in the stored order, its stored folder
// name without a count, and its icon id. The id is kept apart because a QIcon cannot be turned
// back into one.
constexpr int kIndexRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kIconRole = Qt::UserRole + 2;
// These three are compared with stored folder names, so they must match the names in the table
// letter for letter.
const QString kManager = QStringLiteral("DX Spot Manager");
const QString kSpotFolders = QStringLiteral("Spot Folders");
const QString kDeleted = QStringLiteral("Deleted Spots");

// The trash pictures come from the desktop theme, with a picture of the widget style as fallback
// where the theme has none. Leaf and any unknown id get the plain file picture.
QIcon IconPicture(int id)
{
    QStyle *s = QApplication::style();
    switch (id) {
    case dxPanelSpots::TrashEmpty:
        return QIcon::fromTheme(QStringLiteral("user-trash"),
                                s->standardIcon(QStyle::SP_TrashIcon));
    case dxPanelSpots::TrashFull:
        return QIcon::fromTheme(QStringLiteral("user-trash-full"),
                                s->standardIcon(QStyle::SP_DialogDiscardButton));
    case dxPanelSpots::Manager:
        return s->standardIcon(QStyle::SP_ComputerIcon);
    case dxPanelSpots::Closed:
        return s->standardIcon(QStyle::SP_DirClosedIcon);
    case dxPanelSpots::Open:
        return s->standardIcon(QStyle::SP_DirOpenIcon);
    default:
        return s->standardIcon(QStyle::SP_FileIcon);
    }
}

// Looks for the name inside the caption instead of comparing the whole, since the caption may also
// show a count.
bool IsTrashNode(const QTreeWidgetItem *item)
{
    return item->text(0).contains(kDeleted);
}

} // namespace

dxPanelSpots::dxPanelSpots(Globals &g, PanelHostFinder &finder, PanelPrompts &prompts,
                           QWidget *parent)
    : SidePanel(g, finder, QStringLiteral("dxPanelSpots"), QStringLiteral("Folders"), true, parent),
      m_prompts(prompts)
{
    bindHost();
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeV"));
    m_tree->setHeaderHidden(true);
    m_tree->setFont(SpotFont(m_g));
    m_tree->setAcceptDrops(true);
    m_tree->viewport()->setAcceptDrops(true);
    // Mouse and drag events arrive at the viewport, key presses at the tree itself, so the filter
    // is installed on both.
    m_tree->viewport()->installEventFilter(this);
    // A move over the panel, its caption or its tree gives the host its
    // normal pointer back.
    setMouseTracking(true);
    captionStrip()->setMouseTracking(true);
    m_tree->viewport()->setMouseTracking(true);
    // The menu is opened by the right button's press in eventFilter; the view's own context menu
    // handling stays out of it.
    m_tree->setContextMenuPolicy(Qt::PreventContextMenu);
    body()->addWidget(m_tree);
    addTool(QStringLiteral("cmDeleteSpots"), QStringLiteral("Delete &Spots"));
    addTool(QStringLiteral("cmSpotsAddFolder"), QStringLiteral("&Add Folder..."));
    addTool(QStringLiteral("cmSpotsRename"), QStringLiteral("&Rename..."));
    addTool(QStringLiteral("cmSpotsDelete"), QStringLiteral("&Delete Folder"));
    addTool(QStringLiteral("puResetAllFilters"), QStringLiteral("Reset all filters"));
    m_tree->installEventFilter(this);
    // A folder chosen with the keys is chosen as by a click on it.
    OnItemChosen(m_tree, this, [this](QTreeWidgetItem *item) {
        // selectNode is moving the selection; its caller tells the host where that is needed.
        if (m_selecting)
            return;
        // The release has already run nodeClicked for this choice. The flag is used up here, so
        // the next choice counts again.
        if (std::exchange(m_mouseChose, false))
            return;
        nodeClicked(item);
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        // The top node keeps its own picture when it opens.
        if (item->text(0) != kManager)
            setIcon(item, Open);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *item) { setIcon(item, Closed); });
}

// --- Tree ------------------------------------------------------------------------

QTreeWidgetItem *dxPanelSpots::node(int index) const
{
    // Indexes start at 1 while the list starts at 0: with 3 nodes, index 3 gives m_nodes.at(2),
    // and 0 or 4 gives null.
    return index >= 1 && index <= m_nodes.size() ? m_nodes.at(index - 1) : nullptr;
}

// Gives the stored name, empty when there is no such node. The folder commands take an empty key
// to mean that nothing is selected.
QString dxPanelSpots::nodeKey(int index) const
{
    const QTreeWidgetItem *n = node(index);
    return n ? n->data(0, kKeyRole).toString() : QString();
}

int dxPanelSpots::selectedIndex() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? item->data(0, kIndexRole).toInt() : 0;
}

void dxPanelSpots::selectNode(int index)
{
    // An index without a node leaves the current selection as it is.
    if (QTreeWidgetItem *n = node(index)) {
        // Keeps the choice handler quiet while the current item changes, and puts the old value
        // back on every way out of the block.
        const QScopedValueRollback selecting(m_selecting, true);
        m_tree->setCurrentItem(n);
        m_tree->scrollToItem(n);
    }
}

// 0 stands for no node or no icon set; the ids of the Icon enum start at 100.
int dxPanelSpots::iconOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kIconRole).toInt() : 0;
}

// Sets picture and id together, so that iconOf tells what is on screen. Change icons through here
// only.
void dxPanelSpots::setIcon(QTreeWidgetItem *item, int icon)
{
    item->setData(0, kIconRole, icon);
    item->setIcon(0, IconPicture(icon));
}

void dxPanelSpots::setCaption(QTreeWidgetItem *item, const QString &name, int count)
{
    item->setText(0, FolderCaption(name, count));
    QFont f = item->font(0);
    // Bold is more than looks: cutCount reads it as the mark of a caption that carries a count.
    f.setBold(count > 0);
    item->setFont(0, f);
}

FolderTreeShape dxPanelSpots::shape() const
{
    FolderTreeShape s;
    s.nodes = int(m_nodes.size());
    for (QTreeWidgetItem *n : m_nodes) {
        const int index = n->data(0, kIndexRole).toInt();
        // This walk only finds out which nodes have children; the lists it fills are replaced
        // below by the tree's own order.
        if (QTreeWidgetItem *p = n->parent())
            s.children[p->data(0, kIndexRole).toInt()].append(index);
    }
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        s.roots << m_tree->topLevelItem(i)->data(0, kIndexRole).toInt();
    // Children in the tree's order, not the stored one.
    for (auto it = s.children.begin(); it != s.children.end(); ++it) {
        QTreeWidgetItem *p = node(it.key());
        it.value().clear();
        for (int c = 0; c < p->childCount(); ++c)
            it.value() << p->child(c)->data(0, kIndexRole).toInt();
    }
    return s;
}

// Joins the captions from the top node down, so a folder C under B under A gives A\B\C. Captions
// are used, not keys, so counts can be part of the path.
QString dxPanelSpots::pathOf(const QTreeWidgetItem *item) const
{
    QStringList parts;
    for (const QTreeWidgetItem *n = item; n; n = n->parent())
        parts.prepend(n->text(0));
    return parts.join(QLatin1Char('\\'));
}

void dxPanelSpots::RefreshFolderList1()
{
    // Must come before the clear, which loses the open and closed states, and before ReadFolders,
    // which brings the saved states back in the rows.
    SaveTreeState();
    // No expand, collapse or selection signal leaves the tree during the rebuild, so the handlers
    // that set icons do not run and the icons are set by hand below.
    const QSignalBlocker quiet(m_tree);
    // The clear deletes the nodes; a highlight left pointing at one would be used after its
    // deletion by the next setDropHighlight.
    m_dropHighlight = nullptr;
    m_tree->clear();
    m_nodes.clear();
    const QList<FolderRow> rows = ReadFolders(m_g.SpotListDb);
    QHash<QString, QTreeWidgetItem *> byKey;
    for (const FolderRow &row : rows) {
        QTreeWidgetItem *parent = row.parent.isEmpty() ? nullptr : byKey.value(row.parent);
        // A parent not met before: the folder is shown at the top, not lost.
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        // Taken before the node is appended, so the first node gets 1 and node(index) finds it
        // again.
        item->setData(0, kIndexRole, int(m_nodes.size()) + 1);
        item->setData(0, kKeyRole, row.name);
        m_nodes << item;
        // With two folders of the same name the first one met takes the sub-folders.
        if (!byKey.contains(row.name))
            byKey.insert(row.name, item);
        item->setExpanded(row.fresh);
        setCaption(item, row.name, row.count);
        if (row.count > 0) {
            if (parent) {
                // The node on its path just below the top-level node opens.
                const QString below =
                    FolderFromNodeText(pathOf(item).section(QLatin1Char('\\'), 1, 1).trimmed());
                // Section 1 of the path is its second part: for A\B\C the node B opens, and for
                // A\B the folder itself.
                if (QTreeWidgetItem *open = byKey.value(below))
                    open->setExpanded(true);
            }
            if (IsTrashNode(item))
                setIcon(item, TrashFull);
        } else if (IsTrashNode(item)) {
            setIcon(item, TrashEmpty);
        }
    }
    // Folders may have gone since the index was stored: with 5 nodes and a stored index of 7 the
    // selection falls back to node 1.
    if (m_nodes.size() < m_g.SpotFolders.selected())
        m_g.SpotFolders.select(1);
    selectNode(m_g.SpotFolders.selected());
    // Saved states again, now that every sub-folder is there; a folder that
    // shows a count keeps the state its count gave it.
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).count == 0)
            m_nodes.at(i)->setExpanded(rows.at(i).fresh);
    // This comes after the saved states, which could have closed the node again.
    for (QTreeWidgetItem *item : std::as_const(m_nodes))
        if (item->data(0, kKeyRole).toString() == kSpotFolders)
            item->setExpanded(true);
    // The pictures follow the states the build leaves, the second walk's and
    // the opening of "Spot Folders" included.
    for (QTreeWidgetItem *item : std::as_const(m_nodes)) {
        if (item->text(0) == kManager)
            setIcon(item, Manager);
        else if (!IsTrashNode(item))
            setIcon(item, item->childCount() > 0 ? (item->isExpanded() ? Open : Closed) : Leaf);
    }
    // The count covers new spots only, so the trash picture chosen from it above is settled here
    // by whether the trash holds spots at all.
    UpdateTrashFolder1();
}

// Writes which folders are open, by stored name. A folder without children is written as closed,
// and with no nodes yet, as before the first build, nothing is written.
void dxPanelSpots::SaveTreeState()
{
    QHash<QString, bool> fresh;
    for (const QTreeWidgetItem *item : std::as_const(m_nodes)) {
        const QString key = item->data(0, kKeyRole).toString();
        // A node that shows its count keeps the state saved before: its
        // count, not the operator, may have opened it.
        if (item->text(0) == key)
            fresh.insert(key, item->childCount() > 0 && item->isExpanded());
    }
    if (!fresh.isEmpty())
        SaveFolderStates(m_g.SpotListDb, fresh);
}

// Changes captions in place, without a rebuild, so selection and open folders stay as they are.
// Nodes are matched by caption with the count cut off, and the first match takes the count.
void dxPanelSpots::UpdateFolderCounts()
{
    for (const FolderRow &row : ReadFolders(m_g.SpotListDb))
        for (QTreeWidgetItem *item : std::as_const(m_nodes))
            if (FolderFromNodeText(item->text(0)).trimmed() == row.name) {
                setCaption(item, row.name, row.count);
                break;
            }
}

void dxPanelSpots::cutCount(QTreeWidgetItem *item)
{
    // A plain font means that the caption is already the bare name, which is then left untouched.
    if (!item->font(0).bold())
        return;
    QFont f = item->font(0);
    f.setBold(false);
    item->setFont(0, f);
    item->setText(0, FolderFromNodeText(item->text(0)).trimmed());
}

void dxPanelSpots::ClearFolderCount()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    // The count has to go first: the caption is used below as the folder's name, for the current
    // folder and for the stored count.
    cutCount(item);
    m_g.SpotList->setCurrentFolder(item->text(0));
    // The qualifier is needed, as the member of the same name would hide the namespace's function.
    manager::ClearFolderCount(m_g.SpotListDb, item->text(0));
}

void dxPanelSpots::UpdateTrashFolder1()
{
    QTreeWidgetItem *trash = nullptr;
    for (QTreeWidgetItem *item : std::as_const(m_nodes))
        if (IsTrashNode(item)) {
            trash = item;
            break;
        }
    if (!trash)
        return;
    // Without an answer from the table the trash keeps the icon it has.
    if (const std::optional<bool> full = TrashHoldsSpots(m_g.SpotListDb))
        setIcon(trash, *full ? TrashFull : TrashEmpty);
}

QString dxPanelSpots::GetTreeVText(int) const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? item->text(0) : QString();
}

// --- Next and previous ---------------------------------------------------------------

void dxPanelSpots::goToSelected()
{
    // Remembered before the host is looked for, so the choice holds even while no host is there.
    m_g.SpotFolders.select(selectedIndex());
    if (!host())
        return;
    QString folder = FolderFromNodeText(GetTreeVText());
    host()->UpdateFolderFilter(folder);
}

void dxPanelSpots::NextFolder()
{
    if (m_nodes.isEmpty())
        return;
    // The stored filter is checked at each step, then the next node is worked out from the tree's
    // present shape. As selectNode is silent, goToSelected has to follow to store the index and
    // tell the host.
    const QString filter = ValidFolderCycleFilter(m_g.SpotFolders.cycle());
    selectNode(NextFolderNode(shape(), selectedIndex(), filter));
    goToSelected();
}

void dxPanelSpots::PreviousFolder()
{
    if (m_nodes.isEmpty())
        return;
    const QString filter = ValidFolderCycleFilter(m_g.SpotFolders.cycle());
    selectNode(PreviousFolderNode(shape(), selectedIndex(), filter));
    goToSelected();
}

// --- Clicks, menu and drops ----------------------------------------------------------

void dxPanelSpots::nodeClicked(QTreeWidgetItem *item)
{
    if (item) {
        // Cutting the count first makes the caption the bare folder name that the host gets in the
        // next lines.
        cutCount(item);
        QString folder = item->text(0);
        if (host())
            host()->UpdateFolderFilter(folder);
    }
    // Also runs for a click beside the nodes: the host's folder then stays, but the tree's current
    // node is stored again and the caption refreshed.
    m_g.SpotFolders.select(selectedIndex());
    if (host())
        host()->FixCaption();
}

void dxPanelSpots::resetHostPointer()
{
    if (host())
        host()->resetMousePointer();
}

void dxPanelSpots::mouseMoveEvent(QMouseEvent *event)
{
    resetHostPointer();
    SidePanel::mouseMoveEvent(event);
}

bool dxPanelSpots::eventFilter(QObject *watched, QEvent *event)
{
    // A release over empty space can leave the flag set with no choice to use it up. Clearing it
    // here keeps it from swallowing a choice made with the keys.
    if (watched == m_tree && event->type() == QEvent::KeyPress)
        m_mouseChose = false;
    if (watched != m_tree->viewport())
        return SidePanel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        resetHostPointer();
        return false;
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(event);
        m_mouseChose = false;
        // Done for either button and before the menu opens, so the map folder is already the node
        // under the pointer when a command is picked.
        if (QTreeWidgetItem *item = NodeUnderPointer(m_tree, m->position().toPoint()))
            m_g.SpotList->setMapFolder(item->data(0, kKeyRole).toString());
        if (m->button() == Qt::RightButton) {
            popupPanelMenu(m->globalPosition().toPoint());
            // Swallowing the press keeps the view from handling it, so a right click opens the
            // menu without moving the current node.
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *m = static_cast<QMouseEvent *>(event);
        // The right button's press opened the menu; any other is a click.
        if (m->button() != Qt::RightButton) {
            nodeClicked(NodeUnderPointer(m_tree, m->position().toPoint()));
            // Set after nodeClicked, for the view's own click that comes once this filter has
            // returned.
            m_mouseChose = true;
        }
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *d = static_cast<QDragMoveEvent *>(event);
        // Only a grid row with a spot id can be filed; other data, or a row with id 0, is refused
        // from the start.
        if (!GridRowOf(d->mimeData()) || GridRowOf(d->mimeData())->spotId == 0) {
            d->ignore();
            return true;
        }
        // The enter is accepted wherever it happens, because Qt sends the moves that follow only
        // to a widget that accepted it. The moves then decide node by node.
        if (event->type() == QEvent::DragEnter) {
            d->acceptProposedAction();
            return true;
        }
        if (dragOver(d->position().toPoint()))
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::DragLeave:
        setDropHighlight(nullptr);
        return true;
    case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(event);
        const std::optional<GridRowDrag> row = GridRowOf(d->mimeData());
        if (!row || row->spotId == 0)
            return true;
        dropSpot(d->position().toPoint(), row->spotId);
        d->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

void dxPanelSpots::setDropHighlight(QTreeWidgetItem *item)
{
    // Moves arrive in quick succession; as long as the pointer stays on one node nothing is
    // repainted.
    if (m_dropHighlight == item)
        return;
    // An empty variant removes the node's own background, so it is drawn in the view's normal
    // colours again.
    if (m_dropHighlight)
        m_dropHighlight->setData(0, Qt::BackgroundRole, QVariant());
    m_dropHighlight = item;
    if (item)
        item->setBackground(0, m_tree->palette().highlight());
}

bool dxPanelSpots::dragOver(const QPoint &pos)
{
    QTreeWidgetItem *item = m_tree->itemAt(pos);
    setDropHighlight(item);
    return item && item->data(0, kKeyRole).toString() != kManager;
}

void dxPanelSpots::dropSpot(const QPoint &pos, qint64 spotId)
{
    QTreeWidgetItem *item = m_tree->itemAt(pos);
    // Cleared before anything else, since a drop ends the drag without a leave event.
    setDropHighlight(nullptr);
    if (!item)
        return;
    const QString key = item->data(0, kKeyRole).toString();
    // These two nodes group the others and take no spots themselves.
    if (key == kManager || key == kSpotFolders)
        return;
    DropKeep keep = DropKeep::Leave;
    if (DropKeepsSpot(pathOf(item)))
        keep = DropKeep::Set;
    // Tested last, so for the trash folder Clear wins over a Set that its path may have given.
    if (key == kDeleted)
        keep = DropKeep::Clear;
    QString error;
    if (!FileSpot(m_g.SpotListDb, spotId, key, keep, &error))
        m_prompts.message(QStringLiteral("The spot could not be filed: ") + error);
    // The host lists the selected folder again, not the one dropped on, so that its list shows the
    // spot's move.
    QString current = nodeKey(m_g.SpotFolders.selected());
    if (host())
        host()->UpdateFolderFilter(current);
}

// --- Folder commands -------------------------------------------------------------------

bool dxPanelSpots::knowsTool(const QString &name) const
{
    // Keep these names in step with toolClicked. The filter reset tool is left out on purpose of
    // the base class, which handles it.
    static const QSet<QString> names{"cmDeleteSpots", "cmSpotsAddFolder", "cmSpotsRename",
                                     "cmSpotsDelete"};
    return names.contains(name) || SidePanel::knowsTool(name);
}

void dxPanelSpots::toolClicked(const QString &name)
{
    if (name == QLatin1String("cmDeleteSpots"))
        deleteSpots();
    else if (name == QLatin1String("cmSpotsAddFolder"))
        addFolder();
    else if (name == QLatin1String("cmSpotsRename"))
        renameFolder();
    else if (name == QLatin1String("cmSpotsDelete"))
        deleteFolder();
    else
        SidePanel::toolClicked(name);
}

void dxPanelSpots::addFolder()
{
    // The dialog is not modal and deletes itself when closed. The panel is also its parent, so it
    // cannot outlive the panel whose selection it reads.
    auto *dialog = new Form40(m_g.SpotListDb, this, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    connect(dialog, &Form40::folderAdded, this, [this] { RefreshFolderList1(); });
    dialog->show();
    dialog->raise();
}

void dxPanelSpots::renameFolder()
{
    // Taken from the key, not the caption, and before the dialog runs, so a count cannot slip into
    // the name.
    const QString from = nodeKey(selectedIndex());
    if (from.isEmpty()) {
        m_prompts.request(QStringLiteral("Please select a folder to rename."));
        return;
    }
    Form42 dialog(m_g.SpotListDb, this);
    // Keeps another folder from being picked in the tree while the new name is being entered.
    m_tree->setEnabled(false);
    const int answer = m_prompts.run(dialog);
    m_tree->setEnabled(true);
    const QString to = answer == QDialog::Accepted ? dialog.result() : QString();
    // Covers Cancel as well as an accepted dialog without a name.
    if (to.isEmpty())
        return;
    QString error;
    if (!RenameFolder(m_g.SpotListDb, from, to, &error)) {
        m_prompts.message(QStringLiteral("The folder was not renamed: ") + error);
        return;
    }
    // The rules that file spots into it now name it so.
    if (m_g.Tables)
        m_g.Tables->tellSaved(StoredTable::NotifyRules);
    RefreshFolderList1();
    // The host's current folder follows its new name.
    if (m_g.SpotList->currentFolder() == from && host()) {
        QString folder = to;
        host()->UpdateFolderFilter(folder);
    }
}

void dxPanelSpots::deleteFolder()
{
    const QString name = nodeKey(selectedIndex());
    if (name.isEmpty()) {
        m_prompts.message(QStringLiteral("Please select a folder to delete."));
        return;
    }
    if (!m_prompts.confirm(
            QStringLiteral("Are you sure you want to delete this folder and its contents?")))
        return;
    QString error;
    if (!DeleteFolder(m_g.SpotListDb, name, &error)) {
        m_prompts.message(QStringLiteral("The folder was not deleted: ") + error);
        return;
    }
    if (m_g.Tables)
        m_g.Tables->tellSaved(StoredTable::NotifyRules);
    // Done before the rebuild. Otherwise, after deleting folder 4, the old folder 5 would move up
    // to index 4 and be selected in its place.
    m_g.SpotFolders.select(1);
    // Read before the host rebuilds its query, so the answer is about the folder as it was when it
    // was deleted.
    const bool wasCurrent = m_g.SpotList->currentFolder() == name;
    if (host())
        host()->BuildSpotListQuery(m_g.SpotGrid.order());
    RefreshFolderList1();
    // A list of a folder that is gone shows Inbox instead.
    if (wasCurrent && host()) {
        QString inbox = QStringLiteral("Inbox");
        host()->UpdateFolderFilter(inbox);
    }
}

void dxPanelSpots::deleteSpots()
{
    const QString name = nodeKey(selectedIndex());
    if (name.isEmpty())
        return;
    // Spots deleted from the trash are gone for good, so the question says so and
    // DeleteFolderSpots is told which case it is.
    const bool trash = name == kDeleted;
    const QString question = (trash ? QStringLiteral("PERMANENTLY delete all spots in the ")
                                    : QStringLiteral("Delete ALL spots in the ")) +
                             name + QStringLiteral(" folder?");
    if (m_prompts.confirmYesNo(question)) {
        QString error;
        if (!DeleteFolderSpots(m_g.SpotListDb, name, trash, &error))
            m_prompts.message(QStringLiteral("The spots were not deleted: ") + error);
        UpdateTrashFolder1();
    }
    QString folder = GetTreeVText();
    if (host())
        host()->UpdateFolderFilter(folder);
}

} // namespace velorin::spots::manager
