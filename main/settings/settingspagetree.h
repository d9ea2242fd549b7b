#pragma once

#include <QString>
#include <QWidget>
#include <span>

class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace velorin::settings {

// One node of a settings dialog's page tree. A child's key is its group's
// name, a blank and its text unless `key` says otherwise.
struct PageNode
{
    const char *text;
    const char *group = nullptr; // nullptr: a group node at the top
    const char *key = nullptr;   // nullptr: the key rule above
    bool expanded = false;       // groups only
};

// The tree of pages on the left and the page frames beside it, one shown at
// a time. Pages are group boxes whose title is the key that shows them.
class SettingsPageTree : public QWidget
{
    Q_OBJECT

public:
    SettingsPageTree(std::span<const PageNode> nodes, int pageCount, QWidget *parent = nullptr);

    // Adds a page frame "Frame<number>" titled `caption`.
    QGroupBox *addPage(int number, const QString &caption);

    // Empties the tree and builds it again from the node table.
    void RefreshSettingsList();
    // Shows every page whose title equals `key` exactly and hides the rest.
    void ShowPage(const QString &key);
    // Selects the first node with this key (its group expands); false when
    // none has it, the selection then stays.
    bool selectKey(const QString &key);
    // Selects the n-th node in the order of building (1 is the first) and
    // shows its page.
    void selectNode(int n);
    QString selectedKey() const;
    QString visiblePage() const;
    QTreeWidget *tree() const { return m_tree; }

private:
    QList<QTreeWidgetItem *> itemsInOrder() const;

    std::span<const PageNode> m_nodes;
    QTreeWidget *m_tree;
    QWidget *m_pageArea;
    QList<QGroupBox *> m_pages;
};

// What every settings dialog asks of the main window.
class SettingsDialogHost
{
public:
    virtual ~SettingsDialogHost() = default;
    // The main window's help for the page in view.
    virtual void showHelp() = 0;
    // A message (title "Velorin") over `dialog`, a warning when
    // `exclamation`: a message box unless overridden.
    virtual void message(QWidget *dialog, const QString &text, bool exclamation);
};

// A settings dialog, modal, named and captioned, and its page tree.
SettingsPageTree *StartSettingsDialog(QDialog *dialog, const QString &name, const QString &caption,
                                      std::span<const PageNode> nodes, int pageCount);

// OK, Cancel and Help of a settings dialog; Help asks the host.
QDialogButtonBox *SettingsDialogButtons(QDialog *dialog, SettingsDialogHost &host);

} // namespace velorin::settings
