#include "main/logwindow/contactsave.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/spotretest.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/programmessage.h"
#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/contactrow.h"
#include "main/logwindow/contacttiming.h"
#include "main/logwindow/entitychoice.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/eqslsubmission.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/logwindow/rigreports.h"
#include "main/logwindow/savedcontactposts.h"
#include "main/logwindow/typedfrequencies.h"
#include "main/radio/radiorules.h"
#include "main/radio/rigdesk.h"
#include "main/spots/sendspot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlQuery>
#include <cmath>

namespace velorin {

ContactSave::ContactSave(Globals &g, Form23 &window, CallLookup &lookup, ContactTiming &timing)
    : m_g(g), m_w(window), m_lookup(lookup), m_timing(timing),
      m_posts(std::make_unique<SavedContactPosts>(g, window.services()))
{}

ContactSave::~ContactSave() = default;

bool ContactSave::ValidateCall()
{
    const QString t = m_w.m_call->text();
    if (IsNoCall(t)) {
        m_w.message(QStringLiteral("Please enter valid call."), QMessageBox::Warning);
        m_w.focusCallBox();
        return false;
    }
    m_w.sCall = t.toUpper();
    m_w.AcceptCallEntry();
    m_w.setBoxText(QStringLiteral("Calltext"), m_w.sCall);
    SetFocusCallSign(m_g, m_w.sCall);
    return true;
}

bool ContactSave::LogContact()
{
    // A contact waits for its look-up: the same Enter again stores nothing.
    if (m_savePending)
        return false;
    if (!ValidateCall())
        return false;
    const bool iwp = m_g.focus().webPageFollows();
    m_g.focus().setWebPageFollows(false);
    SetFocusCallSign(m_g, m_w.m_call->text());
    return AddEntryToLog([this, iwp](bool stored) {
        if (stored && m_g.LeaveQSOData == 2) {
            m_w.bCallSetByCode = true;
            LogNextStation();
            m_w.setBoxText(QStringLiteral("Calltext"), QString());
            m_w.bCallSetByCode = false;
        }
        if (stored)
            m_timing.ResetContactTiming();
        m_g.focus().setWebPageFollows(iwp);
        m_w.m_grid->ReturnToAllContacts();
    });
}

bool ContactSave::AddEntryToLog(std::function<void(bool stored)> after)
{
    const auto refused = [&after] {
        if (after)
            after(false);
        return false;
    };
    if (m_savePending)
        return false;
    const QString t = m_w.m_call->text();
    if (IsNoCall(t)) {
        m_w.message(QStringLiteral("Invalid call sign found."), QMessageBox::Warning);
        return refused();
    }
    {
        const BusyPointer busy;
        m_w.setBoxText(QStringLiteral("Calltext"), t.toUpper());
        SetFocusCallSign(m_g, m_w.m_call->text());
        // The call being saved, also while a contact is timed and the focus
        // call waits elsewhere.
        m_w.sCall = m_w.m_call->text();
        m_lookup.FillEntityBoxes(m_w.sCall);
    }
    if (m_w.m_call->text().isEmpty()) {
        m_w.message(QStringLiteral("Please enter valid call"), QMessageBox::Warning);
        m_w.focusCallBox();
        return refused();
    }
    // The save holds the window; a look-up that waits for the web holds
    // the entry boxes instead and leaves the pointer free.
    const BusyPointer busy;
    const bool lookup = m_g.LogLookupType == 4;
    if (lookup)
        m_g.focus().setWebPageFollows(true);
    return MakeNewQSO(lookup, [this, after = std::move(after)](bool stored) {
        if (stored && m_g.contestSerial().value() > 0)
            advanceSerial();
        m_w.focusCallBox();
        m_w.m_panes[0]->setText(QStringLiteral("Log Style: ") + m_g.Log.style());
        if (after)
            after(stored);
    });
}

void ContactSave::advanceSerial()
{
    if (!m_g.contestSerial().advance())
        return;
    m_w.lSerialApplied = m_g.contestSerial().value();
    m_w.SetEditField(QStringLiteral("serial_sent"),
                     radio::SerialNumberText(m_g.contestSerial().value(), m_g.SerialLength));
    m_w.m_rigReports->serialToRadio();
}

bool ContactSave::MakeNewQSO(bool lookup, std::function<void(bool stored)> then)
{
    const QDateTime started = QDateTime::currentDateTimeUtc();
    const QString t = m_w.m_call->text();
    if (IsNoCall(t)) {
        m_w.message(QStringLiteral("Invalid call sign found."), QMessageBox::Warning);
        if (then)
            then(false);
        return false;
    }
    // The look-up on logging may wait for the web: the entry is held (no
    // second save, no other call typed in) until the answer has been filled
    // in and the contact stored.
    auto outcome = std::make_shared<std::optional<bool>>();
    m_savePending = true;
    m_lookup.FillContactRecord(
        lookup, [this, self = QPointer<Form23>(&m_w), outcome, started, then = std::move(then)] {
            if (!self)
                return;
            setEntryHeld(false);
            m_savePending = false;
            const bool stored = storeNewQSO(started);
            *outcome = stored;
            if (then)
                then(stored);
        });
    if (!outcome->has_value())
        setEntryHeld(true);
    return outcome->value_or(false);
}

bool ContactSave::storeNewQSO(const QDateTime &started)
{
    // Also when the look-up's answer came later, from the event loop.
    const BusyPointer busy;
    if (!SaveEditFields())
        return false;
    // Every contact, every 10th or every 100th since the last offer; the
    // offer sets the count back to 0.
    if (m_g.Backups.countContact(m_g.BackupAutoType))
        m_w.m_s->offerBackup();
    m_w.m_seams->callTree();
    m_w.trace(QStringLiteral("Makenewqso: %1")
                  .arg(started.msecsTo(QDateTime::currentDateTimeUtc()) / 1000.0));
    return true;
}

void ContactSave::setEntryHeld(bool held)
{
    if (held) {
        for (QWidget *box : std::as_const(m_w.m_boxes))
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

void ContactSave::ResolveAmbiguousEntity(const QString &call)
{
    if (!m_w.m_s->pellum())
        return;
    const EntityResolution r = ResolveEntityChoice(
        *m_w.m_s->pellum(), call, m_g.BandPlanDb,
        [this, &call](const QList<EntityCandidate> &c) { return m_w.m_s->chooseEntity(call, c); });
    if (!r.chosen)
        return;
    m_w.SetEditField(QStringLiteral("Continent"), r.chosen->continent);
    m_w.setBoxText(QStringLiteral("DXCCtext"), QString());
    m_w.SetEditField(QStringLiteral("dxcc"), QString::number(r.chosen->dxcc));
    m_w.setBoxText(QStringLiteral("Countrytext"), QString());
    m_w.SetEditField(QStringLiteral("country"),
                     EntityCountryText(r.chosen->country, m_w.settingFlag("logAllCaps")));
}

bool ContactSave::SaveEditFields()
{
    radio::RigDesk desk(m_g);
    m_w.bLogChanged = true;
    const QString call = m_w.m_call->text();
    if (IsNoCall(call)) {
        m_w.message(QStringLiteral("Invalid call sign found."), QMessageBox::Warning);
        return false;
    }
    if (const QString problem = CallProblem(call); !problem.isEmpty()) {
        m_w.message(problem, QMessageBox::Warning);
        m_w.focusCallBox();
        return false;
    }
    ResolveAmbiguousEntity(call);

    // Frequency, band and mode from the receive box when no radio reports.
    const bool radio = m_g.Rig().sRigModel != QLatin1String("none") &&
                       !m_g.Rig().sRigModel.isEmpty() && m_g.Rig().lFrequency != 0 &&
                       m_g.LogFromRadio;
    if (!radio) {
        if (const std::optional<QString> box = m_w.m_typed->normalise()) {
            m_w.message(
                QStringLiteral("The contact with %1 was not stored.\n\nThe frequency %2 lies "
                               "in no amateur band. Type it in megahertz (14.025) or "
                               "kilohertz (14025.00).")
                    .arg(call, m_w.boxText(*box)),
                QMessageBox::Warning);
            if (QWidget *w = m_w.m_boxes.value(*box))
                w->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    if (!radio && LeadingNumber(m_w.boxText(QStringLiteral("Rx_Frequencytext"))) > 0) {
        if (const auto f = ReadFrequencyBox(m_w.boxText(QStringLiteral("Rx_Frequencytext")))) {
            if (m_g.LogFromRadio) {
                desk.tune(*f);
                desk.frequencyKnown(*f);
            } else if (m_w.m_mode->currentText() == QLatin1String("UNK")) {
                BandPlanIndex plan;
                DbConnection conn(m_g.BandPlanDb);
                if (conn.isOpen())
                    plan.load(conn.db());
                m_w.setBoxText(QStringLiteral("Modetext"), plan.lookup(*f));
            }
            if (m_w.bSatMode)
                m_w.setBand(QStringLiteral("SAT"), true);
            else if (*f > 0 && !m_w.m_bandTyped)
                m_w.setBand(GetBandFromFrequency(m_g, *f), !m_g.LogFromRadio);
        }
    }
    const QString band = m_w.boxText(QStringLiteral("Bandtext"));
    if (LeadingNumber(m_w.boxText(QStringLiteral("Tx_Frequencytext"))) > 0 &&
        (band.isEmpty() || band == QLatin1String("UNK")))
        if (const auto f = ReadFrequencyBox(m_w.boxText(QStringLiteral("Tx_Frequencytext"))))
            m_w.setBoxText(QStringLiteral("Bandtext"), GetBandFromFrequency(m_g, *f));

    RowSettings rs;
    rs.logName = m_g.Log.logName();
    rs.allCaps = m_w.settingFlag("logAllCaps");
    rs.useLocalTime = m_g.UseLocalTime;
    rs.utcOffsetHours = m_g.TimeZone.utcOffsetHours();
    rs.automaticEntry = m_g.LogFromRadio;
    rs.satMode = m_w.bSatMode;
    rs.stamp = m_w.m_stamp;
    rs.nowUtc = QDateTime::currentDateTimeUtc();
    const QString bandPlan = m_g.BandPlanDb;
    rs.convertMode = [bandPlan](const QString &m) { return ConvertModeToLog(bandPlan, m); };
    rs.stationCall = m_g.MyCall;
    const RowBuild built = BuildContactRow(m_w.snapshot(), rs);
    const QString notStored = QStringLiteral("The contact with %1 was not stored.\n\n").arg(call);
    if (!built.ok()) {
        m_w.message(notStored + built.message, QMessageBox::Warning);
        if (QWidget *w = m_w.m_boxes.value(built.badBox))
            w->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const InsertResult stored = InsertContact(m_g.Log.path(), built.row);
    if (!stored.ok()) {
        m_w.trace(QStringLiteral("AL SEF err: ") + stored.error);
        QString text = notStored + stored.error;
        if (const EntryBoxDef *d =
                stored.column.isEmpty() ? nullptr : EntryBoxForColumn(stored.column))
            text += QStringLiteral("\n\nBox: ") + d->box;
        m_w.message(text, QMessageBox::Warning);
        return false;
    }
    m_lastSavedId = stored.id;
    m_g.Log.markChanged();
    m_w.sNow.clear();
    m_w.m_stamp = QDateTime();
    if (m_g.LogFromRadio) {
        m_w.setBoxText(QStringLiteral("Time_starttext"), QString());
        m_w.setBoxText(QStringLiteral("Date_Starttext"), QString());
    }
    AfterSave(stored.id);
    return true;
}

void ContactSave::AfterSave(qint64 id)
{
    // A saved contact ends the selected-contacts view.
    if (m_w.m_grid->selectedViewActive())
        m_w.m_grid->EndShowSelected();
    m_w.sCall = m_w.m_call->text();
    m_w.m_seams->makeQuery(m_g.Log.logName(), true, m_w.sCall);
    // Own local spot.
    const QString addSpot = m_g.LogAddLocalSpot;
    if (addSpot.startsWith(QLatin1Char('Y'))) {
        qint32 f100 = 0;
        bool take = true;
        if (!m_g.LogFromRadio) {
            const auto rx = ReadFrequencyBox(m_w.boxText(QStringLiteral("Rx_Frequencytext")));
            f100 = rx.value_or(0) / 10;
            take = f100 != 0;
        }
        // The local spots table alone, whatever the destinations are otherwise.
        m_w.m_s->sendSpot(take, f100, spots::ToLocalList);
    }
    m_w.focusCallBox();
    m_w.m_s->refreshLatestContacts();
    if (m_g.TwitterEnable)
        m_posts->postSocial(id, m_w.m_call->text());
    m_g.Log.markChanged();
    m_g.Log.tellLogbookChanged();
    m_posts->postNetLog(id);
    const bool eqsl = m_w.settingFlag("eQSLSendWhenLogged");
    if (eqsl)
        m_w.SubmitEQSLRecord(id, false);
    velorin::ResetSpotTested(m_g, m_g.SpotListDb, m_w.sCall);
    m_w.bLogChanged = true;
    m_w.m_grid->historyChanged();
    m_w.m_seams->callTree();
    emit m_w.contactSaved(id);
}

void ContactSave::LogNextStation()
{
    // The next contact starts as a new window does (the call box still holds
    // the old call: no default takes its place).
    m_w.ClearToFreshEntry();
    m_w.setBoxText(QStringLiteral("Calltext"), QString());
    if (EntryColour(m_w.m_boxes.value(QStringLiteral("Time_starttext"))) == EntryRed) {
        m_w.sNow.clear();
        m_w.m_stamp = QDateTime();
        m_timing.setStartBoxesToClock();
    }
    m_w.sCall.clear();
    // The grid leaves the last call's contacts: the newest contact of the
    // all-contacts view, or the query for the empty call.
    m_w.m_grid->ShowNextStation();
    if (m_g.LogFromRadio) {
        m_w.focusCallBox();
    } else if (!m_w.m_arrangement.tabOrder.isEmpty()) {
        // Manual entry types the times first: the first box of the tab order.
        const QString first = m_w.m_arrangement.tabOrder.first();
        QWidget *box = m_w.m_boxes.value(first);
        if (box && first.contains(QLatin1String("text")) && box->isVisibleTo(&m_w))
            box->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace velorin
