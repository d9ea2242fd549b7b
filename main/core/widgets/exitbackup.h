#pragma once

#include "main/core/widgets/backupdialog.h"

#include <QString>
#include <functional>

class QWidget;

namespace velorin {

struct Globals;

// The exit backup as the "Backup Program Exit" page sets it up.
struct ExitBackupPlan
{
    bool due = false;    // "BackupOnShutdown", and a changed log when only after change
    bool ask = false;    // "BackupLogShutdownPrompt" 1: ask, full backup with progress
    QString archivePath; // the operator's folder, else the data folder's backup folder
    QString question;
};

ExitBackupPlan PlanExitBackup(const Globals &g);

// How the exit backup talks to the operator; empty members use message boxes.
struct ExitBackupUi
{
    // Yes, No or Cancel (QMessageBox buttons).
    std::function<int(const QString &question)> ask;
    std::function<void(const QString &question)> speak;
    BackupUi backup; // its failure message and pauses
};

// Runs the exit backup when due and tells `done` whether the closing goes
// on: only Cancel at the question stops it. A failed backup shows its
// message and the closing goes on; the archive is written beside an older
// one and replaces it only when complete.
void RunExitBackup(Globals &g, QWidget *parent, const ExitBackupUi &ui,
                   std::function<void(bool goOn)> done);

} // namespace velorin
