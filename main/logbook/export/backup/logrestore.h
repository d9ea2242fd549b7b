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
    QString message;           // the operator's message when not ok
    bool unpackFailed = false; // the message says "ZIP extraction failed."
    QString pendingLogbook;    // the file the next start swaps in
    QStringList supportFiles;
    QStringList skipped; // entries that are neither the logbook nor a support database
};

// What a logbook backup may hold: the logbook and its support databases.
struct RestoreLimits
{
    int entries = 32;
    qint64 totalBytes = qint64(8) << 30;
};

// Copies the archive to "<backup>/logbook.old", extracts it into a fresh
// folder inside "<data>/backup", and keeps the logbook of the archive as the
// pending restore only when it opens as a logbook; the support databases
// go beside it. Only those are unpacked, each streamed to disk, and only
// when the archive's entries and stated sizes stay within the limits and
// the disk's free space. A damaged archive, an entry that would leave the
// folder or a bad logbook leave no pending file.
RestoreResult ExtractLogbookArchive(const QString &archivePath, const QString &dataPath,
                                    const QString &logbookPath, const RestoreLimits &limits = {});

} // namespace velorin
