#include "main/logwindow/calllookup.h"

#include "calldata/entity/geometry.h"
#include "calldata/lookup/pellumcontrol.h"
#include "main/core/conversions.h"
#include "main/core/fieldtext.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/leadingnumber.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/tracelog.h"
#include "main/core/wholenumber.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/zipbackup.h"
#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/callcomments.h"
#include "main/logwindow/contactrow.h"
#include "main/logwindow/entitychoice.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryform.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/rigreports.h"
#include "main/logwindow/styledefaults.h"
#include "main/radio/radiorules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace velorin {

CallLookup::CallLookup(Globals &g, EntryForm &entry, CallLookupHost &host,
                       LogWindowServices &services, const RigReports &reports)
    : m_g(g), m_entry(entry), m_host(host), m_s(services), m_reports(reports)
{}

QString CallLookup::callText() const
{
    return m_entry.boxText(QStringLiteral("Calltext"));
}

void CallLookup::LookupCall()
{
    const QString t = callText();
    if (IsNoCall(t))
        return;
    {
        // The call's contacts are read and the boxes filled while the window
        // waits; the comments are listed under the normal pointer again.
        const BusyPointer busy;
        if (!t.contains(QLatin1Char('*')) && t.size() > 2)
            m_g.focus().setCall(t);
        m_host.markLookedUp(t.toUpper());
        // Every look-up shows the call's contacts, however it was started
        // (keys, leaving the call box, a new focus call, the command bars).
        m_host.showCallContacts();
        LogLookup();
    }
    m_g.focus().setWebPageFollows(true);
    m_host.ShowCallComments(m_host.filterCall());
}

void CallLookup::LogLookup()
{
    // Also when run on its own (the Alt+U keys, a new focus call).
    const BusyPointer busy;
    m_entry.setBoxText(QStringLiteral("Calltext"), callText().trimmed().toUpper());
    m_host.setFilterCall(callText());
    FillEntityBoxes(callText());
    FillContactRecord(true);
    SetFocusCallSign(m_g, callText());
}

void CallLookup::FillEntityBoxes(const QString &callIn)
{
    if (callIn.trimmed().isEmpty() || callIn.contains(QLatin1Char('*')) || !m_s.pellum())
        return;
    calldata::PellumControl &p = *m_s.pellum();
    // The call asked about: a grid row moved into the entry by the keyboard
    // has not reached the call box yet.
    const QString call = callIn.trimmed();
    const double lat = p.GetQuickPrefixLatitude(call).toDouble();
    const double lon = p.GetQuickPrefixLongitude(call).toDouble();
    const int heading = int(
        std::floor(p.GetBearingFromLatLon(m_g.MyLatitude, m_g.MyLongitude, lat, lon).toDouble()));
    m_host.showHeading(heading, calldata::GeoPoint{lat, lon});
    // The quick entity of the typed call gives way to this fill only when it
    // is for that call; a grid row of another call leaves it alone.
    if (call.compare(callText().trimmed(), Qt::CaseInsensitive) == 0)
        m_host.dropQuickEntity();
    m_g.focus().setBearingDegrees(qint16(heading));
    p.ClearQuickCheckCall();
    p.GetQuickMasterPrefix(call);
    m_entry.SetEditField(QStringLiteral("Continent"), p.GetQuickPrefixContinent(call));
    m_entry.SetEditField(QStringLiteral("dxcc"), p.GetQuickPrefixDXCCNumber(call));
    fillZones(call);
    m_entry.SetEditField(QStringLiteral("wpx_prefix"), p.GetPrefixWPX(call).toString());
    m_entry.SetEditField(QStringLiteral("beam_heading"), QString::number(heading));
    m_entry.SetEditField(QStringLiteral("country"),
                         p.GetQuickPrefixCountry(call).section(QLatin1Char(':'), 0, 0));
    m_entry.SetDefaultRSTs(m_entry.boxText(QStringLiteral("His_RSTtext")),
                           m_entry.boxText(QStringLiteral("My_RSTtext")),
                           m_entry.boxText(QStringLiteral("Modetext")));
    if (m_g.Rig().sRigModel != QLatin1String("none") && !m_g.Rig().sRigModel.isEmpty()) {
        if (m_reports.rxFrequency() > 0)
            m_entry.setBoxText(QStringLiteral("Bandtext"),
                               GetBandFromFrequency(m_g, m_reports.txFrequency() > 0
                                                             ? m_reports.txFrequency()
                                                             : m_reports.rxFrequency()));
        const QString band = m_entry.boxText(QStringLiteral("Bandtext"));
        if (!band.isEmpty() && !m_g.AntennasDb.isEmpty()) {
            DbConnection conn(m_g.AntennasDb);
            // The band's row as the radio's antenna switch finds it.
            for (const auto &[dir, box] : {std::pair{u'T', QStringLiteral("TX_Antennatext")},
                                           std::pair{u'R', QStringLiteral("RX_Antennatext")}}) {
                QSqlQuery q(conn.db());
                const qint64 preferred =
                    conn.isOpen() && radio::FindAntennaBandRow(q, band, QChar(dir))
                        ? q.value(0).toLongLong()
                        : 0;
                bool read = conn.isOpen() && !q.lastError().isValid();
                if (read && preferred > 0) {
                    read = q.prepare(
                        QStringLiteral("SELECT description FROM antennas WHERE number = ?"));
                    q.addBindValue(preferred);
                    read = read && q.exec();
                }
                if (!read) {
                    DebugTrace(QStringLiteral("AL FEB err: ") +
                               (conn.isOpen() ? q.lastError().text() : conn.errorText()));
                    // While tracing, the first failure ends the fill.
                    if (m_g.Devel)
                        return;
                    break;
                }
                if (preferred > 0 && q.next())
                    m_entry.setBoxText(box, q.value(0).toString());
            }
        }
    }
    FillEditDefaults();
}

