#pragma once

#include <QDialog>
#include <QPersistentModelIndex>
#include <QString>
#include <optional>

class QFileSystemModel;
class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeView;

namespace velorin {

// The disc writers of the computer (/dev/sr*).
QStringList DiscWriters();

// A mounted volume as the shortcut lists show it.
struct MountedVolume
{
    QString rootPath;
    QString displayName;
    QByteArray device;
    QByteArray fileSystemType;
};
// The volumes mounted and ready.
QList<MountedVolume> MountedVolumes();

// "Specify Backup Folder": shortcuts on the left (the program's backup
// folder, the mounted volumes with the disc writers, the network mounts)
// and the folder tree on the right, whose selected folder is the result.
class Form108 : public QDialog
{
    Q_OBJECT

public:
    Form108(qint32 kind, bool fromMain, const QString &documentsFolder, QWidget *parent = nullptr,
            const QList<MountedVolume> &volumes = MountedVolumes());
    ~Form108() override;

    // The folder chosen with OK; nothing after Cancel or with no selection.
    std::optional<QString> chosenFolder() const { return m_chosen; }
    // The folder selected in the main tree, empty when none.
    QString selectedFolder() const;
    QString backupFolder() const { return m_backupFolder; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Only the dialog's own shortcuts move the tree: it opens on the same
    // views whatever folder its caller holds.
    void goTo(const QString &path);
    void shortcutClicked(QListWidgetItem *item);
    void newFolder();

    qint32 m_kind;
    bool m_fromMain;
    QString m_backupFolder;
    QListWidget *fv4, *fv3, *fv2;
    QTreeView *fv1;
    QFileSystemModel *m_model;
    QPushButton *pNew, *pCancel, *pOK;
    std::optional<QString> m_chosen;
    QPersistentModelIndex m_naming; // the folder New Folder made last
    QString m_namingPath;           // its path while it is open for its name
};

} // namespace velorin
