#include "main/core/backupstate.h"

#include "main/core/zipbackup.h"

namespace velorin {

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
