/*
 * Holds the dialogs around the spot folders: picking a parent for a new folder, entering a new
 * name, going to a folder, and choosing the folders that the next and previous steps visit. Those
 * that deal with existing folders share the Folders panel's 1-based node index, so their trees
 * must be filled in the same stored order as the panel's. The name dialogs check the input before
 * they close; Form40 adds the folder itself, while Form42 only hands back a name for its caller to
 * use. Choices reach SpotFolders and the host only on OK or a double click.
 */
#include "main/spots/manager/folderdialogs.h"

#include "main/core/globals.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/rowgrid.h"
#include "main/core/widgets/selectonentry.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/manager/spotcommands.h"
#include "main/spots/neededspots.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velorin::spots::manager {

namespace {

void ShowBox(QWidget *parent, const QString &text, QMessageBox::Icon icon)
{
    ShowProgramMessage(parent, icon, text, QMessageBox::Ok);
}

// The OK and Cancel buttons of both dialogs; Cancel closes without a change.
QPushButton *AddButtons(QDialog *dialog, QVBoxLayout *layout)
{
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("Command1"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // OK is returned unconnected: each dialog ties it to its own check, so that a refused input
    // leaves the dialog open.
    return ok;
}

// The folders of table folders in its order, each node with its 1-based
// place in that order, as the Folders panel numbers its nodes.
void FillFolderNodes(QTreeWidget *tree, const QString &spotListPath)
{
    tree->clear();
    QHash<QString, QTreeWidgetItem *> byKey;
    int index = 0;
    for (const FolderRow &row : ReadFolders(spotListPath)) {
        // A parent not met before: the folder is shown at the top, not lost.
        QTreeWidgetItem *parent = row.parent.isEmpty() ? nullptr : byKey.value(row.parent);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, row.name);
        // Counted up before use, so the first row gets 1 and the third 3, the same numbers the
        // panel gives. Skipping a row here would shift every index after it.
        item->setData(0, Qt::UserRole, ++index);
        item->setExpanded(row.fresh);
        // A folder with new spots opens its parent, so that it can be seen without a search.
        if (parent && row.count > 0)
            parent->setExpanded(true);
        // Of two folders with the same name the first takes the sub-folders, as in the panel.
        if (!byKey.contains(row.name))
            byKey.insert(row.name, item);
    }
}

// Selects the node of the Folders panel's index and scrolls to it.
void SelectFolderNode(QTreeWidget *tree, int index)
{
    // Matches by index and not by text, because the panel's captions may show counts. Index 0, the
    // panel's answer for no selection, fits no node and leaves the tree as it is.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == index) {
            tree->setCurrentItem(*it);
            tree->scrollToItem(*it);
        }
}

} // namespace

Form40::Form40(const QString &spotListPath, const dxPanelSpots *panel, QWidget *parent)
    : QDialog(parent), m_path(spotListPath), m_panel(panel)
{
    setObjectName(QStringLiteral("Form40"));
    setWindowTitle(QStringLiteral("Select Folder"));
    // All messages of the dialog, those of tryAccept included, go through this callable, so their
    // display can be changed in one place.
    message = [this](const QString &text, QMessageBox::Icon icon) { ShowBox(this, text, icon); };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Select the folder in which to create the new folder")));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeV"));
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree);
    layout->addWidget(new QLabel(QStringLiteral("Folder Name")));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    layout->addWidget(m_name);
    m_ok = AddButtons(this, layout);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The dialog closes only after the folder is stored; on any refusal it stays open with the
        // name still in the box.
        if (tryAccept(m_name->text()))
            done(QDialog::Accepted);
    });
    // A node picked by the left button or by key counts as clicked; the
    // preselection on activation and the node the focus arriving makes
    // current do not.
    LeftButtonSelectsOnly(m_tree);
    OnItemChosen(m_tree, this, [this](QTreeWidgetItem *item) {
        // The dialog itself is filling the tree or preselecting, which must not count as the
        // operator's pick.
        if (m_ownSelection)
            return;
        m_clicked = item->text(0);
        // No folder can be made directly under this node by a pick, so OK goes grey on it and
        // comes back with the next other node.
        m_ok->setEnabled(m_clicked != QLatin1String("Spot Folders"));
    });
    fillFolderTree();
    preselect();
    // The operator may have picked another folder in the panel meanwhile;
    // back from one of the dialog's own messages the node picked stays.
    auto *watch = new ActivationWatch(this);
    watch->setModalDialogsLeave(false);
    connect(watch, &ActivationWatch::activated, this, &Form40::preselect);
}

