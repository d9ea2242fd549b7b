#include "main/spots/manager/folderdialogs.h"

#include "main/spots/manager/managerlogic.h"
#include "main/spots/manager/spotcommands.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velorin::spots::manager {

namespace {

void ShowBox(QWidget *parent, const QString &text)
{
    QMessageBox::warning(parent, QStringLiteral("Velorin"), text);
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
    return ok;
}

} // namespace

Form40::Form40(const QString &spotListPath, int selectedPosition, QWidget *parent)
    : QDialog(parent), m_path(spotListPath)
{
    setObjectName(QStringLiteral("Form40"));
    setWindowTitle(QStringLiteral("Select Folder"));
    message = [this](const QString &text) { ShowBox(this, text); };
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
        if (tryAccept(m_name->text()))
            done(QDialog::Accepted);
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        m_clicked = item->text(0);
        m_ok->setEnabled(m_clicked != QLatin1String("Spot Folders"));
    });
    fillFolderTree();
    // The node of the Folders panel's selection is shown, not clicked.
    QTreeWidgetItemIterator it(m_tree);
    for (int i = 0; *it; ++it, ++i)
        if (i == selectedPosition) {
            m_tree->setCurrentItem(*it);
            m_tree->scrollToItem(*it);
        }
}

void Form40::fillFolderTree()
{
    m_tree->clear();
    QHash<QString, QTreeWidgetItem *> nodes;
    for (const FolderRow &row : ReadFolders(m_path)) {
        QTreeWidgetItem *item = nullptr;
        if (row.parent.isEmpty()) {
            item = new QTreeWidgetItem(m_tree, QStringList{row.name});
        } else if (QTreeWidgetItem *parent = nodes.value(row.parent)) {
            item = new QTreeWidgetItem(parent, QStringList{row.name});
            if (row.count > 0)
                parent->setExpanded(true);
        } else {
            // A parent not met before: shown at the top, not lost.
            item = new QTreeWidgetItem(m_tree, QStringList{row.name});
        }
        item->setExpanded(row.fresh);
        nodes.insert(row.name, item);
    }
}

bool Form40::tryAccept(const QString &name)
{
    if (name.isEmpty()) {
        message(QStringLiteral("Please name new folder."));
        m_name->setFocus();
        return false;
    }
    if (m_clicked.isEmpty()) {
        message(QStringLiteral("Please select a folder."));
        m_name->setFocus();
        return false;
    }
    if (FolderExists(m_path, name)) {
        message(QStringLiteral("Folder ") + name +
                QStringLiteral(" already exists. Please use another name."));
        return false;
    }
    const QTreeWidgetItem *current = m_tree->currentItem();
    QString error;
    if (!AddFolder(m_path, current ? current->text(0) : m_clicked, name, &error)) {
        message(QStringLiteral("The folder could not be added: ") + error);
        return false;
    }
    fillFolderTree();
    emit folderAdded(name);
    return true;
}

Form42::Form42(const QString &spotListPath, QWidget *parent) : QDialog(parent), m_path(spotListPath)
{
    setObjectName(QStringLiteral("Form42"));
    setWindowTitle(QStringLiteral("Enter Folder Name"));
    message = [this](const QString &text) { ShowBox(this, text); };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter new folder name")));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    layout->addWidget(m_name);
    m_ok = AddButtons(this, layout);
    m_ok->setEnabled(false);
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_ok->setEnabled(!text.isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (tryAccept(m_name->text()))
            done(QDialog::Accepted);
    });
}

bool Form42::tryAccept(const QString &name)
{
    m_result.clear();
    if (name.isEmpty()) {
        message(QStringLiteral("Please enter new folder name."));
        return false;
    }
    if (!FolderNameHasLetter(name)) {
        message(QStringLiteral("Folder names must contain at least one alpha character."));
        return false;
    }
    // Against the stored names, not the tree's captions with their counts.
    if (FolderExists(m_path, name)) {
        message(QStringLiteral("Please enter a unique folder name."));
        return false;
    }
    m_result = name;
    return true;
}

} // namespace velorin::spots::manager
