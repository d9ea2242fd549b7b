#include "main/logwindow/calllookup.h"

#include "calldata/entity/geometry.h"
#include "calldata/lookup/pellumcontrol.h"
#include "main/core/conversions.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/busypointer.h"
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
#include "main/logwindow/logwindow.h"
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
#include <algorithm>
#include <cmath>

namespace velorin {

void CallLookup::LookupCall()
{
    const QString t = m_w.m_call->text();
    if (IsNoCall(t))
        return;
    // The call's contacts are read and the boxes filled while the window waits.
    const BusyPointer busy;
    if (!t.contains(QLatin1Char('*')) && t.size() > 2)
        m_g.focus().setCall(t);
    m_w.sCall = t.toUpper();
    m_w.tcall = m_w.sCall;
    m_w.tDXCall = m_g.focus().call();
    // Every look-up shows the call's contacts, however it was started (keys,
    // leaving the call box, a new focus call, the command bars).
    m_w.m_grid->endNarrowing();
    if (!m_g.focus().workedBeforeOpen()) {
        m_w.m_grid->setLookupShowedAll(m_w.m_logView.allContacts());
        m_w.m_logView.setAllContacts(false);
    }
    m_w.m_grid->ShowCallContacts();
    LogLookup();
    m_g.focus().setWebPageFollows(true);
    m_w.ShowCallComments(m_w.sCall);
}

void CallLookup::LogLookup()
{
    m_w.setBoxText(QStringLiteral("Calltext"), m_w.m_call->text().trimmed().toUpper());
    m_w.sCall = m_w.m_call->text();
    FillEntityBoxes(m_w.m_call->text());
    FillContactRecord(true);
    SetFocusCallSign(m_g, m_w.m_call->text());
}

void CallLookup::FillEntityBoxes(const QString &callIn)
{
    if (callIn.trimmed().isEmpty() || callIn.contains(QLatin1Char('*')) || !m_w.m_s->pellum())
        return;
    calldata::PellumControl &p = *m_w.m_s->pellum();
    // The call asked about: a grid row moved into the entry by the keyboard
    // has not reached the call box yet.
    const QString call = callIn.trimmed();
    const double lat = p.GetQuickPrefixLatitude(call).toDouble();
    const double lon = p.GetQuickPrefixLongitude(call).toDouble();
    const int heading = int(
        std::floor(p.GetBearingFromLatLon(m_g.MyLatitude, m_g.MyLongitude, lat, lon).toDouble()));
    m_w.showHeading(heading, calldata::GeoPoint{lat, lon});
    // The quick entity of the typed call gives way to this fill only when it
    // is for that call; a grid row of another call leaves it alone.
    if (call.compare(m_w.m_call->text().trimmed(), Qt::CaseInsensitive) == 0) {
        for (auto it = m_w.m_quickEntity.cbegin(); it != m_w.m_quickEntity.cend(); ++it)
            if (m_w.boxText(it.key()) == it.value())
                m_w.setBoxText(it.key(), QString());
        m_w.m_quickEntity.clear();
    }
    m_g.focus().setBearingDegrees(qint16(heading));
    p.ClearQuickCheckCall();
    p.GetQuickMasterPrefix(call);
    m_w.SetEditField(QStringLiteral("Continent"), p.GetQuickPrefixContinent(call));
    m_w.SetEditField(QStringLiteral("dxcc"), p.GetQuickPrefixDXCCNumber(call));
    fillZones(call);
    m_w.SetEditField(QStringLiteral("wpx_prefix"), p.GetPrefixWPX(call).toString());
    m_w.SetEditField(QStringLiteral("beam_heading"), QString::number(heading));
    m_w.SetEditField(QStringLiteral("country"),
                     p.GetQuickPrefixCountry(call).section(QLatin1Char(':'), 0, 0));
    m_w.SetDefaultRSTs(m_w.boxText(QStringLiteral("His_RSTtext")),
                       m_w.boxText(QStringLiteral("My_RSTtext")), m_w.m_mode->currentText());
    if (m_g.Rig().sRigModel != QLatin1String("none") && !m_g.Rig().sRigModel.isEmpty()) {
        if (m_w.lRxFrequency > 0)
            m_w.setBoxText(QStringLiteral("Bandtext"),
                           GetBandFromFrequency(m_g, m_w.lTxFrequency > 0 ? m_w.lTxFrequency
                                                                          : m_w.lRxFrequency));
        const QString band = m_w.boxText(QStringLiteral("Bandtext"));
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
                    m_w.setBoxText(box, q.value(0).toString());
            }
        }
    }
    FillEditDefaults();
}

