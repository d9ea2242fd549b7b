#include "main/logbook/export/backup/backupfolderdialog.h"

#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/logbook/export/asyncask.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace velorin {

namespace {

const QString NotAvailable = QStringLiteral("Not available");

bool IsNetworkMount(const MountedVolume &v)
{
    const QByteArray &t = v.fileSystemType;
    return t.startsWith("nfs") || t == "cifs" || t == "smb3" || t == "smbfs" ||
           t.startsWith("fuse.sshfs") || t == "9p" || t == "afs";
}

// A disc in a CD or DVD drive, mounted.
bool IsOpticalDisc(const MountedVolume &v)
{
    return v.device.startsWith("/dev/sr") || v.fileSystemType == "iso9660" ||
           v.fileSystemType == "udf";
}

} // namespace

QStringList DiscWriters()
{
    QStringList out;
    for (const QString &name :
         QDir(QStringLiteral("/dev")).entryList({QStringLiteral("sr*")}, QDir::System))
        out << QStringLiteral("/dev/") + name;
    return out;
}

QList<MountedVolume> MountedVolumes()
{
    QList<MountedVolume> out;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            out.append({v.rootPath(), v.displayName(), v.device(), v.fileSystemType()});
    return out;
}

Form108::Form108(qint32 kind, bool fromMain, const QString &documentsFolder, QWidget *parent,
                 const QList<MountedVolume> &volumes)
    : QDialog(parent), m_kind(kind), m_fromMain(fromMain)
{
    setObjectName(QStringLiteral("Form108"));
    const char *captions[] = {"Specify Backup Folder", "Specify Periodic Backup Folder",
                              "Specify Exit Backup Folder", "Specify Spotlist Backup Folder",
                              "Specify Logbook Backup Folder"};
    setWindowTitle(QLatin1String(kind >= 1 && kind <= 4 ? captions[kind] : captions[0]));
    m_backupFolder = documentsFolder + QStringLiteral("/Quorvane/Velorin/Backup");

    auto *top = new QVBoxLayout(this);
    auto *Splitter1 = NamedChild<QSplitter>("Splitter1", this);
    auto *Picture1 = NamedChild<QWidget>("Picture1", Splitter1);
    auto *left = new QVBoxLayout(Picture1);
    left->setContentsMargins(0, 0, 0, 0);
    const auto list = [Picture1, left](const char *name) {
        auto *l = NamedChild<QListWidget>(name, Picture1);
        left->addWidget(l);
        return l;
    };
    fv4 = list("fv4");
    fv3 = list("fv3");
    fv2 = list("fv2");
    auto *backupItem = new QListWidgetItem(QStringLiteral("Velorin Backup Folder"), fv4);
    backupItem->setData(Qt::UserRole, m_backupFolder);
    fv4->setMaximumHeight(fv4->sizeHintForRow(0) * 2 + 4);

    for (const MountedVolume &v : volumes) {
        QString label = v.displayName == v.rootPath
                            ? v.rootPath
                            : v.displayName + QStringLiteral(" (") + v.rootPath + QLatin1Char(')');
        // A mounted disc is a CD drive too: only main-window backups go to it.
        if (IsOpticalDisc(v) && !m_fromMain)
            label = NotAvailable;
        auto *item = new QListWidgetItem(label, IsNetworkMount(v) ? fv2 : fv3);
        item->setData(Qt::UserRole, v.rootPath);
    }
    // Disc writers can hold only main-window backups.
    for (const QString &writer : DiscWriters()) {
        auto *item = new QListWidgetItem(m_fromMain ? writer : NotAvailable, fv3);
        item->setData(Qt::UserRole, writer);
        item->setData(Qt::UserRole + 1, true);
    }

    fv1 = NamedChild<QTreeView>("fv1", Splitter1);
    // Made before the tree lists anything: a folder made while a listing of
    // its parent is under way is dropped from the tree when that listing
    // comes, and the shortcut's selection with it.
    QDir().mkpath(m_backupFolder);
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    // Only a folder just made opens for its name (newFolder): no key or
    // click renames the folders already there.
    m_model->setReadOnly(false);
    fv1->setModel(m_model);
    fv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 1; c < m_model->columnCount(); ++c)
        fv1->hideColumn(c);
    fv1->header()->hide();
    Splitter1->setStretchFactor(1, 3);
    top->addWidget(Splitter1);
    goTo(documentsFolder);
    fv1->clearSelection();
    fv1->setCurrentIndex({});
    // The folder New Folder made opens for its name when its row comes, and
    // again should a late listing drop it and put it back.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &under, int first, int last) {
                if (m_namingPath.isEmpty() || m_naming.isValid())
                    return;
                for (int row = first; row <= last; ++row) {
                    const QModelIndex made = m_model->index(row, 0, under);
                    if (m_model->filePath(made) != m_namingPath)
                        continue;
                    m_naming = made;
                    fv1->setCurrentIndex(made);
                    fv1->edit(made);
                    return;
                }
            });
    connect(fv1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { m_namingPath.clear(); });

    auto *buttons = new QHBoxLayout;
    pNew = NamedChild<QPushButton>("pNew", "New Folder", this);
    pCancel = NamedChild<QPushButton>("pCancel", "Cancel", this);
    pOK = NamedChild<QPushButton>("pOK", "OK", this);
    buttons->addWidget(pNew);
    buttons->addStretch();
    buttons->addWidget(pCancel);
    buttons->addWidget(pOK);
    top->addLayout(buttons);
    // Enter takes the folder; only on a focused New Folder does it make one.
    pOK->setDefault(true);
    resize(640, 420);

    // A shortcut reached with the keys leads the tree as a clicked one does;
    // the other buttons select none without leading it.
    for (QListWidget *l : {fv4, fv3, fv2}) {
        LeftButtonSelectsOnly(l);
        OnItemChosen(l, this, [this](QListWidgetItem *item) { shortcutClicked(item); });
    }
    connect(pNew, &QPushButton::clicked, this, &Form108::newFolder);
    // The tree has written the name by now: one the folder did not take
    // (taken already, or not a name) is told.
    connect(fv1->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this](QWidget *editor) {
        const auto *box = qobject_cast<QLineEdit *>(editor);
        if (!box || !m_naming.isValid() || m_model->fileName(m_naming) == box->text())
            return;
        AskAsync(this, {},
                 QStringLiteral("The folder cannot be named \"") + box->text() +
                     QStringLiteral("\": a folder of that name is there already, or "
                                    "the name holds a character a folder name cannot "
                                    "hold. It keeps the name ") +
                     m_model->fileName(m_naming) + QLatin1Char('.'),
                 QMessageBox::Warning, QMessageBox::Ok, {});
    });
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pOK, &QPushButton::clicked, this, [this] {
        const QString folder = selectedFolder();
        // OK with nothing selected stores nothing.
        if (!folder.isEmpty())
            m_chosen = folder;
        accept();
    });
}