void Form40::fillFolderTree()
{
    // Clearing and filling can change the current node; the flag keeps that from being taken for a
    // pick.
    const QScopedValueRollback quiet(m_ownSelection, true);
    FillFolderNodes(m_tree, m_path);
}

void Form40::preselect()
{
    // The node is shown as selected, but m_clicked stays as it was, so a preselected folder alone
    // does not satisfy tryAccept.
    const QScopedValueRollback quiet(m_ownSelection, true);
    if (m_panel)
        SelectFolderNode(m_tree, m_panel->selectedIndex());
}

// Checks the name, then the pick, then whether the name is free, and writes only when all three
// hold. Each refusal shows its message and returns false with nothing stored.
bool Form40::tryAccept(const QString &name)
{
    if (name.isEmpty()) {
        message(QStringLiteral("Please name new folder."), QMessageBox::Question);
        m_name->setFocus();
        return false;
    }
    // Empty until the operator has picked a node, even when the tree already shows one as current.
    if (m_clicked.isEmpty()) {
        message(QStringLiteral("Please select a folder."), QMessageBox::Question);
        m_name->setFocus();
        return false;
    }
    // The check names no parent, so it covers all folders: sub-folders refer to their parent by
    // name alone, and a second folder of that name would be ambiguous.
    if (FolderExists(m_path, name)) {
        message(QStringLiteral("Folder ") + name +
                    QStringLiteral(" already exists. Please use another name."),
                QMessageBox::Warning);
        return false;
    }
    const QTreeWidgetItem *current = m_tree->currentItem();
    QString error;
    // The parent is the node current now, which a preselect may have moved since the pick;
    // m_clicked serves only when no node is current.
    if (!AddFolder(m_path, current ? current->text(0) : m_clicked, name, &error)) {
        message(QStringLiteral("The folder could not be added: ") + error, QMessageBox::Warning);
        return false;
    }
    fillFolderTree();
    // Sent after the folder is stored, since the panel answers by reading the table again.
    emit folderAdded(name);
    return true;
}

Form42::Form42(const QString &spotListPath, QWidget *parent) : QDialog(parent), m_path(spotListPath)
{
    setObjectName(QStringLiteral("Form42"));
    setWindowTitle(QStringLiteral("Enter Folder Name"));
    message = [this](const QString &text, QMessageBox::Icon icon) { ShowBox(this, text, icon); };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter new folder name")));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    // Entering the box selects all but its first character.
    SelectOnEntry(m_name, 1, 100);
    layout->addWidget(m_name);
    m_ok = AddButtons(this, layout);
    // The box starts empty and textChanged comes only with a change, so the first state has to be
    // set by hand.
    m_ok->setEnabled(false);
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_ok->setEnabled(!text.isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (tryAccept(m_name->text()))
            done(QDialog::Accepted);
    });
}

// Only checks the name and keeps it; the folder itself is renamed by the caller once the dialog is
// accepted.
bool Form42::tryAccept(const QString &name)
{
    // Cleared first, so a refused name cannot leave an earlier accepted one behind as the result.
    m_result.clear();
    if (name.isEmpty()) {
        message(QStringLiteral("Please enter new folder name."), QMessageBox::Information);
        return false;
    }
    // A name of digits alone, such as 2024, is turned down here.
    if (!FolderNameHasLetter(name)) {
        message(QStringLiteral("Folder names must contain at least one alpha character."),
                QMessageBox::Warning);
        return false;
    }
    // Against the stored names, not the tree's captions with their counts.
    if (FolderExists(m_path, name)) {
        message(QStringLiteral("Please enter a unique folder name."), QMessageBox::Warning);
        return false;
    }
    // Reached only when every check has passed, so a result that is not empty is a usable name.
    m_result = name;
    return true;
}