void CallLookup::fillZones(const QString &call)
{
    if (!m_w.m_s->pellum())
        return;
    calldata::PellumControl &p = *m_w.m_s->pellum();
    // The callbook's zones once the call has been looked up; until then the
    // prefix's, so that the window never waits for the web here. The
    // callbook's answer replaces the prefix's zone it stood in for, never a
    // zone typed in.
    const bool held = p.HoldsLookup(call);
    const auto zone = [&](const char *field, const QString &prefixZone, const QString &looked) {
        const EntryBoxDef *d = EntryBoxForField(QLatin1String(field));
        if (!held || !d) {
            m_w.SetEditField(QLatin1String(field), CallbookAnswer(prefixZone));
            return;
        }
        const QString shown = m_w.boxText(d->box);
        if (shown.isEmpty() || shown == CallbookAnswer(prefixZone))
            m_w.setBoxText(d->box, CallbookAnswer(looked));
    };
    const QString cq = p.GetQuickPrefixCQZone(call), itu = p.GetQuickPrefixITUZone(call);
    zone("cqzone", cq, held ? p.RecordCQZone() : QString());
    zone("ituzone", itu, held ? p.RecordITUZone() : QString());
}

void CallLookup::FillContactRecord(bool lookup, std::function<void()> then)
{
    if (m_w.m_s->pellum())
        m_w.m_s->pellum()->ClearQuickCheckCall();
    QString call = m_w.m_call->text();
    call.remove(QLatin1Char('*'));
    m_w.setBoxText(QStringLiteral("Calltext"), m_w.m_call->text().toUpper());
    const QString temp = m_w.m_call->text();
    // Whether the web is there is asked on every look-up, also for a call
    // changed meanwhile; the look-up does not wait for the answer.
    if (lookup)
        emit m_w.internetCheckWanted();
    if (!lookup || temp != m_w.sCall) {
        if (then)
            then();
        return;
    }
    m_w.m_s->callbook(call, [this, self = QPointer<Form23>(&m_w), call, temp,
                             then = std::move(then)](std::optional<CallbookRecord> rec) {
        if (!self)
            return;
        // The answer belongs to the call that was asked: a call changed
        // meanwhile keeps its own boxes.
        if (m_w.m_call->text() == temp)
            fillZones(call);
        if (!rec || m_w.m_call->text() != temp) {
            if (then)
                then();
            return;
        }
        fillFromCallbook(call, temp, *rec, then);
    });
}

