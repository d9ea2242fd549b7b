// The log window takes over a focus call that another window handed over:
// the spot manager and the band spotter, the modem windows, fldigi, the radio
// server and the award windows; or a focus call changed anywhere while the
// window works a call.
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/contacttiming.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

namespace velorin {

void Form23::newDxFocus()
{
    const QString focus = GetFocusCallSign(m_g);
    const bool spot = m_spotHandedOver && m_g.LogUseFocusCall < 2;
    const bool asked = m_focusHandedOver || spot;
    const bool focusChanged = focus != tDXCall;
    // A call changed in the box since its look-up and left there without
    // one is weighed against the focus call as well.
    const bool callLeft = m_call->text() != tcall && focusWidget() != m_call;
    if (!focusChanged && !asked && !m_spotHandedOver && !callLeft)
        return;
    const bool take = asked || (focus.size() > 2 && m_g.LogUseFocusCall == 0 && !IsNoCall(sCall) &&
                                focus != sCall && (startBoxBlack() || !m_g.LogFromRadio));
    const bool pendingInContact = focusChanged && m_g.focus().contactInProgress() &&
                                  !m_g.focus().latest().isEmpty() &&
                                  m_g.focus().latest() != m_call->text();
    if (!take && !pendingInContact) {
        tDXCall = focus;
        return;
    }
    tDXCall = focus;
    m_spotHandedOver = false;
    if (!m_call->text().isEmpty() && m_g.focus().contactInProgress()) {
        const int answer = message(QStringLiteral("DX Focus changed, but QSO already started.\n\n"
                                                  "Use new DX Focus for Advanced Log?"),
                                   QMessageBox::Information, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            m_focusHandedOver = false;
            return;
        }
        m_g.focus().setContactInProgress(false);
        sNow.clear();
        m_stamp = QDateTime();
        m_timing->setStartBoxesToClock();
        ClearEditBoxes();
        SetFocusCallSign(m_g, m_g.focus().latest());
        setBoxText(QStringLiteral("Calltext"), GetFocusCallSign(m_g));
        // The frequency that waited with the call.
        if (m_g.Rig().lParkedFrequency > 0)
            m_s->setFrequencyDirect(m_g.Rig().lParkedFrequency);
    }
    // The start box no longer holds a started contact back: a contact started
    // before its call was emptied takes the new call as an entry of its own.
    if (m_g.LogFromRadio)
        SetEntryColour(m_boxes.value(QStringLiteral("Time_starttext")), EntryBlack);
    m_focusHandedOver = false;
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
    trace(QStringLiteral("AL DX call: ") + m_call->text() + QStringLiteral(" DX name: ") +
          boxText(QStringLiteral("His_Nametext")));
}

} // namespace velorin
