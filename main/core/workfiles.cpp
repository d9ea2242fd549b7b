/*
 * Names the program's work folders and kept archives, sweeps up those a killed run left, and
 * limits files to their user. The names built here and the patterns in RemoveStaleWorkFiles must
 * change together, or leftovers would stay or kept archives be deleted.
 */
#include "main/core/workfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace velorin {

namespace {

const QString WorkPrefix = QStringLiteral(".velorin-work-");
const QString KeptSuffix = QStringLiteral(".kept.zip");

bool HoldsKeptArchive(const QString &workFolder)
{
    return !QDir(workFolder)
                .entryList({QLatin1Char('*') + KeptSuffix}, QDir::Files | QDir::Hidden)
                .isEmpty();
}

} // namespace

QString WorkFolderTemplate(const QString &besideFolder, const QString &step)
{
    // `step` must be letters only, such as "backup": the sweep's pattern takes no digit or dash
    // there and would pass the folder by.
    return QDir(besideFolder).filePath(WorkPrefix + step + QStringLiteral("-XXXXXX"));
}

QString KeptArchivePath(const QString &stagedArchive)
{
    const QFileInfo staged(stagedArchive);
    return staged.absolutePath() + QLatin1Char('/') + staged.completeBaseName() + KeptSuffix;
}

QStringList RemoveStaleWorkFiles(const QString &folder)
{
    QStringList removed;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return removed;
    // Anchored, so the whole name must fit: ".velorin-work-backup-a1B2c3" does, the same name with
    // "-old" after it does not.
    static const QRegularExpression work(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(WorkPrefix) + QStringLiteral("[A-Za-z]+-[A-Za-z0-9]{6}")));
    static const QRegularExpression part(QRegularExpression::anchoredPattern(
        QStringLiteral("\\..+\\.zip\\.[A-Za-z0-9]{6}\\.part(\\.[A-Za-z0-9]{6})?")));
    // Links are left out, so the sweep never follows one out of the folder. Hidden is needed
    // because the names begin with a dot.
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden |
                                                    QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        bool gone = false;
        if (entry.isDir() && work.match(name).hasMatch() &&
            !HoldsKeptArchive(entry.absoluteFilePath()))
            gone = QDir(entry.absoluteFilePath()).removeRecursively();
        else if (entry.isFile() && part.match(name).hasMatch())
            gone = QFile::remove(entry.absoluteFilePath());
        if (gone)
            removed << name;
    }
    return removed;
}

void MakeSettingsFolderPrivate(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || info.isSymLink())
        return;
    MakePrivate(folder);
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.ini"), QStringLiteral("*.key")},
                                   QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files)
        MakePrivate(file.absoluteFilePath());
}

bool CopyPrivate(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        return false;
    // The copy exists before this call; what mode it has until then depends on the source and on
    // the process's mask.
    MakePrivate(to);
    return true;
}

void KeepNewFilesPrivate()
{
    // umask can only be read by setting it, so the first call already sets 077 and the second adds
    // back stricter bits: 022 ends as 077, 0177 stays 0177. It holds for the whole process, but
    // only for files created afterwards.
    const mode_t mask = ::umask(077);
    ::umask(mask | 077);
}

} // namespace velorin
