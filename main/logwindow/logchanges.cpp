// The log window follows what other windows change in the logbook: another
// log made current (Open Log, New Log, Save Log As, a log deleted, another
// logbook), and contacts stored, imported or changed elsewhere.
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logstyleview.h"
#include "main/logwindow/logwindow.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <utility>

namespace velorin {

void Form23::FollowLogbook()
{
    // Queued: the writers tell in the middle of their own action (this
    // window's save among them), and the grid follows once it is done.
    connect(&m_g.Log, &OpenLogbook::logSwitched, this, &Form23::ShowSwitchedLog,
            Qt::QueuedConnection);
    connect(&m_g.Log, &OpenLogbook::contactsChanged, this, &Form23::ListChangedContacts,
            Qt::QueuedConnection);
    // Every road that writes contacts tells the logbook's change, also the
    // ones that leave the grid's rows as they are (a cut, an edit in QSO
    // Edit): the history lists the log as it is now.
    connect(&m_g.Log, &OpenLogbook::logbookChanged, this, &Form23::FollowWrittenContacts,
            Qt::QueuedConnection);
}

void Form23::FollowWrittenContacts()
{
    if (m_unloaded)
        return;
    m_grid->historyChanged();
    CallTree();
}

void Form23::ShowSwitchedLog()
{
    // Another log may use another style: the window takes it as its load
    // does, and the entry the style's defaults.
    if (m_g.Log.style() != m_arrangedStyle)
        changeStyle([this] {
            m_style->GetLogStyle(m_g.Log.logName());
            m_style->SetGridFont();
        });
    // The new log alone, as its window would open on it.
    m_g.Log.setAllLogsView(false);
    m_grid->ShowCurrentLog();
    // The history lists another log's contacts now, even in history mode.
    m_grid->historyChanged();
    CallTree();
}

void Form23::ListChangedContacts()
{
    m_grid->resyncTo(m_grid->currentId());
    m_grid->ShowRecordCount();
    m_grid->historyChanged();
    CallTree();
}

void Form23::FollowOwnChanges()
{
    if (std::exchange(bLogChanged, false))
        CallTree();
}

void Form23::ForgetDeletedCalls(const QStringList &calls, bool entryShowedOne)
{
    // The row the grid landed on filled the entry from the deleted one's
    // call box; a contact on the air keeps what the operator typed.
    if (entryShowedOne && !m_g.focus().contactInProgress() && !entryHeldForSave()) {
        setCallAsTyped(QString());
        sCall.clear();
        tcall.clear();
        // After what the emptied call box set off, the entry starts as a
        // fresh one.
        ClearToFreshEntry();
    }
    DbConnection conn(m_g.Log.path());
    if (!conn.isOpen())
        return;
    QSqlQuery left(conn.db());
    left.prepare(QStringLiteral(
        "SELECT 1 FROM MainLog WHERE call = ? COLLATE NOCASE AND log_name = ? COLLATE NOCASE "
        "LIMIT 1"));
    for (const QString &call : calls) {
        const QString c = call.trimmed();
        if (c.isEmpty())
            continue;
        left.addBindValue(c);
        left.addBindValue(m_g.Log.logName());
        if (!left.exec() || left.next())
            continue; // the call was worked besides: it stays where it is
        const auto same = [&c](const QString &other) {
            return other.trimmed().compare(c, Qt::CaseInsensitive) == 0;
        };
        if (same(m_g.focus().call()))
            m_g.focus().setCall(QString());
        if (same(m_g.focus().latest()))
            m_g.focus().setLatest(QString());
    }
}

} // namespace velorin