void CallLookup::fillZones(const QString &call)
{
    if (!m_s.pellum())
        return;
    calldata::PellumControl &p = *m_s.pellum();
    // The callbook's zones once the call has been looked up; until then the
    // prefix's, so that the window never waits for the web here. The
    // callbook's answer replaces the prefix's zone it stood in for, never a
    // zone typed in.
    const bool held = p.HoldsLookup(call);
    const auto zone = [&](const char *field, const QString &prefixZone, const QString &looked) {
        const EntryBoxDef *d = EntryBoxForField(QLatin1String(field));
        if (!held || !d) {
            m_entry.SetEditField(QLatin1String(field), CallbookAnswer(prefixZone));
            return;
        }
        const QString shown = m_entry.boxText(d->box);
        if (shown.isEmpty() || shown == CallbookAnswer(prefixZone))
            m_entry.setBoxText(d->box, CallbookAnswer(looked));
    };
    const QString cq = p.GetQuickPrefixCQZone(call), itu = p.GetQuickPrefixITUZone(call);
    zone("cqzone", cq, held ? p.RecordCQZone() : QString());
    zone("ituzone", itu, held ? p.RecordITUZone() : QString());
}

void CallLookup::FillContactRecord(bool lookup, std::function<void()> then)
{
    if (m_s.pellum())
        m_s.pellum()->ClearQuickCheckCall();
    QString call = callText();
    call.remove(QLatin1Char('*'));
    m_entry.setBoxText(QStringLiteral("Calltext"), callText().toUpper());
    const QString temp = callText();
    // Whether the web is there is asked on every look-up, also for a call
    // changed meanwhile; the look-up does not wait for the answer.
    if (lookup)
        emit internetCheckWanted();
    if (!lookup || temp != m_host.filterCall()) {
        if (then)
            then();
        return;
    }
    m_s.callbook(call, [this, self = QPointer<CallLookup>(this), call, temp,
                        then = std::move(then)](std::optional<CallbookRecord> rec) {
        if (!self)
            return;
        // The answer belongs to the call that was asked: a call changed
        // meanwhile keeps its own boxes.
        if (callText() == temp)
            fillZones(call);
        if (callText() != temp) {
            if (then)
                then();
            return;
        }
        // The QSL manager list knows managers of stations no callbook has.
        if (!rec)
            return fillManagerAndAddress(temp, QString(), QString(), then);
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
        return m_entry.boxText(QLatin1String(box)).trimmed().isEmpty();
    };
    const auto fill = [&](const char *box, const QString &value) {
        if (empty(box) && !value.isEmpty())
            m_entry.setBoxText(QLatin1String(box), value);
    };
    if (empty("His_Nametext"))
        m_entry.setBoxText(QStringLiteral("His_Nametext"),
                           ToProperCase(m_g.LogLookupFullName ? rec.fullName : rec.firstName));
    if (empty("QTHtext") && !rec.city.trimmed().isEmpty()) {
        QString country = rec.country;
        if (m_s.pellum())
            country = m_s.pellum()->GetQuickPrefixCountry(call);
        const int size = MainLogTextSize(m_g.Log.path(), QStringLiteral("qth"));
        QString qth = ComposeQth(ToProperCase(rec.city.trimmed()), rec.state.trimmed(), country);
        m_entry.setBoxText(QStringLiteral("QTHtext"), CutToLength(qth, size));
    }
    const QString state = rec.state.trimmed();
    if (empty("Statetext") && !state.isEmpty()) {
        m_entry.setBoxText(QStringLiteral("Statetext"), state);
        if (empty("Countytext")) {
            // Blanks are no county: the state's list takes their place.
            m_entry.setBoxText(QStringLiteral("Countytext"), QString());
            m_host.validateState();
            if (state.size() == 2)
                m_entry.setBoxText(QStringLiteral("Countytext"), rec.county.trimmed());
        }
    }
    fill("His_Emailtext", rec.email.trimmed());
    fill("His_URLtext", rec.url.trimmed());
    fill("Gridsquaretext", rec.gridSquare);
    fill("IOTAtext", rec.iota.toUpper());
    fill("QSL_Managertext", rec.qslManager.trimmed());
    QString heading = rec.bearing.trimmed();
    if (!m_g.LookUpBearingsInCallbook && m_s.pellum())
        heading = QString::number(int(m_s.pellum()->GetPrefixBearingToDX(call).toDouble()));
    m_g.focus().setBearingDegrees(
        WholeNumberOf<qint16>(LeadingNumber(heading, {.sign = false})).value_or(0));
    m_host.showHeading(m_g.focus().bearingDegrees(), std::nullopt);
    if (!heading.isEmpty())
        m_entry.setBoxText(QStringLiteral("Beam_Headingtext"),
                           QString::number(m_g.focus().bearingDegrees()));
    fillManagerAndAddress(temp, rec.address, rec.country, then);
}

void CallLookup::fillManagerAndAddress(const QString &temp, const QString &street,
                                       const QString &country, std::function<void()> then)
{
    const auto empty = [this](const char *box) {
        return m_entry.boxText(QLatin1String(box)).trimmed().isEmpty();
    };
    // The QSL manager list offers the managers it knows for the call.
    if (empty("QSL_Managertext") && m_g.GoListUse) {
        const QString picked = m_s.goListManager(temp).trimmed();
        if (!picked.isEmpty())
            m_entry.setBoxText(QStringLiteral("QSL_Managertext"), picked);
    }
    if (!empty("QSL_Addresstext")) {
        if (then)
            then();
        return;
    }
    const QString manager = m_entry.boxText(QStringLiteral("QSL_Managertext"));
    const auto address = [this, self = QPointer<CallLookup>(this), temp, manager,
                          then](const QString &street, const QString &country) {
        if (!self)
            return;
        // The boxes are still the asked call's; what the operator typed while
        // the manager's record was asked (an address, another manager) stays.
        if (callText() == temp &&
            m_entry.boxText(QStringLiteral("QSL_Addresstext")).trimmed().isEmpty() &&
            m_entry.boxText(QStringLiteral("QSL_Managertext")) == manager) {
            const QString block = ComposeQslAddress(m_host.filterCall(), manager, street, country);
            if (block.size() > 4) {
                const int size = MainLogTextSize(m_g.Log.path(), QStringLiteral("qsl_address"));
                m_entry.setBoxText(QStringLiteral("QSL_Addresstext"), CutToLength(block, size));
            }
        }
        if (then)
            then();
    };
    if (!ManagerGivesAddress(manager))
        return address(street, country);
    // The manager's address: a second look-up, also without waiting.
    // A manager without a callbook record keeps the country of its prefix.
    m_s.callbook(manager, [this, self = QPointer<CallLookup>(this), manager,
                           address](std::optional<CallbookRecord> mgr) {
        if (!self)
            return;
        if (mgr)
            return address(mgr->address, mgr->country);
        address(QString(),
                m_s.pellum() ? CallbookAnswer(m_s.pellum()->GetQuickCountry(manager)) : QString());
    });
}

void CallLookup::FillClearedDefaults(const QStringList &emptiedBoxes)
{
    const auto defaults =
        ReadStyleDefaults(m_g.Log.path(), m_g.Log.style(), m_g.contestSerial().value());
    if (!defaults)
        return;
    for (const StyleDefault &d : *defaults)
        if (const EntryBoxDef *box = EntryBoxForField(d.field);
            box && emptiedBoxes.contains(box->box))
            m_entry.SetEditField(d.field, d.value);
}

void CallLookup::FillEditDefaults()
{
    if (m_g.LogFromRadio &&
        EntryColour(m_entry.entryBox(QStringLiteral("Time_starttext"))) != EntryBlack)
        return;
    QString error;
    const auto defaults =
        ReadStyleDefaults(m_g.Log.path(), m_g.Log.style(), m_g.contestSerial().value(), &error);
    // Without the log's style row nothing is filled in, the station's own
    // equipment neither.
    if (!defaults) {
        if (!error.isEmpty())
            DebugTrace(QStringLiteral("AL FED Err: ") + error);
        return;
    }
    for (const StyleDefault &d : *defaults) {
        if (d.serial)
            emit serialDefaultRead(d.field, d.stored);
        m_entry.SetEditField(d.field, d.value);
    }
    // The station's own equipment from the current radio set-up, where the
    // style gives no value; "none" without a radio set-up is written too.
    const auto station = [&](const QString &field, const QString &value) {
        const bool styled =
            std::any_of(defaults->cbegin(), defaults->cend(), [&](const StyleDefault &d) {
                return d.field.compare(field, Qt::CaseInsensitive) == 0;
            });
        if (!styled && !value.isEmpty())
            m_entry.SetEditField(field, value);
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
