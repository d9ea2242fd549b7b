// The log window's look-ups of the typed call: the entity, zones and
// callbook boxes, the style's defaults and the call's comments.
#include "main/logwindow/logwindow.h"

#include "calldata/entity/geometry.h"
#include "calldata/lookup/pellumcontrol.h"
#include "main/core/conversions.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/tracelog.h"
#include "main/core/zipbackup.h"
#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/callcomments.h"
#include "main/logwindow/contactrow.h"
#include "main/logwindow/entitychoice.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/logwindow/styledefaults.h"
#include "main/radio/radiorules.h"
#include "platform/golist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

namespace velorin {

void Form23::LookupCall()
{
    const QString t = m_call->text();
    if (IsNoCall(t))
        return;
    if (!t.contains(QLatin1Char('*')) && t.size() > 2)
        m_g.focus().setCall(t);
    sCall = t.toUpper();
    tcall = sCall;
    tDXCall = m_g.focus().call();
    // Every look-up shows the call's contacts, however it was started (keys,
    // leaving the call box, a new focus call, the command bars).
    m_grid->endNarrowing();
    if (!m_g.focus().workedBeforeOpen()) {
        m_grid->setLookupShowedAll(m_logView.allContacts());
        m_logView.setAllContacts(false);
    }
    m_grid->ShowCallContacts();
    LogLookup();
    m_g.IWPLookupNow = true;
    ShowCallComments(sCall);
}

void Form23::LogLookup()
{
    setBoxText(QStringLiteral("Calltext"), m_call->text().trimmed().toUpper());
    sCall = m_call->text();
    FillEntityBoxes(m_call->text());
    FillContactRecord(true);
    SetFocusCallSign(m_g, m_call->text());
}

void Form23::FillEntityBoxes(const QString &callIn)
{
    if (callIn.trimmed().isEmpty() || callIn.contains(QLatin1Char('*')) || !m_s->pellum())
        return;
    calldata::PellumControl &p = *m_s->pellum();
    // The call asked about: a grid row moved into the entry by the keyboard
    // has not reached the call box yet.
    const QString call = callIn.trimmed();
    const double lat = p.GetQuickPrefixLatitude(call).toDouble();
    const double lon = p.GetQuickPrefixLongitude(call).toDouble();
    const int heading = int(
        std::floor(p.GetBearingFromLatLon(m_g.MyLatitude, m_g.MyLongitude, lat, lon).toDouble()));
    showHeading(heading, calldata::GeoPoint{lat, lon});
    // The quick entity of the typed call gives way to this fill only when it
    // is for that call; a grid row of another call leaves it alone.
    if (call.compare(m_call->text().trimmed(), Qt::CaseInsensitive) == 0) {
        for (auto it = m_quickEntity.cbegin(); it != m_quickEntity.cend(); ++it)
            if (boxText(it.key()) == it.value())
                setBoxText(it.key(), QString());
        m_quickEntity.clear();
    }
    m_g.focus().setBearingDegrees(qint16(heading));
    p.ClearQuickCheckCall();
    p.GetQuickMasterPrefix(call);
    SetEditField(QStringLiteral("Continent"), p.GetQuickPrefixContinent(call));
    SetEditField(QStringLiteral("dxcc"), p.GetQuickPrefixDXCCNumber(call));
    fillZones(call);
    SetEditField(QStringLiteral("wpx_prefix"), p.GetPrefixWPX(call).toString());
    SetEditField(QStringLiteral("beam_heading"), QString::number(heading));
    SetEditField(QStringLiteral("country"),
                 p.GetQuickPrefixCountry(call).section(QLatin1Char(':'), 0, 0));
    SetDefaultRSTs(boxText(QStringLiteral("His_RSTtext")), boxText(QStringLiteral("My_RSTtext")),
                   m_mode->currentText());
    if (m_g.Rig().sRigModel != QLatin1String("none") && !m_g.Rig().sRigModel.isEmpty()) {
        if (lRxFrequency > 0)
            setBoxText(QStringLiteral("Bandtext"),
                       GetBandFromFrequency(m_g, lTxFrequency > 0 ? lTxFrequency : lRxFrequency));
        const QString band = boxText(QStringLiteral("Bandtext"));
        if (!band.isEmpty() && !m_g.AntennasDb.isEmpty()) {
            const QString n = QString::number(LeadingNumber(band), 'g', 6)
                                  .remove(QRegularExpression("^0(?=\\.)"));
            DbConnection conn(m_g.AntennasDb);
            for (const auto &[dir, box] :
                 {std::pair{QStringLiteral("T"), QStringLiteral("TX_Antennatext")},
                  std::pair{QStringLiteral("R"), QStringLiteral("RX_Antennatext")}}) {
                if (!conn.isOpen())
                    break;
                QSqlQuery q(conn.db());
                q.prepare(QStringLiteral(
                    "SELECT a.description FROM bands b JOIN antennas a "
                    "ON a.number = b.preferred WHERE b.band = ? AND b.preferred > 0"));
                q.addBindValue(n + dir);
                if (q.exec() && q.next())
                    setBoxText(box, q.value(0).toString());
            }
        }
    }
    FillEditDefaults();
}

void Form23::fillZones(const QString &call)
{
    if (!m_s->pellum())
        return;
    calldata::PellumControl &p = *m_s->pellum();
    // The callbook's zones once the call has been looked up; until then the
    // prefix's, so that the window never waits for the web here. The
    // callbook's answer replaces the prefix's zone it stood in for, never a
    // zone typed in.
    const bool held = p.HoldsLookup(call);
    const auto zone = [&](const char *field, const QString &prefixZone, const QString &looked) {
        const EntryBoxDef *d = EntryBoxForField(QLatin1String(field));
        if (!held || !d) {
            SetEditField(QLatin1String(field), CallbookAnswer(prefixZone));
            return;
        }
        const QString shown = boxText(d->box);
        if (shown.isEmpty() || shown == CallbookAnswer(prefixZone))
            setBoxText(d->box, CallbookAnswer(looked));
    };
    const QString cq = p.GetQuickPrefixCQZone(call), itu = p.GetQuickPrefixITUZone(call);
    zone("cqzone", cq, held ? p.RecordCQZone() : QString());
    zone("ituzone", itu, held ? p.RecordITUZone() : QString());
}

void Form23::FillContactRecord(bool lookup, std::function<void()> then)
{
    if (m_s->pellum())
        m_s->pellum()->ClearQuickCheckCall();
    QString call = m_call->text();
    call.remove(QLatin1Char('*'));
    setBoxText(QStringLiteral("Calltext"), m_call->text().toUpper());
    const QString temp = m_call->text();
    // Whether the web is there is asked on every look-up, also for a call
    // changed meanwhile; the look-up does not wait for the answer.
    if (lookup)
        emit internetCheckWanted();
    if (!lookup || temp != sCall) {
        if (then)
            then();
        return;
    }
    m_s->callbook(call, [self = QPointer<Form23>(this), call, temp,
                         then = std::move(then)](std::optional<CallbookRecord> rec) {
        if (!self)
            return;
        // The answer belongs to the call that was asked: a call changed
        // meanwhile keeps its own boxes.
        if (self->m_call->text() == temp)
            self->fillZones(call);
        if (!rec || self->m_call->text() != temp) {
            if (then)
                then();
            return;
        }
        self->fillFromCallbook(call, temp, *rec, then);
    });
}

void Form23::fillFromCallbook(const QString &call, const QString &temp, CallbookRecord rec,
                              std::function<void()> then)
{
    // A source's "not found" is no answer.
    for (QString *f :
         {&rec.firstName, &rec.fullName, &rec.city, &rec.state, &rec.county, &rec.email, &rec.url,
          &rec.gridSquare, &rec.iota, &rec.qslManager, &rec.address, &rec.country, &rec.bearing})
        *f = CallbookAnswer(*f);
    const auto empty = [this](const char *box) {
        return boxText(QLatin1String(box)).trimmed().isEmpty();
    };
    const auto fill = [&](const char *box, const QString &value) {
        if (empty(box) && !value.isEmpty())
            setBoxText(QLatin1String(box), value);
    };
    if (empty("His_Nametext"))
        setBoxText(QStringLiteral("His_Nametext"),
                   ToProperCase(m_g.LogLookupFullName ? rec.fullName : rec.firstName));
    if (empty("QTHtext") && !rec.city.trimmed().isEmpty()) {
        QString country = rec.country;
        if (m_s->pellum())
            country = m_s->pellum()->GetQuickPrefixCountry(call);
        const int size = MainLogTextSize(m_g.Log.path(), QStringLiteral("qth"));
        QString qth = ComposeQth(ToProperCase(rec.city.trimmed()), rec.state.trimmed(), country);
        setBoxText(QStringLiteral("QTHtext"), size > 0 ? qth.left(size) : qth);
    }
    const QString state = rec.state.trimmed();
    if (empty("Statetext") && !state.isEmpty()) {
        setBoxText(QStringLiteral("Statetext"), state);
        if (m_county->currentText().isEmpty()) {
            Statetext_Validate();
            if (state.size() == 2)
                m_county->setEditText(rec.county.trimmed());
        }
    }
    fill("His_Emailtext", rec.email.trimmed());
    fill("His_URLtext", rec.url.trimmed());
    fill("Gridsquaretext", rec.gridSquare);
    fill("IOTAtext", rec.iota.toUpper());
    fill("QSL_Managertext", rec.qslManager.trimmed());
    // The QSL manager list; a call it knows would offer its managers to pick.
    if (empty("QSL_Managertext") && m_g.GoListUse) {
        QString managers;
        if (platform::GoFindMgr(temp, managers) != 0)
            trace(QStringLiteral("AL GoList: ") + temp + QStringLiteral(" has managers"));
    }
    QString heading = rec.bearing.trimmed();
    if (!m_g.LookUpBearingsInCallbook && m_s->pellum())
        heading = QString::number(int(m_s->pellum()->GetPrefixBearingToDX(call).toDouble()));
    m_g.focus().setBearingDegrees(qint16(LeadingNumber(heading)));
    showHeading(m_g.focus().bearingDegrees());
    if (!heading.isEmpty())
        setBoxText(QStringLiteral("Beam_Headingtext"),
                   QString::number(m_g.focus().bearingDegrees()));
    if (!empty("QSL_Addresstext")) {
        if (then)
            then();
        return;
    }
    const QString manager = boxText(QStringLiteral("QSL_Managertext"));
    const auto address = [self = QPointer<Form23>(this), temp, manager,
                          then](const QString &street, const QString &country) {
        if (!self)
            return;
        // The boxes are still the asked call's.
        if (self->m_call->text() == temp) {
            const QString block = ComposeQslAddress(self->sCall, manager, street, country);
            if (block.size() > 4) {
                const int size =
                    MainLogTextSize(self->m_g.Log.path(), QStringLiteral("qsl_address"));
                self->setBoxText(QStringLiteral("QSL_Addresstext"),
                                 size > 0 ? block.left(size) : block);
            }
        }
        if (then)
            then();
    };
    if (!ManagerGivesAddress(manager))
        return address(rec.address, rec.country);
    // The manager's address: a second look-up, also without waiting.
    m_s->callbook(manager, [address](std::optional<CallbookRecord> mgr) {
        address(mgr ? mgr->address : QString(), mgr ? mgr->country : QString());
    });
}

void Form23::FillEditDefaults()
{
    if (m_g.LogFromRadio &&
        EntryColour(m_boxes.value(QStringLiteral("Time_starttext"))) != EntryBlack)
        return;
    if (const auto defaults =
            ReadStyleDefaults(m_g.Log.path(), m_g.Log.style(), m_g.ContestCounter)) {
        // A style without a mode of its own leaves the mode to the radio.
        sFixedMode.clear();
        for (const StyleDefault &d : *defaults) {
            if (d.field.compare(QLatin1String("mode"), Qt::CaseInsensitive) == 0)
                sFixedMode = d.stored;
            if (d.serial) {
                sSerialField = d.field;
                sSerialTemplate = d.stored;
            }
            SetEditField(d.field, d.value);
        }
    }
    // The station's own equipment from the current radio set-up.
    SetEditField(QStringLiteral("tx_power"), m_g.Rig().sRigPower);
    if (m_g.Rig().sAmplifier != QLatin1String("none"))
        SetEditField(QStringLiteral("amplifier"), m_g.Rig().sAmplifier);
    // The name the operator gave the radio, else its model.
    if (m_g.Rig().sRigModel != QLatin1String("none") && !m_g.Rig().sRigModel.isEmpty()) {
        const QString rig = m_g.Rig().sRigName.isEmpty() ? m_g.Rig().sRigModel : m_g.Rig().sRigName;
        SetEditField(QStringLiteral("transmitter"), rig);
        SetEditField(QStringLiteral("receiver"), rig);
    }
}

void Form23::ShowCallComments(const QString &call)
{
    m_callComments->show(call);
}

void Form23::clearCallComments()
{
    m_callComments->clear();
}

} // namespace velorin
