#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace velorin {
struct Globals;
}

namespace velorin::spots::manager {

class dxPanelSpots;
class SidePanelHost;

// "Select Folder": a new folder under the folder picked in the tree. Names
// are unique in table folders, letter case ignored.
class Form40 : public QDialog
{
    Q_OBJECT

public:
    // `panel`: the Folders panel whose selected folder the tree shows on
    // each activation; none: no folder is shown selected.
    Form40(const QString &spotListPath, const dxPanelSpots *panel, QWidget *parent = nullptr);

    // OK: adds the folder; false (the dialog stays) when refused.
    bool tryAccept(const QString &name);
    // Every refusal is told through here with its box's icon (tests answer it).
    std::function<void(const QString &text, QMessageBox::Icon icon)> message;
    void fillFolderTree();
    // Shows the Folders panel's folder selected; that is no click.
    void preselect();

signals:
    void folderAdded(const QString &name);

private:
    QString m_path;
    QPointer<const dxPanelSpots> m_panel;
    QString m_clicked; // the node the operator last clicked
    bool m_ownSelection = false; // the dialog moves the selection itself
    QTreeWidget *m_tree = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_ok = nullptr;
};

// "Enter Folder Name": a new name for a folder, checked against table folders.
class Form42 : public QDialog
{
    Q_OBJECT

public:
    Form42(const QString &spotListPath, QWidget *parent = nullptr);

    // OK: the name when it passes, else empty after the refusal's message.
    bool tryAccept(const QString &name);
    QString result() const { return m_result; }
    std::function<void(const QString &text, QMessageBox::Icon icon)> message;

private:
    QString m_path;
    QString m_result;
    QLineEdit *m_name = nullptr;
    QPushButton *m_ok = nullptr;
};

// "Go to Folder": a folder picked from a tree of all folders becomes the
// current folder, selected in the Folders panel by its node index.
class Dialog21 : public QDialog
{
    Q_OBJECT

public:
    Dialog21(Globals &g, dxPanelSpots &panel, SidePanelHost *host, QWidget *parent = nullptr);
    // Selects the Folders panel's folder (each activation does).
    void preselect();
    // OK and a double click.
    void goToSelected();
    QTreeWidget *tree() const { return m_tree; }

private:
    Globals &m_g;
    dxPanelSpots &m_panel;
    SidePanelHost *m_host;
    QTreeWidget *m_tree = nullptr;
};

// "Folder Preferences": the folders Next Folder and Previous Folder visit,
// kept in FolderCycleFilter.
class Dialog22 : public QDialog
{
    Q_OBJECT

public:
    Dialog22(Globals &g, const dxPanelSpots &panel, QWidget *parent = nullptr);
    QListWidget *list() const { return m_list; }
    void setAll(bool ticked);
    // OK: the ticked folders in list order.
    void store();

private:
    Globals &m_g;
    QListWidget *m_list = nullptr;
};

} // namespace velorin::spots::manager
