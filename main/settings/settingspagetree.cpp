/*
 * Shows one settings page at a time beside a tree of page names, and gives settings dialogs a
 * common start and button row. Tree and pages are tied only by text: a node's key has to equal the
 * page's caption. A dialog adds its pages with addPage and fills the tree with RefreshSettingsList
 * before selecting a node, because a selection can show only pages that already exist.
 */
#include "main/settings/settingspagetree.h"

#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/okcancelrow.h"
#include "main/core/widgets/programmessage.h"

#include <QDialog>
#include <QDialogButtonBox>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTreeWidget>

namespace velorin::settings {

namespace {
constexpr int KeyRole = Qt::UserRole;
}

// The span is a view, not a copy: the node array must outlive this widget, as RefreshSettingsList
// reads it later. The unnamed count is ignored; pages exist only through addPage.
SettingsPageTree::SettingsPageTree(std::span<const PageNode> nodes, int, QWidget *parent)
    : QWidget(parent), m_nodes(nodes), m_tree(new QTreeWidget(this)), m_pageArea(new QWidget(this))
{
    m_tree->setObjectName(QStringLiteral("TreeV"));
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(190);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    // A page taller than the room scrolls: the dialog keeps its size and its
    // buttons on the screen whatever page was shown.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_pageArea);
    layout->addWidget(scroll, 1);
    auto *pages = new QVBoxLayout(m_pageArea);
    // The stretch has to stay the last item: it keeps a short page at the top, and addPage inserts
    // in front of it.
    pages->addStretch();
    // The page follows the node clicked or reached with the arrow keys.
    LeftButtonSelectsOnly(m_tree);
    // Clicking the node that is already current changes no current item, so the click needs its
    // own connection to show the page again.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this] { ShowPage(selectedKey()); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            ShowPage(selectedKey());
    });
}

QGroupBox *SettingsPageTree::addPage(int number, const QString &caption)
{
    auto *page = new QGroupBox(caption, m_pageArea);
    page->setObjectName(QStringLiteral("Frame") + QString::number(number));
    page->hide();
    auto *pages = static_cast<QVBoxLayout *>(m_pageArea->layout());
    // The last index is the stretch: with two pages the count is 3 and the new page goes in at 2.
    pages->insertWidget(pages->count() - 1, page);
    m_pages.append(page);
    return page;
}

void SettingsPageTree::RefreshSettingsList()
{
    // This drops the current item too; the null item is ignored by the handler, so the page on
    // show stays until a node is selected.
    m_tree->clear();
    QTreeWidgetItem *group = nullptr;
    for (const PageNode &n : m_nodes) {
        const QString text = QString::fromLatin1(n.text);
        // A row without a group is a top-level node and its text is its key.
        if (!n.group) {
            group = new QTreeWidgetItem(m_tree, {text});
            group->setData(0, KeyRole, text);
            group->setExpanded(n.expanded);
            continue;
        }
        const QString groupName = QString::fromLatin1(n.group);
        // Without the recursive flag only top-level nodes are searched. An unknown group name
        // falls back to the group added last, so the table needs a group row ahead of its first
        // child.
        const auto found = m_tree->findItems(groupName, Qt::MatchExactly);
        QTreeWidgetItem *parent = found.isEmpty() ? group : found.first();
        auto *item = new QTreeWidgetItem(parent, {text});
        // Without a key of its own, a child "Backup" under "Logging" gets "Logging Backup", which
        // must then be its page's caption.
        item->setData(0, KeyRole,
                      n.key ? QString::fromLatin1(n.key) : groupName + QLatin1Char(' ') + text);
    }
}

void SettingsPageTree::ShowPage(const QString &key)
{
    // A key that matches no caption hides all pages and leaves the area blank.
    for (QGroupBox *page : std::as_const(m_pages))
        page->setVisible(page->title() == key);
}

QList<QTreeWidgetItem *> SettingsPageTree::itemsInOrder() const
{
    QList<QTreeWidgetItem *> items;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        items.append(*it);
    return items;
}

bool SettingsPageTree::selectKey(const QString &key)
{
    // The first match in tree order wins when keys repeat.
    for (QTreeWidgetItem *item : itemsInOrder()) {
        if (item->data(0, KeyRole).toString() != key)
            continue;
        if (item->parent())
            item->parent()->setExpanded(true);
        // The page follows through currentItemChanged, which is not emitted if this item was
        // already current.
        m_tree->setCurrentItem(item);
        return true;
    }
    return false;
}

void SettingsPageTree::selectNode(int n)
{
    const auto items = itemsInOrder();
    // Positions start at 1 and count groups and children alike: with two children under the first
    // group, 4 is the second group. Numbers outside the tree change nothing.
    if (n < 1 || n > items.size())
        return;
    QTreeWidgetItem *item = items.at(n - 1);
    if (item->parent())
        item->parent()->setExpanded(true);
    m_tree->setCurrentItem(item);
    // Called directly so that the page shows even when the node was already current.
    ShowPage(selectedKey());
}

QString SettingsPageTree::selectedKey() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? item->data(0, KeyRole).toString() : QString();
}

QString SettingsPageTree::visiblePage() const
{
    // isHidden() reads the page's own flag; isVisible() would be false for every page until the
    // dialog itself is shown.
    for (QGroupBox *page : m_pages)
        if (!page->isHidden())
            return page->title();
    return QString();
}

SettingsPageTree *StartSettingsDialog(QDialog *dialog, const QString &name, const QString &caption,
                                      std::span<const PageNode> nodes, int pageCount)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
    return new SettingsPageTree(nodes, pageCount, dialog);
}

QDialogButtonBox *SettingsDialogButtons(QDialog *dialog, SettingsDialogHost &host)
{
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    UseOwnButtonCaptions(*buttons);
    // accept() is virtual, so a dialog's override, such as one that checks its input first, runs
    // on OK.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The host is held by reference and must outlive any click on Help.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog,
                     [&host] { host.showHelp(); });
    return buttons;
}

void SettingsDialogHost::message(QWidget *dialog, const QString &text, bool exclamation)
{
    ShowProgramMessage(dialog, exclamation ? QMessageBox::Warning : QMessageBox::Information, text,
                       QMessageBox::Ok);
}

} // namespace velorin::settings
