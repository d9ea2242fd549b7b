#pragma once

#include "platform/privatefile.h"

#include <QString>
#include <QStringList>

namespace velorin {

// A step's work files (a backup's database copies, an import's stage)
// stand in a folder of their own beside what they are for: the template of
// its name for QTemporaryDir, "<folder>/.velorin-work-<step>-XXXXXX". A folder
// a killed run left behind is removed at the next start.
QString WorkFolderTemplate(const QString &besideFolder, const QString &step);

// A backup archive kept in its work folder because its folder took nothing:
// "<work>/Logbook.zip" becomes "<work>/Logbook.kept.zip".
QString KeptArchivePath(const QString &stagedArchive);

// Removes from `folder` what a killed run left there: the work folders and
// the archives a backup was still writing or moving
// (".<name>.zip.XXXXXX.part", with the ZIP writer's own ".XXXXXX" after it).
// A work folder holding a kept archive (KeptArchivePath) stays: the operator
// was told it is there. Only names the program makes for its own work: the
// folder may be the operator's. Answers the names removed.
QStringList RemoveStaleWorkFiles(const QString &folder);

using platform::MakePrivate;

// Makes a settings folder the user's alone, with its settings files and
// keys ("*.ini", "*.key"): an earlier version may have left them readable
// to others. Links are left as they are.
void MakeSettingsFolderPrivate(const QString &folder);

// Copies a file and makes the copy the user's alone (a copy keeps its
// source's mode otherwise); false when it could not be copied.
bool CopyPrivate(const QString &from, const QString &to);

// The process creates every file and folder for the user alone (0600 and
// 0700): the logbook, its backups and the trace log hold the station's log.
void KeepNewFilesPrivate();

} // namespace velorin
