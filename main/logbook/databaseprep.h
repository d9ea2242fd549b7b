#pragma once

#include "main/core/dbcompaction.h"

#include <QString>

namespace velorin {

struct Globals;

struct DatabasePrepOptions
{
    // Where the shipped databases lie (the Databases folder next to the
    // program); a missing band plan is copied from there.
    QString shippedDatabases;
    // The program's folder, for the reference maps.
    QString programFolder;
    WarningSink warn;
    // Told each stage as it begins, so the caller's stage record follows.
    std::function<void(int stage, const QString &text)> onStage;
    // The last run closed its files: the logbook is only opened, not read
    // through (SQLite's quick check of a large log takes seconds).
    bool lastRunEndedCleanly = false;
};

struct DatabasePrepResult
{
    bool ok = true;
    int stage = 0;
    QString stageText;
    QString error;
    bool logCheckPassed = false;
};

// The logbook file the settings name, or the default one.
QString ConfiguredLogbookPath(const Globals &g);

// The file a restore leaves for the next start: "<data>/backup/<base>.db".
QString PendingRestorePath(const QString &dataPath, const QString &logbookPath);

// Completes a pending restore: the restored file must open as a logbook;
// the logbook it replaces is kept as "<base>-replaced-<yyyyMMdd-hhmmss>.db".
// A bad restore file is reported and left where it is.
bool CompletePendingRestore(const QString &dataPath, const QString &logbookPath,
                            const WarningSink &warn);

// Brings the databases of the data folder into a usable state before any
// window touches them: the restore, the working folders, missing databases,
// the field additions and upgrades, the logbook fall-backs, the spot-list
// compaction and the values read from the databases. A damaged database is
// reported by name and left untouched. Fails only when no usable logbook
// can be found or made.
DatabasePrepResult PrepareDatabases(Globals &g, const DatabasePrepOptions &options);

} // namespace velorin
