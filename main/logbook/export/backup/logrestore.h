#pragma once

#include <QString>
#include <QStringList>

namespace velorin {

// The base name of a path: the file name up to its last dot.
QString RestoreBaseName(const QString &path);

// The message when the archive is not named after the logbook (letter case
// counts); empty when the names match.
QString RestoreNameMessage(const QString &logbookPath, const QString &archivePath);

// Whether an archive entry's name stays inside the folder it is extracted
// to: relative, no ".." part, no drive or backslash tricks.
bool IsSafeEntryName(const QString &name);

struct RestoreResult
{
    bool ok = false;
    QString message;        // the operator's message when not ok
    QString pendingLogbook; // the file the next start swaps in
    QStringList supportFiles;
};

// Copies the archive to "<backup>/logbook.old", extracts it into a fresh
// folder inside "<data>/backup", and keeps the logbook of the archive as the
// pending restore only when it opens as a logbook; the support databases
// go beside it. A damaged archive, an entry that would leave the folder or a
// bad logbook leave no pending file.
RestoreResult ExtractLogbookArchive(const QString &archivePath, const QString &dataPath,
                                    const QString &logbookPath);

} // namespace velorin
