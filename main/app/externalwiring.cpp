/*
 * Lets outside programs work with the running one over the session bus. WireExternal takes the bus
 * name, CreateExternalHost publishes an ExternalHost that acts through StationExternalPorts, and
 * FollowRuleEngineLines passes the rule engine's spot lines to that host. Host and name owner are
 * children of the main window and end with it. The host must exist before its lines can be
 * followed.
 */
#include "main/app/externalwiring.h"

#include "dunmereproxy.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/speechtext.h"
#include "main/core/timezones.h"
#include "main/logbook/createlogrecord.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowframe.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/mainwindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/serverrotorlink.h"
#include "main/radio/webconnector.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/sendspot.h"
#include "main/website/external/externalhost.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QDBusConnection>
#include <QDate>

namespace velorin {

namespace {

// Used both to take the name and to give it up, so the two cannot differ.
const QString BusName = QStringLiteral("org.quorvane.Velorin");

// The program's name on the session bus, held for as long as the main
// window lives; a second copy of the program keeps its unique address.
class BusNameOwner : public QObject
{
public:
    explicit BusNameOwner(QObject *parent) : QObject(parent)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Registration fails when another process holds the name. The result is kept because only
        // a name this copy took may be released.
        m_owns = bus.isConnected() && bus.registerService(BusName);
    }
    ~BusNameOwner() override
    {
        if (m_owns)
            QDBusConnection::sessionBus().unregisterService(BusName);
    }

private:
    bool m_owns = false;
};

// What outside programs reach: the radio control and its server, the
// cluster and packet links, speech, the main window, the logbook and spots.
// A control or server that is missing makes its port do nothing.
class StationExternalPorts final : public external::ExternalPorts
{
public:
    // Keeps references only, so window, services and globals must outlive the host that holds
    // these ports. Controls and servers are looked up at each call, so one that appears later is
    // used.
    StationExternalPorts(MDIForm1 &window, StationServices &s, Globals &g)
        : m_window(window), m_s(s), m_g(g)
    {}