Dialog21::Dialog21(Globals &g, dxPanelSpots &panel, SidePanelHost *host, QWidget *parent)
    : QDialog(parent), m_g(g), m_panel(panel), m_host(host)
{
    setObjectName(QStringLiteral("Dialog21"));
    setWindowTitle(QStringLiteral("Go to Folder"));
    setFixedSize(382, 275);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Go to the selected folder"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeV"));
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Dialog21::goToSelected);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    LeftDoubleClickOnly(*m_tree);
    // OK goes to the current node.
    LeftAndRightPressesOnly(*m_tree);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &Dialog21::goToSelected);

    // The same nodes in the same order as the Folders panel, without counts.
    FillFolderNodes(m_tree, m_g.SpotListDb);
    // The tree has to be filled by now, since the panel's index is looked up among its nodes.
    preselect();
    // On each return to the dialog the selection follows the panel again, as another folder may
    // have been chosen there.
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &Dialog21::preselect);
}

void Dialog21::preselect()
{
    SelectFolderNode(m_tree, m_panel.selectedIndex());
    // Puts the keyboard on the tree, so the arrow keys move through the folders at once.
    m_tree->setFocus();
}

// Serves both OK and a double click. The index leads back to the panel's own node, so both trees
// must still number the folders alike.
void Dialog21::goToSelected()
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item) {
        reject(); // no folder at all: nothing to go to
        return;
    }
    const int index = item->data(0, Qt::UserRole).toInt();
    // Comes before the caption is read below, because GetTreeVText gives the text of the panel's
    // current node. It raises no choice in the panel, so storing the index and telling the host is
    // left to this method.
    m_panel.selectNode(index);
    m_g.SpotFolders.select(index);
    QString folder = FolderFromNodeText(m_panel.GetTreeVText());
    // Without a host the folder is still selected in the panel and stored.
    if (m_host)
        m_host->UpdateFolderFilter(folder);
    accept();
}

Dialog22::Dialog22(Globals &g, const dxPanelSpots &panel, QWidget *parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("Dialog22"));
    setWindowTitle(QStringLiteral("Folder Preferences"));
    setFixedSize(408, 259);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(
        QStringLiteral("Select folders you wish to visit with Next Folder and Previous Folder."),
        this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    layout->addWidget(label);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    layout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    // Creates a button owned by the dialog and appends it to the row, so the order of the calls is
    // the order on screen.
    auto button = [this, buttons](const char *name, const char *text) {
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton *all = button("Command1", "&Select All");
    QPushButton *none = button("Command2", "&Clear All");
    buttons->addStretch();
    QPushButton *ok = button("OKButton", "OK");
    QPushButton *cancel = button("CancelButton", "Cancel");
    // Enter in the list is OK's, not the first button's in the row.
    ok->setDefault(true);
    layout->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAll(false); });
    connect(ok, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Checked in the same way as in the panel's NextFolder and PreviousFolder, so the ticks show
    // the filter those steps really use.
    const QString filter = ValidFolderCycleFilter(m_g.SpotFolders.cycle());
    // Lists the folders as the tree shows them, which can differ from the stored order. The
    // indexes come from the panel's own nodes, so node(index) finds each of them.
    for (int index : panel.shape().displayOrder()) {
        const QTreeWidgetItem *node = panel.node(index);
        auto *item = new QListWidgetItem(FolderFromNodeText(node->text(0)).trimmed(), m_list);
        // The row number is not the folder's index: the first row may well hold index 3. The index
        // is therefore kept on the item for store to read.
        item->setData(Qt::UserRole, index);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An empty filter is caught first and ticks nothing, whatever FolderCycleEligible would
        // answer for it.
        item->setCheckState(
            !filter.isEmpty() && FolderCycleEligible(filter, index) ? Qt::Checked : Qt::Unchecked);
    }
}

// Changes only the ticks in the list; the stored filter waits for OK, so Cancel drops this too.
void Dialog22::setAll(bool ticked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Collects the folder indexes of the ticked rows, in list order, and stores the filter made from
// them. Rows ticked with indexes 4 and 2 give the list 4, 2. The indexes are those from when the
// dialog was filled.
void Dialog22::store()
{
    QList<int> ticked;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            ticked << m_list->item(i)->data(Qt::UserRole).toInt();
    m_g.SpotFolders.setCycle(FolderCycleFilterOf(ticked));
}

} // namespace velorin::spots::manager
