// The log window takes over a focus call that another window handed over:
// the spot manager and the band spotter, the modem windows, fldigi, the radio
// server and the award windows; or a focus call changed anywhere while the
// window works a call; or the focus call waiting at its activation.
#include "main/core/dbconnection.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/widgets/sightclock.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/contacttiming.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/windowhelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

namespace velorin {

namespace {

// MainLog holds at least one contact, of any log.
bool LogbookHoldsContacts(const QString &path)
{
    bool any = false;
    ForEachRow(path, QStringLiteral("SELECT 1 FROM MainLog LIMIT 1"), {},
               [&any](const QSqlQuery &) { any = true; });
    return any;
}

} // namespace

void Form23::Form_Activate()
{
    // An activation the window system queued before the close can arrive
    // after it: a closed window takes no focus call and restarts no clock.
    if (m_unloaded)
        return;
    m_activation->setActive(true);
    // Column moving never survives a switch of windows.
    if (m_grid->movingColumns())
        m_grid->popupChosen(QStringLiteral("puMoveColumns"));
    const QString focus = GetFocusCallSign(m_g);
    const bool black = startBoxBlack();
    const bool automatic = m_g.LogFromRadio;
    // Read before the clearing below, which drops a focus call still waiting.
    const bool focusPending = m_handOvers->focusHandedOver();
    // No focus call while the logbook holds contacts (of any log, whatever
    // the grid shows now): the entry stays as it is.
    const bool emptyLogSkip = focus.isEmpty() && LogbookHoldsContacts(m_g.Log.path());
    if (!emptyLogSkip && (black || automatic) &&
        ((focus != sCall && m_g.LogUseFocusCall == 0) || m_call->text().isEmpty())) {
        if (focus != sCall) {
            ClearEditBoxes();
            QString mode;
            SetModeAndRST(QString(), QString(), mode);
        }
        // The focus call replaces the call as typing would: the station
        // boxes of the call before go with it.
        if (focusPending) {
            setCallAsTyped(focus);
            if (m_grid->model().rowCount() > 0)
                m_grid->setCurrentRow(m_grid->model().rowCount() - 1);
        }
    }
    const bool request = m_activation->textQueryAsked();
    bool requestListed = false;
    if (black && automatic &&
        ((m_call->text() != sCall && sCall != QLatin1String("new")) || request)) {
        if (request) {
            requestListed = true;
            sCall = tDXCall = tcall = m_activation->textQuery();
            QString text = m_activation->textQuery();
            MakeQuery(m_g.Log.logName(), true, text);
            m_activation->textQueryListed();
            sCall.clear();
        } else {
            sCall = tDXCall = tcall = m_activation->textQuery();
            setCallAsTyped(focus);
            QString call = focus;
            MakeQuery(m_g.Log.logName(), true, call);
        }
    } else if (black && focusPending && automatic) {
        setCallAsTyped(focus);
        QString call = focus;
        MakeQuery(m_g.Log.logName(), true, call);
    }
    // A window that opens on no call shows its log, not an empty grid; one
    // that opens on an award window's request shows what it asked for.
    if (m_activation->firstShowOfLog() && !requestListed) {
        const QString call = m_call->text().trimmed();
        if (!m_grid->model().hasQuery() || IsNoCall(call))
            m_grid->ShowCurrentLog();
    }
    // The focus call waiting is taken here rather than by the clock: it is
    // the window's call from now on, so coming back does not query it again.
    if (focusPending && m_call->text() == focus)
        sCall = focus;
    m_handOvers->setFocusHandedOver(false);
    bLoading = false;
    m_activatedOnce = true;
    bSkipStyleChoice = false;
    m_shownLogName.clear();
    // The window is there to work with: no wait pointer is left showing.
    RestoreDefaultPointer();
    m_grid->view()->viewport()->update();
    m_clock->start();
    ShowCallComments(m_call->text());
}

void Form23::workedBeforeHandOff()
{
    // Each value is taken once: the owner empties what the window took.
    for (const auto &[box, text] : WorkedBeforeBoxTexts(m_g.focus().takeStation()))
        setBoxText(box, text);
}

void Form23::takeHandOvers()
{
    // While a message box asks (this window's or another's), the clock takes
    // the call up after it. A spot hold never stops it: the hold pauses the
    // lists, and a call left behind would be logged for the station worked.
    if (m_unloaded || !m_clock->started() || QApplication::activeModalWidget())
        return;
    takePickedContact();
    newDxFocus();
}

void Form23::takePickedContact()
{
    if (const std::optional<qint64> id = m_handOvers->takePickedContact())
        m_seams->moveGridToContact(*id);
}

void Form23::newDxFocus()
{
    // The contact being stored keeps its call: the new one is taken up,
    // still handed over, once the save is done.
    if (entryHeldForSave() || m_askingAboutFocus)
        return;
    const QString focus = GetFocusCallSign(m_g);
    const bool spot = m_handOvers->spotHandedOver() && m_g.LogUseFocusCall < 2;
    const bool asked = m_handOvers->focusHandedOver() || spot;
    const bool focusChanged = focus != tDXCall;
    // A call changed in the box since its look-up and left there without
    // one is weighed against the focus call as well.
    const bool callLeft = m_call->text() != tcall && focusWidget() != m_call;
    if (!focusChanged && !asked && !m_handOvers->spotHandedOver() && !callLeft)
        return;
    const bool take = asked || (focus.size() > 2 && m_g.LogUseFocusCall == 0 && !IsNoCall(sCall) &&
                                focus != sCall && (startBoxBlack() || !m_g.LogFromRadio));
    const bool pendingInContact = focusChanged && m_g.focus().contactInProgress() &&
                                  !m_g.focus().latest().isEmpty() &&
                                  m_g.focus().latest() != m_call->text();
    if (!take && !pendingInContact) {
        tDXCall = focus;
        m_handOvers->dropSpotChoice();
        return;
    }
    tDXCall = focus;
    const bool chosen = m_handOvers->takeSpot();
    if (!m_call->text().isEmpty() && m_g.focus().contactInProgress()) {
        int answer = QMessageBox::No;
        {
            const QScopedValueRollback asking(m_askingAboutFocus, true);
            answer = message(QStringLiteral("DX Focus changed, but QSO already started.\n\n"
                                            "Use new DX Focus for Advanced Log?"),
                             QMessageBox::Information, QMessageBox::Yes | QMessageBox::No);
        }
        // The frequency that waited with the call is used once: a later
        // call handed over without one must not tune the radio back to it.
        const qint32 parked = m_g.Rig().lParkedFrequency;
        m_s->dropParkedFrequency();
        if (answer != QMessageBox::Yes) {
            m_handOvers->setFocusHandedOver(false);
            return;
        }
        m_g.focus().setContactInProgress(false);
        sNow.clear();
        m_stamp = QDateTime();
        // The released contact gives the site its status before it back.
        if (m_g.LogFromRadio)
            m_timing->ResetContactTiming();
        else
            m_timing->setStartBoxesToClock();
        ClearEditBoxes();
        SetFocusCallSign(m_g, m_g.focus().latest());
        setBoxText(QStringLiteral("Calltext"), GetFocusCallSign(m_g));
        if (parked > 0)
            m_s->setFrequencyDirect(parked);
    }
    // The start box no longer holds a started contact back: a contact started
    // before its call was emptied takes the new call as an entry of its own.
    if (m_g.LogFromRadio)
        SetEntryColour(m_boxes.value(QStringLiteral("Time_starttext")), EntryBlack);
    m_handOvers->setFocusHandedOver(false);
    const QString now = GetFocusCallSign(m_g);
    if (now.size() >= 3) {
        sCall = now;
        bCallSetByCode = false;
        setBoxText(QStringLiteral("Calltext"), now);
        Calltext_Change();
    }
    tDXCall = GetFocusCallSign(m_g);
    // All contacts listed: the grid is read again and the call looked up;
    // the call's contacts listed: the look-up when the settings ask for it.
    if (m_logView.allContacts() && !m_g.focus().workedBeforeOpen()) {
        m_grid->resyncTo(m_grid->currentId());
        if (m_call->text().size() >= 3)
            m_lookup->LogLookup();
    } else if (!m_logView.allContacts() && m_g.LogLookupAuto) {
        m_lookup->LookupCall();
    }
    m_call->setSelection(0, 100);
    if (chosen)
        handKeysToEntry();
    trace(QStringLiteral("AL DX call: ") + m_call->text() + QStringLiteral(" DX name: ") +
          boxText(QStringLiteral("His_Nametext")));
}

void Form23::handKeysToEntry()
{
    // The spot manager kept the keyboard for its grid; the operator who took
    // a spot into the entry types its name and logs it next.
    QWidget *host = HostWindowOf(this);
    if (!host || !host->isVisible())
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(host); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    host->raise();
    host->activateWindow();
    m_call->setFocus(Qt::OtherFocusReason);
}

} // namespace velorin
