#include "main/logwindow/grid/selectedcontactcommands.h"

namespace velorin {

void SelectedContactCommands::copy(const QList<qint64> &ids)
{
    m_clipboard = IdListText(ids);
    m_listIsCut = false;
}

TransferResult SelectedContactCommands::cut(const QList<qint64> &ids)
{
    const TransferResult r = MoveContactsToLog(m_logbook, ids, HoldingLogName());
    if (r.ok()) {
        m_clipboard = IdListText(r.ids);
        m_listIsCut = true;
    }
    return r;
}

TransferResult SelectedContactCommands::paste(const QString &logName)
{
    const QList<qint64> ids = ParseIdList(m_clipboard);
    const bool cut = m_listIsCut || ids.isEmpty();
    m_clipboard.clear();
    m_listIsCut = false;
    // Everything that waits in the holding log comes to this log.
    if (cut)
        return MoveContactsToLog(m_logbook, held(), logName);
    return CopyContactsToLog(m_logbook, ids, logName);
}

TransferResult SelectedContactCommands::remove(const QList<qint64> &ids)
{
    const TransferResult r = DeleteContacts(m_logbook, ids);
    if (r.ok()) {
        m_clipboard = IdListText(ids);
        m_listIsCut = false;
    }
    return r;
}

} // namespace velorin
