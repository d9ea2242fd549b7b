// The log window takes over a focus call that another window handed over:
// the spot manager and the band spotter, the modem windows, fldigi, the radio
// server and the award windows; or a focus call changed anywhere while the
// window works a call.
#include "main/logwindow/focushandovers.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/contacttiming.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

namespace velorin {

FocusHandOvers::FocusHandOvers(Globals &g, Form23 &window) : m_g(g), m_w(window)
{
    connect(&m_g.focus(), &FocusCallState::handedOver, this,
            [this](const QString &, FocusHandOver from) { handedOver(from); });
    connect(&m_g.focus(), &FocusCallState::workedBeforePicked, this, [this](qint64 id) {
        m_pickedContact = id;
        takeHandOversLater();
    });
}

void FocusHandOvers::workedBeforeHandOff()
{
    // Each value is taken once: the owner empties what the window took.
    const WorkedBeforeStation s = m_g.focus().takeStation();
    const std::pair<const QString *, const char *> handed[] = {
        {&s.name, "His_Nametext"}, {&s.qth, "QTHtext"}, {&s.email, "His_Emailtext"}};
    for (const auto &[value, box] : handed)
        if (!value->isEmpty())
            m_w.setBoxText(QLatin1String(box), *value);
    if (s.yl)
        m_w.setBoxText(QStringLiteral("YLCheck"), QStringLiteral("1"));
}

void FocusHandOvers::handedOver(FocusHandOver from)
{
    (from == FocusHandOver::Window ? m_focusHandedOver : m_spotHandedOver) = true;
    if (from == FocusHandOver::ChosenSpot)
        m_spotChosen = true;
    takeHandOversLater();
}

void FocusHandOvers::takeHandOversLater()
{
    // Posted to the window: the window's own events carry it.
    QMetaObject::invokeMethod(
        &m_w, [this] { takeHandOvers(); }, Qt::QueuedConnection);
}

void FocusHandOvers::takeHandOvers()
{
    // While a message box asks (this window's or another's), the clock takes
    // the call up after it. A spot hold never stops it: the hold pauses the
    // lists, and a call left behind would be logged for the station worked.
    if (m_w.m_unloaded || !m_w.m_timer->isActive() || QApplication::activeModalWidget())
        return;
    takePickedContact();
    newDxFocus();
}

void FocusHandOvers::takePickedContact()
{
    if (m_pickedContact)
        m_w.m_seams->moveGridToContact(*std::exchange(m_pickedContact, std::nullopt));
}

void FocusHandOvers::newDxFocus()
{
    const QString focus = GetFocusCallSign(m_g);
    const bool spot = m_spotHandedOver && m_g.LogUseFocusCall < 2;
    const bool asked = m_focusHandedOver || spot;
    const bool focusChanged = focus != m_w.tDXCall;
    // A call changed in the box since its look-up and left there without
    // one is weighed against the focus call as well.
    const bool callLeft = m_w.m_call->text() != m_w.tcall && m_w.focusWidget() != m_w.m_call;
    if (!focusChanged && !asked && !m_spotHandedOver && !callLeft)
        return;
    const bool take =
        asked || (focus.size() > 2 && m_g.LogUseFocusCall == 0 && !IsNoCall(m_w.sCall) &&
                  focus != m_w.sCall && (m_w.startBoxBlack() || !m_g.LogFromRadio));
    const bool pendingInContact = focusChanged && m_g.focus().contactInProgress() &&
                                  !m_g.focus().latest().isEmpty() &&
                                  m_g.focus().latest() != m_w.m_call->text();
    if (!take && !pendingInContact) {
        m_w.tDXCall = focus;
        m_spotChosen = false;
        return;
    }
    m_w.tDXCall = focus;
    m_spotHandedOver = false;
    const bool chosen = std::exchange(m_spotChosen, false);
    if (!m_w.m_call->text().isEmpty() && m_g.focus().contactInProgress()) {
        const int answer =
            m_w.message(QStringLiteral("DX Focus changed, but QSO already started.\n\n"
                                       "Use new DX Focus for Advanced Log?"),
                        QMessageBox::Information, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            m_focusHandedOver = false;
            return;
        }
        m_g.focus().setContactInProgress(false);
        m_w.sNow.clear();
        m_w.m_stamp = QDateTime();
        m_w.m_timing->setStartBoxesToClock();
        m_w.ClearEditBoxes();
        SetFocusCallSign(m_g, m_g.focus().latest());
        m_w.setBoxText(QStringLiteral("Calltext"), GetFocusCallSign(m_g));
        // The frequency that waited with the call.
        if (m_g.Rig().lParkedFrequency > 0)
            m_w.m_s->setFrequencyDirect(m_g.Rig().lParkedFrequency);
    }
    // The start box no longer holds a started contact back: a contact started
    // before its call was emptied takes the new call as an entry of its own.
    if (m_g.LogFromRadio)
        SetEntryColour(m_w.m_boxes.value(QStringLiteral("Time_starttext")), EntryBlack);
    m_focusHandedOver = false;
    const QString now = GetFocusCallSign(m_g);
    if (now.size() >= 3) {
        m_w.sCall = now;
        m_w.bCallSetByCode = false;
        m_w.setBoxText(QStringLiteral("Calltext"), now);
        m_w.Calltext_Change();
    }
    m_w.tDXCall = GetFocusCallSign(m_g);
    // All contacts listed: the grid is read again and the call looked up;
    // the call's contacts listed: the look-up when the settings ask for it.
    if (m_w.m_logView.allContacts() && !m_g.focus().workedBeforeOpen()) {
        m_w.m_grid->resyncTo(m_w.m_grid->currentId());
        if (m_w.m_call->text().size() >= 3)
            m_w.m_lookup->LogLookup();
    } else if (!m_w.m_logView.allContacts() && m_g.LogLookupAuto) {
        m_w.m_lookup->LookupCall();
    }
    m_w.m_call->setSelection(0, 100);
    if (chosen)
        handKeysToEntry();
    m_w.trace(QStringLiteral("AL DX call: ") + m_w.m_call->text() + QStringLiteral(" DX name: ") +
              m_w.boxText(QStringLiteral("His_Nametext")));
}

void FocusHandOvers::handKeysToEntry()
{
    // The spot manager kept the keyboard for its grid; the operator who took
    // a spot into the entry types its name and logs it next.
    QWidget *host = HostWindowOf(&m_w);
    if (!host || !host->isVisible())
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(host); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    host->raise();
    host->activateWindow();
    m_w.m_call->setFocus(Qt::OtherFocusReason);
}

} // namespace velorin
