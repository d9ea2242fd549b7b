#include "main/logwindow/grid/selectedcontactsview.h"

#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/textencoders.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logwindow/grid/gridselection.h"
#include "main/logwindow/grid/loggridhost.h"
#include "main/logwindow/grid/loggridquery.h"
#include "main/logwindow/logwindowport.h"

#include <QAction>
#include <QSqlQuery>

namespace velorin {

void SelectedContactsView::end()
{
    m_item.setChecked(false);
    m_active = false;
    m_query.narrowing().selectedOnly = false;
}

void SelectedContactsView::toggle()
{
    ViewNarrowing &narrowing = m_query.narrowing();
    // The mark as it stood when the item was chosen.
    if (narrowing.selectedOnly) {
        m_active = false;
        narrowing.selectedOnly = false;
    } else {
        if (m_selection.count() < 1) {
            m_item.setChecked(false);
            return;
        }
        m_active = true;
        copyToLogTemp();
        narrowing.selectedOnly = true;
    }
    m_item.setChecked(narrowing.selectedOnly);
    QString call = m_host.window.filterCall();
    m_query.make(m_host.g.Log.logName(), call);
    if (m_query.narrowing().selectedOnly)
        m_host.logView.setAllContacts(false);
}

bool SelectedContactsView::copyToLogTemp() const
{
    const QString &logbook = m_host.g.Log.path();
    if (!m_active || !m_host.logView.windowOpen())
        return false;
    if (!RecreateLogTemp(logbook))
        m_host.trace(QStringLiteral("AL copy to LogTemp: LogTemp not made anew"));
    const QList<qint64> ids = m_selection.ids();
    DbConnection c(logbook);
    if (!c.isOpen())
        return true;
    QSqlDatabase db = c.db();
    QStringList cols;
    QSqlQuery info(db);
    if (info.exec(QStringLiteral("SELECT name FROM pragma_table_info('LogTemp')")))
        while (info.next())
            cols << QuoteIdentifier(info.value(0).toString());
    const QString list = cols.join(QStringLiteral(", "));
    db.transaction();
    QSqlQuery q(db);
    // A table that could not be made anew still holds an earlier selection.
    q.exec(QStringLiteral("DELETE FROM LogTemp"));
    q.prepare(
        QStringLiteral("INSERT INTO LogTemp (%1) SELECT %1 FROM MainLog WHERE id = ?").arg(list));
    for (const qint64 id : ids) {
        q.addBindValue(id);
        q.exec();
    }
    db.commit();
    return true;
}

} // namespace velorin
