/*
 * Chooses what the log grid lists by setting the window's filter call, the all-contacts state or
 * the all-logs state and then having the query made for the log's name and a call. The state has
 * to be set before m_query.make() runs, so the order of the lines matters. The call comes from the
 * entry box, except when all logs are toggled, where it is the window's filter call. Finding
 * contacts differs in that it only changes state and leaves the query to its caller.
 */
#include "main/logwindow/grid/listingcommands.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/widgets/busypointer.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/callhistorytree.h"
#include "main/logwindow/grid/gridselection.h"
#include "main/logwindow/grid/loggridhost.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/grid/loggridquery.h"
#include "main/logwindow/grid/selectedcontactsview.h"
#include "main/logwindow/logwindowport.h"

#include <QMessageBox>

namespace velorin {

void ListingCommands::showEntryCall()
{
    QString call = m_host.boxText(QStringLiteral("Calltext")).trimmed().toUpper();
    m_query.make(m_host.g.Log.logName(), call);
}

void ListingCommands::showCallContacts()
{
    LogWindowPort &w = m_host.window;
    const QString text = m_host.boxText(QStringLiteral("Calltext"));
    if (text != QLatin1String("NEW")) {
        w.setFilterCall(text.toUpper());
        // The box is filled from what the window holds as its filter, so the two show the same
        // call.
        w.setBoxText(QStringLiteral("Calltext"), w.filterCall());
        QString call = text.toUpper().trimmed();
        m_query.make(m_host.g.Log.logName(), call);
    }
}

// In the all-contacts view this goes to the end of the list where the sort puts its highest
// values: with 50 rows that is row 0 for a descending order and row 49 otherwise. An empty grid
// has no row to go to.
void ListingCommands::showNextStation()
{
    if (m_host.logView.allContacts()) {
        const int count = m_model.rowCount();
        if (count > 0)
            m_selection.setCurrentRow(
                SortOrderText(m_query.order()).contains(QLatin1String("DESC")) ? 0 : count - 1);
        // With the Worked Before window open its view stays as it is.
        if (m_host.g.focus().workedBeforeOpen())
            return;
    }
    showEntryCall();
}

bool ListingCommands::findContacts()
{
    m_host.window.setBoxText(QStringLiteral("Calltext"),
                             m_host.boxText(QStringLiteral("Calltext")).trimmed().toUpper());
    if (!m_model.hasQuery() || !m_host.logView.allContacts()) {
        m_host.message(QStringLiteral("Please select All Contacts before searching."),
                       QMessageBox::NoIcon, QMessageBox::Ok);
        return false;
    }
    // The selection is counted only after the window call has come back true, as it is what was
    // picked there that narrows the view.
    if (!m_host.openWindow(QStringLiteral("FindQSO")) || m_selection.count() == 0)
        return false;
    m_query.narrowing().selectedOnly = true;
    m_host.logView.setAllContacts(false);
    return true;
}

void ListingCommands::toggleAllContacts()
{
    const BusyPointer busy;
    LogWindowPort &w = m_host.window;
    w.setFilterCall(m_host.boxText(QStringLiteral("Calltext")).trimmed().toUpper());
    QString call = w.filterCall();
    // Read before the state is flipped: the steps below and the spoken message need to know which
    // way the switch goes.
    const bool toCall = m_host.logView.allContacts();
    if (!toCall)
        m_selectedView.end();
    m_host.logView.setAllContacts(!toCall);
    // "NEW" in the entry stands for no call, so it does not become the focus call.
    if (call != QLatin1String("NEW"))
        SetFocusCallSign(m_host.g, call);
    w.AcceptCallEntry();
    m_query.make(m_host.g.Log.logName(), call);
    m_host.speak(toCall ? QStringLiteral("Log now shows contacts with ") +
                              m_host.boxText(QStringLiteral("Calltext"))
                        : QStringLiteral("Log now shows all contacts."),
                 true);
}

void ListingCommands::returnToAllContacts()
{
    // The flag is only read here, not cleared.
    if (m_host.g.focus().workedBeforeOpen() || !m_query.narrowing().lookupShowedAll)
        return;
    m_host.logView.setAllContacts(true);
    showEntryCall();
}

void ListingCommands::showCurrentLog()
{
    const BusyPointer busy;
    QString call = m_host.boxText(QStringLiteral("Calltext")).trimmed();
    const bool noCall = IsNoCall(call);
    // No call to show the contacts of: this query shows the log's contacts,
    // not none; the operator's All Contacts choice stays as it was.
    const bool allContacts = m_host.logView.allContacts();
    if (noCall)
        m_host.logView.setAllContacts(true);
    m_query.make(m_host.g.Log.logName(), call);
    // Put back only after make(): any earlier and the query would be made without the change.
    if (noCall)
        m_host.logView.setAllContacts(allContacts);
}

void ListingCommands::toggleAllLogs()
{
    const BusyPointer busy;
    Globals &g = m_host.g;
    // Flipped first, because the log name passed to make() is asked for afterwards.
    g.Log.setAllLogsView(!g.Log.allLogsView());
    QString call = m_host.window.filterCall();
    m_query.make(g.Log.logName(), call);
    m_history.changed();
}

} // namespace velorin
