#pragma once

#include "main/core/globals.h"

#include <QSqlDatabase>
#include <QString>

namespace velorin::spots {

// Gives the spot the key below the lowest, so it comes last in the newest-first
// list while every other spot keeps its key; its frequency text is written anew.
// Keys stay above 0: with none free below the lowest, the others move up first.
bool MoveSpotToEndOfList(QSqlDatabase db, qint64 id, RadioFrequency frequency, qint32 style);

// Raises the Inbox count by the pass's new Inbox spots, never beyond what the
// Inbox holds. True when the count was written.
bool UpdateInboxFolderCount(QSqlDatabase db, bool newSpotsTested, int &newInboxSpots);

// Whether the folder is the target or lies below it; a folder without a
// parent is never the target. The walk ends on unknown parents and loops.
bool IsUnderFolder(QSqlDatabase db, const QString &folder, const QString &target);
inline bool IsUnderInboxFolder(QSqlDatabase db, const QString &folder)
{
    return IsUnderFolder(db, folder, QStringLiteral("Inbox"));
}
inline bool IsUnderBandEdgesFolder(QSqlDatabase db, const QString &folder)
{
    return IsUnderFolder(db, folder, QStringLiteral("Band Edges"));
}

} // namespace velorin::spots
