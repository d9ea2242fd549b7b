/*
 * Derives the suite's folders from the documents folder and tidies the QSL ones. The path
 * functions build on one another by plain string joining; creating a folder is left to
 * SuiteLogFolder, and moving or removing to FoldQslFolders.
 */
#include "platform/datafolder.h"

#include "platform/filecase.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace velorin::platform {

QString SuiteDataFolder(const QString &documentsFolder)
{
    return documentsFolder + QStringLiteral("/Quorvane/Velorin");
}

QString UserDocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Stops at one character, so the root "/" survives while "/home/ann/Docs//" becomes
    // "/home/ann/Docs".
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    // A desktop that names the home folder itself keeps the suite apart.
    const QString home = QDir::homePath();
    if (folder.isEmpty() || QDir(folder) == QDir(home))
        folder = home + QStringLiteral("/Documents");
    return folder;
}

QString SuiteQslFolder(const QString &dataFolder)
{
    return FindPathAnyCase(dataFolder + QStringLiteral("/QSL"));
}

QStringList FoldQslFolders(const QString &dataFolder)
{
    const QDir data(dataFolder);
    const QString qsl = QStringLiteral("QSL");
    QStringList folded;
    // Without an exact "QSL" there is no target to fold into, so the result is empty and
    // SuiteQslFolder's lookup in any letter case serves instead.
    if (!data.exists(qsl))
        return folded;
    const QDir target(data.filePath(qsl));
    for (const QString &name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name == qsl || name.compare(qsl, Qt::CaseInsensitive) != 0)
            continue;
        QDir other(data.filePath(name));
        // Moves plain files, hidden ones included; subfolders stay, and so does a file whose name
        // the target already has.
        for (const QString &file : other.entryList(QDir::Files | QDir::Hidden))
            if (!target.exists(file))
                QFile::rename(other.filePath(file), target.filePath(file));
        // Listed even when files were left behind, so a returned path may still exist on disk.
        folded << other.path();
        if (other.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            data.rmdir(name);
    }
    return folded;
}

QString SuiteLogFolder(const QString &documentsFolder)
{
    if (documentsFolder.isEmpty())
        return {};
    const QString logs = SuiteDataFolder(documentsFolder) + QStringLiteral("/Logs");
    return QDir().mkpath(logs) ? logs : QString();
}

} // namespace velorin::platform