Form108::~Form108()
{
    // Destroyed while shown, the tree's editor loses the focus in QDialog's
    // destructor and the delegate's signals would reach members already gone.
    disconnect(fv1->itemDelegate(), nullptr, this, nullptr);
    disconnect(m_model, nullptr, this, nullptr);
}

void Form108::keyPressEvent(QKeyEvent *event)
{
    // Enter ends the naming of a new folder; it is no OK of the dialog, even
    // where the tree has let the key through to it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !m_namingPath.isEmpty()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString Form108::selectedFolder() const
{
    const QModelIndexList rows = fv1->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        return m_model->filePath(rows.first());
    // A disc writer picked among the shortcuts.
    const QListWidgetItem *item = fv3->currentItem();
    if (item && item->isSelected() && item->data(Qt::UserRole + 1).toBool() &&
        item->text() != NotAvailable)
        return item->data(Qt::UserRole).toString();
    return {};
}

void Form108::goTo(const QString &path)
{
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return;
    fv1->setCurrentIndex(index);
    fv1->scrollTo(index);
    fv1->expand(index);
}

void Form108::shortcutClicked(QListWidgetItem *item)
{
    if (item->text() == NotAvailable)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    if (item->data(Qt::UserRole + 1).toBool()) {
        // A writer: the result, not a place in the tree.
        fv1->clearSelection();
        return;
    }
    if (item->listWidget() == fv4) {
        fv4->clearSelection();
        QDir().mkpath(path);
    }
    fv3->clearSelection();
    goTo(path);
}

void Form108::newFolder()
{
    QString parent = selectedFolder();
    if (parent.isEmpty() || !QFileInfo(parent).isDir())
        return;
    QString name = QStringLiteral("New Folder");
    for (int n = 2; QFileInfo::exists(parent + QLatin1Char('/') + name); ++n)
        name = QStringLiteral("New Folder (%1)").arg(n);
    if (!QDir(parent).mkdir(name))
        return;
    // It opens for its name once the tree lists it (rowsInserted): a row put
    // in by hand would be dropped by a listing of the parent begun before.
    m_namingPath = parent + QLatin1Char('/') + name;
    m_naming = QPersistentModelIndex();
    fv1->expand(m_model->index(parent));
}

} // namespace velorin
