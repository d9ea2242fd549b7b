#pragma once

#include "main/logwindow/grid/contacttransfer.h"

#include <QList>
#include <QString>

namespace velorin {

// Copy, cut, paste and delete of the grid's selected contacts in the
// logbook, with the window's own id list (its private clipboard): a copied
// list is pasted as copies, a cut one (or an empty list) brings what waits in
// the holding log.
class SelectedContactCommands
{
public:
    // `logbookPath` is read at each command: the logbook may change.
    explicit SelectedContactCommands(const QString &logbookPath) : m_logbook(logbookPath) {}

    // The id list of the last copy, cut or delete.
    const QString &clipboard() const { return m_clipboard; }
    // The ids a paste would copy (none for a cut list).
    QList<qint64> copyList() const
    {
        return m_listIsCut ? QList<qint64>{} : ParseIdList(m_clipboard);
    }
    void copy(const QList<qint64> &ids);
    // The rows wait in the holding log until they are pasted or discarded;
    // the list holds them only when the move was stored.
    TransferResult cut(const QList<qint64> &ids);
    // Into `logName`; the list is used up either way.
    TransferResult paste(const QString &logName);
    // Only these rows go; cut contacts waiting for a paste stay.
    TransferResult remove(const QList<qint64> &ids);
    // The cut contacts no paste took.
    QList<qint64> held() const { return HeldContactIds(m_logbook); }
    TransferResult discard(const QList<qint64> &held) { return DeleteContacts(m_logbook, held); }

private:
    const QString &m_logbook;
    QString m_clipboard;
    bool m_listIsCut = false;
};

} // namespace velorin
