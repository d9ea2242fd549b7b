#include "main/designers/common/filedialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace velorin::designers {

QString ChooseOpenFile(const QString &title, const QString &folder, const QStringList &filters,
                       int *filter)
{
    QString chosen;
    QDir().mkpath(folder);
    const QString path = QFileDialog::getOpenFileName(qApp->activeWindow(), title, folder,
                                                      filters.join(QStringLiteral(";;")), &chosen);
    *filter = int(filters.indexOf(chosen)) + 1;
    return path;
}

QString ChooseSaveFile(const QString &title, const QString &folder, const QStringList &filters,
                       const QString &suggested, int *row)
{
    QString chosen = filters.value(std::max(0, *row - 1));
    QDir().mkpath(folder);
    // An unnamed design suggests no name of its own.
    const QString start = QFileInfo(suggested).completeBaseName().isEmpty()
                              ? folder
                              : QDir(folder).filePath(suggested);
    QFileDialog dialog(qApp->activeWindow(), title, start, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The designers ask their own question about a file that exists, for
    // the name they really write.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectNameFilter(chosen);
    const bool saved = dialog.exec() == QDialog::Accepted;
    // The type shown at the close counts, a cancelled dialog's too: the next
    // use opens on it.
    *row = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return saved ? dialog.selectedFiles().value(0) : QString();
}

QString ReplaceQuestion(const QString &path)
{
    return QFileInfo(path).fileName() +
           QStringLiteral(" already exists.  Choose Yes to replace old file.");
}

} // namespace velorin::designers