    void setFrequencyOnly(qint32 frequency) override
    {
        OnRadio(&m_s, &radio::RadioControl::SetFrequencyOnly)(frequency);
    }
    void setSplitFrequencyOnly(qint32 frequency) override
    {
        OnRadio(&m_s, &radio::RadioControl::SetSplitFrequencyOnly)(frequency);
    }
    void setSplitDirect(qint32 frequency) override
    {
        OnRadio(&m_s, &radio::RadioControl::SetSplitFrequencyDirect)(frequency);
    }
    bool radioServerRunning() override { return RigServer(&m_s) != nullptr; }
    void endSplit() override { OnRigServer(&m_s, &TavrixProxy::EndSplitFreq)(); }
    void setRxDual(const QString &on) override { OnRigServer(&m_s, &TavrixProxy::SetRxDual)(on); }
    void sendMode() override { OnRadio(&m_s, &radio::RadioControl::SetMode)(); }
    void makeRadioCurrent(const QString &letter) override
    {
        // The rig is assigned before it is set up, since the set-up takes no letter and works on
        // the current one. The toolbar gets the letter in upper case: "b" is shown as "B".
        if (radio::RadioControl *r = m_s.radio) {
            r->AssignCurrentRig(letter);
            r->SetUpRig();
            r->UpdateRigToolbar(letter.toUpper());
        }
    }
    void setCWInterval(qint16 elementMs) override
    {
        OnRigServer(&m_s, &TavrixProxy::SetCWInterval)(elementMs);
    }
    void sendCW(const QString &text) override
    {
        if (TavrixProxy *r = RigServer(&m_s))
            r->SendCW(text, 0);
    }
    void setPTT(bool on) override { OnRadio(&m_s, &radio::RadioControl::SetPTT)(on); }
    bool ptt() override { return m_s.radio && m_s.radio->bPTT; }
    // Without a radio control nothing waits to be sent, hence 0.
    qint32 cwBuffer() override { return m_s.radio ? m_s.radio->lCWBufferCount : 0; }
    void turnRotor(qint16 degrees) override
    {
        const RotorLink link = radio::ServerRotorLink(m_s.radio, *m_window.hooks.speech);
        CheckHooksSet(link);
        // The outside program names only the bearing; the rotor is the one current at this moment.
        TurnRotorTo(link, m_g.Link.remote(), m_g.Antennas.rotorEnabled(), m_g.Map.trackRotor(),
                    m_g.Antennas.currentRotorCode(), degrees);
    }
    void telnetSend(const QString &text) override
    {
        if (auto web = WebServer(m_s))
            web->TelnetSend(text);
    }
    void packetSend(const QString &text) override
    {
        if (auto tnc = PacketNodeServer(m_s))
            tnc->SendTextToTNC(text);
    }
    bool packetConnected() override { return m_g.Cluster->tncConnected(); }
    bool speechAvailable() override { return m_g.Sound.speechAvailable(); }
    void speak(const QString &text) override { m_window.hooks.speech->voiceSpeak(text); }
    void purge() override { m_window.hooks.speech->voicePurge(); }
    QWidget *mainWindow() override { return &m_window; }
    qint32 createLogRecord(LogRecordRequest &request) override
    {
        // RowBegun is also the answer when no record function is set, so a caller cannot tell the
        // two apart by this value.
        return m_s.createLogRecord ? m_s.createLogRecord(request) : qint32(RowBegun);
    }
    void listCallInLog(const QString &call) override
    {
        Form23 *log = LiveLogWindow(m_window);
        if (!log)
            return;
        // In this mode the window rebuilds its tree by itself and `call` is not used; otherwise
        // the log is queried for the call.
        if (log->frame().showHistory() == 1) {
            log->CallTree();
            return;
        }
        QString listed = call;
        log->MakeQuery(m_g.Log.logName(), true, listed);
    }
    void forgetDeletedCall(const QString &call, qint64 id) override
    {
        Form23 *log = LiveLogWindow(m_window);
        if (!log)
            return;
        // The entry shows the grid's current contact: another one deleted
        // leaves it as it is.
        const bool shown = log->grid() && log->grid()->currentId() == id;
        // Queued behind the grid's relisting, so that it forgets once the
        // grid stands where it lands.
        QMetaObject::invokeMethod(
            log, [log, call, shown] { log->ForgetDeletedCalls({call}, shown); },
            Qt::QueuedConnection);
    }
    // Writes the spot first and returns 1010 if that fails, leaving focus call, spot list and
    // rules as they were. After a successful write it returns 0.
    qint32 setSpot(const QString &dx, qint32 frequency, const QString &from, const QString &note,
                   qint32 priority) override
    {
        const std::shared_ptr<spots::SendSpotServices> out = SendSpotServicesFor(m_s, m_g);
        spots::SpotRowValues v;
        v.dx = dx;
        // Both frequencies get the same value, as the caller gives just one.
        v.frequency = v.keyFrequency = frequency;
        v.from = from;
        v.note = note;
        v.source = QStringLiteral("E");
        v.priority = priority;
        // One reading of the clock for every time of the row, as the spot
        // comes: the main tick's minute may be the last one still.
        UpdateUtcTime(m_g);
        // Built from the fields UpdateUtcTime has just set, so date and time text belong to the
        // same moment even around midnight UTC.
        const QDate today(m_g.UtcYear, m_g.UtcMonth, m_g.UtcDay);
        if (spots::WriteSpotRow(m_g, v, m_g.UtcTimeText, today, *out) != 0)
            return 1010;
        // Done only once the row is stored, so that the spot list and the rules find it when they
        // look.
        SetFocusCallSign(m_g, dx);
        m_g.SpotList->tell(SpotListState::BandSpotterSpots | SpotListState::SpotsAddedElsewhere);
        out->applyRules();
        return 0;
    }

private:
    MDIForm1 &m_window;
    StationServices &m_s;
    Globals &m_g;
};

} // namespace

void WireExternal(MDIForm1 &window, StationServices &services, Globals &g)
{
    // Owned by the window as its parent; the window's end deletes it and thereby releases the
    // name.
    new BusNameOwner(&window);
}

void CreateExternalHost(MDIForm1 &window, StationServices &services, Globals &g)
{
    MDIForm1 *w = &window;
    StationServices *s = &services;
    // Found by type among the window's children, so a repeated call keeps the first host and
    // publishes no second one.
    if (w->findChild<external::ExternalHost *>())
        return;
    // The timer is read once, here: a host created before the radio control gets null and is not
    // given one later by this function.
    auto *host = new external::ExternalHost(g, std::make_shared<StationExternalPorts>(*w, *s, g),
                                            s->radio ? s->radio->TimerForExt() : nullptr, w);
    host->setObjectName(QStringLiteral("ExternalHost"));
    // Comes last, so the host is complete with ports and name before callers can reach it.
    host->publish(QDBusConnection::sessionBus());
}

void FollowRuleEngineLines(MDIForm1 &window, StationServices &services)
{
    auto *host = window.findChild<external::ExternalHost *>();
    // Does nothing until both host and rule engine exist, so it has to be called again once the
    // missing one is there. The unique connection makes repeats harmless: each line still reaches
    // the host once.
    if (host && services.ruleEngine)
        QObject::connect(services.ruleEngine.get(), &spots::RuleEngine::externalSpotLines, host,
                         &external::ExternalHost::passSpotLines, Qt::UniqueConnection);
}

} // namespace velorin
