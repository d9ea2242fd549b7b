/*
 * Counts stored contacts towards a backup offer and keeps two backups from overlapping.
 */
#include "main/core/backupstate.h"

namespace velorin {

bool CountContactForBackup(qint16 &counter, qint32 backupAutoType)
{
    if (counter < 32767)
        ++counter;
    switch (backupAutoType) {
    case 2:
        return true;
    case 3:
        // Equality, not "at least": a count that runs past 10 brings no further offer until it
        // restarts.
        return counter == 10;
    case 4:
        return counter == 100;
    default:
        return false;
    }
}

bool BackupState::countContact(qint32 backupAutoType)
{
    return CountContactForBackup(m_counter, backupAutoType);
}

bool BackupState::begin()
{
    if (m_inProgress)
        return false;
    m_inProgress = true;
    return true;
}

} // namespace velorin
