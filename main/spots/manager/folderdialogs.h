#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace velorin::spots::manager {

// "Select Folder": a new folder under the folder picked in the tree. Names
// are unique in table folders, letter case ignored.
class Form40 : public QDialog
{
    Q_OBJECT

public:
    Form40(const QString &spotListPath, int selectedPosition, QWidget *parent = nullptr);

    // OK: adds the folder; false (the dialog stays) when refused.
    bool tryAccept(const QString &name);
    // Every refusal is told through here (tests answer it).
    std::function<void(const QString &text)> message;
    void fillFolderTree();

signals:
    void folderAdded(const QString &name);

private:
    QString m_path;
    QString m_clicked; // the node the operator last clicked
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
    std::function<void(const QString &text)> message;

private:
    QString m_path;
    QString m_result;
    QLineEdit *m_name = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace velorin::spots::manager
