// The log window's log command: the call's checks, the contact stored as a
// new MainLog row, what follows the save, and the timing of a contact.
#include "main/logwindow/logwindow.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/spotretest.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/zipbackup.h"
#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/contactrow.h"
#include "main/logwindow/entitychoice.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/eqslsubmission.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/logwindow/savedcontactposts.h"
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

int Form23::message(const QString &text, int icon, int buttons)
{
    return SpokenMessage(*m_s, this, text, icon, buttons);
}

bool Form23::settingFlag(const char *key) const
{
    return SettingsFlag(m_g.Settings.get(), key);
}

void Form23::trace(const QString &text) const
{
    DebugTrace(text);
}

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

void Form23::AcceptCallEntry()
{
    const QString t = m_call->text();
    if (IsNoCall(t))
        return;
    setBoxText(QStringLiteral("Calltext"), t.toUpper());
    sCall = t.toUpper();
    SetFocusCallSign(m_g, sCall);
    bModeApplied = false;
}

bool Form23::LogContact()
{
    // A contact waits for its look-up: the same Enter again stores nothing.
    if (m_savePending)
        return false;
    if (!ValidateCall())
        return false;
    const bool iwp = m_g.IWPLookupNow;
    m_g.IWPLookupNow = false;
    SetFocusCallSign(m_g, m_call->text());
    bLoggingNow = true;
    return AddEntryToLog([this, iwp](bool stored) {
        if (stored && m_g.LeaveQSOData == 2) {
            bCallSetByCode = true;
            LogNextStation();
            setBoxText(QStringLiteral("Calltext"), QString());
            bCallSetByCode = false;
        }
        bLoggingNow = false;
        if (stored)
            ResetContactTiming();
        m_g.IWPLookupNow = iwp;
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
    setBoxText(QStringLiteral("Calltext"), t.toUpper());
    SetFocusCallSign(m_g, m_call->text());
    // The call being saved, also while a contact is timed and the focus call
    // waits elsewhere.
    sCall = m_call->text();
    FillEntityBoxes(sCall);
    if (m_call->text().isEmpty()) {
        message(QStringLiteral("Please enter valid call"), QMessageBox::Warning);
        focusCallBox();
        return refused();
    }
    const bool lookup = m_g.LogLookupType == 4;
    if (lookup)
        m_g.IWPLookupNow = true;
    return MakeNewQSO(lookup, [this, after = std::move(after)](bool stored) {
        if (stored && m_g.ContestCounter > 0)
            advanceSerial();
        focusCallBox();
        m_panes[0]->setText(QStringLiteral("Log Style: ") + m_g.Log.style());
        if (after)
            after(stored);
    });
}

void Form23::advanceSerial()
{
    if (m_g.ContestCounter == std::numeric_limits<qint32>::max())
        return;
    ++m_g.ContestCounter;
    lSerialApplied = m_g.ContestCounter;
    SetEditField(QStringLiteral("serial_sent"),
                 radio::SerialNumberText(m_g.ContestCounter, m_g.SerialLength));
    serialToRadio();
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
    FillContactRecord(lookup,
                      [self = QPointer<Form23>(this), outcome, started, then = std::move(then)] {
                          if (!self)
                              return;
                          self->setEntryHeld(false);
                          self->m_savePending = false;
                          const bool stored = self->storeNewQSO(started);
                          *outcome = stored;
                          if (then)
                              then(stored);
                      });
    if (!outcome->has_value())
        setEntryHeld(true);
    return outcome->value_or(false);
}

bool Form23::storeNewQSO(const QDateTime &started)
{
    if (!SaveEditFields())
        return false;
    // Every contact, every 10th or every 100th since the last offer; the
    // offer sets the count back to 0.
    if (CountContactForBackup(m_g.BackupCounter, m_g.BackupAutoType))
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

void Form23::ResolveAmbiguousEntity(const QString &call)
{
    if (!m_s->pellum())
        return;
    const EntityResolution r = ResolveEntityChoice(
        *m_s->pellum(), call, m_g.BandPlanDb,
        [this, &call](const QList<EntityCandidate> &c) { return m_s->chooseEntity(call, c); });
    if (!r.chosen)
        return;
    SetEditField(QStringLiteral("Continent"), r.chosen->continent);
    setBoxText(QStringLiteral("DXCCtext"), QString());
    SetEditField(QStringLiteral("dxcc"), QString::number(r.chosen->dxcc));
    setBoxText(QStringLiteral("Countrytext"), QString());
    SetEditField(QStringLiteral("country"),
                 EntityCountryText(r.chosen->country, settingFlag("logAllCaps")));
}

QDateTime Form23::entryNow() const
{
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    if (!m_g.UseLocalTime)
        return utc;
    QDateTime local = utc.addSecs(qint64(m_g.UtcOffsetHours * 3600));
    local.setTimeSpec(Qt::UTC);
    return local;
}

QString Form23::entryDateText(const QDate &d) const
{
    if (d == m_dateTextDay && m_g.DateFormat == m_dateTextStyle)
        return m_dateText;
    // The operator's date style; a style without text reads back as ISO.
    const QString t = FormatDateByStyle(d, m_g.DateFormat, QLocale::c());
    m_dateTextDay = d;
    m_dateTextStyle = m_g.DateFormat;
    m_dateText = t.isEmpty() ? d.toString(Qt::ISODate) : t;
    return m_dateText;
}

EntrySnapshot Form23::snapshot() const
{
    EntrySnapshot s;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        s.insert(it.key(), boxText(it.key()));
    return s;
}

bool Form23::SaveEditFields()
{
    radio::RigDesk desk(m_g);
    bLogChanged = true;
    const QString call = m_call->text();
    if (IsNoCall(call)) {
        message(QStringLiteral("Invalid call sign found."), QMessageBox::Warning);
        return false;
    }
    if (const QString problem = CallProblem(call); !problem.isEmpty()) {
        message(problem, QMessageBox::Warning);
        focusCallBox();
        return false;
    }
    ResolveAmbiguousEntity(call);

    // Frequency, band and mode from the receive box when no radio reports.
    const bool radio = m_g.Rig().sRigModel != QLatin1String("none") &&
                       !m_g.Rig().sRigModel.isEmpty() && m_g.Rig().lFrequency != 0 &&
                       m_g.LogFromRadio;
    if (!radio) {
        if (const std::optional<QString> box = normaliseTypedFrequencies()) {
            message(QStringLiteral("The contact with %1 was not stored.\n\nThe frequency %2 lies "
                                   "in no amateur band. Type it in megahertz (14.025) or "
                                   "kilohertz (14025.00).")
                        .arg(call, boxText(*box)),
                    QMessageBox::Warning);
            if (QWidget *w = m_boxes.value(*box))
                w->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    if (!radio && LeadingNumber(boxText(QStringLiteral("Rx_Frequencytext"))) > 0) {
        if (const auto f = ReadFrequencyBox(boxText(QStringLiteral("Rx_Frequencytext")))) {
            if (m_g.LogFromRadio) {
                desk.tune(*f);
                desk.frequencyKnown(*f);
            } else if (m_mode->currentText() == QLatin1String("UNK")) {
                BandPlanIndex plan;
                DbConnection conn(m_g.BandPlanDb);
                if (conn.isOpen())
                    plan.load(conn.db());
                setBoxText(QStringLiteral("Modetext"), plan.lookup(*f));
            }
            if (bSatMode)
                setBand(QStringLiteral("SAT"), true);
            else if (*f > 0 && !m_bandTyped)
                setBand(GetBandFromFrequency(m_g, *f), !m_g.LogFromRadio);
        }
    }
    const QString band = boxText(QStringLiteral("Bandtext"));
    if (LeadingNumber(boxText(QStringLiteral("Tx_Frequencytext"))) > 0 &&
        (band.isEmpty() || band == QLatin1String("UNK")))
        if (const auto f = ReadFrequencyBox(boxText(QStringLiteral("Tx_Frequencytext"))))
            setBoxText(QStringLiteral("Bandtext"), GetBandFromFrequency(m_g, *f));

    RowSettings rs;
    rs.logName = m_g.Log.logName();
    rs.allCaps = settingFlag("logAllCaps");
    rs.useLocalTime = m_g.UseLocalTime;
    rs.utcOffsetHours = m_g.UtcOffsetHours;
    rs.automaticEntry = m_g.LogFromRadio;
    rs.satMode = bSatMode;
    rs.stamp = m_stamp;
    rs.nowUtc = QDateTime::currentDateTimeUtc();
    const QString bandPlan = m_g.BandPlanDb;
    rs.convertMode = [bandPlan](const QString &m) { return ConvertModeToLog(bandPlan, m); };
    rs.stationCall = m_g.MyCall;
    const RowBuild built = BuildContactRow(snapshot(), rs);
    const QString notStored = QStringLiteral("The contact with %1 was not stored.\n\n").arg(call);
    if (!built.ok()) {
        message(notStored + built.message, QMessageBox::Warning);
        if (QWidget *w = m_boxes.value(built.badBox))
            w->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const InsertResult stored = InsertContact(m_g.Log.path(), built.row);
    if (!stored.ok()) {
        trace(QStringLiteral("AL SEF err: ") + stored.error);
        QString text = notStored + stored.error;
        if (const EntryBoxDef *d =
                stored.column.isEmpty() ? nullptr : EntryBoxForColumn(stored.column))
            text += QStringLiteral("\n\nBox: ") + d->box;
        message(text, QMessageBox::Warning);
        return false;
    }
    m_lastSavedId = stored.id;
    m_g.Log.markChanged();
    sNow.clear();
    m_stamp = QDateTime();
    if (m_g.LogFromRadio) {
        setBoxText(QStringLiteral("Time_starttext"), QString());
        setBoxText(QStringLiteral("Date_Starttext"), QString());
    }
    AfterSave(stored.id);
    return true;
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

void Form23::SubmitEQSLRecord(qint64 id, bool askedFor)
{
    m_eqsl->submit(id, askedFor);
}

void Form23::PellumControl1_eQSLStatus(const QString &status)
{
    m_eqsl->statusAnswered(status);
}

void Form23::PellumControl1_WebStatus(const QString &status)
{
    if (m_g.IgnoreInternetErrors)
        return;
    const bool failed = status.contains(QLatin1String("error"), Qt::CaseInsensitive);
    m_s->internet().setOffline(failed);
    // Back online only the picture changes: the main tick words the pane.
    emit netPaneChanged(failed ? 402 : 404, failed ? QStringLiteral("Net Waiting...") : QString());
}

void Form23::InternetCheckAnswered(bool connected)
{
    if (connected)
        return;
    m_s->internet().setOffline(true);
    if (m_s->pellum())
        m_s->pellum()->SetWebConnectionStatus(false);
    emit netPaneChanged(402, QString());
}

void Form23::LogNextStation()
{
    ClearEditBoxes();
    // The next contact starts with the mode's reports and the style's
    // defaults, as a new window does (the call box still holds the old call:
    // no default takes its place).
    SetDefaultRSTs(boxText(QStringLiteral("His_RSTtext")), boxText(QStringLiteral("My_RSTtext")),
                   m_mode->currentText());
    FillEditDefaults();
    setBoxText(QStringLiteral("Calltext"), QString());
    if (EntryColour(m_boxes.value(QStringLiteral("Time_starttext"))) == EntryRed) {
        sNow.clear();
        m_stamp = QDateTime();
        setStartBoxesToClock();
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

// --- Contact timing -------------------------------------------------------

void Form23::setStartBoxesToClock()
{
    const QDateTime now = entryNow();
    setBoxText(QStringLiteral("Time_starttext"), now.toString(QStringLiteral("HHmm")));
    setBoxText(QStringLiteral("Date_Starttext"), entryDateText(now.date()));
    for (const char *b : {"Time_starttext", "Date_Starttext"})
        SetEntryColour(m_boxes.value(QLatin1String(b)), EntryBlack);
    SetEntryColour(m_labels.value(QStringLiteral("Time_starttext")), EntryBlack);
    SetEntryColour(m_labels.value(QStringLiteral("Date_Starttext")), EntryBlack);
}

void Form23::StartContactTiming()
{
    if (!m_g.LogFromRadio)
        return;
    QDateTime s = entryNow();
    s.setTime(QTime(s.time().hour(), s.time().minute()));
    if (!m_g.ContactInProgress) {
        setBoxText(QStringLiteral("Time_starttext"), s.toString(QStringLiteral("HHmm")));
        setBoxText(QStringLiteral("Date_Starttext"), entryDateText(s.date()));
    }
    m_g.ContactInProgress = true;
    const int grey = EntryGrey;
    SetEntryColour(m_boxes.value(QStringLiteral("Time_starttext")), grey);
    SetEntryColour(m_boxes.value(QStringLiteral("Date_Starttext")), grey);
    SetEntryColour(m_labels.value(QStringLiteral("Time_starttext")), grey);
    SetEntryColour(m_labels.value(QStringLiteral("Date_Starttext")), grey);
    setBoxText(QStringLiteral("Time_Endtext"), boxText(QStringLiteral("Time_starttext")));
    setBoxText(QStringLiteral("Date_Endtext"), boxText(QStringLiteral("Date_Starttext")));
    m_stamp = s;
    sNow = entryDateText(s.date()) + QLatin1Char(' ') + s.toString(QStringLiteral("HH:mm:ss"));
    // The site shows the contact; the status before it comes back after.
    m_liveStatusBefore = m_s->internet().liveStatus();
    m_s->internet().setLiveStatus(4);
    m_s->sendFlash();
}

void Form23::HoldStartForLinkedContact()
{
    QDateTime s = entryNow();
    s.setTime(QTime(s.time().hour(), s.time().minute()));
    setBoxText(QStringLiteral("Time_starttext"), s.toString(QStringLiteral("HHmm")));
    m_stamp = s;
    sNow = entryDateText(s.date()) + QLatin1Char(' ') + s.toString(QStringLiteral("HH:mm:ss"));
}

QString Form23::TakeHeldStart()
{
    if (sNow.isEmpty())
        return {};
    sNow.clear();
    m_stamp = QDateTime();
    return boxText(QStringLiteral("Time_starttext"));
}

void Form23::ResetContactTiming()
{
    if (!m_g.LogFromRadio)
        return;
    sNow.clear();
    m_stamp = QDateTime();
    setStartBoxesToClock();
    m_s->internet().setLiveStatus(m_liveStatusBefore == 4 ? 0 : m_liveStatusBefore);
    m_g.ContactInProgress = false;
    m_s->sendFlash();
}

} // namespace velorin
