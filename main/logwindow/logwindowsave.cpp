#include "main/logwindow/logwindow.h"

#include "main/core/focuscall.h"
#include "main/core/spotretest.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/busypointer.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/savedcontactposts.h"
#include "main/radio/radiorules.h"
#include "main/spots/sendspot.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <utility>

// The log command: the call's checks, the entry stored as a new contact,
// what follows the save, and the next station.

namespace velorin {

bool Form23::ValidateCall()
{
    const QString t = m_call->text();
    if (IsNoCall(t)) {
        message(QStringLiteral("Please enter valid call."), QMessageBox::Warning);
        focusCallBox();
        return false;
    }
    sCall = t.toUpper();
    AcceptCallEntry();
    setBoxText(QStringLiteral("Calltext"), sCall);
    SetFocusCallSign(m_g, sCall);
    return true;
}

void Form23::RefuseCall()
{
    message(QStringLiteral("Please enter valid call."), QMessageBox::Warning);
    focusCallBox();
}

bool Form23::LogContact()
{
    // A contact waits for its look-up: the same Enter again stores nothing.
    if (m_savePending)
        return false;
    if (!ValidateCall())
        return false;
    // A call too short to log is taken as the focus and said, on every road
    // that logs (the Enter key says it before it gets here).
    if (m_call->text().trimmed().size() < 3) {
        RefuseCall();
        return false;
    }
    const bool iwp = m_g.focus().webPageFollows();
    m_g.focus().setWebPageFollows(false);
    SetFocusCallSign(m_g, m_call->text());
    return AddEntryToLog([this, iwp](bool stored) {
        const bool clear = stored && m_g.LeaveQSOData == 2;
        if (clear) {
            // A call handed over while the contact was stored is the next
            // station's: the clear does not drop it.
            const bool handedOver = m_handOvers->focusHandedOver();
            bCallSetByCode = true;
            LogNextStation();
            setBoxText(QStringLiteral("Calltext"), QString());
            bCallSetByCode = false;
            m_handOvers->setFocusHandedOver(handedOver);
        }
        if (stored)
            m_timing->ResetContactTiming();
        // The timed contact held the style's defaults back from the cleared entry.
        if (clear)
            m_lookup->FillEditDefaults();
        m_g.focus().setWebPageFollows(iwp);
        m_grid->ReturnToAllContacts();
    });
}

bool Form23::AddEntryToLog(std::function<void(bool stored)> after)
{
    const auto refused = [&after] {
        if (after)
            after(false);
        return false;
    };
    if (m_savePending)
        return false;
    const QString t = m_call->text();
    if (IsNoCall(t)) {
        message(QStringLiteral("Invalid call sign found."), QMessageBox::Warning);
        return refused();
    }
    {
        const BusyPointer busy;
        setBoxText(QStringLiteral("Calltext"), t.toUpper());
        SetFocusCallSign(m_g, m_call->text());
        // The call being saved, also while a contact is timed and the focus
        // call waits elsewhere.
        sCall = m_call->text();
        m_lookup->FillEntityBoxes(sCall);
    }
    if (m_call->text().isEmpty()) {
        message(QStringLiteral("Please enter valid call"), QMessageBox::NoIcon);
        focusCallBox();
        return refused();
    }
    // The save holds the window; a look-up that waits for the web holds
    // the entry boxes instead and leaves the pointer free.
    const BusyPointer busy;
    const bool lookup = m_g.LogLookupType == 4;
    if (lookup)
        m_g.focus().setWebPageFollows(true);
    return MakeNewQSO(lookup, [this, after = std::move(after)](bool stored) {
        // A counter at its largest cannot go up: while tracing, that ends
        // the step's procedure (the caller goes on); otherwise the next
        // step runs.
        if (stored && m_g.contestSerial().value() > 0 && !advanceSerial() && m_g.Devel) {
            DebugTrace(QStringLiteral("AL AETL err: Overflow"));
            if (after)
                after(stored);
            return;
        }
        // A refused save left the focus in the box to correct.
        if (stored || m_save->refusedBox().isEmpty())
            focusCallBox();
        m_panes[0]->setText(QStringLiteral("Log Style: ") + m_g.Log.style());
        if (after)
            after(stored);
    });
}

bool Form23::advanceSerial()
{
    if (!m_g.contestSerial().advance())
        return false;
    lSerialApplied = m_g.contestSerial().value();
    SetEditField(QStringLiteral("serial_sent"),
                 radio::SerialNumberText(m_g.contestSerial().value(), m_g.SerialLength));
    m_rigReports->serialToRadio();
    return true;
}

bool Form23::MakeNewQSO(bool lookup, std::function<void(bool stored)> then)
{
    const QDateTime started = QDateTime::currentDateTimeUtc();
    const QString t = m_call->text();
    if (IsNoCall(t)) {
        message(QStringLiteral("Invalid call sign found."), QMessageBox::Warning);
        if (then)
            then(false);
        return false;
    }
    // The look-up on logging may wait for the web: the entry is held (no
    // second save, no other call typed in) until the answer has been filled
    // in and the contact stored.
    auto outcome = std::make_shared<std::optional<bool>>();
    m_savePending = true;
    m_pendingStore = [this, outcome, started, then = std::move(then)] {
        setEntryHeld(false);
        m_savePending = false;
        const bool stored = storeNewQSO(started);
        *outcome = stored;
        if (then)
            then(stored);
        m_rigReports->holdReports(false);
        if (std::exchange(m_nextStationAfterSave, false))
            StartNextStation();
    };
    m_rigReports->holdReports(true);
    m_lookup->FillContactRecord(lookup, [self = QPointer<Form23>(this)] {
        if (self)
            self->finishPendingStore();
    });
    if (!outcome->has_value())
        setEntryHeld(true);
    return outcome->value_or(false);
}

void Form23::finishPendingStore()
{
    // Taken out first: the store may run the event loop (the entity choice).
    if (const std::function<void()> store = std::exchange(m_pendingStore, nullptr))
        store();
}

bool Form23::storeNewQSO(const QDateTime &started)
{
    // Also when the look-up's answer came later, from the event loop.
    const BusyPointer busy;
    bLogChanged = true;
    std::optional<qint64> id;
    {
        // The entity choice and the refusals ask while the clock ticks: a
        // call handed over meanwhile waits for the save.
        const QScopedValueRollback storing(m_storing, true);
        id = m_save->SaveEditFields();
    }
    if (!id)
        return false;
    m_lastSavedId = *id;
    m_g.Log.markChanged();
    setStartStamp(QDateTime());
    if (m_g.LogFromRadio) {
        setBoxText(QStringLiteral("Time_starttext"), QString());
        setBoxText(QStringLiteral("Date_Starttext"), QString());
    }
    AfterSave(*id);
    // A count at its largest cannot go up: while tracing, that ends the
    // procedure, the contact stored.
    if (!m_g.Backups.canCount() && m_g.Devel) {
        DebugTrace(QStringLiteral("AL MNQ err: Overflow"));
        return true;
    }
    // Every contact, every 10th or every 100th since the last offer; the
    // offer sets the count back to 0.
    if (m_g.Backups.countContact(m_g.BackupAutoType))
        m_s->offerBackup();
    m_seams->callTree();
    trace(QStringLiteral("Makenewqso: %1")
              .arg(started.msecsTo(QDateTime::currentDateTimeUtc()) / 1000.0));
    return true;
}

void Form23::setEntryHeld(bool held)
{
    if (held) {
        for (QWidget *box : std::as_const(m_boxes))
            if (box->isEnabled()) {
                m_heldBoxes << box;
                box->setEnabled(false);
            }
        return;
    }
    for (const QPointer<QWidget> &box : std::as_const(m_heldBoxes))
        if (box)
            box->setEnabled(true);
    m_heldBoxes.clear();
}

void Form23::AfterSave(qint64 id)
{
    // A saved contact ends the selected-contacts view.
    if (m_grid->selectedViewActive())
        m_grid->EndShowSelected();
    sCall = m_call->text();
    m_seams->makeQuery(m_g.Log.logName(), true, sCall);
    // Own local spot.
    const QString addSpot = m_g.LogAddLocalSpot;
    if (addSpot.startsWith(QLatin1Char('Y'))) {
        qint32 f100 = 0;
        bool take = true;
        if (!m_g.LogFromRadio) {
            const auto rx = ReadFrequencyBox(boxText(QStringLiteral("Rx_Frequencytext")));
            f100 = rx.value_or(0) / 10;
            take = f100 != 0;
        }
        // The local spots table alone, whatever the destinations are otherwise.
        m_s->sendSpot(take, f100, spots::ToLocalList);
    }
    focusCallBox();
    m_s->refreshLatestContacts();
    if (m_g.TwitterEnable)
        m_posts->postSocial(id, m_call->text());
    m_g.Log.markChanged();
    m_g.Log.tellLogbookChanged();
    m_posts->postNetLog(id);
    const bool eqsl = settingFlag("eQSLSendWhenLogged");
    if (eqsl)
        SubmitEQSLRecord(id, false);
    velorin::ResetSpotTested(m_g, m_g.SpotListDb, sCall);
    bLogChanged = true;
    m_grid->historyChanged();
    m_seams->callTree();
    emit contactSaved(id);
}

void Form23::StartNextStation()
{
    // The entry of a contact that waits for its look-up is the contact's
    // until it is stored: the next station comes after it.
    if (m_savePending) {
        m_nextStationAfterSave = true;
        return;
    }
    LogNextStation();
    m_timing->ResetContactTiming();
    // The started contact held the style's defaults back; the entry it
    // leaves is a fresh one.
    m_lookup->FillEditDefaults();
}

void Form23::LogNextStation()
{
    // The next contact starts as a new window does (the call box still holds
    // the old call: no default takes its place).
    ClearToFreshEntry();
    setBoxText(QStringLiteral("Calltext"), QString());
    if (EntryColour(m_boxes.value(QStringLiteral("Time_starttext"))) == EntryRed) {
        setStartStamp(QDateTime());
        m_timing->setStartBoxesToClock();
    }
    sCall.clear();
    // The grid leaves the last call's contacts: the newest contact of the
    // all-contacts view, or the query for the empty call.
    m_grid->ShowNextStation();
    if (m_g.LogFromRadio) {
        focusCallBox();
    } else if (!m_arrangement.tabOrder.isEmpty()) {
        // Manual entry types the times first: the first box of the tab order.
        const QString first = m_arrangement.tabOrder.first();
        QWidget *box = m_boxes.value(first);
        if (box && first.contains(QLatin1String("text")) && box->isVisibleTo(this))
            box->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace velorin
