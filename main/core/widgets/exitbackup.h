#pragma once

#include "main/core/hookmembers.h"

#include "main/core/widgets/backupdialog.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace velorin {

struct Globals;

// The exit backup as the "Backup Program Exit" page sets it up.
struct ExitBackupPlan
{
    bool due = false; // "BackupOnShutdown", and a changed log when only after change
    bool ask = false; // "BackupLogShutdownPrompt" 1: ask, full backup with progress
    // Where the backup writes the archive; with `movedTo`, where it is kept
    // when the move fails (it waits for the move in a work folder beside).
    QString archivePath;
    QString movedTo; // where it goes then; empty when it stays
    QString question;
};

// Without a folder of the operator's the archive goes into the data folder's
// backup folder. Into a folder of at least four characters it is built in
// a work folder of the data folder and moved there afterwards; a shorter one
// (a root such as "/") gets it written directly.
ExitBackupPlan PlanExitBackup(const Globals &g);

// What went wrong moving the archive into the operator's folder; empty
// texts for a step that went well.
struct ArchiveMoveResult
{
    QString deleteError; // the older archive there could not be taken away
    QString moveError;   // the new one could not be put there
};

// Moves the archive to `to`, replacing an older archive there only once the
// new one is in place: a failed move leaves the older archive as it was and
// the new one where it was built.
ArchiveMoveResult MoveBackupArchive(const QString &from, const QString &to);

// The operator's messages for a move: "Error deleting original backup
// file: " and "Error moving backup file to: ", each with the folder's file
// and the reason.
QStringList ArchiveMoveMessages(const ArchiveMoveResult &result, const QString &to);

// How the exit backup talks to the operator; empty members use message boxes.
struct ExitBackupUi
{
    // Yes, No or Cancel (QMessageBox buttons).
    std::function<int(const QString &question)> ask;
    std::function<void(const QString &question)> speak;
    BackupUi backup; // its failure message and pauses
    using Members = MemberList<&ExitBackupUi::ask, &ExitBackupUi::speak, &ExitBackupUi::backup>;
};

// Runs the exit backup when due and tells `done` whether the closing goes
// on: only Cancel at the question stops it. A failed backup shows its
// message and the closing goes on; the archive is written beside an older
// one and replaces it only when complete. A move into the operator's folder
// shows the "Moving file" progress when the question was asked; its
// failures are shown, with where the archive was kept (through
// `backup.warn` when set), and the closing goes on once they are
// acknowledged.
void RunExitBackup(Globals &g, QWidget *parent, const ExitBackupUi &ui,
                   std::function<void(bool goOn)> done);

} // namespace velorin