void CallLookup::fillFromCallbook(const QString &call, const QString &temp, CallbookRecord rec,
                                  std::function<void()> then)
{
    // A source's "not found" is no answer.
    for (QString *f :
         {&rec.firstName, &rec.fullName, &rec.city, &rec.state, &rec.county, &rec.email, &rec.url,
          &rec.gridSquare, &rec.iota, &rec.qslManager, &rec.address, &rec.country, &rec.bearing})
        *f = CallbookAnswer(*f);
    const auto empty = [this](const char *box) {
        return m_w.boxText(QLatin1String(box)).trimmed().isEmpty();
    };
    const auto fill = [&](const char *box, const QString &value) {
        if (empty(box) && !value.isEmpty())
            m_w.setBoxText(QLatin1String(box), value);
    };
    if (empty("His_Nametext"))
        m_w.setBoxText(QStringLiteral("His_Nametext"),
                       ToProperCase(m_g.LogLookupFullName ? rec.fullName : rec.firstName));
    if (empty("QTHtext") && !rec.city.trimmed().isEmpty()) {
        QString country = rec.country;
        if (m_w.m_s->pellum())
            country = m_w.m_s->pellum()->GetQuickPrefixCountry(call);
        const int size = MainLogTextSize(m_g.Log.path(), QStringLiteral("qth"));
        QString qth = ComposeQth(ToProperCase(rec.city.trimmed()), rec.state.trimmed(), country);
        m_w.setBoxText(QStringLiteral("QTHtext"), size > 0 ? qth.left(size) : qth);
    }
    const QString state = rec.state.trimmed();
    if (empty("Statetext") && !state.isEmpty()) {
        m_w.setBoxText(QStringLiteral("Statetext"), state);
        if (m_w.m_county->currentText().isEmpty()) {
            m_w.m_entryFocus->Statetext_Validate();
            if (state.size() == 2)
                m_w.m_county->setEditText(rec.county.trimmed());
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
            m_w.trace(QStringLiteral("AL GoList: ") + temp + QStringLiteral(" has managers"));
    }
    QString heading = rec.bearing.trimmed();
    if (!m_g.LookUpBearingsInCallbook && m_w.m_s->pellum())
        heading = QString::number(int(m_w.m_s->pellum()->GetPrefixBearingToDX(call).toDouble()));
    m_g.focus().setBearingDegrees(qint16(LeadingNumber(heading)));
    m_w.showHeading(m_g.focus().bearingDegrees());
    if (!heading.isEmpty())
        m_w.setBoxText(QStringLiteral("Beam_Headingtext"),
                       QString::number(m_g.focus().bearingDegrees()));
    if (!empty("QSL_Addresstext")) {
        if (then)
            then();
        return;
    }
    const QString manager = m_w.boxText(QStringLiteral("QSL_Managertext"));
    const auto address = [this, self = QPointer<Form23>(&m_w), temp, manager,
                          then](const QString &street, const QString &country) {
        if (!self)
            return;
        // The boxes are still the asked call's.
        if (m_w.m_call->text() == temp) {
            const QString block = ComposeQslAddress(m_w.sCall, manager, street, country);
            if (block.size() > 4) {
                const int size = MainLogTextSize(m_g.Log.path(), QStringLiteral("qsl_address"));
                m_w.setBoxText(QStringLiteral("QSL_Addresstext"),
                               size > 0 ? block.left(size) : block);
            }
        }
        if (then)
            then();
    };
    if (!ManagerGivesAddress(manager))
        return address(rec.address, rec.country);
    // The manager's address: a second look-up, also without waiting.
    m_w.m_s->callbook(manager, [address](std::optional<CallbookRecord> mgr) {
        address(mgr ? mgr->address : QString(), mgr ? mgr->country : QString());
    });
}

void CallLookup::FillEditDefaults()
{
    if (m_g.LogFromRadio &&
        EntryColour(m_w.m_boxes.value(QStringLiteral("Time_starttext"))) != EntryBlack)
        return;
    const auto defaults =
        ReadStyleDefaults(m_g.Log.path(), m_g.Log.style(), m_g.contestSerial().value());
    // Without the log's style row nothing is filled in, the station's own
    // equipment neither.
    if (!defaults)
        return;
    // A style without a mode of its own leaves the mode to the radio.
    m_w.sFixedMode.clear();
    for (const StyleDefault &d : *defaults) {
        if (d.field.compare(QLatin1String("mode"), Qt::CaseInsensitive) == 0)
            m_w.sFixedMode = d.stored;
        if (d.serial) {
            m_w.sSerialField = d.field;
            m_w.sSerialTemplate = d.stored;
        }
        m_w.SetEditField(d.field, d.value);
    }
    // The station's own equipment from the current radio set-up, where the
    // style gives no value; "none" without a radio set-up is written too.
    const auto station = [&](const QString &field, const QString &value) {
        const bool styled =
            std::any_of(defaults->cbegin(), defaults->cend(), [&](const StyleDefault &d) {
                return d.field.compare(field, Qt::CaseInsensitive) == 0;
            });
        if (!styled && !value.isEmpty())
            m_w.SetEditField(field, value);
    };
    const CurrentRadio &rig = m_g.Rig();
    station(QStringLiteral("tx_power"), rig.sRigPower);
    station(QStringLiteral("amplifier"), rig.sAmplifier);
    // The name the operator gave the radio, else its model.
    if (!rig.sRigModel.isEmpty()) {
        const QString name = rig.sRigName.isEmpty() ? rig.sRigModel : rig.sRigName;
        station(QStringLiteral("receiver"), name);
        station(QStringLiteral("transmitter"), name);
    }
}

} // namespace velorin
