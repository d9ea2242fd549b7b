#include "main/logwindow/logwindowactivation.h"

#include "main/core/dbconnection.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/focushandovers.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>

namespace velorin {

LogWindowActivation::LogWindowActivation(Globals &g, Form23 &window) : m_g(g), m_w(window) {}

bool LogWindowActivation::LogbookHoldsContacts() const
{
    bool any = false;
    ForEachRow(m_g.Log.path(), QStringLiteral("SELECT 1 FROM MainLog LIMIT 1"), {},
               [&any](const QSqlQuery &) { any = true; });
    return any;
}

void LogWindowActivation::requestTextQuery(const QString &text)
{
    m_textQuery = text;
    m_textQueryWaiting = true;
}

void LogWindowActivation::Form_Activate()
{
    // An activation the window system queued before the close can arrive
    // after it: a closed window takes no focus call and restarts no clock.
    if (m_w.m_unloaded)
        return;
    pAdvLogHasFocus = true;
    // Column moving never survives a switch of windows.
    if (m_w.m_grid->movingColumns())
        m_w.m_grid->popupChosen(QStringLiteral("puMoveColumns"));
    const QString focus = GetFocusCallSign(m_g);
    const bool black = m_w.startBoxBlack();
    const bool automatic = m_g.LogFromRadio;
    // Read before the clearing below, which drops a focus call still waiting.
    const bool focusPending = m_w.m_handOvers->focusHandedOver();
    // No focus call while the logbook holds contacts (of any log, whatever
    // the grid shows now): the entry stays as it is.
    const bool emptyLogSkip = focus.isEmpty() && LogbookHoldsContacts();
    if (!emptyLogSkip && (black || automatic) &&
        ((focus != m_w.sCall && m_g.LogUseFocusCall == 0) || m_w.m_call->text().isEmpty())) {
        if (focus != m_w.sCall) {
            m_w.ClearEditBoxes();
            QString mode;
            m_w.SetModeAndRST(QString(), QString(), mode);
        }
        // The focus call replaces the call as typing would: the station
        // boxes of the call before go with it.
        if (focusPending) {
            m_w.setCallAsTyped(focus);
            if (m_w.m_grid->model().rowCount() > 0)
                m_w.m_grid->setCurrentRow(m_w.m_grid->model().rowCount() - 1);
        }
    }
    const bool request = !m_textQuery.isEmpty() && m_textQueryWaiting;
    if (black && automatic &&
        ((m_w.m_call->text() != m_w.sCall && m_w.sCall != QLatin1String("new")) || request)) {
        if (request) {
            m_w.sCall = m_w.tDXCall = m_w.tcall = m_textQuery;
            QString text = m_textQuery;
            m_w.MakeQuery(m_g.Log.logName(), true, text);
            m_textQuery.clear();
            m_textQueryWaiting = false;
            m_w.sCall.clear();
        } else {
            m_w.sCall = m_w.tDXCall = m_w.tcall = m_textQuery;
            m_w.setCallAsTyped(focus);
            QString call = focus;
            m_w.MakeQuery(m_g.Log.logName(), true, call);
        }
    } else if (black && focusPending && automatic) {
        m_w.setCallAsTyped(focus);
        QString call = focus;
        m_w.MakeQuery(m_g.Log.logName(), true, call);
    }
    // A window that opens on no call shows its log, not an empty grid.
    if (!m_openedOnLog) {
        m_openedOnLog = true;
        const QString call = m_w.m_call->text().trimmed();
        if (!m_w.m_grid->model().hasQuery() || IsNoCall(call))
            m_w.m_grid->ShowCurrentLog();
    }
    m_w.m_handOvers->setFocusHandedOver(false);
    m_w.bLoading = false;
    m_w.bSkipStyleChoice = false;
    m_w.m_shownLogName.clear();
    m_w.m_grid->view()->viewport()->update();
    if (!m_w.m_timer->isActive())
        m_w.m_timer->start();
    m_w.ShowCallComments(m_w.m_call->text());
}

} // namespace velorin
